"""Small pictures: caption-button symbols, check marks, arrows, grips."""
import paint
from paint import Sprite, polygon, polyline, rect, ring, rrect, union


def symbol(w, h, kind, size, stroke):
    """Coverage of a caption-button symbol centred in w x h."""
    cx, cy = w / 2.0, h / 2.0
    s = size / 2.0
    if kind == "close":
        a = polyline(w, h, [(cx - s + 0.5, cy - s + 0.5), (cx + s - 0.5, cy + s - 0.5)], stroke)
        b = polyline(w, h, [(cx - s + 0.5, cy + s - 0.5), (cx + s - 0.5, cy - s + 0.5)], stroke)
        return union(a, b)
    if kind == "max":
        x0, y0 = round(cx - s), round(cy - s)
        x1, y1 = x0 + size, y0 + size
        frame = ring(w, h, (x0, y0, x1, y1), 0, max(1, round(stroke * 0.7)))
        return union(frame, rect(w, h, (x0, y0, x1, y0 + max(2, round(stroke)))))
    if kind == "min":
        x0 = round(cx - s)
        y1 = round(cy + s)
        return rect(w, h, (x0, y1 - max(2, round(stroke)), x0 + size, y1))
    if kind == "norm":
        x0, y0 = round(cx - s), round(cy - s)
        d = max(2, size // 3)
        t = max(1, round(stroke * 0.7))
        back = union(ring(w, h, (x0 + d, y0, x0 + size, y0 + size - d), 0, t),
                     rect(w, h, (x0 + d, y0, x0 + size, y0 + 2)))
        front_box = (x0, y0 + d, x0 + size - d, y0 + size)
        front = union(ring(w, h, front_box, 0, t), rect(w, h, (x0, y0 + d, x0 + size - d, y0 + d + 2)))
        hole = rect(w, h, (x0 + t, y0 + d + 2, x0 + size - d - t, y0 + size - t))
        return union(paint.subtract(back, rect(w, h, front_box)), paint.subtract(front, hole))
    if kind == "help":
        top = cy - s
        pts = [(cx - s * 0.7, top + s * 0.55), (cx - s * 0.45, top + s * 0.1), (cx, top - s * 0.05),
               (cx + s * 0.5, top + s * 0.15), (cx + s * 0.65, top + s * 0.6), (cx + s * 0.3, top + s * 1.0),
               (cx, top + s * 1.25), (cx, top + s * 1.5)]
        q = polyline(w, h, pts, stroke)
        dot = polyline(w, h, [(cx, cy + s - 0.3), (cx, cy + s - 0.2)], stroke * 1.1)
        return union(q, dot)
    return rect(w, h, (0, 0, 0, 0))


def check_mark(w, h, stroke, box=None):
    x0, y0, x1, y1 = box or (0, 0, w, h)
    bw, bh = x1 - x0, y1 - y0
    pts = [(x0 + bw * 0.22, y0 + bh * 0.52), (x0 + bw * 0.42, y0 + bh * 0.72), (x0 + bw * 0.78, y0 + bh * 0.28)]
    return polyline(w, h, pts, stroke)


def chevron(w, h, direction, size, stroke):
    """An arrow head pointing 'up', 'down', 'left' or 'right'."""
    cx, cy = w / 2.0, h / 2.0
    a = size / 2.0
    b = size / 4.0
    pts = {
        "down": [(cx - a, cy - b), (cx, cy + b), (cx + a, cy - b)],
        "up": [(cx - a, cy + b), (cx, cy - b), (cx + a, cy + b)],
        "right": [(cx - b, cy - a), (cx + b, cy), (cx - b, cy + a)],
        "left": [(cx + b, cy - a), (cx - b, cy), (cx + b, cy + a)],
    }[direction]
    return polyline(w, h, pts, stroke)


def triangle(w, h, direction, size):
    cx, cy = w / 2.0, h / 2.0
    a = size / 2.0
    b = size / 4.0 + 0.5
    pts = {
        "down": [(cx - a, cy - b), (cx + a, cy - b), (cx, cy + b)],
        "up": [(cx - a, cy + b), (cx + a, cy + b), (cx, cy - b)],
        "right": [(cx - b, cy - a), (cx - b, cy + a), (cx + b, cy)],
        "left": [(cx + b, cy - a), (cx + b, cy + a), (cx - b, cy)],
    }[direction]
    return polygon(w, h, pts)


def grip_lines(w, h, vertical, count=3, length=7):
    """Short ridges across a scroll thumb."""
    cov = rect(w, h, (0, 0, 0, 0))
    light = rect(w, h, (0, 0, 0, 0))
    for i in range(count):
        off = (i - (count - 1) / 2.0) * 3
        if vertical:
            y = round(h / 2.0 + off) - 1
            x0 = round((w - length) / 2.0)
            cov = union(cov, rect(w, h, (x0, y, x0 + length, y + 1)))
            light = union(light, rect(w, h, (x0, y + 1, x0 + length, y + 2)))
        else:
            x = round(w / 2.0 + off) - 1
            y0 = round((h - length) / 2.0)
            cov = union(cov, rect(w, h, (x, y0, x + 1, y0 + length)))
            light = union(light, rect(w, h, (x + 1, y0, x + 2, y0 + length)))
    return cov, light


def dots_grip(w, h):
    """The size grip: a triangle of small dots in the bottom-right corner."""
    dark = rect(w, h, (0, 0, 0, 0))
    light = rect(w, h, (0, 0, 0, 0))
    for row in range(4):
        for col in range(4):
            if row + col >= 3:
                x, y = w - 12 + col * 3, h - 12 + row * 3
                dark = union(dark, rect(w, h, (x, y, x + 2, y + 2)))
                light = union(light, rect(w, h, (x + 1, y + 1, x + 2, y + 2)))
    return dark, light


def solid_sprite(w, h, colour, cov):
    s = Sprite(w, h, cov)
    s.fill(colour, cov)
    return s


__all__ = ["symbol", "check_mark", "chevron", "triangle", "grip_lines", "dots_grip", "solid_sprite", "rrect"]
