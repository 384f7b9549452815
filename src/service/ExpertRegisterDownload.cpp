/*
 * Downloads the register pages of an identifier range through libcurl's multi interface and writes
 * the experts found into OKOKTSZNJ. run() first reads which identifiers of the range the table
 * already holds and skips them, then keeps up to the parallel setting of requests in flight. It
 * files each finished answer as a Page keyed by identifier, and parses pages strictly in ascending
 * order, as far as they have arrived without a gap. A page with an expert goes to a RowWriter,
 * which writes up to 200 rows per transaction. The first failed page stops processing, and the
 * final flush writes the rows queued before it.
 */
#include "ExpertRegisterDownload.h"

#include "CurlLibrary.h"
#include "ExpertPage.h"

#include <db/Database.h>

#include <QSet>

#include <map>
#include <memory>
#include <vector>

namespace zorvat::service {

namespace {

/// The answer to one page request.
struct Page {
    // Filled only when the request succeeded; the body is moved out of the Request.
    QByteArray body;
    QByteArray contentType;
    QString error; ///< empty: the page came
};

// The state of one easy handle, owned through a unique_ptr in the running map. Its address stays
// fixed while libcurl writes into body and errorBuffer.
struct Request {
    int id = 0;
    CURL *handle = nullptr;
    QByteArray url;
    QByteArray body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// The libcurl write callback appends each chunk to the request's body. Returning size * count
// tells libcurl the whole chunk was taken; any other value would make it abort the transfer.
size_t collectBody(char *data, size_t size, size_t count, void *userData)
{
    static_cast<Request *>(userData)->body.append(data, qsizetype(size * count));
    return size * count;
}

// A status outside 200–299 counts as a failure even when libcurl reports success. For example,
// CURLE_OK with status 404 gives the "HTTP 404" text. Time-outs and unreachable hosts get fixed
// texts, and any other code falls back to libcurl's description.
QString requestError(const CurlLibrary &curl, CURLcode code, long status)
{
    if (code == CURLE_HTTP_RETURNED_ERROR || (code == CURLE_OK && (status < 200 || status >= 300)))
        return QStringLiteral("a szerver válasza HTTP %1").arg(status);
    if (code == CURLE_OPERATION_TIMEDOUT)
        return QStringLiteral("a szerver nem válaszolt időben");
    if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST)
        return QStringLiteral("a szerver nem érhető el");
    return QString::fromUtf8(curl.easy_strerror(code));
}

/// Writes parsed rows in batches: one transaction a batch, a savepoint a row, so that a
/// failing row loses only itself.
class RowWriter {
public:
    // Keeps references, so the database and the summary must outlive the writer.
    RowWriter(db::Database &database, ExpertRegisterSummary &summary) : m_database(database), m_summary(summary) {}

    void add(const ExpertRecord &r)
    {
        // When the 200th row is queued, the batch is flushed, so no transaction holds more than
        // 200 rows.
        m_rows.push_back(r);
        if (m_rows.size() >= 200)
            flush();
    }

