"""Seamless textures (they tile without a visible seam), drawn from seeded
noise so that every run gives the same pixels."""
import random

from PIL import Image, ImageChops, ImageOps

import paint


def _noise(w, h, cells_x, cells_y, seed):
    """Smooth noise with period (w, h): a small random grid, tiled 3 x 3 and
    enlarged, of which the middle tile is kept."""
    rnd = random.Random(seed)
    small = Image.new("L", (cells_x, cells_y))
    small.putdata([rnd.randrange(256) for _ in range(cells_x * cells_y)])
    big = Image.new("L", (cells_x * 3, cells_y * 3))
    for i in range(3):
        for j in range(3):
            big.paste(small, (i * cells_x, j * cells_y))
    up = big.resize((w * 3, h * 3), Image.BICUBIC)
    return up.crop((w, h, 2 * w, 2 * h))


def _octaves(w, h, layers, seed):
    """layers: [(cells_x, cells_y, weight), ...]"""
    acc = None
    total = 0.0
    for k, (cx, cy, weight) in enumerate(layers):
        n = _noise(w, h, cx, cy, seed * 31 + k)
        total += weight
        acc = n if acc is None else Image.blend(acc, n, weight / total)
    return ImageOps.autocontrast(acc, cutoff=1)


def _colorize(gray, dark, light):
    return ImageOps.colorize(gray, paint.rgb(dark), paint.rgb(light))


def linen(size, base, seed=7):
    """Woven cloth: fine horizontal and vertical threads."""
    horiz = _octaves(size, size, [(size // 16, size // 2, 1.0), (size // 4, size, 0.6)], seed)
    vert = _octaves(size, size, [(size // 2, size // 16, 1.0), (size, size // 4, 0.6)], seed + 1)
    cloth = Image.blend(horiz, vert, 0.5)
    slub = _octaves(size, size, [(6, 6, 1.0), (12, 12, 0.5)], seed + 2)
    cloth = Image.blend(cloth, slub, 0.25)
    return _colorize(ImageOps.autocontrast(cloth, cutoff=1), paint.darken(base, 0.035), paint.lighten(base, 0.16))


def paper(size, base, seed=11):
    """Parchment: soft clouds with a fine grain."""
    clouds = _octaves(size, size, [(4, 4, 1.0), (8, 8, 0.7), (16, 16, 0.4)], seed)
    grain = _octaves(size, size, [(size // 2, size // 2, 1.0)], seed + 5)
    g = Image.blend(clouds, grain, 0.3)
    return _colorize(g, paint.darken(base, 0.045), paint.lighten(base, 0.14))


def brushed(w, h, base, seed=3):
    """Brushed metal: long horizontal streaks."""
    streaks = _octaves(w, h, [(2, h, 1.0), (4, h // 2, 0.6), (8, h, 0.3)], seed)
    return _colorize(streaks, paint.darken(base, 0.10), paint.lighten(base, 0.10))


def frost(size, base, seed=5):
    """Frosted glass: faint soft speckles."""
    n = _octaves(size, size, [(8, 8, 1.0), (16, 16, 0.8), (size // 2, size // 2, 0.35)], seed)
    return _colorize(n, paint.darken(base, 0.05), paint.lighten(base, 0.45))


def weave(size, base, seed=13):
    """Basket weave of leaf-green fibres: blocks of threads that change
    direction like a chequer board."""
    half = size // 2
    horiz = _octaves(size, size, [(size // 16, size, 1.0), (size // 8, size, 0.4)], seed)
    vert = _octaves(size, size, [(size, size // 16, 1.0), (size, size // 8, 0.4)], seed + 1)
    board = Image.new("L", (size, size), 0)
    for bx in range(2):
        for by in range(2):
            if (bx + by) % 2:
                board.paste(255, (bx * half, by * half, bx * half + half, by * half + half))
    g = Image.composite(horiz, vert, board)
    # A soft shade along the block edges makes the threads pass under each other.
    edge = _octaves(size, size, [(size // 4, size // 4, 1.0)], seed + 3)
    g = ImageChops.multiply(g, ImageOps.autocontrast(Image.blend(edge, Image.new("L", edge.size, 255), 0.7)))
    return _colorize(ImageOps.autocontrast(g, cutoff=1), paint.darken(base, 0.035), paint.lighten(base, 0.18))
