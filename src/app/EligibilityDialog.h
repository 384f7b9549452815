#pragma once

#include <ui/CheckTableDialog.h>

namespace zorvat::p3 {
class S3TamJogEll;
}

namespace zorvat::app {

/// The checks of TfrmS3TamJogEll as a check table: "TEÁOR?" above; rows "Létszám arány:"
/// and "Létszám:", columns "2007.09.15" and "2008.02.15"; the button "Rendben".
ui::CheckTable eligibilityTable(const p3::S3TamJogEll &window);

} // namespace zorvat::app
