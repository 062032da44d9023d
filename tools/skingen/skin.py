"""Builds one skin from its theme: the options text and every image.

Sizes follow the windows the library paints: a caption 19 pixels high over a
sizing frame of 4 (the title strip is 23 rows), scroll bars 17 wide, push
buttons about 25 high. Border images are drawn with uniform middle rows and
columns so that the nine-slice painter can tile them to any size.
"""
import glyphs
import paint
import texture
from atlas import MASTER_FILE, SkinImages
from themes import DISABLED_TAB_TEXT, readable, readable_under
from paint import (Sprite, contrast, darken, ellipse, ellipse_ring, intersect, lighten, mix, rect, ring, rrect, shifted,
                   subtract, tcolor, union, vgrad, hgrad, luminance)

CAPTION = 19
FRAME = 4
TITLE_H = CAPTION + FRAME
VERSION = "6.10"
AUTHOR = "Lumetra design"


# ---- options text ----------------------------------------------------------------

class Options:
    def __init__(self):
        self.sections = []

    def section(self, name):
        for n, keys in self.sections:
            if n == name:
                return keys
        keys = {}
        self.sections.append((name, keys))
        return keys

    def text(self):
        lines = []
        for name, keys in self.sections:
            lines.append("[%s]" % name)
            for k, v in keys.items():
                lines.append("%s=%s" % (k, v))
            lines.append("")
        return "\r\n".join(lines).encode("latin-1")


def grad(colours, mode=0):
    """The gradient description of the options file. Two colours: one
    segment; three: two joined segments; four: a glossy step in the middle."""
    if colours is None or isinstance(colours, int):
        return None
    c = list(colours)
    if len(c) == 2:
        segs = [(c[0], c[1], 0)]
    elif len(c) == 3:
        segs = [(c[0], c[1], 50), (c[1], c[2], 0)]
    else:
        segs = [(c[0], c[1], 50), (c[2], c[3], 0)]
    return ";".join("%d;%d;%d;%d;0" % (tcolor(a), tcolor(b), p, mode) for a, b, p in segs)


def mid(colours):
    """The colour at the middle of a face: what text is read against."""
    if isinstance(colours, int):
        return colours
    c = list(colours)
    if len(c) == 4:
        return mix(c[1], c[2], 0.5)
    if len(c) == 3:
        return c[1]
    return mix(c[0], c[1], 0.5)


def ends(colours):
    if isinstance(colours, int):
        return [colours]
    return list(colours)


