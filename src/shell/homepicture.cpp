/*
 * Keeps a drawn picture of the home page as a PNG whose text chunks carry its metadata: the page
 * stamp, the theme, the scale and the element rectangles as a JSON array. HomePageStamp hashes the
 * page path and the name, size and time of every file under the page's folder. SaveHomePicture
 * writes the chunks and the pixels through QSaveFile. LoadHomePicture reads the whole file,
 * rejects it unless it ends with the end marker and every chunk matches, and only then decodes the
 * pixels and restores their device pixel ratio. HomePictureMatches checks the stamp and theme
 * chunks without decoding. targetAt maps a click to the smallest rectangle under it.
 */
#include "shell/homepicture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>

namespace shell {

namespace {

// Chunk names shared by SaveHomePicture and LoadHomePicture; a change here makes older files fail
// to load.
const QString kStampKey = QStringLiteral("VestaraHomeStamp");
const QString kThemeKey = QStringLiteral("VestaraHomeTheme");
const QString kTargetsKey = QStringLiteral("VestaraHomeTargets");
const QString kScaleKey = QStringLiteral("VestaraHomeScale");

// Each target becomes [id, x, y, w, h]; for example {"menu", QRect(10, 20, 30, 40)} gives
// ["menu",10,20,30,40], the order parseTargets reads back.
QByteArray targetsJson(const QList<HomePictureTarget>& targets)
{
    QJsonArray list;
    for (const HomePictureTarget& t : targets)
        list.append(QJsonArray{t.id, t.rect.x(), t.rect.y(), t.rect.width(), t.rect.height()});
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// A single entry that is not a five-item array with a string first rejects the whole list. "[]" is
// accepted as no targets, and a non-number coordinate reads as 0.
std::optional<QList<HomePictureTarget>> parseTargets(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QList<HomePictureTarget> out;
    for (const QJsonValue& v : doc.array()) {
        const QJsonArray a = v.toArray();
        if (a.size() != 5 || !a[0].isString())
            return std::nullopt;
        out.append({a[0].toString(), QRect(a[1].toInt(), a[2].toInt(), a[3].toInt(), a[4].toInt())});
    }
    return out;
}

} // namespace

QSize HomePicture::logicalSize() const
{
    // Example: 1500 x 900 device pixels at a ratio of 1.5 cover 1000 x 600.
    const qreal dpr = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    return QSize(qRound(image.width() / dpr), qRound(image.height() / dpr));
}

QString HomePicture::targetAt(const QPoint& pos) const
{
    // Elements nest (a pill inside the masthead): the smallest one under the point is the one
    // the click lands in.
    const HomePictureTarget* best = nullptr;
    // Areas are multiplied in 64 bits so large rectangles cannot overflow int. The strict < keeps
    // the first of two targets of equal area.
    for (const HomePictureTarget& t : targets)
        if (t.rect.contains(pos) &&
            (!best || qint64(t.rect.width()) * t.rect.height() < qint64(best->rect.width()) * best->rect.height()))
            best = &t;
    return best ? best->id : QString();
}

// An empty stamp means no page file, and LoadHomePicture and HomePictureMatches then report no
// match.
QString HomePageStamp(const QString& pageFile)
{
    const QFileInfo page(pageFile);
    if (!page.isFile())
        return QString();
    QStringList entries;
    QDirIterator it(page.absolutePath(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir base(page.absolutePath());
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        entries << QStringLiteral("%1|%2|%3")
                       .arg(base.relativeFilePath(f.filePath()))
                       .arg(f.size())
                       .arg(f.lastModified().toMSecsSinceEpoch());
    }
    // Sorted so the hash does not depend on the order the directory iterator returns files in.
    entries.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The page's own path is hashed first, so two pages in one folder get different stamps.
    hash.addData(page.absoluteFilePath().toUtf8());
    for (const QString& e : entries)
        hash.addData(e.toUtf8() + '\n');
    return QString::fromLatin1(hash.result().toHex());
}

QString HomePictureFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("home.png"));
}

bool HomePictureMatches(const QString& folder, const QString& stamp, int theme)
{
    if (folder.isEmpty() || stamp.isEmpty())
        return false;
    QImageReader reader(HomePictureFile(folder), "png");
    // The text chunks come before the pixels: only the start of the file is read.
    return reader.canRead() && reader.text(kStampKey) == stamp && reader.text(kThemeKey) == QString::number(theme);
}

std::optional<HomePicture> LoadHomePicture(const QString& folder, const QString& stamp, int theme)
{
    if (folder.isEmpty() || stamp.isEmpty())
        return std::nullopt;
    QFile file(HomePictureFile(folder));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // A whole file ends with its end chunk; a cut one is not shown in part.
    static const char kEnd[] = "IEND\xAE\x42\x60\x82";
    // The file's last 8 bytes must equal this marker.
    if (!bytes.endsWith(QByteArrayView(kEnd, 8)))
        return std::nullopt;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    if (!reader.canRead())
        return std::nullopt;
    // Stamp and theme are checked before any pixels are decoded.
    if (reader.text(kStampKey) != stamp || reader.text(kThemeKey) != QString::number(theme))
        return std::nullopt;
    const auto targets = parseTargets(reader.text(kTargetsKey));
    bool scaleOk = false;
    const double scale = reader.text(kScaleKey).toDouble(&scaleOk);
    // The scale must be a number with 0 < scale <= 8.
    if (!targets || !scaleOk || scale <= 0 || scale > 8)
        return std::nullopt;
    HomePicture picture;
    if (!reader.read(&picture.image) || picture.image.isNull())
        return std::nullopt;
    // The stored ratio makes logicalSize return the page's device-independent size again.
    picture.image.setDevicePixelRatio(scale);
    picture.stamp = stamp;
    picture.theme = theme;
    picture.targets = *targets;
    return picture;
}

bool SaveHomePicture(const QString& folder, const HomePicture& picture)
{
    if (folder.isEmpty() || picture.image.isNull() || !QDir().mkpath(folder))
        return false;
    // The page is opaque: three bytes a pixel.
    QImage image = picture.image.convertToFormat(QImage::Format_RGB32);
    // The ratio is set from the source picture so the scale chunk written below records it.
    image.setDevicePixelRatio(picture.image.devicePixelRatio());
    image.setText(kStampKey, picture.stamp);
    image.setText(kThemeKey, QString::number(picture.theme));
    image.setText(kScaleKey, QString::number(image.devicePixelRatio()));
    image.setText(kTargetsKey, QString::fromUtf8(targetsJson(picture.targets)));
    // QSaveFile writes a temporary file and commit renames it over the old one; cancelWriting
    // drops it, leaving the previous picture in place.
    QSaveFile file(HomePictureFile(folder));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Samples a grid of about 37 x 29 points and compares each with the top-left pixel. For example,
// 740 x 580 gives steps of 20 in both directions. Images under 2 pixels on either side count as
// not drawn.
bool LooksDrawn(const QImage& image)
{
    if (image.isNull() || image.width() < 2 || image.height() < 2)
        return false;
    const QRgb first = image.pixel(0, 0);
    const int stepX = std::max(1, image.width() / 37), stepY = std::max(1, image.height() / 29);
    for (int y = 0; y < image.height(); y += stepY)
        for (int x = 0; x < image.width(); x += stepX)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace shell
