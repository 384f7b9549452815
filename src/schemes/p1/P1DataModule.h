#pragma once

#include "Code.h"
#include "P1Codes.h"

#include <core/Result.h>
#include <core/UserDialogs.h>

#include <functional>
#include <db/SchemeDataModule.h>

#include <QList>

namespace zorvat::p1 {

/// What the headcount check decided.
struct HeadcountCheck {
    bool proceed = true;         ///< false: the caller stops (the message was shown)
    qint64 tableOneTotal = 0;    ///< TAM1 + TAM2 + TAM3 over headcount table I
    qint64 tableTwoTotal = 0;    ///< LETSZ1 + LETSZ2 + LETSZ3 over headcount table II
};

/// The data module of Program #1: the current institution's row (qryIntezm), the
/// scheme's code lists, the single-asset query and the scheme-wide checks that the
/// Program #1 windows and reports share.
///
/// Datasets, in the order openForInstitution() opens them:
/// - qryGetAVB (single-purpose): one asset by "IntId" and "AvbSzam"; its IntId is set
///   to the institution before the code lists open, a window sets AvbSzam and opens it;
/// - the code lists, all SchemeLookup: tblKOZBTIP (group 1) ... tblESZKBIZT (group 18),
///   each "the whole DT_KODOK filtered on its group" in ascending ID order (group 16 has
///   none), then tblESZKBEAZ and tblESZKHIANY.
/// The module has no Institution-tagged dataset: the windows open their own queries.
///
///     P1DataModule p1(db, dialogs);
///     p1.reopenIntezm(id);
///     p1.openForInstitution(id);
///     auto reasons = p1.codesOfGroup(CodeGroup::ClassificationReason);
///     auto check = p1.checkHeadcountTotals(id);
///     if (check && !check->proceed)
///         return;            // the message has been shown
class P1DataModule : public db::SchemeDataModule {
public:
    P1DataModule(db::Database &database, UserDialogs &dialogs);
    ~P1DataModule() override;

    /// The institution the datasets were last opened for; -1 before the first opening.
    int institutionId() const { return m_institutionId; }

    /// "select * from DT_AVB where INTEZM_ID=:IntId and AVBSZAM=:AvbSzam".
    db::Dataset &qryGetAVB() { return *m_qryGetAVB; }
    /// The dataset of a code group; nullptr for group 16, which has none.
    db::Dataset *codeDataset(CodeGroup group) const;
    db::Dataset &tblESZKBEAZ() { return *m_tblEszkbeaz; }
    db::Dataset &tblESZKHIANY() { return *m_tblEszkhiany; }

    // --- Code table (read from the database at every call) ---------------------------------
    /// The codes of a group in ascending ID order: the items of its check lists.
    Result<QList<Code>> codesOfGroup(CodeGroup group) const;
    /// The name of a code; empty when there is no such code.
    Result<QString> codeName(int codeId) const;
    /// The stored bit set of the checked codes of a group (see CodeBits.h).
    Result<int> bitsFromCodes(CodeGroup group, const QList<int> &checked) const;
    /// The checked codes of a stored bit set, in ascending ID order.
    Result<QList<int>> codesFromBits(CodeGroup group, int bits) const;

    // --- Checks ------------------------------------------------------------------------------
    /// Compares the headcount tables I and II. For a business organisation that has filled
    /// in table II, the column totals are compared pairwise (TAM1 with LETSZ1, ...); at a
    /// difference the error "A két létszám részletező (I. és II.) összesenje nem azonos.
    /// JAVÍTSA!" is shown and the work stops, except for institution 79, where it goes on
    /// after the message. Schools, and organisations without table II rows, always go on.
    Result<HeadcountCheck> checkHeadcountTotals(int institutionId);
    /// True when the institution has support targets and every one of them has ended.
    Result<bool> allTrainingTargetsEnded(int institutionId) const;
    /// The number of assets the inspection has not settled yet.
    Result<int> unsettledAssetCount(int institutionId) const;

    // --- Writes --------------------------------------------------------------------------------
    /// Brings the support targets (DT_KEPZSZAK) in line with headcount table I: adds the
    /// missing ones, deletes those of trades no longer there, keeps the others with their
    /// end dates.
    Status syncTrainingTargets(int institutionId);
    /// Erases the end dates of the institution's support targets (the statement does this
    /// when training runs in every supported direction).
    Status clearTrainingTargetEndDates(int institutionId);
    /// Marks every asset of the institution as booked in ledger class 1 only: run when the
    /// statement's DT_FKVATVEZ is turned on.
    Status markAssetsPostedToClassOne(int institutionId);
    /// Recomputes the inspection amounts of the institution the module was opened for and
    /// writes them into INTEZM (see p1::recalcInspectionAmounts), with the status text
    /// "Arány újraszámítás..." meanwhile. Every window that changes an input of those
    /// amounts calls this when it closes. The contract flags come from the institution's
    /// SZERZSZ4, as an institution selection derives them.
    Status recalcInspectionAmounts();
    /// What runs after every recalculation, while the status text still shows: the
    /// program re-reads its copies of the institution's row there (the shared row and the
    /// scheme modules' qryIntezm), so that the main window and later windows see the new
    /// amounts. Without it only this module's qryIntezm is re-read.
    void setAfterRecalculation(std::function<Status()> reread) { m_afterRecalculation = std::move(reread); }

protected:
    void beforeOpenForInstitution(int institutionId) override;

private:
    UserDialogs &m_dialogs;
    std::function<Status()> m_afterRecalculation;
    int m_institutionId = -1;
    db::Dataset *m_qryGetAVB = nullptr;
    QList<db::Dataset *> m_codeDatasets; // by group - 1; nullptr for group 16
    db::Dataset *m_tblEszkbeaz = nullptr;
    db::Dataset *m_tblEszkhiany = nullptr;
};

} // namespace zorvat::p1
