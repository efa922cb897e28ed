#!/usr/bin/env python3
"""Generates Vistrel's binary resources into a folder: the program icon (icon 200, 32-bit with
alpha at 16, 24, 32 and 48 pixels) and its 16-colour form (icon 210), the capture-mode, button,
tool-bar and menu icons (32-bit with alpha; grey forms for disabled menu items), the colour
picker's cursor, the region selection's crosshair cursor (cursor 211) and the shutter sound
(WAVE 300). Drawn from code so that anyone can rebuild
them; the output is the same on every run.

Usage: make_assets.py OUTPUT_FOLDER [--sheet CONTACT_SHEET.png]
       make_assets.py --list      (the file names it writes, one a line)
"""
import math
import os
import struct
import sys
import zlib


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


# ---------------------------------------------------------------------------------------------
# A small vector painter for the other icons. Shapes are signed distance functions on a 16 x 16
# design grid (negative inside); a canvas of any size samples them at pixel centres and turns
# the distance into coverage, which gives smooth edges at every size without supersampling.
# Filled shapes put their edges on whole design units and 1-unit strokes on half units, so
# that the 16-pixel forms come out crisp.

class Shape:
    def __init__(self, distance, box):
        self.distance = distance  # (x, y) -> signed distance in design units
        self.box = box            # (left, top, right, bottom) that holds the whole shape


def rect(x0, y0, x1, y1, r=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx = abs(x - cx) - hx
        qy = abs(y - cy) - hy
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return Shape(d, (x0, y0, x1, y1))


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    def d(x, y):
        px, py = x - cx, y - cy
        k0 = math.hypot(px / rx, py / ry)
        k1 = math.hypot(px / (rx * rx), py / (ry * ry))
        return -min(rx, ry) if k1 == 0 else k0 * (k0 - 1.0) / k1
    return Shape(d, (cx - rx, cy - ry, cx + rx, cy + ry))


def _segment_distance(x, y, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    length2 = vx * vx + vy * vy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / length2))
    return math.hypot(x - ax - t * vx, y - ay - t * vy)


