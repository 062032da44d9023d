// What the label tests share: a hand-made skin that is the default manager's
// active skin while a test runs, forms to put labels on, and painting a
// windowless control into a bitmap the way its parent's painting does.
#pragma once
#include <memory>
#include <gtest/gtest.h>
#include "Forms.h"
#include "PaintSkin.h"
#include "PaintTestBitmaps.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "sSkinManager.h"

namespace labels {

inline TColor RGBc(int R, int G, int B) { return TColor(R | G << 8 | B << 16); }

constexpr TColor SkinFont = 0x0000C0;    // the skin's global font colour (dark red)
constexpr TColor SkinContour = 0xC00000; // its first contour colour (dark blue)
constexpr TColor FirstSectionColor = 0x30B030;
constexpr TColor FormColor = 0xFFFFFF;

// A skin whose first section ("LABELBG", index 0) is plain green and whose
// "GLOBALINFO" gives a font colour and a contour colour; with WithGlobalInfo
// false the skin has no global section. It is the default manager's active
// skin while the object lives.
class TLabelSkin {
public:
    explicit TLabelSkin(bool WithGlobalInfo = true, int ShadowBlur = -1)
    {
        TsGeneralData first;
        first.SectionName = "LABELBG";
        first.Color = FirstSectionColor;
        skin_.AddSection(first);
        if (WithGlobalInfo) {
            TsGeneralData global;
            global.SectionName = "GLOBALINFO";
            global.Color = 0xE0E0E0;
            global.FontColor[0] = SkinFont;
            global.FontColor[1] = SkinContour;
            for (int k = 2; k < 5; ++k)
                global.FontColor[k] = -1;
            skin_.AddSection(global);
        }
        Manager()->SkinData->Active = true;
        Manager()->SkinData->Shadow1.Blur = ShadowBlur;
        Manager()->InitConstantIndexes();
    }
    TsSkinManager *Manager() const { return skin_.Manager.get(); }

private:
    TPaintSkin skin_;
    TScopedValue<TsSkinManager *> default_{DefaultManager, skin_.Manager.get()};
};

// A form without owner, freed with the test; white, 300 x 200.
inline std::unique_ptr<TForm> NewForm()
{
    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBounds(40, 40, 300, 200);
    form->SetColor(FormColor);
    return form;
}

// The control painted as its parent paints it, into a new W x H bitmap
// filled with Back: the control's top-left at the bitmap's (0, 0).
inline std::unique_ptr<TBitmap> PaintControl(TControl *Control, int W, int H, TColor Back = FormColor)
{
    auto bmp = MakeBmp(W, H);
    FillColor(bmp.get(), Back);
    Control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), 0);
    return bmp;
}

// How many pixels of the bitmap have exactly colour C.
inline int CountColor(TBitmap *Bmp, TColor C)
{
    int n = 0;
    for (int y = 0; y < Bmp->Height(); ++y)
        for (int x = 0; x < Bmp->Width(); ++x)
            n += PixelColor(Bmp, x, y) == C;
    return n;
}

// How many pixels differ from Back.
inline int CountNot(TBitmap *Bmp, TColor Back)
{
    return Bmp->Width() * Bmp->Height() - CountColor(Bmp, Back);
}

} // namespace labels
