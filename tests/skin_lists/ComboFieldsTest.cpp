// The selection field of the library's own combo boxes made at run time, as
// a program makes them (no form description read, so no Loaded), in a light
// and a dark skin the program ships: each closed box shows its current
// item's text, on the skin's field colour, readable at 4.5 : 1. Read back
// from the screen.
#include <windows.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "GuiTest.h"
#include "ImgList.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "ShippedSkinManager.h"
#include "StateTestSupport.h"
#include "WindowShot.h"
#include "ekUtils.h"
#include "sComboBoxes.h"
#include "sFileCtrl.h"
#include "sFontCtrls.h"
#include "sVornicListBox.h"

namespace {

// What a rectangle of the screen shows: its most frequent colour (the
// field's) and the pixels that stand out from it at 2 : 1 or more (the
// text's ink): how many, how far they reach across, the strongest contrast.
struct TFieldLook {
    TColor Back = clNone;
    int Ink = 0;
    int InkLeft = INT_MAX, InkRight = -1;
    double Contrast = 1;
    int InkWidth() const { return InkRight < InkLeft ? 0 : InkRight - InkLeft + 1; }
};

// R of a shown window's screen pixels (Rgb, Width across).
TFieldLook LookOfScreen(const std::vector<std::uint8_t> &Rgb, int Width, const TRect &R)
{
    const auto at = [&](int X, int Y) {
        const std::uint8_t *p = &Rgb[(std::size_t(Y) * std::size_t(Width) + std::size_t(X)) * 3];
        return TColor(p[0] | p[1] << 8 | p[2] << 16);
    };
    std::map<TColor, int> counts;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            ++counts[at(x, y)];
    TFieldLook look;
    int most = 0;
    for (const auto &[colour, n] : counts)
        if (n > most) {
            most = n;
            look.Back = colour;
        }
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x) {
            const double c = ContrastRatio(at(x, y), look.Back);
            if (c < 2)
                continue;
            ++look.Ink;
            look.InkLeft = std::min(look.InkLeft, x);
            look.InkRight = std::max(look.InkRight, x);
            look.Contrast = std::max(look.Contrast, c);
        }
    return look;
}

