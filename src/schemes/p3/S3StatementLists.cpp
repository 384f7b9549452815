/*
 * Declares the detail lists behind the statement's answers, one free function per list. Each list
 * is an editable grid over its own FT_ table, filtered to the current institution by :IntID. The
 * lists share building blocks from the anonymous namespace: the profession and invoice lookups,
 * the forint editor and the quantity check. Each declaration carries its own record checks, which
 * run on the list's rows independently of the statement row. No state is kept between calls; every
 * call builds a new declaration.
 */
#include "S3StatementLists.h"

#include <core/Formats.h>
#include <forms/FormRecord.h>

namespace zorvat::p3 {

using namespace forms;
using formats::DisplayFormat;

namespace {

const QString kProfessions = QStringLiteral("tblSZAKMA");
const QString kInvoices = QStringLiteral("tblSZLA");
const QString kQuantity = QStringLiteral("MENNYISEG");
const QString kValue = QStringLiteral("ERTEK");
// Ranges for the missing-item count and value. Both start at 1, so a missing item can be recorded
// neither with 0 pieces nor with 0 forints.
constexpr NumericRange missingPieces{1, 9999};
constexpr NumericRange missingValue{1, 9999999};

// The institution's professions, code and name.
LookupSource professions()
{
    // The editor shows the OKJ code itself (displayField OKJ_ID), while the drop-down list shows
    // code and name. Only professions entered for this institution are offered.
    return LookupSource{.name = kProfessions,
                        .sql = QStringLiteral("select OKJ_ID, (select MEGNEVEZES from OKJ where ID=OKJ_ID) as SZAKMANEV "
                                              "from FT_OKTSZAKM where INTEZM_ID=:IntID order by OKJ_ID"),
                        .keyField = QStringLiteral("OKJ_ID"),
                        .displayField = QStringLiteral("OKJ_ID"),
                        .listFields = {QStringLiteral("OKJ_ID"), QStringLiteral("SZAKMANEV")}};
}

// The institution's invoices of one settlement group, by number and text; the row keeps the number.
LookupSource invoices(int group)
{
    // The group fills :Csoport, matched against MELLSSZ: the missing-items list passes 2 and the
    // material-cost list passes 4. The row stores the invoice number (SZLASZ), not the invoice's
    // ID.
    return LookupSource{.name = kInvoices,
                        .sql = QStringLiteral("select SZLASZ, SZOVEG from FT_SZLA where INTEZM_ID=:IntID and MELLSSZ=:Csoport "
                                              "order by SZLASZ, ID"),
                        .keyField = QStringLiteral("SZLASZ"),
                        .displayField = QStringLiteral("SZLASZ"),
                        .listFields = {QStringLiteral("SZLASZ"), QStringLiteral("SZOVEG")},
                        .parameters = {{QStringLiteral("Csoport"), group}}};
}

// Defaults to ranges::amount; the missing-items value overrides it with missingValue.
Editor forint(const QString &field, const QString &caption, NumericRange range = ranges::amount)
{
    return numericEditor(field, caption, DisplayFormat::Forint, range);
}

// Refuses a row whose quantity is empty and puts the focus on the quantity. The lists with a
// quantity use it before their own checks.
Validation quantityGiven()
{
    return refuseWhen(isEmpty(kQuantity), QString::fromUtf8("Hibás mennyiség!"), kQuantity);
}

// The six usage columns of a workshop. The day check counts the non-zero ones, and a refusal
// points at the first of them, ISKRTAN.
const QStringList dayFields{QStringLiteral("ISKRTAN"),   QStringLiteral("ISKRFEL"),   QStringLiteral("TANFFEL"),
                            QStringLiteral("GAZDSZERV"), QStringLiteral("BERBEADAS"), QStringLiteral("EGYEB")};

} // namespace

// The items that are missing, each with a profession, pieces, reason (FT_KODOK group 1), value and
// an invoice from group 2, sorted by profession.
DataEntryDeclaration declareS3MindMegvan()
{
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Hiányzó kézi kisgépek és kézi szerszámok"),
        .sql = QStringLiteral("select * from FT_MINDMV where INTEZM_ID=:IntID order by OKJ_ID, ID"),
        .updateTable = QStringLiteral("FT_MINDMV"),
        .columns = {{QStringLiteral("OKJ_ID"), QStringLiteral("OKJ")},
                    {QStringLiteral("ESZKOZNEV"), QString::fromUtf8("Eszköz")},
                    {QStringLiteral("HIANYDB"), QString::fromUtf8("Hiány"), DisplayFormat::Pieces},
                    {QStringLiteral("HIANYERTEK"), QString::fromUtf8("Érték"), DisplayFormat::Forint},
                    {QStringLiteral("SOR"), QString::fromUtf8("Számla")}},
        .editors = {lookupEditor(QStringLiteral("OKJ_ID"), QString::fromUtf8("Szakma:"), kProfessions),
                    textEditor(QStringLiteral("ESZKOZNEV"), QString::fromUtf8("Eszköz:")),
                    numericEditor(QStringLiteral("HIANYDB"), QString::fromUtf8("Hiányzó db:"), DisplayFormat::Pieces, missingPieces),
                    lookupEditor(QStringLiteral("FT_HIANYOK_ID"), QString::fromUtf8("Hiány oka:"), QStringLiteral("tblHIANYOK")),
                    forint(QStringLiteral("HIANYERTEK"), QString::fromUtf8("Érték:"), missingValue),
                    lookupEditor(QStringLiteral("SOR"), QString::fromUtf8("Számla:"), kInvoices)},
        .lookups = {professions(), invoices(2),
                    LookupSource{.name = QStringLiteral("tblHIANYOK"),
                                 .sql = QStringLiteral("select ID, NEV from FT_KODOK where CSOPORT=1 order by ID")}},
    };
}

