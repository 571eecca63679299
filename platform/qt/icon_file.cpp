/*
 * Unpacks the images of an .ico file held in memory and offers them as a QIcon or as the one image
 * nearest a wanted width. DecodeIconFile walks the directory and sends each entry to Qt's PNG
 * loader or to DecodeBitmap, depending on the signature at the entry's offset. Reads go through
 * Reader, whose accessors do no checking, so a range has to pass Has before it is read. An image
 * that cannot be decoded is left out and the others are kept.
 */
#include "platform/qt/icon_file.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

// A view of bytes it does not own; multi-byte values are read low byte first, as the .ico format
// stores them.
struct Reader {
    const unsigned char* data;
    std::size_t size;

    // Comparing n with size - at, rather than at + n with size, keeps a huge offset from the file
    // from wrapping round and passing.
    bool Has(std::size_t at, std::size_t n) const { return at <= size && n <= size - at; }
    std::uint32_t U8(std::size_t at) const { return data[at]; }
    std::uint32_t U16(std::size_t at) const { return data[at] | (data[at + 1] << 8); }
    std::uint32_t U32(std::size_t at) const {
        return U16(at) | (static_cast<std::uint32_t>(U16(at + 2)) << 16);
    }
};

bool IsPng(const Reader& r, std::size_t at) {
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!r.Has(at, sizeof kSignature))
        return false;
    for (std::size_t i = 0; i < sizeof kSignature; ++i)
        if (r.data[at + i] != kSignature[i])
            return false;
    return true;
}

// One image: a BITMAPINFOHEADER, the colour table, the colour bitmap and the
// monochrome transparency mask, rows from the bottom up.
QImage DecodeBitmap(const Reader& r, std::size_t at, std::size_t length) {
    if (!r.Has(at, length) || length < 40)
        return {};
    // From here offsets count from the bitmap's own header, and Has is bounded by this entry's
    // length rather than the whole file.
    Reader img{r.data + at, length};
    std::uint32_t headerSize = img.U32(0);
    int width = static_cast<std::int32_t>(img.U32(4));
    // The stored height covers both bitmaps: a 32-pixel icon says 64. A negative height ends up
    // zero or below and is refused.
    int height = static_cast<std::int32_t>(img.U32(8)) / 2; // colour and mask
    int bits = static_cast<int>(img.U16(14));
    std::uint32_t compression = img.U32(16);
    std::uint32_t colorsUsed = img.U32(32);
    if (headerSize < 40 || width <= 0 || height <= 0 || width > 1024 || height > 1024 ||
        compression != 0)
        return {};
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return {};
    // A count of zero means the full palette for the depth, so 4 bits give 16 colours. Above 8
    // bits no palette is read.
    std::size_t colors = bits <= 8 ? (colorsUsed ? colorsUsed : 1u << bits) : 0;
    if (colors > 256)
        return {};
    std::size_t paletteAt = headerSize;
    std::size_t pixelsAt = paletteAt + colors * 4;
    // Rows are padded to whole 32-bit words: 17 pixels of 24 bits are 408 bits, which round up to
    // 13 words or 52 bytes.
    std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    std::size_t maskStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    std::size_t maskAt = pixelsAt + stride * height;
    // The palette lies before pixelsAt, so this one check covers the palette reads too.
    if (!img.Has(pixelsAt, stride * height))
        return {};
    // The mask may be missing; the pixels then keep the alpha set in the loop below.
    bool hasMask = img.Has(maskAt, maskStride * height);

    QImage out(width, height, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        std::size_t row = pixelsAt + stride * (height - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            std::uint32_t b = 0, g = 0, red = 0, a = 255;
            if (bits == 32 || bits == 24) {
                std::size_t p = row + static_cast<std::size_t>(x) * (bits / 8);
                b = img.U8(p);
                g = img.U8(p + 1);
                red = img.U8(p + 2);
                if (bits == 32) {
                    a = img.U8(p + 3);
                    anyAlpha = anyAlpha || a != 0;
                }
            } else {
                std::size_t bit = static_cast<std::size_t>(x) * bits;
                std::uint32_t byte = img.U8(row + bit / 8);
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12,
                // so byte 1 is shifted by 0 and its low half is the index.
                std::uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // An index past a shortened palette stays opaque black instead of reading pixel
                // data as a colour.
                if (index < colors) {
                    std::size_t c = paletteAt + index * 4;
                    b = img.U8(c);
                    g = img.U8(c + 1);
                    red = img.U8(c + 2);
                }
            }
            line[x] = qRgba(static_cast<int>(red), static_cast<int>(g), static_cast<int>(b),
                            static_cast<int>(a));
        }
    }
    // Without an alpha channel of its own the mask says which pixels show.
    if (hasMask && !(bits == 32 && anyAlpha)) {
        for (int y = 0; y < height; ++y) {
            std::size_t row = maskAt + maskStride * (height - 1 - y);
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < width; ++x) {
                // A set bit hides the pixel, highest bit first: x = 10 is bit 5 of byte 1.
                bool transparent = (img.U8(row + x / 8) >> (7 - x % 8)) & 1;
                QRgb c = line[x];
                line[x] =
                    transparent ? qRgba(0, 0, 0, 0) : qRgba(qRed(c), qGreen(c), qBlue(c), 255);
            }
        }
    }
    return out;
}

} // namespace

QList<QImage> DecodeIconFile(const unsigned char* data, std::size_t size) {
    QList<QImage> images;
    Reader r{data, size};
    if (!data || !r.Has(0, 6) || r.U16(0) != 0 || r.U16(2) != 1)
        return images;
    std::size_t count = r.U16(4);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t entry = 6 + i * 16;
        // A directory cut short ends the walk, while an entry with a bad range is merely skipped;
        // images already decoded are kept in both cases.
        if (!r.Has(entry, 16))
            break;
        std::size_t length = r.U32(entry + 8);
        std::size_t offset = r.U32(entry + 12);
        if (!r.Has(offset, length))
            continue;
        QImage image;
        if (IsPng(r, offset))
            image.loadFromData(reinterpret_cast<const uchar*>(data + offset),
                               static_cast<int>(length), "PNG");
        else
            image = DecodeBitmap(r, offset, length);
        if (!image.isNull())
            images.append(image);
    }
    return images;
}

QIcon IconFromResource(const BinaryResource* icon) {
    QIcon result;
    if (!icon)
        return result;
    // QPixmap needs a running QGuiApplication, unlike the QImage functions here.
    for (const QImage& image : DecodeIconFile(icon->data, icon->size))
        result.addPixmap(QPixmap::fromImage(image));
    return result;
}

QImage IconImage(const BinaryResource* icon, int size) {
    QImage best;
    if (!icon)
        return best;
    // Only widths are compared and a tie keeps the earlier image: for size 24, a 16 listed before
    // a 32 wins.
    for (const QImage& image : DecodeIconFile(icon->data, icon->size))
        if (best.isNull() || std::abs(image.width() - size) < std::abs(best.width() - size))
            best = image;
    return best;
}
