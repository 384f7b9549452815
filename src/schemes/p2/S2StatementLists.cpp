/*
 * Maps each statement list to its table and builds that list's data entry declaration.
 * declareStatementList takes the table from statementListTable and fills the caption, columns and
 * editors per list in one switch. It then adds the query, parameter and default that every list
 * shares. Every list is filtered by institution and by the mode's number in ALPRG, and each new
 * row gets that number so it stays in the window's set.
 */
#include "S2StatementLists.h"

namespace zorvat::p2 {

using namespace forms;
using formats::DisplayFormat;

namespace {

const QString kSzlaszam = QStringLiteral("SZLASZAM");
const QString kBizszam = QStringLiteral("BIZSZAM");
const QString kOsszeg = QStringLiteral("OSSZEG");
const QString kReason = QStringLiteral("P2_AVBELTOK_ID");

// Every amount editor in these lists uses the Forint format and ranges::amount.
Editor amount(const QString &field, const QString &caption)
{
    return numericEditor(field, caption, DisplayFormat::Forint, ranges::amount);
}

} // namespace

// Each enumerator has its own table; the return after the switch is reached only for a value
// outside the six and gives an empty name.
QString statementListTable(StatementList list)
{
    switch (list) {
    case StatementList::SzlaEgyez:
        return QStringLiteral("P2_SZLAELT");
    case StatementList::ElszHiany:
        return QStringLiteral("P2_ELSZHIANY");
    case StatementList::DokHiany:
        return QStringLiteral("P2_DOKHIANY");
    case StatementList::SzerzValt:
        return QStringLiteral("P2_SZERZVALT");
    case StatementList::TamKiut:
        return QStringLiteral("P2_TAMKIUT");
    case StatementList::Szamfejtes:
        return QStringLiteral("P2_SZAMFEJT");
    }
    return {};
}

DataEntryDeclaration declareStatementList(StatementList list, const P2Mode &mode)
{
    const QString table = statementListTable(list);
    // Rows sort by ID unless a list sets another order; only the invoice list sorts by number
    // first, with ID breaking ties.
    QString order = QStringLiteral("ID");
    DataEntryDeclaration d;
    d.updateTable = table;
    switch (list) {
    case StatementList::SzlaEgyez:
        d.caption = QStringLiteral("Az eredeti számlák és az elszámolás során beküldött számlamásolatok egyezősége");
        order = QStringLiteral("SZLASZAM, ID");
        d.searchField = kSzlaszam;
        d.columns = {{kSzlaszam, QStringLiteral("Számlaszám")},
                     {QStringLiteral("SZALLITONEV"), QStringLiteral("Szállító")},
                     {QStringLiteral("BRERTEK"), QStringLiteral("Bruttó érték"), DisplayFormat::Forint}};
        d.editors = {textEditor(kSzlaszam, QStringLiteral("Számlaszám:")),
                     textEditor(QStringLiteral("SZALLITONEV"), QStringLiteral("Szállító:")),
                     amount(QStringLiteral("BRERTEK"), QStringLiteral("Bruttó érték:")),
                     lookupEditor(kReason, QStringLiteral("Elterés oka"), QStringLiteral("tblSZLAELTOK"))};
        // Reason codes come from DT_KODOK through codeGroupLookup.
        d.lookups = {codeGroupLookup(QStringLiteral("tblSZLAELTOK"), QStringLiteral("DT_KODOK"), 6)};
        // This is the only validation among the lists: a row without a reason is refused, with the
        // message on the reason field.
        d.validations = {refuseWhen(isEmpty(kReason), QStringLiteral("Az ok kitöltése kötelező"), kReason)};
        break;
    case StatementList::ElszHiany:
        d.caption = QStringLiteral("Számviteli elszámolás hiányainak részletezése");
        d.columns = {{kBizszam, QStringLiteral("Bizonylatszám")},
                     {kOsszeg, QStringLiteral("Összeg"), DisplayFormat::Forint},
                     {QStringLiteral("HIANYOK"), QStringLiteral("Hiány oka")}};
        d.editors = {textEditor(kBizszam, QStringLiteral("Bizonylatszám:")), amount(kOsszeg, QStringLiteral("Összeg:")),
                     memoEditor(QStringLiteral("HIANYOK"), QStringLiteral("Hiány oka:"))};
        break;
    case StatementList::DokHiany:
        d.caption = QStringLiteral("Dokumentáltság hiányainak részletezése");
        d.columns = {{kBizszam, QStringLiteral("Bizonylatszám")}, {kOsszeg, QStringLiteral("Összeg"), DisplayFormat::Forint}};
        d.editors = {textEditor(kBizszam, QStringLiteral("Bizonylatszám:")), amount(kOsszeg, QStringLiteral("Összeg:")),
                     checkEditor(QStringLiteral("UTALVHIANY"), QStringLiteral("Hiányzott az utalványozás")),
                     checkEditor(QStringLiteral("NINCSMEGVAL"),
                                 QStringLiteral("Hiányzott a megvalósulás (igénybevétel, átvétel) igazolása")),
                     checkEditor(QStringLiteral("NINCSSZERZSZ"),
                                 QStringLiteral("A bizoynlaton hiányzott a támogatási szerződés száma"))};
        break;
    case StatementList::SzerzValt:
        d.caption = QStringLiteral("A támogatási szerződés aláírása és a helyszíni ellenőrzés időpontja között "
                                   "változtak-e a tám. szerz.-ben lévő adatok");
        // IRASBERT is edited below but has no grid column.
        d.columns = {{QStringLiteral("MEGNEVEZES"), QStringLiteral("Megnevezés")}, {QStringLiteral("ADAT"), QStringLiteral("Változás")}};
        d.editors = {textEditor(QStringLiteral("MEGNEVEZES"), QStringLiteral("Megnevezés:")),
                     textEditor(QStringLiteral("ADAT"), QStringLiteral("Változás")),
                     checkEditor(QStringLiteral("IRASBERT"),
                                 QStringLiteral("Írásbeli értesítés megtörtént az NSZFI (OMAI) felé?"))};
        break;
    case StatementList::TamKiut:
        d.caption = QStringLiteral("A projekt keretében történt támogatás kiutalások részletezése");
        d.columns = {{QStringLiteral("KEDVEZMENYEZETT"), QStringLiteral("Kedvezményezett")},
                     {kOsszeg, QStringLiteral("Összeg"), DisplayFormat::Forint}};
        d.editors = {textEditor(QStringLiteral("KEDVEZMENYEZETT"), QStringLiteral("Kedvezményezett:")),
                     amount(kOsszeg, QStringLiteral("Adott támogatás összege:")),
                     checkEditor(QStringLiteral("KTGTERVBEN"), QStringLiteral("A költségtervben szerepelt?"))};
        break;
    case StatementList::Szamfejtes:
        d.caption = QStringLiteral("Hiányzik a helyettesítés jogcíme a számfejtésben");
        d.columns = {{QStringLiteral("NEV"), QStringLiteral("Név")}, {kOsszeg, QStringLiteral("Összeg"), DisplayFormat::Forint}};
        d.editors = {textEditor(QStringLiteral("NEV"), QStringLiteral("Név")), amount(kOsszeg, QStringLiteral("Összeg:"))};
        break;
    }
    // Built after the switch so the chosen order applies. For example, SzlaEgyez gives "select *
    // from P2_SZLAELT where INTEZM_ID=:IntID and ALPRG=:AlPrg order by SZLASZAM, ID".
    d.sql = QStringLiteral("select * from %1 where INTEZM_ID=:IntID and ALPRG=:AlPrg order by %2").arg(table, order);
    // The same mode number fills the filter parameter and the new-row default, so rows entered
    // under one mode number never show under another.
    d.parameters = {{QStringLiteral("AlPrg"), mode.number()}};
    d.defaults = {{QStringLiteral("ALPRG"), mode.number()}};
    return d;
}

} // namespace zorvat::p2
