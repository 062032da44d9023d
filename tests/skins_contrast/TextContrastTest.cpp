// Every text the skins carry reads well: the font colour of each section that
// writes text, in each of its states, measured against its face as the painter
// makes it from the loaded skin (gradient, texture, border image and, for a
// transparent section, the parent's face under it). The measure is the
// contrast ratio of relative luminances, (L1 + 0.05) / (L2 + 0.05); body text
// needs 4.5 : 1, and 7 : 1 in the skin made for people with low vision. Every
// glyph (arrows, caption-button marks, check marks) stands out the same way
// from what it is drawn on.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BuildFiles.h"
#include "Forms.h"
#include "PngSave.h"
#include "Graphics.h"
#include "ScopedValue.h"
#include "ShippedSkins.h"
#include "sConst.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sLabel.h"
#include "sOpenDialog.h"
#include "sSkinManager.h"

namespace {

std::string SkinsDir() { return WinePath(LUMETRA_SKINS_DIR); }

// The skin made for low vision holds the stricter bar.
constexpr const char *LowVisionSkin = "Beacon";

double Channel(unsigned V)
{
    const double c = V / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance of a colour value 0x00BBGGRR.
double Luminance(unsigned C)
{
    return 0.2126 * Channel(C & 0xFF) + 0.7152 * Channel((C >> 8) & 0xFF) + 0.0722 * Channel((C >> 16) & 0xFF);
}

double Contrast(unsigned A, unsigned B)
{
    const double la = Luminance(A), lb = Luminance(B);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A pixel of a pf24bit bitmap as a colour value 0x00BBGGRR.
unsigned PixelAt(TBitmap *Bmp, int X, int Y)
{
    const auto *p = static_cast<const unsigned char *>(Bmp->ScanLine(Y)) + X * 3;
    return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
}

std::unique_ptr<TsSkinManager> LoadPacked(const std::string &Name)
{
    auto m = std::make_unique<TsSkinManager>(nullptr);
    m->AfterConstruction();
    m->SetSkinDirectory(SkinsDir() + "\\packed");
    m->SetSkinName(Name);
    return m;
}

// Check(name, manager) for each stored skin as the library loads it, the
// skin's name traced.
template <class F> void ForEachSkin(F Check)
{
    const auto names = ShippedSkins(SkinsDir());
    ASSERT_EQ(names.size(), 6u);
    ASSERT_NE(std::find(names.begin(), names.end(), LowVisionSkin), names.end());
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        auto m = LoadPacked(name);
        ASSERT_TRUE(m->SkinData->Active);
        Check(name, m.get());
    }
}

// One text of the skin: the section whose font colours write it, the section
// painted under it and, for a face that lets its parent show, the parent's
// section; the states it is drawn in and the size of the face.
struct TextPlace {
    const char *Font;
    const char *Face;
    const char *Parent;
    int States; // 1: normal only; 2: normal and hot; 3: also pressed
    int W, H;
};

const TextPlace Places[] = {
    {"FORM", "FORM", "", 2, 200, 60},
    {"DIALOG", "DIALOG", "", 2, 200, 60},
    {"GLOBALINFO", "FORM", "", 1, 200, 60},    // labels on a form
    {"FORMTITLE", "FORMTITLE", "", 2, 320, 23}, // inactive and active title
    {"BUTTON", "BUTTON", "FORM", 3, 75, 25},
    {"SPEEDBUTTON", "SPEEDBUTTON", "FORM", 3, 75, 25},
    {"SPEEDBUTTON_SMALL", "SPEEDBUTTON_SMALL", "FORM", 3, 40, 20},
    {"TOOLBUTTON", "TOOLBUTTON", "TOOLBAR", 3, 60, 24},
    {"CHECKBOX", "CHECKBOX", "FORM", 2, 120, 20},
    {"RADIOBUTTON", "RADIOBUTTON", "FORM", 2, 120, 20},
    {"GROUPBOX", "GROUPBOX", "FORM", 1, 160, 80},
    {"PANEL", "PANEL", "FORM", 1, 160, 60},
    {"PANEL_LOW", "PANEL_LOW", "FORM", 1, 160, 60},
    {"EDIT", "EDIT", "FORM", 2, 160, 21},
    {"COMBOBOX", "COMBOBOX", "FORM", 2, 160, 21},
    {"COLHEADER", "COLHEADER", "EDIT", 3, 100, 18},
    {"MENUITEM", "MENUITEM", "MAINMENU", 2, 140, 20}, // a popup menu's items
    {"MENULINE", "MENUITEM", "MENULINE", 2, 50, 19},  // the items of a menu bar
    {"TOOLBAR", "TOOLBAR", "MAINMENU", 1, 140, 20},   // caption items of a popup menu
    {"EXTRALINE", "EXTRALINE", "MAINMENU", 1, 24, 200}, // the upright strip of a popup menu
    {"HINT", "HINT", "FORM", 1, 160, 22},
    {"BAR", "BAR", "FORM", 1, 200, 26},
    {"STATUSBAR", "STATUSBAR", "FORM", 1, 300, 20},
    {"BARTITLE", "BARTITLE", "FORM", 2, 200, 20},
    {"DRAGBAR", "DRAGBAR", "FORM", 1, 200, 20},
    {"GAUGE", "GAUGE", "FORM", 1, 200, 20},
    // A gauge writes its text across its bar as well as its background.
    {"GAUGE", "PROGRESSH", "GAUGE", 1, 200, 20},
    {"GAUGE", "PROGRESSV", "GAUGE", 1, 40, 140},
    {"TRACKBAR", "TRACKBAR", "FORM", 1, 160, 30},
    {"PAGECONTROL", "PAGECONTROL", "FORM", 1, 200, 100},
    {"TABSHEET", "TABSHEET", "PAGECONTROL", 1, 200, 100},
    {"TABTOP", "TABTOP", "PAGECONTROL", 3, 70, 22},
    {"TABBOTTOM", "TABBOTTOM", "PAGECONTROL", 3, 70, 22},
    {"TABLEFT", "TABLEFT", "PAGECONTROL", 3, 22, 70},
    {"TABRIGHT", "TABRIGHT", "PAGECONTROL", 3, 22, 70},
    {"WEBBUTTON", "WEBBUTTON", "FORM", 2, 100, 20},
    // A month calendar's title (in its panel, and in a date edit's popup)
    // and the arrows beside it, flat web buttons on the title.
    {"DRAGBAR", "DRAGBAR", "PANEL", 1, 180, 18},
    {"WEBBUTTON", "WEBBUTTON", "DRAGBAR", 3, 18, 18},
};

// The face of Section in State, R's size, painted over its parent's face.
std::unique_ptr<TBitmap> PaintFace(TsSkinManager &M, const TextPlace &P, int State)
{
    const int margin = 8, pw = P.W + 2 * margin, ph = P.H + 2 * margin;
    std::unique_ptr<TBitmap> parent(CreateBmp24(pw, ph));
    const int parentIndex = M.GetSkinIndex(P.Parent);
    if (parentIndex >= 0)
        PaintItem(parentIndex, P.Parent, EmptyCI, true, 0, TRect(0, 0, pw, ph), TPoint(0, 0), parent.get(), &M);
    std::unique_ptr<TBitmap> face(CreateBmp24(P.W, P.H));
    TCacheInfo ci;
    InitCI(ci, parent.get(), 0, 0);
    PaintItem(M.GetSkinIndex(P.Face), P.Face, ci, true, State, TRect(0, 0, P.W, P.H), TPoint(margin, margin),
              face.get(), &M);
    return face;
}

struct Lowest {
    double Ratio = 1e9;
    std::string Where;
};

} // namespace

// Each skin's text colours against the centre of each face they are written on.
TEST(TextContrast, EveryTextReadsAgainstItsFaceInEachState)
{
    ForEachSkin([&](const std::string &name, TsSkinManager *m) {
        const double need = name == LowVisionSkin ? 7.0 : 4.5;
        Lowest lowest;
        for (const TextPlace &p : Places) {
            const int fontIndex = m->GetSkinIndex(p.Font);
            ASSERT_GE(fontIndex, 0) << p.Font;
            ASSERT_GE(m->GetSkinIndex(p.Face), 0) << p.Face;
            const TsGeneralData &font = m->GeneralData[size_t(fontIndex)];
            for (int state = 0; state < p.States; ++state) {
                const unsigned colour = unsigned(ColorToRGB(state == 0 ? font.FontColor[0] : font.HotFontColor[0]));
                auto face = PaintFace(*m, p, state);
                // The middle of the face, where its text stands: the worst
                // pixel of a small patch, so that a texture's grain counts.
                double worst = 1e9;
                for (int y = p.H / 2 - 2; y <= p.H / 2 + 2; ++y)
                    for (int x = p.W / 2 - 4; x <= p.W / 2 + 4; ++x)
                        worst = std::min(worst, Contrast(colour, PixelAt(face.get(), x, y)));
                EXPECT_GE(worst, need) << p.Font << " on " << p.Face << " in state " << state;
                if (worst < lowest.Ratio)
                    lowest = {worst, std::string(p.Font) + " state " + std::to_string(state)};
            }
        }
        // Selected rows of lists: the highlight the manager reports.
        const double selection = Contrast(unsigned(m->GetHighLightFontColor()), unsigned(m->GetHighLightColor()));
        EXPECT_GE(selection, need) << "list selection";
        if (selection < lowest.Ratio)
            lowest = {selection, "list selection"};
        std::printf("contrast_lowest_%s: %.2f (%s)\n", name.c_str(), lowest.Ratio, lowest.Where.c_str());
    });
}

// A label with a shadow (its skin's shadow and text colour) on the form's
// face: its text reads against what borders its strokes, the shadow blended
// into the face, at nearly every point (the 5 % least clear of the bordering
// pixels may fall below, where a stroke's corner meets the shadow's core).
TEST(TextContrast, ALabelWithAShadowReadsOverItsShadow)
{
    ForEachSkin([&](const std::string &name, TsSkinManager *m) {
        TScopedValue<TsSkinManager *> inForce(DefaultManager, m);
        const double need = name == LowVisionSkin ? 7.0 : 4.5;
        auto form = std::make_unique<TForm>(nullptr, 0);
        form->SetBounds(0, 0, 400, 100);
        auto *label = new TsLabelFX(form.get());
        label->SetParent(form.get());
        label->SetParentFont(false);
        label->Font()->SetHeight(-13);
        label->SetCaption("A label with a shadow");
        const int w = label->Width(), h = label->Height();
        ASSERT_GT(w, 20);
        // The label painted over the middle of a form's face, clear of its frame.
        const int margin = 40;
        std::unique_ptr<TBitmap> formFace(CreateBmp24(w + 2 * margin, h + 2 * margin));
        PaintItem(m->GetSkinIndex("FORM"), "FORM", EmptyCI, true, 0,
                  TRect(0, 0, formFace->Width(), formFace->Height()), TPoint(0, 0), formFace.get(), m);
        auto paint = [&] {
            std::unique_ptr<TBitmap> bmp(CreateBmp24(w, h));
            BitBlt(bmp->Canvas()->Handle(), 0, 0, w, h, formFace->Canvas()->Handle(), margin, margin, SRCCOPY);
            label->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), 0);
            return bmp;
        };
        auto shown = paint();
        const TsFXShadow shadow = label->EffectiveShadow();
        if (shadow.Blur == 0 || shadow.Color == clNone) {
            // No shadow: a plain label, written in its font's colour.
            const unsigned text = unsigned(ColorToRGB(label->Font()->Color()));
            const double plain = Contrast(text, PixelAt(formFace.get(), margin + w / 2, margin + h / 2));
            std::printf("contrast_label_shadow_%s: %.2f (no shadow)\n", name.c_str(), plain);
            EXPECT_GE(plain, need);
            return;
        }
        const unsigned text = unsigned(label->TextColor());
        // The strokes with their smoothed edges: what changes when the text
        // alone takes another colour.
        label->Kind()->SetKindType(ktCustom);
        label->Kind()->SetColor(TColor(Luminance(text) > 0.2 ? 0x000000 : 0xFFFFFF));
        auto marked = paint();
        auto stroke = [&](int X, int Y) { return PixelAt(shown.get(), X, Y) != PixelAt(marked.get(), X, Y); };
        std::vector<double> borders;
        for (int y = 1; y + 1 < h; ++y)
            for (int x = 1; x + 1 < w; ++x) {
                if (stroke(x, y))
                    continue;
                bool bordering = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        bordering = bordering || stroke(x + dx, y + dy);
                if (bordering)
                    borders.push_back(Contrast(text, PixelAt(shown.get(), x, y)));
            }
        ASSERT_GT(borders.size(), 50u) << "the text was not drawn";
        std::sort(borders.begin(), borders.end());
        const double clear = borders[borders.size() / 20];
        std::printf("contrast_label_shadow_%s: %.2f\n", name.c_str(), clear);
        EXPECT_GE(clear, need);
        if (clear < need)
            SaveBitmapPng(shown.get(), "label_shadow_contrast_" + name);
    });
}