// Purchases above 20 thousand forints per unit; each row is checked on its unit value.
DataEntryDeclaration declareS3Volt20e()
{
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("ÁFA nélkül számítva 20eFt egyedi érték feletti kisgépek és szerszámok"),
        .sql = QStringLiteral("select * from FT_VOLT20E where INTEZM_ID=:IntID order by ID"),
        .updateTable = QStringLiteral("FT_VOLT20E"),
        .columns = {{QStringLiteral("ESZKOZNEV"), QString::fromUtf8("Eszköz")},
                    {kQuantity, QString::fromUtf8("Mennyiség"), DisplayFormat::Pieces},
                    {kValue, QString::fromUtf8("Érték"), DisplayFormat::Forint}},
        .editors = {textEditor(QStringLiteral("ESZKOZNEV"), QString::fromUtf8("Eszköz:")),
                    numericEditor(kQuantity, QString::fromUtf8("Mennyiség:"), DisplayFormat::Pieces, ranges::amount),
                    forint(kValue, QString::fromUtf8("Érték:"))},
        .validations = {quantityGiven(), checkRecord([](FormRecord &r) -> Status {
                            // The unit value is value divided by quantity and must be strictly
                            // above 20000. For example, 45000 for 2 pieces gives 22500 and passes,
                            // while 40000 for 2 gives exactly 20000 and is refused.
                            if (r.number(kValue) / r.number(kQuantity) <= 20000)
                                return r.refuse(QString::fromUtf8("Nem 20eFt feletti!"), kValue);
                            return Status::ok();
                        })},
    };
}

// Material costs not spent on practical training, tied to a profession and an invoice from group
// 4; there are no record checks.
DataEntryDeclaration declareS3AGKGYK()
{
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Nem a gyakorlati képzés érdekében felmerült anyagköltségek"),
        .sql = QStringLiteral("select * from FT_AGKGYK where INTEZM_ID=:IntID order by OKJ_ID, ID"),
        .updateTable = QStringLiteral("FT_AGKGYK"),
        .columns = {{QStringLiteral("OKJ_ID"), QStringLiteral("OKJ")},
                    {QStringLiteral("SOR"), QString::fromUtf8("Számla")},
                    {QStringLiteral("MEGNEVEZES"), QString::fromUtf8("Megnevezés")},
                    {QStringLiteral("OSSZEG"), QString::fromUtf8("Összeg"), DisplayFormat::Forint},
                    {QStringLiteral("OK"), QString::fromUtf8("Ok")}},
        .editors = {lookupEditor(QStringLiteral("OKJ_ID"), QString::fromUtf8("Szakma:"), kProfessions),
                    lookupEditor(QStringLiteral("SOR"), QString::fromUtf8("Számla:"), kInvoices),
                    textEditor(QStringLiteral("MEGNEVEZES"), QString::fromUtf8("Megnevezés:")),
                    forint(QStringLiteral("OSSZEG"), QString::fromUtf8("Összeg:")),
                    textEditor(QStringLiteral("OK"), QString::fromUtf8("Ok:"))},
        .lookups = {professions(), invoices(4)},
    };
}

