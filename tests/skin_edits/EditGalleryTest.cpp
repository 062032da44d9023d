// The skinned edit, masked edit and memo in each state, in each skin the
// program ships, saved as pictures for a person to look at
// (test-output/edits_<skin>.png).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditTestSupport.h"
#include "GalleryShots.h"
#include "sEdit.h"
#include "sMaskEdit.h"
#include "sMemo.h"

using namespace edits;

namespace {

// Form is handed to the constructor and is also the parent, so callers only borrow the pointer and
// none of them deletes it.
template <class T> T *Place(TForm *Form, int X, int Y, int W, int H, const char *Name)
{
    auto *c = new T(Form);
    c->SetName(Name);
    c->AfterConstruction();
    c->SetBounds(X, Y, W, H);
    c->SetParent(Form);
    return c;
}

} // namespace

TEST(EditGallery, EachShippedSkin)
{
    PrivateApplication app;
    gallery::EachShippedSkin("edits", 430, 260, [](gallery::GalleryShot &Shot) {
        TForm *form = Shot.Form();
        // The pointer is parked in the screen's corner first, as an edit under the mouse would be
        // drawn hot instead of in its normal state.
        MouseMoveToScreen(5, 5);
        auto *normal = Place<TsEdit>(form, 90, 10, 140, 21, "Normal");
        normal->SetText("Normal edit");
        normal->BoundLabel()->SetActive(true);
        auto *focused = Place<TsEdit>(form, 90, 40, 140, 21, "Focused");
        focused->SetText("Focused edit");
        focused->BoundLabel()->SetActive(true);
        auto *disabled = Place<TsEdit>(form, 90, 70, 140, 21, "Disabled");
        disabled->SetText("Disabled edit");
        disabled->SetEnabled(false);
        disabled->BoundLabel()->SetActive(true);
        auto *secret = Place<TsEdit>(form, 90, 100, 140, 21, "Password");
        secret->SetText("secret");
        secret->SetPasswordChar('*');
        secret->BoundLabel()->SetActive(true);
        auto *mask = Place<TsMaskEdit>(form, 90, 130, 140, 21, "Masked");
        mask->SetEditMask("!99/99/9999;1;_");
        // The mask is set before the text so that the eight digits are fitted to it: 12, 12 and
        // 2026 go around the two separators, ten characters in all.
        mask->SetText("12122026");
        mask->BoundLabel()->SetActive(true);
        auto *bare = Place<TsMaskEdit>(form, 90, 160, 140, 21, "Borderless");
        bare->SetBorderStyle(bsNone);
        bare->SetText("No border");
        bare->BoundLabel()->SetActive(true);
        auto *memo = Place<TsMemo>(form, 250, 30, 160, 150, "Memo");
        memo->SetScrollBars(ssVertical);
        String text;
        // Twenty lines in a memo 150 pixels high leave 7.5 pixels a line, so the text overflows
        // and the vertical bar has something to scroll.
        for (int i = 1; i <= 20; ++i)
            text += "Memo line " + std::to_string(i) + "\r\n";
        memo->SetText(text);
        memo->BoundLabel()->SetLayout(sclTopLeft);
        memo->BoundLabel()->SetActive(true);
        // The focus is given once every control stands, and the messages are then pumped so that
        // the focused look is painted before the shot's picture is taken.
        focused->SetFocus();
        PumpFor(50);
        EXPECT_TRUE(memo->ScrollWnd());
    });
}
