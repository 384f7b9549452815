/*
 * Uploads one file through libcurl's easy interface in one blocking transfer. upload() checks the
 * host, opens the file and fills a Transfer that both callbacks read. It then builds the URL from
 * the host, the percent-encoded folder segments and the name, and sets the passive-mode,
 * DELE-then-STOR, time-out and TLS options. readData streams the file and switches the stage to
 * Sending on its first call, while transferInfo reports progress. Either callback aborts the
 * transfer when the cancel flag is set. After the transfer, a cancel, a libcurl error and a short
 * byte count each become an Error.
 */
#include "FtpUploader.h"

#include "CurlLibrary.h"

#include <QFile>
#include <QUrl>

#include <memory>

namespace zorvat::service {

namespace {

// Points at upload()'s locals and the uploader's members, so it is valid only during easy_perform.
struct Transfer {
    QFile *file = nullptr;
    qint64 total = 0;
    bool sending = false;
    const CancelFlag *cancel = nullptr;
    const std::function<void(qint64, qint64)> *progress = nullptr;
    const std::function<void(FtpUploader::Stage)> *stageChanged = nullptr;
};

// A read error aborts the transfer, and a read of 0 bytes at the end of the file ends the upload.
size_t readData(char *buffer, size_t size, size_t count, void *userData)
{
    auto *t = static_cast<Transfer *>(userData);
    if (t->cancel->isRequested())
        return CURL_READFUNC_ABORT;
    if (!t->sending) {
        // The server took STOR: the connection stands and the data flows.
        t->sending = true;
        if (*t->stageChanged)
            (*t->stageChanged)(FtpUploader::Stage::Sending);
    }
    const qint64 n = t->file->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// A nonzero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK. Progress is reported only
// once data flows, so the connect phase reports none.
int transferInfo(void *userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent)
{
    auto *t = static_cast<Transfer *>(userData);
    if (t->cancel->isRequested())
        return 1;
    if (t->sending && *t->progress)
        (*t->progress)(qint64(sent), t->total);
    return 0;
}

/// "host" or "host:port", nothing that could change the URL's meaning.
bool isPlainHost(const QString &host)
{
    if (host.isEmpty())
        return false;
    // Any other character rejects the host, for example "user@host" or "host/x".
    for (const QChar c : host)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char(':')
              || c == QLatin1Char('_') || c == QLatin1Char('[') || c == QLatin1Char(']')))
            return false;
    return true;
}

// Codes that have a fixed text use it; the others fall back to libcurl's description.
QString reason(const CurlLibrary &curl, CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("az ftp szerver neve nem található");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("nem sikerült kapcsolódni az ftp szerverhez");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("az ftp szerver nem válaszolt időben");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("az ftp szerver nem fogadta el a felhasználót vagy a jelszót");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("az ftp szerver nem ad titkosított kapcsolatot, titkosítás nélkül a jelszó nem küldhető el");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("a titkosított kapcsolat nem jött létre");
    case CURLE_REMOTE_ACCESS_DENIED:
        return QStringLiteral("az ftp szerver megtagadta a hozzáférést a célmappához");
    case CURLE_UPLOAD_FAILED:
        return QStringLiteral("az ftp szerver nem fogadta el a fájlt");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        return QStringLiteral("a kapcsolat megszakadt az adatküldés közben");
    default:
        // libcurl's own text names no host and no account.
        return QString::fromUtf8(curl.easy_strerror(code));
    }
}

Error failed(const QString &why)
{
    return Error{QStringLiteral("Az ftp feltöltés nem sikerült: %1.").arg(why)};
}

// Empty segments are dropped and each one is percent-encoded. For example, "/a//b c/" becomes
// "a/b%20c/", and an empty folder gives an empty string.
QByteArray pathSegments(const QString &path)
{
    QByteArray out;
    for (const QString &part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        out += QUrl::toPercentEncoding(part);
        out += '/';
    }
    return out;
}

} // namespace

FtpUploader::FtpUploader(FtpSettings account, QString remoteFolder)
    : m_account(std::move(account)), m_remoteFolder(std::move(remoteFolder))
{
}

QString FtpUploader::cancelledText()
{
    return QStringLiteral("Az ftp feltöltés megszakítva.");
}

