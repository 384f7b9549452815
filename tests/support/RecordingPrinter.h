#pragma once

#include <core/DocumentPrinter.h>

#include <QStringList>

#include <functional>

namespace zorvat::test {

/// A printer that remembers what it was asked to print instead of printing it. It can
/// play a machine without printing (unavailable) and run a step after each document
/// (to press "Megszakít" in the middle of a run).
class RecordingPrinter : public DocumentPrinter {
public:
    QStringList printed;
    /// Empty: printing works; otherwise the message checkAvailable() gives.
    QString unavailable;
    /// Called after each document printed, with the number printed so far.
    std::function<void(int)> afterPrint;

    Status checkAvailable() override
    {
        if (!unavailable.isEmpty())
            return Error{unavailable};
        return Status::ok();
    }
    Status printDocument(const QString &path) override
    {
        if (!unavailable.isEmpty())
            return Error{unavailable};
        printed << path;
        if (afterPrint)
            afterPrint(int(printed.size()));
        return Status::ok();
    }
};

} // namespace zorvat::test
