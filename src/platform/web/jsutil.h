#pragma once
// Small synchronous helpers over QWebEnginePage's asynchronous script calls, for code that
// needs an answer before it goes on (saving, tests). Each spins a local event loop.
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWebEngineScript>
#include <optional>

class QWebEnginePage;

namespace web {

// Runs script in the given world and returns its result, or nullopt when no answer came
// within timeoutMs (or the page went away meanwhile).
std::optional<QVariant> runJavaScriptSync(QWebEnginePage* page, const QString& script, int timeoutMs = 5000,
                                          quint32 worldId = QWebEngineScript::ApplicationWorld);

// A JavaScript string literal for text (quotes and control characters escaped).
QString jsString(const QString& text);

// The bounding box of the element with this id in view coordinates (CSS pixels times the
// zoom factor), or nullopt when there is no such element.
std::optional<QRect> elementRect(QWebEnginePage* page, const QString& id, int timeoutMs = 5000);

} // namespace web
