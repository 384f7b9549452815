/*
 * Builds the declarations of the detail lists that hang off the institution statement. Each one
 * reads the current institution's rows through a query bound to :IntID and writes back to the
 * single table named in updateTable, with grid columns, editors and any lookups it needs. Names
 * for derived columns come from subqueries in the select, and these are typed as text in
 * fieldTypes. The helpers in the anonymous namespace are shared by several lists: the profession
 * and teaching-group lookups, the button that opens a master list and then re-reads a lookup, and
 * the name-and-amount shape used by two lists. declareSIskrGyk is the one list whose columns,
 * editors, rules and actions change with its argument.
 */
#include "S1StatementLists.h"

#include "MasterLists.h"

#include <core/Formats.h>
#include <forms/DataEntryController.h>
#include <forms/FormRecord.h>
#include <forms/WindowOpener.h>

namespace zorvat::p1volt {

using namespace forms;
using formats::DisplayFormat;

namespace {

// Lookup names shared between the lookupEditor calls and the LookupSource entries. An editor finds
// its lookup by this name, and reopenLookup finds it the same way, so the two must match.
const QString kWorkshops = QStringLiteral("tblTANMUHELY");
const QString kGroups = QStringLiteral("tblTANCSOP");
const QString kTrades = QStringLiteral("tblOKJ");

// The whole profession register, code and name.
LookupSource trades()
{
    // The profession lookup, ordered by ID. The editor shows MEGNEVEZES, while the drop-down list
    // shows both ID and MEGNEVEZES.
    return LookupSource{.name = kTrades,
                        .sql = QStringLiteral("select * from OKJ order by ID"),
                        .displayField = QStringLiteral("MEGNEVEZES"),
                        .listFields = {QStringLiteral("ID"), QStringLiteral("MEGNEVEZES")}};
}

// The teaching groups of the current institution, sorted by name, through the same :IntID
// parameter the lists use. No display or list fields are set here.
LookupSource groups()
{
    return LookupSource{.name = kGroups, .sql = QStringLiteral("select * from TANCSOP where INTEZM_ID=:IntID order by NEV")};
}

// A button, enabled while a row is edited, that opens a master list and reads its lookup again.
Action masterListButton(const QString &name, const QString &caption, forms::WindowOpener &opener,
                        DataEntryDeclaration (*declare)(), const QString &lookup)
{
    Action a;
    a.name = name;
    a.caption = caption;
    a.enabledWhen = editing();
    // The run lambda builds a fresh controller from declare() on the calling window's database,
    // session and dialogs, and shows it modally through the opener. It closes that controller
    // before reopenLookup, so the calling window's lookup is read only after the master list is
    // done. A row added or renamed there therefore shows up in the editor's choices. opener is
    // captured by reference, so the opener passed in must stay alive as long as the action can
    // run.
    a.run = [&opener, declare, lookup](DataEntryController &w) {
        DataEntryController list(declare(), w.database(), w.session(), w.dialogs());
        opener.showModal(list);
        list.close();
        return w.reopenLookup(lookup);
    };
    return a;
}

// NEV and OSSZEG: the two support lists.
DataEntryDeclaration namedAmounts(const QString &caption, const QString &table)
{
    // The table name serves both the select and updateTable, so a list saves into the same table
    // it reads. OSSZEG is displayed as forint and limited by ranges::amountOrZero.
    return DataEntryDeclaration{
        .caption = caption,
        .sql = QStringLiteral("select * from %1 where INTEZM_ID=:IntID order by NEV").arg(table),
        .updateTable = table,
        .columns = {{QStringLiteral("NEV"), QString::fromUtf8("Megnevezés")},
                    {QStringLiteral("OSSZEG"), QString::fromUtf8("Összeg"), DisplayFormat::Forint}},
        .editors = {textEditor(QStringLiteral("NEV"), QString::fromUtf8("Megnevezés:")),
                    numericEditor(QStringLiteral("OSSZEG"), QString::fromUtf8("Összeg:"), DisplayFormat::Forint, ranges::amountOrZero)},
    };
}

} // namespace

DataEntryDeclaration declareSElteroTMSzekh(forms::WindowOpener &opener)
{
    // TANMUHELYNEV and SZALLMODNEV come from subqueries and are not columns of TANMLETSZ. The list
    // is sorted by the workshop name, and the editors write TANMUHELY_ID and SZALLMOD_ID. The
    // transport-mode lookup is read from all of SZALLMOD in ID order, without the institution
    // filter. "Tanműhelyek" re-reads only the workshop lookup, which is the one the master list
    // can change.
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Eltérő székhelyű tanműhelyek és szállítási módok részletezése"),
        .sql = QStringLiteral("select *, (select NEV from TANMUHELY where ID=TANMUHELY_ID) as TANMUHELYNEV, "
                              "(select NEV from SZALLMOD where ID=SZALLMOD_ID) as SZALLMODNEV "
                              "from TANMLETSZ where INTEZM_ID=:IntID order by TANMUHELYNEV"),
        .updateTable = QStringLiteral("TANMLETSZ"),
        .columns = {{QStringLiteral("TANMUHELYNEV"), QString::fromUtf8("Tanműhely")},
                    {QStringLiteral("LETSZAM"), QString::fromUtf8("Létszám"), DisplayFormat::Persons},
                    {QStringLiteral("SZALLMODNEV"), QString::fromUtf8("Szállítási mód")},
                    {QStringLiteral("ELTERESOKA"), QString::fromUtf8("Megjegyzés")}},
        .editors = {lookupEditor(QStringLiteral("TANMUHELY_ID"), QString::fromUtf8("Tanműhely:"), kWorkshops),
                    numericEditor(QStringLiteral("LETSZAM"), QString::fromUtf8("Érintett létszám:"), DisplayFormat::Persons,
                                  ranges::amountOrZero),
                    lookupEditor(QStringLiteral("SZALLMOD_ID"), QString::fromUtf8("Szállítási mód:"), QStringLiteral("tblSZALLMOD")),
                    memoEditor(QStringLiteral("ELTERESOKA"), QString::fromUtf8("Ellenőrzéskori eltérések (javítások) magyarázata:"))},
        .lookups = {LookupSource{.name = kWorkshops,
                                 .sql = QStringLiteral("select * from TANMUHELY where INTEZM_ID=:IntID order by NEV"),
                                 .listFields = {QStringLiteral("NEV"), QStringLiteral("SZEKHELY")}},
                    LookupSource{.name = QStringLiteral("tblSZALLMOD"), .sql = QStringLiteral("select * from SZALLMOD order by ID")}},
        .actions = {masterListButton(QStringLiteral("btnTanmuhely"), QString::fromUtf8("Tanműhelyek"), opener, declareSTanmuhely,
                                     kWorkshops)},
        .fieldTypes = {{QStringLiteral("TANMUHELYNEV"), db::FieldType::Text}, {QStringLiteral("SZALLMODNEV"), db::FieldType::Text}},
    };
}

