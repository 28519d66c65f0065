/*
 * Checks the compiled-help reader and its chm: web scheme against a fixture archive built from the
 * files under the fixtures' src folder. Every stored entry must read back byte for byte equal to
 * its source. Lookups must accept other spellings of a name but refuse internal tables and paths
 * that climb out of the archive. A failed open must report why. It also checks how help addresses
 * split into file and page, how page names map to chm: URLs and back, and what the scheme handler
 * answers, with which errors and content types.
 */
#include "chm/chmfile.h"
#include "chm/chmscheme.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// gtest picks up this PrintTo overload for QString, so a failed EXPECT_EQ on QString values prints
// the quoted text rather than raw bytes.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QString fixtureChm()
{
    // VESTARA_CHM_FIXTURES is a string literal, so adjacent-literal concatenation fixes the whole
    // path at compile time.
    return QStringLiteral(VESTARA_CHM_FIXTURES "/AttDAT.chm");
}

QByteArray sourceBytes(const QString& relative)
{
    QFile f(QStringLiteral(VESTARA_CHM_FIXTURES "/src/") + relative);
    // An unreadable source gives an empty array; callers assert it is non-empty, so a missing
    // source fails the test instead of being compared against nothing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(ChmFile, EntriesReadBackByteExact)
{
    QString error;
    const std::unique_ptr<chm::ChmFile> file = chm::ChmFile::open(fixtureChm(), &error);
    ASSERT_TRUE(file) << error.toStdString();
    EXPECT_EQ(file->path(), fixtureChm());

    // The order of entries() is not relied on, so the list is sorted before the comparison.
    QStringList entries = file->entries();
    entries.sort();
    // chmcmd adds a note of its own, "/_#_README_#_"; the rest are our sources.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("/_#_README_#_"), QStringLiteral("/img/logo.png"),
                                    QStringLiteral("/index.html"), QStringLiteral("/script.js"),
                                    QStringLiteral("/style.css"), QStringLiteral("/sub/page2.html"),
                                    QStringLiteral("/toc.hhc")}));
    // In a case-sensitive sort '_' (0x5F) comes before the lowercase letters, so the README entry
    // is first; it has no source file and is dropped before the byte comparison.
    entries.removeFirst();
    for (const QString& entry : entries) {
        SCOPED_TRACE(entry.toStdString());
        // mid(1) strips the leading slash, so "/sub/page2.html" becomes the relative source path
        // "sub/page2.html".
        const QByteArray expected = sourceBytes(entry.mid(1));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(file->read(entry), expected);
    }

    // Spellings of one name: case, no leading slash, backslashes, dot segments.
    const QByteArray index = sourceBytes(QStringLiteral("index.html"));
    // Every spelling must resolve to the same stored entry; for example "/sub/../index.html" folds
    // to "/index.html".
    for (const char* name :
         {"/INDEX.HTML", "index.html", "\\Index.Html", "/sub/../index.html", "./index.html"})
        EXPECT_EQ(file->read(QString::fromLatin1(name)), index) << name;
    // Backslashes and upper case combined still reach the nested page.
    EXPECT_EQ(file->read(QStringLiteral("SUB\\PAGE2.HTML")), sourceBytes(QStringLiteral("sub/page2.html")));
    EXPECT_TRUE(file->contains(QStringLiteral("img/LOGO.png")));

    // Not there, not a file, internal tables, climbing out, too large for the caller.
    for (const char* name : {"/missing.html", "/img/", "/img", "/#SYSTEM", "/$OBJINST",
                             "::DataSpace/NameList", "../index.html", "/sub/../../index.html", ""}) {
        // read and contains must agree on every refused name, the empty one included.
        EXPECT_FALSE(file->read(QString::fromLatin1(name))) << name;
        EXPECT_FALSE(file->contains(QString::fromLatin1(name))) << name;
    }
    // The second argument is the largest size the caller accepts; index.html is larger than 10
    // bytes, so the read fails rather than returning a cut-off page.
    EXPECT_FALSE(file->read(QStringLiteral("/index.html"), 10));
}

