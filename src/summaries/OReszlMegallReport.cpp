/*
 * Builds the per-institution detailed-findings document for each scheme and answers template
 * tokens that need arithmetic over declaration lines. The institution list (INT) drives every
 * other source. Program #1 gets six asset listings and their sums; the other schemes get findings
 * (MR) and declaration lines (EBEV). The HELL, FO and BSOR token families pick values from EBEV
 * through lineValue, which relies on lineRow's per-institution key index. prepare clears that
 * index for each document, and lineRow clears it whenever the dataset or its IntID changes. Token
 * amounts print through formatFloat with the ",0" format.
 */
#include "OReszlMegallReport.h"

#include <core/Formats.h>
#include <db/Dataset.h>
#include <docgen/ReportProvider.h>

#include <algorithm>
#include <cmath>

namespace zorvat::summaries {

namespace {

const QString institutions = QStringLiteral("INT");
const QString lines = QStringLiteral("EBEV");

// Index n − 1 holds category n. assetsSql(n) and assetSumsSql both read this array, which keeps
// the A1 … A6 listings aligned with the S1 … S6 sums.
const AssetCategory categories[] = {AssetCategory::NotFound,           AssetCategory::FoundNotInUse,
                                    AssetCategory::TrainingRelation,   AssetCategory::NotFoundWithReason,
                                    AssetCategory::NotAtDeclaredSite,  AssetCategory::BookedElsewhere};

QString amount(double value)
{
    return formats::formatFloat(value, QStringLiteral(",0"));
}

} // namespace

OReszlMegallReport::OReszlMegallReport(SummaryScheme scheme)
    : CrossInstitutionReport(memberName(QStringLiteral("OReszlMegall"), scheme))
{
    addRowSource(institutions, institutionsSql(scheme));
    // Program #1 works from assets rather than declaration lines, so it gets neither MR, EBEV nor
    // a token family.
    if (scheme == SummaryScheme::Program1) {
        // A1 … A6 each list the assets of one category for the current INT institution.
        for (int category = 1; category <= 6; ++category)
            addFollowingSource(QStringLiteral("A%1").arg(category), assetsSql(category), institutions);
        QHash<QString, db::FieldType> sumTypes;
        for (int category = 1; category <= 6; ++category) {
            sumTypes.insert(QStringLiteral("S%1DB").arg(category), db::FieldType::Float); // an empty category prints 0
            sumTypes.insert(QStringLiteral("S%1FT").arg(category), db::FieldType::Float);
        }
        addFollowingSource(QStringLiteral("EM"), assetSumsSql(), institutions, Reopen::AtOnce, sumTypes);
        return;
    }
    addFollowingSource(QStringLiteral("MR"), findingsSql(scheme), institutions);
    // EBEV is the source lineValue searches for every token family.
    addFollowingSource(lines, linesSql(scheme), institutions, Reopen::AtOnce);
    if (scheme == SummaryScheme::Program1Volt)
        addTokenFamily(QStringLiteral("HELL"), [this](docgen::ReportProvider &data, const QString &token) {
            return hellToken(data, token);
        });
    else if (scheme == SummaryScheme::Program3)
        addTokenFamily(QStringLiteral("FO"), [this](docgen::ReportProvider &data, const QString &token) {
            return foToken(data, token);
        });
    else
        addTokenFamily(QStringLiteral("BSOR"), [this](docgen::ReportProvider &data, const QString &token) {
            return bsorToken(data, token);
        });
}

// --- SQL ----------------------------------------------------------------------------------

QString OReszlMegallReport::institutionsSql(SummaryScheme scheme)
{
    switch (scheme) {
    case SummaryScheme::Program1: {
        // An institution qualifies when any of its assets meets one of the first four categories,
        // with both relation codes, or is away from its declared site.
        QStringList any;
        for (AssetCategory category : {AssetCategory::NotFound, AssetCategory::FoundNotInUse,
                                       AssetCategory::TrainingRelation, AssetCategory::NotFoundWithReason})
            any << assetCategory(category, RelationCodes::Both);
        // Not at the declared site, whether found or not.
        any << QStringLiteral("not ") + atDeclaredSite();
        return QStringLiteral("select I.ID, I.NEV, I.SZERZSZ4 from INTEZM I where I.SZERZSZ4 is not null and exists "
                              "(select 1 from DT_AVB A where A.INTEZM_ID=I.ID and (%1)) order by I.ID")
            .arg(any.join(QStringLiteral(" or ")));
    }
    case SummaryScheme::Program1Volt:
    case SummaryScheme::Program3: {
        // Only the first line scheme is used for these schemes.
        const LineScheme part = lineSchemes(scheme).first();
        return QStringLiteral("select I.ID, I.NEV from INTEZM I where I.ID in (%1) and exists "
                              "(select 1 from %2 M where M.INTEZM_ID=I.ID) order by I.NEV collate hu, I.ID")
            .arg(part.inspectedIdsSql(), part.findingsTable);
    }
    case SummaryScheme::Program2: {
        // The contract test and the findings test are joined separately. A contract under one
        // sub-programme and findings under the other therefore also qualify.
        QStringList contracts;
        QStringList findings;
        for (const LineScheme &part : lineSchemes(scheme)) {
            contracts << QStringLiteral("I.%1 is not null").arg(part.contract);
            findings << QStringLiteral("exists (select 1 from %1 M where M.INTEZM_ID=I.ID)").arg(part.findingsTable);
        }
        return QStringLiteral("select I.ID, I.NEV, I.SZERZSZ2, I.SZERZSZ31 from INTEZM I where (%1) and (%2) "
                              "order by I.NEV collate hu, I.ID")
            .arg(contracts.join(QStringLiteral(" or ")), findings.join(QStringLiteral(" or ")));
    }
    }
    // Reached only for a scheme value the switch does not list, and gives an empty query text.
    return {};
}

QString OReszlMegallReport::findingsSql(SummaryScheme scheme)
{
    if (scheme == SummaryScheme::Program1Volt)
        return QStringLiteral(
            "select M.EBEVSZOV_ID, M.SORSZAM, M.BIZSZAM, M.BIZOSSZEG, M.KIFOGOSSZEG, S.CIMKE, S.SZOVEG, S.DSPFORMAT, K.NEV as OK "
            "from MEGALLAP M join EBEVSZOV S on S.ID=M.EBEVSZOV_ID left join MEGALLAPMOD K on K.ID=M.MEGALLAPMOD_ID "
            "where M.INTEZM_ID=:IntID "
            "union all "
            // Line 2 follows a finding on line 1: what its accepted amount differs by.
            "select E.EBEVSZOV_ID, null, '', 0, E.HELLELFOG-E.ELLENORZENDO, S.CIMKE, S.SZOVEG, S.DSPFORMAT, "
            "(select K.NEV from MEGALLAP M1 left join MEGALLAPMOD K on K.ID=M1.MEGALLAPMOD_ID "
            "where M1.INTEZM_ID=E.INTEZM_ID and M1.EBEVSZOV_ID=1 order by M1.ID limit 1) "
            "from EBEV E join EBEVSZOV S on S.ID=E.EBEVSZOV_ID "
            "where E.INTEZM_ID=:IntID and E.EBEVSZOV_ID=2 "
            "and exists (select 1 from MEGALLAP M2 where M2.INTEZM_ID=E.INTEZM_ID and M2.EBEVSZOV_ID=1) "
            "order by 1, 6, 2");
    if (scheme == SummaryScheme::Program3)
        return QStringLiteral("select M.*, S.CIMKE, S.SZOVEG, S.DSPFORMAT, K.NEV as OK "
                              "from FT_MEGALL M join FT_EBEVSZOV S on S.ID=M.FT_EBEVSZOV_ID "
                              "left join FT_KODOK K on K.ID=M.FT_MEGALLMOD_ID where M.INTEZM_ID=:IntID "
                              "order by M.SORSZAM, M.ID");
    // Each part tags its rows with the sub-programme number as ALPRG. The merged findings then
    // sort by SORSZAM, sub-programme and ID, which every part's findings table exposes through
    // M.*.
    QStringList parts;
    for (const LineScheme &part : lineSchemes(scheme))
        parts << QStringLiteral("select %1 as ALPRG, M.*, S.CIMKE, S.SZOVEG, S.DSPFORMAT, K.NEV as OK "
                                "from %2 M join P2_EBEVSZOV S on S.ID=M.P2_EBEVSZOV_ID "
                                "left join P2_KODOK K on K.ID=M.P2_MEGALLMOD_ID where M.INTEZM_ID=:IntID")
                     .arg(part.subProgramme)
                     .arg(part.findingsTable);
    return parts.join(QStringLiteral(" union all ")) + QStringLiteral(" order by SORSZAM, ALPRG, ID");
}

QString OReszlMegallReport::linesSql(SummaryScheme scheme)
{
    if (scheme == SummaryScheme::Program1Volt || scheme == SummaryScheme::Program3) {
        const LineScheme part = lineSchemes(scheme).first();
        return QStringLiteral("select E.*, S.CIMKE from %1 where E.INTEZM_ID=:IntID order by E.%2")
            .arg(part.linesFrom(), part.lineColumn);
    }
    // Program #2 adds the ELFOG and HELLELFOG of both sub-programmes per line, so BSOR tokens see
    // one row per P2_EBEVSZOV_ID.
    QStringList parts;
    for (const LineScheme &part : lineSchemes(scheme))
        parts << QStringLiteral("select P2_EBEVSZOV_ID, ELFOG, HELLELFOG from %1 where INTEZM_ID=:IntID").arg(part.lineTable);
    return QStringLiteral("select L.P2_EBEVSZOV_ID, sum(L.ELFOG) as ELFOG, sum(L.HELLELFOG) as HELLELFOG from (%1) L "
                          "group by L.P2_EBEVSZOV_ID order by 1")
        .arg(parts.join(QStringLiteral(" union all ")));
}

QString OReszlMegallReport::assetsSql(int category)
{
    // qBound clamps the category into 1 … 6, so 0 reads as 1 and 9 as 6.
    const AssetCategory which = categories[qBound(1, category, 6) - 1];
    // Only category 4 adds the missing-reason name as HIANYOK.
    const QString reason = which == AssetCategory::NotFoundWithReason
                               ? QStringLiteral(", (select H.NEV from ESZKHIANY H where H.ID=A.ESZKHIANY_ID) as HIANYOK")
                               : QString();
    return QStringLiteral("select A.*, A.TELJFIGYERTEK as ERTEK, "
                          "case when A.MENNYISEG=1 then '' else '(' || cast(A.MENNYISEG as varchar(20)) || ' db)' end as MSTR%1 "
                          "from DT_AVB A where A.INTEZM_ID=:IntID and %2 order by A.AVBSZAM, A.ID")
        .arg(reason, assetCategory(which));
}

QString OReszlMegallReport::assetSumsSql()
{
    QStringList sums;
    for (int category = 1; category <= 6; ++category) {
        // Every category uses RelationCodes::Both here, as the Program #1 institution filter does.
        const QString condition = assetCategory(categories[category - 1], RelationCodes::Both);
        sums << QStringLiteral("sum(case when %1 then A.MENNYISEG end) as S%2DB, "
                               "sum(case when %1 then A.TELJFIGYERTEK end) as S%2FT")
                    .arg(condition)
                    .arg(category);
    }
    return QStringLiteral("select %1 from DT_AVB A where A.INTEZM_ID=:IntID").arg(sums.join(QStringLiteral(", ")));
}

// --- Own tokens ---------------------------------------------------------------------------

QString OReszlMegallReport::hellLabel(const QString &code)
{
    // These four line numbers have labels without a letter, so "24" becomes "24.". Any other code
    // is read as two digits and a letter, so "11A" becomes "11.a.".
    static const QStringList whole{QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("24"), QStringLiteral("25")};
    if (whole.contains(code))
        return code + QLatin1Char('.');
    return code.left(2) + QLatin1Char('.') + code.mid(2, 1).toLower() + QLatin1Char('.');
}

std::optional<double> OReszlMegallReport::lineValue(docgen::ReportProvider &data, const QString &keyField,
                                                    const QVariant &key, const QString &field, const QString &lineName)
{
    // Opened for searching: rows are found through lineRow rather than by walking the source.
    db::Dataset *rows = data.source(lines, docgen::ReportProvider::SourceUse::Searched);
    if (rows) {
        // lineRow runs first because it may replace m_lineIndex for a new dataset or institution.
        // The column cache below lives in that same structure.
        if (const int row = lineRow(*rows, keyField, key); row >= 0) {
            // A document asks the same two or three fields thousands of times.
            auto &columns = m_lineIndex.columns;
            auto known = std::find_if(columns.begin(), columns.end(), [&](const auto &column) { return column.first == field; });
            // fieldIndex is asked once per field name. A field that does not exist caches its
            // result too, and valueAt then receives that index.
            if (known == columns.end())
                known = columns.insert(columns.end(), {field, rows->fieldIndex(field)});
            return rows->valueAt(row, known->second).toDouble();
        }
    }
    // A missing row is reported with the line's name, or with the key when no name is given, plus
    // the current institution's name and ID. When the source itself is absent nothing is reported.
    // Either way the caller gets nullopt.
    if (rows)
        data.reportError(QStringLiteral("Nem létező EBEV sor: %1 (%2, azonosító: %3)")
                             .arg(lineName.isEmpty() ? key.toString() : lineName,
                                  data.value(institutions, QStringLiteral("NEV")).toString(),
                                  data.value(institutions, QStringLiteral("ID")).toString()));
    return std::nullopt;
}

namespace {

bool isWholeNumber(const QVariant &value)
{
    // A double counts as whole only when it has no fraction and stays under 9e15 in size, so
    // toLongLong returns it exactly. 12.0 is whole, 12.5 is not, and a text never is.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        return std::trunc(value.toDouble()) == value.toDouble() && std::abs(value.toDouble()) < 9e15;
    default:
        return false;
    }
}

} // namespace

