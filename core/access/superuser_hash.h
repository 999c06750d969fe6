#pragma once

#include <QString>

namespace qdx::SuperuserHash {

// The superuser passwords (access levels 4 and 5) are kept as salted
// PBKDF2-SHA256 hashes in the text form
//     pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>
// in the [access] group of qdxtool.ini under level4 and level5.

constexpr int kDefaultIterations = 50000;
constexpr int kSaltLength = 16;
constexpr int kKeyLength = 32;

// A new hash of `password` with a fresh random salt.
QString make(const QString &password, int iterations = kDefaultIterations);

// True when `hash` is well formed and was made from `password`. The comparison
// takes the same time wherever the keys differ.
bool verify(const QString &password, const QString &hash);

// True when `hash` has the form above with sensible parameters: 1000 to
// 500000 rounds (ten times kDefaultIterations), a salt of at least 8 bytes.
bool isWellFormed(const QString &hash);

// The factory hashes that stand when qdxtool.ini has no level4 or level5 key:
// the passwords KORVA (level 4) and BRIMTO (level 5).
QString factoryHash(int level);

} // namespace qdx::SuperuserHash
