#pragma once

#include "P2Mode.h"

#include <docgen/NotesListDeclaration.h>

namespace zorvat::p2 {

/// "Feljegyzések" (TfrmS2Feljegy) of a mode: the institution's notes (findings marked as
/// notes) with the columns "Bev. sor.", "SSz.", "Megállapítás oka", "Bizonylatszám",
/// "Biz. érték", "Kifogásolt", the explanation under "Indoklás:", and the document of each
/// note (Feljegyzes2Report).
docgen::NotesListDeclaration p2NotesList(const P2Mode &mode);

} // namespace zorvat::p2
