"""The six skins of the converter: palettes and shape choices.

Colours are 0xRRGGBB. Each skin gives a few base colours and the choices that
make its character; everything else is derived in complete() so that the
sections of one skin share one palette.
"""
from paint import contrast, darken, lighten, luminance, mix


def moved_until(colours, towards, done):
    """The colours moved together by lighten or darken (towards) in steps of
    2 %, from where they are, until done(moved colours) holds or they reach
    white or black."""
    step = 0.0
    moved = list(colours)
    while not done(moved) and step < 1.0:
        step += 0.02
        moved = [towards(c, step) for c in colours]
    return moved


def readable(fg, bg, need):
    """fg moved away from bg (darker on light, lighter on dark) until text in
    it reads at the given contrast ratio."""
    towards = darken if bg > 0x808080 or contrast(bg, 0xFFFFFF) < contrast(bg, 0x000000) else lighten
    return moved_until([fg], towards, lambda m: contrast(m[0], bg) >= need)[0]

# The grey of a disabled control's side tab captions.
DISABLED_TAB_TEXT = 0x808080


def clear_of(c, other, need):
    """c moved away from other (lighter when it is the lighter of the two,
    else darker) until the two differ at the given contrast ratio."""
    towards = lighten if luminance(c) >= luminance(other) else darken
    return moved_until([c], towards, lambda m: contrast(m[0], other) >= need)[0]


def readable_under(colours, text, need):
    """The colours of a face moved together (lighter under dark text, darker
    under light text) until text in the given colour reads on each of them at
    the given contrast ratio; their order of light and dark is kept."""
    towards = lighten if contrast(text, 0xFFFFFF) > contrast(text, 0x000000) else darken
    return moved_until(colours, towards, lambda m: min(contrast(c, text) for c in m) >= need)

PORCELAIN = dict(
    name="Porcelain",
    description="Warm paper-white surfaces, soft grey frames and a steel-blue accent.",
    face=0xF3F1EC, text=0x2A2825, accent=0x4D74A0, accent_text=0xFFFFFF,
    frame=0xCFC9BE, frame_line=0x9C9588,
    title=[0xFBFAF7, 0xE7E3DB], title_inactive=[0xF4F2EE, 0xEDEAE4],
    title_text=0x34302B, title_text_inactive=0x8A847A,
    button=[0xFFFFFF, 0xEAE6DF], button_hot=[0xFFFFFF, 0xE4ECF5],
    button_line=0xA39C90, button_line_hot=0x5F86B2,
    edit=0xFFFFFF, edit_line=0xB3ACA0,
    menu=0xFCFBF9, menu_line=0xB8B1A5, bar=[0xF8F7F4, 0xECE9E3],
    caption_shape="rrect", caption_glyph=0x4E4942,
    radius=7, button_radius=4, gloss=False,
    texture="linen", texture_form="jpeg-large",
    fonts_contour=None,
)

IRONSTONE = dict(
    name="Ironstone",
    description="Deep charcoal with brushed-metal bars and an amber accent, easy on the eyes at night.",
    face=0x2E3135, text=0xE4E6E8, accent=0xE89237, accent_text=0x1A1A1A,
    frame=0x23262A, frame_line=0x101214,
    title=[0x464B52, 0x30343A], title_inactive=[0x34383D, 0x2C2F33],
    title_text=0xF2F2F2, title_text_inactive=0xB0B4BA,
    button=[0x4A4F57, 0x3B3F46], button_hot=[0x565C65, 0x454A52],
    button_line=0x17191C, button_line_hot=0xE89237,
    edit=0x1E2124, edit_line=0x121416,
    menu=0x2A2D31, menu_line=0x111315, bar=[0x3C4047, 0x31353A],
    caption_shape="flat", caption_glyph=0xD8DADC,
    radius=6, button_radius=3, gloss=False,
    texture="brushed", texture_form="master",
    fonts_contour=0x141618,
)

