#pragma once
// The numbered pictures that markup texts show with <Image Source='N'/>: one store for the
// whole program (start-up registers the program folder's "Face/light.png" as image 12).
#include <QHash>
#include <QImage>
#include <QString>

namespace markup {

class ImageStore
{
public:
    // The program-wide store. Use from the user-interface thread only.
    static ImageStore& shared();

    void add(int id, const QImage& image);
    // Loads a picture file (PNG, JPEG, BMP, SVG, ICO...). A missing or unreadable file is
    // ignored and returns false; an existing image under the id is kept then.
    bool addFile(int id, const QString& path);
    void remove(int id);
    void clear();
    bool contains(int id) const { return m_images.contains(id); }
    // The image under the id, or a null image.
    QImage image(int id) const { return m_images.value(id); }

private:
    QHash<int, QImage> m_images;
};

} // namespace markup
