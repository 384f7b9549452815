/*
 * Implements the user maintenance list and the editor it opens, both working on one
 * session::UserAdministration owned by the list window. The list shows the administration's users
 * dataset through a DatasetModel bound to a DataGrid. Add, edit and delete call startNew,
 * startEdit and remove. After the editor, a refresh or a successful search, the grid is synced to
 * the dataset's current record. The editor fills its fields from the current record, writes them
 * back on OK, and passes both password entries to save. Any other way of closing the editor makes
 * the list cancel the pending record.
 */
#include "UsersWindow.h"

#include "GridBinding.h"

#include <core/TextHelpers.h>
#include <db/DatasetModel.h>
#include <db/GlobalData.h>
#include <ui/DataGrid.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace zorvat::app {

// Members are initialised in declaration order. m_admin is built from the global database before
// m_model, which wraps m_admin's users dataset.
UsersWindow::UsersWindow(db::GlobalData &global, QWidget *parent)
    : QDialog(parent)
    , m_global(global)
    , m_admin(global.database())
    , m_model(new db::DatasetModel(m_admin.users(), this))
    , m_grid(new ui::DataGrid(this))
{
    setWindowTitle(QStringLiteral("Felhasználók karbantartása"));
    m_grid->setObjectName(QStringLiteral("grdUsers"));
    // Typing in the list searches the names, whichever column has the focus.
    m_grid->setSearchHandler([this](const QString &text) {
        const bool found = m_admin.search(text);
        if (found)
            syncGridToDataset(m_grid, m_model);
        return found;
    });
    resize(760, 420);
    // The first string of each pair is the dataset field, the same name used with value elsewhere.
    // The second is the column caption.
    m_model->setColumns({{QStringLiteral("ID"), QStringLiteral("Azonosító")},
                         {QStringLiteral("NEV"), QStringLiteral("Név")},
                         {QStringLiteral("LOGINNEV"), QStringLiteral("Loginnév")},
                         {QStringLiteral("ENGEDELYEZETT"), QStringLiteral("Engedélyezett")},
                         {QStringLiteral("TMODOSITO"), QStringLiteral("Törzsadat módosító")}});
    bindGrid(m_grid, m_model);
    // A double-click takes the same path as "Módosít...", including the check for an empty list.
    connect(m_grid, &QTableView::doubleClicked, this, &UsersWindow::editUser);

    auto *bar = new QHBoxLayout;
    // Each button is made non-autodefault, so pressing Enter in the window does not click
    // whichever button has focus. The button is returned so that a tooltip can be added, as for
    // "Törlés".
    auto button = [&](const QString &caption, auto slot) {
        auto *b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("Új..."), &UsersWindow::addUser);
    button(QStringLiteral("Módosít..."), &UsersWindow::editUser);
    button(QStringLiteral("Törlés"), &UsersWindow::removeUser)->setToolTip(QStringLiteral("A kijelölt felhasználó törlése"));
    button(QStringLiteral("Frissít"), &UsersWindow::refreshList);
    bar->addStretch();
    // "Kilépés" calls reject, closing the window the same way Escape does.
    button(QStringLiteral("Kilépés"), &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid);
}

UsersWindow::~UsersWindow()
{
    m_admin.close(); // an unsaved record is discarded with the list
}

Status UsersWindow::prepare()
{
    // The grid is synced even when open fails, and the status goes back to the caller to report.
    const Status s = m_admin.open();
    syncGridToDataset(m_grid, m_model);
    return s;
}

void UsersWindow::runEditor()
{
    UserEditDialog editor(m_admin, m_global, this);
    // Any result other than Accepted cancels the record started by startNew or startEdit; this
    // covers "Mégsem", Escape and the title bar. On OK, confirm has already saved. The grid is
    // synced in both cases, so the selection follows the current record.
    if (editor.exec() != QDialog::Accepted)
        m_admin.cancel();
    syncGridToDataset(m_grid, m_model);
}

void UsersWindow::addUser()
{
    // If startNew fails, the error is shown and no editor opens, so runEditor's cancel is never
    // reached.
    if (Status s = m_admin.startNew(); !s) {
        m_global.dialogs().showError(s.message());
        return;
    }
    runEditor();
}

void UsersWindow::editUser()
{
    // An empty list has no current record to edit, so the call returns silently without a message.
    if (m_admin.users().isEmpty())
        return;
    if (Status s = m_admin.startEdit(); !s) {
        m_global.dialogs().showError(s.message());
        return;
    }
    runEditor();
}

void UsersWindow::removeUser()
{
    if (m_admin.users().isEmpty())
        return;
    // Any answer other than Yes leaves the record untouched.
    if (m_global.dialogs().ask(QStringLiteral("Törli a rekordot?")) != Answer::Yes)
        return;
    if (Status s = m_admin.remove(); !s)
        m_global.dialogs().showError(s.message());
}

void UsersWindow::refreshList()
{
    // The grid is synced even after a failed refresh, so it matches whatever the dataset now
    // holds.
    if (Status s = m_admin.refresh(); !s)
        m_global.dialogs().showError(s.message());
    syncGridToDataset(m_grid, m_model);
}

