#pragma once

#include <core/Result.h>
#include <core/UserDialogs.h>
#include <db/SchemeDataModule.h>

namespace zorvat::p1volt {

/// The data module of Program #1Volt (TdmMain1S): the current institution's row
/// (qryIntezm) with its save rule, and the scheme's lookups.
///
/// Saving qryIntezm sets to 0 every amount whose yes/no question is answered no:
/// VIFIZOSSZ without VOLTVIFIZ, MPATAMOSSZ without VOLTMPATAM, SZKTERITOSSZ without
/// VOLTSZKTERIT.
///
/// Datasets, in the order openForInstitution() opens them (each an ID/NEV list in ID
/// order): tblETKMOD, tblGYKSZOLGMOD, tblVEGZETTSEG, tblSZALLMOD, tblMEGALLAPMOD,
/// tblDOLGMINOS, tblSPECOKTTIP, tblISKRGYKF and tblAFAVT (DT_KODOK group 15, with
/// SORSZAM), all SchemeLookup; tblTANMTIP and tblTULAJDONTIP are OnDemandLookup: the
/// workshop window opens them when they are closed and closes them again if it did.
class P1VoltDataModule : public db::SchemeDataModule {
public:
    P1VoltDataModule(db::Database &database, UserDialogs &dialogs);
    ~P1VoltDataModule() override;

    /// The institution the datasets were last opened for; -1 before the first opening.
    int institutionId() const { return m_institutionId; }

    /// The names of the lookup datasets, in their opening order.
    static QStringList lookupNames();

protected:
    void beforeOpenForInstitution(int institutionId) override { m_institutionId = institutionId; }

private:
    int m_institutionId = -1;
};

/// qryIntezm's save rule, on any dataset over INTEZM rows.
void zeroAmountsOfUnansweredQuestions(db::Dataset &intezm);

} // namespace zorvat::p1volt
