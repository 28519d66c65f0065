/*
 * Opens a compiled help file through chmlib and reads its stored files by path. open() checks that
 * the path is a file and that chm_open accepts it, and the object then owns the handle until the
 * destructor closes it. Every lookup goes through normalisePath() and resolve(): normalising drops
 * "." and empty segments, applies "..", and refuses internal names. resolve() asks chmlib first
 * and falls back to a case-insensitive scan of entries(). read() then copies the object in pieces
 * until its full length has arrived.
 */
#include "chm/chmfile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chm_lib.h>

namespace chm {

namespace {

// Used both when listing and when normalising, so an internal table can be neither listed by
// entries() nor read through a path that ends up naming it.
bool isInternalName(const QString& normalised)
{
    // "/#SYSTEM", "/$OBJINST", "::DataSpace/..." hold the format's own tables, not pages.
    return normalised.startsWith(QLatin1String("/#")) || normalised.startsWith(QLatin1String("/$")) ||
           normalised.contains(QLatin1String("::"));
}

// chm_enumerate callback; context is the QStringList that entries() passes. Folders (trailing
// "/"), internal names and names without a leading "/" are skipped, so only rooted file names are
// collected.
int collectEntry(chmFile*, chmUnitInfo* ui, void* context)
{
    auto* out = static_cast<QStringList*>(context);
    const QString name = QString::fromUtf8(ui->path);
    if (!name.endsWith(QLatin1Char('/')) && !isInternalName(name) && name.startsWith(QLatin1Char('/')))
        out->append(name);
    return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

std::unique_ptr<ChmFile> ChmFile::open(const QString& path, QString* error)
{
    auto setError = [&](const QString& text) {
        if (error)
            *error = text;
    };
    // Checking before chm_open lets the caller tell a missing path from a file chmlib cannot read,
    // each with its own message.
    if (!QFileInfo(path).isFile()) {
        setError(QStringLiteral("file not found: %1").arg(path));
        return nullptr;
    }
    chmFile* handle = chm_open(QFile::encodeName(path).constData());
    if (!handle) {
        setError(QStringLiteral("not a compiled help file: %1").arg(path));
        return nullptr;
    }
    return std::unique_ptr<ChmFile>(new ChmFile(handle, path));
}

ChmFile::~ChmFile()
{
    if (m_handle)
        chm_close(m_handle);
}

QString ChmFile::normalisePath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList out;
    // Example: "a\.\b\..\c.htm" becomes "a/./b/../c.htm", the loop keeps ["a", "c.htm"], and the
    // result is "/a/c.htm". For "../x" the ".." finds nothing to remove, so the result is empty.
    for (const QString& segment : p.split(QLatin1Char('/'))) {
        if (segment.isEmpty() || segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..")) {
            if (out.isEmpty())
                return {};
            out.removeLast();
            continue;
        }
        // The UTF-8 name later goes to chmlib as a C string, which would end at a NUL, so such a
        // segment is refused.
        if (segment.contains(QChar(0)))
            return {};
        out.append(segment);
    }
    if (out.isEmpty())
        return {};
    const QString result = QLatin1Char('/') + out.join(QLatin1Char('/'));
    // Checked after joining so a climb such as "/a/../#SYSTEM" is caught as well.
    return isInternalName(result) ? QString() : result;
}

QStringList ChmFile::entries() const
{
    QStringList out;
    chm_enumerate(m_handle, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collectEntry, &out);
    return out;
}

bool ChmFile::resolve(const QString& path, chmUnitInfo* ui) const
{
    const QString normalised = normalisePath(path);
    if (normalised.isEmpty())
        return false;
    QByteArray name = normalised.toUtf8();
    // Longer names cannot be resolved by chmlib, so they count as absent.
    if (name.size() > CHM_MAX_PATHLEN)
        return false;
    if (chm_resolve_object(m_handle, name.constData(), ui) != CHM_RESOLVE_SUCCESS) {
        // chmlib folds ASCII case only; names with other letters are matched here.
        const QStringList all = entries();
        // The match is resolved again under its stored spelling, because chm_resolve_object needs
        // the exact name. Each miss lists every entry, so its cost grows with the file's size.
        const auto it = std::find_if(all.begin(), all.end(), [&](const QString& e) {
            return e.compare(normalised, Qt::CaseInsensitive) == 0;
        });
        if (it == all.end())
            return false;
        name = it->toUtf8();
        if (chm_resolve_object(m_handle, name.constData(), ui) != CHM_RESOLVE_SUCCESS)
            return false;
    }
    return !QByteArray(ui->path).endsWith('/'); // a folder is not a file
}

std::optional<QByteArray> ChmFile::read(const QString& path, qint64 maxBytes) const
{
    chmUnitInfo ui{};
    if (!resolve(path, &ui))
        return std::nullopt;
    // The size limit is checked before allocating, so an oversized object never allocates its
    // buffer.
    if (ui.length > static_cast<LONGUINT64>(maxBytes))
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(ui.length), Qt::Uninitialized);
    LONGUINT64 done = 0;
    // chm_retrieve_object may return fewer bytes than asked, so the offset `done` advances by what
    // arrived. A zero or negative return ends the loop with nullopt, so nothing partial is ever
    // returned.
    while (done < ui.length) {
        const LONGINT64 got =
            chm_retrieve_object(m_handle, &ui, reinterpret_cast<unsigned char*>(bytes.data()) + done, done,
                                static_cast<LONGINT64>(ui.length - done));
        if (got <= 0)
            return std::nullopt;
        done += static_cast<LONGUINT64>(got);
    }
    return bytes;
}

bool ChmFile::contains(const QString& path) const
{
    chmUnitInfo ui{};
    return resolve(path, &ui);
}

} // namespace chm
