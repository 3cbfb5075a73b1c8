#!/usr/bin/env python3
"""Draws the sample workspace's atlas pictures and writes atlas.json.

Only the Python standard library is used, so the committed PNG files can be
regenerated anywhere: python3 scripts/make_sample_workspace.py
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "workspace")
ASSETS = os.path.join(ROOT, "data", "ui")


class Canvas:
    """An RGBA picture with the few primitives the control pictures need."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def blend(self, x, y, color, coverage=1.0):
        if not (0 <= x < self.width and 0 <= y < self.height) or coverage <= 0:
            return
        r, g, b, a = color
        a = a * min(coverage, 1.0) / 255.0
        dr, dg, db, da = self.pixels[y][x]
        da /= 255.0
        out_a = a + da * (1 - a)
        if out_a <= 0:
            self.pixels[y][x] = (0, 0, 0, 0)
            return

        def mix(s, d):
            return int(round((s * a + d * da * (1 - a)) / out_a))

        self.pixels[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), int(round(out_a * 255)))

    def rounded_rect(self, left, top, right, bottom, radius, color_at):
        """Fills [left, right) x [top, bottom) with rounded corners; color_at(x, y)
        gives the colour so gradients and borders share one shape."""
        for y in range(top, bottom):
            for x in range(left, right):
                cx = min(max(x + 0.5, left + radius), right - radius)
                cy = min(max(y + 0.5, top + radius), bottom - radius)
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                coverage = radius + 0.5 - d if radius > 0 else 1.0
                self.blend(x, y, color_at(x, y), min(coverage, 1.0))

    def frame(self, left, top, right, bottom, radius, fill_top, fill_bottom, border, size=1):
        span = max(bottom - top - 1, 1)

        def gradient(_x, y):
            t = (y - top) / span
            return tuple(int(round(fill_top[i] + (fill_bottom[i] - fill_top[i]) * t)) for i in range(4))

        self.rounded_rect(left, top, right, bottom, radius, lambda x, y: border)
        self.rounded_rect(left + size, top + size, right - size, bottom - size,
                          max(radius - size, 0), gradient)

    def disc(self, cx, cy, radius, color):
        for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
            for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self.blend(x, y, color, radius + 0.5 - d)

    def line(self, x0, y0, x1, y1, width, color):
        length = math.hypot(x1 - x0, y1 - y0)
        for y in range(int(min(y0, y1) - width) - 1, int(max(y0, y1) + width) + 2):
            for x in range(int(min(x0, x1) - width) - 1, int(max(x0, x1) + width) + 2):
                px, py = x + 0.5, y + 0.5
                t = max(0.0, min(1.0, ((px - x0) * (x1 - x0) + (py - y0) * (y1 - y0)) / (length * length)))
                d = math.hypot(px - (x0 + t * (x1 - x0)), py - (y0 + t * (y1 - y0)))
                self.blend(x, y, color, width / 2 + 0.5 - d)

    def triangle(self, points, color):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(int(min(xs)), int(max(xs)) + 1):
                hits = 0
                for sy in (0.25, 0.75):
                    for sx in (0.25, 0.75):
                        if inside_triangle(x + sx, y + sy, points):
                            hits += 1
                self.blend(x, y, color, hits / 4)

    def save(self, path):
        raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in self.pixels)

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                    + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside_triangle(x, y, points):
    (x0, y0), (x1, y1), (x2, y2) = points

    def side(ax, ay, bx, by):
        return (bx - ax) * (y - ay) - (by - ay) * (x - ax)

    s0, s1, s2 = side(x0, y0, x1, y1), side(x1, y1, x2, y2), side(x2, y2, x0, y0)
    return (s0 >= 0 and s1 >= 0 and s2 >= 0) or (s0 <= 0 and s1 <= 0 and s2 <= 0)


WHITE = (255, 255, 255, 255)
STEEL = (70, 90, 120, 255)
BLUE_TOP = (96, 160, 240, 255)
BLUE_BOTTOM = (40, 96, 200, 255)

# Chunk rectangles of editor.png: (left, top, right, bottom), right and bottom exclusive.
EDITOR_CHUNKS = [
    ("button", (0, 0, 128, 40)),
    ("editbox", (128, 0, 256, 32)),
    ("image", (0, 48, 64, 112)),
    ("listbox", (64, 48, 192, 176)),
    ("listbox_downbutton", (192, 48, 213, 67)),
    ("listbox_upbutton", (213, 48, 234, 67)),
    ("listbox_scrollbutton", (234, 48, 255, 67)),
    ("checkbox_unchecked", (0, 176, 40, 216)),
    ("checkbox_checked", (40, 176, 80, 216)),
    ("radiobutton_unchecked", (80, 176, 120, 216)),
    ("radiobutton_checked", (120, 176, 160, 216)),
    ("progressbar", (0, 224, 160, 244)),
    ("progressbar_position", (0, 244, 160, 256)),
]
FORM_CHUNKS = [("form", (0, 0, 320, 240))]