    // An empty queue returns before any transaction is opened. If the transaction cannot begin,
    // every queued row is reported with that error.
    void flush()
    {
        if (m_rows.empty())
            return;
        db::TransactionGuard guard(m_database);
        if (!guard) {
            failAll(guard.status().message());
            return;
        }
        int written = 0;
        for (const ExpertRecord &r : m_rows) {
            // When the savepoint itself fails, only this row is reported and the loop goes on with
            // the next one.
            if (Status s = m_database.executeRaw(QStringLiteral("SAVEPOINT okoktsznj_sor")); !s) {
                m_summary.failures << QStringLiteral("%1: %2").arg(r.id).arg(s.message());
                continue;
            }
            const Status s = m_database.execute(
                QStringLiteral("INSERT INTO OKOKTSZNJ (ID, NEV, IGSZAM, LAKHELY, SZAKTER) "
                               "VALUES (:ID, :NEV, :IGSZAM, :LAKHELY, :SZAKTER)"),
                {{QStringLiteral("ID"), r.id},
                 {QStringLiteral("NEV"), r.nev},
                 {QStringLiteral("IGSZAM"), r.igszam},
                 {QStringLiteral("LAKHELY"), r.lakhely},
                 {QStringLiteral("SZAKTER"), r.szakter}});
            // After a failed insert, the rollback to the savepoint undoes just that row and the
            // release drops the savepoint. The transaction stays usable for the rows after it.
            if (s) {
                (void)m_database.executeRaw(QStringLiteral("RELEASE SAVEPOINT okoktsznj_sor"));
                ++written;
            } else {
                m_summary.failures << QStringLiteral("%1: %2").arg(r.id).arg(s.message());
                (void)m_database.executeRaw(QStringLiteral("ROLLBACK TO SAVEPOINT okoktsznj_sor"));
                (void)m_database.executeRaw(QStringLiteral("RELEASE SAVEPOINT okoktsznj_sor"));
            }
        }
        // If the commit fails, rows that already have a failure line (matched by the "<id>: "
        // prefix) are removed first. This way failAll reports each row once, and the rows counted
        // as written are not added.
        if (Status s = guard.commit(); !s) {
            m_rows.erase(std::remove_if(m_rows.begin(), m_rows.end(), [&](const ExpertRecord &r) {
                             const QString prefix = QStringLiteral("%1: ").arg(r.id);
                             for (const QString &f : std::as_const(m_summary.failures))
                                 if (f.startsWith(prefix))
                                     return true;
                             return false;
                         }),
                         m_rows.end());
            failAll(s.message());
            return;
        }
        // Written rows are counted only after the commit has succeeded.
        m_summary.written += written;
        m_rows.clear();
    }

private:
    void failAll(const QString &error)
    {
        for (const ExpertRecord &r : m_rows)
            m_summary.failures << QStringLiteral("%1: %2").arg(r.id).arg(error);
        m_rows.clear();
    }

