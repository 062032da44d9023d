"""A preview sheet of one skin: a mock window drawn from the skin's own files
with the library's painting rules (section colours and gradients, textures,
nine-sliced masked borders, glyphs), beside the skin's key images enlarged.

It reads the skin back from the bytes that were written, so what it shows is
what the library will load.
"""
import io
import os

from PIL import Image, ImageChops, ImageDraw, ImageFont

import paint

FONT_DIR = "/usr/share/wine/fonts"


def _font(bold=False, size=11):
    name = "tahomabd.ttf" if bold else "tahoma.ttf"
    try:
        return ImageFont.truetype(os.path.join(FONT_DIR, name), size)
    except OSError:
        return ImageFont.load_default()


def _bgr(v):
    v = int(v)
    if v < 0:
        v = 0xC0C0C0
    return (v & 255, (v >> 8) & 255, (v >> 16) & 255)


class Skin:
    def __init__(self, files):
        self.files = {k.upper(): v for k, v in files.items()}
        self.sections = {}
        self.order = []
        cur = None
        for line in files["Options.dat"].decode("latin-1").splitlines():
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                cur = {}
                self.sections[line[1:-1]] = cur
                self.order.append(line[1:-1])
            elif "=" in line and cur is not None:
                k, v = line.split("=", 1)
                cur[k.upper()] = v
        self.master = self.image(self.sections["GLOBALINFO"]["MASTERBITMAP"])

    def image(self, name):
        data = self.files.get(name.upper())
        if data is None:
            return None
        return Image.open(io.BytesIO(data)).convert("RGB")

    def get(self, section, key, default=None):
        seen = set()
        while section and section not in seen:
            seen.add(section)
            s = self.sections.get(section, {})
            if key in s and s[key] != "-1":
                return s[key]
            section = s.get("PARENTCLASS")
        return default

    def mask(self, section, key):
        v = self.get(section, key)
        if not v:
            return None
        c = v[0]
        num = lambda a, b: int(v[a - 1:b])
        if c in "@^~":
            r = (num(2, 5), num(7, 10), num(12, 15), num(17, 20))
            if c == "@":
                return dict(src=self.master, r=r, n=num(22, 22), mt=num(24, 24), w=(0, 0, 0, 0))
            if c == "^":
                return dict(src=self.master, r=r, n=num(42, 42), mt=num(44, 44),
                            w=(num(22, 25), num(27, 30), num(32, 35), num(37, 40)))
            return dict(src=self.master, r=r, n=1, mt=0, w=(0, 0, 0, 0), texture=True)
        if c == "!":
            words = [x for x in v.split("!") if x]
            im = self.image(words[0])
            n, mt = int(words[1]), int(words[2])
            w = tuple(int(x) for x in words[4:8]) if len(words) > 4 else \
                (im.width // (3 * n), im.height // (3 * (mt + 1))) * 2
            return dict(src=im, r=(0, 0, im.width, im.height), n=n, mt=mt, w=(w[0], w[1], w[0], w[1]) if len(w) == 4 and len(words) <= 4 else w)
        if "#" in v:
            inner = v[v.index("(") + 1:v.index(")")]
            l, t, r, b = (int(x) for x in inner.split(","))
            rest = [int(x) for x in v[v.index(")") + 1:].split(",") if x.strip()]
            n, mt = max(rest[0], 1), max(rest[1], 0)
            bw = rest[2] if len(rest) > 2 else 0
            if bw:
                w = (bw,) * 4
            else:
                w = ((r - l) // (3 * n), (b - t) // (3 * (mt + 1))) * 2
                w = (w[0], w[1], w[0], w[1])
            return dict(src=self.master, r=(l, t, r, b), n=n, mt=mt, w=w)
        if ".BMP" in v.upper():
            im = self.image(v)
            a, b = im.width // 9, im.height // 6
            return dict(src=im, r=(0, 0, im.width, im.height), n=3, mt=1, w=(a, b, a, b))
        if ".JPG" in v.upper():
            return dict(jpeg=self.image(v))
        return None


def _state_block(m, state):
    l, t, r, b = m["r"]
    n = max(m["n"], 1)
    sw = (r - l) // n
    sh = (b - t) // (m["mt"] + 1)
    state = min(state, n - 1)
    x = l + state * sw
    pic = m["src"].crop((x, t, x + sw, t + sh))
    msk = m["src"].crop((x, t + sh, x + sw, t + 2 * sh)).convert("L") if m["mt"] else None
    return pic, msk


def _keyed_alpha(pic, msk):
    """Opacity of each pixel (255 shows the picture) and whether it is a key pixel."""
    r, g, b = pic.split()
    kr = r.point(lambda v: 255 if v == 255 else 0)
    kg = g.point(lambda v: 255 if v == 0 else 0)
    kb = b.point(lambda v: 255 if v == 255 else 0)
    keymask = ImageChops.multiply(ImageChops.multiply(kr, kg), kb)
    if msk is not None:
        alpha = ImageChops.invert(msk)
    else:
        alpha = Image.new("L", pic.size, 255)
    alpha = ImageChops.subtract(alpha, keymask)
    return alpha, keymask


def draw_piece(canvas, parent, dst, pic, msk, box, corner):
    """Tiles the piece box of the state picture over dst of canvas."""
    x0, y0, x1, y1 = box
    if x1 <= x0 or y1 <= y0:
        return
    p = pic.crop(box)
    m = msk.crop(box) if msk is not None else None
    alpha, keymask = _keyed_alpha(p, m)
    pw, ph = p.size
    dx0, dy0, dx1, dy1 = dst
    y = dy0
    while y < dy1:
        x = dx0
        while x < dx1:
            w = min(pw, dx1 - x)
            h = min(ph, dy1 - y)
            canvas.paste(p.crop((0, 0, w, h)), (x, y), alpha.crop((0, 0, w, h)))
            if corner and parent is not None:
                px, py = x - parent[1][0], y - parent[1][1]
                canvas.paste(parent[0].crop((px, py, px + w, py + h)), (x, y), keymask.crop((0, 0, w, h)))
            x += pw
        y += ph


def nine(canvas, rect, m, state, parent=None, filling=True):
    if m is None:
        return
    pic, msk = _state_block(m, state)
    sw, sh = pic.size
    wl, wt, wr, wb = m["w"]
    x0, y0, x1, y1 = rect
    cw, ch = max(sw - wl - wr, 0), max(sh - wt - wb, 0)
    pieces = [
        ((0, 0, wl, wt), (x0, y0, x0 + wl, y0 + wt), True),
        ((wl, 0, wl + cw, wt), (x0 + wl, y0, x1 - wr, y0 + wt), False),
        ((sw - wr, 0, sw, wt), (x1 - wr, y0, x1, y0 + wt), True),
        ((0, wt, wl, wt + ch), (x0, y0 + wt, x0 + wl, y1 - wb), False),
        ((sw - wr, wt, sw, wt + ch), (x1 - wr, y0 + wt, x1, y1 - wb), False),
        ((0, sh - wb, wl, sh), (x0, y1 - wb, x0 + wl, y1), True),
        ((wl, sh - wb, wl + cw, sh), (x0 + wl, y1 - wb, x1 - wr, y1), False),
        ((sw - wr, sh - wb, sw, sh), (x1 - wr, y1 - wb, x1, y1), True),
    ]
    if filling:
        pieces.append(((wl, wt, wl + cw, wt + ch), (x0 + wl, y0 + wt, x1 - wr, y1 - wb), False))
    for box, dst, corner in pieces:
        draw_piece(canvas, parent, dst, pic, msk, box, corner)


def glyph(canvas, pos, m, state):
    if m is None:
        return
    pic, msk = _state_block(m, state)
    alpha, _ = _keyed_alpha(pic, msk)
    canvas.paste(pic, pos, alpha)


def glyph_size(m):
    l, t, r, b = m["r"]
    return (r - l) // max(m["n"], 1), (b - t) // (m["mt"] + 1)


def _grad(data, w, h):
    words = [int(x) for x in data.split(";") if x.strip()]
    segs = [words[i:i + 5] for i in range(0, len(words) - len(words) % 5, 5)]
    if not segs:
        return None
    vertical = segs[0][3] == 0
    n = h if vertical else w
    out = Image.new("RGB", (1, n) if vertical else (n, 1))
    s = 0
    for k, (c1, c2, pct, _, _) in enumerate(segs):
        e = n - 1 if k == len(segs) - 1 else min(n - 1, (n * pct) // 100 + s)
        for i in range(s, e + 1):
            f = 0 if e == s else (i - s) / (e - s)
            a, b = _bgr(c1), _bgr(c2)
            px = tuple(round(a[j] + (b[j] - a[j]) * f) for j in range(3))
            out.putpixel((0, i) if vertical else (i, 0), px)
        s = e
    return out.resize((w, h), Image.NEAREST)


def paint_section(canvas, skin, rect, section, state, border=True, filling=True, skip_border_state0=False):
    x0, y0, x1, y1 = rect
    w, h = x1 - x0, y1 - y0
    if w <= 0 or h <= 0 or section not in skin.sections:
        return
    parent = (canvas.crop(rect), (x0, y0))
    hot = state != 0
    g = lambda k, d="0": skin.get(section, ("HOT" + k) if hot else k, d)
    colour = _bgr(g("COLOR", "16777215"))
    tr = int(g("TRANSPARENCY", "0"))
    gp = int(g("GRADIENTPERCENT", "0"))
    ip = int(g("IMAGEPERCENT", "0"))
    face = Image.new("RGB", (w, h), colour)
    if ip > 0:
        m = skin.mask(section, "HOTPATTERN" if hot else "PATTERN")
        tex = None
        if m and "jpeg" in m:
            tex = m["jpeg"]
        elif m:
            tex = m["src"].crop(m["r"])
        if tex is not None:
            for yy in range(0, h, tex.height):
                for xx in range(0, w, tex.width):
                    face.paste(tex, (xx, yy))
    if gp > 0:
        gi = _grad(g("GRADIENTDATA", ""), w, h)
        if gi is not None:
            face = Image.blend(gi, face, ip / 100.0) if ip > 0 else gi
    s = gp + ip
    if 0 < s < 100:
        face = Image.blend(Image.new("RGB", (w, h), colour), face, s / 100.0)
    if tr:
        face = Image.blend(face, parent[0], tr / 100.0)
    canvas.paste(face, (x0, y0))
    if border and not (skip_border_state0 and state == 0):
        nine(canvas, rect, skin.mask(section, "BORDERSMASK"), state, parent, filling)
    for key, right, bottom in (("IMGTOPLEFT", False, False), ("IMGTOPRIGHT", True, False),
                               ("IMGBTMLEFT", False, True), ("IMGBTMRIGHT", True, True)):
        m = skin.mask(section, key)
        if m:
            gw, gh = glyph_size(m)
            glyph(canvas, (x1 - gw if right else x0, y1 - gh if bottom else y0), m, state)


def text(canvas, pos, s, skin, section, state, bold=False, anchor="la", size=11):
    d = ImageDraw.Draw(canvas)
    f = _font(bold, size)
    hot = state != 0
    fc = _bgr(skin.get(section, "HOTFONTCOLOR" if hot else "FONTCOLOR", "0"))
    contour = skin.get(section, "HOTTCBOTTOM" if hot else "TCBOTTOM", "-1")
    if contour not in (None, "-1"):
        c = _bgr(contour)
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            d.text((pos[0] + dx, pos[1] + dy), s, font=f, fill=c, anchor=anchor)
    d.text(pos, s, font=f, fill=fc, anchor=anchor)


def mock_window(skin, W=520, H=470):
    frame_bg = (96, 104, 112)
    canvas = Image.new("RGB", (W + 24, H + 24), frame_bg)
    ox, oy = 12, 12
    win = (ox, oy, ox + W, oy + H)
    paint_section(canvas, skin, win, "FORM", 1)
    title_h = 23
    paint_section(canvas, skin, (ox, oy, ox + W, oy + title_h), "FORMTITLE", 1)
    # The plate behind the caption buttons, then the buttons from the right.
    space = int(skin.get("GLOBALINFO", "BISPACE", "0"))
    bar = skin.mask("FORM", "TITLEBAR")
    if bar:
        buttons = sum(glyph_size(skin.mask("GLOBALINFO", k))[0] + space for k in ("BICONCLOSE", "BICONMAX", "BICONMIN"))
        l, _, r, _ = bar["r"]
        bw = 2 * ((r - l) // (3 * bar["n"])) + buttons
        nine(canvas, (ox + W - bw, oy, ox + W, oy + title_h), bar, 1, None)
    x = ox + W - 4 - space
    for key, st in (("BICONCLOSE", 1), ("BICONMAX", 0), ("BICONMIN", 0)):
        m = skin.mask("GLOBALINFO", key)
        gw, gh = glyph_size(m)
        x -= gw
        glyph(canvas, (x, oy + (19 - gh + 4) // 2), m, st)
        x -= int(skin.get("GLOBALINFO", "BISPACE", "0"))
    text(canvas, (ox + 10, oy + 5), "Video converter", skin, "FORMTITLE", 1, bold=True)
    # Menu line.
    my = oy + title_h
    paint_section(canvas, skin, (ox + 4, my, ox + W - 4, my + 19), "MENULINE", 1)
    paint_section(canvas, skin, (ox + 6, my + 1, ox + 40, my + 18), "MENUITEM", 1)
    text(canvas, (ox + 12, my + 3), "File", skin, "MENUITEM", 1)
    text(canvas, (ox + 48, my + 3), "Help", skin, "MENULINE", 0)
    cy = my + 19
    cx0, cx1 = ox + 4, ox + W - 4
    # Tool bar with tool buttons.
    paint_section(canvas, skin, (cx0, cy, cx1, cy + 30), "TOOLBAR", 0)
    for i, st in enumerate((0, 1, 2)):
        paint_section(canvas, skin, (cx0 + 4 + i * 30, cy + 3, cx0 + 30 + i * 30, cy + 27), "TOOLBUTTON", st)
        m = skin.mask("SCROLLBTNRIGHT", "GLYPHMASK")
        glyph(canvas, (cx0 + 13 + i * 30, cy + 11), m, st)
    dv = skin.mask("DIVIDER", "BORDERSMASK")
    if dv:
        nine(canvas, (cx0 + 98, cy + 4, cx0 + 100, cy + 26), dv, 0, None)
    cy += 30
    # Labels, edit, combo.
    text(canvas, (cx0 + 10, cy + 8), "Source files list", skin, "PANEL", 0)
    paint_section(canvas, skin, (cx0 + 10, cy + 26, cx0 + 290, cy + 210), "EDIT", 0)
    paint_section(canvas, skin, (cx0 + 11, cy + 27, cx0 + 272, cy + 45), "COLHEADER", 0)
    paint_section(canvas, skin, (cx0 + 120, cy + 27, cx0 + 200, cy + 45), "COLHEADER", 1)
    text(canvas, (cx0 + 18, cy + 30), "Filename", skin, "COLHEADER", 0)
    text(canvas, (cx0 + 128, cy + 30), "Progress", skin, "COLHEADER", 1)
    for i, name in enumerate(("holiday.avi", "lecture-2.mp4", "concert.mkv")):
        text(canvas, (cx0 + 18, cy + 52 + i * 18), name, skin, "EDIT", 0)
    # Scroll bar inside the list.
    sx0, sx1 = cx0 + 272, cx0 + 289
    sy0, sy1 = cy + 27, cy + 209
    paint_section(canvas, skin, (sx0, sy0, sx1, sy0 + 17), "SCROLLBTNTOP", 0)
    paint_section(canvas, skin, (sx0, sy0 + 17, sx1, sy0 + 70), "SCROLLBAR1V", 0)
    paint_section(canvas, skin, (sx0, sy0 + 70, sx1, sy1 - 17), "SCROLLBAR2V", 0)
    paint_section(canvas, skin, (sx0, sy0 + 40, sx1, sy0 + 100), "SCROLLSLIDERV", 1)
    m = skin.mask("SCROLLSLIDERV", "GLYPHMASK")
    gw, gh = glyph_size(m)
    glyph(canvas, (sx0 + (17 - gw) // 2, sy0 + 70 - gh // 2), m, 1)
    paint_section(canvas, skin, (sx0, sy1 - 17, sx1, sy1), "SCROLLBTNBOTTOM", 1)
    for sec, yy, st in (("SCROLLBTNTOP", sy0, 0), ("SCROLLBTNBOTTOM", sy1 - 17, 1)):
        m = skin.mask(sec, "GLYPHMASK")
        gw, gh = glyph_size(m)
        glyph(canvas, (sx0 + (17 - gw) // 2, yy + (17 - gh) // 2), m, st)
    # Right column: combo, check boxes, radio buttons, group box.
    rx = cx0 + 305
    text(canvas, (rx, cy + 8), "Encoding profile", skin, "PANEL", 0)
    paint_section(canvas, skin, (rx, cy + 26, rx + 190, cy + 47), "COMBOBOX", 1)
    paint_section(canvas, skin, (rx + 171, cy + 28, rx + 188, cy + 45), "COMBOBTN", 0)
    m = skin.mask("COMBOBOX", "GLYPHMASK")
    gw, gh = glyph_size(m)
    glyph(canvas, (rx + 171 + (17 - gw) // 2, cy + 26 + (21 - gh) // 2), m, 0)
    text(canvas, (rx + 6, cy + 30), "Apple iPod 320x240 mp4", skin, "EDIT", 1)
    paint_section(canvas, skin, (rx, cy + 58, rx + 190, cy + 160), "GROUPBOX", 0)
    cap = (rx + 8, cy + 52, rx + 62, cy + 66)
    canvas.paste(canvas.crop((rx + 8, cy + 40, rx + 62, cy + 54)), cap[:2])
    text(canvas, (rx + 10, cy + 52), " Options ", skin, "GROUPBOX", 0)
    for i, (key, label, st) in enumerate((("BOXUNCHECKED", "Keep folder", 0), ("BOXCHECKED", "Open when done", 1),
                                          ("BOXGRAYED", "Shut down", 0))):
        m = skin.mask("GLOBALINFO", key)
        gw, gh = glyph_size(m)
        glyph(canvas, (rx + 12, cy + 72 + i * 22), m, st)
        text(canvas, (rx + 18 + gw, cy + 72 + i * 22 + (gh - 13) // 2), label, skin, "CHECKBOX", st)
    for i, (key, st) in enumerate((("RADIOCHECKED", 0), ("RADIOUNCHECKED", 1))):
        m = skin.mask("GLOBALINFO", key)
        gw, gh = glyph_size(m)
        glyph(canvas, (rx + 120, cy + 72 + i * 22), m, st)
        text(canvas, (rx + 126 + gw, cy + 72 + i * 22 + (gh - 13) // 2), ("Fast", "Best")[i], skin, "RADIOBUTTON", st)
    # Tabs and page.
    ty = cy + 170
    paint_section(canvas, skin, (rx, ty + 20, rx + 190, ty + 80), "PAGECONTROL", 0)
    for i, (label, st) in enumerate((("Video", 2), ("Audio", 0), ("Size", 1))):
        x0 = rx + 2 + i * 58
        paint_section(canvas, skin, (x0, ty + (0 if st == 2 else 3), x0 + 56, ty + 21), "TABTOP", st)
        text(canvas, (x0 + 28, ty + 12), label, skin, "TABTOP", st, anchor="mm")
    text(canvas, (rx + 12, ty + 32), "Web page", skin, "WEBBUTTON", 0)
    text(canvas, (rx + 100, ty + 32), "Hot link", skin, "WEBBUTTON", 1)
    # Progress gauge.
    gy = cy + 220
    paint_section(canvas, skin, (cx0 + 10, gy, cx0 + 290, gy + 18), "GAUGE", 0)
    paint_section(canvas, skin, (cx0 + 11, gy + 1, cx0 + 190, gy + 17), "PROGRESSH", 0)
    text(canvas, (cx0 + 150, gy + 9), "64%", skin, "PROGRESSH", 0, anchor="mm")
    # Output folder edit (focused) and buttons.
    ey = cy + 250
    text(canvas, (cx0 + 10, ey), "Output folder", skin, "PANEL", 0)
    paint_section(canvas, skin, (cx0 + 10, ey + 18, cx0 + 290, ey + 39), "EDIT", 1)
    text(canvas, (cx0 + 16, ey + 22), "C:\\Videos\\Converted", skin, "EDIT", 1)
    by = ey + 50
    for i, (label, st) in enumerate((("Add", 0), ("Remove", 1), ("Start", 2))):
        x0 = cx0 + 10 + i * 81
        paint_section(canvas, skin, (x0, by, x0 + 75, by + 25), "BUTTON", st)
        text(canvas, (x0 + 37, by + 12 + (1 if st == 2 else 0)), label, skin, "BUTTON", st, anchor="mm")
    # Popup menu with a selected item and a separator.
    px, py = rx + 20, cy + 280
    pw, ph = 150, 84
    paint_section(canvas, skin, (px, py, px + pw, py + ph), "MAINMENU", 0)
    paint_section(canvas, skin, (px + 3, py + 3, px + 26, py + ph - 3), "ICOLINE", 0)
    paint_section(canvas, skin, (px + 3, py + 4, px + pw - 3, py + 24), "MENUITEM", 1)
    m = skin.mask("GLOBALINFO", "CHECK")
    glyph(canvas, (px + 7, py + 7), m, 1)
    text(canvas, (px + 32, py + 7), "Add folder", skin, "MENUITEM", 1)
    text(canvas, (px + 32, py + 29), "Add file(s)", skin, "MENUITEM", 0)
    dv = skin.mask("DIVIDERV", "BORDERSMASK")
    nine(canvas, (px + 30, py + 50, px + pw - 6, py + 52), dv, 0, None)
    text(canvas, (px + 32, py + 58), "Exit", skin, "MENUITEM", 0)
    # Hint.
    hx, hy = cx0 + 175, ey + 8
    paint_section(canvas, skin, (hx, hy, hx + 110, hy + 22), "HINT", 0)
    text(canvas, (hx + 8, hy + 4), "Converts the list", skin, "HINT", 0)
    # Status bar with panels and the size grip.
    st0 = oy + H - 4 - 22
    paint_section(canvas, skin, (cx0, st0, cx1, oy + H - 4), "STATUSBAR", 0)
    pm = skin.mask("STATUSBAR", "STATUSPANELMASK")
    nine(canvas, (cx0 + 2, st0 + 2, cx0 + 200, st0 + 20), pm, 0, (canvas.crop((cx0 + 2, st0 + 2, cx0 + 200, st0 + 20)), (cx0 + 2, st0 + 2)))
    text(canvas, (cx0 + 8, st0 + 5), "3 files, 1 converted", skin, "STATUSBAR", 0)
    m = skin.mask("GLOBALINFO", "GRIPIMAGE")
    gw, gh = glyph_size(m)
    glyph(canvas, (cx1 - gw, oy + H - 4 - gh), m, 0)
    return canvas


def image_strip(skin, entries, scale=3):
    """The key images enlarged, each state beside the next."""
    tiles = []
    for section, key in entries:
        m = skin.mask(section, key)
        if not m or "jpeg" in m:
            continue
        n = max(m["n"], 1)
        parts = []
        for st in range(n):
            pic, msk = _state_block(m, st)
            bg = Image.new("RGB", pic.size, (200, 200, 200))
            alpha, _ = _keyed_alpha(pic, msk)
            bg.paste(pic, (0, 0), alpha)
            parts.append(bg)
        row = paint.strip(parts) if len({p.size for p in parts}) == 1 else parts[0]
        tiles.append((section + "." + key, row.resize((row.width * scale, row.height * scale), Image.NEAREST)))
    return tiles


KEY_IMAGES = [
    ("GLOBALINFO", "BICONCLOSE"), ("GLOBALINFO", "BICONMAX"), ("GLOBALINFO", "BICONMIN"),
    ("GLOBALINFO", "BICONNORM"), ("GLOBALINFO", "BICONHELP"), ("GLOBALINFO", "SICONCLOSE"),
    ("GLOBALINFO", "BOXCHECKED"), ("GLOBALINFO", "BOXUNCHECKED"), ("GLOBALINFO", "BOXGRAYED"),
    ("GLOBALINFO", "RADIOCHECKED"), ("GLOBALINFO", "RADIOUNCHECKED"), ("GLOBALINFO", "CHECK"),
    ("GLOBALINFO", "GRIPIMAGE"), ("BUTTON", "BORDERSMASK"), ("EDIT", "BORDERSMASK"),
    ("FORMTITLE", "BORDERSMASK"), ("FORM", "BORDERSMASK"), ("SCROLLSLIDERV", "BORDERSMASK"),
    ("SCROLLBTNTOP", "GLYPHMASK"), ("COMBOBOX", "GLYPHMASK"), ("TABTOP", "BORDERSMASK"),
    ("MENUITEM", "BORDERSMASK"), ("HINT", "BORDERSMASK"),
]


def sheet(theme, files, builder=None):
    skin = Skin(files)
    win = mock_window(skin)
    tiles = image_strip(skin, KEY_IMAGES)
    f = _font(False, 10)
    col_w = 300
    y = 8
    positions = []
    x = 0
    for label, im in tiles:
        if y + im.height + 16 > win.height and x == 0:
            x, y = col_w, 8
        positions.append((x, y, label, im))
        y += im.height + 18
    width = win.width + 2 * col_w + 16
    height = max(win.height, y + 8)
    out = Image.new("RGB", (width, height), (236, 236, 236))
    out.paste(win, (0, 0))
    d = ImageDraw.Draw(out)
    for x, y, label, im in positions:
        d.text((win.width + 8 + x, y), label, font=f, fill=(40, 40, 40))
        out.paste(im, (win.width + 8 + x, y + 13))
    d.text((8, win.height - 12), theme["name"], font=_font(True, 10), fill=(255, 255, 255))
    return out
