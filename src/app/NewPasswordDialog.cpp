/*
 * Asks a user who has no stored password for a new one, typed twice. Both texts go to
 * LoginController::setNewPassword, which decides whether they are acceptable. On a refusal, its
 * message is shown, focus moves to the repeat field and the dialog stays open; success accepts.
 * The window flags keep only the title bar, without its usual buttons, so the user leaves through
 * OK or Mégsem.
 */
#include "NewPasswordDialog.h"

#include <core/UserDialogs.h>
#include <session/LoginController.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvat::app {

NewPasswordDialog::NewPasswordDialog(session::LoginController &controller, UserDialogs &dialogs, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_controller(controller)
    , m_dialogs(dialogs)
    , m_password(new QLineEdit(this))
    , m_repeated(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Új jelszó"));
    for (QLineEdit *e : {m_password, m_repeated}) {
        e->setEchoMode(QLineEdit::Password);
        // The input limit is taken from the controller's own constant, so the edit stops at the
        // same length the controller enforces.
        e->setMaxLength(session::LoginController::maximumPasswordLength);
    }
    auto *text = new QLabel(QStringLiteral("Önnek még nincs jelszava. A továbblépéshez adjon meg egy jelszót!"), this);
    text->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Jelszó (4-8 kar.):"), m_password);
    form->addRow(QStringLiteral("ismét:"), m_repeated);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &NewPasswordDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The size is fixed, at least 340 pixels wide, and otherwise as large as the layout needs.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
    m_password->setFocus();
}

void NewPasswordDialog::confirm()
{
    if (Status s = m_controller.setNewPassword(m_password->text(), m_repeated->text()); !s) {
        m_dialogs.showError(s.message());
        m_repeated->setFocus();
        return;
    }
    accept();
}

} // namespace zorvat::app
