/*
 * Declares four data-entry windows as plain values: each function fills a DataEntryDeclaration
 * with the query that loads its rows, the table saved to, the grid columns, the search field and
 * the editors. An editor that picks from a list names a lookup, and the same declaration's lookups
 * give that name its query, so the two strings must match. Three of the queries bind :IntID and so
 * show only the current institution's rows. The shortage-trade query binds nothing.
 */
#include "MasterLists.h"

#include <forms/FormRecord.h>

namespace zorvat::p1volt {

using namespace forms;

// Each teaching group has only a name. Rows are the current institution's, bound through :IntID,
// and are searched and sorted by NEV.
DataEntryDeclaration declareS4TanCsop()
{
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Tanulócsoportok"),
        .sql = QStringLiteral("select * from TANCSOP where INTEZM_ID=:IntID order by NEV"),
        .updateTable = QStringLiteral("TANCSOP"),
        .columns = {{QStringLiteral("NEV"), QString::fromUtf8("Név")}},
        .searchField = QStringLiteral("NEV"),
        .editors = {textEditor(QStringLiteral("NEV"), QString::fromUtf8("Név:"))},
    };
}

DataEntryDeclaration declareSTanmuhely()
{
    // This is the workshop's one dependent rule. MEGOSZTVA can be ticked only while ELSZAMOLVA is
    // true, and clearWhenDisabled resets it when ELSZAMOLVA is unticked, so shared costs are not
    // kept for a cost that was not accounted.
    DependentRule shared;
    shared.controls = {QStringLiteral("MEGOSZTVA")};
    shared.enabledWhen = isTrue(QStringLiteral("ELSZAMOLVA"));
    shared.clearWhenDisabled = true;
    // The two lookup editors name tblTANMTIP and tblTULAJDONTIP, which the lookups list below
    // defines by those names. TANMTIP_ID and TULAJDONTIP_ID are edited but not shown as grid
    // columns.
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Tanműhelyek"),
        .sql = QStringLiteral("select * from TANMUHELY where INTEZM_ID=:IntID order by NEV"),
        .updateTable = QStringLiteral("TANMUHELY"),
        .columns = {{QStringLiteral("NEV"), QString::fromUtf8("Név")},
                    {QStringLiteral("SZEKHELY"), QString::fromUtf8("Székhely")},
                    {QStringLiteral("TANUSITVANY"), QString::fromUtf8("Tanúsítvány")}},
        .searchField = QStringLiteral("NEV"),
        .editors = {textEditor(QStringLiteral("NEV"), QString::fromUtf8("Név:")),
                    textEditor(QStringLiteral("SZEKHELY"), QString::fromUtf8("Tanműhely címe:")),
                    lookupEditor(QStringLiteral("TANMTIP_ID"), QString::fromUtf8("Típus:"), QStringLiteral("tblTANMTIP")),
                    lookupEditor(QStringLiteral("TULAJDONTIP_ID"), QString::fromUtf8("Tulajdon:"), QStringLiteral("tblTULAJDONTIP")),
                    checkEditor(QStringLiteral("FOTEVEKENYSEGU"), QString::fromUtf8("Főtevékenységű?:")),
                    checkEditor(QStringLiteral("ELSZAMOLVA"), QString::fromUtf8("A műhely költsége elszámolásra került-e a bevallásban?:")),
                    checkEditor(QStringLiteral("MEGOSZTVA"), QString::fromUtf8("Megosztotta a költségeket?:")),
                    checkEditor(QStringLiteral("VANKAMTAN"), QString::fromUtf8("Rendelkezik kamarai tanúsítvánnyal?:")),
                    textEditor(QStringLiteral("TANUSITVANY"), QString::fromUtf8("Tanúsítvány:"))},
        .lookups = {LookupSource{.name = QStringLiteral("tblTANMTIP"), .sql = QStringLiteral("select * from TANMTIP order by ID")},
                    LookupSource{.name = QStringLiteral("tblTULAJDONTIP"), .sql = QStringLiteral("select * from TULAJDONTIP order by ID")}},
        .rules = {shared},
    };
}

DataEntryDeclaration declareSKapcsIntezm()
{
    // Partners are the current institution's rows. The address is split into postcode, town and
    // street in both the grid and the editors.
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Kapcsolódó partnerek"),
        .sql = QStringLiteral("select * from KAPCSINTEZM where INTEZM_ID=:IntID order by NEV"),
        .updateTable = QStringLiteral("KAPCSINTEZM"),
        .columns = {{QStringLiteral("NEV"), QString::fromUtf8("Név")},
                    {QStringLiteral("IRSZ"), QString::fromUtf8("Irsz.")},
                    {QStringLiteral("VAROS"), QString::fromUtf8("Város")},
                    {QStringLiteral("CIM"), QString::fromUtf8("Utca, hsz.")}},
        .searchField = QStringLiteral("NEV"),
        .editors = {textEditor(QStringLiteral("NEV"), QString::fromUtf8("Név:")),
                    textEditor(QStringLiteral("IRSZ"), QString::fromUtf8("Irsz.:")),
                    textEditor(QStringLiteral("VAROS"), QString::fromUtf8("Város:")),
                    textEditor(QStringLiteral("CIM"), QString::fromUtf8("Utca, hsz.:"))},
    };
}

DataEntryDeclaration declareS1HianyOKJ()
{
    // The query binds no :IntID, so every institution sees and edits the same list. NEV and
    // MEGNEVEZES come from the joined REGIO and OKJ rows and are only displayed, while only
    // HIANYOKJ is written. The inner joins leave out any row whose region or trade has no matching
    // row. There is no search field, and the OKJ picker displays MEGNEVEZES while listing both
    // MEGNEVEZES and ID.
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Hiányszakmák"),
        .sql = QStringLiteral("select R.NEV, O.MEGNEVEZES, H.* from HIANYOKJ H join OKJ O on O.ID=H.OKJ_ID join REGIO R on "
                              "R.ID=H.REGIO_ID order by R.NEV, O.MEGNEVEZES"),
        .updateTable = QStringLiteral("HIANYOKJ"),
        .columns = {{QStringLiteral("NEV"), QString::fromUtf8("Régió")},
                    {QStringLiteral("MEGNEVEZES"), QString::fromUtf8("Hiányszakma megnevezése")},
                    {QStringLiteral("OKJ_ID"), QStringLiteral("OKJ")}},
        .editors = {lookupEditor(QStringLiteral("REGIO_ID"), QString::fromUtf8("Régió:"), QStringLiteral("tblREGIO")),
                    lookupEditor(QStringLiteral("OKJ_ID"), QString::fromUtf8("Hiányszakma:"), QStringLiteral("tblOKJ"))},
        .lookups = {LookupSource{.name = QStringLiteral("tblREGIO"), .sql = QStringLiteral("select * from REGIO order by NEV")},
                    LookupSource{.name = QStringLiteral("tblOKJ"),
                                 .sql = QStringLiteral("select * from OKJ order by MEGNEVEZES"),
                                 .displayField = QStringLiteral("MEGNEVEZES"),
                                 .listFields = {QStringLiteral("MEGNEVEZES"), QStringLiteral("ID")}}},
    };
}

} // namespace zorvat::p1volt
