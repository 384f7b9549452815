#pragma once

#include "ProgressWindow.h"

#include <core/Result.h>

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zorvat {
class DocumentOpener;
class DocumentPrinter;
class UserDialogs;
} // namespace zorvat

namespace zorvat::db {
class DatasetModel;
}

namespace zorvat::docgen {
class NotesListController;
}

namespace zorvat::ui {

class DataGrid;

/// The notes window of every scheme: the read-only list of the controller's notes, the
/// current note's explanation under it, and the buttons "Megnéz (nyomtatási kép)",
/// "Nyomtat", the print-all button ("Nyomtat (MIND)" or the declaration's caption) and
/// "Bezár"; rows take the declaration's colours. The documents are made with this window's
/// progress window; errors are shown through the dialogs, a stop as information.
class NotesListWindow : public QDialog {
public:
    /// The controller must be open; the opener and printer outlive the window.
    NotesListWindow(docgen::NotesListController &controller, UserDialogs &dialogs, DocumentOpener &opener,
                    DocumentPrinter &printer, QWidget *owner = nullptr);
    ~NotesListWindow() override;

    DataGrid *grid() const { return m_grid; }
    QPlainTextEdit *explanationEditor() const { return m_explanation; }
    QPushButton *viewButton() const { return m_view; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *printAllButton() const { return m_printAll; }
    QPushButton *closeButton() const { return m_close; }

private:
    void showExplanation();
    void view();
    void print();
    void printAll();
    void report(const Status &status);

    docgen::NotesListController &m_controller;
    UserDialogs &m_dialogs;
    ProgressWindow m_progress;
    db::DatasetModel *m_model = nullptr;
    DataGrid *m_grid = nullptr;
    QPlainTextEdit *m_explanation = nullptr;
    QPushButton *m_view = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_printAll = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace zorvat::ui
