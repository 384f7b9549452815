/*
 * Declares the headcount window per related partner, and provides the partner lookup and the
 * partners button for other declarations to use. declare makes one grid column per kColumns entry
 * and one numeric editor per field, and puts each editor on the page chosen by the last character
 * of its field name. HIANYSZAK2 gets an editor but no grid column. The declaration has no
 * validations.
 */
#include "STanuloLetsz.h"

#include "MasterLists.h"

#include <core/Formats.h>
#include <forms/DataEntryController.h>
#include <forms/WindowOpener.h>

#include <algorithm>

namespace zorvat::p1volt {

using namespace forms;
using formats::DisplayFormat;

namespace {

// The single lookup name used by the partner editor, by partnerLookup and by the reread in
// partnersAction. All three must match for the reread to refresh the editor's list.
const QString kPartners = QStringLiteral("tblKAPCSINTEZM");

// The grid's columns and their editors' labels, in the grid's order.
struct HeadcountColumn {
    // field is the database column, column is the grid heading and label is the editor caption.
    // Paired fields share a label and differ only by page.
    const char *field;
    const char *column;
    const char *label;
};
// The order of this table is the grid order. The editor order follows it, with HIANYSZAK2 inserted
// after HIANYSZAK1.
const HeadcountColumn kColumns[] = {
    {"TANSZERZ1", "Tansz. 2006/07 II.", "Tanulószerződés alapján"},
    {"TANSZERZ2", "Tansz. 2007/08 I.", "Tanulószerződés alapján"},
    {"HIANYSZAK1", "Hiányszakma", "- ebből hiányszakma"},
    {"SZAKMUNK1", "Szm. 2006/07 II.", "Együttműk. szakiskola"},
    {"SZAKMUNK2", "Szm. 2007/08 I.", "Együttműk. szakiskola"},
    {"SZAKKOZEP1", "Szk. 2006/07 II.", "Együttműk. szakközép."},
    {"SZAKKOZEP2", "Szk. 2007/08 I.", "Együttműk. szakközép."},
    {"EMHALLGATO1", "Emh. 2006/07 II.", "Együttműk. hallgató"},
    {"EMHALLGATO2", "Emh. 2007/08 I.", "Együttműk. hallgató"},
    {"CSAKOSSZEF", "Összef.", "Csak összefüggő"},
    {"HALLGATO1", "Hallg. 2006/07 II.", "Hallgatói szerződés"},
    {"HALLGATO2", "Hallg. 2007/08 I.", "Hallgatói szerződés"},
    {"KIEGKEPZ1", "Kieg. 2006/07 II.", "Kieg. képzésre átirányított"},
    {"KIEGKEPZ2", "Kieg. 2007/08 I.", "Kieg. képzésre átirányított"},
};

// The editors' pages: the first half-year, the second, and the columns of neither.
QString pageOf(const QString &field)
{
    // Fields ending in 1 go on the first page and fields ending in 2 on the second. CSAKOSSZEF
    // ends in neither and gets an empty page name.
    if (field.endsWith(QLatin1Char('1')))
        return QString::fromUtf8("2006/2007 II. félév");
    if (field.endsWith(QLatin1Char('2')))
        return QString::fromUtf8("2007/2008 I. félév");
    return QString();
}

DataEntryDeclaration declare(forms::WindowOpener &opener)
{
    QList<GridColumn> columns{{QStringLiteral("KAPCSINTNEV"), QString::fromUtf8("Kapcsolódó intézmény")}};
    QList<Editor> editors{lookupEditor(QStringLiteral("KAPCSINTEZM_ID"), QString::fromUtf8("Gazd. szervezet:"), kPartners)};
    QStringList fields;
    for (const HeadcountColumn &c : kColumns) {
        const QString field = QString::fromLatin1(c.field);
        columns << GridColumn{field, QString::fromUtf8(c.column), DisplayFormat::Whole};
        fields << field;
    }
    // The second half-year's shortage trade has no column of its own.
    fields.insert(fields.indexOf(QStringLiteral("HIANYSZAK1")) + 1, QStringLiteral("HIANYSZAK2"));
    for (const QString &field : fields) {
        // Finds the label of each field in kColumns. HIANYSZAK2 is not in kColumns, so it borrows
        // HIANYSZAK1's label. Every other field comes from kColumns, so the search never returns
        // the end.
        const auto *c = std::find_if(std::begin(kColumns), std::end(kColumns), [&](const HeadcountColumn &h) {
            return QLatin1String(h.field) == field || (field == QLatin1String("HIANYSZAK2") && QLatin1String(h.field) == QLatin1String("HIANYSZAK1"));
        });
        // Each headcount editor uses the persons format and the amountOrZero range. pageOf splits
        // the two periods' figures across pages.
        editors << numericEditor(field, QString::fromUtf8(c->label), DisplayFormat::Persons, ranges::amountOrZero).onPage(pageOf(field));
    }
    // The explanation memo comes last and has no page.
    editors << memoEditor(QStringLiteral("ELTERESOKA"), QString::fromUtf8("Ellenőrzéskori eltérések (javítások) magyarázata:"));
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Tanulói, hallgatói létszám kapcsolódó gazdálkodó szervezetenként"),
        .sql = QStringLiteral("select *, (select NEV from KAPCSINTEZM where ID=KAPCSINTEZM_ID) as KAPCSINTNEV from EBTANULOLETSZ "
                              "where INTEZM_ID=:IntId order by KAPCSINTNEV"),
        .updateTable = QStringLiteral("EBTANULOLETSZ"),
        .orderFields = {QStringLiteral("KAPCSINTEZM_ID")},
        .columns = columns,
        .editors = editors,
        .lookups = {partnerLookup()},
        .actions = {partnersAction(opener)},
        .fieldTypes = {{QStringLiteral("KAPCSINTNEV"), db::FieldType::Text}},
    };
}

} // namespace

// Exported so that other declarations can build the same lookup: the institution's partners by
// name, listing name and town, under the kPartners name.
LookupSource partnerLookup()
{
    return LookupSource{.name = kPartners,
                        .sql = QStringLiteral("select * from KAPCSINTEZM where INTEZM_ID=:IntId order by NEV"),
                        .listFields = {QStringLiteral("NEV"), QStringLiteral("VAROS")}};
}

// The action captures opener by reference, so the opener must outlive every window that uses the
// action. Running it shows the partners list, then returns the status of reading the kPartners
// lookup again.
Action partnersAction(forms::WindowOpener &opener)
{
    Action a;
    a.name = QStringLiteral("btnGazdSzerv");
    a.caption = QString::fromUtf8("Gazd. szervezetek");
    a.enabledWhen = editing();
    a.run = [&opener](DataEntryController &w) {
        w.showDeclared(opener, declareSKapcsIntezm());
        return w.reopenLookup(kPartners);
    };
    return a;
}

DataEntryDeclaration declareSTanuloLetsz(forms::WindowOpener &opener)
{
    return declare(opener);
}

} // namespace zorvat::p1volt
