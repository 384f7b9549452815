/*
 * Shows institutions in a read-only grid and lets the user pick one or edit its master data. A
 * session::InstitutionList supplies the institutions dataset, and a DatasetModel wraps it for the
 * QTableView. The caller builds the window, calls prepare() to run the list's query and select its
 * current row, and then calls exec(). Double-click or the default button runs choose, which asks
 * the list to accept the current row and keeps its name. The second button runs the caller's
 * master-data callback and then rereads the list, keeping the same row.
 */
#include "InstitutionListWindow.h"

#include "GridBinding.h"

#include <db/DatasetModel.h>
#include <db/DatasetRow.h>
#include <db/GlobalData.h>

#include <QBrush>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace zorvat::app {

InstitutionListWindow::InstitutionListWindow(db::GlobalData &global, int firmId, std::function<void()> openMasterData, QWidget *parent)
    : QDialog(parent)
    , m_global(global)
    , m_list(global.database(), global.session(), firmId)
    , m_openMasterData(std::move(openMasterData))
    , m_model(new db::DatasetModel(m_list.institutions(), this))
    , m_grid(new QTableView(this))
{
    setWindowTitle(QStringLiteral("Intézmények"));
    resize(900, 560);
    // The Enabled entry has no caption but sits in the column set. Entries whose fourth member is
    // true are flagged differently from the first four.
    m_model->setColumns({{QStringLiteral("NEV"), QStringLiteral("Név")},
                         {QStringLiteral("ID"), QStringLiteral("ID")},
                         {QStringLiteral("VAROS"), QStringLiteral("Város")},
                         {QStringLiteral("SZERZSZ4"), QStringLiteral("Program #1 (1, 4)")},
                         {QStringLiteral("SZERZSZ2"), QStringLiteral("Program #2 (1, 2, 4)")},
                         {QStringLiteral("SZERZSZ31"), QStringLiteral("Program #2 (2.3)")},
                         {QStringLiteral("SZERZSZ33"), QStringLiteral("Program #3"), {}, true},
                         {QStringLiteral("SZERZSZ4"), QStringLiteral("Program #4"), {}, true},
                         {QStringLiteral("Enabled"), QString(), {}, true}});
    // A row whose Enabled value converts to false, including a null value, gets a light grey
    // brush. An invalid QVariant leaves the view's default text colour.
    m_model->setRowRole(Qt::ForegroundRole, [](const db::DatasetRow &row) {
        return row.value(QStringLiteral("Enabled")).toBool() ? QVariant() : QVariant(QBrush(QColor(192, 192, 192)));
    });
    // bindGrid makes the grid selection move the dataset's current row. This is why choose() can
    // read the chosen row straight from the dataset rather than from the view.
    bindGrid(m_grid, m_model);
    connect(m_grid, &QTableView::doubleClicked, this, &InstitutionListWindow::choose);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *select = buttons->addButton(QStringLiteral("Kiválaszt"), QDialogButtonBox::AcceptRole);
    QPushButton *modify = buttons->addButton(QStringLiteral("Módosít"), QDialogButtonBox::ActionRole);
    select->setDefault(true);
    connect(select, &QPushButton::clicked, this, &InstitutionListWindow::choose);
    connect(modify, &QPushButton::clicked, this, &InstitutionListWindow::modify);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(buttons);
}

InstitutionListWindow::~InstitutionListWindow()
{
    // The dataset belongs to m_list rather than to the model, so it is closed explicitly when the
    // window goes away.
    m_list.institutions().close();
}

Status InstitutionListWindow::prepare()
{
    // The override cursor is pushed and popped around the query with no return in between, so the
    // cursor stack stays balanced even when prepare fails.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const Status s = m_list.prepare();
    QGuiApplication::restoreOverrideCursor();
    // The query may leave the dataset on a different row, so the grid is resynced whatever the
    // status.
    syncGridToDataset(m_grid, m_model);
    return s;
}

void InstitutionListWindow::choose()
{
    // A refused choice shows the list's message and leaves the dialog open for another pick.
    if (Status s = m_list.choose(); !s) {
        m_global.dialogs().showError(s.message());
        return;
    }
    // The name is read only after choose succeeded. MainWindow hands chosenName() to
    // selectInstitution.
    m_chosenName = m_list.institutions().value(QStringLiteral("NEV")).toString();
    accept();
}

void InstitutionListWindow::modify()
{
    // The callback is optional; an empty std::function is skipped.
    if (m_openMasterData)
        m_openMasterData();
    // The master-data edit may change the rows, so they are reread keeping the current row. The
    // grid is resynced even after an error.
    if (Status s = m_list.refreshKeepingRow(); !s)
        m_global.dialogs().showError(s.message());
    syncGridToDataset(m_grid, m_model);
}

} // namespace zorvat::app
