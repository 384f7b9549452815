#pragma once

#include <core/Result.h>

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace zorvat::docgen {
class Report;
class TaskRows;
struct NotesListDeclaration;
} // namespace zorvat::docgen

namespace zorvat::program {

/// A document the program can make, by the name the command line and the menu commands
/// use. A new report joins by adding its entry to programReports().
struct ReportEntry {
    /// "Osszegzes" (compared without regard to case).
    QString name;
    /// "Összegzés"
    QString caption;
    /// The tags (menu item variants) the report takes; empty when it takes none.
    QList<int> tags;
    /// A report for a tag (0 when the report takes none).
    std::function<std::unique_ptr<docgen::Report>(int tag)> create;
    /// The tag that fits an institution's tasks when none is given; 0 when none fits.
    std::function<int(const docgen::TaskRows &tasks)> defaultTag;
    /// For the documents of notes: the notes list of a tag, whose rows each give a report
    /// (create is then empty, the note is chosen by its ID).
    std::function<docgen::NotesListDeclaration(int tag)> notesList;
    /// For the documents of notes: without a note every note's document is made (in list
    /// order); otherwise a note must be given.
    bool everyNoteWithoutNote = false;
};

/// Every report of the program.
const QList<ReportEntry> &programReports();
/// The report of that name; nullptr when there is none.
const ReportEntry *findReport(const QString &name);
/// The names of every report, for messages ("Osszegzes").
QStringList reportNames();

/// A report of an entry for a tag, checked: a tag the report does not take is an error.
Result<std::shared_ptr<docgen::Report>> createReport(const ReportEntry &entry, int tag);

} // namespace zorvat::program
