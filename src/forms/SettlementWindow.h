#pragma once

#include "DataEntryController.h"

#include <db/SettlementLines.h>

#include <map>
#include <memory>
#include <optional>

namespace zorvat::forms {

class WindowOpener;

/// The maxima a settlement window last computed for its lines (by line ID), shared with the
/// calculated fields of its declaration.
struct SettlementMaxima {
    std::map<int, std::optional<double>> byLine;
    std::optional<double> of(const QVariant &line) const;
};

/// What every scheme's settlement window does with its line list (the Program #1Volt
/// annual declaration, the Program #3 summary settlement):
/// - the amounts show the current line's unit, ",0 *;-,0 *" with DSPFORMAT;
/// - the accepted amount, the self-revision and the checked flag are edited; after every
///   save the scheme recomputes the settlement (recalculate()) and the whole list is read
///   again on the saved line;
/// - the findings button shows the line's findings window and afterwards sets HELL to the
///   sum of the line's objected amounts; the line stays in edit, and while HELL differs
///   from what it was when editing began the edit cannot be cancelled ("Megváltoztak a
///   megállapítások, rögzítenie kell!"): the findings are stored, so the line must be saved;
/// - "Mind ellenőrzött" / "Mind NEM ellenőrzött" mark the lines the scheme lets be marked;
/// - MAXERTEK is the line's maximum (none without a rule), MAXTULLEP whether HELLELFOG
///   is above it.
///
/// A scheme derives, declares its own buttons and refusals, and says how it recomputes.
class SettlementWindow : public DataEntryController {
public:
    ~SettlementWindow() override;

    const db::SettlementTables &tables() const { return m_tables; }
    /// The display format of the current line's amounts: ",0 *;-,0 *" with its unit.
    QString displayFormat() const;
    /// The maximum of a line as last computed; nothing without a rule.
    std::optional<double> maximumOf(int line) const { return m_maxima->of(line); }

    /// ",0 *;-,0 *" with every "*" the (trimmed) unit.
    static QString linePattern(const QString &unit);
    /// The line list's columns: label, text, the five amounts, the maximum, the flag.
    static QList<GridColumn> lineColumns();
    /// The panel: label and text (read-only), the amounts in the line's unit (only the
    /// accepted amount and the self-revision editable), "Ellenőrzött?".
    static QList<Editor> lineEditors();
    /// MAXERTEK and MAXTULLEP from the shared maxima, for a line field.
    static QList<CalculatedField> maximumFields(const std::shared_ptr<SettlementMaxima> &maxima, const QString &lineField);

protected:
    SettlementWindow(DataEntryDeclaration declaration, db::SettlementTables tables, std::shared_ptr<SettlementMaxima> maxima,
                     WindowOpener &opener, db::Database &database, const Session &session, UserDialogs &dialogs,
                     QObject *parent = nullptr);

    /// Recomputes the institution's settlement in the database and re-reads what the
    /// window keeps of it (its line values, its maxima); the list itself is read by the caller.
    virtual Status recalculate() = 0;

    /// Remembers HELL (a scheme's refusals come first).
    Status editStarted() override;
    Status afterPost() override;
    Status beforeCancel() override;

    WindowOpener &opener() const { return m_opener; }
    SettlementMaxima &maxima() { return *m_maxima; }
    int currentLine() const { return value(m_tables.lineField).toInt(); }
    /// The findings window's caption for the current line: with its label and maximum when
    /// it has one ("5.1.a.aa.: ... (Max. érték: 131 eFt)").
    QString findingsCaption(const QString &caption) const;
    /// The findings button's steps with the line's findings window: shows it, then sets the
    /// edited line's HELL to the sum of the line's objected amounts.
    Status showFindings(DataEntryController &findings);
    /// HELL of the edited line := the sum of the line's objected amounts (after a window
    /// that wrote findings).
    Status takeObjectedTotal();
    /// After the question (Yes only), marks or unmarks every line whose catalogue row meets
    /// `markable`, and reads the list again.
    Status markAll(bool checked, const QString &markable);
    /// After a generator wrote findings and HELL: recomputes and reads the list again on the
    /// same line.
    Status refreshAfterGeneration();

private:
    db::SettlementTables m_tables;
    std::shared_ptr<SettlementMaxima> m_maxima;
    WindowOpener &m_opener;
    QVariant m_hellAtEditStart;
};

} // namespace zorvat::forms
