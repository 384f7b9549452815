#pragma once

#include <QString>

namespace zorvat::service {

/// The login name of the operating-system account running the program: on Windows the
/// logged-on user's name, elsewhere the name of the effective user id's account.
QString operatingSystemUserName();

/// The user tag of backup archives: the account name in upper case with every character
/// dropped that is not 0-9, A-Z or "_" (accented letters and blanks vanish; the tag can
/// be empty). Letters are upper-cased one by one, so no letter turns into two.
QString userTag(const QString &accountName);

} // namespace zorvat::service
