#pragma once
// Read-only access to a compiled HTML Help file (.chm) through chmlib.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct chmFile;
struct chmUnitInfo;

namespace chm {

class ChmFile
{
public:
    // Opens path, or returns nullptr (with a reason in *error) when it is missing or not a
    // CHM file.
    static std::unique_ptr<ChmFile> open(const QString& path, QString* error = nullptr);
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    QString path() const { return m_path; }

    // The stored files ("/index.html", "/img/logo.png"), without folders and without the
    // format's internal entries (names beginning with "#", "$" or "::").
    QStringList entries() const;

    // The bytes of one stored file. Lookup ignores case; the leading "/" may be left out and
    // "\" is taken as "/". nullopt when the path is invalid (see normalisePath), absent, or
    // larger than maxBytes.
    std::optional<QByteArray> read(const QString& path, qint64 maxBytes = 256LL * 1024 * 1024) const;
    bool contains(const QString& path) const;

    // "/a/b.html" form of a path inside the file: "\" becomes "/", a leading "/" is added,
    // "." and empty segments are dropped and ".." climbs one folder. Empty when ".." would
    // climb above the root or the path names an internal entry.
    static QString normalisePath(const QString& path);

private:
    ChmFile(chmFile* handle, const QString& path) : m_handle(handle), m_path(path) {}
    bool resolve(const QString& path, chmUnitInfo* ui) const;
    chmFile* m_handle;
    QString m_path;
};

} // namespace chm
