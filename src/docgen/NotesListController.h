#pragma once

#include <docgen/NotesListDeclaration.h>
#include <docgen/ReportContext.h>

#include <core/Result.h>

#include <QStringList>

#include <memory>

namespace zorvat {
class DocumentOpener;
class DocumentPrinter;
class ProgressDisplay;
class UserDialogs;
} // namespace zorvat

namespace zorvat::db {
class Dataset;
}

namespace zorvat::docgen {

/// The logic of a notes window without widgets: the institution's notes as the
/// declaration reads them, the current note, and its document.
///
/// - viewCurrent() ("Megnéz (nyomtatási kép)") makes the current note's document and opens it;
/// - printCurrent() ("Nyomtat") makes it and prints it without opening it;
/// - printAll() (the declaration's print-all button) makes and prints every note it
///   includes, from the first to the last, one after another,
///   under one counting progress display, which can stop it between two documents (and
///   inside a document, which is then not printed); afterwards the first note is current.
///
/// Printing asks the printer first whether it can print at all, so that without one no
/// document is made. Without notes the document actions do nothing. Each document goes
/// through DocumentMaker, so a failed fill writes and prints nothing.
class NotesListController {
public:
    NotesListController(NotesListDeclaration declaration, const ReportContext &context, UserDialogs &dialogs);
    ~NotesListController();

    const NotesListDeclaration &declaration() const { return m_declaration; }

    void setProgress(ProgressDisplay *progress) { m_progress = progress; }
    void setOpener(DocumentOpener *opener) { m_opener = opener; }
    void setPrinter(DocumentPrinter *printer) { m_printer = printer; }

    /// Reads the notes; the first is current.
    Status open();
    /// The notes, read-only (for the list's model).
    db::Dataset &notes() { return *m_notes; }
    int count() const;
    bool hasNote() const;
    /// The current note's explanation (empty without a note).
    QString explanation() const;

    /// The document of the current note, made and opened; the path, or why not. Without a
    /// note: an empty path and nothing made.
    Result<QString> viewCurrent();
    /// The document of the current note, made and printed.
    Result<QString> printCurrent();
    /// Every included note's document, made and printed in list order; the paths printed. A
    /// stop by the user ends the run without an error (wasCancelled()); an error ends it too.
    Result<QStringList> printAll();
    /// The rows (from 0) printAll() prints.
    QList<int> printAllRows() const;
    /// Every included note's document, made without printing or opening (as printAll() would
    /// hand them to the printer); the paths. Afterwards the first note is current.
    Result<QStringList> makeAll();

    /// True when the last action was stopped by the user.
    bool wasCancelled() const { return m_cancelled; }

private:
    Result<QString> makeCurrent(ProgressDisplay *progress, DocumentOpener *opener);

    NotesListDeclaration m_declaration;
    ReportContext m_context;
    UserDialogs &m_dialogs;
    std::unique_ptr<db::Dataset> m_notes;
    ProgressDisplay *m_progress = nullptr;
    DocumentOpener *m_opener = nullptr;
    DocumentPrinter *m_printer = nullptr;
    bool m_cancelled = false;
};

} // namespace zorvat::docgen
