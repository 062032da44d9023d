#!/usr/bin/env python3
"""Draws the converter's application icon, lumetra.ico (16, 24, 32, 48 and 256
pixels, 32-bit with alpha), without any imaging library.

The picture: a rounded tile with a blue gradient, a white play triangle, and an
orange arrow along the bottom edge that stands for the conversion. Each pixel is
sampled 4 x 4 times so the edges are smooth at every size.

Run: python3 resources/make_icon.py resources/lumetra.ico
"""
import struct
import sys


def inside_rounded_rect(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def inside_triangle(x, y, pts):
    (ax, ay), (bx, by), (cx, cy) = pts

    def side(px, py, qx, qy):
        return (x - qx) * (py - qy) - (px - qx) * (y - qy)

    d1 = side(ax, ay, bx, by)
    d2 = side(bx, by, cx, cy)
    d3 = side(cx, cy, ax, ay)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


def sample(u, v):
    """Colour (r, g, b, a) at a point of the unit square, a from 0 to 1."""
    if not inside_rounded_rect(u, v, 0.04, 0.04, 0.96, 0.96, 0.18):
        return (0, 0, 0, 0.0)
    # Tile: blue gradient from top to bottom, with a lighter rim.
    t = (v - 0.04) / 0.92
    top, bottom = (64, 156, 230), (22, 70, 150)
    col = tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3))
    if not inside_rounded_rect(u, v, 0.09, 0.09, 0.91, 0.91, 0.14):
        col = tuple(min(255, c + 35) for c in col)
    # Play triangle.
    if inside_triangle(u, v, [(0.36, 0.22), (0.36, 0.66), (0.72, 0.44)]):
        return (255, 255, 255, 1.0)
    # Conversion arrow: a bar with a head, pointing right.
    if 0.74 <= v <= 0.82 and 0.22 <= u <= 0.66:
        return (250, 150, 30, 1.0)
    if inside_triangle(u, v, [(0.64, 0.68), (0.64, 0.88), (0.80, 0.78)]):
        return (250, 150, 30, 1.0)
    return (col[0], col[1], col[2], 1.0)


def render(size):
    n = 4
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = a = 0.0
            for sy in range(n):
                for sx in range(n):
                    cr, cg, cb, ca = sample((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size)
                    r += cr * ca
                    g += cg * ca
                    b += cb * ca
                    a += ca
            if a > 0:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / (n * n))))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def dib(size):
    """An icon image: BITMAPINFOHEADER, BGRA rows bottom-up, then the AND mask."""
    pixels = render(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    body = bytearray()
    for row in reversed(pixels):
        for r, g, b, a in row:
            body += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(body) + bytes(mask)


def main(path):
    sizes = [16, 24, 32, 48, 256]
    images = [dib(s) for s in sizes]
    out = bytearray(struct.pack('<HHH', 0, 1, len(sizes)))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'lumetra.ico')
