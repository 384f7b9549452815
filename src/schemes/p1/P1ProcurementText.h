#pragma once

#include "Code.h"

#include <QString>

#include <functional>
#include <optional>

namespace zorvat::p1 {

/// The institution statement's answers on public procurement (INTEZM columns).
struct ProcurementAnswers {
    bool held = false;                      ///< DT_VOLTKOZBESZ
    std::optional<int> noProcurementReason; ///< DT_NEMVKOZBOK_ID (group 4)
    std::optional<int> centralisation;      ///< DT_KOZBTIP_ID (group 1: 101, 102, 103)
    std::optional<int> notCentralisedReason; ///< DT_NVKOZBTIP_ID (group 12)
    bool vehicles = false;                  ///< DT_KOZBJARMU
    bool telecom = false;                   ///< DT_KOZBTAVK
    bool computers = false;                 ///< DT_KOZBSZTE
    bool software = false;                  ///< DT_KOZBSZV
    bool officeEquipment = false;           ///< DT_KOZBIRODA
    bool furniture = false;                 ///< DT_KOZBBUTOR
    std::optional<int> actPart;             ///< DT_KOZBTV_ID (group 2)
    QString procedureCount;                 ///< DT_KOZBTVDB as text
    std::optional<int> partFourKind;        ///< DT_KOZBTV4_ID (group 3)
    /// Invitation procedures within / over the value limits, as texts: goods (DT_KOZB15M,
    /// DT_KOZB15MF), construction (DT_KOZB45M, DT_KOZB45MF), software (DT_KOZB12M, DT_KOZB12MF).
    QString goodsWithin, goodsOver, constructionWithin, constructionOver, softwareWithin, softwareOver;
};

/// A code of DT_KODOK by ID; nullopt when there is none.
using CodeLookup = std::function<std::optional<Code>(int id)>;

/// The procurement paragraph of the inspection report ("KOZBESZLEFOLYT"), its sentences
/// separated by CR LF:
///
/// - no procurement: "... nem folytattak le, mert " + the reason;
/// - otherwise how it ran ("központosított eljárással" for 101, "nem központosított
///   eljárással" for 102); for 102 why it was not centralised, else what the centralised
///   procedure covered (the six categories, or "eszközök");
/// - unless 102, for the rest the part of the procurement act (by its ordinal: 1 EU value
///   limit, 2 national limit, else below it), the number of procedures and, for Part IV
///   (ordinal 3), how they ran by the ordinal of its kind;
/// - the value-limit sentence of the invitation procedures, for Part IV procedures of
///   the kind "by invitation of three tenderers" (ordinal 2), the only procedures the
///   limits belong to.
QString procurementParagraph(const ProcurementAnswers &answers, const CodeLookup &codes);

} // namespace zorvat::p1
