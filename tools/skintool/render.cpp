// skintool render and skintool sheet: a skin's sections painted the way the
// controls paint them, written as PNG pictures for a skin author to look at.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>
#include "Graphics.h"
#include "PngWrite.h"
#include "SkinArg.h"
#include "SysUtils.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"

namespace {

constexpr int MaxSide = 8192; // a larger picture is surely a typing error

int Wrong(const String &What)
{
    std::fprintf(stderr, "skintool: %s (skintool --help explains the commands)\n", What.c_str());
    return 2;
}

int Failed(const char *Command, const String &What)
{
    std::fprintf(stderr, "skintool %s: %s\n", Command, What.c_str());
    return 1;
}

// "WIDTHxHEIGHT", each side 1..MaxSide.
bool ParseSize(const std::string &Text, int &W, int &H)
{
    const std::size_t x = Text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= Text.size() || x > 5 || Text.size() - x - 1 > 4)
        return false;
    W = H = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (i == x)
            continue;
        if (Text[i] < '0' || Text[i] > '9')
            return false;
        int &v = i < x ? W : H;
        v = v * 10 + (Text[i] - '0');
    }
    return W >= 1 && H >= 1 && W <= MaxSide && H <= MaxSide;
}

// "RRGGBB" (hexadecimal) as a colour.
bool ParseColour(const std::string &Text, TColor &C)
{
    if (Text.size() != 6)
        return false;
    unsigned v = 0;
    for (char c : Text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * 16 + unsigned(d);
    }
    C = TColor(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    return true;
}

// The colour of the skin's FORM section, the face every control lies on.
TColor FormColour(TsSkinManager &M)
{
    const int i = M.GetSkinIndex("FORM");
    return i >= 0 ? ColorToRGB(M.GeneralData[std::size_t(i)].Color) : ColorToRGB(clBtnFace);
}

void Fill(TBitmap *Bmp, TColor C)
{
    const std::uint8_t r = GetRValue(C), g = GetGValue(C), b = GetBValue(C);
    for (int y = 0; y < Bmp->Height(); ++y) {
        auto *row = static_cast<std::uint8_t *>(Bmp->ScanLine(y));
        for (int x = 0; x < Bmp->Width(); ++x) {
            row[3 * x] = b;
            row[3 * x + 1] = g;
            row[3 * x + 2] = r;
        }
    }
}

// The pixels of a 24-bit bitmap written as a PNG file.
bool Save(TBitmap *Bmp, const String &File)
{
    const int w = Bmp->Width(), h = Bmp->Height();
    std::vector<std::uint8_t> rgb(std::size_t(w) * std::size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        const auto *row = static_cast<const std::uint8_t *>(Bmp->ScanLine(y));
        std::uint8_t *out = rgb.data() + std::size_t(y) * std::size_t(w) * 3;
        for (int x = 0; x < w; ++x) {
            out[3 * x] = row[3 * x + 2];
            out[3 * x + 1] = row[3 * x + 1];
            out[3 * x + 2] = row[3 * x];
        }
    }
    return WritePngFile(File, rgb, w, h);
}

// Section Index in State over a plain Parent, into Cell (of the face's size).
void PaintFace(TsSkinManager &M, int Index, int State, TBitmap *Parent, int X, int Y, TBitmap *Cell)
{
    TCacheInfo ci;
    InitCI(ci, Parent, X, Y);
    PaintItem(Index, M.GeneralData[std::size_t(Index)].SectionName, ci, true, State,
              TRect(0, 0, Cell->Width(), Cell->Height()), TPoint(0, 0), Cell, &M);
}

} // namespace

// Arguments after "render": SKIN SECTION WIDTHxHEIGHT STATE FILE.png, and
// --parent RRGGBB anywhere among them.
int SkinToolRender(const std::vector<std::string> &Args)
{
    std::vector<std::string> plain;
    std::string parentText;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        if (Args[i] == "--parent") {
            if (i + 1 >= Args.size())
                return Wrong("--parent needs a colour RRGGBB");
            parentText = Args[++i];
        } else {
            plain.push_back(Args[i]);
        }
    }
    if (plain.size() != 5)
        return Wrong("render takes SKIN SECTION WIDTHxHEIGHT STATE FILE.png");
    int w = 0, h = 0;
    if (!ParseSize(plain[2], w, h))
        return Wrong("size \"" + plain[2] + "\" is not WIDTHxHEIGHT with sides of 1 to " + IntToStr(MaxSide));
    if (plain[3] != "0" && plain[3] != "1" && plain[3] != "2")
        return Wrong("state \"" + plain[3] + "\" is not 0 (normal), 1 (hot) or 2 (pressed)");
    const int state = plain[3][0] - '0';
    TColor parentColour = clNone;
    if (!parentText.empty() && !ParseColour(parentText, parentColour))
        return Wrong("parent colour \"" + parentText + "\" is not RRGGBB");

    TsSkinManager manager(nullptr);
    String name, path;
    if (OpenSkin(plain[0], "render", manager, name, path, true) != 0)
        return 1;
    const int index = manager.GetSkinIndex(plain[1]);
    if (index < 0)
        return Failed("render", name + " has no section " + plain[1]);
    if (parentText.empty())
        parentColour = FormColour(manager);
    std::unique_ptr<TBitmap> parent(CreateBmp24(w, h));
    std::unique_ptr<TBitmap> face(CreateBmp24(w, h));
    Fill(parent.get(), parentColour);
    PaintFace(manager, index, state, parent.get(), 0, 0, face.get());
    if (!Save(face.get(), plain[4]))
        return Failed("render", "cannot write " + plain[4]);
    return 0;
}