// How wide Text is written in Font.
int WidthIn(TFont *Font, const String &Text)
{
    HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, Font->Handle());
    SIZE size{};
    GetTextExtentPoint32A(dc, Text.c_str(), int(Text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return int(size.cx);
}

bool ColoursNear(TColor A, TColor B, int Distance)
{
    const COLORREF a = COLORREF(ColorToRGB(A)), b = COLORREF(ColorToRGB(B));
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= Distance &&
           std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= Distance &&
           std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= Distance;
}

// The first family of the box that writes letters (not symbols) no taller
// than a row of 20 pixels.
int LetteredFace(TsFontComboBox *Box)
{
    HDC dc = GetDC(nullptr);
    int found = 0;
    for (int i = 0; i < Box->Items()->Count(); ++i) {
        TFont f;
        f.Assign(Box->Font());
        f.SetName(Box->Items()->Strings(i));
        const HGDIOBJ old = SelectObject(dc, f.Handle());
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        if (tm.tmCharSet != SYMBOL_CHARSET && tm.tmHeight <= 20) {
            found = i;
            break;
        }
    }
    ReleaseDC(nullptr, dc);
    return found;
}

template <typename T> T *PlaceBox(TForm *Form, int X, int Y, int W)
{
    auto *c = new T(Form);
    c->AfterConstruction();
    c->SetBounds(X, Y, W, 22);
    c->SetParent(Form);
    return c;
}

// One box of the table: made on the form, telling the text its field must
// show (empty when any text will do: one that may end in an ellipsis);
// whether that text is written in the face it names (not in the box's
// font), and whether a picture (a mark or an image) stands before it.
struct TFieldCase {
    const char *Name;
    std::function<TWinControl *(TForm *Form, int Y, String &Shows)> Make;
    bool InItsFace;
    bool Picture;
};

TEST(ComboFields, EachClosedBoxShowsItsItemOnTheSkinsFieldColourReadably)
{
    PrivateApplication app;
    state::TExceptionCatcher catcher;
    Application->OnException = TExceptionEvent(&catcher, &state::TExceptionCatcher::Caught);
    TImageList images(nullptr, 16, 16);
    {
        TBitmap bmp;
        bmp.SetPixelFormat(pf24bit);
        bmp.SetSize(16, 16);
        bmp.Canvas()->Brush()->SetColor(0x40A040);
        bmp.Canvas()->FillRect(TRect(0, 0, 16, 16));
        images.Add(&bmp, nullptr);
    }
    const auto fill = [](TsCommonComboBox *Box, int Index, String &Shows) {
        for (const char *s : {"First", "Second", "Third"})
            Box->Items()->Add(s);
        Box->SetItemIndex(Index);
        Shows = Box->Items()->Strings(Index);
    };
    const std::vector<TFieldCase> cases = {
        // Filled once placed, before it has a window (as the lists gallery
        // fills it).
        {"drop-down list filled after it is placed",
         [&](TForm *F, int Y, String &Shows) {
             auto *box = PlaceBox<TsCommonComboBox>(F, 8, Y, 170);
             box->SetStyle(csDropDownList);
             fill(box, 0, Shows);
             return box;
         },
         false, false},
        {"drop-down list filled before it is placed",
         [&](TForm *F, int Y, String &Shows) {
             auto *box = new TsCommonComboBox(F);
             box->AfterConstruction();
             box->SetStyle(csDropDownList);
             fill(box, 1, Shows);
             box->SetBounds(8, Y, 170, 22);
             box->SetParent(F);
             return box;
         },
         false, false},
        // Its window made first: the items and the index go to the window.
        {"drop-down list filled with its window made",
         [&](TForm *F, int Y, String &Shows) {
             auto *box = PlaceBox<TsCommonComboBox>(F, 8, Y, 170);
             box->SetStyle(csDropDownList);
             box->HandleNeeded();
             fill(box, 2, Shows);
             return box;
         },
         false, false},
        {"image combo box",
         [&](TForm *F, int Y, String &Shows) {
             auto *box = PlaceBox<TsComboBoxEx>(F, 8, Y, 170);
             box->SetImages(&images);
             box->ItemsEx()->AddItem("Desktop", 0, -1, -1, -1, nullptr);
             box->ItemsEx()->AddItem("Videos", 0, -1, -1, -1, nullptr);
             box->UpdateList();
             box->SetItemIndex(1);
             Shows = "Videos";
             return box;
         },
         false, true},
        // A family of letters and an ordinary height, its name written in it.
        {"font combo box",
         [](TForm *F, int Y, String &Shows) {
             auto *box = PlaceBox<TsFontComboBox>(F, 8, Y, 200);
             const int i = LetteredFace(box);
             box->SetItemIndex(i);
             Shows = box->Items()->Strings(i);
             return box;
         },
         true, true},
        {"filter combo box",
         [](TForm *F, int Y, String &) {
             auto *box = PlaceBox<TsFilterComboBox>(F, 8, Y, 200);
             box->SetFilter("Video files (*.avi;*.mpg)|*.avi;*.mpg|All files (*.*)|*.*");
             return box;
         },
         false, false},
    };

    for (const char *skin : {"Porcelain", "Ironstone"}) {
        SCOPED_TRACE(skin);
        auto manager = LoadShippedSkin(skin);
        ASSERT_TRUE(manager->SkinData->Active);
        TScopedValue<TsSkinManager *> def(DefaultManager, manager.get());
        const int fieldSection = manager->GetSkinIndex("COMBOBOX");
        ASSERT_GE(fieldSection, 0);
        const TColor field = manager->GeneralData[std::size_t(fieldSection)].Color;

        auto form = std::make_unique<TForm>(nullptr, 0);
        form->SetBounds(40, 40, 240, 60 + 30 * int(cases.size()));
        if (const int index = manager->GetSkinIndex("FORM"); index >= 0)
            form->SetColor(manager->GeneralData[std::size_t(index)].Color);
        form->Show();
        ActivateWindow(form->Handle());
        std::vector<TWinControl *> boxes;
        std::vector<String> shows(cases.size());
        for (std::size_t i = 0; i < cases.size(); ++i)
            boxes.push_back(cases[i].Make(form.get(), 8 + 30 * int(i), shows[i]));
        // The focus rests on a list beside the boxes: every field is closed
        // and unfocused.
        auto *parked = PlaceBox<TsListBox>(form.get(), 8, 8 + 30 * int(cases.size()), 100);
        parked->Items()->Add("Elsewhere");
        parked->SetFocus();
        RedrawWindow(form->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpFor(40);
        SaveWindowPng(form->Handle(), std::string("lists_fields_") + skin);

        int w = 0, h = 0;
        const std::vector<std::uint8_t> rgb = ScreenPixels(form->Handle(), w, h);
        RECT formRect{};
        GetWindowRect(form->Handle(), &formRect);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const TFieldCase &c = cases[i];
            TWinControl *box = boxes[i];
            SCOPED_TRACE(c.Name);
            RECT r{};
            GetWindowRect(box->Handle(), &r);
            const int left = r.left - formRect.left + (c.Picture ? box->Height() : 4);
            const int right = r.right - formRect.left - GetSystemMetrics(SM_CXVSCROLL) - 5;
            const TRect area(left, r.top - formRect.top + 4, right, r.bottom - formRect.top - 4);
            ASSERT_GT(area.Width(), 20);
            const TFieldLook look = LookOfScreen(rgb, w, area);
            EXPECT_TRUE(ColoursNear(look.Back, field, 4))
                << std::hex << "field 0x" << look.Back << ", the skin's 0x" << field;
            EXPECT_GE(look.Ink, 12) << "the item's text shows";
            EXPECT_GE(look.Contrast, 4.5);
            if (!shows[i].empty()) {
                TFont font;
                font.Assign(box->Font());
                if (c.InItsFace)
                    font.SetName(shows[i]);
                EXPECT_NEAR(look.InkWidth(), WidthIn(&font, shows[i]), 3) << shows[i];
            }
        }
        form.reset();
        PumpFor(10);
    }
    EXPECT_EQ(catcher.count, 0) << catcher.message;
}

} // namespace
