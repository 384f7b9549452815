/*
 * Drives a notes window's actions over one dataset of the institution's notes. open() runs the
 * declaration's SQL with the institution id, reads every row and makes the first current. Viewing,
 * printing and making documents then turn the current row into a Report through the declaration
 * and hand it to DocumentMaker. The actions share the dataset's current row, the progress display,
 * opener and printer set from outside, and a cancel flag that each action clears at its start and
 * makeCurrent() sets from the maker; the batch actions move the current row note by note and put
 * it back on the first row afterwards.
 */
#include "NotesListController.h"

#include "DocumentMaker.h"
#include "Report.h"

#include <core/DocumentPrinter.h>
#include <core/ProgressDisplay.h>
#include <db/Dataset.h>

#include <QCoreApplication>

namespace zorvat::docgen {

namespace {

// While every note is printed, the one counting display stays up: a document's own
// generation shows nothing, but a stop asked for there stops the document too.
class StopOnly : public ProgressDisplay {
public:
    explicit StopOnly(ProgressDisplay *outer) : m_outer(outer) {}
    void showProgress() override {}
    // Keeps the event loop running while a document is filled, so a click on the outer display's
    // stop is seen by isCancelRequested() before the fill goes on; without an application object
    // it does nothing.
    void stepProgress() override
    {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    void progressSaving() override {}
    void hideProgress() override {}
    bool isCancelRequested() const override { return m_outer && m_outer->isCancelRequested(); }

private:
    ProgressDisplay *m_outer;
};

QString printAllCaption() { return QStringLiteral("Feljegyzések nyomtatása..."); }

} // namespace

NotesListController::NotesListController(NotesListDeclaration declaration, const ReportContext &context,
                                         UserDialogs &dialogs)
    : m_declaration(std::move(declaration)), m_context(context), m_dialogs(dialogs)
{
    // Without a database connection no dataset is made; open() then reports the missing
    // connection, and notes() must not be called because it dereferences the pointer.
    if (m_context.database) {
        m_notes = std::make_unique<db::Dataset>(*m_context.database);
        m_notes->setSql(m_declaration.sql);
    }
}

NotesListController::~NotesListController() = default;

Status NotesListController::open()
{
    if (!m_notes)
        return Error{QStringLiteral("Nincs kapcsolat az adatbázissal.")};
    // Closing first lets open() be called again to re-read the notes, with the parameter set anew.
    m_notes->close();
    m_notes->setParameter(QStringLiteral("IntID"), m_context.institutionId);
    if (Status s = m_notes->open(); !s)
        return s;
    // A notes list is short and read whole: "print all" walks it from first to last.
    m_notes->fetchAll();
    if (!m_notes->readStatus())
        return m_notes->readStatus();
    m_notes->first();
    return Status::ok();
}

int NotesListController::count() const
{
    // Zero until open() has succeeded, so every action guarded by hasNote() does nothing before
    // then.
    return m_notes && m_notes->isOpen() ? m_notes->rowCount() : 0;
}

bool NotesListController::hasNote() const
{
    return count() > 0 && m_notes->currentRow() >= 0;
}

QString NotesListController::explanation() const
{
    if (!hasNote() || m_declaration.explanationField.isEmpty())
        return {};
    return m_notes->value(m_declaration.explanationField).toString();
}

Result<QString> NotesListController::makeCurrent(ProgressDisplay *progress, DocumentOpener *opener)
{
    if (!m_declaration.report)
        return Error{QStringLiteral("A feljegyzéseknek nincs dokumentuma.")};
    // The report is built from the current row, so callers move the dataset first. The maker's
    // cancel state is copied even on failure, which lets printAll() tell a stop from an error.
    std::unique_ptr<Report> report = m_declaration.report(m_notes->record());
    if (!report)
        return Error{QStringLiteral("A feljegyzéseknek nincs dokumentuma.")};
    DocumentMaker maker(m_context, m_dialogs);
    maker.setProgress(progress);
    maker.setOpener(opener);
    Result<QString> made = maker.makeDocument(*report);
    m_cancelled = maker.wasCancelled();
    return made;
}

Result<QString> NotesListController::viewCurrent()
{
    m_cancelled = false;
    if (!hasNote())
        return QString();
    return makeCurrent(m_progress, m_opener);
}

Result<QString> NotesListController::printCurrent()
{
    m_cancelled = false;
    if (!hasNote())
        return QString();
    if (!m_printer)
        return Error{QStringLiteral("Ezen a gépen nem lehet nyomtatni.")};
    if (Status available = m_printer->checkAvailable(); !available)
        return available.error();
    // No opener is passed: the document is only written, and its path then goes to the printer.
    Result<QString> made = makeCurrent(m_progress, nullptr);
    if (!made)
        return made;
    if (Status printed = m_printer->printDocument(*made); !printed)
        return printed.error();
    return made;
}

QList<int> NotesListController::printAllRows() const
{
    QList<int> rows;
    // A row is taken when the declaration has no filter or the filter accepts it; for example,
    // five rows of which the filter accepts the first and the fourth give {0, 3}.
    for (int row = 0; row < count(); ++row)
        if (!m_declaration.printAllIncludes || m_declaration.printAllIncludes(m_notes->row(row)))
            rows << row;
    return rows;
}

Result<QStringList> NotesListController::makeAll()
{
    m_cancelled = false;
    QStringList made;
    Status failure;
    // The first failure ends the loop; the paths made so far are dropped and only the error is
    // returned.
    for (int row : printAllRows()) {
        m_notes->moveTo(row);
        Result<QString> one = makeCurrent(m_progress, nullptr);
        if (!one) {
            failure = one.error();
            break;
        }
        made << *one;
    }
    if (count() > 0)
        m_notes->first();
    if (!failure)
        return failure.error();
    return made;
}

Result<QStringList> NotesListController::printAll()
{
    m_cancelled = false;
    QStringList printed;
    const QList<int> rows = printAllRows();
    const int total = int(rows.size());
    // An empty selection returns an empty list before the printer is consulted, so no printer
    // error appears when there is nothing to print.
    if (total == 0)
        return printed;
    if (!m_printer)
        return Error{QStringLiteral("Ezen a gépen nem lehet nyomtatni.")};
    if (Status available = m_printer->checkAvailable(); !available)
        return available.error();

    if (m_progress)
        m_progress->showCounting(printAllCaption(), total);
    // Each document gets the stop-only display, so its own progress stays hidden behind the
    // counting display; a stop asked for during a fill cancels that document, which is then
    // neither printed nor counted.
    StopOnly stopOnly(m_progress);
    Status failure;
    for (int done = 0; done < total; ++done) {
        // Checked before each note, so a stop between two documents ends the run with the notes
        // printed so far.
        if (m_progress && m_progress->isCancelRequested()) {
            m_cancelled = true;
            break;
        }
        m_notes->moveTo(rows.at(done));
        Result<QString> made = makeCurrent(&stopOnly, nullptr);
        if (!made) {
            // A cancelled fill leaves failure untouched, so the run returns the paths printed so
            // far and not an error.
            if (!m_cancelled)
                failure = made.error();
            break;
        }
        if (Status s = m_printer->printDocument(*made); !s) {
            failure = s;
            break;
        }
        printed << *made;
        if (m_progress)
            m_progress->setCount(done + 1, total);
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    if (m_progress)
        m_progress->hideProgress();
    // The first note becomes current again whether the run finished, stopped or failed.
    m_notes->first();
    if (!failure)
        return failure.error();
    return printed;
}

} // namespace zorvat::docgen