Status OReszlMegallReport::prepare(docgen::ReportProvider &data)
{
    m_lineIndex = {}; // a new document reads its lines afresh
    return CrossInstitutionReport::prepare(data);
}

int OReszlMegallReport::lineRow(db::Dataset &rows, const QString &keyField, const QVariant &key)
{
    // The lines are read again for every institution (bound to its ID).
    const QVariant institution = rows.parameter(QStringLiteral("IntID"));
    // A different dataset object or a new IntID means different rows, so the whole cache is
    // rebuilt. For example, moving INT from one institution to the next drops every key index.
    if (m_lineIndex.rows != &rows || m_lineIndex.institution != institution)
        m_lineIndex = {&rows, institution, {}, {}};
    // One index per key field: HELL tokens key on CIMKE, FO on FT_EBEVSZOV_ID, and BSOR on
    // P2_EBEVSZOV_ID.
    auto index = std::find_if(m_lineIndex.keys.begin(), m_lineIndex.keys.end(),
                              [&](const KeyIndex &known) { return known.keyField == keyField; });
    if (index == m_lineIndex.keys.end()) {
        KeyIndex built{keyField, {}, {}};
        const int column = rows.fieldIndex(keyField);
        // A key field that does not exist gives column −1, which leaves both maps empty, so every
        // lookup on it fails.
        for (int row = 0; column >= 0 && row < rows.rowCount(); ++row) {
            const QVariant value = rows.valueAt(row, column);
            // Rows with a NULL key can never be found.
            if (value.isNull())
                continue;
            // value(key, row) returns the row already stored for a repeated key, so the first row
            // carrying a key wins.
            if (isWholeNumber(value))
                built.numbers.insert(value.toLongLong(), built.numbers.value(value.toLongLong(), row));
            else
                built.texts.insert(value.toString().toCaseFolded(), built.texts.value(value.toString().toCaseFolded(), row));
        }
        m_lineIndex.keys.push_back(std::move(built));
        index = m_lineIndex.keys.end() - 1;
    }
    // As a search compares: numbers by value, texts without regard to case; a text key never
    // equals a number (a key such as "1a" names no line).
    if (isWholeNumber(key)) {
        const auto found = index->numbers.constFind(key.toLongLong());
        return found == index->numbers.cend() ? -1 : *found;
    }
    // Case folding lets the key "11.A." find the row labelled "11.a.".
    const auto found = index->texts.constFind(key.toString().toCaseFolded());
    return found == index->texts.cend() ? -1 : *found;
}

