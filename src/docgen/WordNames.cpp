/*
 * Builds the qualified WordprocessingML names for one part. The constructor searches the root
 * element's attributes for the declaration that binds the main namespace and takes its prefix:
 * none for a default declaration, and "w" when no binding is found. Every stored name then gets
 * that prefix.
 */
#include "WordNames.h"

#include <cstring>

namespace zorvat::docgen {

namespace {
constexpr const char *mainNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
}

WordNames::WordNames(const pugi::xml_node &root)
    : m_prefix("w")
{
    for (const pugi::xml_attribute &a : root.attributes()) {
        // Only a declaration whose value is exactly the main namespace URI counts, and the first
        // match wins.
        if (std::strcmp(a.value(), mainNamespace) != 0)
            continue;
        const char *name = a.name();
        // A default namespace declaration leaves the names unprefixed: "body" instead of "w:body".
        if (std::strcmp(name, "xmlns") == 0) {
            m_prefix.clear();
            break;
        }
        if (std::strncmp(name, "xmlns:", 6) == 0) {
            // The prefix is whatever follows "xmlns:". Example: "xmlns:ns0" gives "ns0" and names
            // such as "ns0:p".
            m_prefix = name + 6;
            break;
        }
    }
    body = qualified("body");
    p = qualified("p");
    r = qualified("r");
    t = qualified("t");
    tab = qualified("tab");
    ptab = qualified("ptab");
    br = qualified("br");
    cr = qualified("cr");
    pPr = qualified("pPr");
    rPr = qualified("rPr");
    sectPr = qualified("sectPr");
    tbl = qualified("tbl");
    tblPr = qualified("tblPr");
    tblGrid = qualified("tblGrid");
    tr = qualified("tr");
    tc = qualified("tc");
    tcPr = qualified("tcPr");
    sdt = qualified("sdt");
    sdtContent = qualified("sdtContent");
    customXml = qualified("customXml");
    hyperlink = qualified("hyperlink");
    smartTag = qualified("smartTag");
    fldSimple = qualified("fldSimple");
    ins = qualified("ins");
    moveTo = qualified("moveTo");
    dir = qualified("dir");
    bdo = qualified("bdo");
    sym = qualified("sym");
    drawing = qualified("drawing");
    pict = qualified("pict");
    object = qualified("object");
    noBreakHyphen = qualified("noBreakHyphen");
    footnoteReference = qualified("footnoteReference");
    endnoteReference = qualified("endnoteReference");
    // Attributes of the namespace carry the prefix too, so the type attribute is read under the
    // same prefix as the elements.
    typeAttribute = qualified("type");
}

std::string WordNames::qualified(const char *local) const
{
    return m_prefix.empty() ? std::string(local) : m_prefix + ':' + local;
}

} // namespace zorvat::docgen
