#pragma once

#include <forms/DataEntryDeclaration.h>

namespace zorvat::p1 {

/// "Támogatási célok részletezése az ellenőrzés időpontjában": the current institution's
/// support targets (DT_KEPZSZAK), one per trade of headcount table I, where only the date
/// a target ended is entered. The targets come from the headcount table, so none is added
/// or deleted here. With no target the window does not open: "Nincs rögzített képzési
/// szak a létszám alakulási menüpontban!".
forms::DataEntryDeclaration declareS4KepzSzak();

} // namespace zorvat::p1
