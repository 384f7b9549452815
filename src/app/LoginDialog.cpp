/*
 * Implements the login dialog on top of a LoginController. The name combo is filled from the
 * controller's login names and preselected at the controller's index. The password field is masked
 * and capped at the controller's maximum length. OK runs check(), which hands the selected index
 * and the typed password to the controller and turns its outcome into accept, reject or nothing.
 * Cancel rejects directly.
 */
#include "LoginDialog.h"

#include <session/LoginController.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace zorvat::app {

LoginDialog::LoginDialog(session::LoginController &controller, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_controller(controller)
    , m_cbName(new QComboBox(this))
    , m_edtLoginPwd(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Bejelentkezés"));
    m_cbName->addItems(controller.loginNames());
    // The preselected index comes from the controller, so the combo order must match the order of
    // its loginNames().
    m_cbName->setCurrentIndex(controller.preselectedIndex());
    m_edtLoginPwd->setMaxLength(session::LoginController::maximumPasswordLength);
    m_edtLoginPwd->setEchoMode(QLineEdit::Password);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Login név:"), m_cbName);
    form->addRow(QStringLiteral("Login jelszó:"), m_edtLoginPwd);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &LoginDialog::check);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The dialog is fixed at its layout's size hint, but never narrower than 320 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
    // The name is usually preselected, so typing starts in the password field.
    m_edtLoginPwd->setFocus();
}

void LoginDialog::check()
{
    // The controller receives the combo position, not the displayed text. For example, index 2
    // means the third entry of loginNames().
    switch (m_controller.check(m_cbName->currentIndex(), m_edtLoginPwd->text())) {
    case session::LoginController::Outcome::Accepted:
    case session::LoginController::Outcome::NewPasswordRequired: // the main window asks for it
        accept();
        break;
    case session::LoginController::Outcome::Refused:
        // Rejecting makes MainWindow::runLogin return false, and the main window then closes
        // without any message.
        reject();
        break;
    case session::LoginController::Outcome::NoSelection:
        // NoSelection covers the case where no name is picked. The user can then choose a name and
        // press OK again.
        break; // the window stays open
    }
}

} // namespace zorvat::app
