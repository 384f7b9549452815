/*
 * Finds the login name of the account running the program, from the system first and the
 * environment second, and reduces a name to an archive tag.
 */
#include "UserTag.h"

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace zorvat::service {

QString operatingSystemUserName()
{
#if defined(Q_OS_WIN)
    wchar_t name[257];
    DWORD size = sizeof(name) / sizeof(name[0]);
    // On success GetUserNameW sets size to the length including the closing null, so "anna" gives
    // 5 and 4 characters are kept.
    if (GetUserNameW(name, &size) && size > 0)
        return QString::fromWCharArray(name, int(size) - 1);
    return qEnvironmentVariable("USERNAME");
#else
    if (const passwd *account = getpwuid(geteuid()); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("LOGNAME") : user;
#endif
}

QString userTag(const QString &accountName)
{
    QString tag;
    for (const QChar c : accountName) {
        const QChar upper = c.toUpper();
        // Example: "kiss.éva 2" becomes "KISSVA2", because the dot, the blank and the accented É
        // fall outside these ranges.
        if ((upper >= QLatin1Char('0') && upper <= QLatin1Char('9')) || (upper >= QLatin1Char('A') && upper <= QLatin1Char('Z'))
            || upper == QLatin1Char('_'))
            tag += upper;
    }
    return tag;
}

} // namespace zorvat::service
