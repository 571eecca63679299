// vexilo-icon-png: writes one image of an icon file as a PNG, for the icon
// theme and the installer.
//
//   vexilo-icon-png ICON.ico SIZE OUTPUT.png
//
// The image of SIZE x SIZE pixels with the most colours is taken; when the
// icon has none of that size, its largest image is scaled to SIZE: by whole
// pixels when SIZE is a multiple of its size, so that the drawing stays sharp.
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: vexilo-icon-png ICON.ico SIZE OUTPUT.png\n");
        return 2;
    }
    // The application object makes the image-format plugins (ICO) known.
    QCoreApplication app(argc, argv);
    int size = std::atoi(argv[2]);
    if (size <= 0 || size > 1024) {
        std::fprintf(stderr, "vexilo-icon-png: bad size %s\n", argv[2]);
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "ico");
    QImage best;
    int count = reader.imageCount();
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i))
            break;
        QImage image = reader.read();
        if (image.isNull())
            continue;
        bool exact = image.width() == size && image.height() == size;
        bool bestExact = best.width() == size && best.height() == size;
        if (best.isNull() || (exact && (!bestExact || image.depth() > best.depth())) ||
            (!exact && !bestExact && image.width() > best.width()))
            best = image;
    }
    if (best.isNull()) {
        std::fprintf(stderr, "vexilo-icon-png: %s: %s\n", argv[1],
                     reader.errorString().toLocal8Bit().constData());
        return 1;
    }
    if (best.width() != size || best.height() != size) {
        bool whole = size % best.width() == 0 && size % best.height() == 0;
        best = best.scaled(size, size, Qt::KeepAspectRatio,
                           whole ? Qt::FastTransformation : Qt::SmoothTransformation);
    }
    if (!best.convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "vexilo-icon-png: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
