#pragma once

#include <docgen/Report.h>

namespace zorvat::p3 {

/// The inspector's working paper for the on-site tool inspection of Program #3
/// ("Helyszíni ellenőrzési munkapapír"): the small machines and tools the institution
/// accounted at more than 20 000 Ft apiece (FT_VOLT20E), with the pieces and value it
/// reported and ruled space for what is found on site.
///
/// - Template "HEllMPapir3.docx"; output "35_" + institution key + "_HEllMPapir.docx".
/// - Row source A: the institution's tools in entry order (template rows {T A NEXT}).
/// - Floats print as plain numbers ("150000"). Plain tokens of the common set (KELT3 is the inspection date HELLDAT33; SZERZSZAM and
///   HHELYSZIN read the suffix-33 columns); a plain token this report does not know is
///   left empty without a message; a NULL field prints as an empty text.
class HEllMPapir3Report : public docgen::Report {
public:
    HEllMPapir3Report();
};

} // namespace zorvat::p3
