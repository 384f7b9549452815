#pragma once

#include "CancelFlag.h"
#include "ExpertRegisterDownload.h"

#include <core/UserDialogs.h>

#include <QObject>

#include <optional>

class QThread;

namespace zorvat::service {

/// The menu command's run of the expert register download: on a thread of its own (with
/// its own connection), reporting progress to the window's thread, stopped by cancel()
/// within a moment; the rows written so far stay. At the end one message sums it up.
class ExpertRegisterRun : public QObject {
    Q_OBJECT
public:
    ExpertRegisterRun(db::ConnectionConfig config, ExpertRegisterSettings settings, QObject *parent = nullptr);
    ~ExpertRegisterRun() override;

    void setRange(int from, int to);
    void start();
    /// "Megszakít".
    void cancel() { m_cancel.request(); }
    bool isRunning() const { return m_thread != nullptr; }
    /// The outcome, once finished() came.
    const std::optional<Result<ExpertRegisterSummary>> &outcome() const { return m_outcome; }

    /// The one message at the end: an error box when a request stopped the run or a row
    /// failed, else an information.
    static void showOutcome(const Result<ExpertRegisterSummary> &outcome, UserDialogs &dialogs);

signals:
    void progress(int done, int total);
    void finished();

private:
    db::ConnectionConfig m_config;
    ExpertRegisterSettings m_settings;
    int m_from = ExpertRegisterDownload::defaultFrom;
    int m_to = ExpertRegisterDownload::defaultTo;
    CancelFlag m_cancel;
    QThread *m_thread = nullptr;
    std::optional<Result<ExpertRegisterSummary>> m_outcome;
};

} // namespace zorvat::service