EMBER = dict(
    name="Ember",
    description="Terracotta title bars over warm parchment, for a hearth-side feeling.",
    face=0xF5EADB, text=0x3A2415, accent=0xB9552B, accent_text=0xFFFFFF,
    frame=0xA4492A, frame_line=0x5E2410,
    title=[0xC65A34, 0x96391C], title_inactive=[0xD9A58C, 0xC99277],
    title_text=0xFFF8F0, title_text_inactive=0x5E3A28,
    button=[0xFFF6E8, 0xF0D9B8], button_hot=[0xFFF9EF, 0xF7D2A6],
    button_line=0xA8744E, button_line_hot=0xB9552B,
    edit=0xFFFCF6, edit_line=0xB9906C,
    menu=0xFFF8EE, menu_line=0xA8744E, bar=[0xF8E6CD, 0xEBD2B1],
    caption_shape="rrect", caption_glyph=0xFFF3E6,
    radius=8, button_radius=5, gloss=False,
    texture="paper", texture_form="jpeg-large",
    fonts_contour=0x5E2410, corner_brackets=True,
)

FERN = dict(
    name="Fern",
    description="Sage greens and leaf-coloured bars with a woven texture, calm and natural.",
    face=0xE9EFE2, text=0x1E2A19, accent=0x4B8537, accent_text=0xFFFFFF,
    frame=0x6C8F58, frame_line=0x3A5A2C,
    title=[0x5A8844, 0x3A662B], title_inactive=[0xB9CDAB, 0xA7BF98],
    title_text=0xFFFFFF, title_text_inactive=0x34482A,
    button=[0xFAFCF6, 0xDCE8D0], button_hot=[0xFCFFF8, 0xD0E6BE],
    button_line=0x7E9C6C, button_line_hot=0x4B8537,
    edit=0xFDFEFB, edit_line=0x97AE88,
    menu=0xF7FAF3, menu_line=0x7E9C6C, bar=[0xEEF4E7, 0xDCE7D1],
    caption_shape="leaf", caption_glyph=0xFFFFFF,
    radius=9, button_radius=6, gloss=False,
    texture="weave", texture_form="jpeg-small",
    fonts_contour=0x2F4A22,
)

BEACON = dict(
    name="Beacon",
    description="High contrast for low vision: black surfaces, white text, bold yellow states.",
    face=0x000000, text=0xFFFFFF, accent=0xFFE000, accent_text=0x000000,
    frame=0x000000, frame_line=0xFFFFFF,
    title=[0x000000, 0x000000], title_inactive=[0x000000, 0x000000],
    title_text=0xFFE000, title_text_inactive=0xFFFFFF,
    button=[0x000000, 0x000000], button_hot=[0xFFE000, 0xFFE000],
    button_line=0xFFFFFF, button_line_hot=0xFFE000,
    edit=0x000000, edit_line=0xFFFFFF,
    menu=0x000000, menu_line=0xFFFFFF, bar=[0x000000, 0x000000],
    caption_shape="square", caption_glyph=0xFFFFFF,
    radius=0, button_radius=2, gloss=False,
    texture=None, texture_form=None,
    fonts_contour=None, high_contrast=True,
)

GLACIER = dict(
    name="Glacier",
    description="Glassy ice-blue title bars with glossy controls over frosted surfaces.",
    face=0xE9F0F8, text=0x14263A, accent=0x2F78C8, accent_text=0xFFFFFF,
    frame=0x5B8FC8, frame_line=0x1F4E86,
    title=[0x5C9CE0, 0x2B6DBE, 0x1A559E, 0x2463AF], title_inactive=[0xD4E3F2, 0xC2D5EA, 0xB3CAE3, 0xBED1E8],
    title_text=0xFFFFFF, title_text_inactive=0x3D5673,
    button=[0xFFFFFF, 0xF1F6FC, 0xDCE9F6, 0xE6F0FA], button_hot=[0xFFFFFF, 0xE8F3FF, 0xC6E0FA, 0xD6EAFD],
    button_line=0x7F9FC3, button_line_hot=0x2F78C8,
    edit=0xFFFFFF, edit_line=0x93AECB,
    menu=0xF8FBFE, menu_line=0x7F9FC3, bar=[0xF7FAFE, 0xE2ECF8],
    caption_shape="orb", caption_glyph=0xFFFFFF,
    radius=8, button_radius=4, gloss=True,
    texture="frost", texture_form="master",
    fonts_contour=0x1F4E86,
)

# Stored in this order; the last one is the skin the converter starts with.
ALL = [PORCELAIN, IRONSTONE, EMBER, FERN, BEACON, GLACIER]


