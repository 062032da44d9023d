// The list boxes and the library's own combo boxes in each skin the program
// ships (test-output/lists_<skin>.png), for a person to look at: a plain
// list with more items than fit, a multiple selection, an owner-drawn list,
// the font list, the owner-drawn, image, font and filter combo boxes, one of
// them disabled.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Forms.h"
#include "GalleryShots.h"
#include "GuiTest.h"
#include "ImgList.h"
#include "sComboBoxes.h"
#include "sFileCtrl.h"
#include "sFontCtrls.h"
#include "sVornicListBox.h"

namespace {

// Answers three 16 x 16 pictures whose order gives the image numbers used below: 0 orange, 1
// green, 2 blue, each a 12 x 10 block on white. The caller owns the list and must keep it while a
// combo box points at it.
std::unique_ptr<TImageList> GalleryImages()
{
    auto images = std::make_unique<TImageList>(nullptr, 16, 16);
    for (TColor c : {TColor(0x3060C0), TColor(0x40A040), TColor(0xC07030)}) {
        TBitmap bmp;
        bmp.SetPixelFormat(pf24bit);
        bmp.SetSize(16, 16);
        bmp.Canvas()->Brush()->SetColor(clWhite);
        bmp.Canvas()->FillRect(TRect(0, 0, 16, 16));
        bmp.Canvas()->Brush()->SetColor(c);
        bmp.Canvas()->FillRect(TRect(2, 3, 14, 13));
        images->Add(&bmp, nullptr);
    }
    return images;
}

// The form is passed to the constructor as owner, so callers hold the returned pointer without
// deleting it. The bounds are set before the parent, so the control joins the form at its final
// size.
template <typename T> T *Place(TForm *Form, int X, int Y, int W, int H)
{
    auto *c = new T(Form);
    c->AfterConstruction();
    c->SetBounds(X, Y, W, H);
    c->SetParent(Form);
    return c;
}

// An owner-drawn list: a coloured stripe before each text.
struct TStripes {
    // Set before the handler is attached, because Draw uses it unchecked. Each skin's form puts
    // its own list here.
    TsListBox *list = nullptr;
    void Draw(TWinControl *, int Index, TRect Rect, TOwnerDrawState State)
    {
        TCanvas *c = list->Canvas();
        // Painted with whatever brush the canvas arrives with, so it has to come before the stripe
        // changes the brush colour.
        c->FillRect(Rect);
        c->Brush()->SetColor(Index % 2 ? TColor(0x40A040) : TColor(0x3060C0));
        // Six pixels wide, from 2 to 8, which leaves a gap of four before the text at 12.
        c->FillRect(TRect(Rect.Left + 2, Rect.Top + 3, Rect.Left + 8, Rect.Bottom - 3));
        // With a clear brush the text is drawn without a box in the stripe's colour behind it.
        c->Brush()->SetStyle(bsClear);
        c->TextOut(Rect.Left + 12, Rect.Top + 2, list->Items()->Strings(Index));
    }
};

// The first entry whose row is at most 20 pixels high.
int OrdinaryFace(TsFontListBox *Fonts)
{
    for (int i = 0; i < Fonts->Items()->Count(); ++i)
        if (SendMessageA(Fonts->Handle(), LB_GETITEMHEIGHT, WPARAM(i), 0) <= 20)
            return i;
    // Also the answer when no row is low enough or the list is empty.
    return 0;
}

// The application, the pictures and the stripes live outside the callback, so they outlast the
// controls that refer to them. The one automatic check is the scroll window at the end; the rest
// is judged by eye.
TEST(ListsGallery, EachShippedSkin)
{
    PrivateApplication app;
    const auto images = GalleryImages();
    TStripes stripes;
    gallery::EachShippedSkin("lists", 560, 300, [&](gallery::GalleryShot &Shot) {
        TForm *f = Shot.Form();
        auto *plain = Place<TsListBox>(f, 8, 8, 130, 120);
        // Twenty rows would fit into 120 pixels only at six pixels each, so the list has to
        // scroll.
        for (int i = 1; i <= 20; ++i)
            plain->Items()->Add("Clip " + std::to_string(i) + ".avi");
        plain->SetItemIndex(2);

        auto *multi = Place<TsListBox>(f, 146, 8, 130, 120);
        // Comes before SetSelected, as a list box takes selections row by row only in a multiple
        // selection mode. Tuesday and Thursday are chosen, with an unselected row between them.
        multi->SetMultiSelect(true);
        for (const char *s : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"})
            multi->Items()->Add(s);
        multi->SetSelected(1, true);
        multi->SetSelected(3, true);

        auto *drawn = Place<TsListBox>(f, 284, 8, 130, 120);
        drawn->SetStyle(lbOwnerDrawFixed);
        stripes.list = drawn;
        drawn->OnDrawItem = TDrawItemEvent(&stripes, &TStripes::Draw);
        for (const char *s : {"Small", "Medium", "Large", "Original"})
            drawn->Items()->Add(s);
        drawn->SetItemIndex(1);

        // A face of an ordinary height chosen in both pickers (some faces
        // stand three rows high).
        auto *fonts = Place<TsFontListBox>(f, 422, 8, 130, 120);
        // The same index serves the font combo box further down, which relies on both pickers
        // listing the faces in the same order.
        const int plainFace = OrdinaryFace(fonts);
        fonts->SetItemIndex(plainFace);
        fonts->SetTopIndex(plainFace);

        auto *owner = Place<TsCommonComboBox>(f, 8, 140, 170, 22);
        owner->SetStyle(csDropDownList);
        for (const char *s : {"First", "Second", "Third"})
            owner->Items()->Add(s);
        owner->SetItemIndex(0);

        auto *image = Place<TsComboBoxEx>(f, 186, 140, 170, 22);
        image->SetImages(images.get());
        image->ItemsEx()->AddItem("Desktop", 0, -1, -1, -1, nullptr);
        image->ItemsEx()->AddItem("Videos", 1, -1, -1, 1, nullptr);
        image->ItemsEx()->AddItem("Holiday", 2, -1, -1, 2, nullptr);
        // Makes the combo's rows from ItemsEx, so the index is chosen only afterwards.
        image->UpdateList();
        image->SetItemIndex(1);

        auto *fontCombo = Place<TsFontComboBox>(f, 364, 140, 188, 22);
        fontCombo->SetItemIndex(plainFace);

        auto *filter = Place<TsFilterComboBox>(f, 8, 176, 170, 22);
        filter->SetFilter("Video files (*.avi;*.mpg)|*.avi;*.mpg|All files (*.*)|*.*");

        auto *disabled = Place<TsComboBoxEx>(f, 186, 176, 170, 22);
        disabled->SetImages(images.get());
        disabled->ItemsEx()->AddItem("Disabled", 2, -1, -1, -1, nullptr);
        disabled->UpdateList();
        disabled->SetItemIndex(0);
        disabled->SetEnabled(false);

        // Despite the variable's name it holds one row, to show how disabled text looks.
        auto *empty = Place<TsListBox>(f, 364, 176, 188, 100);
        empty->SetEnabled(false);
        empty->Items()->Add("A disabled list");

        // Focus is given last, once every control exists, and the form settles before the scroll
        // window is checked.
        plain->SetFocus();
        gallery::Settle(f->Handle());
        EXPECT_TRUE(plain->ScrollWnd()) << Shot.Skin();
    });
}

} // namespace
