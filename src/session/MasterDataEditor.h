#pragma once

#include <core/Result.h>
#include <core/Session.h>
#include <core/UserDialogs.h>

#include <QList>
#include <QPair>
#include <functional>

namespace zorvat::db {
class Dataset;
class Database;
}

namespace zorvat::session {

/// The institution master-data window's rules: which forms of business may be chosen,
/// whether the region is asked for, and the checks of "Rendben" in their order.
/// It edits the current institution's row of the global data module directly.
class MasterDataEditor {
public:
    /// intezm: the current institution's row (positioned); afterSave: re-reads the scheme
    /// data modules' institution rows.
    MasterDataEditor(db::Database &database, db::Dataset &intezm, const ContractFlags &flags,
                     std::function<void()> afterSave = {});
    ~MasterDataEditor();

    /// The region lookup is used only for contracts of 2005.
    bool isRegionEnabled() const { return m_flags.is2005; }
    /// The forms of business that may be chosen (ID, NEV).
    Result<QList<QPair<int, QString>>> formChoices() const;
    /// IDs the form list is filtered to; empty: no filter.
    QList<int> formFilter() const;

    /// Puts the row into edit state.
    Status begin();
    /// "Rendben": the checks, the question "Minden adat megfelelő?", the region's maximum
    /// support rate copied, the save. A refusal (or any answer but Yes) leaves the row in
    /// edit state; *saved tells whether the window may close with OK.
    Status confirm(UserDialogs &dialogs, bool *saved);
    /// "Mégsem" or closing: discards the changes.
    void cancel();

    /// The checks alone (steps before the question), in their order.
    Status validate() const;

private:
    db::Database &m_database;
    db::Dataset &m_intezm;
    ContractFlags m_flags;
    std::function<void()> m_afterSave;
};

} // namespace zorvat::session
