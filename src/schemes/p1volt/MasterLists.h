#pragma once

#include <forms/DataEntryDeclaration.h>

namespace zorvat::p1volt {

/// "Tanulócsoportok" (TfrmS4TanCsop): the institution's teaching groups.
forms::DataEntryDeclaration declareS4TanCsop();
/// "Tanműhelyek" (TfrmSTanmuhely): the institution's workshops; "Megosztotta a
/// költségeket?" only when the workshop's cost was accounted, else false. Also reached from
/// the Program #3 menu.
forms::DataEntryDeclaration declareSTanmuhely();
/// "Kapcsolódó partnerek" (TfrmSKapcsIntezm): the institution's related business partners.
forms::DataEntryDeclaration declareSKapcsIntezm();
/// "Hiányszakmák" (TfrmS1HianyOKJ): the shortage trades per region, for all institutions
/// (any user may edit them).
forms::DataEntryDeclaration declareS1HianyOKJ();

} // namespace zorvat::p1volt