def complete(t):
    """Derived colours shared by the sections of one skin."""
    t = dict(t)
    dark = t["face"] < 0x808080 and not t.get("high_contrast")
    hc = bool(t.get("high_contrast"))
    t.setdefault("dark", dark)
    t.setdefault("high_contrast", hc)
    face, text, accent = t["face"], t["text"], t["accent"]
    t.setdefault("face_shade", darken(face, 0.06) if not dark else lighten(face, 0.05))
    t.setdefault("panel", face if hc else mix(face, 0xFFFFFF, 0.35) if not dark else lighten(face, 0.04))
    t.setdefault("mdi", darken(face, 0.22) if not dark else darken(face, 0.35))
    t.setdefault("disabled_text", mix(text, face, 0.5))
    t.setdefault("button_text", text)
    t.setdefault("button_text_hot", text if not hc else 0x000000)
    t.setdefault("edit_text", text)
    t.setdefault("edit_focus", accent)
    t.setdefault("menu_text", text)
    t.setdefault("menu_hot", accent if hc or dark else mix(accent, t["menu"], 0.80))
    t.setdefault("menu_hot_line", accent if hc else mix(accent, t["menu"], 0.35))
    t.setdefault("menu_hot_text", t["accent_text"] if hc or dark else text)
    t.setdefault("icoline", darken(t["menu"], 0.05) if not dark else lighten(t["menu"], 0.04))
    t.setdefault("hint", [lighten(t["menu"], 0.3), t["menu"]] if not hc else [0x000000, 0x000000])
    t.setdefault("hint_line", t["menu_line"])
    t.setdefault("hint_text", t["menu_text"])
    t.setdefault("track", darken(face, 0.05) if not dark else darken(face, 0.18))
    t.setdefault("thumb", 0xFFFFFF if hc else lighten(face, 0.22) if dark else mix(t["button_line"], face, 0.35))
    t.setdefault("thumb_hot", mix(accent, face, 0.15) if not hc else accent)
    t.setdefault("arrow", mix(text, face, 0.35) if not hc else 0xFFFFFF)
    t.setdefault("arrow_hot", accent if not hc else 0x000000)
    t.setdefault("header", 0x000000 if hc else [lighten(face, 0.5), face] if not dark else [lighten(face, 0.08), face])
    # A disabled control writes its side tabs' captions in a fixed grey: every
    # tab face keeps clear of it (lighter in a light skin, darker in a dark one).
    t.setdefault("tab", clear_of(darken(face, 0.05) if not dark else darken(face, 0.2), DISABLED_TAB_TEXT, 3.2))
    t.setdefault("tab_hot", clear_of(lighten(face, 0.5) if not dark else face, DISABLED_TAB_TEXT, 3.2))
    # A gauge writes its text in one colour across its bar and its trough:
    # the bar stays on the trough's side of the text (light under dark text,
    # dark under light text), by the same margin as the links below.
    gauge_need = 7.6 if hc else 5.2
    progress = [lighten(accent, 0.35), accent, darken(accent, 0.12)] if not hc else [0x8A7800] * 3
    t.setdefault("progress", readable_under(progress, text, gauge_need))
    # A thin mark on the box's light or dark face: deep enough that its
    # smoothed edges stand out too.
    t.setdefault("check", readable(accent, t["edit"], 6.0) if not hc else 0xFFE000)
    # A margin over the bar of 4.5 : 1 (7 : 1 for low vision): textures and
    # the border images darken or lighten parts of a face.
    need = 7.6 if hc else 5.2
    t.setdefault("link", readable(accent, face, need))
    t.setdefault("link_hot", readable(darken(accent, 0.25) if not dark else lighten(accent, 0.35), face, need))
    # Against the darker end of the inactive title's gradient, dark text; the
    # lighter end for light text.
    inactive = sorted(t["title_inactive"], key=luminance)
    light_text = luminance(t["title_text_inactive"]) > 0.5
    t["title_text_inactive"] = readable(t["title_text_inactive"], inactive[0] if not light_text else inactive[-1], need)
    t.setdefault("close_hot", 0xD8412F if not hc else 0xFFE000)
    t.setdefault("shadow", 0x000000)
    # Under a label's text: black for light text, a grey clear of dark text.
    t.setdefault("label_shadow", 0x000000 if dark or hc else readable_under([darken(face, 0.3)], text, need)[0])
    return t