def polygon(points):
    n = len(points)

    def d(x, y):
        best = float('inf')
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            best = min(best, _segment_distance(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -best if inside else best
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return Shape(d, (min(xs), min(ys), max(xs), max(ys)))


def line(points, width, closed=False):
    """A stroke with round ends through the points."""
    pairs = list(zip(points, points[1:] + (points[:1] if closed else [])))
    half = width / 2

    def d(x, y):
        return min(_segment_distance(x, y, a[0], a[1], b[0], b[1]) for a, b in pairs) - half
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return Shape(d, (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half))


def arc(cx, cy, r, width, start, end):
    """A stroke along a circle from angle start to end (degrees, 0 right, 90 down), round ends."""
    half = width / 2
    a0, a1 = math.radians(start), math.radians(end)
    ends = [(cx + r * math.cos(a0), cy + r * math.sin(a0)), (cx + r * math.cos(a1), cy + r * math.sin(a1))]

    def d(x, y):
        angle = math.atan2(y - cy, x - cx)
        while angle < a0:
            angle += 2 * math.pi
        if angle <= a1:
            return abs(math.hypot(x - cx, y - cy) - r) - half
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half
    return Shape(d, (cx - r - half, cy - r - half, cx + r + half, cy + r + half))


def union(*shapes):
    return Shape(lambda x, y: min(s.distance(x, y) for s in shapes),
                 (min(s.box[0] for s in shapes), min(s.box[1] for s in shapes),
                  max(s.box[2] for s in shapes), max(s.box[3] for s in shapes)))


def subtract(shape, cut):
    return Shape(lambda x, y: max(shape.distance(x, y), -cut.distance(x, y)), shape.box)


def intersect(shape, other):
    return Shape(lambda x, y: max(shape.distance(x, y), other.distance(x, y)), shape.box)


def rotated(shape, cx, cy, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    x0, y0, x1, y1 = shape.box
    reach = max(math.hypot(px - cx, py - cy) for px in (x0, x1) for py in (y0, y1))

    def d(x, y):
        dx, dy = x - cx, y - cy
        return shape.distance(cx + c * dx + s * dy, cy - s * dx + c * dy)
    return Shape(d, (cx - reach, cy - reach, cx + reach, cy + reach))


def linear(x0, y0, c0, x1, y1, c1):
    """A paint that blends from c0 at (x0, y0) to c1 at (x1, y1)."""
    vx, vy = x1 - x0, y1 - y0
    length2 = vx * vx + vy * vy
    c0 = tuple(c0) + ((255,) if len(c0) == 3 else ())
    c1 = tuple(c1) + ((255,) if len(c1) == 3 else ())

    def paint(x, y):
        t = max(0.0, min(1.0, ((x - x0) * vx + (y - y0) * vy) / length2))
        return tuple(a + (b - a) * t for a, b in zip(c0, c1))
    return paint


def stripes(c0, c1, period):
    """Diagonal bands of two colours: marching ants along any outline."""
    c0 = tuple(c0) + ((255,) if len(c0) == 3 else ())
    c1 = tuple(c1) + ((255,) if len(c1) == 3 else ())

    def paint(x, y):
        return c0 if math.floor((x + y) / period) % 2 == 0 else c1
    return paint


class Canvas:
    def __init__(self, size):
        self.size = size
        self.scale = size / 16.0
        self.pixels = [[[0.0, 0.0, 0.0, 0.0] for _ in range(size)] for _ in range(size)]

    def fill(self, shape, paint, grow=0.0, opacity=1.0):
        """Paints the shape grown by `grow` pixels (negative shrinks) over what is there."""
        s = self.scale
        x0, y0, x1, y1 = shape.box
        margin = 2 + max(0.0, grow)
        left = max(0, int(math.floor(x0 * s - margin)))
        top = max(0, int(math.floor(y0 * s - margin)))
        right = min(self.size, int(math.ceil(x1 * s + margin)))
        bottom = min(self.size, int(math.ceil(y1 * s + margin)))
        solid = None if callable(paint) else tuple(paint) + ((255,) if len(paint) == 3 else ())
        for py in range(top, bottom):
            row = self.pixels[py]
            y = (py + 0.5) / s
            for px in range(left, right):
                x = (px + 0.5) / s
                coverage = 0.5 - (shape.distance(x, y) * s - grow)
                if coverage <= 0:
                    continue
                colour = solid if solid else paint(x, y)
                a = min(1.0, coverage) * opacity * colour[3] / 255.0
                if a <= 0:
                    continue
                dst = row[px]
                out = a + dst[3] * (1 - a)
                for i in range(3):
                    dst[i] = (colour[i] * a + dst[i] * dst[3] * (1 - a)) / out
                dst[3] = out

    def outlined(self, shape, paint, outline, width=1.0):
        """The shape in the outline colour with the paint inside, `width` pixels in from the edge."""
        self.fill(shape, outline)
        self.fill(shape, paint, grow=-width)

    def rgba(self):
        return [[(int(round(p[0])), int(round(p[1])), int(round(p[2])), int(round(p[3] * 255))) for p in row]
                for row in self.pixels]


def greyed(pixels):
    """The look of a disabled item: light grey, half transparent."""
    out = []
    for row in pixels:
        new_row = []
        for r, g, b, a in row:
            grey = int(round(110 + (0.30 * r + 0.59 * g + 0.11 * b) * 0.4))
            new_row.append((grey, grey, grey, int(round(a * 0.8))))
        out.append(new_row)
    return out


# ---------------------------------------------------------------------------------------------
# The pictures. Each draws on a canvas in design units (16 x 16).

INK = (38, 46, 62)            # outlines
WHITE = (255, 255, 255)
PAPER = (250, 251, 253)
RULE = (150, 160, 178)        # text lines on paper
TITLE_TOP, TITLE_BOTTOM = (110, 168, 236), (40, 98, 196)
GLASS_TOP, GLASS_BOTTOM = (140, 200, 250), (40, 110, 210)
FOLDER_BACK, FOLDER_FRONT_TOP, FOLDER_FRONT_BOTTOM = (222, 168, 52), (255, 222, 120), (242, 184, 62)
FOLDER_INK = (140, 92, 16)
RED_TOP, RED_BOTTOM, RED_INK = (244, 98, 84), (196, 36, 30), (120, 16, 12)
GREEN_TOP, GREEN_BOTTOM, GREEN_INK = (120, 210, 90), (40, 150, 40), (20, 90, 20)
METAL_TOP, METAL_BOTTOM = (214, 220, 230), (128, 138, 154)


def draw_window(c, x0, y0, x1, y1, title=3.0, body=PAPER):
    """An application window: blue frame and caption, a close box, a light client area."""
    frame = rect(x0, y0, x1, y1, 0.8)
    c.outlined(frame, linear(0, y0, TITLE_TOP, 0, y0 + title + 1, TITLE_BOTTOM), INK)
    c.fill(rect(x0 + 1, y0 + title, x1 - 1, y1 - 1), body)
    if x1 - x0 >= 8:
        c.fill(rect(x1 - 3.5, y0 + 1, x1 - 1, y0 + title - 0.5, 0.3), (232, 72, 56))


def draw_arrow_cursor(c, tipx, tipy, scale=1.0):
    """The standard pointer, white with a black edge, its tip at (tipx, tipy); 15 units tall."""
    points = [(0, 0), (0, 13), (3, 10), (5.2, 15), (7.4, 14), (5.3, 9.4), (9.2, 9.4)]
    shape = polygon([(tipx + px * scale, tipy + py * scale) for px, py in points])
    c.outlined(shape, WHITE, (0, 0, 0))


def draw_camera(c):
    body = union(rect(0, 4, 16, 14.5, 1.6), rect(4, 2, 10, 5, 0.8))
    c.outlined(body, linear(0, 2, (118, 126, 142), 0, 14.5, (46, 52, 66)), INK)
    c.fill(rect(1.5, 2.8, 3.5, 4.6, 0.3), (232, 72, 56))
    c.fill(rect(11.5, 5.5, 14.5, 7.5, 0.4), (255, 236, 150))
    c.outlined(circle(8, 9.4, 4.4), (22, 26, 36), (196, 204, 216))
    c.fill(circle(8, 9.4, 3), linear(5, 6.4, GLASS_TOP, 11, 12.4, (20, 60, 150)))
    c.fill(circle(6.9, 8.3, 1.0), (255, 255, 255, 200))


def draw_full_screen(c):
    c.outlined(rect(0, 1, 16, 13, 1), linear(0, 1, (96, 104, 120), 0, 13, (40, 46, 58)), INK)
    c.fill(rect(1.5, 2.5, 14.5, 11.5), linear(1.5, 2.5, GLASS_TOP, 14.5, 11.5, GLASS_BOTTOM))
    c.fill(polygon([(1.5, 2.5), (9, 2.5), (1.5, 8)]), (255, 255, 255, 60))
    c.outlined(union(rect(6, 12.5, 10, 14.5), rect(3.5, 14, 12.5, 16, 0.8)),
               linear(0, 12, METAL_TOP, 0, 16, METAL_BOTTOM), INK)


def draw_application(c):
    draw_window(c, 4, 0, 16, 10)
    draw_window(c, 0, 5, 12, 16)


def draw_window_mode(c):
    draw_window(c, 0, 1, 16, 15, title=4)
    c.fill(rect(2, 7, 9, 8), RULE)
    c.fill(rect(2, 9.5, 12, 10.5), RULE)
    c.fill(rect(2, 12, 7, 13), RULE)


def draw_object(c):
    draw_window(c, 0, 0, 15, 13, title=3)
    c.fill(rect(3, 5, 11, 10), (200, 212, 232))
    c.fill(subtract(rect(2, 4, 12, 11), rect(3, 5, 11, 10)), (226, 30, 30))
    draw_arrow_cursor(c, 9, 7, 0.6)


def draw_region(c):
    area = rect(0, 1, 13, 13)
    c.fill(area, (80, 150, 240, 80))
    c.fill(subtract(area, rect(1, 2, 12, 12)), stripes((0, 0, 0), WHITE, 2))
    # The crosshair that drags the region out, at its lower right corner.
    cross = union(line([(9.5, 12.5), (15.5, 12.5)], 1.0), line([(12.5, 9.5), (12.5, 15.5)], 1.0))
    c.fill(cross, WHITE, grow=1.0)
    c.fill(cross, (0, 0, 0))


def draw_settings(c):
    # Six teeth at 16 pixels, where eight would run together into a ring.
    step = 60 if c.size <= 16 else 45
    teeth = [rotated(rect(6.4, 0.2, 9.6, 4), 8, 8, angle) for angle in range(0, 360, step)]
    gear = subtract(union(circle(8, 8, 5.4), *teeth), circle(8, 8, 2.4))
    c.outlined(gear, linear(2, 2, METAL_TOP, 14, 14, METAL_BOTTOM), INK)


def draw_exit(c):
    c.outlined(circle(8, 8, 8), linear(0, 0, RED_TOP, 0, 16, RED_BOTTOM), RED_INK)
    c.fill(arc(8, 8.6, 4, 1.8, -50, 230), WHITE)
    c.fill(line([(8, 3), (8, 8)], 1.8), WHITE)


def eyedropper():
    """The pipette's parts along a diagonal from its tip at the lower left."""
    tube = line([(2.2, 13.8), (9.6, 6.4)], 2.6)
    collar = line([(8.2, 4.6), (11.4, 7.8)], 2.0)
    bulb = line([(11, 5), (13.4, 2.6)], 4.0)
    return tube, collar, bulb


def draw_color_picker(c):
    tube, collar, bulb = eyedropper()
    c.outlined(tube, (232, 242, 252), INK)
    c.fill(line([(2.2, 13.8), (6, 10)], 1.0), (40, 130, 235))
    c.outlined(bulb, linear(9, 1, (110, 116, 128), 15, 7, (30, 34, 44)), INK)
    c.outlined(collar, linear(8, 4, METAL_TOP, 12, 8, METAL_BOTTOM), INK)
    c.fill(circle(1.4, 14.6, 1.1), (40, 130, 235))


def draw_picker_cursor(c):
    # A white halo keeps the pipette visible over dark screen content.
    c.fill(union(*eyedropper()), WHITE, grow=1.5)
    draw_color_picker(c)


def draw_tool(c):
    head = subtract(circle(11.2, 4.8, 4.2), rotated(rect(10, -2, 12.4, 5), 11.2, 4.8, 45))
    wrench = union(line([(2.2, 13.8), (9.6, 6.4)], 3.0), head)
    c.outlined(wrench, linear(0, 0, METAL_TOP, 16, 16, METAL_BOTTOM), INK)
    c.fill(circle(2.6, 13.4, 0.8), INK)


def draw_floppy(c):
    body = polygon([(0, 1), (13.5, 1), (16, 3.5), (16, 15), (0, 15)])
    c.outlined(body, linear(0, 1, (84, 140, 224), 0, 15, (30, 78, 170)), INK)
    c.outlined(rect(3.5, 1, 12, 6), linear(0, 1, METAL_TOP, 0, 6, METAL_BOTTOM), INK)
    c.fill(rect(9, 2, 10.5, 5), (60, 68, 84))
    c.outlined(rect(2.5, 8, 13.5, 15), PAPER, INK)
    c.fill(rect(4, 10, 12, 11), (120, 150, 210))
    c.fill(rect(4, 12.5, 12, 13.5), (120, 150, 210))


def draw_picture(c, x0, y0, x1, y1):
    c.outlined(rect(x0, y0, x1, y1, 0.5), WHITE, (100, 108, 124))
    inner = rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1)
    c.fill(inner, linear(0, y0, (120, 190, 250), 0, y1, (200, 232, 255)))
    c.fill(intersect(circle(x0 + (x1 - x0) * 0.38, y1 + 3.5, 6.5), inner), (70, 170, 60))
    c.fill(intersect(circle(x1 - 1.5, y1 + 5, 6.5), inner), (40, 130, 40))
    c.fill(circle(x1 - 3.2, y0 + 3.2, 1.4), (255, 210, 40))


def draw_red_cross(c, x0, y0, x1, y1):
    cross = union(line([(x0, y0), (x1, y1)], 2.4), line([(x1, y0), (x0, y1)], 2.4))
    c.outlined(cross, linear(0, y0, RED_TOP, 0, y1, RED_BOTTOM), RED_INK)


def draw_clear_image(c):
    draw_picture(c, 0, 1, 14, 12)
    draw_red_cross(c, 9, 9, 15, 15)


def draw_page(c, x0, y0, x1, y1, fold=2.5, lines=True):
    page = polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)])
    c.outlined(page, PAPER, (90, 100, 120))
    c.outlined(polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)]), (214, 222, 234), (90, 100, 120))
    if lines:
        y = math.ceil(y0 + fold + 1)
        while y + 1 <= y1 - 1:
            c.fill(rect(x0 + 1.5, y, x1 - 1.5, y + 1), RULE)
            y += 2


