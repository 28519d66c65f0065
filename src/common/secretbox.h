#pragma once
// Protection of a secret stored in a table field (the proxy password of DBSOURCE).
//
// A protected value is the mark "$vp1$" followed by base64url(tag || ciphertext), where, with a
// per-user 32-byte key K kept in a key file outside the table:
//   kMac = HMAC-SHA256(K, "vestara/secret/mac"), kEnc = HMAC-SHA256(K, "vestara/secret/enc")
//   tag  = first 16 bytes of HMAC-SHA256(kMac, "v1" || plaintext)     (synthetic IV)
//   ciphertext = plaintext XOR (HMAC-SHA256(kEnc, tag || counter_be32) for counter 0, 1, ...)
// The tag is verified on reading, so a wrong key or an altered value is reported as an error and
// never turns into a wrong password. The plaintext is UTF-8. A value without the mark is a plain
// value left by an earlier installation and reads as itself. An empty secret is stored empty.
#include "common/errors.h"

#include <QByteArray>
#include <QString>

namespace common {

class SecretKeyStore
{
public:
    // The key file; empty means DefaultKeyFilePath().
    explicit SecretKeyStore(QString keyFilePath = {});

    // <user config folder>/Vestara/secret.key
    static QString DefaultKeyFilePath();
    const QString& keyFilePath() const { return m_path; }

    // The key; an error when the file is missing, unreadable, malformed, owned by another user,
    // or readable by other users and cannot be restricted.
    Result<QByteArray> loadKey() const;
    // The key, made first when the file does not exist: 32 random bytes, written to a file that
    // only its owner can read (mode 0600, folder 0700) and put in place atomically.
    Result<QByteArray> loadOrCreateKey() const;

private:
    QString m_path;
};

inline constexpr char kProtectedMark[] = "$vp1$";

bool IsProtectedValue(const QString& stored);

// The protected text of `plain` (ASCII only), made with the key of `keys` (created if needed).
Result<QString> ProtectSecret(const QString& plain, const SecretKeyStore& keys);
// The plain secret of a stored value: unmarked values as they are, protected ones decrypted and
// verified.
Result<QString> UnprotectSecret(const QString& stored, const SecretKeyStore& keys);

// Length of the protected text of a secret of `utf8Bytes` bytes.
int ProtectedLength(int utf8Bytes);
// The longest secret (in UTF-8 bytes, which is characters for ASCII) whose protected text fits a
// field of `fieldWidth` characters; 0 when nothing fits.
int MaxSecretBytes(int fieldWidth);
// Whether `plain` fits a field of `fieldWidth` once protected.
bool SecretFits(const QString& plain, int fieldWidth);

// The same operations with a key given directly (tests, tools).
QString ProtectSecretWithKey(const QString& plain, const QByteArray& key);
Result<QString> UnprotectSecretWithKey(const QString& stored, const QByteArray& key);

} // namespace common