// Uses the NEV and OSSZEG shape, read and saved in MPATAM.
DataEntryDeclaration declareSMPATam()
{
    return namedAmounts(QString::fromUtf8("2007-ben MPA képzési alaprészből kapott támogatások részletezése"), QStringLiteral("MPATAM"));
}

// Uses the same shape, read and saved in SZKTERIT.
DataEntryDeclaration declareSSZKTerit()
{
    return namedAmounts(QString::fromUtf8("Szakképzéssel összefüggő térítések részletezése"), QStringLiteral("SZKTERIT"));
}

// Sorted by IDOPONT. Both headcounts allow zero through ranges::amountOrZero.
DataEntryDeclaration declareSSzintvizsga()
{
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("2006. évi szintvizsgák részletezése"),
        .sql = QStringLiteral("select * from SZINTVIZSGA where INTEZM_ID=:IntID order by IDOPONT"),
        .updateTable = QStringLiteral("SZINTVIZSGA"),
        .columns = {{QStringLiteral("IDOPONT"), QString::fromUtf8("Időpont")},
                    {QStringLiteral("VIZSGAZTATOSZAM"), QString::fromUtf8("Vizsgáztatók"), DisplayFormat::Persons},
                    {QStringLiteral("VIZSGAZOSZAM"), QString::fromUtf8("Vizsgázók"), DisplayFormat::Persons},
                    {QStringLiteral("ELTERESOKA"), QString::fromUtf8("Megjegyzés")}},
        .editors = {dateEditor(QStringLiteral("IDOPONT"), QString::fromUtf8("Időpont:")),
                    numericEditor(QStringLiteral("VIZSGAZTATOSZAM"), QString::fromUtf8("Vizsgáztatók száma:"), DisplayFormat::Persons,
                                  ranges::amountOrZero),
                    numericEditor(QStringLiteral("VIZSGAZOSZAM"), QString::fromUtf8("Vizsgázók száma:"), DisplayFormat::Persons,
                                  ranges::amountOrZero),
                    memoEditor(QStringLiteral("ELTERESOKA"), QString::fromUtf8("Ellenőrzéskori eltérések (javítások) magyarázata:"))},
    };
}

