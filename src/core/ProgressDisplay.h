#pragma once

#include <QString>

namespace zorvat {

/// What a long document generation shows while it runs: the progress window in the
/// program, nothing (or a counter) in headless runs and tests. The generation calls
/// showProgress() once, stepProgress() for every command token of the template,
/// progressSaving() when the document is being written, and hideProgress() at the end,
/// also after an error. isCancelRequested() is asked before every token; true stops the
/// generation, which then writes nothing.
class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;

    virtual void showProgress() = 0;
    /// Advances by the rule of ProgressSteps and lets pending window messages run.
    virtual void stepProgress() = 0;
    /// The generation is over; the document is being written and opened.
    virtual void progressSaving() = 0;
    virtual void hideProgress() = 0;
    /// True once the user asked to stop ("Megszakít").
    virtual bool isCancelRequested() const = 0;

    /// For work counted in items (documents printed one after the other) rather than
    /// template tokens: shows the display with its own caption and `maximum` items;
    /// setCount() advances it, hideProgress() ends it. The defaults show nothing.
    virtual void showCounting(const QString &caption, int maximum) {}
    virtual void setCount(int done, int maximum) {}
};

} // namespace zorvat
