#pragma once

#include <pugixml.hpp>

#include <string>

namespace zorvat::docgen {

/// The qualified element names of WordprocessingML as one part spells them. Word and
/// LibreOffice write the prefix "w", but the prefix is whatever the part binds to the
/// main namespace, so it is read from the root element.
struct WordNames {
    explicit WordNames(const pugi::xml_node &root);

    std::string body, p, r, t, tab, ptab, br, cr, pPr, rPr, sectPr;
    std::string tbl, tblPr, tblGrid, tr, tc, tcPr;
    std::string sdt, sdtContent, customXml, hyperlink, smartTag, fldSimple, ins, moveTo, dir, bdo;
    std::string sym, drawing, pict, object, noBreakHyphen, footnoteReference, endnoteReference;
    std::string typeAttribute;

private:
    std::string qualified(const char *local) const;
    std::string m_prefix;
};

} // namespace zorvat::docgen