def draw_editor_png():
    c = Canvas(256, 256)
    r = dict(EDITOR_CHUNKS)

    l, t, rt, b = r["button"]
    c.frame(l, t, rt, b, 6, BLUE_TOP, BLUE_BOTTOM, (20, 50, 110, 255))
    c.rounded_rect(l + 3, t + 3, rt - 3, t + 14, 4, lambda x, y: (255, 255, 255, 60))

    l, t, rt, b = r["editbox"]
    c.frame(l, t, rt, b, 3, (250, 250, 250, 255), (232, 236, 242, 255), (120, 130, 150, 255))

    l, t, rt, b = r["image"]
    c.frame(l, t, rt, b, 0, (150, 200, 250, 255), (220, 240, 255, 255), (90, 110, 140, 255))
    c.triangle([(l + 4, b - 6), (l + 26, t + 22), (l + 44, b - 6)], (60, 140, 70, 255))
    c.triangle([(l + 26, b - 6), (l + 44, t + 32), (rt - 4, b - 6)], (40, 110, 60, 255))
    c.disc(rt - 16, t + 14, 6, (250, 210, 60, 255))

    l, t, rt, b = r["listbox"]
    c.frame(l, t, rt, b, 3, (245, 247, 250, 255), (225, 230, 238, 255), (110, 120, 140, 255))

    for name, up in (("listbox_downbutton", False), ("listbox_upbutton", True)):
        l, t, rt, b = r[name]
        c.frame(l, t, rt, b, 2, BLUE_TOP, BLUE_BOTTOM, (20, 50, 110, 255))
        cx, cy = (l + rt) / 2, (t + b) / 2
        if up:
            c.triangle([(cx - 5, cy + 3), (cx + 5, cy + 3), (cx, cy - 3)], WHITE)
        else:
            c.triangle([(cx - 5, cy - 3), (cx + 5, cy - 3), (cx, cy + 3)], WHITE)
    l, t, rt, b = r["listbox_scrollbutton"]
    c.frame(l, t, rt, b, 3, (180, 190, 205, 255), (140, 150, 170, 255), (90, 100, 120, 255))

    for name, checked in (("checkbox_unchecked", False), ("checkbox_checked", True)):
        l, t, rt, b = r[name]
        c.frame(l + 4, t + 4, rt - 4, b - 4, 4, (250, 250, 250, 255), (225, 230, 240, 255), STEEL, 2)
        if checked:
            c.line(l + 11, t + 21, l + 18, t + 28, 4, (30, 120, 40, 255))
            c.line(l + 18, t + 28, l + 30, t + 12, 4, (30, 120, 40, 255))

    for name, checked in (("radiobutton_unchecked", False), ("radiobutton_checked", True)):
        l, t, rt, b = r[name]
        cx, cy = (l + rt) / 2, (t + b) / 2
        c.disc(cx, cy, 15, STEEL)
        c.disc(cx, cy, 13, (248, 248, 250, 255))
        if checked:
            c.disc(cx, cy, 7, BLUE_BOTTOM)

    l, t, rt, b = r["progressbar"]
    c.frame(l, t, rt, b, 5, (60, 64, 72, 255), (90, 96, 108, 255), (30, 32, 38, 255))
    l, t, rt, b = r["progressbar_position"]
    c.frame(l, t, rt, b, 5, (120, 220, 110, 255), (40, 160, 60, 255), (20, 100, 30, 255))
    c.save(os.path.join(ASSETS, "editor", "editor.png"))


def draw_editor_form_png():
    c = Canvas(320, 240)
    c.frame(0, 0, 320, 240, 8, (52, 58, 70, 240), (34, 38, 46, 240), (12, 14, 18, 255), 2)
    c.rounded_rect(2, 2, 318, 30, 6, lambda x, y: (80, 110, 160, 255))
    c.rounded_rect(2, 22, 318, 30, 0, lambda x, y: (80, 110, 160, 255))
    c.save(os.path.join(ASSETS, "editor", "editor_form.png"))


def draw_missing(path, size, dark, light):
    """A checkerboard: the classic sign of a picture that could not be found."""
    c = Canvas(size, size)
    cell = max(size // 4, 1)
    for y in range(size):
        for x in range(size):
            c.blend(x, y, light if ((x // cell) + (y // cell)) % 2 == 0 else dark)
    c.save(path)


def write_atlas_json():
    def chunks(items):
        return [{"name": n, "left": l, "top": t, "right": r, "bottom": b} for n, (l, t, r, b) in items]

    data = {"datas": [
        {"source": "editor_form.png", "chunks": chunks(FORM_CHUNKS)},
        {"source": "editor.png", "chunks": chunks(EDITOR_CHUNKS)},
    ]}
    with open(os.path.join(ROOT, "atlas.json"), "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def main():
    draw_editor_png()
    draw_editor_form_png()
    magenta, black = (255, 0, 255, 255), (0, 0, 0, 255)
    draw_missing(os.path.join(ASSETS, "editor", "editor_miss.png"), 16, black, magenta)
    draw_missing(os.path.join(ASSETS, "common", "sys_miss.png"), 32, black, magenta)
    write_atlas_json()
    for sub in ("font", os.path.join("config", "ui")):
        os.makedirs(os.path.join(ROOT, sub), exist_ok=True)


if __name__ == "__main__":
    main()
