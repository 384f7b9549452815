#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;

namespace zorvat::ui {

/// A read-only check box of a CheckTableDialog: ticked and green when the check passed,
/// red otherwise.
struct CheckCell {
    QString name; ///< the box's object name
    QString text;
    bool passed = false;
};

/// What a CheckTableDialog shows: boxes above the table, then a small table with a caption
/// per row and a header per column, and one button.
struct CheckTable {
    QString caption;
    QList<CheckCell> above;
    QStringList columns;
    QList<QPair<QString, QList<CheckCell>>> rows;
    QString buttonCaption;
};

/// A dialog of checks that only shows their results: every box is read-only, its text
/// green when ticked and red otherwise. Its one button (also Enter and Esc) runs the
/// given action and closes the dialog.
class CheckTableDialog : public QDialog {
public:
    CheckTableDialog(const CheckTable &table, std::function<void()> action, QWidget *parent = nullptr);

    /// The box of that object name; nullptr when there is none.
    QCheckBox *box(const QString &name) const;
    /// Runs the action and closes the dialog (the button, Enter, Esc).
    void confirm();

protected:
    void reject() override;

private:
    std::function<void()> m_action;
    bool m_done = false;
};

} // namespace zorvat::ui
