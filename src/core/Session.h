#pragma once

#include "TextHelpers.h"

#include <QDate>
#include <QString>

namespace zorvat {

/// The logged-in user (ID -1 until login). Right 0 is an operator, 1 a supervisor.
struct CurrentUser {
    int id = -1;
    QString loginName;
    int right = 0;
    bool isSupervisor() const { return right == 1; }
};

/// Contract type flags, derived from the contract numbers at every institution selection.
struct ContractFlags {
    bool is2005 = false;
    bool is2008 = false;
    bool isSZFP4 = false;
    bool isSZFP2 = false;
    bool isMIN31 = false;
    bool isMOB2 = false;
    bool isOTV2 = false;
};

/// The process-wide state of one run: who is logged in, which institution is current,
/// the folders of that institution. Created once and passed to whoever needs it.
struct Session {
    int institutionId = 9;
    QString institutionKeyText = QStringLiteral("9");
    bool showLast = false;
    /// The menus of the former schemes are offered (settings key FORMERSCHEMES).
    bool formerSchemes = false;
    CurrentUser user;
    ContractFlags flags;
    QString picturesDir;
    QString documentsDir;
    QString versionText;
    QDate declarationPeriodStart{2007, 1, 1};
    QDate declarationPeriodEnd{2007, 12, 31};

    /// Makes id the current institution and derives its key ("007").
    void setInstitution(int id)
    {
        institutionId = id;
        institutionKeyText = institutionKey(id);
    }
};

} // namespace zorvat
