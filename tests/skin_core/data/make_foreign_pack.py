#!/usr/bin/env python3
"""Writes a packed skin with a writer of its own, independent of the library.

The skin tool must read packed skins written by other programs byte for byte,
so this writer differs from the library's where the format lets it: images
before the options file, names in mixed case, and every zlib variation a
reader meets (stored blocks, fastest and best levels, a small window, a stream
split into several blocks by full flushes, an empty entry). Run it from this
folder; it rewrites foreign/ and foreign.krp.
"""
import os
import random
import struct
import zlib

rng = random.Random(20240611)
files = [
    # (name, bytes, how it is compressed)
    ("Button.BMP", b"BM" + bytes(rng.randrange(256) for _ in range(3000)), "level0"),
    ("big.jpg", bytes(rng.randrange(256) for _ in range(70000)), "level1"),
    ("Texture.bmp", (b"\x10\x20\x30" * 40000), "level9"),
    ("empty.dat", b"", "default"),
    ("Shadow.jpg", bytes(rng.randrange(4) for _ in range(90000)), "window9"),
    ("options.DAT", b"[GLOBALINFO]\r\nVersion=5.10\r\nAuthor=Test writer\r\n" * 50, "flushes"),
]


def pack(data, how):
    if how == "level0":
        return zlib.compress(data, 0)
    if how == "level1":
        return zlib.compress(data, 1)
    if how == "level9":
        return zlib.compress(data, 9)
    if how == "window9":
        c = zlib.compressobj(6, zlib.DEFLATED, 9, 8, zlib.Z_FILTERED)
        return c.compress(data) + c.flush()
    if how == "flushes":
        c = zlib.compressobj(6)
        out = b""
        for i in range(0, len(data), 500):
            out += c.compress(data[i:i + 500]) + c.flush(zlib.Z_FULL_FLUSH)
        return out + c.flush()
    return zlib.compress(data)


os.makedirs("foreign", exist_ok=True)
out = bytearray(b"KRpf" + struct.pack("<i", len(files)))
for name, data, how in files:
    with open(os.path.join("foreign", name), "wb") as f:
        f.write(data)
    raw = name.encode("ascii")
    out += struct.pack("<i", len(raw)) + raw + struct.pack("<i", len(data)) + pack(data, how)
with open("foreign.krp", "wb") as f:
    f.write(out)
