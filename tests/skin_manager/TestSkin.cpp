/*
 * Draws a small skin's pictures in memory, writes the options text that refers to them, and turns
 * both into files. Files() joins an options text with the encoded pictures; its result goes to
 * Pack() for a single byte string or to WriteFolder() for loose files. The rectangles in Sound()
 * are pixel positions in the picture drawn by Master(), so the two must change together. FormHex()
 * makes packed bytes fit for a form description, and ScratchDir() supplies an empty folder to
 * write into.
 */
#include "TempFolder.h"
#include "TestSkin.h"

#include <windows.h>
#include <zlib.h>
#include <cstdio>
#include <stdexcept>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace TestSkin {

// ---------------------------------------------------------------- pictures

Picture::Picture(int w, int h, std::uint32_t Color) : Width(w), Height(h), Bgr(std::size_t(w) * h * 3)
{
    // Fill() writes through Set() into Bgr, so the initialiser list must have set the size and
    // both dimensions before this call.
    Fill(0, 0, w, h, Color);
}

// A position outside the picture is silently ignored, so shapes may overlap the edges without a
// check by the caller.
void Picture::Set(int X, int Y, std::uint32_t Color)
{
    if (X < 0 || Y < 0 || X >= Width || Y >= Height)
        return;
    // Rows follow each other without padding: in a picture 256 wide, pixel (2, 1) starts at byte
    // (256 + 2) * 3 = 774.
    std::uint8_t *p = &Bgr[(std::size_t(Y) * Width + X) * 3];
    p[0] = std::uint8_t(Color >> 16); // blue
    p[1] = std::uint8_t(Color >> 8);  // green
    p[2] = std::uint8_t(Color);       // red
}

// Needs a position inside the picture. Unlike Set() it doesn't clip: at() checks the final byte
// index against the buffer, not X and Y one by one.
std::uint32_t Picture::Get(int X, int Y) const
{
    const std::uint8_t *p = &Bgr.at((std::size_t(Y) * Width + X) * 3);
    return std::uint32_t(p[2]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[0]) << 16;
}

// Right and Bottom are exclusive, so Fill(0, 0, 32, 20) covers 32 x 20 pixels, and a rectangle
// with Right <= Left draws nothing. Parts outside the picture are dropped by Set().
void Picture::Fill(int Left, int Top, int Right, int Bottom, std::uint32_t Color)
{
    for (int y = Top; y < Bottom; ++y)
        for (int x = Left; x < Right; ++x)
            Set(x, y, Color);
}

namespace {

// Draws a border one pixel wide just inside the rectangle. As the far edges are exclusive, the
// last row is Bottom - 1 and the last column Right - 1.
void Frame(Picture &P, int Left, int Top, int Right, int Bottom, std::uint32_t Color)
{
    P.Fill(Left, Top, Right, Top + 1, Color);
    P.Fill(Left, Bottom - 1, Right, Bottom, Color);
    P.Fill(Left, Top, Left + 1, Bottom, Color);
    P.Fill(Right - 1, Top, Right, Bottom, Color);
}

// States side by side in the top half, their opacity mask (white edge, black
// inside) in the bottom half: the layout of a border image with mask type 1.
void StatesWithMask(Picture &P, int Left, int Top, int StateW, int StateH,
                    std::initializer_list<std::uint32_t> Colors)
{
    int x = Left;
    for (std::uint32_t c : Colors) {
        P.Fill(x, Top, x + StateW, Top + StateH, c);
        Frame(P, x, Top, x + StateW, Top + StateH, Grey);
        P.Fill(x, Top + StateH, x + StateW, Top + 2 * StateH, 0xFFFFFF);
        // The inset of 2 leaves a white edge two pixels wide. For a 32 x 20 state at (0, 0) the
        // mask fills rows 20 to 39 and its black part covers columns 2 to 29 and rows 22 to 37.
        P.Fill(x + 2, Top + StateH + 2, x + StateW - 2, Top + 2 * StateH - 2, 0x000000);
        x += StateW;
    }
}

// Like StatesWithMask() but without the lower half, so three 16 x 16 states take up 48 x 16
// pixels.
void States(Picture &P, int Left, int Top, int StateW, int StateH, std::initializer_list<std::uint32_t> Colors)
{
    int x = Left;
    for (std::uint32_t c : Colors) {
        P.Fill(x, Top, x + StateW, Top + StateH, c);
        // a key-coloured corner, as glyphs have
        P.Set(x, Top, Key);
        x += StateW;
    }
}

} // namespace

