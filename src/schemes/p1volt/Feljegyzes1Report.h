#pragma once

#include <docgen/Report.h>

namespace zorvat::db {
class DatasetRow;
}

namespace zorvat::p1volt {

/// The document of one Program #1Volt note: a finding of a declaration line marked as a
/// note. A generated note also shows, row by row, how the database computed its figure.
///
/// | note | template | output ("11_" + key + "_Feljegyzes_" + ...) |
/// |---|---|---|
/// | generated, line 5.8.a. | "Feljegyzes1_5_8a" | "5_8_a_" (the label, "." as "_") |
/// | generated, lines 31.–33. | "Feljegyzes1_" + the label's first two characters | "31_1_b_" |
/// | hand-entered | "Feljegyzes1NG" | the label, "." as "_", + SORSZAM ("7_c_3") |
///
/// Row sources (parameters ID = the note, EBS = its line): MR (the note), SZ (the group
/// headcounts; for a group-31 note only the rows whose line column is above 0), SZO and CSO
/// (the line's rows of ALELTERES / DELSZLETSZAM with OSSZ, OSSZK, BEVALL, KULONB), D (the
/// instructors of the line's qualification with hours), DO (the instructors' average
/// against the declaration), CS (the accounted headcounts; for a group-33 note of the
/// line's qualification), A1–A3 and O1–O3, O (the pay check by qualification), BVH (the
/// declaration period's months and days) and 58aKijel (the pay check's counts and sums).
/// SZ, D and CS carry the computation in words (SZAMITAS) and its result (ATLAG); the
/// restrictions come from the fixed column table, never from stored text.
///
/// Tokens: the common ones, KIKRE (the title of the note's line), and for the pay note XOKT,
/// YOKT, BEVALLOSSZ, ELTEROOSSZ. Any other token is left empty without a message.
class Feljegyzes1Report : public docgen::Report {
public:
    struct Note {
        int id = 0;
        int line = 0;      ///< EBEVSZOV_ID
        QString label;     ///< the line's CIMKE
        int sequence = 0;  ///< SORSZAM
        bool generated = false;
    };

    explicit Feljegyzes1Report(const Note &note);
    /// The note of a row of notesSql().
    static Note noteOf(const db::DatasetRow &row);
    /// The institution's notes in list order (qryFeljegy).
    static QString notesSql();

    /// The template's name for a note ("Feljegyzes1_31", "Feljegyzes1_5_8a", "Feljegyzes1NG").
    static QString templateNameFor(const Note &note);
    /// "Feljegyzes_" + the label with "_" for "." (+ SORSZAM for a hand-entered note).
    static QString documentNameFor(const Note &note);
    /// KIKRE: the subject of the line + " létszámának kiszámítása" below line 75, +
    /// "ből a csoportlétszámnak megfelelően elszámolható létszám kiszámítása" from 75 on.
    static QString titleFor(int line);

    /// SZ's computation for a line column ("TANSZERZ01") over the period values and the
    /// months of the declaration period: SZAMITAS and ATLAG.
    struct Computation {
        QString text;
        QString result;
    };
    struct Months {
        int months0 = 0;
        int months1 = 0;
        int months01 = 0; ///< HOSZAM0P1
    };
    static Computation headcountComputation(const QString &column, const QVariant &value0, const QVariant &value1,
                                            const QVariant &value2, const Months &months);

    Status prepare(docgen::ReportProvider &data) override;

private:
    void addRowSources();
    void addCalculations();
    void addTokens();

    Note m_note;
    Months m_months;
    // The pay note's state.
    double m_allRows = 0;
    double m_selectedRows = 0;
    double m_declaredTotal = 0;
    double m_differenceTotal = 0;
};

} // namespace zorvat::p1volt
