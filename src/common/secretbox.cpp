/*
 * Seals and opens secret strings under a per-user 32-byte key kept as hex in a key file.
 * SecretKeyStore checks or creates that file. Sealing derives a MAC subkey and an encryption
 * subkey from the key, tags the UTF-8 plaintext with a truncated HMAC, XORs it with an HMAC
 * keystream seeded by that tag, and stores the mark followed by unpadded base64url of tag and
 * ciphertext. Opening reverses the XOR and recomputes the tag, so a wrong key or altered text
 * fails instead of yielding other bytes. The length helpers predict the stored size for a
 * fixed-width field.
 */
#include "common/secretbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

namespace {

// The key file must hold exactly twice this many hex characters.
constexpr int kKeyBytes = 32;
// HMAC-SHA256 gives 32 bytes and the tag keeps the first 16; a decoded value shorter than this
// cannot be opened.
constexpr int kTagBytes = 16;

QByteArray hmac(const QByteArray& key, const QByteArray& message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

struct SubKeys
{
    QByteArray mac;
    QByteArray enc;
};

// Two distinct labels give two different subkeys from one key, one for tagging and one for the
// keystream.
SubKeys derive(const QByteArray& key)
{
    return {hmac(key, QByteArrayLiteral("vestara/secret/mac")),
            hmac(key, QByteArrayLiteral("vestara/secret/enc"))};
}

// The tag depends only on key and plaintext, so the same secret under the same key always gives
// the same stored text.
QByteArray tagOf(const SubKeys& k, const QByteArray& plain)
{
    return hmac(k.mac, QByteArrayLiteral("v1") + plain).left(kTagBytes);
}

// Block n is HMAC(enc, tag followed by n as four big-endian bytes), 32 bytes each; byte 40 uses
// byte 8 of block 1. XOR undoes itself, so this both encrypts and decrypts.
QByteArray applyKeystream(const SubKeys& k, const QByteArray& tag, const QByteArray& data)
{
    QByteArray out = data;
    QByteArray block;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (i % 32 == 0) {
            const quint32 counter = quint32(i / 32);
            QByteArray input = tag;
            input.append(char(counter >> 24))
                .append(char(counter >> 16))
                .append(char(counter >> 8))
                .append(char(counter));
            block = hmac(k.enc, input);
        }
        out[i] = char(out[i] ^ block[i % 32]);
    }
    return out;
}

// Differences from all bytes are gathered before the single test, so the loop never stops at the
// first mismatch.
bool constantTimeEqual(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

ErrorInfo keyError(const QString& text)
{
    return makeError(err::SecretKey, text);
}

// The trimmed text must be 64 hex characters that decode to 32 bytes and re-encode to the same
// lower-cased text; the round trip rejects non-hex characters, and upper-case hex is accepted.
Result<QByteArray> parseKeyFile(const QByteArray& content, const QString& path)
{
    const QByteArray hex = content.trimmed();
    const QByteArray key = QByteArray::fromHex(hex);
    if (hex.size() != kKeyBytes * 2 || key.size() != kKeyBytes || key.toHex() != hex.toLower())
        return Result<QByteArray>::fail(keyError(QStringLiteral("The key file %1 is damaged.").arg(path)));
    return Result<QByteArray>::of(key);
}

} // namespace

SecretKeyStore::SecretKeyStore(QString keyFilePath)
    : m_path(keyFilePath.isEmpty() ? DefaultKeyFilePath() : keyFilePath)
{}

QString SecretKeyStore::DefaultKeyFilePath()
{
    // Used when Qt reports no config location.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/Vestara/secret.key");
}

Result<QByteArray> SecretKeyStore::loadKey() const
{
    const QByteArray native = QFile::encodeName(m_path);
    struct stat st
    {
    };
    // lstat does not follow a symbolic link, so a link at the path fails the regular-file test
    // below.
    if (::lstat(native.constData(), &st) != 0)
        return Result<QByteArray>::fail(
            keyError(QStringLiteral("The key file %1 does not exist.").arg(m_path)));
    if (!S_ISREG(st.st_mode))
        return Result<QByteArray>::fail(
            keyError(QStringLiteral("The key file %1 is not a regular file.").arg(m_path)));
    if (st.st_uid != ::geteuid())
        return Result<QByteArray>::fail(
            keyError(QStringLiteral("The key file %1 belongs to another user.").arg(m_path)));
    // Group or other permission bits are reset to owner read and write; only a failing chmod stops
    // the load.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(native.constData(), S_IRUSR | S_IWUSR) != 0)
        return Result<QByteArray>::fail(keyError(
            QStringLiteral("The key file %1 can be read by other users and its access cannot be restricted.")
                .arg(m_path)));
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QByteArray>::fail(
            keyError(QStringLiteral("The key file %1 cannot be read: %2").arg(m_path, file.errorString())));
    // At most 4096 bytes are read.
    return parseKeyFile(file.read(4096), m_path);
}

Result<QByteArray> SecretKeyStore::loadOrCreateKey() const
{
    const QByteArray native = QFile::encodeName(m_path);
    struct stat st
    {
    };
    // Any existing entry goes to loadKey, so its checks report it and it is never overwritten.
    if (::lstat(native.constData(), &st) == 0)
        return loadKey();

    const QFileInfo info(m_path);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        return Result<QByteArray>::fail(
            keyError(QStringLiteral("The folder %1 cannot be created.").arg(folder)));
    ::chmod(QFile::encodeName(folder).constData(), S_IRWXU); // best effort: our own config folder

    // 32 bytes are 8 quint32 words, filled by the system generator.
    QByteArray key(kKeyBytes, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(key.data()),
                                         reinterpret_cast<quint32*>(key.data() + key.size()));
    const QByteArray content = key.toHex() + '\n';

    // Written under a temporary name, then linked into place: another process that creates the
    // key at the same moment wins or loses as a whole, and nobody reads a half-written file.
    const QByteArray temp = native + ".tmp." + QByteArray::number(qint64(::getpid()));
    // O_EXCL fails if the temporary name exists; the file is owner read and write from creation.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return Result<QByteArray>::fail(
            keyError(QStringLiteral("The key file %1 cannot be created: %2")
                         .arg(m_path, QString::fromLocal8Bit(std::strerror(errno)))));
    // A short write and a failed fsync both count as failure; the descriptor is closed either way.
    const bool written =
        ::write(fd, content.constData(), size_t(content.size())) == content.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(temp.constData());
        return Result<QByteArray>::fail(
            keyError(QStringLiteral("The key file %1 cannot be written.").arg(m_path)));
    }
    // link fails with EEXIST when the key file already exists instead of replacing it; errno is
    // saved because unlink may change it.
    const int linked = ::link(temp.constData(), native.constData());
    const int linkErrno = errno;
    ::unlink(temp.constData());
    if (linked != 0) {
        // Another process put its key first; loading it makes both use the same key.
        if (linkErrno == EEXIST)
            return loadKey();
        return Result<QByteArray>::fail(
            keyError(QStringLiteral("The key file %1 cannot be created: %2")
                         .arg(m_path, QString::fromLocal8Bit(std::strerror(linkErrno)))));
    }
    return Result<QByteArray>::of(key);
}

