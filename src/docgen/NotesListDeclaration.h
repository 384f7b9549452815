#pragma once

#include <db/DatasetModel.h>

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace zorvat::db {
class DatasetRow;
}

namespace zorvat::docgen {

class Report;

/// How a row of a notes list is shown: as any row, or in the colour of a settled
/// (green) or of an open (red) note.
enum class NoteTone { Plain, Settled, Open };

/// A notes window of a scheme, declared: the read-only list of the institution's notes
/// and the document each note gets. NotesListController runs it; ui::NotesListWindow
/// shows it with "Megnéz (nyomtatási kép)", "Nyomtat", the print-all button and "Bezár".
///
///     NotesListDeclaration d;
///     d.caption = "Feljegyzések";
///     d.sql = "select ... from P21_MEGALL M ... where M.INTEZM_ID=:IntID and M.FELJEGYZES=1";
///     d.columns = {{"CIMKE", "Bev. sor."}, {"SORSZAM", "SSz."}};
///     d.explanationField = "ELTERESOKA";
///     d.report = [](const db::DatasetRow &note) { return std::make_unique<NoteReport>(note); };
struct NotesListDeclaration {
    /// The window's caption.
    QString caption;
    /// The notes of the institution in list order; ":IntID" gets the current institution.
    QString sql;
    /// The list's columns.
    QList<db::DatasetModel::Column> columns;
    /// The field shown under the list for the current note, and its caption.
    QString explanationField;
    QString explanationCaption = QStringLiteral("Indoklás:");
    /// The document of one note (the list's current row).
    std::function<std::unique_ptr<Report>(const db::DatasetRow &note)> report;
    /// The caption of the button that prints every note, and which notes it prints (every
    /// one when empty).
    QString printAllCaption = QStringLiteral("Nyomtat (MIND)");
    std::function<bool(const db::DatasetRow &note)> printAllIncludes;
    /// The colour of a row's text; every row plain when empty.
    std::function<NoteTone(const db::DatasetRow &note)> tone;
};

} // namespace zorvat::docgen
