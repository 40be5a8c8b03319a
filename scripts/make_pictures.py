#!/usr/bin/env python3
"""Draws the small pictures of the installation into the data folder:
ship icons, target and mark icons, the wind indicator background and the
slot switch pictures of centrale. 24-bit uncompressed BMP; pure white is the
transparent colour of the programs' icons, so it is used for the background
and nowhere else. The output is byte-for-byte reproducible:

    /usr/bin/python3 scripts/make_pictures.py [DATA_DIR]
"""
import math
import os
import struct
import sys

WHITE = (255, 255, 255)


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.rows = [[WHITE] * width for _ in range(height)]

    def paint(self, shape, colour, border=None):
        """Fills every pixel whose centre lies in `shape`, a predicate on
        continuous (x, y) with y downwards. With `border`, the pixels of the
        shape touching its outside (4-neighbours) get that colour instead.
        No anti-aliasing: a blended edge pixel next to white would show as a
        pale halo once white turns transparent."""
        inside = [[shape(x + 0.5, y + 0.5) for x in range(self.width)] for y in range(self.height)]

        def out(x, y):
            return not (0 <= x < self.width and 0 <= y < self.height) or not inside[y][x]

        for y in range(self.height):
            for x in range(self.width):
                if not inside[y][x]:
                    continue
                edge = border is not None and (out(x - 1, y) or out(x + 1, y) or out(x, y - 1) or out(x, y + 1))
                self.rows[y][x] = border if edge else colour

    def bmp(self):
        """BITMAPFILEHEADER + BITMAPINFOHEADER, 24 bits, rows bottom-up, each
        padded to a multiple of 4 bytes."""
        stride = (self.width * 3 + 3) & ~3
        pixels = bytearray()
        for row in reversed(self.rows):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            pixels += line + bytes(stride - len(line))
        offset = 14 + 40
        header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
        return header + info + bytes(pixels)


# Shapes: predicates on continuous coordinates.

