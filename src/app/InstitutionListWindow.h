#pragma once

#include <core/Result.h>
#include <session/InstitutionList.h>

#include <QDialog>
#include <functional>

class QTableView;

namespace zorvat::db {
class DatasetModel;
class GlobalData;
}

namespace zorvat::app {

/// "Intézmények": the institutions by name; those of other firms are drawn in silver and
/// cannot be chosen (except by user 1).
class InstitutionListWindow : public QDialog {
    Q_OBJECT
public:
    InstitutionListWindow(db::GlobalData &global, int firmId, std::function<void()> openMasterData, QWidget *parent = nullptr);
    ~InstitutionListWindow() override;

    Status prepare();
    /// The name of the chosen institution (after OK).
    const QString &chosenName() const { return m_chosenName; }
    QTableView *grid() const { return m_grid; }

private:
    void choose();
    void modify();

    db::GlobalData &m_global;
    session::InstitutionList m_list;
    std::function<void()> m_openMasterData;
    db::DatasetModel *m_model;
    QTableView *m_grid;
    QString m_chosenName;
};

} // namespace zorvat::app
