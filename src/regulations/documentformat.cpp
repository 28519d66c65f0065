/*
 * Applies a shown regulation body's formats directly to its QTextDocument. Callers pass rich-edit
 * positions, which formatRange maps through RichEditPositions before merging a format, so link and
 * search ranges land on the text they were found in. The first time ApplyViewFormat runs, it
 * stores each fragment's own size, family, weight and italic in user properties. Every later
 * format is derived from those stored values, so the font and zoom can change repeatedly without
 * drift. The bold search highlight writes its own-weight property, so it survives a later
 * view-format pass.
 */
#include "regulations/documentformat.h"

#include "regulations/textsearch.h"
#include "richtext/richeditpositions.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

namespace regulations {

namespace {

// The body's own point size and family of a fragment, kept the first time a view format is applied.
constexpr int kOwnSize = QTextFormat::UserProperty + 101;
constexpr int kOwnFamily = QTextFormat::UserProperty + 102;
// Own weight and italic are kept so that removing a view font restores the body's own styles.
constexpr int kOwnBold = QTextFormat::UserProperty + 103;
constexpr int kOwnItalic = QTextFormat::UserProperty + 104;

void formatRange(QTextDocument* doc, const richtext::RichEditPositions& pos, int start, int end,
                 const QTextCharFormat& format)
{
    // An empty or reversed range is ignored before any cursor is made.
    if (end <= start)
        return;
    QTextCursor c(doc);
    c.setPosition(pos.toDocument(start));
    c.setPosition(pos.toDocument(end), QTextCursor::KeepAnchor);
    // Merging keeps the fragment's other attributes, such as its size and family.
    c.mergeCharFormat(format);
}

} // namespace

void MarkDocumentLinks(QTextDocument* doc, const richtext::RichEditPositions& pos,
                       const QList<DocumentLink>& links)
{
    QTextCharFormat f;
    f.setFontUnderline(true);
    f.setForeground(QColor(0, 0, 255));
    for (const DocumentLink& l : links)
        formatRange(doc, pos, l.startPos, l.endPos, f);
}

QList<int> HighlightSearchWords(QTextDocument* doc, const richtext::RichEditPositions& pos,
                                const QString& text, const QStringList& words)
{
    QList<int> painted;
    // `highlightWords` holding one empty element, as ReloadDatabase sets it, means there is
    // nothing to paint.
    if (words.isEmpty() || words.front().isEmpty())
        return painted;
    QTextCharFormat f;
    f.setForeground(QColor(255, 0, 0));
    f.setFontWeight(QFont::Bold);
    // ApplyViewFormat resets weight from kOwnBold, so writing it here keeps the hit bold.
    f.setProperty(kOwnBold, int(QFont::Bold)); // stays bold when the view format changes later
    auto paint = [&](const QString& word, int at) {
        formatRange(doc, pos, at, at + int(word.size()), f);
        painted << at;
    };
    // With several terms, each is searched only as a whole word, and the first hit of each is
    // painted.
    if (words.size() > 1) {
        for (const QString& w : words) {
            const int at = FindInText(text, w, 0, true, false);
            if (at >= 0)
                paint(w, at);
        }
        return painted;
    }
    // With one term, a whole-word match is tried first and a match anywhere only after that, so
    // "pajak" prefers the word over its occurrence inside "perpajakan".
    int at = FindInText(text, words.front(), 0, true, false);
    if (at < 0)
        at = FindInText(text, words.front(), 0, false, false);
    if (at >= 0)
        paint(words.front(), at);
    return painted;
}

void ApplyViewFormat(QTextDocument* doc, const std::optional<QFont>& viewFont, double zoomScale)
{
    // A body shown in its own fonts at 100 % needs no pass over its text.
    if (!viewFont && zoomScale == 1.0 && !doc->property(kViewFormattedProperty).toBool())
        return;
    // The property is set before the pass, so a later call with no font at 100 % still runs and
    // restores the body's own formats.
    doc->setProperty(kViewFormattedProperty, true);
    // Fragments without a size use the document's default size, or 10 pt when that size is not
    // positive.
    const double defaultSize = doc->defaultFont().pointSizeF() > 0 ? doc->defaultFont().pointSizeF() : 10.0;
    struct Run
    {
        int start, length;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    // For example, a 10.5 pt fragment of 40 characters adds 40 under the key 105.
    QHash<int, qint64> weightBySize; // tenths of a point -> characters
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            QTextCharFormat fmt = frag.charFormat();
            // Own values are stored only once per fragment, so later passes read them instead of
            // the already scaled format.
            if (!fmt.hasProperty(kOwnSize)) {
                const double own = fmt.fontPointSize() > 0 ? fmt.fontPointSize() : defaultSize;
                fmt.setProperty(kOwnSize, own);
                fmt.setProperty(kOwnFamily, fmt.fontFamilies());
                fmt.setProperty(kOwnBold, fmt.fontWeight());
                fmt.setProperty(kOwnItalic, fmt.fontItalic());
            }
            weightBySize[int(std::lround(fmt.doubleProperty(kOwnSize) * 10))] += frag.length();
            runs.push_back({frag.position(), frag.length(), fmt});
        }
    }
    // A zoom of zero or below counts as 100 %.
    double factor = zoomScale > 0 ? zoomScale : 1.0;
    if (viewFont && viewFont->pointSizeF() > 0 && !weightBySize.isEmpty()) {
        // The most common size is chosen by character count. A tie goes to the smaller size, so
        // the result does not depend on hash order.
        int common = weightBySize.constBegin().key();
        for (auto it = weightBySize.cbegin(); it != weightBySize.cend(); ++it)
            if (it.value() > weightBySize.value(common) ||
                (it.value() == weightBySize.value(common) && it.key() < common))
                common = it.key();
        // For example, with a 12 pt view font, a most common size of 10 pt and zoom 1.5, the
        // factor is 1.5 × 12 / 10 = 1.8, and a 14 pt heading becomes 25.2 pt.
        factor *= viewFont->pointSizeF() / (double(common) / 10.0);
    }
    QTextCursor c(doc);
    c.beginEditBlock();
    for (Run& r : runs) {
        QTextCharFormat& fmt = r.format;
        // Scaled sizes never drop below 1 pt.
        fmt.setFontPointSize(std::max(1.0, fmt.doubleProperty(kOwnSize) * factor));
        if (viewFont) {
            fmt.setFontFamilies(QStringList{viewFont->family()});
            // A view font can add bold or italic but never removes what the body had.
            fmt.setFontWeight(viewFont->bold() ? QFont::Bold : fmt.intProperty(kOwnBold));
            fmt.setFontItalic(viewFont->italic() || fmt.boolProperty(kOwnItalic));
        } else {
            // Without a view font, the stored family list is restored as it was, which undoes an
            // earlier view font.
            fmt.setProperty(QTextFormat::FontFamilies, fmt.property(kOwnFamily));
            fmt.setFontWeight(fmt.intProperty(kOwnBold));
            fmt.setFontItalic(fmt.boolProperty(kOwnItalic));
        }
        // The runs were collected before any change and formatting moves no text, so their
        // positions still hold. setCharFormat replaces the whole format, which carries the
        // own-value properties along.
        c.setPosition(r.start);
        c.setPosition(r.start + r.length, QTextCursor::KeepAnchor);
        c.setCharFormat(fmt);
    }
    c.endEditBlock();
}

} // namespace regulations
