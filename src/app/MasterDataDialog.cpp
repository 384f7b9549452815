/*
 * Edits the current institution's row in the shared INTEZM dataset through a MasterDataEditor. The
 * constructor builds the form: one line edit per text column, kept in m_texts under its column
 * name, the AFAVJOG checkbox, and three lookup combos whose object names are their column names.
 * prepare() must run before the dialog is shown. It fills the combos, puts the row into edit state
 * and copies the row into the widgets. On OK, storeValues writes back only what differs, the
 * editor's confirm saves, and the dialog closes only when the editor reports a save.
 */
#include "MasterDataDialog.h"

#include <db/Database.h>
#include <db/Dataset.h>
#include <db/GlobalData.h>
#include <db/SchemaCatalog.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace zorvat::app {

MasterDataDialog::MasterDataDialog(db::GlobalData &global, SchemeModules &modules, QWidget *parent)
    : QDialog(parent), m_global(global)
{
    setWindowTitle(QStringLiteral("Intézmény adatok"));
    // The refresh callback holds the SchemeModules by reference, so that object must outlive the
    // editor. Null module slots and closed institution queries are skipped, and a failed refresh
    // is discarded.
    m_editor = std::make_unique<session::MasterDataEditor>(
        global.database(), global.tblIntezm(), global.session().flags, [&modules] {
            // Every scheme window sees the new master data at its next read.
            for (db::SchemeDataModule *module : modules.all())
                if (module && module->qryIntezm().isOpen())
                    (void)module->qryIntezm().refresh();
        });

    // Each text row's widget comes from addText, which also registers it in m_texts, so loadValues
    // and storeValues cover every field added here without further code.
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Név:"), addText(QStringLiteral("NEV")));
    auto *town = new QHBoxLayout;
    // Postal code and town share one form row, with the postal code kept narrow.
    QLineEdit *postalCode = addText(QStringLiteral("IRSZ"));
    postalCode->setMaximumWidth(70);
    town->addWidget(postalCode);
    town->addWidget(addText(QStringLiteral("VAROS")));
    form->addRow(QStringLiteral("Város:"), town);
    form->addRow(QStringLiteral("Utca, hsz.:"), addText(QStringLiteral("CIM")));
    form->addRow(QStringLiteral("Adószám:"), addText(QStringLiteral("ADOSZAM")));
    form->addRow(QStringLiteral("Telefon:"), addText(QStringLiteral("TELEFON")));
    form->addRow(QStringLiteral("Fax:"), addText(QStringLiteral("FAX")));
    form->addRow(QStringLiteral("E-mail:"), addText(QStringLiteral("EMAIL")));
    form->addRow(QStringLiteral("Törvényes képviselő: Név:"), addText(QStringLiteral("TKVNEV")));
    form->addRow(QStringLiteral("Beosztás:"), addText(QStringLiteral("TKVBEOSZTAS")));
    form->addRow(QStringLiteral("Telefon:"), addText(QStringLiteral("TKVTELEFON")));
    // AFAVJOG is a boolean, not a text field, so it stays out of m_texts and loadValues and
    // storeValues handle it on its own.
    m_afavjog = new QCheckBox(this);
    form->addRow(QStringLiteral("A támogatott az ÁFA visszatérítésre jogosult?"), m_afavjog);
    // The combos are created empty; their items are added only in prepare().
    m_form = addLookup(QStringLiteral("GFORMA_ID"));
    m_bookkeeping = addLookup(QStringLiteral("KONYVVEZ_ID"));
    m_region = addLookup(QStringLiteral("REGIO_ID"));
    form->addRow(QStringLiteral("Gazdálkodási forma:"), m_form);
    form->addRow(QStringLiteral("Könyvvezetés módja:"), m_bookkeeping);
    form->addRow(QStringLiteral("Régió:"), m_region);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("Rendben"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    connect(ok, &QPushButton::clicked, this, &MasterDataDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(620, sizeHint().height());
}

MasterDataDialog::~MasterDataDialog() = default; // the editor discards unsaved changes

// The edit's max length follows the INTEZM column definition when a schema catalog exists and
// gives a positive length; otherwise the length is unlimited. Inserting into the QHash under an
// existing name would replace the earlier edit, so each field name must appear once.
QLineEdit *MasterDataDialog::addText(const QString &field)
{
    auto *edit = new QLineEdit(this);
    if (const db::SchemaCatalog *catalog = m_global.database().catalog())
        if (const db::ColumnDef *column = catalog->column(QStringLiteral("INTEZM"), field); column && column->length > 0)
            edit->setMaxLength(column->length);
    m_texts.insert(field, edit);
    return edit;
}

// The object name carries the column name that loadValues and storeValues read back from the
// combo.
QComboBox *MasterDataDialog::addLookup(const QString &field)
{
    auto *combo = new QComboBox(this);
    combo->setMaxVisibleItems(12);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo->setObjectName(field);
    return combo;
}

// Index 0 is always an empty item with null data, which stands for "no value". For example, rows
// {(1,"A"),(2,"B")} give the items "", "A" (1) and "B" (2).
void MasterDataDialog::fillCombo(QComboBox *combo, const QList<QPair<int, QString>> &rows)
{
    combo->clear();
    combo->addItem(QString(), QVariant());
    for (const auto &[id, name] : rows)
        combo->addItem(name, id);
}

// Steps run in order, and any failure returns at once, so combos may be left partly filled and the
// editor not begun. The form choices come through the editor, while the bookkeeping and region
// lists are read straight from their tables in ID order.
Status MasterDataDialog::prepare()
{
    auto forms = m_editor->formChoices();
    if (!forms)
        return forms.status();
    fillCombo(m_form, *forms);
    for (const auto &[combo, table] : {std::pair{m_bookkeeping, QStringLiteral("KONYVVEZ")}, std::pair{m_region, QStringLiteral("REGIO")}}) {
        // The table name comes only from the two fixed names in the pair list above.
        auto rows = m_global.database().query(QStringLiteral("select ID, NEV from %1 order by ID").arg(table));
        if (!rows)
            return rows.status();
        QList<QPair<int, QString>> list;
        while (rows.value().next())
            list << qMakePair(rows.value().value(0).toInt(), rows.value().value(1).toString());
        // readEnd reports any error that ended the row loop, so a failed read is not taken for a
        // short list.
        if (Status s = db::Database::readEnd(rows.value()); !s)
            return s;
        fillCombo(combo, list);
    }
    // Whether the region can be chosen is decided by the editor.
    m_region->setEnabled(m_editor->isRegionEnabled());
    // begin() must succeed before the row's values are loaded, because the dialog then edits that
    // row in place.
    if (Status s = m_editor->begin(); !s)
        return s;
    loadValues();
    m_texts.value(QStringLiteral("NEV"))->setFocus();
    return Status::ok();
}

// Copies the dataset row into the widgets.
void MasterDataDialog::loadValues()
{
    db::Dataset &row = m_global.tblIntezm();
    for (auto it = m_texts.constBegin(); it != m_texts.constEnd(); ++it)
        it.value()->setText(row.value(it.key()).toString());
    m_afavjog->setChecked(row.value(QStringLiteral("AFAVJOG")).toBool());
    for (QComboBox *combo : {m_form, m_bookkeeping, m_region}) {
        const QVariant id = row.value(combo->objectName());
        // A null id selects the blank item. An id that is not in the list makes findData return
        // -1, which max turns into 0. For example, REGIO_ID 7 with no region 7 shows as blank.
        combo->setCurrentIndex(id.isNull() ? 0 : std::max(0, combo->findData(id.toInt())));
    }
}

// Writes back only values that differ from the row, so untouched fields get no setValue call. An
// emptied text is stored as null, not as an empty string. For example, a null field left blank
// compares "" with "" and is not written.
void MasterDataDialog::storeValues()
{
    db::Dataset &row = m_global.tblIntezm();
    for (auto it = m_texts.constBegin(); it != m_texts.constEnd(); ++it) {
        const QString text = it.value()->text();
        if (text != row.value(it.key()).toString())
            row.setValue(it.key(), text.isEmpty() ? QVariant() : QVariant(text));
    }
    if (m_afavjog->isChecked() != row.value(QStringLiteral("AFAVJOG")).toBool())
        row.setValue(QStringLiteral("AFAVJOG"), m_afavjog->isChecked());
    for (QComboBox *combo : {m_form, m_bookkeeping, m_region})
        if (combo->currentData() != row.value(combo->objectName()))
            row.setValue(combo->objectName(), combo->currentData());
}

// storeValues runs first so the editor sees the widgets' contents. An error keeps the dialog open
// with its message. When no save happened, the dialog also stays open.
void MasterDataDialog::confirm()
{
    storeValues();
    bool saved = false;
    if (Status s = m_editor->confirm(m_global.dialogs(), &saved); !s) {
        m_global.dialogs().showError(s.message());
        return;
    }
    if (saved)
        accept();
}

} // namespace zorvat::app
