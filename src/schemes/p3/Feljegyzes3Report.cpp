/*
 * Builds the document of one Program #3 note and the notes list that produces it. noteOf turns a
 * row of notesSql into a Note. The constructor picks the template and output name from that Note,
 * binds the note's ID, line and reference period as the ID, EBS and Idoszak parameters of the MR,
 * SZ and SZO row sources, and adds the KIKRE and HHELYSZIN3 tokens. p3NotesList wires the same
 * query and the row-to-report factory into the list window.
 */
#include "Feljegyzes3Report.h"

#include "P3ReferenceData.h"

#include <core/Formats.h>
#include <db/DatasetRow.h>
#include <docgen/ReportProvider.h>

namespace zorvat::p3 {

namespace {

using db::FieldType;

// Field types of the text columns that the MR row source gets from its join and subquery.
const QHash<QString, FieldType> noteTypes{{QStringLiteral("MEGALLSZOV"), FieldType::Text},
                                          {QStringLiteral("CIMKE"), FieldType::Text},
                                          {QStringLiteral("SZOVEG"), FieldType::Text}};

} // namespace

QString Feljegyzes3Report::notesSql()
{
    // Ties of the sequence number keep the line order on both engines.
    return QStringLiteral("select M.*, ESZ.CIMKE, ESZ.SZOVEG, (select NEV from FT_KODOK where ID=M.FT_MEGALLMOD_ID) as MEGALLSZOV "
                          "from FT_MEGALL M join FT_EBEVSZOV ESZ on ESZ.ID=M.FT_EBEVSZOV_ID "
                          "where M.INTEZM_ID=:IntID and M.FELJEGYZES=1 order by M.SORSZAM, M.FT_EBEVSZOV_ID, M.ID");
}

// Dots in the label become underscores, and a hand-entered note then appends its SORSZAM with no
// separator. Label "7.1" with sequence 3 gives "Feljegyzes_7_13"; a generated note with the same
// label gives "Feljegyzes_7_1".
QString Feljegyzes3Report::documentNameFor(const Note &note)
{
    QString label = note.label;
    label.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("Feljegyzes_") + label + (note.generated ? QString() : QString::number(note.sequence));
}

// Only a generated note of a line other than firstHeadcount reads period 2. Every hand-entered
// note, and a generated note of firstHeadcount, reads period 1.
int Feljegyzes3Report::referencePeriod(const Note &note)
{
    return note.generated && note.line != line::firstHeadcount ? 2 : 1;
}

// firstHeadcount and secondHeadcount get a date prefix; any other line returns the shared tail
// alone, with its leading space.
QString Feljegyzes3Report::subjectOf(int lineId)
{
    const QString rest = QStringLiteral(" alapképzésben résztvevő tanulószerződéses tanulók átlaglétszámának kiszámítása");
    if (lineId == line::firstHeadcount)
        return QStringLiteral("I. félév utolsó napján") + rest;
    if (lineId == line::secondHeadcount)
        return QStringLiteral("2008. jun. 1.-i") + rest;
    return rest;
}

// CIMKE is trimmed so that padding does not reach the document name.
Feljegyzes3Report::Note Feljegyzes3Report::noteOf(const db::DatasetRow &row)
{
    return Note{row.value(QStringLiteral("ID")).toInt(), row.value(QStringLiteral("FT_EBEVSZOV_ID")).toInt(),
                row.value(QStringLiteral("CIMKE")).toString().trimmed(), row.value(QStringLiteral("SORSZAM")).toInt(),
                row.value(QStringLiteral("GEPI")).toBool()};
}

Feljegyzes3Report::Feljegyzes3Report(const Note &note) : m_note(note)
{
    setTemplateName(note.generated ? QStringLiteral("Feljegyzes3_7") : QStringLiteral("Feljegyzes3NG"));
    setDocumentName(documentNameFor(note));
    setScheme({QStringLiteral("35"), QStringLiteral("33"), {}});
    setUnknownTokens(docgen::UnknownTokens::Empty);
    setCodeTable(QStringLiteral("DT_KODOK"));
    docgen::FieldFormats formats;
    formats.integerFormat = QStringLiteral(",0");
    // These identifier fields print as bare digits, while other integers take the grouped ",0"
    // format.
    for (const char *code : {"ID", "SORSZAM", "FT_EBEVSZOV_ID", "FT_MEGALLMOD_ID", "INTEZM_ID", "RECNO"})
        formats.displayFormats.insert(QString::fromLatin1(code), QStringLiteral("0"));
    setFieldFormats(formats);
    setParameter(QStringLiteral("ID"), note.id);
    setParameter(QStringLiteral("EBS"), note.line);
    setParameter(QStringLiteral("Idoszak"), referencePeriod(note));

    addRowSource(QStringLiteral("MR"),
                 QStringLiteral("select M.*, ESZ.CIMKE, ESZ.SZOVEG, (select NEV from FT_KODOK where ID=M.FT_MEGALLMOD_ID) as MEGALLSZOV "
                                "from FT_MEGALL M join FT_EBEVSZOV ESZ on ESZ.ID=M.FT_EBEVSZOV_ID where M.ID=:ID"),
                 {}, noteTypes);
    // LSZ is the group's entitled headcount, the total minus the non-entitled, with an empty value
    // counted as 0. The inner join keeps only headcounts whose teaching group exists.
    addRowSource(QStringLiteral("SZ"),
                 QStringLiteral("select C.OKJ_ID, coalesce(L.OSSZLETSZ, 0)-coalesce(L.NEMELFLETSZ, 0) as LSZ, C.NEV as CSOPNEV, "
                                "O.MEGNEVEZES as SZAKMANEV, E.NEV as EVFOLYNEV from FT_LETSZ L "
                                "join FT_OKTCSOP C on C.ID=L.FT_OKTCSOP_ID left join OKJ O on O.ID=C.OKJ_ID "
                                "left join FT_KODOK E on E.ID=C.FT_EVFOLY_ID "
                                "where L.INTEZM_ID=:IntID and L.IDOSZAK=:Idoszak order by C.OKJ_ID, C.NEV, L.ID"),
                 {}, {{QStringLiteral("LSZ"), FieldType::Integer}, {QStringLiteral("SZAKMANEV"), FieldType::Text},
                      {QStringLiteral("EVFOLYNEV"), FieldType::Text}});
    // KULONB is the view's computed entitled headcount minus its declared value.
    addRowSource(QStringLiteral("SZO"),
                 QStringLiteral("select V.*, V.ELFLETSZ as OSSZ, V.ELERTEK as BEVALL, V.ELFLETSZ-V.ELERTEK as KULONB "
                                "from V_FT_EBEV_7_10 V where V.INTEZM_ID=:IntID and V.FT_EBEVSZOV_ID=:EBS"),
                 {}, {{QStringLiteral("OSSZ"), FieldType::Float}, {QStringLiteral("BEVALL"), FieldType::Float},
                      {QStringLiteral("KULONB"), FieldType::Float}});

    // The line is copied so the token closure captures a plain int instead of the report.
    const int lineId = note.line;
    addToken(QStringLiteral("KIKRE"), [lineId](docgen::ReportProvider &) { return subjectOf(lineId); });
    addToken(QStringLiteral("HHELYSZIN3"),
             [](docgen::ReportProvider &data) { return data.institutionValue(QStringLiteral("HELLHELY33")).toString(); });
}

docgen::NotesListDeclaration p3NotesList()
{
    docgen::NotesListDeclaration d;
    d.caption = QStringLiteral("Feljegyzések");
    d.sql = Feljegyzes3Report::notesSql();
    d.columns = {{QStringLiteral("CIMKE"), QStringLiteral("Bev. sor.")},
                 {QStringLiteral("SORSZAM"), QStringLiteral("SSz.")},
                 {QStringLiteral("MEGALLSZOV"), QStringLiteral("Megállapítás oka")},
                 {QStringLiteral("BIZSZAM"), QStringLiteral("Bizonylatszám")},
                 {QStringLiteral("BIZOSSZEG"), QStringLiteral("Biz. érték"), formats::DisplayFormat::Whole},
                 {QStringLiteral("KIFOGOSSZEG"), QStringLiteral("Kifogásolt"), formats::DisplayFormat::Whole}};
    d.explanationField = QStringLiteral("ELTERESOKA");
    // Each note's report is built from the selected list row, so the list query must carry every
    // field that noteOf reads.
    d.report = [](const db::DatasetRow &note) { return std::make_unique<Feljegyzes3Report>(Feljegyzes3Report::noteOf(note)); };
    return d;
}

} // namespace zorvat::p3
