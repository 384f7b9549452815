#pragma once

#include <forms/SettlementWindow.h>

#include <QHash>
#include <memory>

namespace zorvat::p3 {

/// "Összesített elszámolás" (TfrmS3EBev): the current institution's summary settlement,
/// on the settlement window every scheme shares (forms::SettlementWindow). What is its own:
/// - the list is the whole catalogue, each line once: a line the institution has no values
///   row for is listed with empty amounts, and its first save stores the row (then the
///   settlement is recomputed by recalcFT_EBEV);
/// - computed and caption lines refuse editing ("Számított érték/összegző felirat nem
///   módosítható!"); a line that cannot be inspected (NEMLEHETELL) is edited with its
///   findings button and "Ellenőrzött?" disabled, after the message "Nem ellenőrízhető,
///   csak az elfogadott és az önellenőrzés oszlop módosítható!";
/// - "Mind ellenőrzött" / "Mind NEM ellenőrzött" leave the lines that cannot be inspected;
/// - maxima: "12." is round(HELLELFOG of "8." · 24 000), "13." round(HELLELFOG of "11." ·
///   24 000), halves to even;
/// - "Számlák részletezése" (lines 17, 28, 34 while edited) opens the line's invoices
///   (S3Szla) and then its findings;
/// - "B15., C21. és D25. ellenőrzés" compares the invoice totals with the three lines;
/// - "Létszám feljegyzések generálása" replaces the generated findings of lines 9 and 12 by
///   one for each headcount that differs from the declared one (V_FT_EBEV_7_10).
///
///     S3EBev window(db, session, dialogs, opener);
///     window.open();
///     window.dataset().locate("FT_EBEVSZOV_ID", 14);
///     window.edit();
///     window.setEditorValue("ELFOG", 480000);
///     window.post();                              // recalcFT_EBEV, maxima, same line
class S3EBev : public forms::SettlementWindow {
public:
    S3EBev(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
           QObject *parent = nullptr);
    ~S3EBev() override;

    static const QString findingsButton;     ///< btnReszl
    static const QString invoicesButton;     ///< btnSzla
    static const QString allCheckedButton;   ///< btnMindEll
    static const QString noneCheckedButton;  ///< btnMindNemEll
    static const QString generateButton;     ///< btnFeljGen
    static const QString invoiceCheckButton; ///< btnSzlaEll

    /// The list's query: the catalogue left-joined to the institution's values.
    static QString sql();
    /// The invoice group of an invoice line (1, 2, 4), 0 for any other line.
    static int invoiceGroup(int line);

protected:
    Status opened() override;
    Status editStarted() override;
    Status beforePost(forms::FormRecord &record) override;
    /// recalcFT_EBEV, then the compact line copy and the maxima.
    Status recalculate() override;

private:
    static forms::DataEntryDeclaration declare(const std::shared_ptr<forms::SettlementMaxima> &maxima);
    S3EBev(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
           std::shared_ptr<forms::SettlementMaxima> maxima, QObject *parent);

    Status readLineValues();
    Status computeMaxima();
    Status openFindings();
    Status openInvoices();
    Status checkInvoiceTotals();
    Status generateHeadcountFindings();

    QHash<QString, double> m_lineValues; // the compact copy: CIMKE -> HELLELFOG
    QList<QPair<int, QString>> m_lines;  // the compact copy: FT_EBEVSZOV_ID, CIMKE in ID order
};

/// What the headcount generation did.
struct HeadcountGeneration {
    int inserted = 0;
};

/// "Létszám feljegyzések generálása", on its own: in one transaction, the institution's
/// generated findings of lines 9 and 12 are replaced by one finding (reason 310, a note)
/// per row of V_FT_EBEV_7_10 whose ELFLETSZ differs from ELERTEK rounded to a whole number
/// (halves to even), KIFOGOSSZEG = ELFLETSZ − that rounded value; HELL of both lines becomes
/// the sum of their findings' objected amounts (hand-entered ones too).
Result<HeadcountGeneration> generateHeadcountFindings(db::Database &database, int institutionId);

} // namespace zorvat::p3
