#pragma once
// Small helpers shared by the DOCX and XML writers.
#include <QColor>
#include <QImage>
#include <QString>
#include <QTextCharFormat>

class QTextDocument;
class QTextFrame;

namespace textcontrol::detail {

// Text made safe for XML 1.0: &, <, >, " escaped; characters XML cannot hold dropped.
QString xmlEscape(const QString& text);

// The first font family the format names, or empty.
QString fontFamilyOf(const QTextCharFormat& format);

// The font size the format sets, in points, or 0 when it sets none.
double fontPointSizeOf(const QTextCharFormat& format);

// "RRGGBB" without "#".
QString hexColour(const QColor& colour);

// The picture an image format shows: a document resource, a file or a data URL.
QImage imageOf(const QTextDocument& doc, const QTextImageFormat& format);

// Document position where a child of a frame starts (a block's position, or the position of
// a child frame's start mark).
int frameStart(QTextFrame* frame);

} // namespace textcontrol::detail