bool IsProtectedValue(const QString& stored)
{
    return stored.startsWith(QLatin1String(kProtectedMark));
}

QString ProtectSecretWithKey(const QString& plain, const QByteArray& key)
{
    // Empty plaintext gives empty, unmarked text, which reads back as itself.
    if (plain.isEmpty())
        return {};
    const SubKeys k = derive(key);
    const QByteArray bytes = plain.toUtf8();
    const QByteArray tag = tagOf(k, bytes);
    const QByteArray sealed = tag + applyKeystream(k, tag, bytes);
    return QLatin1String(kProtectedMark) +
           QString::fromLatin1(
               sealed.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

Result<QString> UnprotectSecretWithKey(const QString& stored, const QByteArray& key)
{
    // Unmarked values are returned as stored.
    if (!IsProtectedValue(stored))
        return Result<QString>::of(stored);
    const QString body = stored.mid(int(std::strlen(kProtectedMark)));
    const auto decoded = QByteArray::fromBase64Encoding(
        body.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    const ErrorInfo damaged =
        makeError(err::ProtectedValue,
                  QStringLiteral("The stored password cannot be read: it was protected with another key "
                                 "or has been changed. Enter it again in the settings."));
    // ProtectSecretWithKey never writes padding, so any '=' is treated like a decoding error.
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok ||
        decoded.decoded.size() < kTagBytes || body.contains(QLatin1Char('=')))
        return Result<QString>::fail(damaged);
    const SubKeys k = derive(key);
    const QByteArray tag = decoded.decoded.left(kTagBytes);
    // The stored tag seeds the keystream; the tag recomputed from the result must match it,
    // otherwise the key or the bytes differ.
    const QByteArray plain = applyKeystream(k, tag, decoded.decoded.mid(kTagBytes));
    if (!constantTimeEqual(tag, tagOf(k, plain)))
        return Result<QString>::fail(damaged);
    return Result<QString>::of(QString::fromUtf8(plain));
}

Result<QString> ProtectSecret(const QString& plain, const SecretKeyStore& keys)
{
    // An empty secret needs no key, so no key file is created for it.
    if (plain.isEmpty())
        return Result<QString>::of(QString());
    const auto key = keys.loadOrCreateKey();
    if (!key.ok())
        return Result<QString>::fail(key.error);
    return Result<QString>::of(ProtectSecretWithKey(plain, key.value));
}

Result<QString> UnprotectSecret(const QString& stored, const SecretKeyStore& keys)
{
    if (!IsProtectedValue(stored))
        return Result<QString>::of(stored);
    // Reading only loads the key and never creates a file; the load error's text is wrapped in the
    // password message.
    const auto key = keys.loadKey();
    if (!key.ok()) {
        ErrorInfo e = key.error;
        e.text = QStringLiteral("The stored password cannot be read: %1 Enter it again in the settings.")
                     .arg(e.text);
        return Result<QString>::fail(e);
    }
    return UnprotectSecretWithKey(stored, key.value);
}

int ProtectedLength(int utf8Bytes)
{
    if (utf8Bytes <= 0)
        return 0;
    const int sealed = kTagBytes + utf8Bytes;
    // Ten bytes: sealed 26, (26*4+2)/3 = 35 base64 characters, plus the 5-character mark gives 40.
    return int(std::strlen(kProtectedMark)) + (sealed * 4 + 2) / 3; // base64 without padding
}

int MaxSecretBytes(int fieldWidth)
{
    const int room = fieldWidth - int(std::strlen(kProtectedMark));
    if (room <= 0)
        return 0;
    // Width 40: room 35, 35*3/4 = 26 sealed bytes, minus the 16-byte tag gives 10, matching
    // ProtectedLength(10) = 40.
    const int sealed = room * 3 / 4; // the longest byte count whose unpadded base64 fits
    return sealed > kTagBytes ? sealed - kTagBytes : 0;
}

bool SecretFits(const QString& plain, int fieldWidth)
{
    // Measured in UTF-8 bytes, so a non-ASCII character takes more than one byte.
    return ProtectedLength(int(plain.toUtf8().size())) <= fieldWidth;
}

} // namespace common