def draw_copy(c):
    draw_page(c, 0, 0, 10, 12)
    draw_page(c, 6, 4, 16, 16)


def draw_help(c):
    c.outlined(circle(8, 8, 8), linear(0, 0, (110, 170, 245), 0, 16, (30, 84, 190)), (16, 50, 120))
    c.fill(union(arc(8, 6, 2.6, 2.0, 180, 400), line([(8 + 2.6 * math.cos(math.radians(40)),
                                                           6 + 2.6 * math.sin(math.radians(40))),
                                                          (8, 8.6), (8, 9.4)], 2.0)), WHITE)
    c.fill(circle(8, 12.4, 1.25), WHITE)


def draw_closed_folder(c):
    back = polygon([(0, 2), (6, 2), (7.5, 3.5), (16, 3.5), (16, 14.5), (0, 14.5)])
    c.outlined(back, FOLDER_BACK, FOLDER_INK)
    c.outlined(rect(0, 5.5, 16, 14.5, 0.5), linear(0, 5.5, FOLDER_FRONT_TOP, 0, 14.5, FOLDER_FRONT_BOTTOM),
               FOLDER_INK)


def draw_open_image(c):
    back = polygon([(0, 2), (6, 2), (7.5, 3.5), (14, 3.5), (14, 14.5), (0, 14.5)])
    c.outlined(back, FOLDER_BACK, FOLDER_INK)
    c.outlined(rect(2, 5, 12, 11), PAPER, (110, 118, 134))
    front = polygon([(3, 7.5), (16, 7.5), (13.5, 14.5), (0, 14.5)])
    c.outlined(front, linear(0, 7.5, FOLDER_FRONT_TOP, 0, 14.5, FOLDER_FRONT_BOTTOM), FOLDER_INK)


