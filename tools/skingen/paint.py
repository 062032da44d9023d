"""Drawing primitives of the skin generator.

Every image is drawn as a Sprite: an RGBA picture plus a "shape", the coverage
of the item's outline. Outside the shape the library shows what lies under the
control (the key colour 0xFF00FF in the skin image); inside it the picture's
alpha says how much of the control's own face shows through (the opacity
picture of a masked image). Shapes are drawn four times larger and reduced, so
their edges are smooth.

Colours are plain 0xRRGGBB integers here; the options file wants 0x00BBGGRR
(see tcolor).
"""
from PIL import Image, ImageChops, ImageDraw, ImageFilter

SS = 4
KEY = (255, 0, 255)


def rgb(c):
    return ((c >> 16) & 255, (c >> 8) & 255, c & 255)


def tcolor(c):
    """0xRRGGBB -> the decimal colour value of the options file (0x00BBGGRR)."""
    r, g, b = rgb(c)
    return r | (g << 8) | (b << 16)


def mix(a, b, t):
    """a towards b by t (0..1)."""
    ra, ga, ba = rgb(a)
    rb, gb, bb = rgb(b)
    r = round(ra + (rb - ra) * t)
    g = round(ga + (gb - ga) * t)
    bl = round(ba + (bb - ba) * t)
    return (r << 16) | (g << 8) | bl


def lighten(c, t):
    return mix(c, 0xFFFFFF, t)


def darken(c, t):
    return mix(c, 0x000000, t)


