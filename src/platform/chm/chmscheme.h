#pragma once
// Serving the pages of one compiled help file to Qt WebEngine under the "chm" scheme
// (registered by web::prepareBeforeApplication()). A page is addressed chm:/path/in/file;
// which file is decided by the handler, never by the URL, so a page cannot reach any other file.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>
#include <memory>
#include <optional>

namespace chm {

class ChmFile;

// The HTML Help address "mk:@MSITStore:" & file & "::/" & page, split in its parts.
// "ms-its:" and "its:" prefixes are taken too, case ignored. nullopt when it is not such an
// address or a part is empty.
struct HelpAddress
{
    QString file;
    QString page;
};
std::optional<HelpAddress> parseHelpAddress(const QString& address);

// chm:/page for a page path inside the file (percent-encoded as needed); an empty URL when
// the path is invalid (climbs above the root, internal entry, empty).
QUrl pageUrl(const QString& page);

// The normalised "/path" of a chm: URL, or empty when the URL is not a valid page address
// (another scheme, a host part, a path that climbs above the root).
QString pagePath(const QUrl& url);

// Content type for a stored file: by extension, with the charset of text types taken from
// the content's own declaration (<meta charset>, <meta http-equiv> or CSS @charset) or
// windows-1252, the code page the help files are written in.
QByteArray contentTypeFor(const QString& path, const QByteArray& content);

class ChmSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    explicit ChmSchemeHandler(QObject* parent = nullptr);
    ~ChmSchemeHandler() override;

    // Binds the handler to this file (closing the one before). False, with a reason in
    // *error, when it cannot be opened; the handler then serves nothing.
    bool setFile(const QString& chmPath, QString* error = nullptr);
    const ChmFile* file() const { return m_file.get(); }

    struct Response
    {
        QWebEngineUrlRequestJob::Error error = QWebEngineUrlRequestJob::NoError;
        QByteArray contentType;
        QByteArray body;
    };
    // What a request gets: the widget-free core of requestStarted().
    Response respond(const QUrl& url, const QByteArray& method = "GET") const;

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    std::unique_ptr<ChmFile> m_file;
};

} // namespace chm
