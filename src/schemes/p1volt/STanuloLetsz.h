#pragma once

#include <forms/DataEntryDeclaration.h>

namespace zorvat::forms {
class WindowOpener;
}

namespace zorvat::p1volt {

/// "Tanulói, hallgatói létszám kapcsolódó gazdálkodó szervezetenként" (TfrmSTanuloLetsz):
/// the trainees per related business partner in the two periods 2006/2007 II. félév and
/// 2007/2008 I. félév, without checks. "Gazd. szervezetek" (while a row is edited) opens
/// the partners' list and reads the partner lookup again. A saved row is read again in its
/// place (by its ID) unless its partner changed.
forms::DataEntryDeclaration declareSTanuloLetsz(forms::WindowOpener &opener);

/// The partner lookup ("Gazd. szervezet:", name and town) of the partner and redirection
/// windows.
forms::LookupSource partnerLookup();
/// "Gazd. szervezetek", enabled while a row is edited: the partners' list, then the
/// partner lookup read again.
forms::Action partnersAction(forms::WindowOpener &opener);

} // namespace zorvat::p1volt
