#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace zorvat::session {
class LoginController;
}

namespace zorvat::app {

/// "Bejelentkezés": a login name from the list and its password. Accepted only when
/// the password matches (or the user has none yet: the caller then has a new one set);
/// a wrong password or a disabled user closes the window as Cancel, without a message.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(session::LoginController &controller, QWidget *parent = nullptr);

    QComboBox *nameBox() const { return m_cbName; }
    QLineEdit *passwordEdit() const { return m_edtLoginPwd; }

private:
    void check();

    session::LoginController &m_controller;
    QComboBox *m_cbName;
    QLineEdit *m_edtLoginPwd;
};

} // namespace zorvat::app
