// Pictures of the colour boxes, the colour form and the font form in every
// skin the program ships, for a person to look at; the font form's preview
// starts in the skin's colour for its panel.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>

#include "GalleryShots.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "sColorDialog.h"
#include "sComboBoxes.h"
#include "sDialogs.h"
#include "sFontDialog.h"
#include "sPanel.h"
#include "sSkinManager.h"

namespace {

TsColorBox *Place(TForm *Form, int X, int Y, int W, TsColorBoxStyle Style, TColor Selected)
{
    auto *c = new TsColorBox(Form);
    c->AfterConstruction();
    c->SetBounds(X, Y, W, 22);
    c->SetParent(Form);
    c->SetStyle(Style);
    c->SetSelected(Selected);
    return c;
}

TEST(ColoursGallery, EveryShippedSkin)
{
    PrivateApplication app;
    gallery::EachShippedSkin("colours", 460, 200, [](gallery::GalleryShot &Shot) {
        TForm *f = Shot.Form();
        Place(f, 10, 10, 200, {cbStandardColors, cbExtendedColors, cbSystemColors}, clTeal);
        Place(f, 10, 45, 200, {cbStandardColors, cbCustomColor, cbPrettyNames}, TColor(0x3366CC));
        auto *swatch = Place(f, 10, 80, 200, {cbStandardColors, cbPrettyNames}, clYellow);
        swatch->SetShowColorName(false);
        auto *off = Place(f, 10, 115, 200, {cbStandardColors, cbPrettyNames}, clRed);
        off->SetEnabled(false);
        auto *focused = Place(f, 240, 10, 200, {cbSystemColors, cbPrettyNames, cbIncludeDefault}, clBtnFace);
        focused->SetFocus();
        Shot.Save();

        TsColorDialog dialog(nullptr);
        dialog.SetColor(TColor(0x3060C0));
        auto form = std::make_unique<TsColorDialogForm>(Application);
        form->AfterConstruction();
        form->SetDialog(&dialog);
        form->InitLngCaptions();
        form->SetWidth(form->Constraints()->MaxWidth());
        form->Show();
        gallery::Settle(form->Handle());
        SaveWindowPng(form->Handle(), "colourform_" + Shot.Skin());
        form.reset();

        auto font = std::make_unique<TFormFont>(Application);
        font->AfterConstruction();
        font->Show();
        gallery::Settle(font->Handle());
        SaveWindowPng(font->Handle(), "fontform_" + Shot.Skin());
        // The preview starts in the colour the skin writes on its panel, and
        // its letters show in it.
        TsPanel *preview = font->sPanel1;
        const TsGeneralData *panel = preview->SkinData()->Section();
        ASSERT_NE(panel, nullptr);
        const TColor text = ColorToRGB(panel->FontColor[0]);
        EXPECT_EQ(ColorToRGB(preview->Font()->Color()), text) << Shot.Skin();
        EXPECT_EQ(font->sColorBox1->Selected(), text) << Shot.Skin();
        HDC dc = GetDC(preview->Handle());
        int letters = 0;
        for (int y = 0; y < preview->Height(); ++y)
            for (int x = 0; x < preview->Width(); ++x)
                letters += GetPixel(dc, x, y) == COLORREF(text);
        ReleaseDC(preview->Handle(), dc);
        EXPECT_GT(letters, 20) << Shot.Skin();
    });
}

} // namespace
