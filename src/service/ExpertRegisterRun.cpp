/*
 * Runs ExpertRegisterDownload on a QThread that start() creates, and carries its progress and
 * result back to this object's thread. The worker copies the configuration, settings, range and
 * cancel flag. It stores its result in a shared optional, which the finished handler copies into
 * m_outcome before emitting finished().
 */
#include "ExpertRegisterRun.h"

#include <QThread>

#include <memory>

namespace zorvat::service {

ExpertRegisterRun::ExpertRegisterRun(db::ConnectionConfig config, ExpertRegisterSettings settings, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_settings(std::move(settings))
{
}

ExpertRegisterRun::~ExpertRegisterRun()
{
    // Disconnecting first keeps the finished handler from running on an object being destroyed.
    // Then the run is cancelled and waited for.
    if (m_thread) {
        m_thread->disconnect(this);
        m_cancel.request();
        m_thread->wait();
        delete m_thread;
    }
}

void ExpertRegisterRun::setRange(int from, int to)
{
    m_from = from;
    m_to = to;
}

void ExpertRegisterRun::start()
{
    // A second start while one run is going is ignored.
    if (m_thread)
        return;
    m_cancel.reset();
    m_outcome.reset();
    auto outcome = std::make_shared<std::optional<Result<ExpertRegisterSummary>>>();
    m_thread = QThread::create([this, outcome, config = m_config, settings = m_settings, from = m_from, to = m_to,
                                cancel = m_cancel] {
        ExpertRegisterDownload download(config, settings);
        download.setRange(from, to);
        download.setCancelFlag(cancel);
        download.setProgress([this](int done, int total) {
            // Queued, so progress is emitted on this object's thread rather than the worker's.
            QMetaObject::invokeMethod(this, [this, done, total] { emit progress(done, total); }, Qt::QueuedConnection);
        });
        outcome->emplace(download.run());
    });
    connect(m_thread, &QThread::finished, this, [this, outcome] {
        m_thread->wait();
        delete m_thread;
        // Clearing the pointer allows the next start().
        m_thread = nullptr;
        m_outcome = *outcome;
        emit finished();
    });
    m_thread->start();
}

void ExpertRegisterRun::showOutcome(const Result<ExpertRegisterSummary> &outcome, UserDialogs &dialogs)
{
    // A cancel alone gives an information box.
    if (!outcome)
        dialogs.showError(outcome.message());
    else if (outcome->failures.isEmpty() && !outcome->stoppedAt)
        dialogs.showInformation(outcome->text()); // also after "Megszakít": the user chose it
    else
        dialogs.showError(outcome->text());
}

} // namespace zorvat::service
