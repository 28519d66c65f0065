// The treaty info strip: the selected treaty's status, dates and the two flags, laid out as designed.
#include "common/files.h"
#include "sampledb/treaties.h"
#include "testsupport.h"
#include "treaties/treatyinfostrip.h"
#include "treaties/treatyrules.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace treaties;

TEST(TreatyInfoStrip, ShowsStatusDatesAndBothFlagsAtTheRightEnd)
{
    TreatyInfoStrip strip;
    strip.resize(900, strip.height());
    EXPECT_EQ(strip.height(), 77); // 1150 twips
    const QString icons = common::JoinPath(common::ProgramFolder(), QStringLiteral("Face/icon"));
    const QPixmap icon(common::JoinPath(icons, StatusIconName(1)));
    ASSERT_FALSE(icon.isNull());
    const QImage indonesia(common::JoinPath(icons, QLatin1String(kIndonesiaFlagName)));
    ASSERT_FALSE(indonesia.isNull());
    strip.setIndonesiaFlag(indonesia);
    strip.setStatus(icon, QStringLiteral("In Force"));
    strip.setDates(QStringLiteral("02/03/2001"), TreatyDateText(QStringLiteral("19450101")));
    strip.setFlag(sampledata::DrawFlag(22));
    EXPECT_EQ(strip.statusText(), QStringLiteral("In Force"));
    EXPECT_EQ(strip.findChild<QLabel*>(QStringLiteral("lblsigndate"))->text(), QStringLiteral("02/03/2001"));
    EXPECT_EQ(strip.effectiveText(), QStringLiteral("-"));
    EXPECT_TRUE(strip.hasFlag() && strip.hasStatusIcon());
    // Each caption carries its colon, as designed (the value labels are the named ones).
    QStringList captions;
    for (const QLabel* label : strip.findChildren<QLabel*>())
        if (label->objectName().isEmpty())
            captions << label->text();
    EXPECT_EQ(captions, QStringList({QStringLiteral("Status              :"), QStringLiteral("Signed Date    :"),
                                     QStringLiteral("Effective Date :")}));

    // The flag keeps 100 twips from the right edge; Indonesia's stands 200 twips before it.
    const QImage shot = strip.grab().toImage();
    auto isStrip = [&](int x, int y) { return shot.pixelColor(x, y) == QColor(228, 236, 247); };
    EXPECT_FALSE(isStrip(900 - 7 - 32, 38));      // inside the partner's flag
    EXPECT_TRUE(isStrip(900 - 3, 38));            // the margin after it
    EXPECT_FALSE(isStrip(900 - 7 - 64 - 13 - 32, 38)); // inside Indonesia's
    testsupport::screenshot(&strip, QStringLiteral("treaties-info-strip"));

    strip.clear();
    EXPECT_FALSE(strip.hasFlag() || strip.hasStatusIcon());
    EXPECT_EQ(strip.signedText(), QStringLiteral("-"));
    const QImage cleared = strip.grab().toImage();
    EXPECT_EQ(cleared.pixelColor(900 - 7 - 32, 38), QColor(228, 236, 247));
}
