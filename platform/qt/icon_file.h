// Icons of the resources: the bytes of an .ico file (every image it holds)
// decoded into a QIcon. The images are device-independent bitmaps of 1, 4,
// 8, 24 or 32 bits with their transparency mask, or PNG images.
#pragma once

#include "platform/resources.h"

#include <QIcon>
#include <QImage>
#include <QList>

#include <cstddef>

// Every image of the file, in its order; empty for a damaged file.
QList<QImage> DecodeIconFile(const unsigned char* data, std::size_t size);
QIcon IconFromResource(const BinaryResource* icon);
// The image of the icon closest to size × size pixels (a null image when
// the icon has none).
QImage IconImage(const BinaryResource* icon, int size);
