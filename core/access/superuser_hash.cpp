#include "core/access/superuser_hash.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace qdx::SuperuserHash {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kMinIterations = 1000;
// Ten times the rounds the tool writes: room for a stronger hash made
// elsewhere, while one check still takes about two seconds at most (a hash of
// ten million rounds held a login up for 38 s). Anything beyond is taken for
// a damaged or hostile key, not for a stronger one.
constexpr int kMaxIterations = 10 * kDefaultIterations;

struct Parts
{
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool split(const QString &hash, Parts &parts)
{
    const QStringList fields = hash.trimmed().split(QLatin1Char('$'));
    if (fields.size() != 4 || fields[0] != kScheme)
        return false;
    bool ok = false;
    parts.iterations = fields[1].toInt(&ok);
    if (!ok || parts.iterations < kMinIterations || parts.iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(fields[2].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(fields[3].toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.size() < 8 || key.decoded.size() != kKeyLength)
        return false;
    parts.salt = salt.decoded;
    parts.key = key.decoded;
    return true;
}

// PBKDF2 with HMAC-SHA-256 (RFC 8018): block i is U1 ^ U2 ^ ... ^ Uc, with
// U1 = HMAC(password, salt || i) and Uj = HMAC(password, Uj-1). Written here
// on QtCore's HMAC so that no program needs the network module for it.
QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toUtf8());
    QByteArray key;
    for (quint32 block = 1; key.size() < kKeyLength; ++block) {
        const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        mac.reset();
        mac.addData(salt);
        mac.addData(index, 4);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int j = 1; j < iterations; ++j) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype k = 0; k < t.size(); ++k)
                t[k] = char(t[k] ^ u[k]);
        }
        key += t;
    }
    return key.left(kKeyLength);
}

QString format(int iterations, const QByteArray &salt, const QByteArray &key)
{
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
             QString::fromLatin1(key.toBase64()));
}

} // namespace

QString make(const QString &password, int iterations)
{
    iterations = qBound(kMinIterations, iterations, kMaxIterations);
    QByteArray salt(kSaltLength, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()),
                                          kSaltLength / int(sizeof(quint32)));
    return format(iterations, salt, derive(password, salt, iterations));
}

bool verify(const QString &password, const QString &hash)
{
    Parts parts;
    if (!split(hash, parts))
        return false;
    const QByteArray key = derive(password, parts.salt, parts.iterations);
    if (key.size() != parts.key.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < key.size(); ++i)
        diff |= static_cast<unsigned char>(key[i] ^ parts.key[i]);
    return diff == 0;
}

bool isWellFormed(const QString &hash)
{
    Parts parts;
    return split(hash, parts);
}

QString factoryHash(int level)
{
    // Made once with make("KORVA") and make("BRIMTO").
    switch (level) {
    case 4:
        return QStringLiteral(
            "pbkdf2-sha256$50000$oDGZsjXfkH+bNwF5AC46Zg==$l/Y0R/en2rLMgUvjohOL+UmIMNQeQDehuCmWPklp6Qk=");
    case 5:
        return QStringLiteral(
            "pbkdf2-sha256$50000$WcBdmW8oV9Qi11v9a4CLGg==$C4RPW2l6+4TElmomxwCpD4jdYXPXe1hwiJYT3V5cW0s=");
    default:
        return {};
    }
}

} // namespace qdx::SuperuserHash