TEST(ChmFile, OpenFailuresSayWhy)
{
    QString error;
    EXPECT_FALSE(chm::ChmFile::open(QStringLiteral("/no/such/AttDAT.chm"), &error));
    // Only a fragment of the message is matched, so its wording around the fragment may change.
    EXPECT_TRUE(error.contains(QStringLiteral("not found")));
    // A real file that is not an archive (here a PNG) must fail with a different reason than a
    // missing path.
    EXPECT_FALSE(chm::ChmFile::open(QStringLiteral(VESTARA_CHM_FIXTURES "/src/img/logo.png"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("not a compiled help file")));
    QTemporaryDir dir;
    // A directory is refused as well; its message is not checked.
    EXPECT_FALSE(chm::ChmFile::open(dir.path(), &error)) << "a folder";
}

TEST(ChmAddress, HelpAddressesAndPageUrls)
{
    // The table covers scheme case ("MK:@msitstore"), the ms-its: form, Windows paths, a backslash
    // after "::" and a kept fragment. Rows with no page after "::", no file before it, or another
    // scheme must not parse.
    struct Case
    {
        const char* address;
        const char* file; // nullptr: not an address
        const char* page;
    } cases[] = {
        {"mk:@MSITStore:/home/u/Vestara 6.0/Table/AttDAT.chm::/lamp/PMK-01.htm",
         "/home/u/Vestara 6.0/Table/AttDAT.chm", "lamp/PMK-01.htm"},
        {"MK:@msitstore:C:\\Data\\AttDAT.chm::/a.htm", "C:\\Data\\AttDAT.chm", "a.htm"},
        {"ms-its:/x/AttDAT.chm::/sub/b.html#part2", "/x/AttDAT.chm", "sub/b.html#part2"},
        {"mk:@MSITStore:/x/AttDAT.chm::\\c.htm", "/x/AttDAT.chm", "c.htm"},
        {"mk:@MSITStore:/x/AttDAT.chm", nullptr, nullptr},
        {"mk:@MSITStore:/x/AttDAT.chm::/", nullptr, nullptr},
        {"mk:@MSITStore:::/a.htm", nullptr, nullptr},
        {"http://example.com/AttDAT.chm::/a.htm", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // parseHelpAddress yields something testable as a boolean with file and page members; a
        // null file in the table means no result is expected.
        const auto a = chm::parseHelpAddress(QString::fromLatin1(c.address));
        if (!c.file) {
            EXPECT_FALSE(a) << c.address;
            continue;
        }
        ASSERT_TRUE(a) << c.address;
        EXPECT_EQ(a->file, QString::fromLatin1(c.file));
        EXPECT_EQ(a->page, QString::fromLatin1(c.page));
    }

    // pageUrl builds "chm:" plus an absolute path with no host part, so "index.html" becomes
    // "chm:/index.html".
    EXPECT_EQ(chm::pageUrl(QStringLiteral("index.html")).toString(), QStringLiteral("chm:/index.html"));
    // Backslashes become slashes, the space is percent-encoded only in the FullyEncoded form, and
    // the fragment survives.
    EXPECT_EQ(chm::pageUrl(QStringLiteral("sub\\page 2.html#x")).toString(QUrl::FullyEncoded),
              QStringLiteral("chm:/sub/page%202.html#x"));
    // A page that climbs out or names an internal table gives an empty URL rather than an address.
    EXPECT_TRUE(chm::pageUrl(QStringLiteral("../x.html")).isEmpty());
    EXPECT_TRUE(chm::pageUrl(QStringLiteral("/#SYSTEM")).isEmpty());

    struct UrlCase
    {
        const char* url;
        const char* path; // "" = refused
    } urls[] = {
        {"chm:///index.html", "/index.html"},
        {"chm:/sub/page2.html", "/sub/page2.html"},
        {"chm:///sub/page%202.html?q=1#frag", "/sub/page 2.html"},
        {"chm:///sub/%2e%2e/index.html", "/index.html"},
        {"chm:///%2e%2e/etc/passwd", ""},
        {"chm:///..%2f..%2fetc/passwd", ""},
        {"chm:///a%5c..%5c..%5cb", ""},
        {"chm://otherhost/index.html", ""},
        {"chm:///other.chm::/index.html", ""},
        {"chm:///%23SYSTEM", ""},
        {"file:///index.html", ""},
    };
    // pagePath decodes percent escapes before it folds dot segments, so "%2e%2e" and "%2f" count
    // as ".." and "/". It drops query and fragment, and refuses hosts, "::", internal "#" names
    // and other schemes by returning an empty string.
    for (const UrlCase& c : urls)
        EXPECT_EQ(chm::pagePath(QUrl(QString::fromLatin1(c.url))), QString::fromLatin1(c.path)) << c.url;
}

TEST(ChmSchemeHandler, ServesTheBoundFileOnly)
{
    chm::ChmSchemeHandler handler;
    auto get = [&](const char* url, const QByteArray& method = "GET") {
        return handler.respond(QUrl(QString::fromLatin1(url)), method);
    };
    // Before setFile there is nothing to serve, so every request is answered as not found.
    EXPECT_EQ(get("chm:///index.html").error, QWebEngineUrlRequestJob::UrlNotFound) << "no file bound yet";
    ASSERT_TRUE(handler.setFile(fixtureChm()));

    struct Case
    {
        const char* url;
        QByteArray contentType;
        QString source;
    } served[] = {
        {"chm:///index.html", "text/html;charset=windows-1252", QStringLiteral("index.html")},
        {"chm:///SUB/Page2.html", "text/html;charset=utf-8", QStringLiteral("sub/page2.html")},
        {"chm:///style.css", "text/css;charset=windows-1252", QStringLiteral("style.css")},
        {"chm:///script.js", "text/javascript;charset=windows-1252", QStringLiteral("script.js")},
        {"chm:///img/logo.png", "image/png", QStringLiteral("img/logo.png")},
    };
    // The content type comes from each entry's extension and bytes: index.html declares no charset
    // and gets windows-1252, while page2.html declares UTF-8. The mixed-case path "SUB/Page2.html"
    // still resolves.
    for (const Case& c : served) {
        const auto r = get(c.url);
        EXPECT_EQ(r.error, QWebEngineUrlRequestJob::NoError) << c.url;
        EXPECT_EQ(r.contentType, c.contentType) << c.url;
        EXPECT_EQ(r.body, sourceBytes(c.source)) << c.url;
    }

    // A well-formed path with no entry is not found; paths that climb out, carry a host or name an
    // internal table are invalid; any method but GET is denied.
    EXPECT_EQ(get("chm:///missing.html").error, QWebEngineUrlRequestJob::UrlNotFound);
    EXPECT_EQ(get("chm:///%2e%2e/etc/passwd").error, QWebEngineUrlRequestJob::UrlInvalid);
    EXPECT_EQ(get("chm://host/index.html").error, QWebEngineUrlRequestJob::UrlInvalid);
    EXPECT_EQ(get("chm:///%23SYSTEM").error, QWebEngineUrlRequestJob::UrlInvalid);
    EXPECT_EQ(get("chm:///index.html", "POST").error, QWebEngineUrlRequestJob::RequestDenied);

    // Rebinding to a file that cannot be opened leaves nothing served.
    EXPECT_FALSE(handler.setFile(QStringLiteral("/no/such.chm")));
    // The failed setFile also dropped the earlier binding, so the page served before is now not
    // found.
    EXPECT_EQ(get("chm:///index.html").error, QWebEngineUrlRequestJob::UrlNotFound);
}

TEST(ChmSchemeHandler, ContentTypesAndCharsets)
{
    struct Case
    {
        const char* path;
        QByteArray content;
        QByteArray type;
    } cases[] = {
        {"a.htm", "<html><head><title>x</title>", "text/html;charset=windows-1252"},
        {"a.HTML", "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">",
         "text/html;charset=iso-8859-1"},
        {"a.html", "<meta charset='UTF-8'>", "text/html;charset=utf-8"},
        {"a.html", "\xEF\xBB\xBF<p>x", "text/html;charset=utf-8"},
        // a declaration that would write into the header is ignored
        {"a.html", "<meta charset=\"utf-8\r\nX-Evil: 1\">", "text/html;charset=utf-8"},
        {"a.html", "<meta charset=\"ut\xE9-8\">", "text/html;charset=windows-1252"},
        {"s.css", "@charset \"utf-8\";\nbody{}", "text/css;charset=utf-8"},
        {"s.css", "body{}", "text/css;charset=windows-1252"},
        {"toc.hhc", "<html>", "text/html;charset=windows-1252"},
        {"p.gif", "GIF89a", "image/gif"},
        {"p.JPG", "", "image/jpeg"},
        {"d.bin", "", "application/octet-stream"},
    };
    // The extension picks the type case-insensitively, and for text types the bytes pick the
    // charset. A BOM or a meta or @charset declaration counts, the name is lowercased, a non-ASCII
    // name is ignored, and windows-1252 is the default. .hhc is served as HTML, images carry no
    // charset, and unknown extensions become application/octet-stream.
    for (const Case& c : cases)
        EXPECT_EQ(chm::contentTypeFor(QString::fromLatin1(c.path), c.content), c.type) << c.path;
}