def luminance(c):
    def lin(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = rgb(c)
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    if la < lb:
        la, lb = lb, la
    return (la + 0.05) / (lb + 0.05)


# ---- coverage (L images at final size) -----------------------------------------

def _canvas(w, h):
    im = Image.new("L", (w * SS, h * SS), 0)
    return im, ImageDraw.Draw(im)


def _box(box):
    x0, y0, x1, y1 = box
    return [round(x0 * SS), round(y0 * SS), round(x1 * SS) - 1, round(y1 * SS) - 1]


def rrect(w, h, box=None, r=0.0):
    """Coverage of a rounded rectangle; box in pixels (right and bottom exclusive)."""
    if box is None:
        box = (0, 0, w, h)
    im, d = _canvas(w, h)
    b = _box(box)
    if b[2] < b[0] or b[3] < b[1]:
        return im.reduce(SS)
    rad = max(0, round(r * SS))
    rad = min(rad, (b[2] - b[0]) // 2, (b[3] - b[1]) // 2)
    if rad > 0:
        d.rounded_rectangle(b, radius=rad, fill=255)
    else:
        d.rectangle(b, fill=255)
    return im.reduce(SS)


def ellipse(w, h, box=None):
    if box is None:
        box = (0, 0, w, h)
    im, d = _canvas(w, h)
    d.ellipse(_box(box), fill=255)
    return im.reduce(SS)


def ring(w, h, box, r, width):
    """A rounded frame of the given line width."""
    x0, y0, x1, y1 = box
    outer = rrect(w, h, box, r)
    inner = rrect(w, h, (x0 + width, y0 + width, x1 - width, y1 - width), max(0.0, r - width))
    return ImageChops.subtract(outer, inner)


def ellipse_ring(w, h, box, width):
    x0, y0, x1, y1 = box
    return ImageChops.subtract(ellipse(w, h, box),
                               ellipse(w, h, (x0 + width, y0 + width, x1 - width, y1 - width)))


def polygon(w, h, points):
    im, d = _canvas(w, h)
    d.polygon([(x * SS, y * SS) for x, y in points], fill=255)
    return im.reduce(SS)


def polyline(w, h, points, width):
    im, d = _canvas(w, h)
    pts = [(x * SS, y * SS) for x, y in points]
    d.line(pts, fill=255, width=max(1, round(width * SS)), joint="curve")
    rad = width * SS / 2.0
    for x, y in pts:  # round caps
        d.ellipse([x - rad, y - rad, x + rad, y + rad], fill=255)
    return im.reduce(SS)


def rect(w, h, box):
    """Hard-edged rectangle coverage (pixel exact)."""
    im = Image.new("L", (w, h), 0)
    x0, y0, x1, y1 = box
    if x1 > x0 and y1 > y0:
        ImageDraw.Draw(im).rectangle([x0, y0, x1 - 1, y1 - 1], fill=255)
    return im


def intersect(a, b):
    return ImageChops.multiply(a, b)


def union(a, b):
    return ImageChops.lighter(a, b)


def subtract(a, b):
    return ImageChops.subtract(a, b)


def scale(cov, factor):
    """Coverage times factor (0..1)."""
    return cov.point(lambda v: round(v * factor))


def shifted(cov, dx, dy):
    out = Image.new("L", cov.size, 0)
    out.paste(cov, (dx, dy))
    return out


def blurred(cov, radius):
    return cov.filter(ImageFilter.GaussianBlur(radius))


# ---- gradients -----------------------------------------------------------------

def _ramp(n, stops):
    """n colours along the stops [(t, colour), ...] (t from 0 to 1)."""
    out = []
    for i in range(n):
        t = (i + 0.5) / n if n > 1 else 0.0
        for k in range(len(stops) - 1):
            t0, c0 = stops[k]
            t1, c1 = stops[k + 1]
            if t <= t1 or k == len(stops) - 2:
                f = 0.0 if t1 == t0 else min(1.0, max(0.0, (t - t0) / (t1 - t0)))
                out.append(rgb(mix(c0, c1, f)))
                break
    return out


def vgrad(w, h, stops):
    if isinstance(stops, int):
        return Image.new("RGB", (w, h), rgb(stops))
    col = Image.new("RGB", (1, h))
    for y, c in enumerate(_ramp(h, stops)):
        col.putpixel((0, y), c)
    return col.resize((w, h), Image.NEAREST)


def hgrad(w, h, stops):
    if isinstance(stops, int):
        return Image.new("RGB", (w, h), rgb(stops))
    row = Image.new("RGB", (w, 1))
    for x, c in enumerate(_ramp(w, stops)):
        row.putpixel((x, 0), c)
    return row.resize((w, h), Image.NEAREST)


# ---- sprites -------------------------------------------------------------------

class Sprite:
    """One state of a skin image: an RGBA picture and the item's outline."""

    def __init__(self, w, h, shape=None):
        self.w, self.h = w, h
        self.rgba = Image.new("RGBA", (w, h), (0, 0, 0, 0))
        self.shape = shape if shape is not None else Image.new("L", (w, h), 255)

    def fill(self, paint, cov, opacity=1.0):
        """Lays paint (a colour or an RGB image of the sprite's size) over the
        picture through the coverage cov."""
        if isinstance(paint, int):
            layer = Image.new("RGBA", (self.w, self.h), rgb(paint) + (255,))
        else:
            layer = paint.convert("RGBA")
        a = cov if opacity >= 1.0 else scale(cov, opacity)
        layer.putalpha(a)
        self.rgba = Image.alpha_composite(self.rgba, layer)
        return self

    def copy(self):
        s = Sprite(self.w, self.h, self.shape.copy())
        s.rgba = self.rgba.copy()
        return s


def _inside(shape):
    return shape.point(lambda v: 255 if v >= 128 else 0)


def encode_keyed(sprite, matte):
    """A key-colour image: the picture laid over matte, the key colour outside."""
    base = Image.new("RGBA", (sprite.w, sprite.h), rgb(matte) + (255,))
    pic = Image.alpha_composite(base, sprite.rgba).convert("RGB")
    key = Image.new("RGB", (sprite.w, sprite.h), KEY)
    return Image.composite(pic, key, _inside(sprite.shape))


def encode_masked(sprite):
    """A masked image: (picture, opacity picture). Opacity 0 shows the picture,
    255 what lies under it; outside the shape the picture holds the key colour."""
    inside = _inside(sprite.shape)
    alpha = sprite.rgba.getchannel("A")
    pic = sprite.rgba.convert("RGB")
    # Fully transparent pixels inside keep a neutral colour (they show nothing).
    pic = Image.composite(pic, Image.new("RGB", pic.size, (128, 128, 128)), alpha.point(lambda v: 255 if v else 0))
    pic = Image.composite(pic, Image.new("RGB", pic.size, KEY), inside)
    m = ImageChops.invert(alpha)
    m = Image.composite(m, Image.new("L", m.size, 255), inside)
    return pic, Image.merge("RGB", (m, m, m))


def strip(images):
    """Images of one size side by side."""
    w, h = images[0].size
    out = Image.new(images[0].mode, (w * len(images), h))
    for i, im in enumerate(images):
        out.paste(im, (i * w, 0))
    return out


def stack(top, bottom):
    out = Image.new(top.mode, (top.width, top.height + bottom.height))
    out.paste(top, (0, 0))
    out.paste(bottom, (0, top.height))
    return out