def draw_paste(c):
    c.outlined(rect(1, 2, 13, 16, 1.2), linear(0, 2, (214, 160, 96), 0, 16, (156, 100, 40)), (96, 58, 16))
    c.outlined(rect(4, 0.5, 10, 4, 0.8), linear(0, 0, METAL_TOP, 0, 4, METAL_BOTTOM), INK)
    draw_page(c, 6, 6, 16, 16, fold=2)


def draw_print(c):
    c.outlined(rect(4, 0, 12, 7), PAPER, (90, 100, 120))
    c.outlined(rect(0, 5.5, 16, 12.5, 1.5), linear(0, 5.5, METAL_TOP, 0, 12.5, (110, 118, 134)), INK)
    c.fill(rect(2.5, 10, 13.5, 11), (50, 56, 70))
    c.fill(circle(13.2, 7.8, 0.8), (60, 200, 70))
    c.outlined(rect(4, 11, 12, 16), PAPER, (90, 100, 120))
    c.fill(rect(5, 12.5, 11, 13.5), RULE)


def draw_home_page(c):
    c.outlined(rect(10.5, 1.5, 13, 6), (170, 80, 60), (90, 30, 20))
    c.outlined(rect(2.5, 7, 13.5, 15.5), linear(0, 7, (252, 240, 214), 0, 15.5, (226, 204, 160)), (110, 80, 40))
    c.fill(rect(6.5, 10, 9.5, 15), (150, 92, 40))
    c.fill(rect(10.5, 9, 12.5, 11), GLASS_BOTTOM)
    roof = polygon([(8, 0.5), (16, 8), (13.8, 8.8), (8, 3.4), (2.2, 8.8), (0, 8)])
    c.outlined(roof, linear(0, 0, RED_TOP, 0, 9, RED_BOTTOM), RED_INK)


