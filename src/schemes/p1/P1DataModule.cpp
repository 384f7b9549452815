/*
 * Implements the Program #1 data module. The constructor creates the single-asset query and one
 * lookup dataset per code group, with a null slot for group 16, and beforeOpenForInstitution()
 * records the institution and rebinds the asset query before the datasets open. The code-table
 * calls and checks hand over to free functions on the database. recalcInspectionAmounts() works on
 * the stored institution and afterwards re-reads the institution row, either through the installed
 * callback or through its own qryIntezm.
 */
#include "P1DataModule.h"

#include "CodeBits.h"
#include "P1InspectionAmounts.h"
#include "P1Queries.h"

#include <db/Database.h>
#include <session/InstitutionSelection.h>

namespace zorvat::p1 {

namespace {

// The code-list datasets by group; group 16 (rows of headcount table II) has none.
const char *const codeDatasetNames[lastCodeGroup] = {
    "tblKOZBTIP",     "tblKOZBTV",    "tblKOZBTV4",    "tblNEMVKOZBOK", "tblAVBELTOK",  "tblSZLAELTOK",
    "tblAVBELTOK2",   "tblESZKBESELT", "tblAVBELTOK3", "tblELKNYILVMOD", "tblVOLTKARB", "tblNVKOZBTIP",
    "tblMUSZAKIALL",  "tblSZKHASZN",  "tblAFAVT",      nullptr,          "tblTAMIRANY", "tblESZKBIZT",
};

// Gives the codes' IDs in their given order, the form that p1::bitsFromCodes and p1::codesFromBits
// take.
QList<int> idsOf(const QList<Code> &codes)
{
    QList<int> ids;
    ids.reserve(codes.size());
    for (const Code &c : codes)
        ids << c.id;
    return ids;
}

} // namespace

P1DataModule::P1DataModule(db::Database &database, UserDialogs &dialogs)
    : db::SchemeDataModule(database, dialogs), m_dialogs(dialogs)
{
    // Tagged Other rather than SchemeLookup; its IntId is filled in by beforeOpenForInstitution()
    // and its AvbSzam by the caller.
    m_qryGetAVB = &addDataset(QStringLiteral("qryGetAVB"), db::DatasetTag::Other);
    m_qryGetAVB->setSql(QStringLiteral("select * from DT_AVB where INTEZM_ID=:IntId and AVBSZAM=:AvbSzam"));
    m_qryGetAVB->setUpdateTable(QStringLiteral("DT_AVB"));

    // Keeps m_codeDatasets indexed by group - 1. Group 16 has a null name, so a nullptr is
    // appended to hold its slot; skipping it would shift groups 17 and 18 down by one.
    for (int group = firstCodeGroup; group <= lastCodeGroup; ++group) {
        const char *name = codeDatasetNames[group - 1];
        if (!name) {
            m_codeDatasets << nullptr;
            continue;
        }
        db::Dataset &codes = addDataset(QString::fromLatin1(name), db::DatasetTag::SchemeLookup);
        // The group number is put straight into the text, e.g. group 13 gives "... where
        // CSOPORT=13 order by ID".
        codes.setSql(QStringLiteral("select * from DT_KODOK where CSOPORT=%1 order by ID").arg(group));
        m_codeDatasets << &codes;
    }
    m_tblEszkbeaz = &addDataset(QStringLiteral("tblESZKBEAZ"), db::DatasetTag::SchemeLookup);
    m_tblEszkbeaz->setSql(QStringLiteral("select * from ESZKBEAZ order by ID"));
    m_tblEszkhiany = &addDataset(QStringLiteral("tblESZKHIANY"), db::DatasetTag::SchemeLookup);
    m_tblEszkhiany->setSql(QStringLiteral("select * from ESZKHIANY order by ID"));
}

P1DataModule::~P1DataModule() = default;

void P1DataModule::beforeOpenForInstitution(int institutionId)
{
    m_institutionId = institutionId;
    // Closed before the parameter changes so it keeps no rows of the previous institution; it is
    // not reopened here.
    m_qryGetAVB->close();
    m_qryGetAVB->setParameter(QStringLiteral("IntId"), institutionId);
}

db::Dataset *P1DataModule::codeDataset(CodeGroup group) const
{
    // Example: group 13 maps to index 12; a value outside 1..18 cast to CodeGroup gets nullptr
    // instead of a read out of range.
    const int index = int(group) - firstCodeGroup;
    return index >= 0 && index < m_codeDatasets.size() ? m_codeDatasets.at(index) : nullptr;
}

Result<QList<Code>> P1DataModule::codesOfGroup(CodeGroup group) const
{
    return readCodesOfGroup(database(), int(group));
}

Result<QString> P1DataModule::codeName(int codeId) const
{
    return readCodeName(database(), codeId);
}

Result<int> P1DataModule::bitsFromCodes(CodeGroup group, const QList<int> &checked) const
{
    // The group's codes are read again at every call; a read error is passed back unchanged.
    auto codes = codesOfGroup(group);
    if (!codes)
        return codes.error();
    return p1::bitsFromCodes(idsOf(*codes), checked);
}

Result<QList<int>> P1DataModule::codesFromBits(CodeGroup group, int bits) const
{
    auto codes = codesOfGroup(group);
    if (!codes)
        return codes.error();
    return p1::codesFromBits(idsOf(*codes), bits);
}

Result<HeadcountCheck> P1DataModule::checkHeadcountTotals(int institutionId)
{
    auto totals = readHeadcountTotals(database(), institutionId);
    if (!totals)
        return totals.error();
    // proceed starts true, and only the business-organisation branch below can clear it.
    HeadcountCheck check{true, totals->tableOne(), totals->tableTwo()};
    auto business = isBusinessOrganisation(database(), institutionId);
    if (!business)
        return business.error();
    // A business organisation must fill in table II: without rows it counts as 0, so the
    // report is not made while it is empty.
    if (*business && totals->tablesDiffer()) {
        m_dialogs.showError(QStringLiteral("A két létszám részletező (I. és II.) összesenje nem azonos. JAVÍTSA!"));
        // Example: a difference at institution 79 shows the message but keeps proceed true; at any
        // other institution proceed becomes false.
        check.proceed = institutionId == headcountCheckExemptInstitution;
    }
    return check;
}

Result<bool> P1DataModule::allTrainingTargetsEnded(int institutionId) const
{
    return p1::allTrainingTargetsEnded(database(), institutionId);
}

Result<int> P1DataModule::unsettledAssetCount(int institutionId) const
{
    return p1::unsettledAssetCount(database(), institutionId);
}

Status P1DataModule::syncTrainingTargets(int institutionId)
{
    return p1::syncTrainingTargets(database(), institutionId);
}

Status P1DataModule::clearTrainingTargetEndDates(int institutionId)
{
    return p1::clearTrainingTargetEndDates(database(), institutionId);
}

Status P1DataModule::markAssetsPostedToClassOne(int institutionId)
{
    return p1::markAssetsPostedToClassOne(database(), institutionId);
}

Status P1DataModule::recalcInspectionAmounts()
{
    // Before the first opening m_institutionId is -1, so the call does nothing and reports
    // success.
    if (m_institutionId < 0)
        return Status::ok();
    auto contract = database().scalar(QStringLiteral("select SZERZSZ4 from INTEZM where ID=:IntId"),
                                      {{QStringLiteral("IntId"), m_institutionId}});
    if (!contract)
        return contract.status();
    m_dialogs.showStatus(QStringLiteral("Arány újraszámítás..."));
    // Only the contract number is passed; the other two arguments are empty.
    const ContractFlags flags = session::contractFlags(contract->toString(), QString(), QString());
    Status result = p1::recalcInspectionAmounts(database(), m_institutionId, flags).status();
    // The re-read runs only after a successful recalculation, and an error from either step is
    // returned. hideStatus() is still reached on every path, so the status text does not stay on
    // screen.
    if (result) {
        if (m_afterRecalculation)
            result = m_afterRecalculation();
        else if (qryIntezm().isOpen())
            result = qryIntezm().refresh();
    }
    m_dialogs.hideStatus();
    return result;
}

} // namespace zorvat::p1
