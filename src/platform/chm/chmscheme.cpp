/*
 * Serves one opened ChmFile to Qt WebEngine. requestStarted() hands the URL and method to
 * respond(), which accepts only GET, turns a chm: URL into a normalised stored path with
 * pagePath(), reads the bytes and picks a content type from the extension and any charset the
 * content declares. An error fails the job; a success is given to the job as a read-only buffer.
 * parseHelpAddress() and pageUrl() build the addresses that lead here, and setFile() replaces the
 * file served.
 */
#include "chm/chmscheme.h"

#include "chm/chmfile.h"
#include "web/prepare.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRegularExpression>

namespace chm {

namespace {

// Used for a text type when its content declares no charset or one that cleanCharset() refuses.
const QByteArray kDefaultCharset = "windows-1252";

// A charset name as declared in a page: letters, digits and - _ . : only (anything else
// would let a page write into the response header).
QByteArray cleanCharset(const QByteArray& name)
{
    // One to 40 characters; a match comes back in lower case and anything else as empty, which
    // falls back to kDefaultCharset.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_.:-]{1,40}$"));
    return valid.match(QString::fromLatin1(name)).hasMatch() ? name.toLower() : QByteArray();
}

QByteArray declaredHtmlCharset(const QByteArray& content)
{
    // A UTF-8 byte order mark wins over any declaration in the page.
    if (content.startsWith("\xEF\xBB\xBF"))
        return "utf-8";
    static const QRegularExpression meta(
        QStringLiteral("<meta\\s[^>]*charset\\s*=\\s*[\"']?\\s*([^\\s\"'/>;]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Only the first 4096 bytes are searched, read as Latin-1 so each byte is one character and
    // the ASCII tag survives whatever the encoding. Example: content="text/html; charset=UTF-8"
    // captures "UTF-8", returned as "utf-8".
    const QRegularExpressionMatch m = meta.match(QString::fromLatin1(content.left(4096)));
    return m.hasMatch() ? cleanCharset(m.captured(1).toLatin1()) : QByteArray();
}

QByteArray declaredCssCharset(const QByteArray& content)
{
    if (content.startsWith("\xEF\xBB\xBF"))
        return "utf-8";
    // Without a multiline option "^" is the start of the content, so @charset counts only as the
    // first thing in the file, in double quotes, within 128 bytes.
    static const QRegularExpression rule(QStringLiteral("^@charset\\s+\"([^\"]+)\"\\s*;"));
    const QRegularExpressionMatch m = rule.match(QString::fromLatin1(content.left(128)));
    return m.hasMatch() ? cleanCharset(m.captured(1).toLatin1()) : QByteArray();
}

} // namespace

std::optional<HelpAddress> parseHelpAddress(const QString& address)
{
    static const QRegularExpression prefix(QStringLiteral("^(mk:@MSITStore:|ms-its:|its:)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = prefix.match(address);
    if (!m.hasMatch())
        return std::nullopt;
    // Example: "ms-its:C:\help.chm::/topics/a.htm" gives file "C:\help.chm" and page
    // "topics/a.htm". The first "::" splits; sep is -1 without one and 0 for an empty file part,
    // both refused.
    const QString rest = address.mid(m.capturedLength());
    const qsizetype sep = rest.indexOf(QLatin1String("::"));
    if (sep <= 0)
        return std::nullopt;
    HelpAddress a;
    a.file = rest.left(sep);
    a.page = rest.mid(sep + 2);
    // Leading separators are stripped, so a page made of separators only is refused below.
    while (a.page.startsWith(QLatin1Char('/')) || a.page.startsWith(QLatin1Char('\\')))
        a.page.remove(0, 1);
    if (a.page.isEmpty())
        return std::nullopt;
    return a;
}

QUrl pageUrl(const QString& page)
{
    QString path = page;
    QString fragment;
    // The fragment is split off before normalising so "#" never becomes part of a segment.
    // Example: "a\b.htm#top" gives chm:/a/b.htm with fragment "top".
    const qsizetype hash = path.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        fragment = path.mid(hash + 1);
        path.truncate(hash);
    }
    const QString normalised = ChmFile::normalisePath(path);
    if (normalised.isEmpty())
        return {};
    QUrl url;
    url.setScheme(QString::fromLatin1(web::kChmScheme));
    url.setPath(normalised);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    return url;
}

QString pagePath(const QUrl& url)
{
    // Only chm: with no host, user info or port is taken; port() is -1 when the URL has none.
    if (!url.isValid() || url.scheme() != QLatin1String(web::kChmScheme) || !url.host().isEmpty() ||
        !url.userInfo().isEmpty() || url.port() != -1)
        return {};
    // QUrl::path() decodes %2e%2e and %2f; normalising after decoding refuses them as well.
    const QString decoded = url.path(QUrl::FullyDecoded);
    // Refused after decoding, so "%3a%3a" or "%5c" cannot reach an internal name or become a
    // separator in normalisePath().
    if (decoded.contains(QLatin1String("::")) || decoded.contains(QLatin1Char('\\')))
        return {};
    return ChmFile::normalisePath(decoded);
}

QByteArray contentTypeFor(const QString& path, const QByteArray& content)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    auto text = [&](const char* type, const QByteArray& declared) {
        return QByteArray(type) + ";charset=" + (declared.isEmpty() ? kDefaultCharset : declared);
    };
    // Table-of-contents (hhc) and index (hhk) files are served as HTML too.
    if (ext == QLatin1String("html") || ext == QLatin1String("htm") || ext == QLatin1String("hhc") ||
        ext == QLatin1String("hhk"))
        return text("text/html", declaredHtmlCharset(content));
    if (ext == QLatin1String("css"))
        return text("text/css", declaredCssCharset(content));
    // Scripts and plain text take only a byte order mark as their charset; their content is not
    // searched.
    if (ext == QLatin1String("js"))
        return text("text/javascript",
                    content.startsWith("\xEF\xBB\xBF") ? QByteArray("utf-8") : QByteArray());
    if (ext == QLatin1String("txt"))
        return text("text/plain", content.startsWith("\xEF\xBB\xBF") ? QByteArray("utf-8") : QByteArray());
    static const QHash<QString, QByteArray> binary = {
        {QStringLiteral("png"), "image/png"},     {QStringLiteral("gif"), "image/gif"},
        {QStringLiteral("jpg"), "image/jpeg"},    {QStringLiteral("jpeg"), "image/jpeg"},
        {QStringLiteral("bmp"), "image/bmp"},     {QStringLiteral("ico"), "image/x-icon"},
        {QStringLiteral("svg"), "image/svg+xml"}, {QStringLiteral("xml"), "text/xml"},
    };
    // Any other extension gets application/octet-stream.
    return binary.value(ext, "application/octet-stream");
}

ChmSchemeHandler::ChmSchemeHandler(QObject* parent) : QWebEngineUrlSchemeHandler(parent) {}

ChmSchemeHandler::~ChmSchemeHandler() = default;

bool ChmSchemeHandler::setFile(const QString& chmPath, QString* error)
{
    // Replacing the pointer destroys the file held before. On failure m_file is null and respond()
    // answers UrlNotFound for every path.
    m_file = ChmFile::open(chmPath, error);
    return m_file != nullptr;
}

ChmSchemeHandler::Response ChmSchemeHandler::respond(const QUrl& url, const QByteArray& method) const
{
    Response r;
    // Any method other than GET is denied before the URL is looked at.
    if (method != "GET") {
        r.error = QWebEngineUrlRequestJob::RequestDenied;
        return r;
    }
    const QString path = pagePath(url);
    if (path.isEmpty()) {
        r.error = QWebEngineUrlRequestJob::UrlInvalid;
        return r;
    }
    // No file bound and a file over read()'s size limit both end as UrlNotFound, like an absent
    // path.
    std::optional<QByteArray> bytes = m_file ? m_file->read(path) : std::nullopt;
    if (!bytes) {
        r.error = QWebEngineUrlRequestJob::UrlNotFound;
        return r;
    }
    r.contentType = contentTypeFor(path, *bytes);
    r.body = std::move(*bytes);
    return r;
}

void ChmSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    Response r = respond(job->requestUrl(), job->requestMethod());
    if (r.error != QWebEngineUrlRequestJob::NoError) {
        job->fail(r.error);
        return;
    }
    auto* buffer = new QBuffer(job); // the job owns it and deletes it with itself
    // The body goes into a buffer opened read-only before reply(), since the job reads the
    // response from it.
    buffer->setData(r.body);
    buffer->open(QIODevice::ReadOnly);
    job->reply(r.contentType, buffer);
}

} // namespace chm
