// The home page's picture on disk: shown only for the page, theme and scale it was taken of, and
// never from a damaged file.
#include "shell/homepicture.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace shell;

namespace {

// The image is 300x200 pixels at device pixel ratio 2.0, so its logical size is 150x100 (checked
// at 452). The blue rectangle covers pixels 10 to 109 across and 10 to 59 down, so pixel (20,20)
// is blue. Theme 2 must match the theme passed to LoadHomePicture.
HomePicture samplePicture(const QString& stamp)
{
    HomePicture p;
    p.stamp = stamp;
    p.theme = 2;
    p.image = QImage(300, 200, QImage::Format_RGB32);
    p.image.fill(Qt::white);
    QPainter(&p.image).fillRect(10, 10, 100, 50, Qt::blue);
    p.image.setDevicePixelRatio(2.0);
    // A pill inside the masthead: the smaller one takes the click.
    p.targets = {{QStringLiteral("masthead"), QRect(0, 0, 150, 40)}, {QStringLiteral("about"), QRect(100, 5, 30, 20)}};
    return p;
}

} // namespace

TEST(HomePicture, ShownOnlyForThePageAndThemeItWasTakenOf)
{
    QTemporaryDir dir;
    const QString face = dir.filePath(QStringLiteral("Face"));
    testsupport::WriteFile(face + QStringLiteral("/index.html"), "<html></html>");
    testsupport::WriteFile(face + QStringLiteral("/home/style.css"), "body{}");
    const QString page = face + QStringLiteral("/index.html");
    // The stamp is derived from the page's folder: the same unchanged folder gives the same stamp,
    // and a missing page gives an empty one.
    const QString stamp = HomePageStamp(page);
    ASSERT_FALSE(stamp.isEmpty());
    EXPECT_EQ(HomePageStamp(page), stamp);
    EXPECT_TRUE(HomePageStamp(dir.filePath(QStringLiteral("none.html"))).isEmpty());

    const QString folder = dir.filePath(QStringLiteral("cache/home"));
    EXPECT_FALSE(LoadHomePicture(folder, stamp, 2)) << "nothing saved yet";
    // A picture can be read back only with the stamp and theme it was saved under; 457 shows a
    // different theme rejects it.
    ASSERT_TRUE(SaveHomePicture(folder, samplePicture(stamp)));
    const std::optional<HomePicture> back = LoadHomePicture(folder, stamp, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->logicalSize(), QSize(150, 100));
    EXPECT_EQ(back->image.pixelColor(20, 20), QColor(Qt::blue));
    // (110,10) lies inside both masthead (0,0,150,40) and about (100,5,30,20); the smaller
    // rectangle wins. (20,10) hits only masthead, and (20,90) lies below both, so it maps to
    // nothing.
    EXPECT_EQ(back->targetAt(QPoint(110, 10)), QStringLiteral("about"));
    EXPECT_EQ(back->targetAt(QPoint(20, 10)), QStringLiteral("masthead"));
    EXPECT_TRUE(back->targetAt(QPoint(20, 90)).isEmpty());
    EXPECT_FALSE(LoadHomePicture(folder, stamp, 0)) << "another theme";

    // Any file of the page's folder changed, added or renamed: another stamp.
    const struct
    {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"style sheet rewritten", [&] { testsupport::WriteFile(face + QStringLiteral("/home/style.css"), "body{color:red}"); }},
        {"picture added", [&] { testsupport::WriteFile(face + QStringLiteral("/home/icons/new.svg"), "<svg/>"); }},
        {"file renamed", [&] {
             QFile::rename(face + QStringLiteral("/home/icons/new.svg"), face + QStringLiteral("/home/icons/old.svg"));
         }},
    };
    // Each change is compared with the stamp just before it, not with the first one; the rename
    // step depends on the file added by the step before it.
    QString previous = stamp;
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        const QString now = HomePageStamp(page);
        EXPECT_NE(now, previous);
        // The picture saved under the original stamp must not be returned for any newer stamp.
        EXPECT_FALSE(LoadHomePicture(folder, now, 2));
        previous = now;
    }
}

TEST(HomePicture, DamagedFilesAreNotShown)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(SaveHomePicture(folder, samplePicture(QStringLiteral("s"))));
    // The raw bytes of a good save are read so that truncated copies of a real file can be
    // written.
    QFile f(HomePictureFile(folder));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"cut in the pixels", whole.left(whole.size() - 40)},
        {"cut in the header", whole.left(30)},
        {"not a picture", QByteArray("<html>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WriteFile(HomePictureFile(folder), c.bytes);
        // Stamp and theme both match the saved picture here, so a failure can come only from the
        // damaged bytes.
        EXPECT_FALSE(LoadHomePicture(folder, QStringLiteral("s"), 2));
    }
    // An image of one colour is a page grabbed before it drew.
    QImage blank(50, 50, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_FALSE(LooksDrawn(blank));
    // The sample passes because its blue rectangle gives it a second colour.
    EXPECT_TRUE(LooksDrawn(samplePicture(QString()).image));
}
