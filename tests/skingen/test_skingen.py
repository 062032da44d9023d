"""The skin generator: its packed files, its image values, the form it fills
and the rules it holds its palettes to."""
import os
import struct
import sys
import tempfile
import unittest
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.environ.get("SKINGEN_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "tools",
                                                               "skingen")))

import atlas  # noqa: E402
import embedform  # noqa: E402
import krp  # noqa: E402
import paint  # noqa: E402
import skin  # noqa: E402
import themes  # noqa: E402


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


class PackedFiles(unittest.TestCase):
    def test_folder_packs_options_then_bitmaps_then_jpegs(self):
        with tempfile.TemporaryDirectory() as d:
            write(d, "b.jpg", b"jpeg")
            write(d, "Options.dat", b"[GLOBALINFO]\r\n")
            write(d, "a.bmp", b"BM" + bytes(10))
            write(d, "notes.txt", b"left out")
            write(d, ".hidden.bmp", b"left out")
            data = krp.pack_folder(d)
        self.assertEqual(data[:4], b"KRpf")
        self.assertEqual(struct.unpack_from("<i", data, 4)[0], 3)
        # First entry: name length, name, size, then a zlib stream at the default level.
        length = struct.unpack_from("<i", data, 8)[0]
        self.assertEqual(data[12:12 + length], b"Options.dat")
        self.assertEqual(struct.unpack_from("<i", data, 12 + length)[0], len(b"[GLOBALINFO]\r\n"))
        self.assertEqual(data[16 + length:18 + length], b"\x78\x9c")
        self.assertEqual([n for n, _ in krp.unpack(data)], ["Options.dat", "a.bmp", "b.jpg"])
        self.assertEqual(dict(krp.unpack(data))["a.bmp"], b"BM" + bytes(10))

    def test_reader_refuses_damaged_data(self):
        good = krp.pack_entries([("Options.dat", b"x" * 100)])
        cases = [
            ("wrong magic", b"KRPF" + good[4:]),
            ("cut short", good[:-3]),
            ("bytes after the last entry", good + b"\0"),
            ("wrong size", good[:12 + 11] + struct.pack("<i", 99) + good[12 + 11 + 4:]),
        ]
        for label, data in cases:
            with self.subTest(label), self.assertRaises(ValueError):
                krp.unpack(data)

    def test_stream_boundaries_are_found_without_lengths(self):
        # Incompressible entries larger than a read-ahead buffer, back to back.
        big = bytes((i * 7919 + (i >> 8) * 104729) & 255 for i in range(70000))
        entries = [("Options.dat", b"[A]"), ("x.bmp", big), ("y.jpg", big[::-1])]
        self.assertEqual(krp.unpack(krp.pack_entries(entries)), entries)


class ImageValues(unittest.TestCase):
    """The fixed-column forms are read by column: every field must sit where the
    library's reader looks for it."""

    def sprites(self, n, w=12, h=10):
        return [paint.Sprite(w, h) for _ in range(n)]

    def test_border_value_columns(self):
        img = atlas.SkinImages()
        img.place(paint.vgrad(30, 5, 0x123456))  # something placed before it
        v = img.border(self.sprites(3), (4, 3, 5, 2), masked=True, stretch=1, bw=7)
        self.assertEqual(len(v), 48)
        col = lambda a, b: int(v[a - 1:b])
        l, t, r, b = col(2, 5), col(7, 10), col(12, 15), col(17, 20)
        self.assertEqual((r - l, b - t), (36, 20))  # three states, picture over mask
        self.assertEqual((col(22, 25), col(27, 30), col(32, 35), col(37, 40)), (4, 3, 5, 2))
        self.assertEqual((col(42, 42), col(44, 44), col(46, 46), col(48, 48)), (3, 1, 1, 7))
        self.assertEqual(v[0], "^")

    def test_glyph_and_texture_value_columns(self):
        img = atlas.SkinImages()
        g = img.glyph(self.sprites(3, 9, 9), masked=False)
        self.assertEqual((len(g), g[0], int(g[21]), int(g[23])), (24, "@", 3, 0))
        self.assertEqual(int(g[11:15]) - int(g[1:5]), 27)
        t = img.texture(paint.vgrad(16, 16, 0xABCDEF), fill=10)
        self.assertEqual((len(t), t[0], int(t[21:23]), int(t[24])), (25, "~", 10, 0))

    def test_free_forms(self):
        img = atlas.SkinImages()
        h = img.hash_border(self.sprites(2), masked=True, bw=3)
        self.assertRegex(h, r"^#\(\d+,\d+,\d+,\d+\),2,1,3$")
        own = img.own("Grip.bmp", self.sprites(3), True, 2)
        self.assertEqual(own, "!GRIP.BMP!3!1!2")
        self.assertTrue(img.files["Grip.bmp"].startswith(b"BM"))
        self.assertEqual(img.bmp_file("Hint.bmp", self.sprites(3)), "HINT.BMP")
        with self.assertRaises(ValueError):
            img.bmp_file("Two.bmp", self.sprites(2))

    def test_masked_image_encoding(self):
        # Outside the shape: the key colour over a white (transparent) mask;
        # an opaque face: its colour over a black mask; a see-through face: 255.
        s = paint.Sprite(4, 1, paint.rect(4, 1, (1, 0, 4, 1)))
        s.fill(0x204080, paint.rect(4, 1, (1, 0, 2, 1)))
        s.fill(0x204080, paint.rect(4, 1, (2, 0, 3, 1)), 0.5)
        pic, mask = paint.encode_masked(s)
        self.assertEqual(pic.getpixel((0, 0)), paint.KEY)
        self.assertEqual(mask.getpixel((0, 0)), (255, 255, 255))
        self.assertEqual(pic.getpixel((1, 0)), (0x20, 0x40, 0x80))
        self.assertEqual(mask.getpixel((1, 0)), (0, 0, 0))
        self.assertIn(mask.getpixel((2, 0))[0], range(126, 130))
        self.assertEqual(mask.getpixel((3, 0)), (255, 255, 255))
        self.assertNotEqual(pic.getpixel((3, 0)), paint.KEY)