QString OReszlMegallReport::hellToken(docgen::ReportProvider &data, const QString &token)
{
    // Token HELL11A gives code "11A" and label "11.a.". HELL_O gives "_O", the combined total.
    const QString code = token.mid(4, 3);
    const QString label = QStringLiteral("CIMKE");
    // HELLELFOG − ELLENORZENDO of the line with that label.
    auto difference = [&](const QString &lineLabel) -> std::optional<double> {
        const auto accepted = lineValue(data, label, lineLabel, QStringLiteral("HELLELFOG"), lineLabel);
        // ELLENORZENDO is read only when HELLELFOG was found, so a missing line is reported once
        // rather than twice.
        const auto toCheck = accepted ? lineValue(data, label, lineLabel, QStringLiteral("ELLENORZENDO"), lineLabel) : std::nullopt;
        if (!accepted || !toCheck)
            return std::nullopt;
        return *accepted - *toCheck;
    };
    // _O adds the differences of 11.a., 24. and 25. and subtracts that of 11.b. For example,
    // differences of 10, 3, 5 and 2 give 10 − 3 + 5 + 2 = 14. Any missing line empties the whole
    // token.
    if (code == QLatin1String("_O")) {
        double total = 0;
        for (const auto &[lineLabel, sign] : {std::pair{QStringLiteral("11.a."), 1.0}, std::pair{QStringLiteral("11.b."), -1.0},
                                              std::pair{QStringLiteral("24."), 1.0}, std::pair{QStringLiteral("25."), 1.0}}) {
            const auto value = difference(lineLabel);
            if (!value)
                return {};
            total += sign * *value;
        }
        return amount(total);
    }
    const auto value = difference(hellLabel(code));
    return value ? amount(*value) : QString();
}

