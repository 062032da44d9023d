#!/usr/bin/env python3
"""Puts the generated skins into a form description.

    embedform.py SOURCE_FORM SKINS_DIR OUTPUT_FORM

The form in the repository lists its stored skins by name with an empty
"Data = {}"; this writes a copy in which each of those values holds the bytes
of SKINS_DIR/packed/<Name>.krp. The stored skins must be exactly the generated
ones, in the order of SKINS_DIR/skins.txt, and the manager's SkinName must name
the last of them: that is the skin the program starts with.
"""
import os
import re
import sys

ITEM = re.compile(r"^(?P<indent>\s*)Name = '(?P<name>[^']*)'\s*$")
DATA = re.compile(r"^(?P<indent>\s*)Data = \{\s*\}\s*$")
SKIN_NAME = re.compile(r"^\s*SkinName = '(?P<name>[^']*)'\s*$")
BYTES_PER_LINE = 32


def hex_lines(data, indent):
    out = []
    for i in range(0, len(data), BYTES_PER_LINE):
        out.append(indent + "  " + data[i:i + BYTES_PER_LINE].hex().upper())
    return out


def embed(source, skins_dir):
    with open(os.path.join(skins_dir, "skins.txt")) as f:
        generated = [n.strip() for n in f if n.strip()]
    lines = source.splitlines()
    out = []
    stored = []
    skin_name = None
    pending = None
    for line in lines:
        m = ITEM.match(line)
        if m:
            pending = m.group("name")
        m = SKIN_NAME.match(line)
        if m:
            skin_name = m.group("name")
        m = DATA.match(line)
        if m and pending is not None:
            path = os.path.join(skins_dir, "packed", pending + ".krp")
            if not os.path.isfile(path):
                raise SystemExit("embedform: no generated skin named %r" % pending)
            with open(path, "rb") as f:
                data = f.read()
            indent = m.group("indent")
            out.append(indent + "Data = {")
            out.extend(hex_lines(data, indent))
            out[-1] += "}"
            stored.append(pending)
            pending = None
            continue
        out.append(line)
    if stored != generated:
        raise SystemExit("embedform: the form stores %s, the generator made %s" % (stored, generated))
    if skin_name != generated[-1]:
        raise SystemExit("embedform: SkinName is %r; it must name the last stored skin, %r"
                         % (skin_name, generated[-1]))
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    src, skins_dir, dst = sys.argv[1:]
    with open(src, encoding="latin-1") as f:
        text = embed(f.read(), skins_dir)
    data = text.encode("latin-1")
    try:
        with open(dst, "rb") as f:
            if f.read() == data:
                os.utime(dst)
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(os.path.abspath(dst)), exist_ok=True)
    with open(dst, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
