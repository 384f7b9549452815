#pragma once

#include <core/Result.h>

#include <QLibrary>
#include <QStringList>

#include <curl/curl.h>

#include <memory>

namespace zorvat::service {

/// libcurl, loaded when the first transfer starts rather than linked to the program: its
/// TLS, Kerberos, LDAP, SSH and HTTP/2 libraries would otherwise be loaded and relocated at
/// every start, by every command and window, although only the backup upload and the expert
/// register download use them. The functions are the library's own, called through the
/// pointers below.
///
///     const Result<const CurlLibrary *> curl = CurlLibrary::shared();
///     if (!curl) return curl.error();
///     CURL *h = (*curl)->easy_init();
///     (*curl)->easy_setopt(h, CURLOPT_URL, url.constData());
class CurlLibrary {
public:
    /// The oldest release whose options the transfers set (CURLOPT_PROTOCOLS_STR).
    static constexpr unsigned minimumVersion = 0x075500; // 7.85.0

    /// The library of the system, loaded and initialised once per process (on any thread);
    /// an error in Hungarian when it is missing or too old.
    static Result<const CurlLibrary *> shared();
    /// Loads the first of the names that loads (names as QLibrary takes them: "curl" is
    /// "libcurl.so" on Linux and "curl.dll" on Windows) without initialising it.
    static Result<std::unique_ptr<CurlLibrary>> load(const QStringList &names);
    /// The names shared() tries, in order.
    static QStringList systemNames();

    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_version_info) version_info = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_share_init) share_init = nullptr;
    decltype(&::curl_share_cleanup) share_cleanup = nullptr;
    decltype(&::curl_share_setopt) share_setopt = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_setopt) multi_setopt = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;

    /// The file the functions came from.
    QString fileName() const { return m_library.fileName(); }

private:
    CurlLibrary() = default;
    /// Every function found; else an error naming the first missing one.
    Status resolve();

    QLibrary m_library;
};

} // namespace zorvat::service