// A disabled page control writes the captions of its side tabs in a fixed
// grey: it stands out from each face a side tab has at 3 : 1, the measure
// for the parts of controls (a disabled caption is meant to be fainter than
// text).
TEST(TextContrast, ADisabledSideTabsGreyCaptionStandsOutFromEveryTabFace)
{
    constexpr unsigned DisabledSideTabText = 0x808080;
    ForEachSkin([&](const std::string &name, TsSkinManager *m) {
        double lowest = 1e9;
        for (const char *section : {"TABLEFT", "TABRIGHT"})
            for (int state = 0; state < 3; ++state) {
                const TextPlace p{section, section, "PAGECONTROL", 3, 22, 70};
                auto face = PaintFace(*m, p, state);
                double worst = 1e9;
                for (int y = p.H / 2 - 4; y <= p.H / 2 + 4; ++y)
                    for (int x = p.W / 2 - 2; x <= p.W / 2 + 2; ++x)
                        worst = std::min(worst, Contrast(DisabledSideTabText, PixelAt(face.get(), x, y)));
                EXPECT_GE(worst, 3.0) << section << " in state " << state;
                lowest = std::min(lowest, worst);
            }
        std::printf("contrast_disabled_side_tab_%s: %.2f\n", name.c_str(), lowest);
    });
}