UserEditDialog::UserEditDialog(session::UserAdministration &admin, db::GlobalData &global, QWidget *parent)
    : QDialog(parent)
    , m_admin(admin)
    , m_global(global)
    , m_name(new QLineEdit(this))
    , m_login(new QLineEdit(this))
    , m_password(new QLineEdit(this))
    , m_repeated(new QLineEdit(this))
    , m_operator(new QRadioButton(QStringLiteral("Operátor"), this))
    , m_supervisor(new QRadioButton(QStringLiteral("Supervisor"), this))
    , m_enabled(new QRadioButton(QStringLiteral("Igen"), this))
    , m_disabled(new QRadioButton(QStringLiteral("Nem"), this))
    , m_masterData(new QCheckBox(QStringLiteral("Törzsadat módosító"), this))
    , m_firm(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("Felhasználó-adatok karbantartása"));
    // Every field is read from the dataset's current record, which startNew or startEdit has just
    // prepared.
    db::Dataset &users = admin.users();
    // The login's limit of 8 is the same one the command-line "users add" checks.
    m_name->setMaxLength(30);
    m_name->setText(users.value(QStringLiteral("NEV")).toString());
    m_login->setMaxLength(8);
    m_login->setText(users.value(QStringLiteral("LOGINNEV")).toString());
    for (QLineEdit *e : {m_password, m_repeated}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(session::UserAdministration::maximumPasswordLength);
    }
    // Empty entries keep a stored password; a user without one must be given one.
    if (users.state() == db::DatasetState::Edit && !trimSpaces(users.value(QStringLiteral("LOGIN_PWD")).toString()).isEmpty())
        m_password->setPlaceholderText(QStringLiteral("változatlan"));
    auto *rights = new QButtonGroup(this);
    rights->addButton(m_operator);
    rights->addButton(m_supervisor);
    (users.value(QStringLiteral("JOG")).toInt() == 1 ? m_supervisor : m_operator)->setChecked(true);
    auto *enabled = new QButtonGroup(this);
    enabled->addButton(m_enabled);
    enabled->addButton(m_disabled);
    (users.value(QStringLiteral("ENGEDELYEZETT")).toBool() ? m_enabled : m_disabled)->setChecked(true);
    m_masterData->setChecked(users.value(QStringLiteral("TMODOSITO")).toBool());
    // If firms yields nothing, the combo stays empty. Each item shows "name (id)" and stores the
    // id as its data, which confirm writes back as CEG_ID.
    if (auto firms = admin.firms()) {
        for (const auto &[id, name] : *firms)
            m_firm->addItem(QStringLiteral("%1 (%2)").arg(name).arg(id), id);
    }
    // When CEG_ID matches no item, findData returns -1, which leaves the combo with no selection.
    // In that case currentData gives an empty value on confirm.
    m_firm->setCurrentIndex(m_firm->findData(users.value(QStringLiteral("CEG_ID")).toInt()));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Név:"), m_name);
    form->addRow(QStringLiteral("Login név:"), m_login);
    form->addRow(QStringLiteral("Jelszó (4-8 kar.):"), m_password);
    form->addRow(QStringLiteral("ismét:"), m_repeated);
    auto *rightRow = new QHBoxLayout;
    rightRow->addWidget(m_operator);
    rightRow->addWidget(m_supervisor);
    form->addRow(QStringLiteral("Jogosultság:"), rightRow);
    auto *enabledRow = new QHBoxLayout;
    enabledRow->addWidget(m_enabled);
    enabledRow->addWidget(m_disabled);
    form->addRow(QStringLiteral("Engedélyezett?:"), enabledRow);
    form->addRow(QString(), m_masterData);
    form->addRow(QStringLiteral("Cég:"), m_firm);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    // OK runs confirm rather than accept, so the dialog closes only after a successful save.
    connect(ok, &QPushButton::clicked, this, &UserEditDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    m_name->setFocus();
}

void UserEditDialog::confirm()
{
    db::Dataset &users = m_admin.users();
    // The fields are written into the record before save. If the save fails, they stay in the
    // record and the dialog stays open for correction.
    users.setValue(QStringLiteral("NEV"), m_name->text());
    users.setValue(QStringLiteral("LOGINNEV"), m_login->text());
    users.setValue(QStringLiteral("JOG"), m_supervisor->isChecked() ? 1 : 0);
    users.setValue(QStringLiteral("ENGEDELYEZETT"), m_enabled->isChecked());
    users.setValue(QStringLiteral("TMODOSITO"), m_masterData->isChecked());
    users.setValue(QStringLiteral("CEG_ID"), m_firm->currentData());
    if (Status s = m_admin.save(m_password->text(), m_repeated->text()); !s) {
        m_global.dialogs().showError(s.message());
        // Focus moves to the repeat entry only when the error is exactly the password rule
        // message. Other errors leave the focus where it was.
        if (s.message() == session::UserAdministration::passwordRuleMessage())
            m_repeated->setFocus();
        return;
    }
    accept();
}

} // namespace zorvat::app
