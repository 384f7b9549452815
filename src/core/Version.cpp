/*
 * Turns a dotted version text into "vMajor.Minor.Release". The version stamped in at build time is
 * used when no text is given.
 */
#include "Version.h"

#include <QStringList>

#ifndef ZORVAT_VERSION_STRING
#define ZORVAT_VERSION_STRING ""
#endif

namespace zorvat {

QString fileVersionText(const QString &stampedVersion)
{
    const QStringList parts = stampedVersion.trimmed().split(QLatin1Char('.'));
    // A single part, such as "2", counts as unknown.
    if (stampedVersion.trimmed().isEmpty() || parts.size() < 2)
        return QStringLiteral("Ismeretlen !");
    int numbers[3] = {0, 0, 0};
    // A fourth part, the build number, is not checked or shown. A missing third part stays 0, so
    // "2.1" gives "v2.1.0".
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok);
        // Each part must be a number from 0 to 65535.
        if (!ok || numbers[i] < 0 || numbers[i] > 0xFFFF)
            return QStringLiteral("Ismeretlen !");
    }
    return QStringLiteral("v%1.%2.%3").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]);
}

QString fileVersionText()
{
    return fileVersionText(QString::fromLatin1(ZORVAT_VERSION_STRING));
}

} // namespace zorvat
