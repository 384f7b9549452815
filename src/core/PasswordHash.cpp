/*
 * Hashes and checks passwords with libsodium's Argon2id string functions at the interactive cost
 * limits, after encoding the password as UTF-8.
 */
#include "PasswordHash.h"

#include <sodium.h>

namespace zorvat {

namespace {
bool ready()
{
    // The library is initialised once, on first use. sodium_init() returns a negative number only
    // on failure, so an already initialised library also counts as ready.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}
} // namespace

QString PasswordHash::hash(const QString &password)
{
    if (!ready())
        return QString();
    const QByteArray clear = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, clear.constData(), quint64(clear.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool PasswordHash::verify(const QString &hash, const QString &password)
{
    // Text not starting with "$argon2" is rejected before libsodium sees it.
    if (!ready() || !isHash(hash))
        return false;
    const QByteArray stored = hash.toLatin1();
    const QByteArray clear = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), clear.constData(), quint64(clear.size())) == 0;
}

bool PasswordHash::isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

} // namespace zorvat