def draw_globe(c, cx, cy, r):
    sphere = circle(cx, cy, r)
    c.outlined(sphere, linear(cx - r, cy - r, (140, 200, 255), cx + r, cy + r, (24, 84, 186)), (16, 50, 120))
    grid = (255, 255, 255, 150)
    inner = circle(cx, cy, r - 1)
    c.fill(intersect(subtract(ellipse(cx, cy, r * 0.45 + 0.5, r), ellipse(cx, cy, r * 0.45 - 0.5, r - 1)), inner),
           grid)
    c.fill(intersect(rect(cx - r, cy - 0.5, cx + r, cy + 0.5), inner), grid)


def draw_check_updates(c):
    draw_globe(c, 7, 7, 7)
    green = linear(0, 8, GREEN_TOP, 0, 16, GREEN_BOTTOM)
    c.outlined(circle(12, 12, 4), green, GREEN_INK)
    c.fill(union(arc(12, 12, 2.1, 1.2, -60, 190), polygon([(13, 8.9), (15.4, 10.6), (12.6, 11.6)])), WHITE)


def draw_open_file_location(c):
    draw_closed_folder(c)
    glass = circle(9.5, 9.5, 3.6)
    c.fill(line([(12, 12), (15, 15)], 2.6), INK)
    c.fill(glass, (210, 235, 255, 200))
    c.fill(subtract(glass, circle(9.5, 9.5, 2.4)), (48, 56, 72))
    c.fill(circle(8.6, 8.6, 0.8), (255, 255, 255, 220))


