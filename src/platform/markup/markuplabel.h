#pragma once
// The markup label: shows label markup (see html.h) as rich text. A click on a Hyperlink
// emits hyperlinkClicked with the name of the link's Click handler, which the owning window
// maps to its own method (for instance "HyperClick").
#include "markup/html.h"

#include <QTextBrowser>

namespace markup {

class MarkupLabel : public QTextBrowser
{
    Q_OBJECT
public:
    explicit MarkupLabel(QWidget* parent = nullptr);

    // Shows the markup. Malformed markup shows its text; an empty string clears the label.
    void setMarkup(const QString& markup);
    QString markup() const { return m_markup; }
    // The converted HTML and links of the current markup (for tests and diagnostics).
    const HtmlResult& converted() const { return m_result; }

    // Colour behind the markup (transparent by default, so the parent shows through).
    void setBackgroundColor(const QColor& color);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A Hyperlink was clicked: its Click handler name (may be empty) and its text.
    void hyperlinkClicked(const QString& handler, const QString& text);
    // The same click with everything the link carries (NavigateUri included).
    void linkActivated(const markup::Link& link);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyGradients();
    void onAnchorClicked(const QUrl& url);

    QString m_markup;
    HtmlResult m_result;
};

} // namespace markup
