/*
 * Keeps numbered images in one program-wide hash. add and addFile replace any image under the same
 * id, while a null or unreadable image leaves the id unchanged.
 */
#include "markup/imagestore.h"

#include <QImageReader>

namespace markup {

ImageStore& ImageStore::shared()
{
    static ImageStore store;
    return store;
}

void ImageStore::add(int id, const QImage& image)
{
    if (image.isNull())
        return;
    m_images.insert(id, image);
}

bool ImageStore::addFile(int id, const QString& path)
{
    QImageReader reader(path);
    // Applies the file's orientation metadata, so rotated photos show upright.
    reader.setAutoTransform(true);
    const QImage img = reader.read();
    if (img.isNull())
        return false;
    m_images.insert(id, img);
    return true;
}

void ImageStore::remove(int id)
{
    m_images.remove(id);
}

void ImageStore::clear()
{
    m_images.clear();
}

} // namespace markup
