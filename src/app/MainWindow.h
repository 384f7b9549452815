#pragma once

#include <QMainWindow>

class QLabel;
class QMenu;

namespace zorvat::db {
class GlobalData;
}

namespace zorvat::app {

/// The application's main window: who is logged in, which institution is current, the
/// version, and one menu per support scheme.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(db::GlobalData &global, QWidget *parent = nullptr);

    /// The version label's text and colour: the version, with the database name in front
    /// (in red) when the connected database is not exactly "ZRV2011".
    static QString versionLabelText(const QString &versionText, const QString &databaseName, bool *warn = nullptr);

private:
    void buildLabels();
    void buildMenus();
    void showAbout();

    db::GlobalData &m_global;
    QLabel *m_lbFeladat = nullptr;
    QLabel *m_lbIntezmeny = nullptr;
    QLabel *m_lbVersion = nullptr;
    QLabel *m_lbFelhaszn = nullptr;
};

} // namespace zorvat::app
