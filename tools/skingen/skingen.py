#!/usr/bin/env python3
"""Generates the converter's six skins.

    skingen.py OUTDIR [--preview DIR]

writes, for each skin in the order it is stored in the main form,
    OUTDIR/folders/<Name>/   the skin folder (Options.dat, Master.bmp and the
                             bitmaps and JPEG images of its own)
    OUTDIR/packed/<Name>.krp the same folder packed
and OUTDIR/skins.txt, the names one per line. With --preview, a PNG sheet of
each skin's key images and a mock window drawn from them go to DIR.

Every run writes the same bytes.
"""
import argparse
import os
import sys

# The sources stay as they are: no compiled files beside them.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import krp  # noqa: E402
import skin  # noqa: E402
import themes  # noqa: E402


def write_if_changed(path, data):
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def generate(out, preview_dir=None):
    folders = os.path.join(out, "folders")
    packed = os.path.join(out, "packed")
    os.makedirs(folders, exist_ok=True)
    os.makedirs(packed, exist_ok=True)
    names = []
    for theme in themes.ALL:
        t = themes.complete(theme)
        files, builder = skin.build(t)
        name = t["name"]
        names.append(name)
        folder = os.path.join(folders, name)
        if os.path.isdir(folder):
            for stale in set(os.listdir(folder)) - set(files):
                os.remove(os.path.join(folder, stale))
        os.makedirs(folder, exist_ok=True)
        for file_name, data in sorted(files.items()):
            write_if_changed(os.path.join(folder, file_name), data)
        data = krp.pack_folder(folder)
        # What was packed must read back as the folder it came from.
        back = dict(krp.unpack(data))
        if back != files:
            raise SystemExit("skingen: %s does not unpack to its folder" % name)
        write_if_changed(os.path.join(packed, name + ".krp"), data)
        if preview_dir:
            import preview
            os.makedirs(preview_dir, exist_ok=True)
            preview.sheet(t, files, builder).save(os.path.join(preview_dir, name + ".png"))
    write_if_changed(os.path.join(out, "skins.txt"), ("\n".join(names) + "\n").encode("ascii"))
    return names


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("out")
    p.add_argument("--preview")
    a = p.parse_args()
    generate(a.out, a.preview)


if __name__ == "__main__":
    main()
