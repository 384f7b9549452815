#pragma once

#include "P2Mode.h"

#include <forms/DataEntryController.h>

#include <functional>

namespace zorvat::forms {
class WindowOpener;
}

namespace zorvat::p2 {

class P2DataModule;

/// "Elfogadott elszámolás" (TfrmS2EBev): the institution's settlement lines of the mode
/// with their catalogue data, walked line by line.
///
/// - Only the accepted amount, the self-check correction and the checked flag are edited;
///   a computed line refuses editing ("Számított érték nem módosítható!"). Amounts show
///   the line's unit (DSPFORMAT).
/// - "Megállapítások részletezése" opens the line's findings; afterwards HELL is the sum
///   of their objected amounts. While HELL differs from what it was when editing began,
///   neither Cancel nor closing the window is allowed: the line must be saved.
/// - "Költségek részletezése" (cost lines only) opens the personnel or material cost
///   window, warns when the accepted total of the items is below the line's accepted
///   amount, then opens the findings.
/// - Every save recomputes the lines (recalcP21_EBEV / recalcP22_EBEV).
/// - "Mind ellenőrzött" / "Mind NEM ellenőrzött" mark every non-computed line.
/// - Closing compares line 88 with the institution's accepted use value.
class S2EBev : public forms::DataEntryController {
public:
    S2EBev(const P2Mode &mode, const QString &contractNumber, db::Database &database, const Session &session,
           UserDialogs &dialogs, P2DataModule &module, QObject *parent = nullptr);

    void setWindowOpener(forms::WindowOpener *opener) { m_opener = opener; }

    static const QString findingsButton;  ///< "Megállapítások részletezése"
    static const QString costsButton;     ///< "Költségek részletezése"
    static const QString costCheckButton; ///< "Személyi és dologi költségek ellenőrzése"
    static const QString allCheckedButton;
    static const QString noneCheckedButton;

    const P2Mode &mode() const { return m_mode; }
    /// The window's query (the mode's lines joined with the catalogue).
    static QString sql(const P2Mode &mode);
    /// The statement of "Mind ellenőrzött" / "Mind NEM ellenőrzött" (parameters Checked, IntID).
    static QString setAllCheckedSql(const P2Mode &mode);

protected:
    Status editStarted() override;
    Status afterPost() override;
    Status beforeCancel() override;
    bool closeRequested() override;
    void closed() override;

private:
    static forms::DataEntryDeclaration declare(const P2Mode &mode, const QString &contractNumber);
    bool findingsChanged() const;
    Status showFindings();
    Status showCosts();
    Status showCostCheck();
    Status setAllChecked(bool checked);
    Status setAllLinesChecked();
    Status setNoLineChecked();
    void checkGrandTotal();

    P2Mode m_mode;
    P2DataModule &m_module;
    forms::WindowOpener *m_opener = nullptr;
    QVariant m_hellAtEditStart;
};

} // namespace zorvat::p2