def draw_include_cursor(c):
    draw_arrow_cursor(c, 4, 0.5)


def draw_clear_background(c):
    # A window with a see-through glass frame, on the plain white backdrop slid under it.
    c.outlined(rect(0, 0, 16, 16, 1.5), linear(0, 0, WHITE, 0, 16, (226, 230, 238)), (120, 128, 144))
    frame = rect(3, 3, 13, 14, 0.8)
    c.fill(frame, (70, 150, 235, 110))
    c.fill(subtract(frame, rect(4, 4, 12, 13, 0.4)), (30, 80, 170))
    c.fill(rect(5, 6, 11, 12), PAPER)
    c.fill(subtract(rect(4.5, 5.5, 11.5, 12.5), rect(5, 6, 11, 12)), (30, 80, 170, 160))


def draw_delayed_capture(c):
    c.outlined(rect(6, 0, 10, 2.5, 0.5), linear(0, 0, METAL_TOP, 0, 3, METAL_BOTTOM), INK)
    c.fill(line([(13, 3.6), (14.4, 5)], 1.6), INK)
    c.outlined(circle(8, 9.3, 6.7), linear(0, 2, (110, 170, 245), 0, 16, (30, 84, 190)), (16, 50, 120))
    c.fill(circle(8, 9.3, 4.9), WHITE)
    c.fill(line([(8, 9.3), (8, 5.8)], 1.3), INK)
    c.fill(line([(8, 9.3), (10.6, 10.8)], 1.3), INK)
    c.fill(circle(8, 9.3, 0.9), (196, 36, 30))


