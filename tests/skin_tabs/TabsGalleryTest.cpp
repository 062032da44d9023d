// Every class of the family in each skin the program ships: page controls
// with tabs on each side, images and close buttons, one with more tabs than
// fit, tab controls in tab and button style, up-downs alone and bound to
// edits in both orientations; saved as test-output/tabs_<skin>.png.
#include <gtest/gtest.h>

#include <string>

#include "GalleryShots.h"
#include "ImgList.h"
#include "StdCtrls.h"
#include "TabsTestSupport.h"
#include "sPageControl.h"
#include "sTabControl.h"
#include "sUpDown.h"

namespace {

// Makes a control that Parent both owns and shows, so callers never delete it. AfterConstruction
// is called by hand because a plain new expression does not run it. The bounds are set before the
// parent, so the control joins the window already in place.
template <class T> T *Place(TWinControl *Parent, int X, int Y, int W, int H)
{
    auto *c = new T(Parent);
    c->AfterConstruction();
    c->SetBounds(X, Y, W, H);
    c->SetParent(Parent);
    return c;
}

// Three plain 12 by 12 squares, orange, green and blue (a TColor holds red in its low byte). Owner
// frees the list.
TImageList *Glyphs(TComponent *Owner)
{
    auto *list = new TImageList(Owner);
    list->SetSize(12, 12);
    const TColor colors[] = {0x2080E0, 0x20A020, 0xC04040};
    for (TColor c : colors) {
        auto bmp = MakeBmp(12, 12);
        FillColor(bmp.get(), c);
        list->AddMasked(bmp.get(), clNone);
    }
    return list;
}

// Needs a Count of at least 2, since sheet index 1 is made active and then used as the parent of
// the edit. Images may be null.
TsPageControl *Pages(TForm *F, int X, int Y, int W, int H, TTabPosition Position, int Count, TImageList *Images)
{
    auto *pc = Place<TsPageControl>(F, X, Y, W, H);
    pc->SetTabPosition(Position);
    pc->SetImages(Images);
    for (int i = 0; i < Count; ++i) {
        auto *sheet = new TsTabSheet(F);
        sheet->AfterConstruction();
        sheet->SetCaption("Sheet " + std::to_string(i + 1));
        // Cycles through the three glyphs: the fourth sheet, i = 3, takes image 0 again.
        sheet->SetImageIndex(i % 3);
        sheet->SetPageControl(pc);
    }
    pc->SetShowCloseBtns(true);
    pc->SetActivePageIndex(1);
    auto *label = Place<TEdit>(pc->ActivePage(), 8, 8, 100, 22);
    label->SetText("On the page");
    return pc;
}

TEST(TabsGallery, EachShippedSkin)
{
    PrivateApplication app;
    // The right column ends at 380 + 360 = 740 and the lowest control at 445 + 34 = 479, both
    // inside 760 by 520.
    gallery::EachShippedSkin("tabs", 760, 520, [](gallery::GalleryShot &Shot) {
        TForm *f = Shot.Form();
        TImageList *images = Glyphs(f);
        Pages(f, 8, 8, 360, 150, tpTop, 3, images);
        Pages(f, 380, 8, 360, 150, tpBottom, 3, images);
        Pages(f, 8, 166, 360, 150, tpLeft, 3, images);
        Pages(f, 380, 166, 360, 150, tpRight, 3, images);
        auto *many = Pages(f, 8, 324, 360, 110, tpTop, 9, nullptr);
        // Pages turned the close buttons on, so they are switched off again here.
        many->SetShowCloseBtns(false);

        auto *tabs = Place<TsTabControl>(f, 380, 324, 360, 60);
        for (const char *t : {"First", "Second", "Third"})
            tabs->Tabs()->Add(t);
        tabs->SetTabIndex(1);
        auto *buttons = Place<TsTabControl>(f, 380, 390, 360, 44);
        buttons->SetStyle(tsButtons);
        for (const char *t : {"Buttons", "In", "A row"})
            buttons->Tabs()->Add(t);
        buttons->SetTabIndex(0);

        auto *edit = Place<TEdit>(f, 8, 450, 80, 22);
        // Starts at 88, just where the edit ends (8 + 80).
        auto *bound = Place<TsUpDown>(f, 88, 450, 17, 22);
        bound->SetAssociate(edit);
        bound->SetPosition(42);
        auto *alone = Place<TsUpDown>(f, 130, 445, 17, 34);
        alone->SetPosition(100);
        auto *across = Place<TsUpDown>(f, 170, 450, 17, 34);
        across->SetOrientation(udHorizontal);
        // Bounds given again after the orientation, so the final size is 40 by 20 rather than the
        // upright 17 by 34.
        across->SetBounds(170, 450, 40, 20);
        across->SetPosition(30);
        auto *off = Place<TsUpDown>(f, 230, 450, 40, 20);
        off->SetOrientation(udHorizontal);
        off->SetBounds(230, 450, 40, 20);
        off->SetEnabled(false);
    });
}

} // namespace
