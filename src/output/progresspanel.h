#pragma once
// The "Harap Tunggu" panel laid over a window while a catalogue is prepared or rendered: a
// caption, the label that says what is happening, the percent bar `Flood` and, while the work
// can be stopped, the Stop button.
#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;

namespace output {

class ProgressPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ProgressPanel(QWidget* parent);

    void setText(const QString& text);
    QString text() const;
    void setPercent(int percent);
    int percent() const;
    void setBarVisible(bool shown);
    void setStopVisible(bool shown);
    QPushButton* stopButton() const { return m_stop; }
    QProgressBar* bar() const { return m_bar; }
    QLabel* label() const { return m_label; }

    // Keeps the panel in the middle of its parent.
    void centre();

signals:
    void stopClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_caption;
    QLabel* m_label;
    QProgressBar* m_bar;
    QPushButton* m_stop;
};

} // namespace output
