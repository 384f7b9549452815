#pragma once

#include <docgen/Report.h>

namespace zorvat::p1 {

/// The inspector's working paper for the on-site visit of Program #1 ("Helyszíni
/// ellenőrzési munkapapír"): the institution's assets grouped by the address where they
/// stand, with the columns the inspector fills in on paper.
///
/// - Template "HEllMPapir4.docx"; institution 1 has its own layout, "HEllMPapir4Tavrix.docx".
/// - Output "4" + task element + "_" + institution key + "_HEllMPapir.docx"; the element is
///   that of the Program #1 task (FLTIPUS_ID 1), else of the first task row.
/// - Row sources: BH, the distinct addresses of the assets (IRSZ, VAROS, CIM, a missing
///   part read as an empty text, in that order, so assets without an address come first),
///   and A, the assets at the current BH address, ordered by exact place (PONTOSBERHELY)
///   and receipt. A follows BH: each step of BH starts A again on the new address, so a
///   template nests {T A NEXT} in the row of {T BH NEXT}.
/// - Computed asset columns: ERTEK (accepted value), ELOTAL, NBK, HASZN ("I" when found,
///   booked on another ledger account, in use), MALL and SZKK (ordinals of the technical
///   condition and training use codes).
/// - Conditions BH_URES / BH_MEGADVA: true when the current address is empty / given (so
///   the block that does not fit goes).
/// - Floats print as plain numbers ("240000", "12.5"), integers as digits; a plain token
///   this report does not know is left empty without a message. KELT4 is the inspection
///   date; INT_CIM has two blanks after the comma, as on the firm's earlier papers.
class HEllMPapir4Report : public docgen::Report {
public:
    HEllMPapir4Report();

    /// The institution whose working paper has its own layout.
    static constexpr int ownLayoutInstitution = 1;
    /// "HEllMPapir4" + "Tavrix" for institution 1, "HEllMPapir4" for every other.
    static QString templateNameFor(int institutionId);

    /// Chooses the template by the institution and names the output after its task.
    Status prepare(docgen::ReportProvider &data) override;
};

} // namespace zorvat::p1
