#pragma once

#include <core/Result.h>

namespace zorvat {
class UserDialogs;
}

namespace zorvat::p1 {

class P1DataModule;

/// The checks before the Program #1 inspection report is made, in this order:
///
/// 1. the headcount check (P1DataModule::checkHeadcountTotals); when it says stop, the
///    report is not made;
/// 2. an empty headcount table I: "Létszámok kitöltése kötelező!" (information; goes on);
/// 3. assets the inspection has not settled: "Még " + n + "db ellenőrizetlen eszköz van.
///    Biztos, hogy lekéri a jegyzőkönyvet?" (Yes, No, Cancel; only Yes goes on);
/// 4. the gross value of the assets (not replacements) against DT_BESZERZESZKERTEK, and
///    5. their accepted value against DT_ELFOGESZKERTEK: on a difference the question
///    with both values (Yes, No; No stops).
///
/// True when the report is to be made. A database error stops it too (the error comes back).
Result<bool> checkBeforeInspectionReport(P1DataModule &module, int institutionId, UserDialogs &dialogs);

} // namespace zorvat::p1