// How a workshop's occupation days divide between uses. The workshop's name and certificate come
// from TANMUHELY through subqueries and are shown but not stored.
DataEntryDeclaration declareS3CsakIsk()
{
    auto days = [](const QString &field, const QString &caption) {
        return numericEditor(field, caption, DisplayFormat::Days, ranges::amountOrZero);
    };
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Ha nem csak iskolarendszerű gyakorlati képzés folyik, akkor a foglalkozási napok megoszlása "
                                     "(2006/2007 tanév)"),
        .sql = QStringLiteral("select *, (select NEV from TANMUHELY where ID=TANMUHELY_ID) as TANMUHELYNEV, "
                              "(select TANUSITVANY from TANMUHELY where ID=TANMUHELY_ID) as TANUSITVANY "
                              "from FT_CSAKISK where INTEZM_ID=:IntID order by TANMUHELYNEV, ID"),
        .updateTable = QStringLiteral("FT_CSAKISK"),
        .columns = {{QStringLiteral("TANMUHELYNEV"), QString::fromUtf8("Tanműhely")},
                    {QStringLiteral("TANUSITVANY"), QString::fromUtf8("Tanúsítvány")},
                    {QStringLiteral("ISKRTAN"), QString::fromUtf8("Isk. tanuló"), DisplayFormat::Days},
                    {QStringLiteral("ISKRFEL"), QString::fromUtf8("Isk. felnőtt"), DisplayFormat::Days},
                    {QStringLiteral("TANFFEL"), QString::fromUtf8("Tanf. felnőtt"), DisplayFormat::Days},
                    {QStringLiteral("GAZDSZERV"), QString::fromUtf8("Gazd. szerv."), DisplayFormat::Days},
                    {QStringLiteral("BERBEADAS"), QString::fromUtf8("Bérbeadás"), DisplayFormat::Days},
                    {QStringLiteral("EGYEB"), QString::fromUtf8("Egyéb"), DisplayFormat::Days}},
        .editors = {lookupEditor(QStringLiteral("TANMUHELY_ID"), QString::fromUtf8("Tanműhely:"), QStringLiteral("tblTANMUHELY")),
                    days(QStringLiteral("ISKRTAN"), QString::fromUtf8("Iskolarendszerű tanuló, hallgató")),
                    days(QStringLiteral("ISKRFEL"), QString::fromUtf8("Iskolarendszerű felnőttoktatás")),
                    days(QStringLiteral("TANFFEL"), QString::fromUtf8("Tanfolyami r. felnőttoktatás")),
                    days(QStringLiteral("GAZDSZERV"), QString::fromUtf8("Gazd. szerv. érdekű használat")),
                    days(QStringLiteral("BERBEADAS"), QString::fromUtf8("Bérbeadás")),
                    days(QStringLiteral("EGYEB"), QString::fromUtf8("Egyéb használat"))},
        .lookups = {LookupSource{.name = QStringLiteral("tblTANMUHELY"),
                                 .sql = QStringLiteral("select * from TANMUHELY where INTEZM_ID=:IntID order by NEV"),
                                 .listFields = {QStringLiteral("NEV"), QStringLiteral("SZEKHELY")}}},
        .validations = {checkRecord([](FormRecord &r) -> Status {
            // Counts the fields above 0. Example: ISKRTAN 120 with all others 0 gives 1 and is
            // refused, while 120 and EGYEB 5 gives 2 and passes.
            int used = 0;
            for (const QString &field : dayFields)
                used += r.number(field) > 0 ? 1 : 0;
            if (used < 2)
                return r.refuse(QString::fromUtf8("Legalább két helyen kell adatnak lenni!"), dayFields.first());
            return Status::ok();
        })},
        .fieldTypes = {{QStringLiteral("TANMUHELYNEV"), db::FieldType::Text}, {QStringLiteral("TANUSITVANY"), db::FieldType::Text}},
    };
}

