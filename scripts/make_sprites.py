#!/usr/bin/env python3
"""Draws the board's two default profile pictures, "ic_m" and "ic_w", into the common atlas
(resources/Atlas/CommonAtlas.png) to the right of the sprites already there, and lists them in
its index.

The sheet's existing pixels are kept as they are; only the two pictures' cells are drawn (with
4 x 4 supersampling). Run it again after changing a recipe; the output is deterministic.

With --picture PATH it writes instead a landscape photo stand-in there, the picture that the
desktop's camera and gallery hand the app (scripts/run).
"""

import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Atlas")
SHEET = os.path.join(ROOT, "CommonAtlas.png")
INDEX = os.path.join(ROOT, "CommonAtlas.atlas.json")
CELL = 96
LEFT = 128  # the sheet's other sprites lie left of this
SPRITES = {"ic_m": (LEFT, 0), "ic_w": (LEFT + CELL, 0)}  # top-left corners in the sheet


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 6, "an 8-bit RGBA sheet"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = w * 4
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 0xFF
            elif f == 2:
                line[i] = (line[i] + b) & 0xFF
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(line)
        prev = line
    return w, h, rows


def write_png(path, w, h, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def avatar(woman):
    """The colour of a point (0..1 each way, y down) of a picture, or None outside it."""
    back = (247, 196, 214) if woman else (168, 204, 240)
    skin = (252, 221, 190)
    hair = (120, 72, 44) if woman else (58, 48, 44)
    shirt = (232, 98, 140) if woman else (74, 123, 208)
    eye = (40, 36, 40)

    def colour(x, y):
        if not ellipse(x, y, 0.5, 0.5, 0.5, 0.5):
            return None
        if woman and ellipse(x, y, 0.5, 0.5, 0.3, 0.34) and y > 0.3:
            c = hair  # long hair behind the face
        else:
            c = back
        if ellipse(x, y, 0.5, 1.08, 0.42, 0.34):
            c = shirt
        if ellipse(x, y, 0.5, 0.47, 0.22, 0.25):
            c = skin
            if ellipse(x, y, 0.42, 0.48, 0.025, 0.035) or ellipse(x, y, 0.58, 0.48, 0.025, 0.035):
                c = eye
            if ellipse(x, y, 0.5, 0.58, 0.07, 0.03) and y > 0.58:
                c = (214, 96, 96)
        if ellipse(x, y, 0.5, 0.4, 0.24, 0.2) and y < (0.34 if woman else 0.36) + 0.05 * math.cos((x - 0.5) * 6):
            c = hair  # the hair on top
        return c

    return colour


def draw(rows, left, top, colour):
    n = 4
    for py in range(CELL):
        for px in range(CELL):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    c = colour((px + (sx + 0.5) / n) / CELL, (py + (sy + 0.5) / n) / CELL)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 1
            i = (left + px) * 4
            row = rows[top + py]
            if acc[3]:
                row[i:i + 4] = bytes([acc[0] // acc[3], acc[1] // acc[3], acc[2] // acc[3], 255 * acc[3] // (n * n)])
            else:
                row[i:i + 4] = b"\x00\x00\x00\x00"


def write_picture(path):
    w, h = 480, 320
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            t = y / h
            c = (int(120 + 100 * t), int(180 + 50 * t), 245)  # the sky
            if (x - 360) ** 2 + (y - 80) ** 2 < 40 ** 2:
                c = (255, 214, 90)  # the sun
            if y > 220 + 30 * math.sin(x / 60):
                c = (96, 170, 90)  # the hills
            row += bytes(c) + b"\xff"
        rows.append(row)
    write_png(path, w, h, rows)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--picture":
        write_picture(sys.argv[2])
        return
    w, h, old = read_png(SHEET)
    width, height = max(w, LEFT + 2 * CELL), max(h, CELL)
    rows = [bytearray(width * 4) for _ in range(height)]
    for y in range(h):
        # Pixels outside the pictures' cells are the sheet's own.
        rows[y][:w * 4] = old[y]
    for name, (x, y) in SPRITES.items():
        draw(rows, x, y, avatar(name == "ic_w"))
    write_png(SHEET, width, height, rows)

    # The index keeps its own lines; the pictures' entries are added once.
    text = open(INDEX).read()
    names = {s["name"] for s in json.loads(text)["sprites"]}
    added = ['    { "name": "%s", "rect": [%d, %d, %d, %d] }' % (n, x, y, CELL, CELL)
             for n, (x, y) in SPRITES.items() if n not in names]
    if added:
        head, tail = text.rsplit("\n  ]", 1)
        text = head + ",\n" + ",\n".join(added) + "\n  ]" + tail
        open(INDEX, "w").write(text)

if __name__ == "__main__":
    main()
