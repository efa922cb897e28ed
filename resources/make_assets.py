#!/usr/bin/env python3
"""Generates Vistrel's binary resources: the program icon (icon 200, 32-bit with alpha at
16, 24, 32 and 48 pixels), its 16-colour form (icon 210), the shutter sound (WAVE 300) and the
region selection's crosshair cursor (cursor 211).
Drawn from code so that anyone can rebuild them; deterministic output.

Usage: make_assets.py OUTPUT_FOLDER
"""
import math
import os
import struct
import sys


def camera_pixel(x, y, size):
    """RGBA of the camera glyph at pixel centre (x, y) in a size x size icon."""
    u = (x + 0.5) / size
    v = (y + 0.5) / size
    # Rounded body from 0.06..0.94 horizontally, 0.24..0.86 vertically, plus a viewfinder bump.
    def rounded_box(u, v, l, t, r, b, rad):
        cu = min(max(u, l + rad), r - rad)
        cv = min(max(v, t + rad), b - rad)
        return (u - cu) ** 2 + (v - cv) ** 2 <= rad * rad and l <= u <= r and t <= v <= b
    body = rounded_box(u, v, 0.06, 0.26, 0.94, 0.86, 0.10)
    bump = rounded_box(u, v, 0.30, 0.14, 0.62, 0.32, 0.04)
    if not (body or bump):
        return (0, 0, 0, 0)
    d = math.hypot(u - 0.5, v - 0.56)
    if d < 0.13:
        return (120, 200, 255, 255)      # lens glass
    if d < 0.22:
        return (30, 40, 60, 255)         # lens ring
    if rounded_box(u, v, 0.74, 0.34, 0.86, 0.42, 0.02):
        return (255, 90, 60, 255)        # flash
    shade = int(70 + 60 * (1 - v))
    return (shade, shade + 20, shade + 60, 255)


def bmp_icon_image(size, pixels_rgba, bits):
    """One icon image: BITMAPINFOHEADER (double height), colour bits, AND mask."""
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, bits, 0, 0, 0, 0,
                         16 if bits == 4 else 0, 0)
    data = bytearray()
    palette = []
    if bits == 4:
        palette = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
                   (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
                   (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
        for r, g, b in palette:
            data += bytes((b, g, r, 0))
    rows = []
    for y in range(size - 1, -1, -1):      # bottom-up
        row = bytearray()
        if bits == 32:
            for x in range(size):
                r, g, b, a = pixels_rgba[y][x]
                row += bytes((b, g, r, a))
        else:
            nibbles = []
            for x in range(size):
                r, g, b, a = pixels_rgba[y][x]
                best = min(range(16), key=lambda i: (palette[i][0] - r) ** 2 +
                           (palette[i][1] - g) ** 2 + (palette[i][2] - b) ** 2)
                nibbles.append(best if a else 0)
            for i in range(0, size, 2):
                row.append((nibbles[i] << 4) | nibbles[i + 1])
            while len(row) % 4:
                row.append(0)
        rows.append(row)
    for row in rows:
        data += row
    mask_stride = ((size + 31) // 32) * 4
    for y in range(size - 1, -1, -1):
        row = bytearray(mask_stride)
        for x in range(size):
            if pixels_rgba[y][x][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        data += row
    return header + bytes(data)


def write_ico(path, sizes, bits):
    images = []
    for size in sizes:
        pixels = [[camera_pixel(x, y, size) for x in range(size)] for y in range(size)]
        images.append((size, bmp_icon_image(size, pixels, bits)))
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, image in images:
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 16 if bits == 4 else 0, 0, 1, bits,
                           len(image), offset)
        offset += len(image)
    for _, image in images:
        out += image
    with open(path, 'wb') as f:
        f.write(out)


def write_shutter(path):
    """A short mechanical click: two decaying noise bursts, 22050 Hz mono 16-bit."""
    rate = 22050
    samples = []
    seed = 12345
    for i in range(int(rate * 0.18)):
        t = i / rate
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        noise = (seed / 0x3FFFFFFF) - 1.0
        burst = math.exp(-t * 90) + 0.7 * (math.exp(-(t - 0.09) * 110) if t >= 0.09 else 0)
        tone = math.sin(2 * math.pi * 1800 * t) * 0.3
        samples.append(int(max(-1.0, min(1.0, (noise * 0.7 + tone) * burst)) * 20000))
    data = struct.pack('<%dh' % len(samples), *samples)
    header = b'RIFF' + struct.pack('<I', 36 + len(data)) + b'WAVE'
    header += b'fmt ' + struct.pack('<IHHIIHH', 16, 1, 1, rate, rate * 2, 2, 16)
    header += b'data' + struct.pack('<I', len(data))
    with open(path, 'wb') as f:
        f.write(header + data)


def crosshair_pixel(x, y):
    """'black', 'white' or None (transparent) for the 32 x 32 crosshair with its hot spot at
    (13, 13): a black line of 27 pixels across and down through the hot spot, the outer seven
    pixels of each arm edged in white so that it shows on dark screens, the hot-spot pixel
    itself left clear so that the pixel under it stays visible."""
    hot = 13
    if (x, y) == (hot, hot):
        return None
    if (y == hot and 0 <= x <= 2 * hot) or (x == hot and 0 <= y <= 2 * hot):
        return 'black'
    outer = lambda v: 0 <= v <= 6 or 2 * hot - 6 <= v <= 2 * hot
    if abs(y - hot) == 1 and outer(x):
        return 'white'
    if abs(x - hot) == 1 and outer(y):
        return 'white'
    return None


def write_crosshair(path):
    """A monochrome .cur: XOR bits (palette black, white) and the AND mask, rows bottom-up."""
    size, hot = 32, 13
    stride = size // 8
    xor_rows, and_rows = [], []
    for y in range(size - 1, -1, -1):
        xor_row, and_row = bytearray(stride), bytearray(stride)
        for x in range(size):
            pixel = crosshair_pixel(x, y)
            if pixel is None:
                and_row[x // 8] |= 0x80 >> (x % 8)
            elif pixel == 'white':
                xor_row[x // 8] |= 0x80 >> (x % 8)
        xor_rows.append(bytes(xor_row))
        and_rows.append(bytes(and_row))
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = header + palette + b''.join(xor_rows) + b''.join(and_rows)
    out = struct.pack('<HHH', 0, 2, 1)
    out += struct.pack('<BBBBHHII', size, size, 2, 0, hot, hot, len(image), 6 + 16)
    with open(path, 'wb') as f:
        f.write(out + image)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_ico(os.path.join(out, 'vistrel.ico'), [16, 24, 32, 48], 32)
    write_ico(os.path.join(out, 'vistrel16.ico'), [16, 32], 4)
    write_shutter(os.path.join(out, 'shutter.wav'))
    write_crosshair(os.path.join(out, 'crosshair.cur'))


if __name__ == '__main__':
    main()
