/*
 * Turns QWebEnginePage's callback-based script calls into blocking ones: runJavaScriptSync waits
 * in a local event loop until the callback, a timeout or the page's destruction ends it.
 * elementRect builds its script with jsString and scales the returned box by the zoom factor.
 */
#include "web/jsutil.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <memory>

namespace web {

std::optional<QVariant> runJavaScriptSync(QWebEnginePage* page, const QString& script, int timeoutMs,
                                          quint32 worldId)
{
    if (!page)
        return std::nullopt;
    // The callback may come after we gave up waiting: it writes through a shared cell, never
    // into this stack frame.
    struct Answer
    {
        bool done = false;
        QVariant value;
        QPointer<QEventLoop> loop;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    answer->loop = &loop;
    page->runJavaScript(script, worldId, [answer](const QVariant& v) {
        answer->done = true;
        answer->value = v;
        if (answer->loop)
            answer->loop->quit();
    });
    // The callback may already have run inside runJavaScript; then nothing is waited for.
    if (!answer->done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        QObject::connect(page, &QObject::destroyed, &loop, &QEventLoop::quit);
        // Clicks and keystrokes are held back while waiting; timers and the script callback still
        // run.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // A late callback still writes into the shared cell it keeps alive, but quits no loop.
    answer->loop = nullptr;
    if (!answer->done)
        return std::nullopt;
    return answer->value;
}

QString jsString(const QString& text)
{
    // A one-element JSON array gives a correctly escaped string literal.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Drops the brackets: the text a"b gives ["a\"b"], then "a\"b".
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

std::optional<QRect> elementRect(QWebEnginePage* page, const QString& id, int timeoutMs)
{
    const QString script =
        QStringLiteral("(function(){var e=document.getElementById(%1);if(!e)return null;"
                       "var r=e.getBoundingClientRect();return [r.left,r.top,r.width,r.height];})()")
            .arg(jsString(id));
    const std::optional<QVariant> v = runJavaScriptSync(page, script, timeoutMs);
    if (!v)
        return std::nullopt;
    const QVariantList box = v->toList();
    if (box.size() != 4)
        return std::nullopt;
    // CSS pixels to view pixels: at zoom 1.5 a left edge of 10 becomes 15, and toRect rounds to
    // whole pixels.
    const double z = page->zoomFactor();
    return QRectF(box[0].toDouble() * z, box[1].toDouble() * z, box[2].toDouble() * z, box[3].toDouble() * z)
        .toRect();
}

} // namespace web