// SZAKMANEV is the profession name taken from OKJ for the grid, while OKJ_ID is what gets saved.
// LETSZAM is limited by ranges::amount, not by amountOrZero as the headcounts of the workshop and
// examination lists are.
DataEntryDeclaration declareSIdeiglAtir()
{
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Ideiglenes átirányítások részletezése"),
        .sql = QStringLiteral("select *, (select MEGNEVEZES from OKJ where ID=OKJ_ID) as SZAKMANEV from IDEIGLATIR "
                              "where INTEZM_ID=:IntID order by OKJ_ID"),
        .updateTable = QStringLiteral("IDEIGLATIR"),
        .columns = {{QStringLiteral("OKJ_ID"), QStringLiteral("OKJ")},
                    {QStringLiteral("SZAKMANEV"), QString::fromUtf8("Szakma")},
                    {QStringLiteral("HOVA"), QString::fromUtf8("Hová")},
                    {QStringLiteral("LETSZAM"), QString::fromUtf8("Létszám"), DisplayFormat::Persons},
                    {QStringLiteral("KEZDDATUM"), QString::fromUtf8("Kezdete")},
                    {QStringLiteral("VEGDATUM"), QString::fromUtf8("Vége")}},
        .editors = {lookupEditor(QStringLiteral("OKJ_ID"), QString::fromUtf8("Szakma:"), kTrades),
                    textEditor(QStringLiteral("HOVA"), QString::fromUtf8("Hová:")),
                    numericEditor(QStringLiteral("LETSZAM"), QString::fromUtf8("Létszám:"), DisplayFormat::Persons, ranges::amount),
                    dateEditor(QStringLiteral("KEZDDATUM"), QString::fromUtf8("Kezdete:")),
                    dateEditor(QStringLiteral("VEGDATUM"), QString::fromUtf8("Vége:"))},
        .lookups = {trades()},
        .fieldTypes = {{QStringLiteral("SZAKMANEV"), db::FieldType::Text}},
    };
}

// withGroups is false only for iskrGyk::adult (2). Every other value, including 1, gets the group
// column, the check box, the rule and the "Csoportok" button.
DataEntryDeclaration declareSIskrGyk(int type, const QString &caption, forms::WindowOpener &opener)
{
    const bool withGroups = type != iskrGyk::adult;
    const QString counted = QStringLiteral("LETSZFIGY");
    const QString group = QStringLiteral("TANCSOP_ID");
    Editor groupEditor = lookupEditor(group, QString::fromUtf8("Csoport:"), kGroups);
    Editor countedEditor = checkEditor(
        counted, QString::fromUtf8("A létszám figyelembe van-e véve a bevallás tanulói, hallgatói létszámában?"));
    // For kind 2 both editors stay in the list but are hidden, so LETSZFIGY and TANCSOP_ID are
    // still fields of the record.
    if (!withGroups) {
        groupEditor = groupEditor.makeHidden();
        countedEditor = countedEditor.makeHidden();
    }
    QList<GridColumn> columns{{QStringLiteral("OKJ_ID"), QStringLiteral("OKJ")},
                              {QStringLiteral("SZAKMANEV"), QString::fromUtf8("Szakma")},
                              {QStringLiteral("LETSZAM"), QString::fromUtf8("Létszám"), DisplayFormat::Persons}};
    // For kind 2 the grid has only OKJ_ID, SZAKMANEV and LETSZAM.
    if (withGroups)
        columns << GridColumn{counted, QString::fromUtf8("Figy.")} << GridColumn{QStringLiteral("CSOPORTNEV"), QString::fromUtf8("Csoport")};
    // The select filters on both :IntID and :Tipus, and parameters binds Tipus to type, so one
    // window lists a single kind. defaults puts the same TIPUS on new rows, so a saved row passes
    // the filter when the list is read again. Without it, the row would drop out of the window
    // that created it.
    DataEntryDeclaration d{
        .caption = caption,
        .sql = QStringLiteral("select IA.*, (select MEGNEVEZES from OKJ where ID=IA.OKJ_ID) as SZAKMANEV, "
                              "(select NEV from TANCSOP where ID=IA.TANCSOP_ID) as CSOPORTNEV "
                              "from ISKRGYK IA where INTEZM_ID=:IntID and TIPUS=:Tipus order by OKJ_ID"),
        .updateTable = QStringLiteral("ISKRGYK"),
        .columns = columns,
        .editors = {lookupEditor(QStringLiteral("OKJ_ID"), QString::fromUtf8("Szakma:"), kTrades),
                    numericEditor(QStringLiteral("LETSZAM"), QString::fromUtf8("Létszám:"), DisplayFormat::Persons, ranges::amount),
                    countedEditor, groupEditor},
        .lookups = {trades(), groups()},
        .defaults = {{QStringLiteral("TIPUS"), type}, {counted, false}},
        .validations = {checkRecord([counted, group](FormRecord &r) {
            // Clears TANCSOP_ID whenever LETSZFIGY is not set before saving. A new kind-2 row
            // starts with LETSZFIGY false and has no visible box to change it, so it is saved
            // without a group.
            if (!r.isTrue(counted))
                r.clear(group);
            return Status::ok();
        })},
        .fieldTypes = {{QStringLiteral("SZAKMANEV"), db::FieldType::Text}, {QStringLiteral("CSOPORTNEV"), db::FieldType::Text}},
        .parameters = {{QStringLiteral("Tipus"), type}},
    };
    // The group editor is enabled only while LETSZFIGY is true. "Csoportok" opens the
    // declareS4TanCsop list and then re-reads the group lookup.
    if (withGroups) {
        DependentRule groupRule;
        groupRule.controls = {group};
        groupRule.enabledWhen = isTrue(counted);
        d.rules << groupRule;
        d.actions << masterListButton(QStringLiteral("btnCsoportok"), QString::fromUtf8("Csoportok"), opener, declareS4TanCsop,
                                      kGroups);
    }
    return d;
}