def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            x0, y0 = points[i]
            x1, y1 = points[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit
    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def ray(cx, cy, angle, r0, r1, half_width):
    """A radial bar from r0 to r1 at `angle` degrees clockwise from up."""
    a = math.radians(angle)
    ux, uy = math.sin(a), -math.cos(a)

    def inside(x, y):
        along = (x - cx) * ux + (y - cy) * uy
        across = -(x - cx) * uy + (y - cy) * ux
        return r0 <= along <= r1 and abs(across) <= half_width
    return inside


# The pictures.

def sailboat(colour):
    """A sailing boat seen from the side, 16 x 16: hull, mast, mainsail and
    jib, with a gap of background between sails and hull."""
    c = Canvas(16, 16)
    hull = polygon([(0.5, 10), (15.5, 10), (12.5, 14.5), (3.5, 14.5)])
    mast = polygon([(7, 0.5), (8, 0.5), (8, 10), (7, 10)])
    mainsail = polygon([(8.8, 1.5), (8.8, 9), (14.5, 9)])
    jib = polygon([(6.2, 2.5), (6.2, 9), (2, 9)])
    c.paint(union(hull, mast, mainsail, jib), colour)
    return c


def target():
    """An AIS vessel or radar target: a pointed hull, bow up (north); the
    program turns it to the course."""
    c = Canvas(16, 16)
    hull = polygon([(8, 0.2), (11.8, 5.5), (12.2, 9), (11.6, 15.6), (4.4, 15.6), (3.8, 9), (4.2, 5.5)])
    c.paint(hull, (255, 140, 0), border=(128, 48, 0))
    c.paint(polygon([(7, 6), (9, 6), (9, 12), (7, 12)]), (128, 48, 0))
    return c


def red_mark():
    c = Canvas(16, 16)
    c.paint(disc(8, 8, 6.8), (255, 0, 0), border=(128, 0, 0))
    return c


def flag_mark(colour):
    """A numbered-mark flag on its pole: the user's marks (mark1) and the
    points of a route (mark4) differ by colour."""
    c = Canvas(16, 16)
    c.paint(polygon([(3, 1), (4.6, 1), (4.6, 15.5), (3, 15.5)]), (40, 40, 40))
    c.paint(polygon([(4.6, 0.8), (15.4, 5), (4.6, 9.2)]), colour)
    return c


def man_overboard():
    """A lifebuoy: a red ring with a dark rim around a blue centre."""
    c = Canvas(16, 16)
    c.paint(ring(8, 8, 3.2, 7.2), (230, 20, 20), border=(110, 0, 0))
    c.paint(disc(8, 8, 1.6), (0, 0, 160))
    return c


def anchor():
    """An anchor: ring, shank, stock and curved arms."""
    c = Canvas(16, 16)
    navy = (0, 0, 128)
    c.paint(union(ring(8, 2.6, 1.1, 2.2),
                  polygon([(7.2, 4.5), (8.8, 4.5), (8.8, 14.5), (7.2, 14.5)]),
                  polygon([(4, 6), (12, 6), (12, 7.4), (4, 7.4)]),
                  lambda x, y: y > 9 and 5.2 <= math.hypot(x - 8, y - 8) <= 6.6,
                  polygon([(1, 9.5), (3.6, 8.5), (3.2, 11.5)]),
                  polygon([(15, 9.5), (12.4, 8.5), (12.8, 11.5)])), navy)
    return c


def post_it():
    """A yellow note with a folded corner and two lines of writing."""
    c = Canvas(16, 16)
    c.paint(polygon([(1, 1), (15, 1), (15, 11), (11, 15), (1, 15)]), (255, 230, 60), border=(150, 120, 0))
    c.paint(polygon([(11, 15), (11, 11), (15, 11)]), (215, 180, 20))
    c.paint(polygon([(3.5, 4.5), (12.5, 4.5), (12.5, 5.5), (3.5, 5.5)]), (90, 90, 90))
    c.paint(polygon([(3.5, 8), (10, 8), (10, 9), (3.5, 9)]), (90, 90, 90))
    return c


def wind_rose():
    """A faint compass rose, 40 x 40, centred on the pixel (20, 20) where the
    wind arrow starts; north is marked in red."""
    c = Canvas(40, 40)
    cx = cy = 20.5
    grey = (200, 200, 200)
    star = polygon([(cx, cy - 13), (cx + 2.5, cy - 2.5), (cx + 13, cy), (cx + 2.5, cy + 2.5),
                    (cx, cy + 13), (cx - 2.5, cy + 2.5), (cx - 13, cy), (cx - 2.5, cy - 2.5)])
    c.paint(star, (232, 232, 240))
    c.paint(ring(cx, cy, 17.2, 18.7), grey)
    for angle in range(30, 360, 30):
        length = 4 if angle % 90 == 0 else 2.5
        c.paint(ray(cx, cy, angle, 18.5 - length, 18.5, 0.6), (160, 160, 160))
    c.paint(polygon([(cx, cy - 19.8), (cx + 3, cy - 14.5), (cx - 3, cy - 14.5)]), (210, 40, 40))
    return c


def switch(on):
    """A slide switch, 24 x 14: grey with the red knob at the left when off,
    green with the pale knob at the right when on."""
    c = Canvas(24, 14)
    track = union(disc(7, 7, 6), disc(17, 7, 6), polygon([(7, 1), (17, 1), (17, 13), (7, 13)]))
    if on:
        c.paint(track, (0, 170, 0), border=(0, 90, 0))
        c.paint(disc(17, 7, 4.0), (236, 236, 236), border=(0, 90, 0))
    else:
        c.paint(track, (170, 170, 170), border=(96, 96, 96))
        c.paint(disc(7, 7, 4.0), (210, 40, 40), border=(110, 20, 20))
    return c


PICTURES = {
    "bd/navact.bmp": lambda: sailboat((0, 128, 0)),
    "bd/navnac.bmp": lambda: sailboat((255, 0, 0)),
    "bd/vent.bmp": wind_rose,
    "bd/b1.bmp": lambda: switch(False),
    "bd/b2.bmp": lambda: switch(True),
    "icon/navire.bmp": lambda: sailboat((0, 0, 139)),
    "icon/warpa.bmp": target,
    "icon/rouge.bmp": red_mark,
    "icon/mark1.bmp": lambda: flag_mark((220, 0, 0)),
    "icon/mark4.bmp": lambda: flag_mark((0, 110, 220)),
    "icon/mob.bmp": man_overboard,
    "icon/ancre.bmp": anchor,
    "icon/Postit.bmp": post_it,
}


def main(data_dir):
    for name, draw in PICTURES.items():
        path = os.path.join(data_dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(draw().bmp())
        print(path)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "data")))
