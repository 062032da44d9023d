"""Packed skin files (.krp): the writer the build uses, and a reader that the
generator runs over what it wrote.

Layout, all integers 32-bit little-endian:
    "KRpf", N, then N entries of
    L, the name (L bytes, no path), U (uncompressed size), one zlib stream.
The options file comes first, then the bitmaps, then the JPEG images, each
group in name order, so the same folder always packs to the same bytes.
"""
import os
import struct
import zlib

MAGIC = b"KRpf"


def _group(name):
    ext = os.path.splitext(name)[1].lower()
    return {".dat": 0, ".bmp": 1, ".jpg": 2}.get(ext)


def pack_entries(entries):
    """entries: list of (name, bytes) in the order they are to be stored."""
    out = [MAGIC, struct.pack("<i", len(entries))]
    for name, data in entries:
        raw = name.encode("latin-1")
        out.append(struct.pack("<i", len(raw)))
        out.append(raw)
        out.append(struct.pack("<I", len(data) & 0xFFFFFFFF))
        # zlib's default level: header bytes 78 9C, as the library's writer makes.
        out.append(zlib.compress(data, 6))
    return b"".join(out)


def folder_entries(folder):
    """The .dat, .bmp and .jpg files of a skin folder in packing order."""
    names = [n for n in os.listdir(folder)
             if not n.startswith(".") and os.path.isfile(os.path.join(folder, n))
             and _group(n) is not None]
    names.sort(key=lambda n: (_group(n), n.upper(), n))
    entries = []
    for n in names:
        with open(os.path.join(folder, n), "rb") as f:
            entries.append((n, f.read()))
    return entries


def pack_folder(folder):
    return pack_entries(folder_entries(folder))


def unpack(data):
    """Reads packed bytes back: list of (name, bytes). Raises ValueError on
    anything that is not a well-formed packed skin."""
    if data[:4] != MAGIC:
        raise ValueError("not a packed skin")
    (count,) = struct.unpack_from("<i", data, 4)
    pos = 8
    entries = []
    for _ in range(count):
        (length,) = struct.unpack_from("<i", data, pos)
        pos += 4
        name = data[pos:pos + length].decode("latin-1")
        pos += length
        (size,) = struct.unpack_from("<i", data, pos)
        pos += 4
        d = zlib.decompressobj()
        body = d.decompress(data[pos:])
        if not d.eof or len(body) != size:
            raise ValueError("entry %r is damaged" % name)
        pos = len(data) - len(d.unused_data)
        entries.append((name, body))
    if pos != len(data):
        raise ValueError("bytes after the last entry")
    return entries
