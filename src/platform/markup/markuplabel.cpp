/*
 * Shows markup as read-only rich text. setMarkup converts the text with toHtml, stores the result,
 * sets its HTML and then applyGradients paints gradient backgrounds into the tables that exist
 * only after setHtml. Pictures come only from the shared ImageStore through loadResource. Link
 * clicks are mapped back to the stored Link list. The height follows the width and is measured on
 * a cloned document.
 */
#include "markup/markuplabel.h"

#include "markup/imagestore.h"

#include <QAbstractTextDocumentLayout>
#include <QLinearGradient>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace markup {

MarkupLabel::MarkupLabel(QWidget* parent) : QTextBrowser(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The browser follows no link itself; anchorClicked is handled by onAnchorClicked instead.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    document()->setDocumentMargin(0);
    setBackgroundColor(Qt::transparent);
    connect(this, &QTextBrowser::anchorClicked, this, &MarkupLabel::onAnchorClicked);
}

void MarkupLabel::setMarkup(const QString& markup)
{
    m_markup = markup;
    m_result = markup.isEmpty() ? HtmlResult{} : markup::toHtml(markup);
    setHtml(m_result.html);
    applyGradients();
    updateGeometry();
}

void MarkupLabel::setBackgroundColor(const QColor& color)
{
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, color);
    viewport()->setPalette(pal);
    // The viewport fills its Base colour only when it is not fully transparent, so with alpha 0
    // the parent shows through.
    viewport()->setAutoFillBackground(color.alpha() > 0);
    setAutoFillBackground(false);
    QPalette own = palette();
    own.setColor(QPalette::Base, color);
    setPalette(own);
}

int MarkupLabel::heightForWidth(int width) const
{
    // A clone is measured, so the shown document's own text width stays untouched. For example,
    // width 300 with a zero frame lays out at 300; widths up to twice the frame are clamped to 1.
    std::unique_ptr<QTextDocument> doc(document()->clone());
    doc->setTextWidth(std::max(1, width - 2 * frameWidth()));
    return int(std::ceil(doc->size().height())) + 2 * frameWidth();
}

QSize MarkupLabel::sizeHint() const
{
    const int w = std::max(width(), 200);
    return {w, heightForWidth(w)};
}

QSize MarkupLabel::minimumSizeHint() const
{
    return {50, 16};
}

QVariant MarkupLabel::loadResource(int type, const QUrl& name)
{
    if (type == QTextDocument::ImageResource && name.scheme() == QLatin1String(kImageScheme)) {
        bool ok = false;
        // "markup-image:12" gives path "12" and id 12. A path that is not a number fails ok and
        // falls through to the empty image.
        const int id = name.path().toInt(&ok);
        const QImage img = ok ? ImageStore::shared().image(id) : QImage();
        if (!img.isNull())
            return img;
        // An image the store lacks takes no room rather than showing a broken picture.
        QImage empty(1, 1, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        return empty;
    }
    // Nothing else is loaded: markup comes with data and must not reach files or the network.
    return {};
}

void MarkupLabel::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    // A new width changes heightForWidth, so the layout must ask again.
    updateGeometry();
}

void MarkupLabel::applyGradients()
{
    if (m_result.tableGradients.isEmpty())
        return;
    // Tables are counted in the same order as the keys of tableGradients, and the count advances
    // for tables without a gradient too.
    int index = 0;
    // Tables in the order their start tags appear: a pre-order walk of the frame tree.
    auto walk = [&](QTextFrame* frame, auto& self) -> void {
        for (QTextFrame* child : frame->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                const auto it = m_result.tableGradients.constFind(index);
                if (it != m_result.tableGradients.constEnd() && table->rows() > 0 && table->columns() > 0) {
                    QLinearGradient g(it->start, it->end);
                    // Start and end points are fractions of the cell's box, matching Gradient's
                    // unit square.
                    g.setCoordinateMode(QGradient::ObjectBoundingMode);
                    for (const auto& [offset, color] : it->stops)
                        g.setColorAt(offset, color);
                    QTextTableCell cell = table->cellAt(0, 0);
                    QTextTableCellFormat format = cell.format().toTableCellFormat();
                    format.setBackground(QBrush(g));
                    cell.setFormat(format);
                }
                ++index;
            }
            // Every child frame is walked, tables included, so nested tables are numbered right
            // after their parent.
            self(child, self);
        }
    };
    walk(document()->rootFrame(), walk);
}

void MarkupLabel::onAnchorClicked(const QUrl& url)
{
    if (url.scheme() != QLatin1String(kLinkScheme))
        return;
    bool ok = false;
    const int index = url.path().toInt(&ok);
    // An anchor whose index is not a number or is out of range is ignored, e.g. markup-link:5 when
    // only three links exist.
    if (!ok || index < 0 || index >= m_result.links.size())
        return;
    const Link link = m_result.links.at(index);
    emit hyperlinkClicked(link.handler, link.text);
    emit linkActivated(link);
}

} // namespace markup
