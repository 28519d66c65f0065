#pragma once
// Helpers shared by the rich-text tests.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTextCharFormat>

class QTextDocument;

namespace rtftest {

// The plain text of `rtf` read into a document.
QString documentText(const QByteArray& rtf);

// The character format of the last character of the first occurrence of `word`.
QTextCharFormat formatOf(const QTextDocument& document, const QString& word);

// `image` as hex PNG data for a \pict group.
QByteArray pngHex(const QImage& image);

// A line per fragment (text and the format properties RTF carries), blocks and tables marked:
// two documents with the same signature have the same text and formatting.
QString signature(const QTextDocument& document);

} // namespace rtftest
