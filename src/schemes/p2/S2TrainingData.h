#pragma once

#include <core/Result.h>
#include <core/Session.h>
#include <forms/DataEntryDeclaration.h>
#include <forms/WindowOpener.h>

namespace zorvat::db {
class Database;
}

namespace zorvat::p2 {

/// The training data of Program #2 (the P21_ tables; no scheme mode). Each window filters
/// the development areas it offers by itself, so that a window opened from another one
/// never changes, or clears, the list of the window below it.

/// "Közismereti oktatás és szakmai alapképzés" (TfrmS2Kepzes): who took part in which
/// programme of an "A" area, and in which language. A row needs a programme ("A program
/// kitöltése kötelező!"). "Résztvevők" and "Programok" (Program #2's programmes) open
/// through the opener and read their list again.
forms::DataEntryDeclaration declareS2Kepzes(const ContractFlags &flags, forms::WindowOpener &opener);

/// "Képzéseken résztvevők" (TfrmS2Resztv): the participants with up to five subjects
/// taught; "Tantárgyak" opens the subjects and reads the five lists again.
forms::DataEntryDeclaration declareS2Resztv(forms::WindowOpener &opener);

/// "Tantárgyak" (TfrmS2Tantargy).
forms::DataEntryDeclaration declareS2Tantargy();

/// "Nyelvi csoportokban oktatott nyelvek" (TfrmS2OktNyelv).
forms::DataEntryDeclaration declareS2OktNyelv();

/// The precondition of a training window's menu item: the institution has a Program #2
/// goal of an "A" area (else "Nincs A1 vagy A2 feladat!"), or, with a1Only, the goal "A1"
/// (else "Nincs A1 feladat!").
Status requireTrainingGoal(db::Database &database, int institutionId, bool a1Only);

/// The areas of the training participation window.
QString trainingAreaSql();

} // namespace zorvat::p2
