/*
 * Builds the document of one note. Static helpers give the notes query, a row's Note and the
 * output name. The constructor sets the template, name, ID and EBS parameters and three row
 * sources from the mode. prepare() then reads the institution's tasks, sets the scheme again with
 * a task's element name and adds the PRGAZO token. Until prepare() runs, the scheme's third part
 * is empty.
 */
#include "Feljegyzes2Report.h"

#include <db/DatasetRow.h>
#include <docgen/ReportProvider.h>
#include <docgen/TaskRows.h>

namespace zorvat::p2 {

QString Feljegyzes2Report::notesSql(const P2Mode &mode)
{
    // Ties of the sequence number (it counts per line) keep the line order on both engines.
    return QStringLiteral("select M.*, ESZ.CIMKE, ESZ.SZOVEG, K.NEV as MEGALLSZOV "
                          "from %1 M join P2_EBEVSZOV ESZ on ESZ.ID=M.P2_EBEVSZOV_ID "
                          "left join P2_KODOK K on K.ID=M.P2_MEGALLMOD_ID "
                          "where M.INTEZM_ID=:IntID and M.FELJEGYZES=1 "
                          "order by M.SORSZAM, M.P2_EBEVSZOV_ID, M.ID")
        .arg(mode.findingsTable());
}

// Every dot of the label becomes an underscore and the sequence number follows with no separator:
// label "1.a" with sequence 3 gives "Feljegyzes_1_a3".
QString Feljegyzes2Report::documentNameFor(const Note &note)
{
    QString label = note.label;
    label.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("Feljegyzes_") + label + QString::number(note.sequence);
}

// Reads the four columns by name. CIMKE is trimmed, so surrounding blanks never reach the document
// name built from it.
Feljegyzes2Report::Note Feljegyzes2Report::noteOf(const db::DatasetRow &row)
{
    return Note{row.value(QStringLiteral("ID")).toInt(), row.value(QStringLiteral("P2_EBEVSZOV_ID")).toInt(),
                row.value(QStringLiteral("CIMKE")).toString().trimmed(), row.value(QStringLiteral("SORSZAM")).toInt()};
}

Feljegyzes2Report::Feljegyzes2Report(const P2Mode &mode, const Note &note) : m_mode(mode)
{
    setTemplateName(QStringLiteral("Feljegyzes2NG"));
    setDocumentName(documentNameFor(note));
    // The output begins with the mode's suffix; PRGAZO has its own answer (prepare()).
    setScheme({mode.suffix(), mode.suffix(), {}});
    setUnknownTokens(docgen::UnknownTokens::Empty);
    setParameter(QStringLiteral("ID"), note.id);
    setParameter(QStringLiteral("EBS"), note.line);

    // MEGALLSZOV comes from a left join, so it is null for a note without a stopping reason; it,
    // CIMKE and SZOVEG are declared as text fields.
    addRowSource(QStringLiteral("Feljegy"), notesSql(mode),
                 {}, {{QStringLiteral("MEGALLSZOV"), db::FieldType::Text}, {QStringLiteral("CIMKE"), db::FieldType::Text},
                      {QStringLiteral("SZOVEG"), db::FieldType::Text}});
    // MR selects the same columns as Feljegy but only the one note bound to the ID parameter.
    addRowSource(QStringLiteral("MR"),
                 QStringLiteral("select M.*, ESZ.CIMKE, ESZ.SZOVEG, K.NEV as MEGALLSZOV "
                                "from %1 M join P2_EBEVSZOV ESZ on ESZ.ID=M.P2_EBEVSZOV_ID "
                                "left join P2_KODOK K on K.ID=M.P2_MEGALLMOD_ID where M.ID=:ID")
                     .arg(mode.findingsTable()),
                 {}, {{QStringLiteral("MEGALLSZOV"), db::FieldType::Text}, {QStringLiteral("CIMKE"), db::FieldType::Text},
                      {QStringLiteral("SZOVEG"), db::FieldType::Text}});
    addRowSource(QStringLiteral("Feladat"), docgen::TaskRows::sql());
}

Status Feljegyzes2Report::prepare(docgen::ReportProvider &data)
{
    // A failed task read stops the preparation and passes its status on, before any scheme or
    // token is changed.
    Result<docgen::TaskRows> read = docgen::TaskRows::read(data.database(), data.context().institutionId);
    if (!read)
        return read.status();
    const docgen::TaskRows &tasks = *read;
    QString element;
    docgen::TaskRow task;
    // Program 2.3 takes the first task of element 3 and uses "3" as the element. Any other mode
    // takes the first task of type 2 whose element is not 3.
    if (m_mode.isProgram23()) {
        task = tasks.firstWhere([](const docgen::TaskRow &row) { return row.element == 3; });
        element = QStringLiteral("3");
    } else {
        task = tasks.firstWhere([](const docgen::TaskRow &row) { return row.type == 2 && row.element != 3; });
        // With no tasks at all the element is empty. Otherwise it is the element number of
        // whichever task firstWhere returned.
        element = tasks.isEmpty() ? QString() : QString::number(task.element);
    }
    // Sets the scheme again, now with the chosen task's element name in place of the constructor's
    // empty one.
    setScheme({m_mode.suffix(), m_mode.suffix(), task.elementName});
    // For element 3 and institution key "007" the code is "23007"; with no tasks it is "2007".
    const QString code = QStringLiteral("2") + element + data.context().institutionKey();
    // The code is captured by value, so the token gives the same text each time it is asked.
    addToken(QStringLiteral("PRGAZO"), [code](docgen::ReportProvider &) { return code; });
    return Status::ok();
}

} // namespace zorvat::p2
