/*
 * Calls curl_global_init with the default flags at most once per process, on whichever thread gets
 * here first.
 */
#include "CurlGlobal.h"

#include <curl/curl.h>

#include <mutex>

namespace zorvat::service {

void ensureCurlInitialised()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace zorvat::service