    db::Database &m_database;
    ExpertRegisterSummary &m_summary;
    std::vector<ExpertRecord> m_rows;
};

} // namespace

// The counts line is always present. Lines are added only for a stop, a cancel or failed rows, and
// each resume hint names the identifier to start from next.
QString ExpertRegisterSummary::text() const
{
    QString t = QStringLiteral("Szakértői névjegyzék (%1–%2): %3 új szakértő, %4 már szerepelt, %5 oldalon nem volt szakértő.")
                    .arg(from)
                    .arg(to)
                    .arg(written)
                    .arg(present)
                    .arg(withoutExpert);
    if (stoppedAt)
        t += QStringLiteral("\nA letöltés a(z) %1 azonosítónál megállt (%2). Folytatás innen: %1.").arg(*stoppedAt).arg(stopError);
    if (cancelledAt)
        t += QStringLiteral("\nA letöltés megszakítva. Folytatás innen: %1.").arg(*cancelledAt);
    if (!failures.isEmpty())
        t += QStringLiteral("\nNem sikerült beírni (%1):\n").arg(failures.size()) + failures.join(QLatin1Char('\n'));
    return t;
}

ExpertRegisterDownload::ExpertRegisterDownload(db::ConnectionConfig config, ExpertRegisterSettings settings)
    : m_config(std::move(config)), m_settings(std::move(settings))
{
}

QString ExpertRegisterDownload::noServerText()
{
    return QStringLiteral("Nincs megadva a szakértői névjegyzék szervere (NEVJEGYZEKSZERVER a beállítások között).");
}

const char *ExpertRegisterDownload::acceptHeader() { return "Accept: text/html, */*"; }
const char *ExpertRegisterDownload::userAgent() { return "Mozilla/3.0 (compatible; Indy Library)"; }

QByteArray ExpertRegisterDownload::pageUrl(const QString &server, int id)
{
    QByteArray base = server.trimmed().toUtf8();
    while (base.endsWith('/'))
        base.chop(1);
    return base + "/szvnevjegyzek/szakertreszlet.asp?szid=" + QByteArray::number(id);
}

Result<ExpertRegisterSummary> ExpertRegisterDownload::run()
{
    const QString server = m_settings.server.trimmed();
    if (server.isEmpty())
        return Error{noServerText()};
    // The scheme is checked case-insensitively here, and each handle also limits libcurl to http
    // and https.
    if (!server.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !server.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return Error{QStringLiteral("A szakértői névjegyzék szerverének címe http:// vagy https:// kezdetű legyen (NEVJEGYZEKSZERVER).")};

    ExpertRegisterSummary summary;
    summary.from = m_from;
    summary.to = m_to;
    db::Database database(m_config);
    if (Status s = database.open(); !s)
        return s.error();

    // Identifiers already in the table are skipped without a request.
    QSet<int> present;
    {
        // Only identifiers inside the range are read, so present counts skipped identifiers of
        // this run only.
        auto rows = database.query(QStringLiteral("SELECT ID FROM OKOKTSZNJ WHERE ID BETWEEN :a AND :b"),
                                   {{QStringLiteral("a"), m_from}, {QStringLiteral("b"), m_to}});
        if (!rows)
            return rows.error();
        while (rows.value().next())
            present.insert(rows.value().value(0).toInt());
    }
    std::vector<int> ids;
    // The ids list is in ascending order. When m_to is below m_from, both ids and total stay empty
    // or zero.
    for (int id = m_from; id <= m_to; ++id) {
        if (present.contains(id))
            ++summary.present;
        else
            ids.push_back(id);
    }
    // For example, 50001 to 60000 gives a total of 10000.
    const int total = m_to >= m_from ? m_to - m_from + 1 : 0;

    const Result<const CurlLibrary *> library = CurlLibrary::shared();
    if (!library)
        return Error{QStringLiteral("A szakértői névjegyzék nem tölthető le: %1.").arg(library.message())};
    const CurlLibrary &curl = **library;
    std::unique_ptr<CURLSH, CURLSHcode (*)(CURLSH *)> share(curl.share_init(), curl.share_cleanup);
    std::unique_ptr<CURLM, CURLMcode (*)(CURLM *)> multi(curl.multi_init(), curl.multi_cleanup);
    if (!share || !multi)
        return Error{QStringLiteral("A HTTP kliens nem indítható.")};
    // One cookie jar for the run, shared by every request (all on this thread: no locks).
    curl.share_setopt(share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    // A setting of zero or less still allows one request. The same number caps the multi handle's
    // connections.
    const int parallel = std::max(1, m_settings.parallelRequests);
    curl.multi_setopt(multi.get(), CURLMOPT_MAX_TOTAL_CONNECTIONS, long(parallel));
    // One header list is used by every handle, so it is freed only after the handles have been
    // cleaned up below.
    curl_slist *headers = curl.slist_append(nullptr, acceptHeader());
    std::unique_ptr<curl_slist, void (*)(curl_slist *)> headersOwner(headers, curl.slist_free_all);

    std::map<CURL *, std::unique_ptr<Request>> running;
    std::map<int, Page> arrived;
    // nextToRequest runs ahead of nextToProcess, by the requests in flight plus the pages waiting
    // in arrived.
    size_t nextToRequest = 0;
    size_t nextToProcess = 0;
    bool stop = false;
    RowWriter writer(database, summary);
    // The skipped identifiers count as done from the start of the progress.
    const int skippedBefore = summary.present;

    auto start = [&](int id) {
        auto r = std::make_unique<Request>();
        r->id = id;
        r->url = pageUrl(server, id);
        r->handle = curl.easy_init();
        CURL *h = r->handle;
        curl.easy_setopt(h, CURLOPT_URL, r->url.constData());
        curl.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl.easy_setopt(h, CURLOPT_HTTPHEADER, headers);
        curl.easy_setopt(h, CURLOPT_USERAGENT, userAgent());
        // An empty cookie file turns on the cookie engine without reading a file, and the share
        // handle makes the jar common to all requests.
        curl.easy_setopt(h, CURLOPT_COOKIEFILE, "");
        curl.easy_setopt(h, CURLOPT_SHARE, share.get());
        curl.easy_setopt(h, CURLOPT_WRITEFUNCTION, collectBody);
        curl.easy_setopt(h, CURLOPT_WRITEDATA, r.get());
        curl.easy_setopt(h, CURLOPT_ERRORBUFFER, r->errorBuffer);
        curl.easy_setopt(h, CURLOPT_TIMEOUT, long(m_settings.timeoutSeconds));
        curl.easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(m_settings.timeoutSeconds));
        curl.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl.multi_add_handle(multi.get(), h);
        running.emplace(h, std::move(r));
    };
    // The handle is removed from the multi handle before it is cleaned up. Erasing the map entry
    // then frees the Request.
    auto finish = [&](CURL *h) {
        curl.multi_remove_handle(multi.get(), h);
        curl.easy_cleanup(h);
        running.erase(h);
    };

    int lastReported = -1;
    while (nextToProcess < ids.size() && !stop) {
        if (m_cancel.isRequested()) {
            // The first unprocessed identifier is the resume point; pages that arrived after it
            // are dropped.
            summary.cancelledAt = ids[nextToProcess];
            break;
        }
        while (running.size() < size_t(parallel) && nextToRequest < ids.size())
            start(ids[nextToRequest++]);

        int stillRunning = 0;
        curl.multi_perform(multi.get(), &stillRunning);
        int queued = 0;
        while (CURLMsg *msg = curl.multi_info_read(multi.get(), &queued)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            CURL *h = msg->easy_handle;
            Request &r = *running.at(h);
            Page page;
            long status = 0;
            curl.easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
            // The response code stays 0 when no answer came, so a connection failure falls into
            // this branch too.
            if (msg->data.result != CURLE_OK || status < 200 || status >= 300) {
                page.error = requestError(curl, msg->data.result, status);
            } else {
                page.body = std::move(r.body);
                char *type = nullptr;
                curl.easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type);
                page.contentType = type ? QByteArray(type) : QByteArray();
            }
            arrived.emplace(r.id, std::move(page));
            finish(h);
        }

        // In ascending order, as far as the pages have come.
        while (nextToProcess < ids.size()) {
            // The lowest unprocessed identifier blocks the ones after it. For example, if 50003
            // has arrived but 50002 has not, 50003 waits in arrived.
            auto it = arrived.find(ids[nextToProcess]);
            if (it == arrived.end())
                break;
            const int id = it->first;
            // The failed identifier is not counted as processed. The rows queued before it are
            // still written by the final flush.
            if (!it->second.error.isEmpty()) {
                summary.stoppedAt = id;
                summary.stopError = it->second.error;
                stop = true;
                break;
            }
            const ExpertRecord record = ExpertPage::parse(id, it->second.body, it->second.contentType);
            if (record.nev.isEmpty())
                ++summary.withoutExpert;
            else
                writer.add(record);
            arrived.erase(it);
            ++nextToProcess;
        }

        // The count is reported only when it changes, and the present identifiers are counted as
        // done up front wherever they lie in the range.
        const int done = skippedBefore + int(nextToProcess);
        if (m_progress && done != lastReported) {
            m_progress(done, total);
            lastReported = done;
        }
        // This waits up to 100 ms for network activity, which keeps the cancel check frequent. It
        // is skipped when nothing is in flight.
        if (!stop && nextToProcess < ids.size() && !running.empty())
            curl.multi_poll(multi.get(), nullptr, 0, 100, nullptr);
    }
    // After a stop or cancel, the transfers still running are abandoned.
    while (!running.empty())
        finish(running.begin()->first);
    writer.flush();
    // The full count is reported only when the run went through without a stop or cancel.
    if (m_progress && !summary.stoppedAt && !summary.cancelledAt)
        m_progress(total, total);
    return summary;
}

} // namespace zorvat::service