// Sorted by ID. IRASBERT starts unchecked on a new row.
DataEntryDeclaration declareS1AdatValt()
{
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("A bevallás elküldése és a helyszíni ellenőrzés időpontja között változtak-e a gazdálkodó "
                                     "szervezet adatai"),
        .sql = QStringLiteral("select * from ADATVALT where INTEZM_ID=:IntID order by ID"),
        .updateTable = QStringLiteral("ADATVALT"),
        .columns = {{QStringLiteral("MEGNEVEZES"), QString::fromUtf8("Megnevezés")},
                    {QStringLiteral("ADAT"), QString::fromUtf8("Új adat")},
                    {QStringLiteral("IRASBERT"), QString::fromUtf8("Íé")}},
        .editors = {textEditor(QStringLiteral("MEGNEVEZES"), QString::fromUtf8("Megnevezés:")),
                    textEditor(QStringLiteral("ADAT"), QString::fromUtf8("Új adat:")),
                    checkEditor(QStringLiteral("IRASBERT"), QString::fromUtf8("Írásbeli értesítés megtörtént az NSZFI (OMAI) felé?"))},
        .defaults = {{QStringLiteral("IRASBERT"), false}},
    };
}

// Sorted by SZLASZAM. OSSZEG uses ranges::amount. The select and updateTable both name AGKGYK.
DataEntryDeclaration declareS1AGKGYK()
{
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Nem a gyakorlati képzés érdekében felmerült anyagköltségek"),
        .sql = QStringLiteral("select * from AGKGYK where INTEZM_ID=:IntID order by SZLASZAM"),
        .updateTable = QStringLiteral("AGKGYK"),
        .columns = {{QStringLiteral("SZLASZAM"), QString::fromUtf8("Számlaszám")},
                    {QStringLiteral("MEGNEVEZES"), QString::fromUtf8("Megnevezés")},
                    {QStringLiteral("OSSZEG"), QString::fromUtf8("Összeg"), DisplayFormat::Forint},
                    {QStringLiteral("OK"), QString::fromUtf8("Ok")}},
        .editors = {textEditor(QStringLiteral("SZLASZAM"), QString::fromUtf8("Számlaszám:")),
                    textEditor(QStringLiteral("MEGNEVEZES"), QString::fromUtf8("Megnevezés:")),
                    numericEditor(QStringLiteral("OSSZEG"), QString::fromUtf8("Összeg:"), DisplayFormat::Forint, ranges::amount),
                    textEditor(QStringLiteral("OK"), QString::fromUtf8("Ok:"))},
    };
}

} // namespace zorvat::p1volt