// What no shape covers keeps the key colour. Each shape's place is repeated as a rectangle in
// Sound(); moving one here without changing the text there makes the options cut out the wrong
// pixels.
Picture Master()
{
    Picture P(MasterWidth, MasterHeight, Key);
    // Three states of 32 x 20 with their mask below give 96 x 40 pixels, the rectangle 0, 0, 96,
    // 40 in BUTTON's BORDERSMASK.
    StatesWithMask(P, 0, 0, 32, 20, {Red, Green, Blue});           // BUTTON border
    States(P, 96, 0, 16, 16, {Orange, Teal, Grey});                 // check boxes
    States(P, 96, 16, 16, 16, {Green, Red, Blue});                  // radio buttons
    States(P, 144, 0, 8, 8, {Blue, Green, Red});                    // small boxes
    for (int y = 48; y < 80; ++y)                                   // texture: stripes
        P.Fill(0, y, 32, y + 1, (y % 2) ? Red : Orange);
    P.Fill(32, 48, 64, 64, Teal);                                   // hot texture and its mask
    // The mask half is white all over, directly below the 16 rows of the texture, so the pair
    // fills the rectangle 32, 48, 64, 80 of HOTPATTERN.
    P.Fill(32, 64, 64, 80, 0xFFFFFF);
    P.Fill(0, 96, 60, 116, Green);                                  // scroll bar
    P.Fill(0, 120, 60, 140, Grey);
    for (int y = 96; y < 128; ++y)                                  // checker texture
        for (int x = 64; x < 96; ++x)
            P.Set(x, y, ((x / 4 + y / 4) % 2) ? Blue : 0xC0C0C0);
    StatesWithMask(P, 100, 48, 32, 20, {Teal, Orange, Green});      // tabs
    StatesWithMask(P, 200, 0, 18, 20, {Blue, Red, Teal});           // scroll buttons (54 x 40)
    States(P, 200, 48, 16, 16, {0x202020, 0x404040, 0x606060});     // scroll glyphs (48 x 16)
    // Three times 21 and twice 15 end at 192 and 149, the right and bottom edges that EDIT and
    // PANEL name.
    StatesWithMask(P, 129, 119, 21, 15, {Orange, Teal, Red});       // the 63 x 30 edit border
    StatesWithMask(P, 100, 150, 30, 20, {0xE0E0E0, 0xD0D0D0, 0xC0C0C0}); // menu border
    return P;
}

// Each state is 24 pixels wide: the green block at 28 is the red one at 4 moved by 24.
Picture GlyphBitmap()
{
    Picture P(48, 16, Key);
    P.Fill(4, 4, 20, 12, Red);
    P.Fill(28, 4, 44, 12, Green);
    return P;
}

Picture BorderBitmap()
{
    Picture P(60, 40, Key);
    StatesWithMask(P, 0, 0, 20, 20, {Teal, Blue, Orange});
    return P;
}

Picture OwnBitmap()
{
    Picture P(30, 20, Grey);
    P.Fill(5, 5, 25, 15, Orange);
    return P;
}

// Bands 10 rows high repeat every 20 rows, which gives 15 of them on the grey ground.
Picture LargeTexture()
{
    Picture P(300, 300, 0xA0A0A0);
    for (int y = 0; y < 300; y += 20)
        P.Fill(0, y, 300, y + 10, 0x2060C0);
    return P;
}

