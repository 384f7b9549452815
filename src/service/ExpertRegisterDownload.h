#pragma once

#include "CancelFlag.h"

#include <core/Result.h>
#include <core/ServiceSettings.h>
#include <db/ConnectionConfig.h>

#include <QStringList>

#include <functional>
#include <optional>

namespace zorvat::service {

/// What a run of the expert register download did.
struct ExpertRegisterSummary {
    int from = 0;
    int to = 0;
    int written = 0;        ///< new rows
    int present = 0;        ///< identifiers already in the table: skipped without a request
    int withoutExpert = 0;  ///< pages that hold no expert
    QStringList failures;   ///< "<identifier>: <database error>" of the rows that could not be written
    std::optional<int> stoppedAt; ///< the identifier whose request failed: the run stopped there
    QString stopError;
    std::optional<int> cancelledAt; ///< "Megszakít": the first identifier not dealt with

    /// The run went through without a stop, a cancel or a failed row.
    bool isClean() const { return failures.isEmpty() && !stoppedAt && !cancelledAt; }
    /// The one message shown at the end.
    QString text() const;
};

/// Reads the register page of every identifier of a range from the register's web server
/// into OKOKTSZNJ: "<server>/szvnevjegyzek/szakertreszlet.asp?szid=<identifier>", with the
/// register's Accept and user-agent headers and one cookie jar for the run. Requests run in
/// parallel up to the setting; the pages are parsed and the rows written in ascending
/// identifier order, in batched transactions, with the parameterised INSERT. A failed request
/// stops the run at its identifier (the rows before it are written). Runs on any thread,
/// with a connection of its own.
class ExpertRegisterDownload {
public:
    static constexpr int defaultFrom = 50001;
    static constexpr int defaultTo = 60000;

    ExpertRegisterDownload(db::ConnectionConfig config, ExpertRegisterSettings settings);

    void setRange(int from, int to) { m_from = from; m_to = to; }
    /// Called now and then: identifiers dealt with, and how many there are.
    void setProgress(std::function<void(int done, int total)> progress) { m_progress = std::move(progress); }
    void setCancelFlag(CancelFlag cancel) { m_cancel = std::move(cancel); }

    /// An error only when the run could not start (no server set, no database); what
    /// happened to the identifiers is in the summary.
    Result<ExpertRegisterSummary> run();

    static QString noServerText();
    static const char *acceptHeader();
    static const char *userAgent();
    static QByteArray pageUrl(const QString &server, int id);

private:
    db::ConnectionConfig m_config;
    ExpertRegisterSettings m_settings;
    int m_from = defaultFrom;
    int m_to = defaultTo;
    std::function<void(int, int)> m_progress;
    CancelFlag m_cancel;
};

} // namespace zorvat::service