class SkinBuilder:
    def __init__(self, theme):
        self.t = theme
        self.img = SkinImages()
        self.opts = Options()
        self.checks = []   # (section, state, text colour, face colour, minimum ratio)
        self.hc = theme["high_contrast"]

    # ---- section helpers -----------------------------------------------------------

    def sec(self, name, parent=None):
        s = self.opts.section(name)
        if parent:
            s["PARENTCLASS"] = parent
        return s

    def face(self, s, normal, hot=None, transparency=0, hot_transparency=None, image_percent=0,
             hot_image_percent=None, mode=0):
        """Colour or gradient (mode 0 top to bottom, 1 left to right) of a
        section in the normal and hot states."""
        hot = normal if hot is None else hot
        s["COLOR"] = tcolor(mid(normal))
        s["HOTCOLOR"] = tcolor(mid(hot))
        g, hg = grad(normal, mode), grad(hot, mode)
        s["GRADIENTPERCENT"] = 0 if g is None else 100 - image_percent
        s["GRADIENTDATA"] = g or ""
        hip = image_percent if hot_image_percent is None else hot_image_percent
        s["HOTGRADIENTPERCENT"] = 0 if hg is None else 100 - hip
        s["HOTGRADIENTDATA"] = hg or ""
        s["IMAGEPERCENT"] = image_percent
        s["HOTIMAGEPERCENT"] = hip
        s["TRANSPARENCY"] = transparency
        s["HOTTRANSPARENCY"] = transparency if hot_transparency is None else hot_transparency

    def font(self, s, normal, hot=None, contour=None, hot_contour=None, against=None, hot_against=None,
             ratio=None):
        hot = normal if hot is None else hot
        s["FONTCOLOR"] = tcolor(normal)
        s["HOTFONTCOLOR"] = tcolor(hot)
        for prefix, c in (("TC", contour), ("HOTTC", hot_contour)):
            for side in ("LEFT", "TOP", "RIGHT", "BOTTOM"):
                s[prefix + side] = tcolor(c) if c is not None else -1
        need = ratio or (7.0 if self.hc else 4.5)
        name = next(n for n, k in self.opts.sections if k is s)
        if against is not None:
            self.checks.append((name, 0, normal, mid(against), need, contour))
        if hot_against is not None:
            self.checks.append((name, 1, hot, mid(hot_against), need, hot_contour))

    def fading(self, s, on=True, iterations=6):
        s["FADINGENABLED"] = "TRUE" if on and not self.hc else "FALSE"
        s["FADINGINTERVALIN"] = 12
        s["FADINGINTERVALOUT"] = 18
        s["FADINGITERATIONS"] = iterations

    # ---- shapes ------------------------------------------------------------------------

    @staticmethod
    def top_rounded(w, h, r, rb=0):
        """Rounded top corners of radius r and bottom corners of radius rb."""
        top = intersect(rrect(w, h, (0, 0, w, h + r + 2), r), rect(w, h, (0, 0, w, h)))
        if rb <= 0:
            return top
        bottom = rrect(w, h, (0, -rb - 2, w, h), rb)
        return intersect(top, bottom)

    # =====================================================================================
    # The window frame
    # =====================================================================================

    def frame(self):
        t = self.t
        r = t["radius"]
        rb = min(r, 4)
        wl = max(r + 1, FRAME)
        wt = max(r + 1, FRAME)
        wb = max(rb + 1, FRAME)
        w, h = 2 * wl + 2, wt + wb + 2
        shape = self.top_rounded(w, h, r, rb)
        states = []
        for active in (False, True):
            line = t["frame_line"] if active else mix(t["frame_line"], t["face"], 0.45)
            band = t["frame"] if active else mix(t["frame"], t["face"], 0.45)
            s = Sprite(w, h, shape)
            outer = subtract(shape, self.top_rounded_inset(w, h, r, rb, 1))
            band_cov = subtract(self.top_rounded_inset(w, h, r, rb, 1), self.top_rounded_inset(w, h, r, rb, FRAME))
            s.fill(band, band_cov)
            if not self.hc:
                # A light line inside the band gives the frame some depth.
                s.fill(0xFFFFFF, intersect(band_cov, subtract(self.top_rounded_inset(w, h, r, rb, 1),
                                                                self.top_rounded_inset(w, h, r, rb, 2))), 0.25)
                inner = subtract(self.top_rounded_inset(w, h, r, rb, FRAME - 1), self.top_rounded_inset(w, h, r, rb, FRAME))
                s.fill(darken(band, 0.18), inner, 0.6)
            else:
                s.fill(0xFFFFFF, subtract(self.top_rounded_inset(w, h, r, rb, FRAME - 1),
                                          self.top_rounded_inset(w, h, r, rb, FRAME)))
            s.fill(line, outer)
            states.append(s)
        form = self.sec("FORM")
        self.face(form, t["face"], t["face"])
        form["BORDERSMASK"] = self.img.border(states, (wl, wt, wl, wb))
        self.img.log.append(("FORM", "BORDERSMASK", states))
        self.frame_widths = (wl, wt, wb, r)
        return form

    @staticmethod
    def top_rounded_inset(w, h, r, rb, d):
        rr = max(0, r - d)
        rbb = max(0, rb - d)
        top = intersect(rrect(w, h, (d, d, w - d, h + rr + 2), rr), rect(w, h, (0, 0, w, h - d)))
        if rbb <= 0:
            return intersect(top, rect(w, h, (d, 0, w - d, h - d)))
        return intersect(top, rrect(w, h, (d, -rbb - 2, w - d, h - d), rbb))

    def title(self):
        t = self.t
        wl, wt, wb, r = self.frame_widths
        w, h = 2 * wl + 2, TITLE_H
        shape = intersect(rrect(w, h, (0, 0, w, h + r + 2), r), rect(w, h, (0, 0, w, h)))
        inner_shape = intersect(rrect(w, h, (1, 1, w - 1, h + r + 2), max(0, r - 1)), rect(w, h, (0, 0, w, h)))
        states = []
        for active in (False, True):
            colours = ends(t["title"] if active else t["title_inactive"])
            line = t["frame_line"] if active else mix(t["frame_line"], t["face"], 0.45)
            s = Sprite(w, h, shape)
            s.fill(line, subtract(shape, inner_shape))
            if not self.hc:
                hl = subtract(inner_shape, intersect(rrect(w, h, (2, 2, w - 2, h + r + 2), max(0, r - 2)),
                                                     rect(w, h, (0, 0, w, h))))
                s.fill(0xFFFFFF, intersect(hl, rect(w, h, (0, 0, w, wt))), 0.45 if t["gloss"] else 0.3)
                s.fill(darken(colours[-1], 0.25), rect(w, h, (1, h - 1, w - 1, h)), 0.7)
            else:
                s.fill(0xFFFFFF, rect(w, h, (0, h - 2, w, h)))
            states.append(s)
        ft = self.sec("FORMTITLE")
        pattern = self.title_texture()
        ip = 35 if pattern else 0
        self.face(ft, t["title_inactive"], t["title"], image_percent=ip)
        if pattern:
            ft["PATTERN"] = pattern
            ft["HOTPATTERN"] = pattern
        ft["BORDERSMASK"] = self.img.border(states, (wl, wt, wl, 2 if self.hc else 1))
        self.img.log.append(("FORMTITLE", "BORDERSMASK", states))
        contour = t["fonts_contour"]
        self.font(ft, t["title_text_inactive"], t["title_text"], None, contour,
                  against=t["title_inactive"], hot_against=t["title"])
        return ft

    def title_texture(self):
        t = self.t
        if t["texture"] == "brushed":
            return self.img.texture(texture.brushed(96, TITLE_H, mid(t["title"])))
        return None

    def bar_texture(self):
        """Frosted bars: a small texture of the master bitmap under the bars' gradient."""
        t = self.t
        if t["texture"] != "frost":
            return None
        if not hasattr(self, "_frost"):
            self._frost = self.img.texture(texture.frost(64, mid(t["bar"])))
        return self._frost

    def title_bar(self):
        """The plate behind the caption buttons (a key of the form section)."""
        t = self.t
        if t["caption_shape"] not in ("flat", "orb"):
            return
        # The bar reaches two side slices beyond the buttons: its right one lies
        # under the frame and the button spacing, its left one pads the first
        # button by about as much, so a lone close button sits on a plate of its
        # own size rather than beside an empty slot.
        side = 6
        w, h = 3 * side, TITLE_H
        states = []
        for active in (False, True):
            s = Sprite(w, h)
            # Open to the right, where it runs under the buttons up to the frame's line.
            plate = intersect(rrect(w, h, (1, FRAME, w + 12, h - 2), 5), rect(w, h, (0, 0, w - 1, h)))
            if t["dark"]:
                s.fill(0x000000, plate, 0.22 if active else 0.12)
                s.fill(0xFFFFFF, intersect(subtract(plate, shifted(plate, 0, 1)), rect(w, h, (0, 0, w, h - 3))), 0.10)
            else:
                s.fill(0xFFFFFF, plate, 0.22 if active else 0.15)
                s.fill(0xFFFFFF, subtract(plate, shifted(plate, 1, 1)), 0.35)
            states.append(s)
        self.sec("FORM")["TITLEBAR"] = self.img.border(states, (side, 10, side, 10))
        self.img.log.append(("FORM", "TITLEBAR", states))

    # =====================================================================================
    # Caption buttons
    # =====================================================================================

    def caption_button(self, kind, small=False):
        t = self.t
        shape_kind = t["caption_shape"]
        if shape_kind == "orb":
            w, h = (17, 17) if not small else (14, 14)
        elif shape_kind == "flat":
            w, h = (27, 17) if not small else (21, 14)
        elif shape_kind == "square":
            w, h = (23, 17) if not small else (18, 14)
        else:
            w, h = (25, 17) if not small else (19, 14)
        size = 8 if not small else 6
        stroke = 1.7 if not small else 1.4
        if self.hc:
            stroke += 0.6
        sym = glyphs.symbol(w, h, kind, size, stroke) if kind else None
        title_mid = mid(t["title"])
        states = []
        for state in range(3):
            close = kind == "close"
            if shape_kind == "orb":
                shape = ellipse(w, h, (0, 0, w, h))
                s = Sprite(w, h, shape)
                base = t["close_hot"] if close else t["accent"]
                body = [lighten(base, 0.55), base, darken(base, 0.25)]
                if state == 0:
                    body = [lighten(title_mid, 0.55), lighten(title_mid, 0.1), darken(title_mid, 0.15)] if not close else \
                        [lighten(base, 0.45), mix(base, title_mid, 0.35), darken(base, 0.2)]
                if state == 2:
                    body = [darken(b, 0.2) for b in body]
                s.fill(vgrad(w, h, [(0, body[0]), (0.5, body[1]), (1, body[2])]), shape)
                s.fill(0xFFFFFF, ellipse(w, h, (2.5, 1, w - 2.5, h * 0.55)), 0.55 if state < 2 else 0.3)
                s.fill(darken(t["frame_line"], 0.2), ellipse_ring(w, h, (0, 0, w, h), 1), 0.9)
                glyph_colour = 0xFFFFFF
                if sym is not None:
                    s.fill(darken(body[2], 0.4), shifted(sym, 0, 1), 0.5)
                    s.fill(glyph_colour, sym)
            else:
                r = {"flat": 2, "square": 0, "leaf": 7, "rrect": 4}[shape_kind]
                shape = rrect(w, h, (0, 0, w, h), r)
                s = Sprite(w, h, shape)
                glyph_colour = t["caption_glyph"]
                if shape_kind == "square":
                    # High contrast: a clear white frame; hot and pressed fill yellow and white.
                    if state == 0:
                        s.fill(0x000000, shape)
                    else:
                        s.fill(0xFFE000 if state == 1 else 0xFFFFFF, shape)
                        glyph_colour = 0x000000
                    s.fill(0xFFFFFF if state != 1 else 0xFFE000, ring(w, h, (0, 0, w, h), 0, 2))
                else:
                    if state == 0:
                        if shape_kind == "rrect" or shape_kind == "leaf":
                            # The same mark shows on the active and the inactive
                            # title: where the inactive one is too light for it, the
                            # plate carries the active title's colour under it.
                            if contrast(glyph_colour, mid(t["title_inactive"])) < 3.6:
                                s.fill(darken(title_mid, 0.1), shape, 0.9)
                            else:
                                s.fill(0xFFFFFF if not t["dark"] else 0x000000, shape, 0.14)
                            s.fill(darken(title_mid, 0.3), ring(w, h, (0, 0, w, h), r, 1), 0.35)
                    else:
                        if close:
                            fill = t["close_hot"] if state == 1 else darken(t["close_hot"], 0.2)
                            glyph_colour = 0xFFFFFF
                        elif t["dark"]:
                            fill = lighten(title_mid, 0.18 if state == 1 else 0.05)
                        else:
                            fill = lighten(title_mid, 0.55) if state == 1 else darken(title_mid, 0.12)
                            if t["title_text"] == 0xFFFFFF or t["title_text"] > 0xF00000:
                                fill = lighten(title_mid, 0.25) if state == 1 else darken(title_mid, 0.15)
                        # The mark stands out from the plate's fill.
                        step = 0.0
                        while contrast(glyph_colour, fill) < 3.6 and step < 1.0:
                            step += 0.05
                            fill = darken(fill, 0.05) if luminance(glyph_colour) > 0.4 else lighten(fill, 0.05)
                        s.fill(vgrad(w, h, [(0, lighten(fill, 0.12)), (1, fill)]), shape)
                        s.fill(darken(fill, 0.35), ring(w, h, (0, 0, w, h), r, 1), 0.7)
                        s.fill(0xFFFFFF, intersect(ring(w, h, (1, 1, w - 1, h - 1), max(0, r - 1), 1),
                                                   rect(w, h, (0, 0, w, h // 2))), 0.3)
                if sym is not None:
                    if t["fonts_contour"] is not None and glyph_colour == 0xFFFFFF and state == 0:
                        s.fill(t["fonts_contour"], shifted(sym, 0, 1), 0.55)
                    s.fill(glyph_colour, sym)
            states.append(s)
        return states

    def caption_buttons(self, g):
        for kind, key in (("close", "BICONCLOSE"), ("max", "BICONMAX"), ("min", "BICONMIN"),
                          ("norm", "BICONNORM"), ("help", "BICONHELP")):
            states = self.caption_button(kind)
            g[key] = self.img.glyph(states)
            self.img.log.append(("GLOBALINFO", key, states))
        for kind, key in (("close", "SICONCLOSE"), ("max", "SICONMAX"), ("min", "SICONMIN"),
                          ("norm", "SICONNORM"), ("help", "SICONHELP")):
            states = self.caption_button(kind, small=True)
            g[key] = self.img.glyph(states)
        states = self.caption_button(None)
        g["TITLEBUTTON"] = self.img.glyph(states)

    # =====================================================================================
    # Check boxes, radio buttons, check marks, grip
    # =====================================================================================

    def box(self, n, kind, mark):
        """kind 'box' or 'radio'; mark None, 'check' or 'gray'."""
        t = self.t
        w = h = n
        r = max(1, n // 5) if not self.hc else 1
        states = []
        for state in range(3):
            shape = rrect(w, h, (0, 0, w, h), r) if kind == "box" else ellipse(w, h)
            s = Sprite(w, h, shape)
            line = t["button_line"] if state == 0 else t["button_line_hot"]
            if self.hc:
                face = 0x000000 if state == 0 else (0x000000 if state == 1 else 0x333300)
            elif t["dark"]:
                face = [lighten(t["edit"], 0.08), t["edit"]]
            else:
                face = [0xFFFFFF, darken(t["edit"], 0.06 if state < 2 else 0.14)]
            s.fill(vgrad(w, h, [(0, face[0]), (1, face[1])]) if isinstance(face, list) else face, shape)
            lw = 2 if self.hc else 1
            border = ring(w, h, (0, 0, w, h), r, lw) if kind == "box" else ellipse_ring(w, h, (0, 0, w, h), lw)
            s.fill(line, border)
            if state == 1 and not self.hc:
                glow = ring(w, h, (1, 1, w - 1, h - 1), max(0, r - 1), 1) if kind == "box" else \
                    ellipse_ring(w, h, (1, 1, w - 1, h - 1), 1)
                s.fill(t["accent"], glow, 0.3)
            mark_colour = t["check"] if not (self.hc and state == 2) else 0xFFFFFF
            if mark == "check":
                if kind == "box":
                    s.fill(mark_colour, glyphs.check_mark(w, h, 2.0 if n > 12 else 1.6, (1, 1, w - 1, h - 1)))
                else:
                    d = n * 0.22
                    dot = ellipse(w, h, (d + 0.5, d + 0.5, w - d - 0.5, h - d - 0.5))
                    s.fill(vgrad(w, h, [(0, lighten(mark_colour, 0.25)), (1, mark_colour)]), dot)
            elif mark == "gray":
                d = n * 0.3
                inner = rrect(w, h, (d, d, w - d, h - d), 1) if kind == "box" else ellipse(w, h, (d, d, w - d, h - d))
                s.fill(mark_colour, inner, 0.6)
            states.append(s)
        return states

    def boxes(self, g):
        for key, kind, mark in (("BOXCHECKED", "box", "check"), ("BOXUNCHECKED", "box", None),
                                ("BOXGRAYED", "box", "gray"), ("RADIOCHECKED", "radio", "check"),
                                ("RADIOUNCHECKED", "radio", None), ("RADIOGRAYED", "radio", "gray")):
            states = self.box(15 if not self.hc else 17, kind, mark)
            g[key] = self.img.glyph(states)
            self.img.log.append(("GLOBALINFO", key, states))
        for key, mark in (("SMALLCHECKED", "check"), ("SMALLUNCHECKED", None), ("SMALLGRAYED", "gray")):
            g[key] = self.img.glyph(self.box(11, "box", mark))
        # The check mark of menu items: the normal and the selected item's colours.
        t = self.t
        states = []
        for state in range(3):
            cov = glyphs.check_mark(14, 14, 2.0)
            colour = t["menu_text"] if state == 0 else t["menu_hot_text"]
            states.append(glyphs.solid_sprite(14, 14, colour, cov))
        g["CHECK"] = self.img.glyph(states)

    def grip(self, g):
        t = self.t
        w = h = 14
        dark, light = glyphs.dots_grip(w, h)
        s = Sprite(w, h, union(dark, shifted(light, 0, 0)))
        if not t["dark"] and not self.hc:
            s.fill(0xFFFFFF, shifted(dark, 1, 1), 0.9)
        s.fill(mix(t["text"], t["face"], 0.5) if not self.hc else 0xFFFFFF, dark)
        s.shape = union(dark, shifted(dark, 1, 1))
        # A bitmap of its own: three equal states over their opacity picture.
        g["GRIPIMAGE"] = self.img.own("Grip.bmp", [s, s, s], True, 2)
        self.img.log.append(("GLOBALINFO", "GRIPIMAGE", [s]))

    # =====================================================================================
    # Buttons
    # =====================================================================================

    def button_border(self, r, line, line_hot, line_pressed=None, flat_normal=False, width=1, n=None):
        """Three states of a push-button frame: normal, hot, pressed. The face
        itself comes from the section's gradient; the frame adds the outline,
        a light inner edge and, pressed, a shade."""
        t = self.t
        b = max(r + 1, width + 2)
        w = h = 2 * b + 2
        line_pressed = line_hot if line_pressed is None else line_pressed
        states = []
        for state in range(3):
            shape = rrect(w, h, (0, 0, w, h), r)
            s = Sprite(w, h, shape)
            colour = (line, line_hot, line_pressed)[state]
            if flat_normal and state == 0:
                states.append(s)
                continue
            s.fill(colour, ring(w, h, (0, 0, w, h), r, width))
            if self.hc and state == 2:
                # Pressed: a black ring inside the outline tells it from hot.
                s.fill(0x000000, ring(w, h, (width, width, w - width, h - width), max(0, r - width), 1))
            if not self.hc:
                inner = ring(w, h, (width, width, w - width, h - width), max(0, r - width), 1)
                if state < 2:
                    s.fill(0xFFFFFF, intersect(inner, rect(w, h, (0, 0, w, b))), 0.55 if not t["dark"] else 0.10)
                    s.fill(0x000000, intersect(inner, rect(w, h, (0, h - b, w, h))), 0.05 if not t["dark"] else 0.15)
                else:
                    s.fill(0x000000, intersect(inner, rect(w, h, (0, 0, w, b))), 0.18)
                    s.fill(0x000000, subtract(shape, ring(w, h, (0, 0, w, h), r, width)), 0.08)
            states.append(s)
        return states, (b, b, b, b)

    def buttons(self):
        t = self.t
        r = t["button_radius"]
        width = 2 if self.hc else 1
        states, widths = self.button_border(r, t["button_line"], t["button_line_hot"],
                                            darken(t["button_line_hot"], 0.15) if not self.hc else 0xFFE000,
                                            width=width)
        btn = self.sec("BUTTON")
        self.face(btn, t["button"], t["button_hot"])
        if t["name"] == "Ember":
            # A bitmap file of its own: three states over their opacity mask.
            btn["BORDERSMASK"] = self.img.bmp_file("Button.bmp", self.button_border_large(r))
        else:
            btn["BORDERSMASK"] = self.img.border(states, widths)
        self.img.log.append(("BUTTON", "BORDERSMASK", states))
        self.font(btn, t["button_text"], t["button_text_hot"], against=t["button"], hot_against=t["button_hot"])
        btn["SHOWFOCUS"] = "TRUE"
        self.fading(btn)
        self.button_states = states

        sp = self.sec("SPEEDBUTTON", "BUTTON")
        sp["BORDERSMASK"] = self.img.border(states, widths)
        sps = self.sec("SPEEDBUTTON_SMALL", "SPEEDBUTTON")
        small, swidths = self.button_border(min(r, 2), t["button_line"], t["button_line_hot"],
                                            darken(t["button_line_hot"], 0.15) if not self.hc else 0xFFE000,
                                            width=width)
        sps["BORDERSMASK"] = self.img.border(small, swidths)

        # Tool buttons are flat until the mouse is over them.
        tb = self.sec("TOOLBUTTON", "BUTTON")
        self.face(tb, t["button"], t["button_hot"], transparency=100, hot_transparency=0)
        flat, fwidths = self.button_border(r, t["button_line"], t["button_line_hot"],
                                           darken(t["button_line_hot"], 0.15) if not self.hc else 0xFFE000,
                                           flat_normal=True, width=width)
        tb["BORDERSMASK"] = self.img.border(flat, fwidths)
        self.font(tb, t["text"], t["button_text_hot"], against=t["face"], hot_against=t["button_hot"])
        self.fading(tb)

        ud = self.sec("UPDOWNBTN", "BUTTON")
        ud["BORDERSMASK"] = self.img.border(small, swidths)

        cb = self.sec("COMBOBTN", "BUTTON")
        self.face(cb, t["button"], t["button_hot"])
        cbs, cbw = self.button_border(min(r, 2), mix(t["edit_line"], t["edit"], 0.3), t["button_line_hot"],
                                      darken(t["button_line_hot"], 0.15) if not self.hc else 0xFFE000,
                                      flat_normal=False, width=width)
        cb["BORDERSMASK"] = self.img.border(cbs, cbw)

        web = self.sec("WEBBUTTON")
        self.face(web, t["face"], t["face"], transparency=100)
        self.font(web, t["link"], t["link_hot"], against=t["face"], hot_against=t["face"])

    def button_border_large(self, r):
        """Button frame drawn on a larger state, for a value that names a
        bitmap (its border widths are a third of a state)."""
        t = self.t
        b = max(r + 1, 3)
        w = h = 3 * b
        states = []
        for state in range(3):
            shape = rrect(w, h, (0, 0, w, h), r)
            s = Sprite(w, h, shape)
            colour = (t["button_line"], t["button_line_hot"], darken(t["button_line_hot"], 0.15))[state]
            s.fill(colour, ring(w, h, (0, 0, w, h), r, 1))
            inner = ring(w, h, (1, 1, w - 1, h - 1), max(0, r - 1), 1)
            if state < 2:
                s.fill(0xFFFFFF, intersect(inner, rect(w, h, (0, 0, w, b))), 0.6)
                s.fill(0x7A3A10, intersect(inner, rect(w, h, (0, h - b, w, h))), 0.10)
            else:
                s.fill(0x000000, intersect(inner, rect(w, h, (0, 0, w, b))), 0.18)
                s.fill(0x000000, subtract(shape, ring(w, h, (0, 0, w, h), r, 1)), 0.08)
            states.append(s)
        return states

    # =====================================================================================
    # Edits and lists
    # =====================================================================================

    def edits(self):
        t = self.t
        r = 3 if not self.hc else 0
        width = 2 if self.hc else 1
        b = max(r + 1, 3)
        w = h = 2 * b + 2
        states = []
        for state in range(3):
            shape = rrect(w, h, (0, 0, w, h), r)
            s = Sprite(w, h, shape)
            line = t["edit_line"] if state == 0 else t["edit_focus"]
            s.fill(line, ring(w, h, (0, 0, w, h), r, width))
            if not self.hc:
                inner = ring(w, h, (1, 1, w - 1, h - 1), max(0, r - 1), 1)
                if state == 0:
                    s.fill(0x000000, intersect(inner, rect(w, h, (0, 0, w, b))), 0.07 if not t["dark"] else 0.3)
                else:
                    s.fill(t["edit_focus"], inner, 0.25)
            states.append(s)
        ed = self.sec("EDIT")
        hot_edit = t["edit"] if self.hc or t["dark"] else lighten(t["edit"], 0.0)
        self.face(ed, t["edit"], hot_edit)
        ed["BORDERSMASK"] = self.img.border(states, (b, b, b, b))
        self.img.log.append(("EDIT", "BORDERSMASK", states))
        self.font(ed, t["edit_text"], t["edit_text"], against=t["edit"], hot_against=hot_edit)
        self.fading(ed, iterations=4)

        cb = self.sec("COMBOBOX", "EDIT")
        arrow = []
        for state in range(3):
            cov = glyphs.chevron(11, 11, "down", 7, 1.7 if not self.hc else 2.4)
            # Hot and pressed, the button takes the accent: in high contrast
            # the arrow turns dark on it, as the scroll bars' arrows do.
            colour = (t["arrow"], t["arrow_hot"], t["accent"] if not self.hc else t["arrow_hot"])[state]
            if not self.hc:
                under = mid(t["button"]) if state == 0 else mid(t["button_hot"])
                colour = readable(colour, darken(under, 0.1) if state == 2 else under, 3.6)
            arrow.append(glyphs.solid_sprite(11, 11, colour, cov))
        cb["GLYPHMASK"] = self.img.glyph(arrow)
        self.img.log.append(("COMBOBOX", "GLYPHMASK", arrow))

        # Column headers of lists.
        hw = 14
        hh = 14
        hstates = []
        for state in range(3):
            s = Sprite(hw, hh)
            sep = rect(hw, hh, (hw - 1, 2, hw, hh - 2))
            s.fill(mix(t["edit_line"], t["edit"], 0.2), sep)
            if not self.hc and not t["dark"]:
                s.fill(0xFFFFFF, rect(hw, hh, (hw - 2, 2, hw - 1, hh - 2)), 0.8)
            s.fill(t["edit_line"] if state == 0 else t["accent"], rect(hw, hh, (0, hh - (1 if state == 0 else 2), hw, hh)))
            if state == 2:
                s.fill(0x000000, rect(hw, hh, (0, 0, hw, hh - 2)), 0.06)
            hstates.append(s)
        ch = self.sec("COLHEADER")
        header = t["header"]
        header_hot = [lighten(header[0], 0.3), mix(header[1], t["accent"], 0.08)] if not self.hc else 0xFFE000
        self.face(ch, header, header_hot)
        if t["name"] in ("Ironstone", "Fern"):
            ch["BORDERSMASK"] = self.img.hash_border(hstates, bw=3)
        else:
            ch["BORDERSMASK"] = self.img.border(hstates, (3, 3, 3, 3))
        self.font(ch, t["text"], t["text"] if not self.hc else 0x000000, against=header, hot_against=header_hot)
        self.fading(ch, iterations=4)

    # =====================================================================================
    # Scroll bars
    # =====================================================================================

    def scroll(self):
        t = self.t
        hc = self.hc
        # Arrow buttons: a soft rounded plate that shows when hot or pressed.
        r = 3 if not hc else 0
        b = 5
        w = h = 2 * b + 2
        plates = []
        for state in range(3):
            shape = rrect(w, h, (1, 1, w - 1, h - 1), r)
            s = Sprite(w, h)
            if state == 0:
                if hc:
                    s.fill(0xFFFFFF, ring(w, h, (1, 1, w - 1, h - 1), 0, 1))
            else:
                colour = t["thumb_hot"] if state == 1 else darken(t["thumb_hot"], 0.2)
                if hc:
                    colour = 0xFFE000 if state == 1 else 0xFFFFFF
                s.fill(colour, shape, 0.35 if not hc else 1.0)
                s.fill(colour, ring(w, h, (1, 1, w - 1, h - 1), r, 1), 0.8 if not hc else 1.0)
            plates.append(s)
        arrows = {}
        for name, direction in (("SCROLLBTNTOP", "up"), ("SCROLLBTNBOTTOM", "down"),
                                ("SCROLLBTNLEFT", "left"), ("SCROLLBTNRIGHT", "right")):
            states = []
            for state in range(3):
                cov = glyphs.triangle(9, 9, direction, 7) if hc else glyphs.chevron(9, 9, direction, 6, 1.6)
                colour = t["arrow"] if state == 0 else (t["arrow_hot"] if not hc else 0x000000)
                if state == 2 and not hc:
                    colour = darken(t["arrow_hot"], 0.2)
                if state > 0 and not hc:
                    # The arrow stands out from its hot or pressed plate.
                    plate = t["thumb_hot"] if state == 1 else darken(t["thumb_hot"], 0.2)
                    colour = readable(colour, mix(t["track"], plate, 0.35), 3.6)
                states.append(glyphs.solid_sprite(9, 9, colour, cov))
            arrows[name] = states
        track_pattern = self.img.texture(self.track_texture(False), 0)
        track_pattern_v = self.img.texture(self.track_texture(True), 0)
        for name in ("SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT"):
            s = self.sec(name)
            self.face(s, t["track"], t["track"], image_percent=0)
            s["BORDERSMASK"] = self.img.border(plates, (b, b, b, b))
            s["GLYPHMASK"] = self.img.glyph(arrows[name])
            vertical = name in ("SCROLLBTNTOP", "SCROLLBTNBOTTOM")
            s["PATTERN"] = track_pattern_v if vertical else track_pattern
            s["HOTPATTERN"] = track_pattern_v if vertical else track_pattern
            self.font(s, t["arrow"], t["arrow_hot"])
        self.img.log.append(("SCROLLBTNTOP", "GLYPHMASK", arrows["SCROLLBTNTOP"]))
        self.img.log.append(("SCROLLBTNTOP", "BORDERSMASK", plates))

        # Thumbs: a pill inset from the bar's edges, with ridges in the middle.
        for name, vertical in (("SCROLLSLIDERV", True), ("SCROLLSLIDERH", False)):
            tb = 7
            tw = th = 2 * tb + 2
            states = []
            for state in range(3):
                box = (3, 1, tw - 3, th - 1) if vertical else (1, 3, tw - 1, th - 3)
                if hc:
                    box = (2, 1, tw - 2, th - 1) if vertical else (1, 2, tw - 1, th - 2)
                shape = rrect(tw, th, box, 4 if not hc else 0)
                s = Sprite(tw, th)
                colour = (t["thumb"], t["thumb_hot"], darken(t["thumb_hot"], 0.2))[state]
                if hc:
                    colour = (0xFFFFFF, 0xFFE000, 0xFFE000)[state]
                if t["gloss"]:
                    grad_img = (hgrad if vertical else vgrad)(tw, th, [(0, lighten(colour, 0.45)), (0.5, lighten(colour, 0.15)),
                                                                       (0.51, colour), (1, darken(colour, 0.1))])
                    s.fill(grad_img, shape)
                else:
                    s.fill(colour, shape)
                s.fill(darken(colour, 0.25), ring(tw, th, box, 4 if not hc else 0, 1), 0.6 if not hc else 0.0)
                states.append(s)
            grip = []
            for state in range(3):
                dark, light = glyphs.grip_lines(9, 9, vertical, 3, 5)
                g = Sprite(9, 9, union(dark, light))
                base = (t["thumb"], t["thumb_hot"], darken(t["thumb_hot"], 0.2))[state]
                if not hc:
                    g.fill(lighten(base, 0.5), light, 0.8)
                    g.fill(darken(base, 0.35), dark)
                else:
                    g.fill(0x000000, dark)
                grip.append(g)
            s = self.sec(name)
            self.face(s, t["thumb"], t["thumb_hot"], transparency=100, hot_transparency=100)
            s["BORDERSMASK"] = self.img.border(states, (tb, tb, tb, tb))
            s["GLYPHMASK"] = self.img.glyph(grip)
            self.img.log.append((name, "BORDERSMASK", states))
        # Channels on both sides of the thumb.
        for name, vertical in (("SCROLLBAR1H", False), ("SCROLLBAR2H", False), ("SCROLLBAR1V", True),
                               ("SCROLLBAR2V", True)):
            cb = 4
            cw = ch = 2 * cb + 2
            states = []
            for state in range(3):
                s = Sprite(cw, ch)
                edge = rect(cw, ch, (0, 0, 1, ch)) if vertical else rect(cw, ch, (0, 0, cw, 1))
                s.fill(darken(t["track"], 0.12) if not hc else 0xFFFFFF, edge, 0.6 if not hc else 1.0)
                if state == 2:
                    s.fill(t["accent"], rect(cw, ch, (0, 0, cw, ch)), 0.12 if not hc else 0.0)
                states.append(s)
            s = self.sec(name)
            self.face(s, t["track"], t["track"], image_percent=60)
            s["BORDERSMASK"] = self.img.border(states, (cb, cb, cb, cb))
            s["PATTERN"] = track_pattern_v if vertical else track_pattern
            s["HOTPATTERN"] = track_pattern_v if vertical else track_pattern

    def track_texture(self, vertical):
        t = self.t
        n = 16
        if self.hc:
            return paint.vgrad(n, n, 0x000000)
        a, b = lighten(t["track"], 0.25) if not t["dark"] else lighten(t["track"], 0.05), t["track"]
        if vertical:
            return hgrad(n, n, [(0, b), (0.5, a), (1, b)])
        return vgrad(n, n, [(0, b), (0.5, a), (1, b)])

    # =====================================================================================
    # Menus and hints
    # =====================================================================================

    def menus(self):
        t = self.t
        hc = self.hc
        # Popup menu window: a rounded frame whose corners are cut away.
        r = 5 if not hc else 0
        b = 6
        w = h = 2 * b + 2
        shape = rrect(w, h, (0, 0, w, h), r)
        s = Sprite(w, h, shape)
        s.fill(t["menu_line"], ring(w, h, (0, 0, w, h), r, 1 if not hc else 2))
        if not hc:
            s.fill(0xFFFFFF if not t["dark"] else 0x000000,
                   ring(w, h, (1, 1, w - 1, h - 1), max(0, r - 1), 1), 0.6 if not t["dark"] else 0.3)
        mm = self.sec("MAINMENU")
        self.face(mm, t["menu"], t["menu"])
        mm["BORDERSMASK"] = self.img.border([s], (b, b, b, b), bw=3)
        self.img.log.append(("MAINMENU", "BORDERSMASK", [s]))
        self.font(mm, t["menu_text"], t["menu_text"], against=t["menu"])

        # The highlight of a selected item: a rounded pill (painted in state 1 only).
        r2 = 3 if not hc else 0
        b2 = 4
        w2 = h2 = 2 * b2 + 2
        pill = []
        for state in range(2):
            shape = rrect(w2, h2, (0, 0, w2, h2), r2)
            s = Sprite(w2, h2, shape)
            if state == 1:
                s.fill(t["menu_hot_line"], ring(w2, h2, (0, 0, w2, h2), r2, 1))
                if not hc and not t["dark"]:
                    s.fill(0xFFFFFF, intersect(ring(w2, h2, (1, 1, w2 - 1, h2 - 1), max(0, r2 - 1), 1),
                                               rect(w2, h2, (0, 0, w2, b2))), 0.5)
            pill.append(s)
        mi = self.sec("MENUITEM")
        hot = t["menu_hot"]
        hot_face = [lighten(hot, 0.25), hot] if not hc and not t["dark"] else hot
        self.face(mi, t["menu"], hot_face, transparency=100, hot_transparency=0)
        mi["BORDERSMASK"] = self.img.border(pill, (b2, b2, b2, b2))
        self.img.log.append(("MENUITEM", "BORDERSMASK", pill))
        self.font(mi, t["menu_text"], t["menu_hot_text"], against=t["menu"], hot_against=hot_face)

        ml = self.sec("MENULINE")
        frost = self.bar_texture()
        self.face(ml, t["bar"], t["bar"], image_percent=30 if frost else 0)
        if frost:
            ml["PATTERN"] = frost
            ml["HOTPATTERN"] = frost
        self.font(ml, t["menu_text"], t["menu_hot_text"], against=t["bar"], hot_against=hot_face)
        lw = lh = 6
        line = Sprite(lw, lh)
        line.fill(darken(t["bar"][-1], 0.12) if not hc else 0xFFFFFF, rect(lw, lh, (0, lh - 1, lw, lh)))
        ml["BORDERSMASK"] = self.img.border([line], (2, 2, 2, 2))

        ico = self.sec("ICOLINE")
        ico_face = t["icoline"]
        self.face(ico, [lighten(ico_face, 0.2), ico_face] if not hc else ico_face, None)
        iw, ih = 6, 6
        sep = Sprite(iw, ih)
        sep.fill(mix(t["menu_line"], t["menu"], 0.5) if not hc else 0xFFFFFF, rect(iw, ih, (iw - 1, 0, iw, ih)))
        ico["BORDERSMASK"] = self.img.border([sep], (2, 2, 2, 2))
        self.font(ico, t["menu_text"], t["menu_text"])

        # The strip down the left of a popup menu that a program may show with
        # an upright caption: a band of the accent, darker towards the bottom
        # where the caption starts.
        ex = self.sec("EXTRALINE")
        strip = t["accent"] if hc else [lighten(t["accent"], 0.1), darken(t["accent"], 0.3)]
        self.face(ex, strip, strip)
        self.font(ex, readable(t["accent_text"], mid(strip), 7.0 if hc else 4.6), None, against=strip)

        # Separator lines: DIVIDERV across menus, DIVIDER upright in tool and status bars.
        dw, dh = 18, 2
        div = Sprite(dw, dh)
        fade = hgrad(dw, dh, [(0, t["menu"]), (0.3, mix(t["menu_line"], t["menu"], 0.3)),
                              (0.7, mix(t["menu_line"], t["menu"], 0.3)), (1, t["menu"])])
        if hc:
            fade = hgrad(dw, dh, 0xFFFFFF)
        div.fill(fade, rect(dw, dh, (0, 0, dw, 1)))
        if not hc and not t["dark"]:
            div.fill(0xFFFFFF, rect(dw, dh, (0, 1, dw, 2)), 0.9)
        dv = self.sec("DIVIDERV")
        self.face(dv, t["menu"], t["menu"], transparency=100)
        if t["name"] in ("Porcelain", "Ember"):
            dv["BORDERSMASK"] = self.img.hash_border([div], bw=0)
        else:
            dv["BORDERSMASK"] = self.img.border([div], (6, 1, 6, 1))
        dw2, dh2 = 2, 18
        div2 = Sprite(dw2, dh2)
        fade2 = vgrad(dw2, dh2, [(0, t["face"]), (0.3, mix(t["button_line"], t["face"], 0.3)),
                                 (0.7, mix(t["button_line"], t["face"], 0.3)), (1, t["face"])])
        if hc:
            fade2 = vgrad(dw2, dh2, 0xFFFFFF)
        div2.fill(fade2, rect(dw2, dh2, (0, 0, 1, dh2)))
        if not hc and not t["dark"]:
            div2.fill(0xFFFFFF, rect(dw2, dh2, (1, 0, 2, dh2)), 0.9)
        d = self.sec("DIVIDER")
        self.face(d, t["face"], t["face"], transparency=100)
        d["BORDERSMASK"] = self.img.border([div2], (1, 6, 1, 6))

    def hint(self):
        t = self.t
        hc = self.hc
        r = 4 if not hc else 0
        hb = 5
        w = h = 3 * hb
        shape = rrect(w, h, (0, 0, w, h), r)
        states = []
        for state in range(3):
            s = Sprite(w, h, shape)
            s.fill(t["hint_line"] if not hc else 0xFFE000, ring(w, h, (0, 0, w, h), r, 1 if not hc else 2))
            if not hc:
                s.fill(0xFFFFFF if not t["dark"] else 0x000000,
                       ring(w, h, (1, 1, w - 1, h - 1), max(0, r - 1), 1), 0.5 if not t["dark"] else 0.25)
            states.append(s)
        hs = self.sec("HINT")
        self.face(hs, t["hint"], t["hint"], transparency=8 if t["gloss"] else 0)
        if t["name"] in ("Fern", "Glacier"):
            hs["BORDERSMASK"] = self.img.bmp_file("Hint.bmp", states)
        else:
            hs["BORDERSMASK"] = self.img.border(states, (hb, hb, hb, hb))
        self.img.log.append(("HINT", "BORDERSMASK", states))
        self.font(hs, t["hint_text"], t["hint_text"], against=t["hint"], hot_against=t["hint"])
        hs["SHADOWENABLED"] = "TRUE"
        hs["SHADOWCOLOR"] = tcolor(0x000000)
        hs["SHADOWOFFSET"] = 3
        hs["SHADOWBLUR"] = 4
        hs["SHADOWTRANSPARENCY"] = 70

    # =====================================================================================
    # Panels, bars, groups
    # =====================================================================================

    def panels(self):
        t = self.t
        hc = self.hc
        # Raised panel: a light upper edge and a darker lower one.
        b = 3
        w = h = 2 * b + 2
        raised = Sprite(w, h)
        sunken = Sprite(w, h)
        if hc:
            raised.fill(0xFFFFFF, ring(w, h, (0, 0, w, h), 0, 1))
            sunken.fill(0xFFFFFF, ring(w, h, (0, 0, w, h), 0, 2))
        else:
            edge = t["button_line"]
            raised.fill(mix(edge, t["face"], 0.5), ring(w, h, (0, 0, w, h), 0, 1))
            raised.fill(0xFFFFFF if not t["dark"] else lighten(t["face"], 0.2),
                        intersect(ring(w, h, (1, 1, w - 1, h - 1), 0, 1), rect(w, h, (0, 0, w - 2, h - 2))),
                        0.8 if not t["dark"] else 0.4)
            sunken.fill(mix(edge, t["face"], 0.3), ring(w, h, (0, 0, w, h), 0, 1))
            sunken.fill(0x000000, intersect(ring(w, h, (1, 1, w - 1, h - 1), 0, 1), rect(w, h, (0, 0, w - 2, h - 2))),
                        0.08 if not t["dark"] else 0.3)
        p = self.sec("PANEL")
        self.face(p, t["face"], t["face"])
        p["BORDERSMASK"] = self.img.border([raised], (b, b, b, b))
        self.font(p, t["text"], t["text"], against=t["face"])
        pl = self.sec("PANEL_LOW", "PANEL")
        low = t["face_shade"] if not hc else 0x000000
        self.face(pl, low, low)
        if t["name"] in ("Ironstone", "Beacon"):
            pl["BORDERSMASK"] = self.img.bmp_file("PanelLow.bmp", [sunken] * 3)
        else:
            pl["BORDERSMASK"] = self.img.border([sunken], (b, b, b, b))
        self.font(pl, t["text"], t["text"], against=low)

        # Group box frame: rounded, with the caption area left to the control.
        # Square where bracket ornaments sit on the corners.
        r = 0 if hc or t.get("corner_brackets") else 5
        gb = 6
        gw = gh = 2 * gb + 2
        frame = Sprite(gw, gh, rrect(gw, gh, (0, 0, gw, gh), r))
        frame.fill(mix(t["button_line"], t["face"], 0.35) if not hc else 0xFFFFFF, ring(gw, gh, (0, 0, gw, gh), r, 1))
        if not hc and not t["dark"]:
            frame.fill(0xFFFFFF, ring(gw, gh, (1, 1, gw - 1, gh - 1), max(0, r - 1), 1), 0.7)
        g = self.sec("GROUPBOX")
        self.face(g, t["face"], t["face"], transparency=100)
        g["BORDERSMASK"] = self.img.border([frame], (gb, gb, gb, gb))
        self.font(g, t["text"], t["text"], against=t["face"])
        if t.get("corner_brackets"):
            self.brackets(g)

        for name in ("CHECKBOX", "RADIOBUTTON"):
            s = self.sec(name)
            self.face(s, t["face"], t["face"], transparency=100)
            self.font(s, t["text"], t["text"], against=t["face"], hot_against=t["face"])
            self.fading(s, iterations=4)
        ts = self.sec("TABSHEET")
        self.face(ts, t["panel"], t["panel"])
        self.font(ts, t["text"], t["text"], against=t["panel"])
        md = self.sec("MDIAREA")
        self.face(md, t["mdi"], t["mdi"])

        bar = t["bar"]
        frost = self.bar_texture()
        for name in ("TOOLBAR", "BAR"):
            s = self.sec(name)
            self.face(s, bar, bar, image_percent=30 if frost else 0)
            if frost:
                s["PATTERN"] = frost
                s["HOTPATTERN"] = frost
            self.font(s, t["text"], t["text"], against=bar)
            line = Sprite(6, 6)
            line.fill(darken(bar[-1], 0.1) if not hc else 0xFFFFFF, rect(6, 6, (0, 5, 6, 6)))
            if not hc and not t["dark"]:
                line.fill(0xFFFFFF, rect(6, 6, (0, 0, 6, 1)), 0.8)
            s["BORDERSMASK"] = self.img.border([line], (2, 2, 2, 2))
        bt = self.sec("BARTITLE")
        self.face(bt, t["title_inactive"], t["title"])
        self.font(bt, t["title_text_inactive"], t["title_text"], None, t["fonts_contour"],
                  against=t["title_inactive"], hot_against=t["title"])
        # The title of a month calendar, with the calendar's arrows on it:
        # flat web buttons, written in the link colours. Where those do not
        # read on the skin's title colours, the colours move (lighter under
        # dark links, darker under light ones) until they do; the title's
        # text is then the body text where the title's own no longer reads.
        need = 7.6 if hc else 5.2
        title = readable_under(readable_under(t["title"], t["link"], need), t["link_hot"], need)
        own = min(contrast(t["title_text"], c) for c in title) >= need
        title_text = t["title_text"] if own else t["text"]
        contour = t["fonts_contour"] if own else None
        db = self.sec("DRAGBAR")
        self.face(db, title, title)
        self.font(db, title_text, title_text, contour, contour, against=title, hot_against=title)
        for state, link in enumerate((t["link"], t["link_hot"])):
            self.checks.append(("WEBBUTTON on DRAGBAR", state, link, mid(title), 7.0 if hc else 4.5, None))
        sp = self.sec("SPLITTER")
        self.face(sp, t["face"], mix(t["accent"], t["face"], 0.6) if not hc else 0xFFE000)

        st = self.sec("STATUSBAR")
        status = [lighten(bar[-1], 0.1), bar[-1]] if not hc else 0x000000
        self.face(st, status, status)
        self.font(st, t["text"], t["text"], against=status)
        top = Sprite(6, 6)
        top.fill(darken(bar[-1], 0.15) if not hc else 0xFFFFFF, rect(6, 6, (0, 0, 6, 1)))
        if not hc and not t["dark"]:
            top.fill(0xFFFFFF, rect(6, 6, (0, 1, 6, 2)), 0.8)
        st["BORDERSMASK"] = self.img.border([top], (2, 2, 2, 2))
        pm = Sprite(8, 8, rrect(8, 8, (0, 0, 8, 8), 2 if not hc else 0))
        pm.fill(mix(t["button_line"], t["face"], 0.45) if not hc else 0xFFFFFF, ring(8, 8, (0, 0, 8, 8), 2 if not hc else 0, 1))
        if not hc:
            pm.fill(0x000000, rect(8, 8, (1, 1, 7, 7)), 0.03)
        st["STATUSPANELMASK"] = self.img.border([pm], (3, 3, 3, 3))

    def brackets(self, s):
        """Small bracket ornaments over the four corners of a frame."""
        t = self.t
        n = 9
        base = Sprite(n, n)
        arm = union(rect(n, n, (0, 0, n, 2)), rect(n, n, (0, 0, 2, n)))
        base.shape = union(arm, shifted(arm, 1, 1))
        base.fill(lighten(t["accent"], 0.6), shifted(arm, 1, 1), 0.8)
        base.fill(t["accent"], arm)
        from PIL import Image
        for key, ops in (("IMGTOPLEFT", ()), ("IMGTOPRIGHT", (Image.FLIP_LEFT_RIGHT,)),
                         ("IMGBTMLEFT", (Image.FLIP_TOP_BOTTOM,)),
                         ("IMGBTMRIGHT", (Image.FLIP_LEFT_RIGHT, Image.FLIP_TOP_BOTTOM))):
            c = base.copy()
            for op in ops:
                c.rgba = c.rgba.transpose(op)
                c.shape = c.shape.transpose(op)
            s[key] = self.img.glyph([c])
            self.img.log.append((next(n for n, k in self.opts.sections if k is s), key, [c]))

    # =====================================================================================
    # Gauges, progress, tabs, page controls, track bars
    # =====================================================================================

    def progress(self):
        t = self.t
        hc = self.hc
        r = 3 if not hc else 0
        b = 4
        w = h = 2 * b + 2
        frame = Sprite(w, h, rrect(w, h, (0, 0, w, h), r))
        frame.fill(t["edit_line"] if not hc else 0xFFFFFF, ring(w, h, (0, 0, w, h), r, 1 if not hc else 2))
        if not hc:
            frame.fill(0x000000, intersect(ring(w, h, (1, 1, w - 1, h - 1), max(0, r - 1), 1), rect(w, h, (0, 0, w, b))),
                       0.08 if not t["dark"] else 0.3)
        gauge = self.sec("GAUGE")
        self.face(gauge, t["edit"] if not t["dark"] else t["track"], None)
        gauge["BORDERSMASK"] = self.img.border([frame], (b, b, b, b))
        self.font(gauge, t["text"], t["text"], against=t["edit"] if not t["dark"] else t["track"])
        # The gauge's text runs across its bar too.
        for c in ends(t["progress"]):
            self.checks.append(("GAUGE", 0, t["text"], c, 7.0 if hc else 4.5, None))

        fill = Sprite(w, h, rrect(w, h, (0, 0, w, h), r))
        if not hc:
            fill.fill(0xFFFFFF, intersect(ring(w, h, (1, 1, w - 1, h - 1), max(0, r - 1), 1), rect(w, h, (0, 0, w, b))), 0.35)
            fill.fill(darken(t["accent"], 0.3), ring(w, h, (0, 0, w, h), r, 1), 0.6)
        prog = t["progress"] if not hc else t["progress"][0]
        for name, mode in (("PROGRESSH", 0), ("PROGRESSV", 1)):
            s = self.sec(name)
            self.face(s, prog, prog, mode=mode)
            if hc:
                # A dark bar under the white text, edged in yellow along its
                # length; its growing end stays open, so no line runs through
                # the text there.
                fill = Sprite(w, h)
                sides = (rect(w, h, (0, 0, w, 2)), rect(w, h, (0, h - 2, w, h))) if mode == 0 else \
                    (rect(w, h, (0, 0, 2, h)), rect(w, h, (w - 2, 0, w, h)))
                for side in sides:
                    fill.fill(0xFFE000, side)
            s["BORDERSMASK"] = self.img.border([fill], (b, b, b, b))
            contour = t["fonts_contour"] if not hc and paint.luminance(t["accent_text"]) > 0.5 else None
            self.font(s, t["accent_text"], t["accent_text"], contour, contour)

    def tabs(self):
        t = self.t
        hc = self.hc
        r = 4 if not hc else 0
        b = 5
        w = h = 2 * b + 2
        top_states = []
        for state in range(3):
            shape = intersect(rrect(w, h, (0, 0, w, h + r + 2), r), rect(w, h, (0, 0, w, h)))
            s = Sprite(w, h, shape)
            line = t["button_line"] if state < 2 else mix(t["button_line"], t["accent"], 0.3)
            # High contrast: hot and selected tabs stay black (a disabled tab's
            # grey caption reads on black) with a yellow outline, thicker when selected.
            lw = 1 if not hc else (1, 2, 3)[state]
            if hc:
                line = 0xFFFFFF if state == 0 else 0xFFE000
            outline = subtract(shape, intersect(rrect(w, h, (lw, lw, w - lw, h + r + 2), max(0, r - lw)),
                                                rect(w, h, (0, 0, w, h))))
            s.fill(line, outline)
            if state == 2 and not hc:
                s.fill(t["accent"], intersect(rrect(w, h, (1, 1, w - 1, h + r + 2), max(0, r - 1)), rect(w, h, (0, 0, w, 3))))
            elif state == 1 and not hc:
                s.fill(t["accent"], intersect(rrect(w, h, (1, 1, w - 1, h + r + 2), max(0, r - 1)), rect(w, h, (0, 0, w, 2))), 0.5)
            if state < 2:
                s.fill(line, rect(w, h, (0, h - 1, w, h)))
            states_img = s
            top_states.append(states_img)

        def transformed(states, op):
            out = []
            for s in states:
                n = Sprite(s.w, s.h)
                n.rgba = s.rgba.transpose(op) if op is not None else s.rgba
                n.shape = s.shape.transpose(op) if op is not None else s.shape
                if n.rgba.size != (n.w, n.h):
                    n.w, n.h = n.rgba.size
                out.append(n)
            return out

        from PIL import Image
        variants = {
            "TABTOP": (top_states, 0),
            "TABBOTTOM": (transformed(top_states, Image.FLIP_TOP_BOTTOM), 0),
            "TABLEFT": (transformed(top_states, Image.ROTATE_90), 1),
            "TABRIGHT": (transformed(top_states, Image.ROTATE_270), 1),
        }
        tab, tab_hot = t["tab"], t["tab_hot"]
        for name, (states, mode) in variants.items():
            s = self.sec(name)
            normal = [lighten(tab, 0.15 if not t["dark"] else 0.05), tab] if not hc else 0x000000
            hot = [lighten(tab_hot, 0.3 if not t["dark"] else 0.04), tab_hot] if not hc else 0x000000
            if name in ("TABBOTTOM", "TABRIGHT") and not hc:
                normal, hot = normal[::-1], hot[::-1]
            self.face(s, normal, hot, mode=mode)
            if t["name"] == "Glacier" and name == "TABTOP":
                s["BORDERSMASK"] = self.img.hash_border(states, bw=b)
            else:
                s["BORDERSMASK"] = self.img.border(states, (b, b, b, b))
            self.font(s, t["text"], t["text"] if not hc else 0xFFE000, against=normal, hot_against=hot)
            for state, face in ((0, normal), (1, hot)):
                self.checks.append((name, state, DISABLED_TAB_TEXT, mid(face), 3.0, None))
            self.fading(s, iterations=4)
        self.img.log.append(("TABTOP", "BORDERSMASK", top_states))

        pw = ph = 2 * 4 + 2
        page = Sprite(pw, ph)
        page.fill(t["button_line"] if not hc else 0xFFFFFF, ring(pw, ph, (0, 0, pw, ph), 0, 1))
        if not hc and not t["dark"]:
            page.fill(0xFFFFFF, ring(pw, ph, (1, 1, pw - 1, ph - 1), 0, 1), 0.6)
        for name in ("PAGECONTROL", "PAGECONTROLBOTTOM", "PAGECONTROLLEFT", "PAGECONTROLRIGHT"):
            s = self.sec(name, "PAGECONTROL" if name != "PAGECONTROL" else None)
            if name == "PAGECONTROL":
                self.face(s, t["panel"], t["panel"])
                s["BORDERSMASK"] = self.img.border([page], (4, 4, 4, 4))
                self.font(s, t["text"], t["text"], against=t["panel"])

    def trackbar(self):
        t = self.t
        hc = self.hc
        w, h = 12, 6
        ch = Sprite(w, h, rrect(w, h, (0, 0, w, h), 3 if not hc else 0))
        ch.fill(t["track"] if not hc else 0x000000, rrect(w, h, (0, 0, w, h), 3 if not hc else 0))
        ch.fill(darken(t["track"], 0.3) if not hc else 0xFFFFFF, ring(w, h, (0, 0, w, h), 3 if not hc else 0, 1))
        tr = self.sec("TRACKBAR")
        self.face(tr, t["face"], t["face"], transparency=100)
        tr["SLIDERCHANNEL"] = self.img.border([ch], (4, 2, 4, 2))
        self.font(tr, t["text"], t["text"], against=t["face"])

    # =====================================================================================
    # Global values, the form's texture, the dialog and the whole skin
    # =====================================================================================

    def form_texture(self, form):
        t = self.t
        kind, where = t["texture"], t["texture_form"]
        if kind is None or where == "master":
            return
        if kind == "linen":
            im = texture.linen(320, t["face"])
            value = self.img.jpeg("Linen.jpg", im, 90)
        elif kind == "paper":
            im = texture.paper(320, t["face"])
            value = self.img.jpeg("Paper.jpg", im, 90)
        else:
            im = texture.weave(128, t["face"])
            value = self.img.jpeg("Weave.jpg", im, 92)
        self.img.log.append(("FORM", "PATTERN", im))
        form["PATTERN"] = value
        form["HOTPATTERN"] = value
        for k in ("IMAGEPERCENT", "HOTIMAGEPERCENT"):
            form[k] = 100
        form["GRADIENTPERCENT"] = 0
        form["HOTGRADIENTPERCENT"] = 0

    def build(self):
        t = self.t
        g = self.sec("GLOBALINFO")
        g["VERSION"] = VERSION
        g["AUTHOR"] = AUTHOR
        g["DESCRIPTION"] = t["description"]
        g["MASTERBITMAP"] = MASTER_FILE.upper()
        # The shadow of labels with effects: soft and close, black under the
        # light text of a dark skin, a grey under the dark text of a light one.
        g["SHADOW1COLOR"] = tcolor(t["label_shadow"])
        g["SHADOW1OFFSET"] = 2 if not self.hc else 0
        g["SHADOW1BLUR"] = 3 if not self.hc else 0
        g["SHADOW1TRANSPARENCY"] = 70 if not t["dark"] else 55
        g["BORDERCOLOR"] = tcolor(t["frame_line"])
        g["BISPACE"] = 1 if t["caption_shape"] != "orb" else 3
        self.face(g, t["face"], t["edit"])
        # The first contour colour is what labels with effects write in.
        self.font(g, t["text"], t["edit_text"], t["text"], against=t["face"], hot_against=t["edit"])
        self.checks.append(("GLOBALINFO", 0, t["text"], t["label_shadow"], 7.0 if self.hc else 4.5, None))

        form = self.frame()
        self.form_texture(form)
        self.font(form, t["text"], t["text"], against=t["face"], hot_against=t["face"])
        self.title()
        self.title_bar()
        self.caption_buttons(g)
        self.boxes(g)
        self.grip(g)
        dialog = self.sec("DIALOG", "FORM")
        self.face(dialog, t["face"], t["face"])
        self.font(dialog, t["text"], t["text"], against=t["face"], hot_against=t["face"])
        self.buttons()
        self.edits()
        self.scroll()
        self.menus()
        self.hint()
        self.panels()
        self.progress()
        self.tabs()
        self.trackbar()
        self.check_contrast()
        files = self.img.all_files()
        files["Options.dat"] = self.opts.text()
        return files

    def check_contrast(self):
        bad = []
        for name, state, fg, bg, need, contour in self.checks:
            ratio = paint.contrast(fg, bg)
            if contour is not None:
                ratio = max(ratio, paint.contrast(fg, contour))
            if ratio < need:
                bad.append("%s state %d: %06X on %06X is %.2f:1 (needs %.1f)" % (name, state, fg, bg, ratio, need))
        if bad:
            raise ValueError("%s: text too faint:\n  %s" % (self.t["name"], "\n  ".join(bad)))


def build(theme):
    """Returns (files, builder): files maps each file name of the skin folder to its bytes."""
    b = SkinBuilder(theme)
    return b.build(), b
