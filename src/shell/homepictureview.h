#pragma once
// Shows the home page's picture (shell/homepicture.h) until the live page has drawn: paints it
// when it fits the widget exactly, reports a click on a command element's place as that element's
// id, and shows the hand over those places as the page does.
#include "shell/homepicture.h"

#include <QWidget>

namespace shell {

class HomePictureView : public QWidget
{
    Q_OBJECT
public:
    explicit HomePictureView(QWidget* parent = nullptr);

    void setPicture(std::optional<HomePicture> picture);
    bool hasPicture() const { return m_picture.has_value(); }
    const std::optional<HomePicture>& picture() const { return m_picture; }
    // The picture is there and made for the widget's present size.
    bool fits() const;

signals:
    // The picture was drawn on screen for the first time.
    void firstPainted();
    void elementClicked(const QString& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<HomePicture> m_picture;
    bool m_painted = false;
};

} // namespace shell