// Invoices whose original and copy differ. The reason code (DT_KODOK group 5) is required on every
// row.
DataEntryDeclaration declareS3SzlaEgyez()
{
    const QString reason = QStringLiteral("DT_AVBELTOK_ID");
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Az eredeti számlák és az elszámolás során beküldött számlamásolatok egyezősége"),
        .sql = QStringLiteral("select * from FT_SZLAELT where INTEZM_ID=:IntID order by SZLASZAM, ID"),
        .updateTable = QStringLiteral("FT_SZLAELT"),
        .columns = {{QStringLiteral("SZLASZAM"), QString::fromUtf8("Számlaszám")},
                    {QStringLiteral("SZALLITONEV"), QString::fromUtf8("Szállító")},
                    {QStringLiteral("BRERTEK"), QString::fromUtf8("Bruttó érték"), DisplayFormat::Forint}},
        .editors = {textEditor(QStringLiteral("SZLASZAM"), QString::fromUtf8("Számlaszám:")),
                    textEditor(QStringLiteral("SZALLITONEV"), QString::fromUtf8("Szállító:")),
                    forint(QStringLiteral("BRERTEK"), QString::fromUtf8("Bruttó érték:")),
                    lookupEditor(reason, QString::fromUtf8("Elterés oka"), QStringLiteral("tblAVBELTOK"))},
        .lookups = {LookupSource{.name = QStringLiteral("tblAVBELTOK"),
                                 .sql = QStringLiteral("select ID, NEV from DT_KODOK where CSOPORT=5 order by ID")}},
        .validations = {refuseWhen(isEmpty(reason), QString::fromUtf8("Az ok kitöltése kötelező"), reason)},
    };
}

// Tools booked as fixed assets. Each row must name exactly one ledger, class 1 or group 57.
DataEntryDeclaration declareS3MindTE()
{
    const QString ledger1 = QStringLiteral("FOKSZLA1");
    const QString ledger57 = QStringLiteral("FOKSZLA5");
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("Tárgyi eszközként könyvelt kéziszerszámok, kisgépek"),
        .sql = QStringLiteral("select * from FT_MINDTE where INTEZM_ID=:IntID order by ID"),
        .updateTable = QStringLiteral("FT_MINDTE"),
        .columns = {{QStringLiteral("ESZKOZNEV"), QString::fromUtf8("Eszköz")},
                    {kQuantity, QString::fromUtf8("Mennyiség"), DisplayFormat::Pieces},
                    {kValue, QString::fromUtf8("Érték"), DisplayFormat::Forint},
                    {ledger1, QStringLiteral("F1")},
                    {ledger57, QStringLiteral("F57")}},
        .editors = {textEditor(QStringLiteral("ESZKOZNEV"), QString::fromUtf8("Eszköz:")),
                    numericEditor(kQuantity, QString::fromUtf8("Mennyiség:"), DisplayFormat::Pieces, ranges::amount),
                    forint(kValue, QString::fromUtf8("Érték:")),
                    checkEditor(ledger1, QString::fromUtf8("1. szla. osztályban")),
                    checkEditor(ledger57, QString::fromUtf8("57. szla. csoportban"))},
        .defaults = {{ledger1, false}, {ledger57, false}},
        .validations = {quantityGiven(), checkRecord([ledger1, ledger57](FormRecord &r) -> Status {
                            // Both unticked, which is the default of a new row, or both ticked is
                            // refused. So the user must tick exactly one before the row saves.
                            if (r.isTrue(ledger1) == r.isTrue(ledger57))
                                return r.refuse(QString::fromUtf8("Hibás kitöltés!"), ledger1);
                            return Status::ok();
                        })},
    };
}

// Contract data that changed between signing and the inspection. The notification flag starts
// unticked, and there are no record checks.
DataEntryDeclaration declareS3SzerzValt()
{
    return DataEntryDeclaration{
        .caption = QString::fromUtf8("A támogatási szerződés aláírása és a helyszíni ellenőrzés időpontja között változtak-e a "
                                     "tám. szerz.-ben lévő adatok"),
        .sql = QStringLiteral("select * from FT_SZERZVALT where INTEZM_ID=:IntID order by ID"),
        .updateTable = QStringLiteral("FT_SZERZVALT"),
        .columns = {{QStringLiteral("MEGNEVEZES"), QString::fromUtf8("Adat megnevezése")},
                    {QStringLiteral("ADAT"), QString::fromUtf8("Adat értéke")},
                    {QStringLiteral("IRASBERT"), QString::fromUtf8("Íé")}},
        .editors = {textEditor(QStringLiteral("MEGNEVEZES"), QString::fromUtf8("Adat megnevezése")),
                    textEditor(QStringLiteral("ADAT"), QString::fromUtf8("Adat értéke")),
                    checkEditor(QStringLiteral("IRASBERT"), QString::fromUtf8("Írásbeli értesítés megtörtént az NSZFI (OMAI) felé?"))},
        .defaults = {{QStringLiteral("IRASBERT"), false}},
    };
}

} // namespace zorvat::p3
