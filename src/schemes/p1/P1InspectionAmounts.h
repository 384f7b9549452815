#pragma once

#include <core/Result.h>
#include <core/Session.h>

#include <QString>

#include <optional>

namespace zorvat::db {
class Database;
}

namespace zorvat::p1 {

/// What the repayment chain of an institution starts from. Amounts in Ft; an empty
/// database value arrives here as 0.
struct RepaymentInputs {
    double acceptedSupport = 0;          ///< DT_ELFOGOSSZ: support accepted at the settlement
    double acceptedAssetValue = 0;       ///< DT_ELFOGESZKERTEK: accepted value of the assets bought
    double committedOwnContribution = 0; ///< DT_SZERZONRESZOSSZ: own contribution committed in the contract
    double ownContribution = 0;          ///< DT_ONRESZOSSZ
    double assetFindings = 0;            ///< A: accepted value the inspection does not accept (V_DT_AVB_VIFIZ)
    double saleRepayment = 0;            ///< B: support share of assets sold within five years
    double paid = 0;                     ///< Paid: paid back to the supervising institute (POTLASBEFIZ)
    double perHeadExcess = 0;            ///< D: excess of the per-head support (contracts of 2005), else 0
};

/// The repayment chain: how much support the institution keeps.
///
///     acceptedAfterA    = acceptedAssetValue - A
///     dueSupport        = min(acceptedSupport, max(0, acceptedAfterA - paid - B - committedOwnContribution))
///     repaymentProposal = max(0, acceptedSupport - dueSupport + D)
///     repayable         = min(acceptedSupport, repaymentProposal)
///     supportDue        = max(0, acceptedSupport - repayable)              (ELLALAPJANJAROTAM)
///     ownSource         = acceptedSupport - supportDue + ownContribution   (ELLSAJATFORRAS)
///     supportRatio      = supportDue * 100 / acceptedAssetValue           (ELLTAMARANY; none when the value is 0)
struct RepaymentChain {
    double acceptedAfterA = 0;    ///< ELLELFOGELSZOSSZ
    double dueSupport = 0;        ///< JAROTAM
    double repaymentProposal = 0; ///< VIFIZJAV
    double repayable = 0;         ///< BEFIZETENDO
    double supportDue = 0;        ///< ELLALAPJANJAROTAM: support due on the basis of the inspection
    double ownSource = 0;         ///< ELLSAJATFORRAS
    std::optional<double> supportRatio;
    /// The whole support is to be repaid: acceptedSupport <= repayable.
    bool wholeSupportRepayable = false;
};

RepaymentChain computeRepaymentChain(const RepaymentInputs &inputs);

/// DT_ELLFAJLTAM: the support per supported head, rounded to whole forints with halves to
/// even; only for contracts of 2005 and a headcount other than 0 (none otherwise).
std::optional<double> perHeadSupport(double acceptedSupport, std::optional<qint64> supportedHeadcount, bool is2005);

/// The totals of headcount table I (DT_LETSZ).
struct HeadcountTableOne {
    qint64 reported = 0;      ///< OSSZ1
    qint64 atApplication = 0; ///< TAM1
    qint64 plannedIndicator = 0; ///< TERV2
    qint64 indicator = 0;     ///< TAM2
    qint64 current = 0;       ///< TAM3
    int rowsWithSupportedHeadcount = 0; ///< rows with VOLTTAMLETSZ
    int rows = 0;
};

/// Everything the inspection report computes before it writes anything: the counts of the
/// asset inspection, the headcounts, the yes/no findings behind its conditions and the
/// repayment chain. Each is read with the SQL of the row source that lists it.
struct InspectionFigures {
    bool targetsEnded = false;     ///< TargetsEnded: the institution has support targets, all ended
    int assetCount = 0;            ///< rows of DT_AVB
    int notViewableCount = 0;      ///< NotViewableCount: assets with shortage reason 7
    int inspectedCount = 0;        ///< ELL of Elvegzes: assets neither not viewable nor left without a reason
    qint64 pieceTotal = 0;         ///< PieceTotal
    qint64 replacementPieces = 0;  ///< ReplacementPieces
    qint64 foundPieces = 0;        ///< FoundPieces
    qint64 notFoundPieces = 0;     ///< NotFoundPieces
    HeadcountTableOne headcount;
    bool movedAssets = false;      ///< MovedAssets (EBH has rows)
    bool idleAssets = false;       ///< IdleAssets (NHA has rows)
    bool headcountDropped = false; ///< HeadcountDropped
    bool noReplacement = false;    ///< NoReplacement (Pot is empty)
    bool noUnsupportedTrade = false; ///< NoUnsupportedTrade (L1_3 is empty, or a contract of 2005)
    bool allClass1 = false;        ///< AllClass1
    bool allBoughtNew = false;     ///< AllBoughtNew
    bool noAttributableEnd = false; ///< NoAttributableEnd
    qint64 notClass1Count = 0;     ///< DB of Mind1Szla: assets not booked in class 1
    qint64 usedAssetCount = 0;     ///< DB of MindUjkentBesz: rows of DT_HASZNALT
    qint64 attributableEndCount = 0; ///< DB of MindTamCelHaszn
    QString mainSite;              ///< MainSite: "IRSZ VAROS, CIM" of the first investment site
    double soldAcceptedValue = 0;  ///< SoldAcceptedValue
    QString perHeadExcessCalculation; ///< SZAMITAS of V_DT_FAJLTULLEP_VIFIZ (contracts of 2005)
    RepaymentInputs inputs;
    RepaymentChain chain;
    std::optional<qint64> supportedHeadcount; ///< DT_TAMTANLETSZ: sum of TAM1; none without rows
    std::optional<double> perHeadSupport;     ///< DT_ELLFAJLTAM
};

/// Reads the figures of an institution and computes its chain.
Result<InspectionFigures> readInspectionFigures(db::Database &database, int institutionId, const ContractFlags &flags);

/// Writes the inspection amounts into the institution's INTEZM row: DT_TAMTANLETSZ (the
/// supported headcount), ELLALAPJANJAROTAM (the support due) and DT_ELLFAJLTAM (the
/// per-head support, cleared when there is none).
Status writeInspectionAmounts(db::Database &database, int institutionId, const InspectionFigures &figures);

/// Reads, computes and writes ("RecalcInspectionAmounts"); the figures as written.
Result<InspectionFigures> recalcInspectionAmounts(db::Database &database, int institutionId, const ContractFlags &flags);

} // namespace zorvat::p1