// One column narrower than LargeTexture(), so the pair lies on both sides of the size at which a
// JPEG is treated differently.
Picture SmallTexture()
{
    Picture P(299, 300, 0x3090F0);
    P.Fill(0, 0, 150, 150, 0x103050);
    return P;
}

// ------------------------------------------------------------- options text

const std::string *Section::Find(const std::string &K) const
{
    // The comparison is exact, case included, and the first match wins. The pointer returned
    // refers into Keys and lasts only until keys are added or removed.
    for (const auto &kv : Keys)
        if (kv.first == K)
            return &kv.second;
    return nullptr;
}

// An existing key keeps its place, so changing a value doesn't alter the order of the lines in the
// text.
void Section::Set(const std::string &K, const std::string &Value)
{
    for (auto &kv : Keys)
        if (kv.first == K) {
            kv.second = Value;
            return;
        }
    Keys.emplace_back(K, Value);
}

void Section::Remove(const std::string &K)
{
    for (auto it = Keys.begin(); it != Keys.end(); ++it)
        if (it->first == K) {
            // Erasing makes the iterator invalid, so the loop must end here; only the first key of
            // that name goes.
            Keys.erase(it);
            return;
        }
}

// Returns a pointer into Sections, so adding or removing a section can leave it dangling. Null
// means that no section has exactly this name.
Section *Options::Find(const std::string &Name)
{
    for (auto &s : Sections)
        if (s.Name == Name)
            return &s;
    return nullptr;
}

// Sections that name the removed one as their PARENTCLASS stay as they are, which lets a test make
// a parent that doesn't exist.
void Options::Remove(const std::string &Name)
{
    for (auto it = Sections.begin(); it != Sections.end(); ++it)
        if (it->Name == Name) {
            Sections.erase(it);
            return;
        }
}

// Sections and keys come out in stored order and values unescaped, with a blank line after each
// section. TABBOTTOM becomes "[TABBOTTOM]", "PARENTCLASS=TABTOP" and an empty line.
std::string Options::Text() const
{
    std::string t = "; options of the test skin\r\n";
    for (const auto &s : Sections) {
        t += "[" + s.Name + "]\r\n";
        for (const auto &kv : s.Keys)
            t += kv.first + "=" + kv.second + "\r\n";
        t += "\r\n";
    }
    return t;
}

