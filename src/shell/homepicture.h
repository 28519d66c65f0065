#pragma once
// The home page's picture: what the web page looked like the last time, with the place of each
// command element on it. The web engine takes a good part of a second to start and draw the
// page; the main window shows this picture at once and the live page replaces it when it has
// drawn. A click on the picture runs the command of the element under it, as on the live page.
//
// One PNG file per settings of the look: its text chunks hold the stamp of the page's files, the
// theme, the scale and the element places; a picture whose stamp, theme, size or scale differ
// from the window's is not shown. Written through a temporary file and a rename.
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace shell {

struct HomePictureTarget
{
    QString id;
    QRect rect; // in the page's coordinates (device-independent pixels)
};

struct HomePicture
{
    QString stamp;          // HomePageStamp() of the page it shows
    int theme = 0;          // the theme it was taken in
    QImage image;           // size in device pixels; devicePixelRatio() set
    QList<HomePictureTarget> targets;

    // The size it covers in device-independent pixels.
    QSize logicalSize() const;
    // The id of the innermost element at `pos` (device-independent pixels); empty when none.
    QString targetAt(const QPoint& pos) const;
};

// Names, sizes and times of the page file and of every file under its folder: a page edited,
// a picture or style sheet replaced, gives another stamp.
QString HomePageStamp(const QString& pageFile);

// The file of the pictures in `folder`.
QString HomePictureFile(const QString& folder);

// The picture saved in `folder` when it shows this stamp and theme; nothing otherwise (also for
// a missing, cut short or damaged file).
std::optional<HomePicture> LoadHomePicture(const QString& folder, const QString& stamp, int theme);

// Whether the file in `folder` says it shows this stamp and theme (its pixels are not read).
bool HomePictureMatches(const QString& folder, const QString& stamp, int theme);

// Saves the picture in place of the one in `folder` (the folder is made when missing).
bool SaveHomePicture(const QString& folder, const HomePicture& picture);

// True when an image is worth keeping as the page's picture: not empty and not of one colour (a
// page grabbed before it drew).
bool LooksDrawn(const QImage& image);

} // namespace shell
