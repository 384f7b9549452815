#pragma once

#include "Dataset.h"

#include <core/Result.h>
#include <core/UserDialogs.h>

#include <QList>
#include <QString>
#include <memory>

namespace zorvat::db {

class Database;

/// How a scheme data module opens and closes one of its datasets.
enum class DatasetTag {
    Other = 0,          ///< single-purpose: opened and closed by the code that uses it
    Institution = 1,    ///< data of the current institution (parameter IntId)
    SchemeLookup = 2,   ///< lookup table of the scheme, opened with the institution
    OnDemandLookup = 5, ///< lookup opened by the window that needs it
};

/// The data module of one support scheme: the current institution's full row
/// (qryIntezm) and the scheme's datasets, opened and closed for the current institution
/// by the main window. Schemes derive from it and add their datasets in the order they
/// are to be opened.
class SchemeDataModule {
public:
    SchemeDataModule(Database &database, UserDialogs &dialogs);
    virtual ~SchemeDataModule();
    SchemeDataModule(const SchemeDataModule &) = delete;
    SchemeDataModule &operator=(const SchemeDataModule &) = delete;

    Database &database() const { return m_database; }
    /// "select * from INTEZM where ID=:IntId": the current institution's row, editable.
    Dataset &qryIntezm() { return *m_qryIntezm; }

    /// Close qryIntezm.
    void closeIntezm();
    /// Close qryIntezm, set IntId to the institution and open it again.
    Status reopenIntezm(int institutionId);
    /// Opens every Institution dataset with IntId = the institution and every SchemeLookup
    /// dataset, in the order they were added, under the "Program status" box.
    Status openForInstitution(int institutionId);
    /// Closes every Institution, SchemeLookup and OnDemandLookup dataset.
    void closeForInstitution();

    /// Adds a dataset owned by the module, with its tag. Returns it for configuration.
    Dataset &addDataset(const QString &name, DatasetTag tag);
    /// A dataset added under that name (case-insensitive); nullptr when there is none.
    Dataset *dataset(const QString &name) const;
    DatasetTag tagOf(const QString &name) const;
    QStringList datasetNames() const;

protected:
    /// Runs before the datasets are opened for an institution (a module may set further
    /// parameters here).
    virtual void beforeOpenForInstitution(int institutionId) {}

private:
    struct Entry {
        QString name;
        DatasetTag tag;
        std::unique_ptr<Dataset> dataset;
    };

    Database &m_database;
    UserDialogs &m_dialogs;
    std::unique_ptr<Dataset> m_qryIntezm;
    std::vector<Entry> m_entries;
};

} // namespace zorvat::db
