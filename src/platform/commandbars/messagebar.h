#pragma once
// The message bar: a strip under the ribbon showing a markup message and a close button.
#include <QWidget>

class QToolButton;

namespace markup {
class MarkupLabel;
}

namespace commandbars {

class MessageBar : public QWidget
{
    Q_OBJECT
public:
    explicit MessageBar(QWidget* parent = nullptr);

    // The message in label markup (<Image Source='32988'/> takes the markup image store's
    // picture 32988).
    void setMessage(const QString& markup);
    QString message() const;
    // Adds the close button with its tooltip; a click hides the bar.
    void setCloseButton(const QString& toolTip);
    QToolButton* closeButton() const { return m_close; }
    markup::MarkupLabel* label() const { return m_label; }

    QSize sizeHint() const override;

signals:
    void closed();
    void visibilityChanged(bool visible);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    markup::MarkupLabel* m_label;
    QToolButton* m_close = nullptr;
};

} // namespace commandbars