namespace {

// One glyph of the skin on the face it is drawn over: the image (Section,
// Image), the section painted under it (over its own parent's face) and the
// states it is drawn in.
struct GlyphPlace {
    const char *Section;
    const char *Image;
    const char *Face;
    const char *Parent;
    int States;
};

const GlyphPlace Glyphs[] = {
    // The drop-down arrow of a combo box, on its button.
    {"COMBOBOX", "GLYPHMASK", "COMBOBTN", "COMBOBOX", 3},
    // The arrows of the scroll bars, on their buttons.
    {"SCROLLBTNTOP", "GLYPHMASK", "SCROLLBTNTOP", "FORM", 3},
    {"SCROLLBTNBOTTOM", "GLYPHMASK", "SCROLLBTNBOTTOM", "FORM", 3},
    {"SCROLLBTNLEFT", "GLYPHMASK", "SCROLLBTNLEFT", "FORM", 3},
    {"SCROLLBTNRIGHT", "GLYPHMASK", "SCROLLBTNRIGHT", "FORM", 3},
    // The marks of the caption buttons, large and small, in the active title.
    {"GLOBALINFO", "BICONCLOSE", "FORMTITLE", "", 3},
    {"GLOBALINFO", "BICONMAX", "FORMTITLE", "", 3},
    {"GLOBALINFO", "BICONMIN", "FORMTITLE", "", 3},
    {"GLOBALINFO", "BICONNORM", "FORMTITLE", "", 3},
    {"GLOBALINFO", "BICONHELP", "FORMTITLE", "", 3},
    {"GLOBALINFO", "SICONCLOSE", "FORMTITLE", "", 3},
    {"GLOBALINFO", "SICONMAX", "FORMTITLE", "", 3},
    {"GLOBALINFO", "SICONMIN", "FORMTITLE", "", 3},
    {"GLOBALINFO", "SICONNORM", "FORMTITLE", "", 3},
    // Check marks of check boxes and radio buttons on a form, and of menu
    // items (normal and selected).
    {"GLOBALINFO", "BOXCHECKED", "FORM", "", 3},
    {"GLOBALINFO", "RADIOCHECKED", "FORM", "", 3},
    {"GLOBALINFO", "SMALLCHECKED", "FORM", "", 3},
    {"GLOBALINFO", "CHECK", "MENUITEM", "MAINMENU", 2},
    // The arrows of up-down buttons, on the buttons' faces.
    {"SCROLLBTNTOP", "GLYPHMASK", "UPDOWNBTN", "FORM", 3},
    {"SCROLLBTNBOTTOM", "GLYPHMASK", "UPDOWNBTN", "FORM", 3},
    {"SCROLLBTNLEFT", "GLYPHMASK", "UPDOWNBTN", "FORM", 3},
    {"SCROLLBTNRIGHT", "GLYPHMASK", "UPDOWNBTN", "FORM", 3},
};

// How many pixels of a glyph must stand out: the smallest marks (a
// minimize bar, an arrow) have a dozen and more.
constexpr int MarkPixels = 6;

// How a glyph drawn in Box of Bmp stands out: the MarkPixels-th best
// contrast against what it stands on, the body of its box -- the colour of
// middle brightness there (the face, or a button's own plate, covers most of
// the box; the mark and a frame line are the fewer, extreme pixels; a
// gradient body has no one colour that repeats most).
double MarkContrast(TBitmap *Bmp, const TRect &Box)
{
    std::vector<unsigned> box;
    for (int y = Box.Top; y < Box.Bottom; ++y)
        for (int x = Box.Left; x < Box.Right; ++x)
            box.push_back(PixelAt(Bmp, x, y));
    std::vector<std::pair<double, unsigned>> byLight;
    for (unsigned c : box)
        byLight.emplace_back(Contrast(c, 0), c);
    std::nth_element(byLight.begin(), byLight.begin() + byLight.size() / 2, byLight.end());
    const unsigned body = byLight[byLight.size() / 2].second;
    std::vector<double> ratios;
    for (unsigned c : box)
        ratios.push_back(Contrast(c, body));
    std::sort(ratios.rbegin(), ratios.rend());
    return ratios.size() >= std::size_t(MarkPixels) ? ratios[MarkPixels - 1] : 1.0;
}

} // namespace

