#pragma once

#include "P2CostColumns.h"
#include "P2Mode.h"

#include <forms/DataEntryController.h>

namespace zorvat::forms {
class WindowOpener;
}

namespace zorvat::p2 {

/// The itemised cost windows of a cost line of the settlement: "Tételes személyi költség
/// ellenőrzés" (TfrmS2SzemKtg, P2_SZEMKTG) and "Tételes számlás költség ellenőrzés"
/// (TfrmS2DolKtg, P2_DOLKTG), one family built from its component list.
///
/// The rows are the institution's cost rows of the line's development area. For each
/// component the inspector records the declared amount and its acceptance: "igen" (201)
/// takes the declared amount, "nem" (202) takes 0, "részben" (203) opens the accepted
/// amount for typing. A row whose accepted total differs from its declared total needs a
/// reason; a partial acceptance equal to the declared amount is refused. The totals
/// (OSSZKTG, ELFOSSZKTG, EMOSSZKTG, EM+X) are kept by the database (P2Triggers.h).
/// For a material area other than "OTV" components 10–18 are disabled; for "OTV" the
/// first nine carry the competition captions.
///
/// When the window closes after anything was saved or deleted, the generated findings of
/// the line are replaced, in one transaction, by one per row whose difference rounds to a
/// whole forint other than 0 and whose reason is not 118 (a correction). An explanation
/// typed for a generated finding stays with it while its row still differs.
///
///     S2Ktg costs(CostKind::Material, mode, 12, "A1", db, session, dialogs);
///     opener.showModal(costs);
///     double accepted = costs.acceptedTotal().value();
class S2Ktg : public forms::DataEntryController {
public:
    S2Ktg(CostKind kind, const P2Mode &mode, int line, const QString &area, db::Database &database,
          const Session &session, UserDialogs &dialogs, QObject *parent = nullptr);

    /// Opens the partner list from the partners button.
    void setWindowOpener(forms::WindowOpener *opener) { m_opener = opener; }

    static const QString partnersButton;
    /// The editor names of a component: "edtELF" + X (accepted), "edtM" + X (difference).
    static QString acceptedEditor(const CostComponent &c) { return QStringLiteral("edtELF") + c.column; }
    static QString differenceEditor(const CostComponent &c) { return QStringLiteral("edtM") + c.column; }
    static const QString reasonEditor; ///< "Megállapítás oka:"

    CostKind kind() const { return m_kind; }
    /// Whether a row was saved or deleted since the window opened.
    bool isSaved() const { return m_saved; }
    /// AcceptedTotal: the accepted amounts of every component over every row of the window.
    Result<double> acceptedTotal() const;
    /// Replaces the generated findings of the line (done when the window closes after a
    /// save or a delete).
    Status regenerateFindings();

protected:
    Status afterPost() override;
    Status afterDelete() override;
    void closed() override;

private:
    static forms::DataEntryDeclaration declare(CostKind kind, const QString &area);
    Status showPartners();

    CostKind m_kind;
    P2Mode m_mode;
    int m_line;
    QString m_area;
    bool m_saved = false;
    forms::WindowOpener *m_opener = nullptr;
};

/// The regeneration a cost window runs at its close, on its own: the generated findings of
/// the line are replaced by one per cost row of the area whose difference (EMOSSZKTG)
/// rounds to a whole forint other than 0 and whose reason is not 118, in display order,
/// each with the row's reason, document number, declared total and rounded difference.
Status regenerateCostFindings(db::Database &database, CostKind kind, const P2Mode &mode, int institutionId, int line,
                              const QString &area);

} // namespace zorvat::p2