class Skins(unittest.TestCase):
    def test_same_bytes_on_every_run(self):
        t = themes.complete(themes.GLACIER)
        first, _ = skin.build(t)
        second, _ = skin.build(t)
        self.assertEqual(first, second)

    def test_every_named_file_is_in_the_skin(self):
        for theme in themes.ALL:
            t = themes.complete(theme)
            files, _ = skin.build(t)
            upper = {n.upper() for n in files}
            text = files["Options.dat"].decode("latin-1")
            with self.subTest(t["name"]):
                self.assertIn("MASTERBITMAP=MASTER.BMP", text)
                for line in text.splitlines():
                    if "=" not in line:
                        continue
                    value = line.split("=", 1)[1]
                    if value.startswith("!"):
                        self.assertIn(value.split("!")[1], upper)
                    elif value.upper().endswith((".BMP", ".JPG")):
                        self.assertIn(value.upper(), upper)

    def test_faint_text_is_refused(self):
        faint = dict(themes.PORCELAIN, name="Faint", text=0xC8C4BC)
        with self.assertRaises(ValueError) as e:
            skin.build(themes.complete(faint))
        self.assertIn("too faint", str(e.exception))

    def test_high_contrast_skin_reads_at_seven_to_one(self):
        b = skin.SkinBuilder(themes.complete(themes.BEACON))
        b.build()
        self.assertTrue(b.checks)
        for name, state, fg, bg, need, contour in b.checks:
            # Text at 7 : 1; a disabled caption's fixed grey only stands out (3 : 1).
            floor = need if fg == themes.DISABLED_TAB_TEXT else 7.0
            self.assertGreaterEqual(paint.contrast(fg, bg), floor, "%s state %d" % (name, state))


FORM = """object MainForm: TMainForm
  object sSkinManager1: TsSkinManager
    InternalSkins = <
      item
        Name = 'One'
        Data = {}
      end
      item
        Name = 'Two'
        Data = {}
      end>
    SkinName = '%s'
  end
end
"""


class FormFilling(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        d = self.dir.name
        os.makedirs(os.path.join(d, "packed"))
        write(d, "skins.txt", b"One\nTwo\n")
        self.bytes = {"One": krp.pack_entries([("Options.dat", b"[A]")]),
                      "Two": krp.pack_entries([("Options.dat", b"[B]" * 40)])}
        for name, data in self.bytes.items():
            write(os.path.join(d, "packed"), name + ".krp", data)

    def tearDown(self):
        self.dir.cleanup()

    def test_data_holds_each_packed_file(self):
        out = embedform.embed(FORM % "Two", self.dir.name)
        blobs = []
        for chunk in out.split("Data = {")[1:]:
            blobs.append(bytes.fromhex("".join(chunk.split("}")[0].split())))
        self.assertEqual(blobs, [self.bytes["One"], self.bytes["Two"]])
        self.assertIn("SkinName = 'Two'", out)

    def test_mismatches_are_refused(self):
        cases = [
            ("start-up skin not the last", FORM % "One"),
            ("order differs", (FORM % "Two").replace("'One'", "'X'").replace("'Two'", "'One'").replace("'X'", "'Two'")
             .replace("SkinName = 'One'", "SkinName = 'Two'")),
            ("unknown skin", (FORM % "Two").replace("'One'", "'Three'")),
        ]
        for label, text in cases:
            with self.subTest(label), self.assertRaises(SystemExit):
                embedform.embed(text, self.dir.name)


if __name__ == "__main__":
    unittest.main()
