#pragma once
// The treaty window's info strip (`PicInfo`): the status picture, the status and the two dates,
// and at the right end the flag of Indonesia beside the partner country's flag. It is laid out as
// designed in twips (15 to a pixel): 1150 high, pictures in 960-twip boxes 80 from the top.
#include <QImage>
#include <QPixmap>
#include <QWidget>

class QLabel;

namespace treaties {

class TreatyInfoStrip : public QWidget
{
    Q_OBJECT
public:
    explicit TreatyInfoStrip(QWidget* parent = nullptr);

    // The picture of the status (empty: none), its name and the dates as shown ("DD/MM/CCYY" or "-").
    void setStatus(const QPixmap& icon, const QString& name);
    void setDates(const QString& signedOn, const QString& effective);
    // The partner's flag; a null image shows none.
    void setFlag(const QImage& flag);
    void setIndonesiaFlag(const QImage& flag);
    // No treaty: no pictures, "-" everywhere.
    void clear();

    QString statusText() const;
    QString signedText() const;
    QString effectiveText() const;
    bool hasFlag() const { return !m_flag.isNull(); }
    bool hasStatusIcon() const { return !m_statusIcon.isNull(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect statusBox() const;
    QRect flagBox() const;
    QRect indonesiaBox() const;

    QPixmap m_statusIcon;
    QImage m_flag;
    QImage m_indonesia;
    QLabel* m_status;
    QLabel* m_signed;
    QLabel* m_effective;
    QList<QLabel*> m_captions;
};

} // namespace treaties
