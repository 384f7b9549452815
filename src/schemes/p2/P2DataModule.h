#pragma once

#include "P2Mode.h"

#include <core/Result.h>
#include <core/UserDialogs.h>
#include <db/SchemeDataModule.h>

#include <functional>

namespace zorvat::p2 {

/// The data module of Program #2 and Program #2 (2.3) (TdmMain2S): the current
/// institution's row (qryIntezm, with the columns of both suffixes) and the scheme's code
/// lists, opened for the current institution by the main window. Every dataset below is
/// a SchemeLookup, opened by openForInstitution() in this order:
///
/// | dataset          | rows                                       |
/// |------------------|--------------------------------------------|
/// | tblMEGALLMOD     | P2_KODOK group 1: finding reasons          |
/// | tblFTER          | P2_FTER: development areas                 |
/// | tblNyelv         | P2_KODOK group 3: languages                |
/// | tblSZLAKAPCS     | P2_KODOK group 2: acceptance of a cost     |
/// | tblBIZBESELT     | P2_KODOK group 4: document deviations      |
/// | tblELKNYILVMOD   | DT_KODOK group 10                          |
/// | tblSZLAELTOK     | DT_KODOK group 6                           |
/// | tblAFAVT         | DT_KODOK group 15                          |
///
/// The windows open their own lists with the same SQL (codeListSql()), so that a window
/// works whether or not the module is open.
class P2DataModule : public db::SchemeDataModule {
public:
    P2DataModule(db::Database &database, UserDialogs &dialogs);
    ~P2DataModule() override;

    /// The institution the datasets were last opened for; -1 before the first opening.
    int institutionId() const { return m_institutionId; }

    /// "select * from TABLE where CSOPORT=GROUP order by ID".
    static QString codeListSql(const QString &table, int group);

    /// Recomputes the institution's settlement lines of a mode (recalcP21_EBEV /
    /// recalcP22_EBEV).
    Status recalculate(const P2Mode &mode, int institutionId);

    /// A column of the current institution's row in the mode ("P2_ELFOGESZKERTEK2" →
    /// "P2_ELFOGESZKERTEK31" in mode 2), read from qryIntezm when it is open on the
    /// institution, else from the database.
    Result<QVariant> institutionValue(const P2Mode &mode, const QString &schemeTwoColumn, int institutionId);

    /// The support due after inspection of a mode (RecalcDueSupport, see
    /// p2::recalcDueSupport) for the institution, under the status box "Arány
    /// újraszámítás..." (hidden also on failure); afterwards every open module's
    /// institution row is read again (setAfterRecalculation), or this module's own.
    Status recalcDueSupport(const P2Mode &mode, int institutionId);
    /// What re-reads the institution rows of every open data module after a recalculation.
    void setAfterRecalculation(std::function<Status()> reread) { m_afterRecalculation = std::move(reread); }

protected:
    void beforeOpenForInstitution(int institutionId) override { m_institutionId = institutionId; }

private:
    int m_institutionId = -1;
    UserDialogs &m_dialogs;
    std::function<Status()> m_afterRecalculation;
};

} // namespace zorvat::p2
