/*
 * Shows a notes controller's dataset in a grid, the current note's explanation under it, and
 * buttons to view a note, print it, print all and close. The constructor hands the controller this
 * window's progress window, the opener and the printer. When the current row moves, the
 * explanation is refreshed. The result of each action goes through report, which stays silent on
 * success.
 */
#include "NotesListWindow.h"

#include "DataGrid.h"

#include <core/UserDialogs.h>
#include <db/Dataset.h>
#include <db/DatasetModel.h>
#include <docgen/NotesListController.h>

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvat::ui {

NotesListWindow::NotesListWindow(docgen::NotesListController &controller, UserDialogs &dialogs,
                                 DocumentOpener &opener, DocumentPrinter &printer, QWidget *owner)
    : QDialog(owner), m_controller(controller), m_dialogs(dialogs), m_progress(this)
{
    setWindowTitle(controller.declaration().caption);
    resize(820, 480);
    m_controller.setProgress(&m_progress);
    m_controller.setOpener(&opener);
    m_controller.setPrinter(&printer);

    m_model = new db::DatasetModel(controller.notes(), this);
    m_model->setColumns(controller.declaration().columns);
    // Rows are coloured only when the declaration has a tone function: Settled is dark green, Open
    // red, and Plain gets a null QVariant, which leaves the default colour.
    if (const auto &tone = controller.declaration().tone)
        m_model->setRowRole(Qt::ForegroundRole, [tone](const db::DatasetRow &note) -> QVariant {
            switch (tone(note)) {
            case docgen::NoteTone::Settled: return QColor(Qt::darkGreen);
            case docgen::NoteTone::Open: return QColor(Qt::red);
            case docgen::NoteTone::Plain: break;
            }
            return {};
        });
    m_grid = new DataGrid(this);
    m_grid->setDatasetModel(m_model);

    auto *caption = new QLabel(controller.declaration().explanationCaption, this);
    m_explanation = new QPlainTextEdit(this);
    m_explanation->setReadOnly(true);
    // At most six lines of the dialog's font high.
    m_explanation->setMaximumHeight(fontMetrics().height() * 6);

    m_view = new QPushButton(QStringLiteral("Megnéz (nyomtatási kép)"), this);
    m_print = new QPushButton(QStringLiteral("Nyomtat"), this);
    m_printAll = new QPushButton(controller.declaration().printAllCaption, this);
    m_close = new QPushButton(QStringLiteral("Bezár"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_view);
    buttons->addWidget(m_print);
    buttons->addWidget(m_printAll);
    buttons->addStretch();
    buttons->addWidget(m_close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(caption);
    layout->addWidget(m_explanation);
    layout->addLayout(buttons);

    connect(m_model, &db::DatasetModel::currentRowChanged, this, &NotesListWindow::showExplanation);
    connect(m_view, &QPushButton::clicked, this, &NotesListWindow::view);
    connect(m_print, &QPushButton::clicked, this, &NotesListWindow::print);
    connect(m_printAll, &QPushButton::clicked, this, &NotesListWindow::printAll);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // Filled once here for the row current at start, since no row change has been signalled yet.
    showExplanation();
}

NotesListWindow::~NotesListWindow()
{
    // m_progress is destroyed with this window while the controller may outlive it, so the
    // controller must not keep pointing at it.
    m_controller.setProgress(nullptr);
}

void NotesListWindow::showExplanation()
{
    m_explanation->setPlainText(m_controller.explanation());
}

void NotesListWindow::report(const Status &status)
{
    // A failure after the user stopped the work is shown as information, any other failure as an
    // error.
    if (status)
        return;
    if (m_controller.wasCancelled())
        m_dialogs.showInformation(status.message());
    else
        m_dialogs.showError(status.message());
}

void NotesListWindow::view()
{
    report(m_controller.viewCurrent().status());
}

void NotesListWindow::print()
{
    report(m_controller.printCurrent().status());
}

void NotesListWindow::printAll()
{
    // The list stays as it is while every note is printed; the first note is current after.
    m_grid->setUpdatesEnabled(false);
    const Result<QStringList> printed = m_controller.printAll();
    // Updates come back on before the explanation and the message, so the grid repaints with the
    // row that printAll left current.
    m_grid->setUpdatesEnabled(true);
    showExplanation();
    report(printed.status());
}

} // namespace zorvat::ui
