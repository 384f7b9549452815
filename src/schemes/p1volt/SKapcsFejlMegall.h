#pragma once

#include <forms/DataEntryController.h>
#include <forms/WindowOpener.h>

namespace zorvat::p1volt {

/// The declared support of the development agreements: the sum of ELLENORZENDO of the
/// institution's lines 41 and 42 (21.a., 21.b.), as a whole number. The menu item opens
/// the agreements window only when it is greater than 0.
Result<qint64> declaredSupportTotal(db::Database &database, int institutionId);

/// "Fejlesztési megállapodások kimutatása" (TfrmSKapcsFejlMegall): the development
/// agreements with related partners. A transfer without an amount has no date; the support
/// must be positive and, when there are transfers, equal to their sum. Closing asks when
/// the supports (each rounded) do not add up to the declared support.
class SKapcsFejlMegall : public forms::DataEntryController {
public:
    /// opener: shows the partners window of the button "Gazd. szervezetek".
    SKapcsFejlMegall(db::Database &database, const Session &session, UserDialogs &dialogs, forms::WindowOpener &opener,
                     QObject *parent = nullptr);

    static const QString partnersButton;
    qint64 declaredTotal() const { return m_declared; }

protected:
    Status opened() override;
    bool canClose() override;

private:
    static forms::DataEntryDeclaration declare();
    Status openPartners();

    forms::WindowOpener &m_opener;
    qint64 m_declared = 0;
};

} // namespace zorvat::p1volt
