/*
 * Writes the Program #3 statement demo for a list of institution IDs. It empties the statement's
 * detail tables, stores supplementary INTEZM fields for each institution, answers the statement
 * without detail for every institution but the last and fills each detail list for the last one.
 * It then adds tools above 20 000 Ft to the non-last institutions whose ID is over 40. Writer ties
 * inserts and INTEZM updates to one institution, and PreparedRows reuses one prepared statement
 * for the many rows of the scale step. writeFullStatement reads the institution's FT_SZLA invoice
 * numbers, so its SOR columns are filled only if those invoices are already stored.
 */
#include "P3StatementDemoData.h"

#include <db/Database.h>

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace zorvat::p3 {

namespace {

// These tables are emptied whole, for every institution, at the start of writeStatementDemo.
const char *const statementTables[] = {"FT_MINDMV", "FT_VOLT20E", "FT_AGKGYK", "FT_CSAKISK", "FT_SZLAELT", "FT_MINDTE", "FT_SZERZVALT"};

// Found pieces, found value and reason are invalid QVariants for a tool not yet looked at; reason
// holds an FT_KODOK code ID.
struct DemoTool {
    const char *name;
    int pieces;
    double value;
    QVariant foundPieces;
    QVariant foundValue;
    QVariant reason; // FT_KODOK group 4
};

// Shared by writeFullStatement, which writes each entry once, and writeToolsAtScale, which picks
// three of the four in rotation; the third entry is found in part with reason 402, the fourth not
// yet looked at.
const DemoTool tools[] = {
    {"Akkumulátoros fúró-csavarozó", 4, 168000, 4, 168000, {}},
    {"Asztali körfűrész", 1, 86500, 1, 86500, {}},
    {"Szögcsiszoló készlet", 5, 150000, 3, 90000, 402},
    {"Hegesztő inverter", 2, 97800, {}, {}, {}},
};

// Binds one institution ID to every insert and to every INTEZM update it makes.
class Writer {
public:
    Writer(db::Database &database, int institutionId) : m_database(database), m_institution(institutionId) {}

    // The map is taken by value, so the caller's map is untouched; the added INTEZM_ID replaces
    // any INTEZM_ID the caller passed.
    Result<qint64> insert(const QString &table, QVariantMap values)
    {
        values.insert(QStringLiteral("INTEZM_ID"), m_institution);
        return m_database.insert(table, values);
    }

    // Builds one UPDATE from the map, e.g. {FT_VPOTL: 1} gives "update INTEZM set
    // FT_VPOTL=:FT_VPOTL where ID=:ID"; an empty map would leave the set clause empty.
    Status update(const QVariantMap &values)
    {
        QStringList sets;
        // A value keyed ID would replace this binding and change which row is updated.
        QVariantMap parameters{{QStringLiteral("ID"), m_institution}};
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            // Keys go into the SQL text as column names and as parameter names.
            sets << it.key() + QStringLiteral("=:") + it.key();
            parameters.insert(it.key(), it.value());
        }
        return m_database.execute(QStringLiteral("update INTEZM set %1 where ID=:ID").arg(sets.join(QStringLiteral(", "))), parameters);
    }

    int institution() const { return m_institution; }

    // Converts through the database dialect so the date is bound in the form the DateTime column
    // expects.
    QVariant date(int year, int month, int day) const
    {
        return m_database.dialect().toDatabase(QDate(year, month, day), db::ColumnType::DateTime);
    }

private:
    db::Database &m_database;
    int m_institution;
};

// NYTSZAM33 pads the ID to three digits: 7 gives "NY-33-007", while 1234 stays "NY-33-1234".
Status writeSupplementaryData(Writer &w, int institutionId)
{
    return w.update({{QStringLiteral("FT_EIDO1"), w.date(2007, 9, 1)},
                     {QStringLiteral("FT_EIDO2"), w.date(2008, 8, 31)},
                     {QStringLiteral("NYTSZAM33"), QStringLiteral("NY-33-%1").arg(institutionId, 3, 10, QLatin1Char('0'))},
                     {QStringLiteral("FT_UGYINEV"), QString::fromUtf8("Szabó Éva")},
                     {QStringLiteral("FT_UGYICIM"), QStringLiteral("06-99-312-456")}});
    // The activity, VAT status, headcounts and eligibility flags are the documents' demo rows'
    // (written before these), so that the eligibility check and the report agree with them.
}

// Every answer calling for detail, with rows in each list.
Status writeFullStatement(db::Database &database, Writer &w)
{
    // Stores the answers that call for detail before the rows of each detail list are written.
    if (Status s = w.update({{QStringLiteral("FT_MINDMV"), 0},
                             {QStringLiteral("FT_VPOTL"), 1},
                             {QStringLiteral("FT_VPOTL2"), 1},
                             {QStringLiteral("FT_VPOTOSSZ"), 85000.0},
                             {QStringLiteral("FT_VOLT20E"), 1},
                             {QStringLiteral("FT_AGKGYK"), 0},
                             {QStringLiteral("FT_AGKARB"), 1},
                             {QStringLiteral("FT_AGKARBOSSZ"), 12400.0},
                             {QStringLiteral("FT_CSAKISK"), 0},
                             {QStringLiteral("FT_SZLAEGYEZ"), 0},
                             {QStringLiteral("FT_MINDTE"), 0},
                             {QStringLiteral("FT_VOLTSZERZVALT"), 1},
                             {QStringLiteral("FT_VANELKNYILV"), 1},
                             {QStringLiteral("FT_ELKNYILVMOD_ID"), 1002},
                             {QStringLiteral("ELTEROKA33"),
                              QString::fromUtf8("A szögcsiszoló készletből két darab a partnerintézmény tanműhelyében van; "
                                                "az asztali körfűrész számláján a mennyiséget a helyszínen javítottuk.")}});
        !s)
        return s;
    // The first invoice numbers of lines C21. (group 2) and D25. (group 4).
    auto invoiceOf = [&](int group) -> Result<QVariant> {
        // Groups 2 and 4 are matched on MELLSSZ; min over no matching rows yields SQL NULL, so SOR
        // stays empty when the institution has no invoice in that group.
        return database.scalar(QStringLiteral("select min(SZLASZ) from FT_SZLA where INTEZM_ID=:I and MELLSSZ=:G"),
                               {{QStringLiteral("I"), w.institution()}, {QStringLiteral("G"), group}});
    };
    // A failed lookup returns its status before any row is built, so the dereferences below only
    // see successful results.
    auto tools2 = invoiceOf(2);
    if (!tools2)
        return tools2.status();
    auto materials4 = invoiceOf(4);
    if (!materials4)
        return materials4.status();
    using Row = QVariantMap;
    // Each pair is a target table and one row; FT_HIANYOK_ID values 101 and 102 are group-1 codes
    // and the SOR fields reuse the invoice numbers read above.
    const QList<std::pair<const char *, Row>> rows{
        {"FT_MINDMV", Row{{"OKJ_ID", QStringLiteral("33 5424 01")}, {"ESZKOZNEV", QString::fromUtf8("Vonalzó és mérőszalag készlet")},
                          {"HIANYDB", 2}, {"FT_HIANYOK_ID", 102}, {"HIANYERTEK", 8600.0}, {"SOR", *tools2}}},
        {"FT_MINDMV", Row{{"OKJ_ID", QStringLiteral("33 5216 01")}, {"ESZKOZNEV", QString::fromUtf8("Csavarhúzó készlet")},
                          {"HIANYDB", 1}, {"FT_HIANYOK_ID", 101}, {"HIANYERTEK", 4300.0}, {"SOR", *tools2}}},
        {"FT_AGKGYK", Row{{"OKJ_ID", QStringLiteral("33 5424 01")}, {"SOR", *materials4}, {"MEGNEVEZES", QString::fromUtf8("Festék, lakk")},
                          {"OSSZEG", 18600.0}, {"OK", QString::fromUtf8("Az iskola épületének karbantartására fordították")}}},
        {"FT_AGKGYK", Row{{"OKJ_ID", QStringLiteral("33 5254 01")}, {"SOR", *materials4}, {"MEGNEVEZES", QString::fromUtf8("Takarítószer")},
                          {"OSSZEG", 7200.0}, {"OK", QString::fromUtf8("Nem a gyakorlati képzéshez kapcsolódik")}}},
        {"FT_SZLAELT", Row{{"SZLASZAM", QStringLiteral("SZK-2008/0412")}, {"SZALLITONEV", QString::fromUtf8("Szerszám Kereskedelmi Kft.")},
                           {"BRERTEK", 95250.0}, {"DT_AVBELTOK_ID", 501}}},
        {"FT_MINDTE", Row{{"ESZKOZNEV", QString::fromUtf8("Oszlopos fúrógép")}, {"MENNYISEG", 1}, {"ERTEK", 124000.0},
                          {"FOKSZLA1", 1}, {"FOKSZLA5", 0}}},
        {"FT_MINDTE", Row{{"ESZKOZNEV", QString::fromUtf8("Munkapad")}, {"MENNYISEG", 3}, {"ERTEK", 66000.0}, {"FOKSZLA1", 0}, {"FOKSZLA5", 1}}},
        {"FT_SZERZVALT", Row{{"MEGNEVEZES", QString::fromUtf8("Székhely")}, {"ADAT", QString::fromUtf8("9400 Sopron, Bécsi út 20.")},
                             {"IRASBERT", 1}}},
        {"FT_SZERZVALT", Row{{"MEGNEVEZES", QString::fromUtf8("Képviselő")}, {"ADAT", QString::fromUtf8("Horváth Gábor igazgató")},
                             {"IRASBERT", 0}}},
    };
    // Rows are inserted in list order and the first failure ends the function.
    for (const auto &[table, row] : rows)
        if (Status s = w.insert(QString::fromLatin1(table), row).status(); !s)
            return s;
    for (const DemoTool &t : tools) {
        Row row{{QStringLiteral("ESZKOZNEV"), QString::fromUtf8(t.name)},
                {QStringLiteral("MENNYISEG"), t.pieces},
                {QStringLiteral("ERTEK"), t.value},
                {QStringLiteral("EMENNYISEG"), t.foundPieces},
                {QStringLiteral("EERTEK"), t.foundValue},
                {QStringLiteral("ESZKHIANY_ID"), t.reason}};
        // Shortage columns are written only for a tool that was looked at. Example: 5 pieces worth
        // 150 000 with 3 found worth 90 000 gives HMENNYISEG 2 and HERTEK 60 000; for the
        // unexamined tool the found columns get invalid QVariants and the shortage columns are
        // left out.
        if (t.foundPieces.isValid()) {
            row.insert(QStringLiteral("HMENNYISEG"), t.pieces - t.foundPieces.toInt());
            row.insert(QStringLiteral("HERTEK"), t.value - t.foundValue.toDouble());
        }
        if (Status s = w.insert(QStringLiteral("FT_VOLT20E"), row).status(); !s)
            return s;
    }
    // Two workshops of its own, used for school-based training and for rental or others.
    const std::pair<const char *, const char *> workshops[] = {{"Asztalos tanműhely", "Bécsi út 20."}, {"Gépterem", "Ady Endre utca 5."}};
    // Row i gives workshop i's six day counts, in dayFields order.
    const int days[][6] = {{140, 20, 0, 0, 12, 0}, {96, 0, 30, 8, 0, 4}};
    const char *const dayFields[] = {"ISKRTAN", "ISKRFEL", "TANFFEL", "GAZDSZERV", "BERBEADAS", "EGYEB"};
    for (int i = 0; i < 2; ++i) {
        // The insert goes through Writer, so the workshop gets this institution's INTEZM_ID; the
        // returned row ID links the FT_CSAKISK usage row to it.
        auto workshop = w.insert(QStringLiteral("TANMUHELY"), {{QStringLiteral("NEV"), QString::fromUtf8(workshops[i].first)},
                                                               {QStringLiteral("SZEKHELY"), QString::fromUtf8(workshops[i].second)},
                                                               {QStringLiteral("TANUSITVANY"), QStringLiteral("FT-TM-%1").arg(i + 1)}});
        if (!workshop)
            return workshop.status();
        Row usage{{QStringLiteral("TANMUHELY_ID"), *workshop}};
        for (int d = 0; d < 6; ++d)
            usage.insert(QString::fromLatin1(dayFields[d]), days[i][d]);
        if (Status s = w.insert(QStringLiteral("FT_CSAKISK"), usage).status(); !s)
            return s;
    }
    return Status::ok();
}

// The institutions the documents' tests read stay as they are; beyond them the demo at scale
// gives every Program #3 institution tools above 20 000 Ft at each stage of the inspection.
constexpr int unchangedInstitutions = 40;

// Runs one prepared statement per row: the demo at scale writes thousands of rows.
class PreparedRows {
public:
    // A failed prepare is kept in m_status, and every later run returns that error without
    // executing.
    PreparedRows(db::Database &database, const QString &sql) : m_query(database.connection())
    {
        if (!m_query.prepare(sql))
            m_status = Error{db::Database::errorText(m_query.lastError())};
    }
    // Values are bound by position, in the order of the ? markers, and the same query is executed
    // again for each row.
    Status run(const QVariantList &values)
    {
        if (!m_status)
            return m_status;
        for (int i = 0; i < values.size(); ++i)
            m_query.bindValue(i, values.at(i));
        if (!m_query.exec())
            return Error{db::Database::errorText(m_query.lastError())};
        return Status::ok();
    }

private:
    QSqlQuery m_query;
    Status m_status = Status::ok();
};

// By the institution's ID: every tool found; one missing in part with its reason; none
// looked at yet.
Status writeToolsAtScale(db::Database &database, const QList<int> &institutions)
{
    // Sets the tools answer for each institution that gets rows here, replacing the 0 written for
    // it earlier in writeStatementDemo.
    PreparedRows flag(database, QStringLiteral("update INTEZM set FT_VOLT20E=1 where ID=?"));
    PreparedRows tool(database, QStringLiteral("insert into FT_VOLT20E (INTEZM_ID, ESZKOZNEV, MENNYISEG, ERTEK, EMENNYISEG, EERTEK, "
                                               "HMENNYISEG, HERTEK, ESZKHIANY_ID) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Null values carrying int and double types, bound for the columns that stay empty.
    const QVariant none(QMetaType::fromType<int>());
    const QVariant noAmount(QMetaType::fromType<double>());
    for (int id : institutions) {
        // Institutions up to ID 40 keep the rows written by writeStatementDemo.
        if (id <= unchangedInstitutions)
            continue;
        if (Status s = flag.run({id}); !s)
            return s;
        // Stage 0: every tool found; 1: the first of the three lacks one piece; 2: none looked at.
        const int stage = id % 3;
        for (int n = 0; n < 3; ++n) {
            // Picks three consecutive tools starting at id mod 4. Example: ID 43 is stage 1 and
            // starts at the inverter (2 pieces, 97 800), so its unit value is 48 900 and the row
            // gets 1 found worth 48 900, 1 missing worth 48 900 and reason 402.
            const DemoTool &t = tools[(id + n) % std::size(tools)];
            // Every tool has at least one piece, so the division is by a non-zero count.
            const double unit = t.value / t.pieces;
            QVariantList row{id, QString::fromUtf8(t.name), t.pieces, t.value};
            if (stage == 2) {
                row << none << noAmount << none << noAmount << none;
            } else {
                // In stages 0 and 1 the shortage columns get 0 rather than null when nothing is
                // missing, and the reason stays null.
                const int missing = stage == 1 && n == 0 ? 1 : 0;
                row << t.pieces - missing << unit * (t.pieces - missing) << missing << unit * missing
                    << (missing ? QVariant(402) : none);
            }
            if (Status s = tool.run(row); !s)
                return s;
        }
    }
    return Status::ok();
}

} // namespace

// Expects the institutions' base demo rows to be stored already; the last ID in the list gets the
// full statement.
Status writeStatementDemo(db::Database &database, const QList<int> &institutions)
{
    // Deletes every institution's rows in these tables, not only those of the listed institutions.
    for (const char *table : statementTables)
        if (Status s = database.execute(QStringLiteral("delete from %1").arg(QString::fromLatin1(table))); !s)
            return s;
    for (int i = 0; i < institutions.size(); ++i) {
        const int id = institutions.at(i);
        Writer w(database, id);
        if (Status s = writeSupplementaryData(w, id); !s)
            return s;
        // Every institution except the last gets answers that call for no detail.
        if (i + 1 < institutions.size()) {
            // No detail called for, no tools.
            if (Status s = w.update({{QStringLiteral("FT_MINDMV"), 1},
                                     {QStringLiteral("FT_VPOTL"), 0},
                                     {QStringLiteral("FT_VPOTL2"), 0},
                                     {QStringLiteral("FT_VOLT20E"), 0},
                                     {QStringLiteral("FT_AGKGYK"), 1},
                                     {QStringLiteral("FT_AGKARB"), 0},
                                     {QStringLiteral("FT_CSAKISK"), 1},
                                     {QStringLiteral("FT_SZLAEGYEZ"), 1},
                                     {QStringLiteral("FT_MINDTE"), 1},
                                     {QStringLiteral("FT_VOLTSZERZVALT"), 0},
                                     {QStringLiteral("FT_VANELKNYILV"), 0}});
                !s)
                return s;
            continue;
        }
        if (Status s = writeFullStatement(database, w); !s)
            return s;
    }
    // The max keeps the length non-negative for an empty list, where −1 would mean "to the end";
    // the last institution is left out so its full-statement tools stay as written.
    return writeToolsAtScale(database, institutions.mid(0, std::max(qsizetype(0), institutions.size() - 1)));
}

} // namespace zorvat::p3
