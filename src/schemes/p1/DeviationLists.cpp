/*
 * Builds the data-entry declarations of the deviation lists from one table, kLists. Each entry
 * gives a list's caption, table, row shape, optional reason and two switches. declareDeviationList
 * picks the SQL, columns and editors by shape. For shapes that name a receipt, it adds two copies
 * of the asset lookup and read-only calculated fields, which share one AssetIndex that the opened
 * hook points at the window's lookup. It then adds a reason editor, a single-code lookup or a bit
 * check-list, and a record check where the entry asks for them. allDeviationLists, deviationTable
 * and deviationReasonField read the same table.
 */
#include "DeviationLists.h"

#include "P1Codes.h"

#include <db/Database.h>
#include <forms/DataEntryController.h>

#include <memory>

namespace zorvat::p1 {

using namespace forms;
using formats::DisplayFormat;

namespace {

const QString kAvbszam = QStringLiteral("AVBSZAM");
const QString kSzlaszam = QStringLiteral("SZLASZAM");
const QString kCodes = QStringLiteral("DT_KODOK");
// Two lookups with the same SQL: the first feeds the receipt editor's choices, and the second is
// the index the calculated fields read.
const QString kAssetChoices = QStringLiteral("avbLista");
const QString kAssetIndex = QStringLiteral("avbAdatok");
const QString kReasons = QStringLiteral("okok");

/// What a list's row names.
enum class Shape {
    Receipt,        ///< an asset receipt chosen from the institution's assets
    Invoice,        ///< an invoice typed in: number, supplier, gross value
    InvoiceReceipt, ///< an invoice number, the receipt it belongs to, the deviating name and value
    ContractChange, ///< a contract item, its new value, whether notice was given
};

// None means the list stores no reason. Lookup stores one code of the group in the reason field.
// Bits stores several codes in one integer through a check-list editor.
enum class Reason { None, Lookup, Bits };

// Entries give only what differs from these defaults: no reason, quantity shown, no card check.
struct ListConfig {
    DeviationList list;
    // Captions are read with fromUtf8, while table and field names are read with fromLatin1.
    const char *caption; // UTF-8
    const char *table;
    Shape shape;
    Reason reason = Reason::None;
    const char *reasonField = nullptr;
    const char *reasonCaption = nullptr; // UTF-8
    // The group matters only when reason is not None.
    CodeGroup reasonGroup = CodeGroup::ReceiptCopyDeviation;
    // When false, no quantity editor is added to a receipt list. AvbKiall is the only entry that
    // sets this.
    bool quantity = true;
    /// A receipt already listed as having no asset card cannot differ from its card.
    bool refuseReceiptWithoutCard = false;
};

// One entry per list, and their order is the order allDeviationLists returns. For example, MindUj
// gives only its shape, so it has no reason editor, shows quantity and has no card check.
const ListConfig kLists[] = {
    {DeviationList::AvbEgyez,
     "Az eredeti állománybavételi bizonylatok és az elszámolás során beküldött másolatok egyezősége", "DT_AVBELT",
     Shape::Receipt, Reason::Lookup, "DT_AVBELTOK_ID", "Eltérés oka:", CodeGroup::ReceiptCopyDeviation},
    {DeviationList::AvbEgyez2,
     "Az eredeti állománybavételi bizonylat adattartalmának jogszabályi megfelelőssége helyes-e", "DT_AVBELT2",
     Shape::Receipt, Reason::Bits, "DT_AVBELTOK2", "Pontatlanság oka", CodeGroup::ReceiptContentDeviation},
    {DeviationList::AvbEgyez3, "Eltérő egyedi nyilvántartó kartonok", "DT_AVBELT3", Shape::Receipt, Reason::Bits,
     "DT_AVBELTOK3", "Eltérés oka", CodeGroup::AssetCardDeviation, true, true},
    {DeviationList::AvbKiall,
     "Az állománybavételi bizonylatok alapján az egyedi nyilvántartó kartonok kiállításra kerültek", "DT_AVBKIALL",
     Shape::Receipt, Reason::None, nullptr, nullptr, CodeGroup::ReceiptCopyDeviation, false},
    {DeviationList::MindUj,
     "A támogatásból beszerzett tárgyi eszközök mindegyike még használatba nem vett, teljesen új volt", "DT_HASZNALT",
     Shape::Receipt},
    {DeviationList::SzlaEgyez, "Az eredeti számlák és az elszámolás során beküldött számlamásolatok egyezősége",
     "DT_SZLAELT", Shape::Invoice, Reason::Lookup, "DT_AVBELTOK_ID", "Elterés oka", CodeGroup::InvoiceDeviation},
    {DeviationList::SzlaEgyez2, "Az eredeti számlák és az állománybavételi bizonylatok adatainak egyezősége",
     "DT_SZLAELT2", Shape::InvoiceReceipt},
    {DeviationList::SzlaEgyez3, "Az eredeti számlák és mellékletei tartalmaznak minden jogszabályban előírt adatot",
     "DT_SZLAELT3", Shape::Invoice, Reason::Bits, "DT_SZLAELT", "Eltérés oka", CodeGroup::InvoiceDeviation},
    {DeviationList::SzerzValt,
     "A támogatási szerződés aláírása és a helyszíni ellenőrzés időpontja között változtak-e a tám. szerz.-ben lévő adatok",
     "DT_SZERZVALT", Shape::ContractChange},
};

// The search is linear over the table. Each DeviationList value needs an entry in kLists, since a
// missing one reaches Q_UNREACHABLE.
const ListConfig &configOf(DeviationList list)
{
    for (const ListConfig &c : kLists)
        if (c.list == list)
            return c;
    Q_UNREACHABLE();
}

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// The institution's assets, in receipt order; a receipt of several lines is listed once
// per line, with its asset's name.
LookupSource assetLookup(const QString &name)
{
    // Both asset lookups come from this function, so their rows and order always agree.
    LookupSource s;
    s.name = name;
    // Rows with a NULL or empty receipt number are left out. MENNYISEG is the constant 1 because
    // each listed row stands for one line of its receipt.
    s.sql = QStringLiteral("select AVBSZAM, ESZKOZNEV, GYSZAM, LELTSZAM, 1 as MENNYISEG, BRERTEK from DT_AVB "
                           "where INTEZM_ID=:IntID and coalesce(AVBSZAM, '')<>'' order by AVBSZAM, ID");
    // The key and the displayed value are both the receipt number, and the choice list shows the
    // number with the asset's name.
    s.keyField = kAvbszam;
    s.displayField = kAvbszam;
    s.listFields = {kAvbszam, QStringLiteral("ESZKOZNEV")};
    return s;
}

// The asset a row's receipt number names: the first of that number, found in a copy of
// the asset list whatever the case of the letters. The copy is the window's own lookup,
// reached once the window has opened it.
struct AssetIndex {
    // The pointer is null until the opened hook runs, and the calculated fields give NULL until
    // then.
    db::Dataset *assets = nullptr;
};

CalculatedField assetField(const std::shared_ptr<AssetIndex> &index, const QString &name, db::FieldType type,
                           const QString &assetField)
{
    // The lambda holds a shared copy of the index, so every calculated field and the hook see the
    // same pointer.
    return CalculatedField{name, type, [index, assetField](const db::DatasetRow &row) -> QVariant {
                               const QVariant receipt = row.value(kAvbszam);
                               // A row with no receipt number, or a window not yet opened, gets a
                               // NULL field instead of a lookup.
                               if (!index->assets || receipt.isNull())
                                   return QVariant();
                               return index->assets->lookup(kAvbszam, receipt, assetField);
                           }};
}

// Record check for AvbEgyez3: a receipt already in DT_AVBKIALL is refused, with the message shown
// on the receipt field. A row with no receipt passes.
Status refuseReceiptWithoutCard(FormRecord &record)
{
    const QVariant receipt = record.value(kAvbszam);
    if (receipt.isNull())
        return Status::ok();
    DataEntryController &window = record.controller();
    auto listed = window.database().scalar(
        QStringLiteral("select count(*) from DT_AVBKIALL where INTEZM_ID=:IntID and AVBSZAM=:Avbszam"),
        {{QStringLiteral("IntID"), window.institutionId()}, {QStringLiteral("Avbszam"), receipt}});
    // A failing count query is returned as the check's status instead of refusing the row.
    if (!listed)
        return listed.status();
    if (listed->toInt() > 0)
        return record.refuse(QStringLiteral("Ez az ávb. már fel lett véve mint hiányzó, így nem lehet egyszerre eltérő is!"),
                             kAvbszam);
    return Status::ok();
}

} // namespace

const QList<DeviationList> &allDeviationLists()
{
    // Built once, on the first call, from kLists in table order.
    static const QList<DeviationList> lists = [] {
        QList<DeviationList> out;
        for (const ListConfig &c : kLists)
            out << c.list;
        return out;
    }();
    return lists;
}

QString deviationTable(DeviationList list)
{
    return QString::fromLatin1(configOf(list).table);
}

QString deviationReasonField(DeviationList list)
{
    const ListConfig &c = configOf(list);
    // Lists with no reason field give an empty string.
    return c.reasonField ? QString::fromLatin1(c.reasonField) : QString();
}

DataEntryDeclaration declareDeviationList(DeviationList list)
{
    const ListConfig &c = configOf(list);
    const QString table = QString::fromLatin1(c.table);
    DataEntryDeclaration d;
    d.caption = u8(c.caption);
    d.updateTable = table;

    // Only Receipt and InvoiceReceipt rows carry a receipt number, so only they get the asset
    // lookups and the receipt fields below.
    const bool namesReceipt = c.shape == Shape::Receipt || c.shape == Shape::InvoiceReceipt;
    switch (c.shape) {
    case Shape::Receipt:
        // Receipt lists get no editor here: the receipt editor and its read-only fields are added
        // in the namesReceipt block.
        d.sql = QStringLiteral("select * from %1 where INTEZM_ID=:IntID order by AVBSZAM, ID").arg(table);
        d.searchField = kAvbszam;
        d.columns = {{kAvbszam, QStringLiteral("Áll. bsz.")},
                     {receiptInfo::name, QStringLiteral("Eszköz")},
                     {receiptInfo::serialNumber, QStringLiteral("Gyártási szám")},
                     {receiptInfo::inventoryNumber, QStringLiteral("Leltári szám")},
                     {receiptInfo::grossValue, QStringLiteral("Érték"), DisplayFormat::Whole}};
        break;
    case Shape::Invoice:
        d.sql = QStringLiteral("select * from %1 where INTEZM_ID=:IntID order by SZLASZAM, ID").arg(table);
        d.searchField = kSzlaszam;
        d.columns = {{kSzlaszam, QStringLiteral("Számlaszám")},
                     {QStringLiteral("SZALLITONEV"), QStringLiteral("Szállító")},
                     {QStringLiteral("BRERTEK"), QStringLiteral("Érték"), DisplayFormat::Whole}};
        d.editors = {textEditor(kSzlaszam, QStringLiteral("Számlaszám:")),
                     textEditor(QStringLiteral("SZALLITONEV"), QStringLiteral("Szállító:")),
                     numericEditor(QStringLiteral("BRERTEK"), QStringLiteral("Bruttó érték:"), DisplayFormat::Forint,
                                   ranges::amount)};
        break;
    case Shape::InvoiceReceipt:
        // InvoiceReceipt gets the typed invoice number here. Its receipt editor comes from the
        // namesReceipt block, and its typed deviation fields come after that.
        d.sql = QStringLiteral("select * from %1 where INTEZM_ID=:IntID order by SZLASZAM, ID").arg(table);
        d.searchField = kSzlaszam;
        d.columns = {{kSzlaszam, QStringLiteral("Számlaszám")},
                     {kAvbszam, QStringLiteral("Áll. b. szám")},
                     {QStringLiteral("ESZKOZNEV"), QStringLiteral("Eszköz")},
                     {QStringLiteral("BRERTEK"), QStringLiteral("Érték"), DisplayFormat::Whole}};
        d.editors = {textEditor(kSzlaszam, QStringLiteral("Számlaszám:"))};
        break;
    case Shape::ContractChange:
        // Contract changes have no number to search by, so no searchField is set, and rows keep
        // their ID order.
        d.sql = QStringLiteral("select * from %1 where INTEZM_ID=:IntID order by ID").arg(table);
        d.columns = {{QStringLiteral("MEGNEVEZES"), QStringLiteral("Adat megnevezése")},
                     {QStringLiteral("ADAT"), QStringLiteral("Adat értéke")},
                     {QStringLiteral("IRASBERT"), QStringLiteral("Íé")}};
        d.editors = {textEditor(QStringLiteral("MEGNEVEZES"), QStringLiteral("Megnevezés:")),
                     textEditor(QStringLiteral("ADAT"), QStringLiteral("Változás:")),
                     checkEditor(QStringLiteral("IRASBERT"),
                                 QStringLiteral("Írásbeli értesítés megtörtént az NSZFI (OMAI) felé?"))};
        break;
    }

    if (namesReceipt) {
        // Each declaration makes its own index, so two windows of the same list never share one.
        auto index = std::make_shared<AssetIndex>();
        d.lookups << assetLookup(kAssetChoices) << assetLookup(kAssetIndex);
        d.editors << lookupEditor(kAvbszam, QStringLiteral("Áll.-ba vét. biz. szám:"), kAssetChoices);
        d.calculatedFields = {
            assetField(index, receiptInfo::name, db::FieldType::Text, QStringLiteral("ESZKOZNEV")),
            assetField(index, receiptInfo::serialNumber, db::FieldType::Text, QStringLiteral("GYSZAM")),
            assetField(index, receiptInfo::inventoryNumber, db::FieldType::Text, QStringLiteral("LELTSZAM")),
            assetField(index, receiptInfo::quantity, db::FieldType::Integer, QStringLiteral("MENNYISEG")),
            assetField(index, receiptInfo::grossValue, db::FieldType::Float, QStringLiteral("BRERTEK")),
        };
        d.editors << textEditor(receiptInfo::name, QStringLiteral("Eszköz:")).makeReadOnly()
                  << textEditor(receiptInfo::serialNumber, QStringLiteral("Gyártási szám:")).makeReadOnly()
                  << textEditor(receiptInfo::inventoryNumber, QStringLiteral("Leltári szám:")).makeReadOnly();
        // Quantity is shown by default, InvoiceReceipt included; only an entry with quantity false
        // leaves it out.
        if (c.quantity)
            d.editors << numericEditor(receiptInfo::quantity, QStringLiteral("Mennyiség:"), DisplayFormat::Pieces)
                             .makeReadOnly();
        d.editors << numericEditor(receiptInfo::grossValue, QStringLiteral("Bruttó érték:"), DisplayFormat::Forint)
                         .makeReadOnly();
        // The hook runs once the window has opened its lookups, which is when the avbAdatok
        // dataset can be fetched.
        d.hooks.opened = [index](DataEntryController &window) {
            index->assets = window.lookupDataset(kAssetIndex);
            return Status::ok();
        };
    }
    if (c.shape == Shape::InvoiceReceipt) {
        // What the invoice says differently from the receipt, typed in.
        d.editors << textEditor(QStringLiteral("ESZKOZNEV"), QStringLiteral("Eltérés: eszköz:"))
                  << numericEditor(QStringLiteral("BRERTEK"), QStringLiteral("Eltérés: bruttó érték:"),
                                   DisplayFormat::Forint, ranges::amount);
    }

    // The reason lookup lists the codes of the entry's group from DT_KODOK. The editor type
    // follows the entry's Reason, and a reason is required with either editor.
    if (c.reason != Reason::None) {
        const QString field = QString::fromLatin1(c.reasonField);
        d.lookups << codeGroupLookup(kReasons, kCodes, int(c.reasonGroup));
        d.editors << (c.reason == Reason::Lookup ? lookupEditor(field, u8(c.reasonCaption), kReasons)
                                                 : checkListEditor(field, u8(c.reasonCaption), kReasons));
        d.validations << refuseWhen(isEmpty(field), QStringLiteral("Az ok kitöltése kötelező"), field);
    }
    // Only entries that set refuseReceiptWithoutCard, here AvbEgyez3, get the DT_AVBKIALL check.
    if (c.refuseReceiptWithoutCard)
        d.validations << checkRecord(refuseReceiptWithoutCard);
    return d;
}

} // namespace zorvat::p1