Status FtpUploader::upload(const QString &localFile, const QString &remoteName)
{
    if (!isPlainHost(m_account.host))
        return failed(QStringLiteral("hibás ftp szerver cím (FTPHOST)"));
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("a fájl nem olvasható: %1").arg(localFile));

    Transfer transfer;
    transfer.file = &file;
    // The size is sent to the server and also checked against the uploaded byte count at the end.
    transfer.total = file.size();
    transfer.cancel = &m_cancel;
    transfer.progress = &m_progress;
    transfer.stageChanged = &m_stageChanged;

    const QByteArray url = "ftp://" + m_account.host.toUtf8() + '/' + pathSegments(m_remoteFolder)
        + QUrl::toPercentEncoding(remoteName);
    const QByteArray user = m_account.user.toUtf8();
    const QByteArray password = m_account.password.toUtf8();
    // The leading "*" tells libcurl to go on when this command fails, as when no old file exists.
    const QByteArray dele = "*DELE " + remoteName.toUtf8();
    const long timeout = m_account.timeoutSeconds;
    const Result<const CurlLibrary *> library = CurlLibrary::shared();
    if (!library)
        return failed(library.message());
    const CurlLibrary &curl = **library;
    curl_slist *preQuote = curl.slist_append(nullptr, dele.constData());
    std::unique_ptr<curl_slist, void (*)(curl_slist *)> preQuoteOwner(preQuote, curl.slist_free_all);

    // Declared last, so that the handle (which sends QUIT when it goes) is cleaned up
    // while everything its callbacks use still exists.
    std::unique_ptr<CURL, void (*)(CURL *)> handle(curl.easy_init(), curl.easy_cleanup);
    if (!handle)
        return failed(QStringLiteral("az ftp kliens nem indítható"));
    CURL *h = handle.get();

    curl.easy_setopt(h, CURLOPT_URL, url.constData());
    curl.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "ftp");
    curl.easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl.easy_setopt(h, CURLOPT_PASSWORD, password.constData());
    // The credentials come only from the account, never from a .netrc file.
    curl.easy_setopt(h, CURLOPT_NETRC, long(CURL_NETRC_IGNORED));
    curl.easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl.easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(transfer.total));
    curl.easy_setopt(h, CURLOPT_READFUNCTION, readData);
    curl.easy_setopt(h, CURLOPT_READDATA, &transfer);
    curl.easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl.easy_setopt(h, CURLOPT_XFERINFOFUNCTION, transferInfo);
    curl.easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    // Passive mode; the folder in one CWD; the old file deleted just before STOR.
    curl.easy_setopt(h, CURLOPT_FTPPORT, nullptr);
    curl.easy_setopt(h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    curl.easy_setopt(h, CURLOPT_PREQUOTE, preQuote);
    curl.easy_setopt(h, CURLOPT_CONNECTTIMEOUT, timeout);
    curl.easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    // Fewer than 1 byte per second for the time-out's length aborts a stalled transfer.
    curl.easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.easy_setopt(h, CURLOPT_LOW_SPEED_TIME, timeout);
    curl.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    switch (m_account.tls) {
    case FtpSettings::Tls::Off:
        curl.easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
        break;
    case FtpSettings::Tls::Try:
        curl.easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
        break;
    case FtpSettings::Tls::Required:
        curl.easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        break;
    }
    const QByteArray caFile = QFile::encodeName(m_account.caFile);
    if (!caFile.isEmpty())
        curl.easy_setopt(h, CURLOPT_CAINFO, caFile.constData());

    if (m_stageChanged)
        m_stageChanged(Stage::Connecting);
    const CURLcode code = curl.easy_perform(h);
    // The cancel flag is checked first, so a cancel that surfaced as another libcurl error still
    // reads as cancelled.
    if (m_cancel.isRequested() || code == CURLE_ABORTED_BY_CALLBACK)
        return Error{cancelledText()};
    if (code != CURLE_OK)
        return failed(reason(curl, code));
    curl_off_t uploaded = 0;
    curl.easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    // A transfer that ended without error but sent fewer bytes than the file holds counts as a
    // partial file.
    if (qint64(uploaded) != transfer.total)
        return failed(reason(curl, CURLE_PARTIAL_FILE));
    if (m_progress)
        m_progress(transfer.total, transfer.total);
    return Status::ok();
}

} // namespace zorvat::service
