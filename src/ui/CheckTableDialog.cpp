/*
 * Builds a modal dialog that only displays pass/fail results: optional boxes above, then a grid
 * with row captions in column 0 and column headers in row 0, with a locked check box in each cell.
 * The single button is the default, so clicking it, pressing Enter or pressing Esc all lead to
 * confirm(). confirm() runs the stored action at most once and then accepts.
 */
#include "CheckTableDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zorvat::ui {

namespace {

QCheckBox *checkBox(const CheckCell &cell, QWidget *parent)
{
    auto *box = new QCheckBox(cell.text, parent);
    box->setObjectName(cell.name);
    box->setChecked(cell.passed);
    // Read-only: neither the mouse nor the keyboard changes it.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    const bool passed = cell.passed;
    // Code or the keyboard can still fire toggled, so the handler snaps the box back to its
    // result. The blocker keeps that reset from firing toggled again.
    QObject::connect(box, &QCheckBox::toggled, box, [box, passed] {
        const QSignalBlocker blocker(box);
        box->setChecked(passed);
    });
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, cell.passed ? QColor(0, 128, 0) : QColor(192, 0, 0));
    box->setPalette(palette);
    return box;
}

} // namespace

CheckTableDialog::CheckTableDialog(const CheckTable &table, std::function<void()> action, QWidget *parent)
    : QDialog(parent), m_action(std::move(action))
{
    setWindowTitle(table.caption);
    auto *layout = new QVBoxLayout(this);
    for (const CheckCell &cell : table.above)
        layout->addWidget(checkBox(cell, this));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    for (int c = 0; c < table.columns.size(); ++c)
        grid->addWidget(new QLabel(table.columns[c], this), 0, c + 1);
    for (int r = 0; r < table.rows.size(); ++r) {
        grid->addWidget(new QLabel(table.rows[r].first, this), r + 1, 0);
        for (int c = 0; c < table.rows[r].second.size(); ++c)
            grid->addWidget(checkBox(table.rows[r].second[c], this), r + 1, c + 1);
    }
    layout->addLayout(grid);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(table.buttonCaption, QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CheckTableDialog::confirm);
    layout->addWidget(buttons);
}

QCheckBox *CheckTableDialog::box(const QString &name) const
{
    return findChild<QCheckBox *>(name);
}

void CheckTableDialog::confirm()
{
    // m_done makes the action run only once, even if confirm() is reached a second time.
    if (!m_done) {
        m_done = true;
        if (m_action)
            m_action();
    }
    QDialog::accept();
}

void CheckTableDialog::reject()
{
    // Esc and closing the window (both reach reject()) therefore also run the action and end with
    // Accepted rather than Rejected.
    confirm();
}

} // namespace zorvat::ui