# id, file, sizes, drawing (or the id whose picture it greys), what it shows
ICONS = [
    (201, 'mode_full_screen.ico', (16, 24, 32, 48), draw_full_screen, 'monitor'),
    (202, 'mode_application.ico', (16, 24, 32, 48), draw_application, 'stacked windows'),
    (203, 'mode_window.ico', (16, 24, 32, 48), draw_window_mode, 'one window'),
    (204, 'mode_object.ico', (16, 24, 32, 48), draw_object, 'picked control'),
    (205, 'mode_region.ico', (16, 24, 32, 48), draw_region, 'dashed region'),
    (206, 'settings.ico', (16, 24, 32), draw_settings, 'gear'),
    (207, 'exit.ico', (16, 24, 32), draw_exit, 'power button'),
    (212, 'color_picker.ico', (16, 24, 32), draw_color_picker, 'eyedropper'),
    (214, 'tool.ico', (16, 24, 32), draw_tool, 'wrench'),
    (220, 'save_button.ico', (16, 24, 32, 48), draw_floppy, 'floppy disk'),
    (221, 'new_snapshot_button.ico', (16, 24, 32, 48), draw_camera, 'camera'),
    (230, 'new_snapshot.ico', (16, 24, 32), draw_camera, 'camera'),
    (231, 'clear_image.ico', (16, 24, 32), draw_clear_image, 'picture with red cross'),
    (232, 'copy.ico', (16, 24, 32), draw_copy, 'two pages'),
    (234, 'help.ico', (16, 24, 32), draw_help, 'question mark'),
    (235, 'open_image.ico', (16, 24, 32), draw_open_image, 'open folder'),
    (236, 'paste.ico', (16, 24, 32), draw_paste, 'clipboard'),
    (237, 'print.ico', (16, 24, 32), draw_print, 'printer'),
    (239, 'save.ico', (16, 24, 32), draw_floppy, 'floppy disk'),
    (242, 'home_page.ico', (16, 24, 32), draw_home_page, 'house'),
    (249, 'check_updates.ico', (16, 24, 32), draw_check_updates, 'globe with refresh badge'),
    (250, 'open_file_location.ico', (16, 24, 32), draw_open_file_location, 'folder with magnifier'),
    (260, 'include_cursor.ico', (16, 24, 32), draw_include_cursor, 'arrow pointer'),
    (261, 'clear_background.ico', (16, 24, 32), draw_clear_background, 'window over white backdrop'),
    (263, 'delayed_capture.ico', (16, 24, 32), draw_delayed_capture, 'stopwatch'),
    (280, 'clear_image_disabled.ico', (16, 24, 32), 231, 'grey 231'),
    (281, 'copy_disabled.ico', (16, 24, 32), 232, 'grey 232'),
    (282, 'paste_disabled.ico', (16, 24, 32), 236, 'grey 236'),
    (283, 'print_disabled.ico', (16, 24, 32), 237, 'grey 237'),
    (284, 'save_disabled.ico', (16, 24, 32), 239, 'grey 239'),
    (285, 'open_file_location_disabled.ico', (16, 24, 32), 250, 'grey 250'),
]

# id, file, size, drawing, hot spot (the pipette's tip)
CURSORS = [
    (213, 'color_picker.cur', 32, draw_picker_cursor, (2, 29)),
]


# ---------------------------------------------------------------------------------------------
# Files.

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


def write_icon_file(path, images, bits=32, hotspot=None):
    """An .ico (or, with a hot spot, a .cur) from (size, pixels) pairs."""
    encoded = [(size, bmp_icon_image(size, pixels, bits)) for size, pixels in images]
    out = bytearray(struct.pack('<HHH', 0, 2 if hotspot else 1, len(encoded)))
    offset = 6 + 16 * len(encoded)
    for size, image in encoded:
        colours = 16 if bits == 4 else 0
        if hotspot:
            planes_or_x, bits_or_y = hotspot
        else:
            planes_or_x, bits_or_y = 1, bits
        out += struct.pack('<BBBBHHII', size % 256, size % 256, colours, 0, planes_or_x, bits_or_y,
                           len(image), offset)
        offset += len(image)
    for _, image in encoded:
        out += image
    with open(path, 'wb') as f:
        f.write(out)


def write_ico(path, sizes, bits):
    images = [(size, [[camera_pixel(x, y, size) for x in range(size)] for y in range(size)])
              for size in sizes]
    write_icon_file(path, images, bits)


def render(drawing, size):
    canvas = Canvas(size)
    drawing(canvas)
    return canvas.rgba()


def render_icons():
    """{id: [(size, pixels)]} for every icon of the table, greyed forms included."""
    rendered = {}
    for icon_id, _, sizes, drawing, _ in ICONS:
        if callable(drawing):
            rendered[icon_id] = [(size, render(drawing, size)) for size in sizes]
    for icon_id, _, sizes, drawing, _ in ICONS:
        if not callable(drawing):
            source = dict(rendered[drawing])
            rendered[icon_id] = [(size, greyed(source[size])) for size in sizes]
    return rendered


# ---------------------------------------------------------------------------------------------
# A contact sheet of every picture, for a person to look at: each icon at its sizes on white,
# on a dark ground and on a checkerboard, and its 16-pixel form enlarged four times.

