// vexilo-icon-png: writes one image of an icon file as a PNG, for the icon
// theme and the installer.
//
//   vexilo-icon-png ICON.ico SIZE OUTPUT.png
//
// The image of SIZE x SIZE pixels with the most colours is taken; when the
// icon has none of that size, the largest of its square images whose size
// divides SIZE is scaled to it by whole pixels, so that the drawing stays
// sharp. A size no image divides is refused: it could only be blurred. The
// icon is decoded as the program decodes its own, so the theme's images
// have exactly its colours.
#include "platform/qt/icon_file.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Each pixel becomes a square of factor x factor pixels of its very colour
// (Qt's own scaling goes through premultiplied colours, which changes
// those of the faint edge pixels).
QImage Magnified(const QImage& image, int factor) {
    QImage source = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(source.width() * factor, source.height() * factor, QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, source.pixel(x / factor, y / factor));
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vexilo-icon-png ICON.ico SIZE OUTPUT.png\n");
        return 2;
    }
    int size = std::atoi(argv[2]);
    if (size <= 0 || size > 1024) {
        std::fprintf(stderr, "vexilo-icon-png: bad size %s\n", argv[2]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    QList<QImage> images = DecodeIconFile(bytes.data(), bytes.size());
    if (images.isEmpty()) {
        std::fprintf(stderr, "vexilo-icon-png: %s: not an icon file\n", argv[1]);
        return 1;
    }

    auto exact = [size](const QImage& image) {
        return image.width() == size && image.height() == size;
    };
    QImage best;
    for (const QImage& image : images) {
        if (image.width() != image.height() || size % image.width() != 0)
            continue;
        bool better =
            best.isNull() || (exact(image) ? !exact(best) || image.depth() > best.depth()
                                           : !exact(best) && image.width() > best.width());
        if (better)
            best = image;
    }
    if (best.isNull()) {
        std::fprintf(stderr, "vexilo-icon-png: %s: no image whose size divides %d\n", argv[1],
                     size);
        return 1;
    }
    if (!exact(best))
        best = Magnified(best, size / best.width());
    if (!best.convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "vexilo-icon-png: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
