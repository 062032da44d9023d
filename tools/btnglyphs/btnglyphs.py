#!/usr/bin/env python3
"""Makes the default glyphs of the buttons inside the edits (open file, open
folder, date, ellipsis, calculator) from the pixel drawings in glyphs/.

Each drawing is a text file:

    # comment
    resource SF          bitmap resource name
    size 20 17           one frame's width and height
    colour k 3A4656      a letter and its colour (RRGGBB)
    colour s 000000 35   ... optionally with an opacity in percent
    picture              then one line of letters per row; "." is empty

The drawing is the hot frame, the one shown under the mouse. The normal frame
is the same drawing a little paler and greyer, so an idle edit stays quiet;
the pressed frame is the hot one a shade darker and one pixel right and down,
so a drawing keeps its last column and row empty.

Output per drawing: a 24-bit BMP three frames wide (normal, hot, pressed) and
twice the frame's height: the picture above, its opacity mask below (black
opaque, white clear, greys between); empty picture pixels are magenta.

Run: btnglyphs.py OUTDIR [--preview PNG]
"""
import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
KEY = (255, 0, 255)


class Drawing:
    def __init__(self, path):
        self.path = path
        self.resource = None
        self.width = self.height = 0
        self.palette = {".": None}
        self.rows = []
        self.read()

    def fail(self, line_no, text):
        sys.exit(f"{self.path}:{line_no}: {text}")

    def read(self):
        in_picture = False
        with open(self.path, encoding="ascii") as f:
            for no, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if in_picture:
                    if line.strip():
                        self.rows.append((no, line))
                    continue
                words = line.split("#", 1)[0].split()
                if not words:
                    continue
                if words[0] == "resource" and len(words) == 2:
                    self.resource = words[1]
                elif words[0] == "size" and len(words) == 3:
                    self.width, self.height = int(words[1]), int(words[2])
                elif words[0] == "colour" and len(words) in (3, 4) and len(words[1]) == 1:
                    rgb = tuple(int(words[2][i:i + 2], 16) for i in (0, 2, 4))
                    opacity = int(words[3]) if len(words) == 4 else 100
                    if not 0 < opacity <= 100:
                        self.fail(no, "opacity must lie in 1..100")
                    self.palette[words[1]] = (rgb, round(opacity * 255 / 100))
                elif words[0] == "picture" and len(words) == 1:
                    in_picture = True
                else:
                    self.fail(no, f"not understood: {line!r}")
        if not self.resource or self.width <= 0 or self.height <= 0:
            self.fail(0, "resource and size are needed")
        if len(self.rows) != self.height:
            self.fail(0, f"{len(self.rows)} picture rows, size says {self.height}")
        for no, row in self.rows:
            if len(row) != self.width:
                self.fail(no, f"{len(row)} columns, size says {self.width}")
            for ch in row:
                if ch not in self.palette:
                    self.fail(no, f"colour {ch!r} is not defined")
        # The pressed frame moves the drawing one pixel right and down.
        if any(row[-1] != "." for _, row in self.rows) or any(ch != "." for ch in self.rows[-1][1]):
            self.fail(0, "the last column and row must stay empty")

    def pixel(self, x, y):
        """(rgb, alpha 0..255) of the drawing at (x, y), None when empty."""
        if 0 <= x < self.width and 0 <= y < self.height:
            return self.palette[self.rows[y][1][x]]
        return None


def paler(rgb):
    """The normal frame's colour: a quarter of the way to its own grey, then a
    tenth of the way to white."""
    grey = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]
    out = []
    for c in rgb:
        c = c + (grey - c) * 0.25
        c = c + (255 - c) * 0.10
        out.append(round(c))
    return tuple(out)


def darker(rgb):
    return tuple(round(c * 0.88) for c in rgb)


def render(d):
    """The resource bitmap of a drawing."""
    w, h = d.width, d.height
    img = Image.new("RGB", (3 * w, 2 * h), KEY)
    px = img.load()
    for frame in range(3):
        dx = dy = 1 if frame == 2 else 0
        for y in range(h):
            for x in range(w):
                p = d.pixel(x - dx, y - dy)
                ox = frame * w + x
                if p is None:
                    px[ox, y] = KEY
                    px[ox, h + y] = (255, 255, 255)
                    continue
                rgb, alpha = p
                if frame == 0:
                    rgb = paler(rgb)
                elif frame == 2:
                    rgb = darker(rgb)
                if rgb == KEY:  # the key colour would read as empty
                    rgb = (254, 0, 254)
                px[ox, y] = rgb
                m = 255 - alpha
                px[ox, h + y] = (m, m, m)
    return img


def preview(images, path, scale=8):
    """The glyphs enlarged over a light and a dark ground, frame by frame."""
    pad = 4
    width = max(img.width // 2 * 0 + img.width for img in images) * scale + 2 * pad
    rows = []
    for img in images:
        h = img.height // 2
        for ground in ((240, 240, 240), (60, 64, 70)):
            row = Image.new("RGB", (img.width, h), ground)
            pic = img.crop((0, 0, img.width, h))
            mask = img.crop((0, h, img.width, 2 * h)).convert("L").point(lambda v: 255 - v)
            row.paste(pic, (0, 0), mask)
            rows.append(row.resize((img.width * scale, h * scale), Image.NEAREST))
    height = sum(r.height + pad for r in rows) + pad
    sheet = Image.new("RGB", (width, height), (200, 200, 200))
    y = pad
    for r in rows:
        sheet.paste(r, (pad, y))
        y += r.height + pad
    sheet.save(path)


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--preview"):
        sys.exit("usage: btnglyphs.py OUTDIR [--preview PNG]")
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    src = os.path.join(HERE, "glyphs")
    images = []
    for name in sorted(os.listdir(src)):
        if not name.endswith(".txt"):
            continue
        d = Drawing(os.path.join(src, name))
        img = render(d)
        img.save(os.path.join(out, d.resource + ".bmp"))
        images.append(img)
    if len(argv) == 4:
        preview(images, argv[3])


if __name__ == "__main__":
    main(sys.argv)
