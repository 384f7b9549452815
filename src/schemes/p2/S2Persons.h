#pragma once

#include "P2Mode.h"

#include <core/Session.h>
#include <forms/DataEntryDeclaration.h>
#include <forms/WindowOpener.h>

namespace zorvat::p2 {

/// "Programok" (TfrmS2Prg): the institution's programmes of the mode (area "MIN" in
/// Program #2 (2.3), any other in Program #2). A new programme takes the area "A1" or
/// "MIN"; only an SZFP contract adds or deletes programmes, the others edit their names.
forms::DataEntryDeclaration declareS2Prg(const P2Mode &mode, const ContractFlags &flags);

/// The development areas the persons window offers, as a query of P2_FTER: the goals of
/// the mode (P21_PROJ / P22_PROJ) for an SZFP contract, else the one area the contract
/// gives ("OTV", "MIN" or "MOB").
QString personsAreaSql(const P2Mode &mode, const ContractFlags &flags);

/// The message an SZFP institution without development goals of the mode gets when the
/// persons window opens (it can choose no area).
QString noGoalsMessage();

/// "Támogatással érintett személyek részletezése" (TfrmS2Terv): the persons the support
/// reached, planned against realised, per area and programme of the mode. A row is
/// refused when a planned measure has no realised value ("Ha van terv, akkor a
/// megvalósult nem lehet üres!"), and only then when a realised measure has no plan ("Ha
/// van megvalósult akkor a terv nem lehet 0!"). "Programok" opens the programmes of the
/// mode through the opener and reads the programme list again.
forms::DataEntryDeclaration declareS2Terv(const P2Mode &mode, const ContractFlags &flags, forms::WindowOpener &opener);

} // namespace zorvat::p2
