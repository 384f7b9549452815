#pragma once

#include <docgen/NotesListDeclaration.h>

namespace zorvat::p1volt {

/// "Feljegyzések" (TfrmSFeljegy): the institution's notes, read-only, with the columns
/// "Bev. sor.", "SSz.", "Megállapítás oka", "Bizonylatszám", "Biz. érték", "Kifogásolt";
/// a note without an objected amount shows green, any other red; the explanation under
/// "Indoklás:"; the document of each note (Feljegyzes1Report); "Nyomtat (MIND ami nem 0)"
/// prints the notes with an objected amount.
docgen::NotesListDeclaration p1voltNotesList();

} // namespace zorvat::p1volt
