#pragma once
// The main window's loading panel: "Load Database..." above a percent bar (`Flood`) that the
// feature windows advance while they load. Shown and hidden only by the feature openers.
#include <QFrame>

class QLabel;

namespace shell {

// The percent bar: a whole number 0-100 drawn as a filled bar with its percent.
class PercentBar : public QWidget
{
    Q_OBJECT
public:
    explicit PercentBar(QWidget* parent = nullptr);
    int percent() const { return m_percent; }
    void setPercent(int percent); // clamped to 0-100

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_percent = 0;
};

class LoadingPanel : public QFrame
{
    Q_OBJECT
public:
    explicit LoadingPanel(QWidget* parent = nullptr);
    PercentBar* flood() const { return m_flood; }
    QString text() const;

    // Where the panel stands in a client area of this size: 100 twips left of the horizontal
    // centre and 2200 twips above the vertical centre (negative when the area is smaller).
    static QPoint placeIn(const QSize& clientArea, const QSize& panel);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label;
    PercentBar* m_flood;
};

} // namespace shell
