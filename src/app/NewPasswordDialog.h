#pragma once

#include <QDialog>

class QLineEdit;

namespace zorvat {
class UserDialogs;
}

namespace zorvat::session {
class LoginController;
}

namespace zorvat::app {

/// "Új jelszó": a user who logged in without a stored password sets one (4 to 8
/// characters, typed twice) before the program goes on. Cancel ends the login.
class NewPasswordDialog : public QDialog {
    Q_OBJECT
public:
    NewPasswordDialog(session::LoginController &controller, UserDialogs &dialogs, QWidget *parent = nullptr);

    QLineEdit *passwordEdit() const { return m_password; }
    QLineEdit *repeatedEdit() const { return m_repeated; }

private:
    void confirm();

    session::LoginController &m_controller;
    UserDialogs &m_dialogs;
    QLineEdit *m_password;
    QLineEdit *m_repeated;
};

} // namespace zorvat::app
