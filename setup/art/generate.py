#!/usr/bin/env python3
"""Draws the installer's icons and banner as the classic resource files.

installer.ico (icon group 601): a setup disk, in four images: 32x32 in 16
colours, 32x32 in 8 colours, 32x32 and 32x16 monochrome.
product.ico (icon group 202): the calculator, in three images: 32x32 in 16
colours, 32x32 and 32x16 monochrome.
banner.bmp (bitmap 1): "VEXILO SETUP", monochrome, 460 x 50.

Run it from anywhere; it writes the files beside itself. Only the standard
library is used, so the output is the same on every machine.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The 16 colours of a standard VGA palette, in palette order (B, G, R).
VGA = [(0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128),
       (128, 128, 0), (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0),
       (0, 255, 255), (255, 0, 0), (255, 0, 255), (255, 255, 0), (255, 255, 255)]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GREY, RED, LIME, YELLOW, BLUE, \
    FUCHSIA, AQUA, WHITE = range(16)
CLEAR = -1  # transparent


def canvas(w, h):
    return [[CLEAR] * w for _ in range(h)]


def rect(img, x0, y0, x1, y1, c):
    for y in range(max(0, y0), min(len(img), y1 + 1)):
        for x in range(max(0, x0), min(len(img[0]), x1 + 1)):
            img[y][x] = c


def frame(img, x0, y0, x1, y1, c):
    rect(img, x0, y0, x1, y0, c)
    rect(img, x0, y1, x1, y1, c)
    rect(img, x0, y0, x0, y1, c)
    rect(img, x1, y0, x1, y1, c)


def disk():
    """A 3.5-inch disk with a label and a metal shutter."""
    img = canvas(32, 32)
    rect(img, 3, 2, 28, 29, NAVY)
    frame(img, 3, 2, 28, 29, BLACK)
    rect(img, 4, 29, 28, 29, BLACK)
    img[2][28] = CLEAR  # the cut corner
    img[3][27] = BLACK
    rect(img, 9, 3, 22, 11, SILVER)
    frame(img, 9, 3, 22, 11, BLACK)
    rect(img, 17, 5, 19, 9, NAVY)
    rect(img, 7, 15, 24, 28, WHITE)
    frame(img, 7, 15, 24, 28, BLACK)
    for y in (18, 21, 24):
        rect(img, 9, y, 22, y, BLUE)
    return img


def calculator():
    """The calculator: a display line over a keypad."""
    img = canvas(32, 32)
    rect(img, 5, 1, 26, 30, GREY)
    frame(img, 5, 1, 26, 30, BLACK)
    rect(img, 8, 4, 23, 9, LIME)
    frame(img, 8, 4, 23, 9, BLACK)
    for row in range(4):
        for col in range(3):
            x, y = 8 + col * 6, 12 + row * 4
            rect(img, x, y, x + 3, y + 2, WHITE if row < 3 else YELLOW)
    return img


def to_eight_colours(img):
    """The dark half of the palette only, as an 8-colour display shows it."""
    dark = {SILVER: GREY, GREY: GREY, RED: MAROON, LIME: GREEN, YELLOW: OLIVE, BLUE: NAVY,
            FUCHSIA: PURPLE, AQUA: TEAL, WHITE: SILVER}
    return [[dark.get(c, c) for c in row] for row in img]


def to_mono(img):
    """Black and white: light colours white, dark ones black."""
    light = {WHITE, SILVER, YELLOW, LIME, AQUA}
    return [[c if c == CLEAR else (WHITE if c in light else BLACK) for c in row] for row in img]


def squash(img):
    """Half height, for the 32 x 16 images of a CGA display."""
    return [img[y] for y in range(0, len(img), 2)]


def rows_padded(bits):
    while len(bits) % 32:
        bits.append(0)
    out = bytearray()
    for i in range(0, len(bits), 8):
        byte = 0
        for b in bits[i:i + 8]:
            byte = (byte << 1) | b
        out.append(byte)
    return bytes(out)


def icon_image(img, bpp, colours=None):
    """One image of an icon: header, palette, colour bits, mask bits."""
    h, w = len(img), len(img[0])
    colours = colours or (16 if bpp == 4 else 2)
    palette = VGA if bpp == 4 else [(0, 0, 0), (255, 255, 255)]
    header = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, bpp, 0, 0, 0, 0, 0, 0)
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for (b, g, r) in palette)
    xor = b''
    mask = b''
    for row in reversed(img):
        bits = []
        for c in row:
            index = 0 if c == CLEAR else (c if bpp == 4 else (1 if c == WHITE else 0))
            bits += [(index >> s) & 1 for s in range(bpp - 1, -1, -1)]
        xor += rows_padded(bits)
        mask += rows_padded([1 if c == CLEAR else 0 for c in row])
    return header + pal + xor + mask, w, h, colours, bpp


def write_icon(name, images):
    entries, blobs = b'', b''
    offset = 6 + 16 * len(images)
    for data, w, h, colours, bpp in images:
        entries += struct.pack('<BBBBHHII', w, h, colours, 0, 1, bpp, len(data), offset + len(blobs))
        blobs += data
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(struct.pack('<HHH', 0, 1, len(images)) + entries + blobs)


FONT = {  # 5 x 7 capitals
    'V': ['10001', '10001', '10001', '10001', '10001', '01010', '00100'],
    'E': ['11111', '10000', '10000', '11110', '10000', '10000', '11111'],
    'X': ['10001', '10001', '01010', '00100', '01010', '10001', '10001'],
    'I': ['11111', '00100', '00100', '00100', '00100', '00100', '11111'],
    'L': ['10000', '10000', '10000', '10000', '10000', '10000', '11111'],
    'O': ['01110', '10001', '10001', '10001', '10001', '10001', '01110'],
    'S': ['01111', '10000', '10000', '01110', '00001', '00001', '11110'],
    'T': ['11111', '00100', '00100', '00100', '00100', '00100', '00100'],
    'U': ['10001', '10001', '10001', '10001', '10001', '10001', '01110'],
    'P': ['11110', '10001', '10001', '11110', '10000', '10000', '10000'],
    ' ': ['00000'] * 7,
}


def write_banner(name, text, w=460, h=50, scale=5):
    img = [[1] * w for _ in range(h)]  # white
    width = len(text) * 6 * scale - scale
    x0, y0 = (w - width) // 2, (h - 7 * scale) // 2
    for i, ch in enumerate(text):
        for gy, line in enumerate(FONT[ch]):
            for gx, bit in enumerate(line):
                if bit == '1':
                    for dy in range(scale):
                        for dx in range(scale):
                            img[y0 + gy * scale + dy][x0 + (i * 6 + gx) * scale + dx] = 0
    for x in range(w):
        img[0][x] = img[h - 1][x] = 0
    for y in range(h):
        img[y][0] = img[y][w - 1] = 0
    bits = b''.join(rows_padded(list(row)) for row in reversed(img))
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 1, 0, len(bits), 2835, 2835, 2, 2)
    pal = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
    offset = 14 + len(info) + len(pal)
    head = struct.pack('<2sIHHI', b'BM', offset + len(bits), 0, 0, offset)
    with open(os.path.join(HERE, name), 'wb') as f:
        f.write(head + info + pal + bits)


def main():
    d, c = disk(), calculator()
    write_icon('installer.ico', [icon_image(d, 4), icon_image(to_eight_colours(d), 4, 8),
                                 icon_image(to_mono(d), 1), icon_image(squash(to_mono(d)), 1)])
    write_icon('product.ico', [icon_image(c, 4), icon_image(to_mono(c), 1),
                               icon_image(squash(to_mono(c)), 1)])
    write_banner('banner.bmp', 'VEXILO SETUP')


if __name__ == '__main__':
    main()