// Every glyph of every state of every skin stands out from what it is drawn
// on: the glyph is drawn as the library draws it over its face, and the
// body of its box (the face, or a button's own plate) is what its mark has
// to stand out from -- by 3 : 1, the measure for the parts of
// controls, and 4.5 : 1 in the skin made for low vision.
TEST(GlyphContrast, EveryGlyphStandsOutInEachState)
{
    ForEachSkin([&](const std::string &name, TsSkinManager *m) {
        const double need = name == LowVisionSkin ? 4.5 : 3.0;
        Lowest lowest;
        for (const GlyphPlace &g : Glyphs) {
            const int mask = m->GetMaskIndex(g.Section, g.Image);
            ASSERT_TRUE(m->IsValidImgIndex(mask)) << g.Section << "." << g.Image;
            const TsMaskData &md = m->Masks[std::size_t(mask)];
            const int gw = md.Bmp ? md.Bmp->Width() / std::max(1, md.ImageCount)
                                  : md.R.Width() / std::max(1, md.ImageCount);
            const int gh = md.Bmp ? md.Bmp->Height() / 2 : md.R.Height() / (md.MaskType + 1);
            ASSERT_GT(gw, 0);
            ASSERT_GT(gh, 0);
            for (int state = 0; state < g.States; ++state) {
                const TextPlace face{g.Section, g.Face, g.Parent, 3, gw + 16, gh + 12};
                auto bmp = PaintFace(*m, face, state);
                const int x0 = 8, y0 = 6;
                DrawSkinGlyph(bmp.get(), TPoint(x0, y0), state, 1, md);
                const double mark = MarkContrast(bmp.get(), TRect(x0, y0, x0 + gw, y0 + gh));
                const std::string where = std::string(g.Section) + "." + g.Image + " state " + std::to_string(state);
                EXPECT_GE(mark, need) << where << " on " << g.Face;
                if (mark < lowest.Ratio)
                    lowest = {mark, where};
                if (mark < need)
                    SaveBitmapPng(bmp.get(), "glyph_contrast_" + name + "_" + g.Section + "_" + g.Image + "_" +
                                                 std::to_string(state));
            }
        }
        std::printf("glyph_contrast_lowest_%s: %.2f (%s)\n", name.c_str(), lowest.Ratio, lowest.Where.c_str());
    });
}

