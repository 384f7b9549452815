/*
 * Loads libcurl at run time. systemNames lists the platform's file names, and load tries them in
 * order, resolves every function pointer and rejects a release older than minimumVersion. shared()
 * does this once per process, runs curl_global_init through the loaded pointer and hands out the
 * same instance afterwards. Errors are Hungarian messages that carry the loader's reasons.
 */
#include "CurlLibrary.h"

#include <mutex>

namespace zorvat::service {

QStringList CurlLibrary::systemNames()
{
#if defined(Q_OS_WIN)
    // The project's own build, MSYS2's and the 64-bit one curl.se ships.
    return {QStringLiteral("libcurl"), QStringLiteral("libcurl-4"), QStringLiteral("libcurl-x64")};
#elif defined(Q_OS_DARWIN)
    // The versioned dylib comes first, then the bare name, which QLibrary expands to the
    // platform's generic file name.
    return {QStringLiteral("libcurl.4.dylib"), QStringLiteral("curl")};
#else
    // The release the program is built against (soname 4) in either TLS flavour, then
    // whatever the development link names.
    return {QStringLiteral("libcurl.so.4"), QStringLiteral("libcurl-gnutls.so.4"), QStringLiteral("curl")};
#endif
}

Result<std::unique_ptr<CurlLibrary>> CurlLibrary::load(const QStringList &names)
{
    std::unique_ptr<CurlLibrary> curl(new CurlLibrary);
    QStringList failures;
    for (const QString &name : names) {
        // One QLibrary is reused for every attempt. On success the loop stops, and the loaded name
        // remains for fileName().
        curl->m_library.setFileName(name);
        if (curl->m_library.load())
            break;
        // Each failed name's error text is kept, so the final message lists all of them joined by
        // "; ".
        failures << curl->m_library.errorString();
    }
    // An empty names list yields the "nincs megadva név" text instead of an empty reason.
    if (!curl->m_library.isLoaded())
        return Error{QStringLiteral("a libcurl programkönyvtár nem tölthető be, telepíteni kell (%1)")
                         .arg(failures.isEmpty() ? QStringLiteral("nincs megadva név") : failures.join(QStringLiteral("; ")))};
    if (Status s = curl->resolve(); !s)
        return s.error();
    // The version is asked through the resolved pointer, so it is the loaded library's.
    // version_num packs major, minor and patch one byte each, so 7.85.0 is 0x075500 and a plain
    // numeric comparison orders releases.
    const curl_version_info_data *version = curl->version_info(CURLVERSION_NOW);
    if (!version || version->version_num < minimumVersion)
        return Error{QStringLiteral("a libcurl programkönyvtár túl régi (%1, legalább 7.85.0 kell): %2")
                         .arg(version ? QString::fromLatin1(version->version) : QStringLiteral("ismeretlen változat"),
                              curl->fileName())};
    return curl;
}

Status CurlLibrary::resolve()
{
    QString missing;
    // The generic lambda casts the resolved address to the exact type of the member it fills. Only
    // the first missing symbol is remembered, while lookup goes on for the rest.
    auto find = [&](auto &function, const char *symbol) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(m_library.resolve(symbol));
        if (!function && missing.isEmpty())
            missing = QString::fromLatin1(symbol);
    };
    find(global_init, "curl_global_init");
    find(version_info, "curl_version_info");
    find(easy_init, "curl_easy_init");
    find(easy_cleanup, "curl_easy_cleanup");
    find(easy_setopt, "curl_easy_setopt");
    find(easy_perform, "curl_easy_perform");
    find(easy_getinfo, "curl_easy_getinfo");
    find(easy_strerror, "curl_easy_strerror");
    find(slist_append, "curl_slist_append");
    find(slist_free_all, "curl_slist_free_all");
    find(share_init, "curl_share_init");
    find(share_cleanup, "curl_share_cleanup");
    find(share_setopt, "curl_share_setopt");
    find(multi_init, "curl_multi_init");
    find(multi_cleanup, "curl_multi_cleanup");
    find(multi_setopt, "curl_multi_setopt");
    find(multi_add_handle, "curl_multi_add_handle");
    find(multi_remove_handle, "curl_multi_remove_handle");
    find(multi_perform, "curl_multi_perform");
    find(multi_info_read, "curl_multi_info_read");
    find(multi_poll, "curl_multi_poll");
    if (!missing.isEmpty())
        return Error{QStringLiteral("a libcurl programkönyvtárból hiányzik a(z) %1 függvény (%2)").arg(missing, fileName())};
    return Status::ok();
}

Result<const CurlLibrary *> CurlLibrary::shared()
{
    // Loaded once, by the first thread that gets here; kept (and never unloaded) for the
    // rest of the process, as libcurl's global state wants.
    static std::once_flag once;
    // The library and the error text are function-local statics, so every later call returns the
    // result of the single attempt; a failure is not retried.
    static std::unique_ptr<CurlLibrary> library;
    static QString error;
    std::call_once(once, [] {
        Result<std::unique_ptr<CurlLibrary>> loaded = load(systemNames());
        if (!loaded) {
            error = loaded.message();
            return;
        }
        // Initialisation runs through the loaded library's own pointer. If it fails, library stays
        // null and shared() keeps returning this error.
        if (const CURLcode code = (*loaded)->global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
            error = QStringLiteral("a libcurl programkönyvtár nem indítható (%1)")
                        .arg(QString::fromUtf8((*loaded)->easy_strerror(code)));
            return;
        }
        // Only a loaded, checked and initialised library is kept, moved out of the Result.
        library = std::move(loaded.value());
    });
    if (!library)
        return Error{error};
    return library.get();
}

} // namespace zorvat::service
