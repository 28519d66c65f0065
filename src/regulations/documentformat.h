#pragma once
// Formatting a shown regulation body in its QTextDocument, by rich-edit positions: the in-text
// links (blue, underlined), the search words (red, bold: the first occurrence of each), the view
// font and the zoom. Works on documents only (no widgets).
#include "regulations/documentlinks.h"

#include <QFont>
#include <QStringList>
#include <optional>

class QTextDocument;

namespace richtext {
class RichEditPositions;
}

namespace regulations {

// Underlines the links and colours them RGB(0,0,255); a link of no positive length changes nothing.
void MarkDocumentLinks(QTextDocument* document, const richtext::RichEditPositions& positions,
                       const QList<DocumentLink>& links);

// Paints the first occurrence of each search term red and bold (`highlightWords`; one empty
// element means none). Several terms: each as a whole word. One term: as a whole word, and when
// that finds nothing, anywhere (a phrase or a part of a word). Case is ignored. Returns the
// rich-edit positions painted.
QList<int> HighlightSearchWords(QTextDocument* document, const richtext::RichEditPositions& positions,
                                const QString& plainText, const QStringList& words);

// Shows the body in `viewFont` (its family everywhere, its size for the body's most common size
// with the other sizes kept in proportion, bold or italic when it has them) or, without a font,
// in the body's own fonts; and scales every size by `zoomScale`. The body's own sizes are kept in
// the document, so this can be applied again with other values.
void ApplyViewFormat(QTextDocument* document, const std::optional<QFont>& viewFont, double zoomScale);
// The document property that tells a body was given a view format (a new body clears it).
inline constexpr char kViewFormattedProperty[] = "vestaraViewFormatted";

} // namespace regulations
