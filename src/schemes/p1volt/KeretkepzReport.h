#pragma once

#include <docgen/Report.h>

namespace zorvat::p1volt {

/// "Keretképzési táblázat" (TwrdKeretkepz): the practical-training instructors whose pay
/// the declaration accounts, by qualification group, with each one's average daily hours,
/// accounted headcount, factor and amount per period, a total per instructor and totals.
///
/// - Template "Keretkepz.docx"; output "11_" + key + "_Keretkepz.docx".
/// - A1, A2, A3: the instructors of qualification 1, 2, 3 in periods 1 and 2 (IDOSZAK 1 and 2,
///   with MINBER 65 500, SZORZO 3.0, 4.0 or 4.5 and FOALL "I"/"N"), each followed by his total
///   row (IDOSZAK 3, NEV2 = name + " összesen", FOSSZ2 = the sum of his amounts); ordered by
///   the name (NEV, or NEV2 on the total row) and the period. O1–O3 and O: the sums of the
///   amounts of periods 1 and 2 per qualification and over all. A10, A20, A30, O10, O20,
///   O30, O0: the same for period 0.
/// - Fields: integers ",0"; amounts ",0", with two decimals when the name contains "TENY",
///   "TELJ", "ELSZ", "ORAA" or "SZORZO" ("_DB" keeps ",0"); NULL as an empty text.
/// - An unknown plain token is left empty without a message.
/// - Under flat-rate cost accounting (KTGELSZATALANY) the table means nothing: prepare()
///   refuses it with "Átalány bevallás esetén a keretképzés nem értelemezett!".
class KeretkepzReport : public docgen::Report {
public:
    KeretkepzReport();

    Status prepare(docgen::ReportProvider &data) override;

    static QString flatRateMessage();
    /// The SQL of A1..A3 for a qualification group (1, 2, 3).
    static QString instructorsSql(int qualification);
};

} // namespace zorvat::p1volt
