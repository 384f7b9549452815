#pragma once

#include <core/Result.h>
#include <forms/DataEntryController.h>

namespace zorvat::forms {
class WindowOpener;
}

namespace zorvat::p3 {

/// "Tételes számlaellenőrzés" (TfrmS3Szla): the invoices of one invoice line of the summary
/// settlement (B15., C21. or D25.; invoice group 1, 2 or 4).
///
/// - A new invoice belongs to the group and is accepted in full (201).
/// - Accepted in full: the accepted amount is the invoice amount and no reason is given.
///   Accepted in part (203): the accepted amount is typed, and may not equal the invoice
///   amount (both rounded to whole forints). Not accepted (any other code): the accepted
///   amount is 0. Unless accepted in full, the reason is required ("Az ok kitöltése
///   kötelező!").
/// - "Megállapítás:" previews the invoice's finding, the accepted amount less the invoice
///   amount (ELLMEGALL, which the database keeps).
/// - Group 1 (workshop costs) has no profession and is listed by supplier; groups 2 and 4
///   need one of the institution's professions ("A szakma kitöltése kötelező!") and are
///   listed by profession code. Typing in the grid searches the invoice numbers.
/// - "Szállítók" (while an invoice is edited) opens the supplier list; afterwards the
///   supplier choices are read again.
/// - When the window closes after a save or a delete, the line's generated findings are
///   replaced (regenerateInvoiceFindings()).
class S3Szla : public forms::DataEntryController {
public:
    S3Szla(int line, int group, const QString &caption, db::Database &database, const Session &session, UserDialogs &dialogs,
           QObject *parent = nullptr);

    void setWindowOpener(forms::WindowOpener *opener) { m_opener = opener; }

    static const QString suppliersButton;

    /// The list's query of a group, with its order (one of two fixed orders).
    static QString sql(int group);
    int line() const { return m_line; }
    int group() const { return m_group; }
    /// Whether an invoice was saved or deleted since the window opened.
    bool isSaved() const { return m_saved; }

protected:
    Status afterPost() override;
    Status afterDelete() override;
    void closed() override;

private:
    static forms::DataEntryDeclaration declare(int line, int group, const QString &caption);
    Status showSuppliers();

    int m_line;
    int m_group;
    bool m_saved = false;
    forms::WindowOpener *m_opener = nullptr;
};

/// The regeneration the invoice window runs when it closes, on its own: in one transaction,
/// the institution's generated findings of the line are replaced by one finding per invoice
/// of the group whose ELLMEGALL rounded to a whole forint (halves to even) is not 0: the
/// invoice's reason, no note, its number as the document number (cut to the finding's 20
/// characters), its amount as the document value, the rounded ELLMEGALL as the objected
/// amount. Hand-entered findings of the line stay.
Status regenerateInvoiceFindings(db::Database &database, int institutionId, int line, int group);

} // namespace zorvat::p3
