// Every class of the family (check box, radio button, group box, radio
// group, the panels, drag bar, grip, colours panels) in each of its states,
// in each skin the program ships, saved as test-output/checks_<skin>.png for
// a person to look at; no key colour reaches the screen.
#include <gtest/gtest.h>

#include <string>

#include "ChecksTestSupport.h"
#include "GalleryShots.h"
#include "sCheckBox.h"
#include "sGroupBox.h"
#include "sPanel.h"
#include "sRadioButton.h"

using namespace checks;

namespace {

TEST(ChecksGallery, EachShippedSkin)
{
    PrivateApplication app;
    // The callback lays the controls out at fixed places on a 540 x 420 form and checks the
    // picture at its end, so a control added here needs free room in that area.
    gallery::EachShippedSkin("checks", 540, 420, [](gallery::GalleryShot &Shot) {
        TForm *f = Shot.Form();
        auto *bar = Place<TsDragBar>(f, f, 0, 0, 540, 22, "A drag bar");
        bar->SetAlign(alTop);
        int y = 30;
        // box and radio share y by reference: each puts its control at the current y, then moves y
        // down 24, so the order of the calls is the order on the form.
        auto box = [&](const char *Caption, TCheckBoxState State, bool Enabled) {
            auto *b = Place<TsCheckBox>(f, f, 8, y, 170, 20, Caption);
            b->SetAllowGrayed(true);
            b->SetState(State);
            b->SetEnabled(Enabled);
            y += 24;
            return b;
        };
        box("Unchecked", cbUnchecked, true);
        TsCheckBox *focused = box("Checked, focused", cbChecked, true);
        box("Grayed", cbGrayed, true);
        box("Disabled", cbUnchecked, false);
        box("Disabled, checked", cbChecked, false);
        box("Read-only", cbChecked, true)->SetReadOnly(true);
        auto *wrapped = box("A long caption that wraps onto two lines", cbUnchecked, true);
        wrapped->SetAutoSize(false);
        wrapped->SetWordWrap(true);
        // box has already moved y on, so y - 24 is this box's own row: the seventh from 30, at
        // 174. Auto size goes off first, as it could override these bounds.
        wrapped->SetBounds(8, y - 24, 150, 34);
        y = 30;
        auto radio = [&](const char *Caption, bool Checked, bool Enabled) {
            auto *r = Place<TsRadioButton>(f, f, 190, y, 150, 20, Caption);
            r->SetChecked(Checked);
            r->SetEnabled(Enabled);
            y += 24;
            return r;
        };
        radio("Chosen", true, true);
        radio("Not chosen", false, true);
        radio("Disabled", false, false);
        auto *group = Place<TsGroupBox>(f, f, 350, 30, 180, 100, "A group box");
        Place<TsCheckBox>(group, f, 10, 24, 150, 20, "Inside the box")->SetState(cbChecked);
        // Its parent is the group box, so checking it leaves "Chosen" on the form checked.
        Place<TsRadioButton>(group, f, 10, 50, 150, 20, "A radio button")->SetChecked(true);
        auto *centred = Place<TsGroupBox>(f, f, 190, 110, 150, 60, "Centred");
        centred->SetCaptionLayout(clTopCenter);
        auto *radios = Place<TsRadioGroup>(f, f, 190, 180, 340, 90, "A radio group in two columns");
        radios->SetColumns(2);
        for (const char *s : {"First", "Second", "Third", "Fourth", "Fifth"})
            radios->Items()->Add(s);
        // The index counts from 0 and needs the items in place: 3 chooses "Fourth".
        radios->SetItemIndex(3);
        Place<TsPanel>(f, f, 8, 280, 170, 50, "A panel");
        auto *low = Place<TsPanel>(f, f, 186, 280, 170, 50, "A lowered panel");
        low->SkinData()->SetSkinSection("PANEL_LOW");
        auto *colors = Place<TsColorsPanel>(f, f, 364, 280, 170, 80, "");
        // 6 x 2 makes twelve cells for the eight colours below, so four have no entry in the list.
        colors->SetColCount(6);
        colors->SetRowCount(2);
        for (const char *c : {"C00000", "00C000", "0000C0", "C0C000", "00C0C0", "C000C0", "FFFFFF", "000000"})
            colors->Colors()->Add(c);
        colors->GenerateColors();
        colors->SetItemIndex(2);
        auto *grip = Place<TsGrip>(f, f, 0, 0, 20, 20, " ");
        // Taken from the client size, so the grip ends in the corner whatever the form's borders
        // take.
        grip->SetBounds(f->ClientWidth() - 20, f->ClientHeight() - 20, 20, 20);
        // Focus is set once the controls are made and before Settle, so the focused look is
        // painted when the window is read.
        focused->SetFocus();
        gallery::Settle(f->Handle());
        auto shot = WindowBmp(f->Handle());
        // A single pixel of the key colour anywhere in the window, its frame included, fails the
        // test and names the skin.
        EXPECT_EQ(CountIn(shot.get(), TRect(0, 0, shot->Width(), shot->Height()), clFuchsia), 0) << Shot.Skin();
    });
}

} // namespace
