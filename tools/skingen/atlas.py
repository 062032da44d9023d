"""The images of one skin and the option values that name them.

Most images are areas of one master bitmap, placed row by row; a few are
bitmaps or JPEG files of their own. Each method returns the value to write
into the options file, in one of the library's image value forms:

    "^"  border on the master bitmap (fixed columns, explicit border widths)
    "@"  glyph on the master bitmap
    "~"  texture on the master bitmap (fill mode)
    "#"  area of the master bitmap in free form
    "!"  bitmap file of its own with its state count, mask type and widths
    ".BMP" value: bitmap file of its own, three states over their opacity mask
    ".JPG" value: JPEG texture

A masked image holds its states side by side with their opacity pictures in
the rows below; a key-colour image holds the states only.
"""
import io

from PIL import Image

import paint

MASTER_FILE = "Master.bmp"


def bmp_bytes(im):
    buf = io.BytesIO()
    im.convert("RGB").save(buf, "BMP")
    return buf.getvalue()


def jpeg_bytes(im, quality=88):
    buf = io.BytesIO()
    im.convert("RGB").save(buf, "JPEG", quality=quality, optimize=False, progressive=False,
                           subsampling=0)
    return buf.getvalue()


class SkinImages:
    def __init__(self, width=384, gap=1):
        self.width = width
        self.gap = gap
        self.blocks = []
        self.x = 0
        self.y = 0
        self.row_h = 0
        self.files = {}   # file name -> bytes (besides the master bitmap)
        self.log = []     # (section, key, kind, image) for the preview sheet

    # ---- placing -----------------------------------------------------------------

    def place(self, im):
        w, h = im.size
        if w > self.width:
            raise ValueError("image of %d pixels does not fit the master bitmap" % w)
        if self.x + w > self.width:
            self.x = 0
            self.y += self.row_h + self.gap
            self.row_h = 0
        pos = (self.x, self.y)
        self.blocks.append((pos, im))
        self.x += w + self.gap
        self.row_h = max(self.row_h, h)
        return (pos[0], pos[1], pos[0] + w, pos[1] + h)

    def master(self):
        h = self.y + self.row_h
        out = Image.new("RGB", (self.width, max(h, 1)), paint.KEY)
        for pos, im in self.blocks:
            out.paste(im, pos)
        return out

    @staticmethod
    def encode(sprites, masked, matte=0x808080):
        if masked:
            pics, masks = zip(*(paint.encode_masked(s) for s in sprites))
            return paint.stack(paint.strip(list(pics)), paint.strip(list(masks)))
        return paint.strip([paint.encode_keyed(s, matte) for s in sprites])

    # ---- value forms ---------------------------------------------------------------

    def border(self, sprites, widths, masked=True, matte=0x808080, stretch=0, bw=0):
        """"^" border: widths (left, top, right, bottom)."""
        block = self.encode(sprites, masked, matte)
        l, t, r, b = self.place(block)
        wl, wt, wr, wb = widths
        return "^%04d,%04d,%04d,%04d,%04d,%04d,%04d,%04d,%d,%d,%d,%d" % (
            l, t, r, b, wl, wt, wr, wb, len(sprites), 1 if masked else 0, stretch, bw)

    def hash_border(self, sprites, masked=True, matte=0x808080, bw=0, stretch=None):
        """"#" border; its widths are bw on every side, or a third of a state."""
        block = self.encode(sprites, masked, matte)
        l, t, r, b = self.place(block)
        v = "#(%d,%d,%d,%d),%d,%d,%d" % (l, t, r, b, len(sprites), 1 if masked else 0, bw)
        if stretch is not None:
            v += ",%d" % stretch
        return v

    def glyph(self, sprites, masked=True, matte=0x808080):
        block = self.encode(sprites, masked, matte)
        l, t, r, b = self.place(block)
        return "@%04d,%04d,%04d,%04d,%d,%d" % (l, t, r, b, len(sprites), 1 if masked else 0)

    def texture(self, image, fill=0):
        """"~" texture of the master bitmap, without a mask."""
        l, t, r, b = self.place(image.convert("RGB"))
        return "~%04d,%04d,%04d,%04d,%02d,0" % (l, t, r, b, fill)

    def own(self, file_name, sprites, masked, img_type, widths=None, matte=0x808080):
        """"!" image: a bitmap of its own. img_type 0 border, 1 texture, 2 glyph."""
        self.files[file_name] = bmp_bytes(self.encode(sprites, masked, matte))
        v = "!%s!%d!%d!%d" % (file_name.upper(), len(sprites), 1 if masked else 0, img_type)
        if widths:
            v += "!%d!%d!%d!%d" % tuple(widths)
        return v

    def bmp_file(self, file_name, sprites):
        """A value naming a bitmap: exactly three states over their opacity
        picture, border widths a third of a state."""
        if len(sprites) != 3:
            raise ValueError("a bitmap value holds three states")
        self.files[file_name] = bmp_bytes(self.encode(sprites, True))
        return file_name.upper()

    def jpeg(self, file_name, image, quality=88):
        self.files[file_name] = jpeg_bytes(image, quality)
        return file_name.upper()

    def all_files(self):
        files = dict(self.files)
        files[MASTER_FILE] = bmp_bytes(self.master())
        return files