QList<std::pair<int, double>> OReszlMegallReport::foLines(const QString &code)
{
    static const QHash<QString, int> lines{{QStringLiteral("14"), 16},  {QStringLiteral("15"), 17},  {QStringLiteral("18a"), 23},
                                           {QStringLiteral("18b"), 24}, {QStringLiteral("20"), 27},  {QStringLiteral("21"), 28},
                                           {QStringLiteral("22"), 30},  {QStringLiteral("24"), 33},  {QStringLiteral("26"), 35},
                                           {QStringLiteral("27a"), 37}, {QStringLiteral("27b"), 38}, {QStringLiteral("29"), 41},
                                           {QStringLiteral("30"), 42},  {QStringLiteral("31"), 44}};
    if (!code.startsWith(QLatin1Char('O')))
        return {{lines.value(code, 0), 1.0}};
    const QList<std::pair<int, double>> first{{23, 1.0}, {38, 1.0}};
    const QList<std::pair<int, double>> second{{24, 1.0}, {30, 1.0}, {37, 1.0}, {44, 1.0}};
    if (code == QLatin1String("O1"))
        return first;
    if (code == QLatin1String("O2"))
        return second;
    QList<std::pair<int, double>> difference = second;
    for (const auto &[line, sign] : first)
        difference.append({line, -sign});
    return difference;
}

