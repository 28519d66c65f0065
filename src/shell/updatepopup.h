#pragma once
// The notification that newer data wait on the update server: a frameless 240 x 140 pop-up near
// the corner of the screen, drawn from its items only (item 1 is its background). A click on the
// close item (id 2) closes it; it also closes by itself after a while unless the pointer rests on
// it.
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

class QTimer;

namespace shell {

struct PopupItem
{
    int id = 0;
    QRect rect; // inside the pop-up
    QString text;
    QColor background; // invalid: none
    QColor border;     // invalid: none
    QColor textColor;
    bool underline = false;
    bool bold = false;
    bool centredWrapped = false;     // centred and wrapped at word boundaries
    bool singleLineVCentred = false; // one line, vertically centred
    QPixmap image;                   // icon or button picture (may be null)
};

inline constexpr int kPopupCloseItemId = 2;
inline constexpr int kPopupWidth = 240;
inline constexpr int kPopupHeight = 140;

// Loads a picture of the program folder (path relative to it) at its own size, or at the given
// size; a null pixmap when the file is missing or unreadable.
QPixmap LoadBitmap(const QString& relativePath);
QPixmap LoadIcon(const QString& relativePath, int width, int height);

// The eight items of the update notice. Item 5's height follows its wrapped text in `font`.
QList<PopupItem> BuildUpdatePopupItems(const QString& makerHost, const QString& makerSlogan,
                                       const QFont& font);

class UpdatePopup : public QWidget
{
    Q_OBJECT
public:
    explicit UpdatePopup(QWidget* parent = nullptr);

    void setItems(const QList<PopupItem>& items);
    const QList<PopupItem>& items() const { return m_items; }
    // The item under a point (the topmost one added last), or -1.
    int itemAt(const QPoint& pos) const;

    // Shows the pop-up at the bottom right of the screen's free area.
    void popUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QList<PopupItem> m_items;
    QTimer* m_closeTimer;
    int m_showTime = 20000;
    int m_hot = -1;
};

} // namespace shell