// The glyphs of the library's open dialog form stand out from its tool
// buttons' faces, normal and hot, as the skin's own glyphs do.
TEST(GlyphContrast, TheOpenDialogsToolGlyphsStandOutOnTheirButtons)
{
    ForEachSkin([&](const std::string &name, TsSkinManager *m) {
        const double need = name == LowVisionSkin ? 4.5 : 3.0;
        const TsOpenDialogInk ink = OpenDialogGlyphInk(m);
        double lowest = 1e9;
        for (TsOpenDialogGlyph kind : {TsOpenDialogGlyph::Back, TsOpenDialogGlyph::Up, TsOpenDialogGlyph::NewFolder,
                                       TsOpenDialogGlyph::ViewStyle}) {
            TBitmap glyph;
            PaintOpenDialogGlyph(kind, &glyph, ink);
            for (int state = 0; state < 2; ++state) {
                const TextPlace button{"TOOLBUTTON", "TOOLBUTTON", "DIALOG", 2, 32, 28};
                auto bmp = PaintFace(*m, button, state);
                const int x0 = 8, y0 = 6;
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                        if (const unsigned c = PixelAt(&glyph, x, y); c != 0xFF00FF) {
                            auto *p = static_cast<unsigned char *>(bmp->ScanLine(y0 + y)) + (x0 + x) * 3;
                            p[0] = std::uint8_t(c >> 16);
                            p[1] = std::uint8_t(c >> 8);
                            p[2] = std::uint8_t(c);
                        }
                const double mark = MarkContrast(bmp.get(), TRect(x0, y0, x0 + 16, y0 + 16));
                EXPECT_GE(mark, need) << "glyph " << int(kind) << " in state " << state;
                lowest = std::min(lowest, mark);
            }
        }
        std::printf("glyph_contrast_open_dialog_%s: %.2f\n", name.c_str(), lowest);
    });
}

// The measure itself: the known extremes and a mid grey.
TEST(TextContrast, RatioOfKnownColours)
{
    EXPECT_NEAR(Contrast(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(Contrast(0xFFFFFF, 0xFFFFFF), 1.0, 1e-9);
    EXPECT_NEAR(Contrast(0x767676, 0xFFFFFF), 4.54, 0.01);
    // Red and blue weigh differently: the colour value is 0x00BBGGRR.
    EXPECT_GT(Luminance(0x0000FF), Luminance(0xFF0000));
}