QString OReszlMegallReport::foToken(docgen::ReportProvider &data, const QString &token)
{
    // In FO1_14 the selector is "1" and the code is "14". The character between them is not read.
    const QString selector = token.mid(2, 1);
    const QString lineField = QStringLiteral("FT_EBEVSZOV_ID");
    // ELLENORZENDO (1), HELLELFOG (2) or their difference of one line.
    auto value = [&](int line) -> std::optional<double> {
        auto field = [&](const QString &name) { return lineValue(data, lineField, line, name); };
        if (selector == QLatin1String("1"))
            return field(QStringLiteral("ELLENORZENDO"));
        if (selector == QLatin1String("2"))
            return field(QStringLiteral("HELLELFOG"));
        const auto accepted = field(QStringLiteral("HELLELFOG"));
        const auto toCheck = accepted ? field(QStringLiteral("ELLENORZENDO")) : std::nullopt;
        if (!accepted || !toCheck)
            return std::nullopt;
        return *accepted - *toCheck;
    };
    double total = 0;
    // One missing term empties the whole token rather than printing a partial sum.
    for (const auto &[line, sign] : foLines(token.mid(4, 4))) {
        const auto term = value(line);
        if (!term)
            return {};
        total += sign * *term;
    }
    return amount(total);
}

QString OReszlMegallReport::bsorToken(docgen::ReportProvider &data, const QString &token)
{
    // In BSOR12_3 the number is "12" and the selector is "3". The character at index 6 is not
    // read.
    const QString number = token.mid(4, 2);
    const QString selector = token.mid(7, 1);
    bool ok = false;
    // A number that is not an integer, such as "1a", is looked up as text, so it matches only a
    // text key.
    const int line = number.toInt(&ok);
    const QString lineField = QStringLiteral("P2_EBEVSZOV_ID");
    // The raw number text names the line in any error message.
    auto field = [&](const QString &name) { return lineValue(data, lineField, ok ? QVariant(line) : QVariant(number), name, number); };
    std::optional<double> value;
    if (selector == QLatin1String("1")) {
        value = field(QStringLiteral("ELFOG"));
    } else if (selector == QLatin1String("2")) {
        value = field(QStringLiteral("HELLELFOG"));
    } else {
        const auto accepted = field(QStringLiteral("HELLELFOG"));
        const auto declared = accepted ? field(QStringLiteral("ELFOG")) : std::nullopt;
        if (accepted && declared)
            value = *accepted - *declared;
    }
    // A field that could not be read yields empty text.
    return value ? amount(*value) : QString();
}

} // namespace zorvat::summaries