Options Sound()
{
    Options o;
    // Appends without looking for a section of the same name, so the order of the calls is the
    // order in the text.
    auto add = [&](const std::string &Name, std::vector<std::pair<std::string, std::string>> Keys) {
        o.Sections.push_back(Section{Name, std::move(Keys)});
    };
    add("GLOBALINFO", {
        {"VERSION", "5.2"},
        {"AUTHOR", "Test author"},
        {"DESCRIPTION", "Made by the tests"},
        {"SHADOW1COLOR", "4210752"},
        {"SHADOW1OFFSET", "3"},
        {"SHADOW1BLUR", "5"},
        {"SHADOW1TRANSPARENCY", "60"},
        {"BORDERCOLOR", "8388608"},
        {"BISPACE", "2"},
        {"MASTERBITMAP", "MASTER.BMP"},
        {"COLOR", "13160660"},
        {"FONTCOLOR", "1118481"},
        {"HOTCOLOR", "16777215"},
        {"HOTFONTCOLOR", "255"},
        // glyphs on the master, three kinds of separator (never examined)
        {"BOXCHECKED", "@0096@0000@0144@0016@3@0"},
        {"BOXUNCHECKED", "@0096@0000@0144@0016@3@0"},
        {"BOXGRAYED", "@0096@0000@0144@0016@3@0"},
        {"RADIOCHECKED", "@0096 0016 0144 0032 3 0"},
        {"RADIOUNCHECKED", "@0096 0016 0144 0032 3 0"},
        {"RADIOGRAYED", "@0096 0016 0144 0032 3 0"},
        {"SMALLCHECKED", "@0144,0000,0168,0008,3,0"},
        {"SMALLUNCHECKED", "@0144,0000,0168,0008,3,0"},
        {"SMALLGRAYED", "@0144,0000,0168,0008,3,0"},
    });
    // Colours are mostly the decimal form of 0x00BBGGRR, so 12632256 is 0xC0C0C0; the two
    // BORDERCOLOR keys use "$" and "0x" hex instead, to cover those spellings too.
    add("BUTTON", {
        {"COLOR", "12632256"},
        {"BEVEL", "1"},
        {"FONTCOLOR", "0"},
        {"TCLEFT", "8421504"},
        {"TCTOP", "-1"},
        {"TCRIGHT", "-1"},
        {"TCBOTTOM", "4210752"},
        {"HOTFONTCOLOR", "16777215"},
        {"HOTTCLEFT", "-1"},
        {"HOTTCTOP", "255"},
        {"HOTTCRIGHT", "-1"},
        {"HOTTCBOTTOM", "-1"},
        {"RESERVEDBOOLEAN", "FALSE"},
        {"SHADOWBLUR", "4"},
        {"SHADOWCOLOR", "255"},
        {"SHADOWENABLED", "TRUE"},
        {"SHADOWOFFSET", "2"},
        {"SHADOWTRANSPARENCY", "40"},
        {"TRANSPARENCY", "10"},
        {"GRADIENTPERCENT", "30"},
        {"GRADIENTDATA", "16777215;8421504;50;0;0;8421504;0;0;0;0"},
        {"IMAGEPERCENT", "20"},
        {"SHOWFOCUS", "true"},
        {"FADINGENABLED", "TRUE"},
        {"FADINGINTERVALIN", "6"},
        {"FADINGINTERVALOUT", "7"},
        {"FADINGITERATIONS", "8"},
        {"HOTCOLOR", "-16777201"},
        {"HOTTRANSPARENCY", "15"},
        {"HOTBEVEL", "2"},
        {"HOTGRADIENTPERCENT", "35"},
        {"HOTGRADIENTDATA", "255;255;100;0;0"},
        {"HOTIMAGEPERCENT", "25"},
        {"BORDERCOLOR1", "$0000FF"},
        {"BORDERCOLOR2", "0x00FF00"},
        // the border image with its own four widths
        {"BORDERSMASK", "^0000^0000^0096^0040^0004^0005^0006^0007^3^1^1^0"},
        // textures: 24 characters (mask type 0), 25 characters (the last digit)
        {"PATTERN", "~0000~0048~0032~0080~05~"},
        {"HOTPATTERN", "~0032~0048~0064~0080~03~1"},
    });
    add("BUTTON_BIG", {{"PARENTCLASS", "BUTTON"}});
    add("SPEEDBUTTON", {
        {"PARENTCLASS", "BUTTON"},
        {"COLOR", "-16777201"},
        {"TCLEFT", "-1"},
        {"SHOWFOCUS", "1"},
        {"BEVEL", "4"},
        // a PATTERN key holding a border: not a texture
        {"PATTERN", "^0000^0000^0096^0040^0000^0000^0000^0000^3^1^1^2"},
        {"HOTPATTERN", "N/A"},
    });
    // The section is its own parent, so a reader that follows PARENTCLASS has to notice this to
    // come to an end.
    add("SELFPARENT", {{"PARENTCLASS", "SELFPARENT"}, {"COLOR", "255"}});
    add("EDIT", {
        {"COLOR", "16777215"},
        {"BORDERSMASK", "^0129 0119 0192 0149 0000 0000 0000 0000 3 1 1 0"},
    });
    // "small.jpg" is stored as "SMALL.JPG" by Files(), so finding it takes a match that ignores
    // case. "own.bmp" below works the same way.
    add("PANEL", {
        {"COLOR", "14737632"},
        {"BORDERSMASK", "^0129 0119 0192 0149 0000 0000 0000 0000 3 1 1 4"},
        {"HOTPATTERN", "small.jpg"},
    });
    add("PANEL_LOW", {{"PARENTCLASS", "PANEL"}, {"BORDERSMASK", "own.bmp"}});
    add("CHECKBOX", {
        {"GLYPHMASK", "!GLYPH.BMP!2!0!2"},
        {"GLYPHLOWER", "!glyph.bmp!2!0!2"},
    });
    add("GROUPBOX", {{"BORDERSMASK", "!BORDER.BMP!3!1!0!3!4!5!6"}});
    add("FORM", {{"COLOR", "10526880"}, {"PATTERN", "FORMBG.JPG"}});
    add("MENUITEM", {{"HOTCOLOR", "8388608"}, {"HOTFONTCOLOR", "16777215"}});
    add("MAINMENU", {{"BORDERSMASK", "#(100,150,190,190),3,1,3"}});
    // The same tab picture is given here with "^" separators and in TABLEFT as "#(...)": 100 + 3 *
    // 32 = 196 and 48 + 2 * 20 = 88.
    add("TABTOP", {{"BORDERSMASK", "^0100^0048^0196^0088^0000^0000^0000^0000^3^1^0^3"}});
    add("TABBOTTOM", {{"PARENTCLASS", "TABTOP"}});
    add("TABLEFT", {{"BORDERSMASK", "#(100,48,196,88),3,1"}});
    add("TABRIGHT", {{"PARENTCLASS", "TABLEFT"}});
    add("SCROLLBTNTOP", {
        {"BORDERSMASK", "^0200^0000^0254^0040^0000^0000^0000^0000^3^1^1^0"},
        {"GLYPHMASK", "@0200@0048@0248@0064@3@0"},
        {"PATTERN", "~0000~0048~0032~0080~00~"},
        {"HOTPATTERN", "~0032~0048~0064~0080~00~1"},
    });
    add("SCROLLBTNBOTTOM", {{"PARENTCLASS", "SCROLLBTNTOP"}, {"GLYPHMASK", "@0200@0048@0248@0064@3@0"}});
    add("SCROLLBTNLEFT", {{"PARENTCLASS", "SCROLLBTNTOP"}});
    add("SCROLLBTNRIGHT", {{"PARENTCLASS", "SCROLLBTNTOP"}});
    add("SCROLLSLIDERV", {
        {"BORDERSMASK", "#(200,0,254,40),3,1,2,1"},
        {"GLYPHMASK", "@0200@0048@0248@0064@3@0"},
        {"PATTERN", "#(64,96,96,128),1,0"},
        {"HOTPATTERN", "#(64,96,96,128),1,0"},
    });
    add("SCROLLSLIDERH", {{"PARENTCLASS", "SCROLLSLIDERV"}});
    add("SCROLLBAR1H", {
        {"BORDERSMASK", "#(0,96,60,116),3,0"},
        {"PATTERN", "~0064~0096~0096~0128~01~"},
        {"HOTPATTERN", "~0064~0096~0096~0128~01~"},
    });
    add("SCROLLBAR1V", {{"BORDERSMASK", "#(0,120,60,140),0,2,5,0"}});
    add("SCROLLBAR2H", {{"PARENTCLASS", "SCROLLBAR1H"}});
    add("SCROLLBAR2V", {{"PARENTCLASS", "SCROLLBAR1V"}});
    add("COMBOBTN", {
        {"BORDERSMASK", "^0200^0000^0254^0040^0000^0000^0000^0000^3^1^1^0"},
        {"PATTERN", "~0064~0096~0096~0128~02~"},
        {"HOTPATTERN", "~0064~0096~0096~0128~02~"},
    });
    add("COMBOBOX", {{"GLYPHMASK", "@0200@0048@0248@0064@3@0"}});
    // Both keys are present, but neither holds a number, unlike the same keys in BUTTON.
    add("HINT", {{"COLOR", "N/A"}, {"GRADIENTDATA", ""}});
    return o;
}

