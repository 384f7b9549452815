#pragma once

namespace zorvat::p1 {

/// The lists of the code table DT_KODOK. A code's ID is its group × 100 + its ordinal
/// (SORSZAM), so 1301 is the first code of the technical conditions.
enum class CodeGroup : int {
    ProcurementCentralisation = 1, ///< tblKOZBTIP: whether and how procurement was centralised
    ProcurementActPart = 2,        ///< tblKOZBTV: part of the procurement act followed
    PartFourProcedure = 3,         ///< tblKOZBTV4: kind of a Part IV procedure
    NoProcurementReason = 4,       ///< tblNEMVKOZBOK
    ReceiptCopyDeviation = 5,      ///< tblAVBELTOK: DT_AVBELT
    InvoiceDeviation = 6,          ///< tblSZLAELTOK: DT_SZLAELT, DT_SZLAELT3 (bit set)
    ReceiptContentDeviation = 7,   ///< tblAVBELTOK2: DT_AVBELT2 (bit set)
    ClassificationReason = 8,      ///< tblESZKBESELT: INTEZM.DT_ESZKBESELT (bit set)
    AssetCardDeviation = 9,        ///< tblAVBELTOK3: DT_AVBELT3 (bit set)
    SeparateRecordsMode = 10,      ///< tblELKNYILVMOD
    MaintenanceRecordReason = 11,  ///< tblVOLTKARB
    NotCentralisedReason = 12,     ///< tblNVKOZBTIP
    TechnicalCondition = 13,       ///< tblMUSZAKIALL: DT_AVB.DT_MUSZAKIALL_ID
    TrainingUse = 14,              ///< tblSZKHASZN: DT_AVB.DT_SZKHASZN_ID
    VatTreatment = 15,             ///< tblAFAVT: only ordinals below 3 are offered
    TrainingContractKind = 16,     ///< rows of headcount table II (no dataset)
    SupportDirection = 17,         ///< tblTAMIRANY
    NoInsuranceReason = 18,        ///< tblESZKBIZT
};

inline constexpr int firstCodeGroup = 1;
inline constexpr int lastCodeGroup = 18;

/// The ID of the code with the given ordinal in a group.
constexpr int codeId(CodeGroup group, int ordinal) { return int(group) * 100 + ordinal; }
/// The group a code ID belongs to.
constexpr int groupOfCode(int id) { return id / 100; }

/// Codes the program tests by ID.
namespace code {
inline constexpr int centralised = 101;
inline constexpr int notCentralised = 102;
inline constexpr int partlyCentralised = 103;
inline constexpr int actPartFour = 203;
inline constexpr int conditionDefault = 1301;
inline constexpr int conditionUnusable = 1304;
inline constexpr int usedAsIntended = 1401;
inline constexpr int usedPartly = 1402;
inline constexpr int targetEnded = 1403;
inline constexpr int apprenticeshipContract = 1601;
inline constexpr int cooperationAgreement = 1602;
inline constexpr int otherContract = 1603;
inline constexpr int directionTrade = 1701;      ///< given to contracts ending in 2008
inline constexpr int directionTradeGroup = 1702; ///< given to contracts ending in 2005
/// "No separate insurance, but a general property insurance covers the assets": the
/// case the inspection report words differently.
inline constexpr int generalPropertyInsurance = 1801;
} // namespace code

/// Shortage reasons (ESZKHIANY); 1 to 8 each have a page in the asset inspection.
namespace shortage {
inline constexpr int replaced = 1;
inline constexpr int notReplaced = 2;
inline constexpr int atExternalSite = 3;
inline constexpr int underRepair = 4;
inline constexpr int handedOver = 5;
inline constexpr int sold = 6;
inline constexpr int notViewable = 7;
inline constexpr int composite = 8;      ///< only for quantities above 1
inline constexpr int partlyFound = 9;    ///< cleared when the asset was not found
inline constexpr int unlawfullySold = 10; ///< always causes a repayment obligation
} // namespace shortage

/// Identification methods (ESZKBEAZ); 1 is the default of a found asset.
inline constexpr int defaultIdentification = 1;

/// The one institution whose headcount tables may differ without stopping the work.
inline constexpr int headcountCheckExemptInstitution = 79;

} // namespace zorvat::p1
