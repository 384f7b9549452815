#pragma once

namespace zorvat::service {

/// Initialises libcurl once per process, before the first handle is made.
void ensureCurlInitialised();

} // namespace zorvat::service