DIGITS = ['111101101101111', '010110010010111', '111001111100111', '111001111001111', '101101111001001',
          '111100111001111', '111100111101111', '111001001010010', '111101111101111', '111101111001111']


def write_png(path, width, height, rgb_rows):
    raw = b''.join(b'\x00' + bytes(row) for row in rgb_rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def write_contact_sheet(path, rendered, cursors):
    entries = [(icon_id, images) for icon_id, images in sorted(rendered.items())]
    entries += [(cursor_id, [(size, pixels)]) for cursor_id, size, pixels in cursors]
    row_height, zoom = 70, 4
    width = 800
    height = row_height * len(entries) + 10
    sheet = [[(236, 238, 242) for _ in range(width)] for _ in range(height)]

    def put(x, y, rgba, ground):
        r, g, b, a = rgba
        a /= 255.0
        sheet[y][x] = tuple(int(round(c * a + gc * (1 - a))) for c, gc in zip((r, g, b), ground))

    def blit(x0, y0, pixels, ground_of, scale=1):
        size = len(pixels)
        for y in range(size * scale):
            for x in range(size * scale):
                put(x0 + x, y0 + y, pixels[y // scale][x // scale], ground_of(x, y))

    def white(x, y): return (255, 255, 255)

    def dark(x, y): return (44, 48, 56)

    def checker(x, y): return (255, 255, 255) if ((x // 8) + (y // 8)) % 2 == 0 else (200, 204, 210)

    for index, (icon_id, images) in enumerate(entries):
        top = 5 + index * row_height
        for i, digit in enumerate(str(icon_id)):
            bits = DIGITS[int(digit)]
            for k, bit in enumerate(bits):
                if bit == '1':
                    for dy in range(4):
                        for dx in range(4):
                            sheet[top + 20 + (k // 3) * 4 + dy][8 + i * 16 + (k % 3) * 4 + dx] = (0, 0, 0)
        x = 70
        for ground in (white, dark, checker):
            for size, pixels in images:
                blit(x, top + (64 - size) // 2, pixels, ground)
                x += size + 6
            x += 14
        smallest = images[0][1]
        blit(x, top, smallest, checker, scale=zoom if len(smallest) == 16 else 2)
        x += len(smallest) * (zoom if len(smallest) == 16 else 2) + 20
        largest = images[-1][1]
        if len(largest) >= 32 and len(smallest) == 16:
            blit(x, top, largest, checker, scale=2 if len(largest) == 32 else 1)
    write_png(path, width, height, [[c for pixel in row for c in pixel] for row in sheet])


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


PROGRAM_FILES = ['vistrel.ico', 'vistrel16.ico', 'shutter.wav', 'crosshair.cur']


def output_files():
    return PROGRAM_FILES + [entry[1] for entry in ICONS] + [entry[1] for entry in CURSORS]


def main():
    args = sys.argv[1:]
    if args == ['--list']:
        print('\n'.join(output_files()))
        return
    if not args or args[0].startswith('--'):
        sys.exit(__doc__)
    out = args[0]
    sheet = args[args.index('--sheet') + 1] if '--sheet' in args else None
    os.makedirs(out, exist_ok=True)
    write_ico(os.path.join(out, 'vistrel.ico'), [16, 24, 32, 48], 32)
    write_ico(os.path.join(out, 'vistrel16.ico'), [16, 32], 4)
    write_shutter(os.path.join(out, 'shutter.wav'))
    rendered = render_icons()
    for icon_id, name, _, _, _ in ICONS:
        write_icon_file(os.path.join(out, name), rendered[icon_id])
    cursors = []
    for cursor_id, name, size, drawing, hotspot in CURSORS:
        pixels = render(drawing, size)
        write_icon_file(os.path.join(out, name), [(size, pixels)], hotspot=hotspot)
        cursors.append((cursor_id, size, pixels))
    if sheet:
        program = [(size, [[camera_pixel(x, y, size) for x in range(size)] for y in range(size)])
                   for size in (16, 24, 32, 48)]
        write_contact_sheet(sheet, {200: program, **rendered}, cursors)
    write_crosshair(os.path.join(out, 'crosshair.cur'))


if __name__ == '__main__':
    main()
