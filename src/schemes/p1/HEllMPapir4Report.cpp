/*
 * Builds the on-site working paper report of Program #1. The constructor registers two nested row
 * sources: BH, the distinct addresses, and A, the assets at the current address, which is bound to
 * BH through three address parameters. It also adds the two address conditions and the INT_CIM
 * token. prepare() runs before output and replaces the provisional scheme and template set in the
 * constructor with ones based on the current institution's task rows and ID.
 */
#include "HEllMPapir4Report.h"

#include <docgen/ReportProvider.h>
#include <docgen/TaskRows.h>

namespace zorvat::p1 {

namespace {

const QString addresses = QStringLiteral("BH");
const QString assets = QStringLiteral("A");

// One group per address; NULL and '' are the same missing part, so that an asset whose
// address was cleared lands with those that never had one.
const QString addressSql = QStringLiteral(
    "select coalesce(BHIRSZ, '') as IRSZ, coalesce(BHVAROS, '') as VAROS, coalesce(BHCIM, '') as CIM "
    "from DT_AVB where INTEZM_ID=:IntID "
    "group by coalesce(BHIRSZ, ''), coalesce(BHVAROS, ''), coalesce(BHCIM, '') "
    "order by 1, 2, 3");

// The exact place sorts as text with NULL as '', so both engines list a group alike
// (SQLite puts NULL first, PostgreSQL last).
const QString assetSql = QStringLiteral(
    "select A.*, A.TELJFIGYERTEK as ERTEK, "
    "case when A.ELOTALALT=1 then 'I' end as ELOTAL, "
    "case when A.FOKSZLAMAS=1 then 'I' end as NBK, "
    "case when A.HASZNALATBAN=1 then 'I' end as HASZN, "
    "(select K.SORSZAM from DT_KODOK K where K.ID=A.DT_MUSZAKIALL_ID) as MALL, "
    "(select K.SORSZAM from DT_KODOK K where K.ID=A.DT_SZKHASZN_ID) as SZKK "
    "from DT_AVB A where A.INTEZM_ID=:IntID "
    "and coalesce(A.BHIRSZ, '')=:BHIrsz and coalesce(A.BHVAROS, '')=:BHVaros and coalesce(A.BHCIM, '')=:BHCim "
    "order by coalesce(A.PONTOSBERHELY, ''), A.AVBSZAM, A.ID");

// True when at least one of IRSZ, VAROS or CIM of the current BH row still has text after
// trimming, so an address made only of spaces counts as missing, like the empty group.
bool addressGiven(docgen::ReportProvider &data)
{
    for (const char *part : {"IRSZ", "VAROS", "CIM"})
        if (!data.value(addresses, QString::fromLatin1(part)).toString().trimmed().isEmpty())
            return true;
    return false;
}

} // namespace

HEllMPapir4Report::HEllMPapir4Report()
{
    // -1 matches no institution, so the default template stands until prepare() knows the real
    // institution.
    setTemplateName(templateNameFor(-1));
    setDocumentName(QStringLiteral("HEllMPapir"));
    setUnknownTokens(docgen::UnknownTokens::Empty);
    // The tokens of the working paper's own scheme (SZERZSZAM, HHELYSZIN) read the
    // Program #1 columns; the code is fixed by prepare().
    setScheme({QStringLiteral("4"), QStringLiteral("4"), {}});
    docgen::FieldFormats formats;
    formats.floatStyle = docgen::FloatStyle::Plain;
    setFieldFormats(formats);

    addRowSource(addresses, addressSql, {},
                 {{QStringLiteral("IRSZ"), db::FieldType::Text},
                  {QStringLiteral("VAROS"), db::FieldType::Text},
                  {QStringLiteral("CIM"), db::FieldType::Text}});
    // Each parameter takes its value from the named field of the current BH row, so A is read
    // again for every address. The values are the coalesced texts of addressSql, so assets whose
    // address parts are NULL are found under the empty group.
    addRowSource(assets, assetSql,
                 {{QStringLiteral("BHIrsz"), addresses, QStringLiteral("IRSZ")},
                  {QStringLiteral("BHVaros"), addresses, QStringLiteral("VAROS")},
                  {QStringLiteral("BHCim"), addresses, QStringLiteral("CIM")}},
                 {{QStringLiteral("ERTEK"), db::FieldType::Float},
                  {QStringLiteral("ELOTAL"), db::FieldType::Text},
                  {QStringLiteral("NBK"), db::FieldType::Text},
                  {QStringLiteral("HASZN"), db::FieldType::Text},
                  {QStringLiteral("MALL"), db::FieldType::Integer},
                  {QStringLiteral("SZKK"), db::FieldType::Integer}});

    addCondition(QStringLiteral("BH_URES"), [](docgen::ReportProvider &data) { return !addressGiven(data); });
    addCondition(QStringLiteral("BH_MEGADVA"), [](docgen::ReportProvider &data) { return addressGiven(data); });

    addToken(QStringLiteral("INT_CIM"), [](docgen::ReportProvider &data) {
        return data.institutionValue(QStringLiteral("VAROS")).toString() + QStringLiteral(",  ")
               + data.institutionValue(QStringLiteral("CIM")).toString();
    });
}

QString HEllMPapir4Report::templateNameFor(int institutionId)
{
    // For example, institution 1 gives "HEllMPapir4Tavrix" and institution 2 gives "HEllMPapir4".
    return QStringLiteral("HEllMPapir4")
           + (institutionId == ownLayoutInstitution ? QStringLiteral("Tavrix") : QString());
}

Status HEllMPapir4Report::prepare(docgen::ReportProvider &data)
{
    Result<docgen::TaskRows> read = docgen::TaskRows::read(data.database(), data.context().institutionId);
    if (!read)
        return read.status();
    const docgen::TaskRows &tasks = *read;
    // The row of type 1 is wanted; the element is left empty only when there are no task rows at
    // all, otherwise the number comes from whatever row firstWhere returns.
    const docgen::TaskRow task = tasks.firstWhere([](const docgen::TaskRow &row) { return row.type == 1; });
    const QString element = tasks.isEmpty() ? QString() : QString::number(task.element);
    // Gives "element name, type name", or nothing when both names are empty, so a missing task
    // adds no stray ", ".
    const QString taskText = task.elementName.isEmpty() && task.typeName.isEmpty()
                                 ? QString()
                                 : task.elementName + QStringLiteral(", ") + task.typeName;
    // Example: task element 3 makes the first part "43"; with no task rows it stays "4", as in the
    // constructor.
    setScheme({QStringLiteral("4") + element, QStringLiteral("4"), taskText});
    setTemplateName(templateNameFor(data.context().institutionId));
    return Status::ok();
}

} // namespace zorvat::p1
