#pragma once

#include <QHash>

#include <vector>

#include <summaries/SummaryScheme.h>

#include <docgen/CrossInstitutionReport.h>

#include <optional>

namespace zorvat::summaries {

/// "Részletezett megállapítások" (TwrdOReszlMegall4, …1, …2, …3): the findings per
/// institution, one section per institution of the driving list INT. When INT moves, the
/// per-institution sources follow it (re-targeting); EM and EBEV are read again at once.
///
/// - Program #1 (OReszlMegall4): INT lists ID, NEV, SZERZSZ4 of every institution with a
///   contract that has an asset not found, found and not in use, with training relation
///   1403 or 1404, not found with a reason, or not at its declared site (whether found or
///   not), by ID. A1 … A6 list its assets of the six categories (every DT_AVB column with
///   ERTEK and MSTR, "(n db)" when the quantity is not 1; A4 adds HIANYOK, the shortage
///   reason), by asset number; EM gives S1DB, S1FT … S6DB, S6FT, the quantity and value
///   sums of the six categories (S3 counts 1403 and 1404), NULL for an empty category.
/// - Program #1Volt (OReszlMegall1): INT lists the inspected institutions with a finding,
///   by name; MR their findings with the line's CIMKE, SZOVEG, DSPFORMAT and the reason
///   OK, and, when there is a finding on line 1, a row for line 2 with HELLELFOG −
///   ELLENORZENDO of line 2 as KIFOGOSSZEG (OK of the line 1 finding with the lowest ID);
///   EBEV its lines. Own tokens "HELL…" (helloToken()).
/// - Program #2 (OReszlMegall2): INT lists every institution with a Program #2 or (2.3)
///   contract and a finding in either (no inspected test), by name; MR the findings of
///   both with the reason OK and ALPRG; EBEV per line ELFOG and HELLELFOG added over both.
///   Own tokens "BSOR…" (bsorToken()).
/// - Program #3 (OReszlMegall3): INT lists the inspected institutions with an FT_MEGALL
///   finding, by name; MR every column of their findings with the line's CIMKE, SZOVEG,
///   DSPFORMAT and OK, the FT_KODOK name of the reason, by SORSZAM; EBEV its FT_EBEV lines
///   with CIMKE. Own tokens "FO…" (foToken()).
///
/// A token that names a line the institution does not have reports "Nem létező EBEV sor: "
/// with the line and the institution, and is left empty; the fill goes on.
class OReszlMegallReport : public docgen::CrossInstitutionReport {
public:
    explicit OReszlMegallReport(SummaryScheme scheme);

    /// The line label of a HELL token's code ("11a" → "11.a.", "9" → "9."); "_O" names the
    /// combination.
    static QString hellLabel(const QString &code);

    /// The lines an "FO" token's code (characters 5 to 8) adds up, each with its sign:
    /// one line by the code's FT_EBEVSZOV_ID ("14" → 16, …; an unknown code → 0), or a
    /// combination for a code beginning with "O" ("O1" = 23 + 38, "O2" = 24 + 30 + 37 +
    /// 44, any other = O2 − O1).
    static QList<std::pair<int, double>> foLines(const QString &code);

    static QString institutionsSql(SummaryScheme scheme);
    static QString findingsSql(SummaryScheme scheme);
    static QString linesSql(SummaryScheme scheme);
    /// The asset list of a category (1 … 6) for OReszlMegall4.
    static QString assetsSql(int category);
    static QString assetSumsSql();

    Status prepare(docgen::ReportProvider &data) override;

private:
    QString hellToken(docgen::ReportProvider &data, const QString &token);
    QString bsorToken(docgen::ReportProvider &data, const QString &token);
    /// "FO" + selector + any character + code: of the code's lines ELLENORZENDO (selector
    /// "1"), HELLELFOG ("2"), otherwise HELLELFOG − ELLENORZENDO, added with their signs.
    QString foToken(docgen::ReportProvider &data, const QString &token);
    /// A field of the current institution's line; nullopt (and the message, naming the line
    /// `lineName`, else by its key) when the line is missing.
    std::optional<double> lineValue(docgen::ReportProvider &data, const QString &keyField, const QVariant &key,
                                    const QString &field, const QString &lineName = QString());
    /// The row of the current institution's lines whose key field holds `key` (the first
    /// such), -1 without one; keys compare as a search of the lines does (numbers by value,
    /// texts without regard to case).
    int lineRow(db::Dataset &rows, const QString &keyField, const QVariant &key);

    // The own tokens of one institution ask for its few dozen lines dozens of times: each key
    // field's rows are indexed once per institution instead of searched for every token.
    struct KeyIndex {
        QString keyField;
        QHash<qlonglong, int> numbers; // whole-number keys → first row
        QHash<QString, int> texts;     // case-folded text keys → first row
    };
    struct LineIndex {
        const db::Dataset *rows = nullptr;
        QVariant institution; // the lines' IntID when they were indexed
        std::vector<KeyIndex> keys; // one per key field asked (two at most)
        std::vector<std::pair<QString, int>> columns; // the value fields asked, by name
    };
    LineIndex m_lineIndex;
};

} // namespace zorvat::summaries
