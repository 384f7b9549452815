#pragma once

#include <QString>

namespace zorvat {

/// Salted, slow password hashes (libsodium's Argon2id in its self-describing text form).
/// The clear password is never stored or shown.
class PasswordHash {
public:
    /// The hash text of a password; empty if hashing failed (out of memory).
    static QString hash(const QString &password);
    /// True when the password matches the hash text. Comparison is case-sensitive.
    static bool verify(const QString &hash, const QString &password);
    /// True when the stored text is a hash of this kind (and not an older form).
    static bool isHash(const QString &stored);
};

} // namespace zorvat