// ----------------------------------------------------------------- encoders

namespace {

// Writes the low byte first and drops bits above 16, so 0x1234 becomes the bytes 34 12.
void Put16(std::string &s, std::uint32_t v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

void Put32(std::string &s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

} // namespace

std::string EncodeBmp(const Picture &P)
{
    // BMP rows must fill whole groups of four bytes: a width of 30 needs 90 bytes and is rounded
    // up to 92, so two zero bytes follow each row.
    const int stride = (P.Width * 3 + 3) & ~3;
    const std::uint32_t imageSize = std::uint32_t(stride) * P.Height;
    std::string s = "BM";
    // The file size counts the 14-byte file header, the 40-byte info header and the padded rows.
    // The pixel offset written two fields later is the two headers alone, 54.
    Put32(s, 14 + 40 + imageSize);
    Put32(s, 0);
    Put32(s, 14 + 40);
    Put32(s, 40);
    Put32(s, std::uint32_t(P.Width));
    Put32(s, std::uint32_t(P.Height)); // bottom-up rows
    Put16(s, 1);
    Put16(s, 24);
    Put32(s, 0); // BI_RGB
    Put32(s, imageSize);
    // Horizontal and vertical resolution in pixels per metre, about 72 dots per inch.
    Put32(s, 2835);
    Put32(s, 2835);
    Put32(s, 0);
    Put32(s, 0);
    // A positive height means that the bottom row comes first, while Picture keeps the top row
    // first, so the rows are walked backwards. Their blue, green, red order already suits the
    // format.
    for (int y = P.Height - 1; y >= 0; --y) {
        s.append(reinterpret_cast<const char *>(&P.Bgr[std::size_t(y) * P.Width * 3]), std::size_t(P.Width) * 3);
        s.append(std::size_t(stride - P.Width * 3), '\0');
    }
    return s;
}

std::string EncodeJpeg(const Picture &P)
{
    std::vector<std::uint8_t> rgb(P.Bgr.size());
    for (std::size_t i = 0; i + 2 < P.Bgr.size(); i += 3) {
        // The JPEG writer expects red first, so the outer two bytes of each pixel change places.
        rgb[i] = P.Bgr[i + 2];
        rgb[i + 1] = P.Bgr[i + 1];
        rgb[i + 2] = P.Bgr[i];
    }
    std::string out;
    // The writer hands over its output in pieces, so the callback must append. It has no captures,
    // as a plain function pointer is needed, and gets the string through context. JPEG loses
    // detail even at quality 95, so decoded pixels need not equal the drawn ones.
    stbi_write_jpg_to_func(
        [](void *context, void *data, int size) {
            static_cast<std::string *>(context)->append(static_cast<const char *>(data), std::size_t(size));
        },
        &out, P.Width, P.Height, 3, rgb.data(), 95);
    return out;
}

// Only the options text varies; the pictures are drawn and encoded anew on each call. The names
// differ in case from some values in Sound(), such as "Master.bmp" against "MASTER.BMP".
std::vector<File> Files(const Options &O)
{
    return {
        {"Options.dat", O.Text()},
        {"Master.bmp", EncodeBmp(Master())},
        {"GLYPH.BMP", EncodeBmp(GlyphBitmap())},
        {"BORDER.BMP", EncodeBmp(BorderBitmap())},
        {"OWN.BMP", EncodeBmp(OwnBitmap())},
        {"FORMBG.JPG", EncodeJpeg(LargeTexture())},
        {"SMALL.JPG", EncodeJpeg(SmallTexture())},
    };
}

std::string Pack(const std::vector<File> &Entries)
{
    std::string s = "KRpf";
    Put32(s, std::uint32_t(Entries.size()));
    for (const File &f : Entries) {
        Put32(s, std::uint32_t(f.Name.size()));
        s += f.Name;
        // This is the size before compression. The compressed length isn't stored, so a reader has
        // to find the next entry from the end of the zlib stream.
        Put32(s, std::uint32_t(f.Bytes.size()));
        // size first holds the worst-case length, which the buffer needs; compress2() then
        // replaces it with the length used, and the resize below cuts off the rest.
        uLongf size = compressBound(uLong(f.Bytes.size()));
        std::string z(size, '\0');
        if (compress2(reinterpret_cast<Bytef *>(z.data()), &size,
                      reinterpret_cast<const Bytef *>(f.Bytes.data()), uLong(f.Bytes.size()),
                      Z_DEFAULT_COMPRESSION) != Z_OK)
            throw std::runtime_error("compress2 failed");
        z.resize(size);
        s += z;
    }
    return s;
}

// A line break comes before every 32 bytes, the first included. Empty input gives an empty string,
// without a break.
std::string FormHex(const std::string &Bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (std::size_t i = 0; i < Bytes.size(); ++i) {
        if (i % 32 == 0)
            s += "\n          ";
        // Without the cast, bytes from 0x80 up could be negative where char is signed and would
        // index outside the digits. 0x4B gives "4B".
        s += digits[static_cast<unsigned char>(Bytes[i]) >> 4];
        s += digits[static_cast<unsigned char>(Bytes[i]) & 15];
    }
    return s;
}

void WriteFile(const std::string &Path, const std::string &Bytes)
{
    // Binary mode keeps line feeds in the data from being expanded to CRLF; an existing file is
    // replaced.
    FILE *f = std::fopen(Path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot create " + Path);
    std::size_t written = std::fwrite(Bytes.data(), 1, Bytes.size(), f);
    // Closed before the check, so the handle isn't left open when the function throws.
    std::fclose(f);
    if (written != Bytes.size())
        throw std::runtime_error("cannot write " + Path);
}

namespace {

void MakeDirs(const std::string &Dir)
{
    // Starts at 3 to skip a drive root such as "C:\". For "C:\a\b" it creates "C:\a" at i = 4 and
    // "C:\a\b" at i = 6, the end of the string. Results are ignored because the call also fails
    // for folders that already exist.
    for (std::size_t i = 3; i <= Dir.size(); ++i)
        if (i == Dir.size() || Dir[i] == '\\' || Dir[i] == '/')
            CreateDirectoryA(Dir.substr(0, i).c_str(), nullptr);
}

} // namespace

void WriteFolder(const std::string &Dir, const std::vector<File> &Entries)
{
    // Must come first, since opening a file for writing doesn't create its folder.
    MakeDirs(Dir);
    for (const File &f : Entries)
        WriteFile(Dir + "\\" + f.Name, f.Bytes);
}

std::string ScratchDir(const std::string &Name)
{
    char path[MAX_PATH];
    DWORD n = GetTempPathA(MAX_PATH, path);
    // The call returns 0 on failure and a larger number than the buffer when the path doesn't fit;
    // both fall back to the current folder. A path it returns ends with a backslash, so none is
    // added.
    std::string base = (n > 0 && n < MAX_PATH) ? std::string(path, n) : std::string(".\\");
    // The process id keeps test programs running at the same time out of each other's folders.
    std::string dir = base + "lumetra-skin-tests\\" + std::to_string(GetCurrentProcessId()) + "\\" + Name;
    // Removing before creating clears leftovers, so a second call with the same Name in one
    // process also discards what the first one's user wrote.
    TempFolder::RemoveTree(dir);
    MakeDirs(dir);
    return dir;
}

} // namespace TestSkin
