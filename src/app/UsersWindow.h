/*
 * Declares the user maintenance list and the single-user editor it opens. The list window owns the
 * session::UserAdministration and passes it by reference to each editor it runs, so an editor must
 * not outlive its list. Both windows report errors through the global data's dialogs.
 */
#pragma once

#include <core/Result.h>
#include <session/UserAdministration.h>

#include <QDialog>

class QTableView;
class QPushButton;

namespace zorvat::ui {
class DataGrid;
}

namespace zorvat::db {
class DatasetModel;
class GlobalData;
}

namespace zorvat::app {

/// "Felhasználók karbantartása": the users, with "Új...", "Módosít...", "Frissít", delete.
class UsersWindow : public QDialog {
    Q_OBJECT
public:
    explicit UsersWindow(db::GlobalData &global, QWidget *parent = nullptr);
    ~UsersWindow() override;

    // Opens the users dataset and syncs the grid to it. The status is returned for the caller to
    // report.
    Status prepare();

private:
    void addUser();
    void editUser();
    void removeUser();
    void refreshList();
    void runEditor();

    db::GlobalData &m_global;
    // It is declared after m_global and before m_model, so it is constructed before the model that
    // wraps its users dataset.
    session::UserAdministration m_admin;
    db::DatasetModel *m_model;
    ui::DataGrid *m_grid;
};

/// "Felhasználó-adatok karbantartása": one user's data; the password entries start empty.
class UserEditDialog : public QDialog {
    Q_OBJECT
public:
    UserEditDialog(session::UserAdministration &admin, db::GlobalData &global, QWidget *parent = nullptr);

private:
    void confirm();

    session::UserAdministration &m_admin;
    db::GlobalData &m_global;
    class QLineEdit *m_name;
    class QLineEdit *m_login;
    class QLineEdit *m_password;
    class QLineEdit *m_repeated;
    class QRadioButton *m_operator;
    class QRadioButton *m_supervisor;
    class QRadioButton *m_enabled;
    class QRadioButton *m_disabled;
    class QCheckBox *m_masterData;
    class QComboBox *m_firm;
};

} // namespace zorvat::app