namespace {

// The name of picture Index (from 0) of a sheet written as File: File itself,
// then File with "-2", "-3", ... before its extension.
std::string SheetFile(const std::string &File, int Index)
{
    if (Index == 0)
        return File;
    const std::size_t slash = File.find_last_of("\\/"), dot = File.rfind('.');
    const std::size_t at = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? File.size() : dot;
    return File.substr(0, at) + "-" + std::to_string(Index + 1) + File.substr(at);
}

} // namespace

// Arguments after "sheet": SKIN FILE.png. A row per section, in columns of at
// most RowsPerColumn rows side by side; a skin of more sections than one
// picture holds continues in FILE-2.png, FILE-3.png and so on, each named on
// standard output.
int SkinToolSheet(const std::vector<std::string> &Args)
{
    if (Args.size() != 2)
        return Wrong("sheet takes SKIN FILE.png");
    TsSkinManager manager(nullptr);
    String name, path;
    if (OpenSkin(Args[0], "sheet", manager, name, path, true) != 0)
        return 1;
    constexpr int CellW = 96, CellH = 32, Gap = 8;
    constexpr int RowsPerColumn = 100, ColumnsPerPicture = 8;
    constexpr int PerPicture = RowsPerColumn * ColumnsPerPicture;
    const int count = int(manager.GeneralData.size());
    if (count == 0)
        return Failed("sheet", name + " has no sections");
    // The label column is as wide as the longest section name.
    std::unique_ptr<TBitmap> probe(CreateBmp24(1, 1));
    int labelW = 0;
    for (const TsGeneralData &g : manager.GeneralData)
        labelW = std::max(labelW, probe->Canvas()->TextWidth(g.SectionName));
    labelW = std::min(labelW, 400) + 2 * Gap;
    const int columnW = labelW + 3 * (CellW + Gap);
    std::unique_ptr<TBitmap> cell(CreateBmp24(CellW, CellH));
    const int pictures = (count + PerPicture - 1) / PerPicture;
    for (int picture = 0; picture < pictures; ++picture) {
        const int first = picture * PerPicture, n = std::min(PerPicture, count - first);
        const int columns = (n + RowsPerColumn - 1) / RowsPerColumn;
        const int width = columns * columnW;
        const int height = Gap + std::min(n, RowsPerColumn) * (CellH + Gap);
        std::unique_ptr<TBitmap> sheet(CreateBmp24(width, height));
        std::unique_ptr<TBitmap> parent(CreateBmp24(width, height));
        Fill(parent.get(), FormColour(manager));
        Fill(sheet.get(), FormColour(manager));
        TCanvas *canvas = sheet->Canvas();
        canvas->Brush()->SetColor(clWhite);
        for (int c = 0; c < columns; ++c)
            canvas->FillRect(TRect(c * columnW, 0, c * columnW + labelW, height));
        canvas->Font()->SetColor(clBlack);
        for (int k = 0; k < n; ++k) {
            const int i = first + k;
            const int x = (k / RowsPerColumn) * columnW, top = Gap + (k % RowsPerColumn) * (CellH + Gap);
            const String &section = manager.GeneralData[std::size_t(i)].SectionName;
            canvas->TextOut(x + Gap, top + (CellH - canvas->TextHeight(section)) / 2, section);
            for (int state = 0; state < 3; ++state) {
                const int left = x + labelW + state * (CellW + Gap);
                PaintFace(manager, i, state, parent.get(), left, top, cell.get());
                BitBlt(canvas->Handle(), left, top, CellW, CellH, cell->Canvas()->Handle(), 0, 0, SRCCOPY);
            }
        }
        const std::string file = SheetFile(Args[1], picture);
        if (!Save(sheet.get(), file))
            return Failed("sheet", "cannot write " + file);
        if (pictures > 1)
            std::printf("%s\n", file.c_str());
    }
    return 0;
}
