#pragma once

#include <docgen/Report.h>

namespace zorvat::p2 {

/// The accredited lists of Program #2 (TwrdAkkrPnr, TwrdAkkrPrg): one table of the
/// institution's partners with their accreditation identifiers, or of its programmes with
/// their accreditation numbers, whatever their development area.
///
/// - Partners: template "AkkrPartner.docx", output "21_" + key + "_AkkrPartner.docx",
///   row source A = the partners other than type "E" (NEV, IRSZ, VAROS, CIM, FKNYTSZAM,
///   IGSZAM, EGYEBAZO) by name.
/// - Programmes: template "AkkrProgram.docx", output "21_" + key + "_AkkrProgram.docx",
///   row source A = the programmes (NEV, AKKRSZAM, EGYEBAZO) by name.
/// - Tokens: the common ones (KELT2 is the Program #2 inspection date); any other plain
///   token is left empty without a message.
class AccreditedListReport : public docgen::Report {
public:
    enum class List { Partners, Programmes };
    explicit AccreditedListReport(List list);

    static QString sql(List list);
};

} // namespace zorvat::p2
