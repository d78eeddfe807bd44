#!/usr/bin/env python3
"""Checks a screenshot of the renderer's test scene: the page or window is filled with the
scene's dusk background and the sorting squares and the title text are where the scene puts
them. Standard library only (zlib PNG decoding). Usage: check_demo_png.py FILE [LABEL]"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 3
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), "unexpected PNG format"
            channels = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        f, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def near(p, q, tol=12):
    return all(abs(a - b) <= tol for a, b in zip(p, q))


def main():
    path = sys.argv[1]
    label = sys.argv[2] if len(sys.argv) > 2 else "demo"
    w, h, rows = read_png(path)

    def count(colour, x0, y0, x1, y1):
        return sum(near(rows[y][x], colour) for y in range(int(y0 * h), int(y1 * h), 2)
                   for x in range(int(x0 * w), int(x1 * w), 2))

    checks = {
        # name: (colour, region as shares of the picture from the top left, least samples)
        "dusk background fills the picture": ((34, 40, 48), (0, 0, 1, 1), w * h // 16),
        "red square top left": ((230, 70, 60), (0, 0.1, 0.35, 0.3), 200),
        "yellow square top middle": ((250, 210, 60), (0.35, 0.1, 0.7, 0.3), 200),
        "white title text at the top": ((255, 255, 255), (0.1, 0, 0.9, 0.12), 60),
    }
    failed = False
    for name, (colour, (x0, y0, x1, y1), least) in checks.items():
        n = count(colour, x0, y0, x1, y1)
        failed |= n < least
        print(f"{label}: {'ok' if n >= least else 'MISSING'}: {name} ({n} samples, need {least})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
