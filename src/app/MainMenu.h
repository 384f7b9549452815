#pragma once

#include <QList>
#include <QString>

namespace zorvat::app {

/// One entry of the main menu tree.
struct MenuItem {
    QString caption;
    /// The command the item runs (see Commands.h); empty: none.
    QString command;
    /// Passed to the command (scheme mode, summary tag, ...).
    int tag = 0;
    bool hidden = false;
    bool separator = false;
    /// The object name of a menu the main window switches (mniProgram1, ...).
    QString name;
    QList<MenuItem> children;
};

/// The whole menu tree of the main window, as data: captions exactly as the users know
/// them, the command of each item, hidden items marked.
QList<MenuItem> mainMenuTree();

/// Names of the scheme menus.
namespace menus {
inline const QString program1 = QStringLiteral("mniProgram1");
inline const QString program21 = QStringLiteral("mniProgram21");
inline const QString program22 = QStringLiteral("mniProgram22");
inline const QString program3 = QStringLiteral("mniProgram3");
inline const QString program1Volt = QStringLiteral("mniProgram4");
inline const QString users = QStringLiteral("mniFelhasznalok");
} // namespace menus

} // namespace zorvat::app
