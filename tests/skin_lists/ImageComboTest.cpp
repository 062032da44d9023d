// The image combo box: its items, their images and indents, read back from
// its geometry, from its window's list and from the pixels it draws.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ImgList.h"
#include "ListsTestSupport.h"
#include "PngSave.h"
#include "sComboBoxes.h"

using namespace lists;

namespace {

// Image i of a list is one plain colour.
constexpr TColor ImageColor[5] = {0x0000C0, 0x00C000, 0xC00000, 0x00C0C0, 0xC000C0};

// Image i comes out as one solid square of ImageColor[i], so a single pixel read back later tells
// which image was drawn. The bitmap lives for one pass of the loop, so the list has to hold its
// own pixels by the time Add returns.
std::unique_ptr<TImageList> ColouredImages(int Size)
{
    auto images = std::make_unique<TImageList>(nullptr, Size, Size);
    for (TColor c : ImageColor) {
        TBitmap bmp;
        bmp.SetPixelFormat(pf24bit);
        bmp.SetSize(Size, Size);
        bmp.Canvas()->Brush()->SetColor(c);
        bmp.Canvas()->FillRect(TRect(0, 0, Size, Size));
        images->Add(&bmp, nullptr);
    }
    return images;
}

// Counts one private message on its way to the real window procedure. The count is taken before
// the message is passed on, and the message itself still reaches the base class, so the probe does
// not change how the box behaves.
class TProbeImageBox : public TsComboBoxEx {
public:
    DECLARE_CLASSNAME(TProbeImageBox)
    using TsComboBoxEx::TsComboBoxEx;
    int privateMessages = 0;
    void WndProc(TMessage &Message) override
    {
        if (Message.Msg == WM_USER + 2)
            ++privateMessages;
        TsComboBoxEx::WndProc(Message);
    }
};

class ImageCombo : public ListsSuite {
protected:
    void SetUp() override
    {
        ListsSuite::SetUp();
        images_ = ColouredImages(16);
    }
    // The form owns the box, so tests do not delete it. The images come last, so that a change of
    // the item height they cause meets a box that already has its bounds and its parent. The 22 is
    // a request: the native box may settle on another height, which is why tests ask Height()
    // again.
    TProbeImageBox *AddBox(int Y = 20)
    {
        auto *c = new TProbeImageBox(form_.get());
        c->AfterConstruction();
        c->SetBounds(20, Y, 200, 22);
        c->SetParent(form_.get());
        c->SetImages(images_.get());
        return c;
    }
    // Draws item Index of C as the list draws it into a bitmap of Width x 16.
    std::unique_ptr<TBitmap> DrawListItem(TsComboBoxEx *C, int Index, TOwnerDrawState State, int Width = 200)
    {
        // The fuchsia ground makes pixels that DrawSkinItem leaves alone stand out from the ones
        // it paints.
        auto bmp = MakeBmp(Width, 16);
        FillColor(bmp.get(), clFuchsia);
        // The box's own canvas is pointed at the bitmap for one call, because DrawSkinItem draws
        // through that canvas and not through one it is given.
        C->Canvas()->SetHandle(bmp->Canvas()->Handle());
        C->Canvas()->SetFont(C->Font());
        C->DrawSkinItem(Index, TRect(0, 0, Width, 16), State);
        // The borrowed handle is given back before the bitmap goes to the caller: otherwise the
        // box would hold a drawing context that dies with the bitmap.
        C->Canvas()->SetHandle(nullptr);
        return bmp;
    }
    std::unique_ptr<TImageList> images_;
};

TEST(ComboItems, StartWithoutImageIndentOrData)
{
    // No owner and no parent, so no window is made; the items live in ItemsEx alone, which the
    // last check relies on.
    TsComboBoxEx box(nullptr);
    EXPECT_EQ(box.Style(), csOwnerDrawFixed);
    TsComboItem *item = box.ItemsEx()->Add();
    EXPECT_EQ(item->ImageIndex(), -1);
    EXPECT_EQ(item->SelectedImageIndex(), -1);
    EXPECT_EQ(item->OverlayImageIndex(), -1);
    EXPECT_EQ(item->Indend(), -1);
    EXPECT_EQ(item->Data(), nullptr);
    // Without a caption the display name falls back to the class name; the caption replaces it as
    // soon as there is one.
    EXPECT_EQ(item->GetDisplayName(), item->ClassName());
    item->SetCaption("Desktop");
    EXPECT_EQ(item->GetDisplayName(), "Desktop");
    int data = 0;
    // Four different numbers, so that two arguments swapped on the way into the item would show.
    // The order is image, selected image, overlay, indent, data.
    TsComboItem *added = box.ItemsEx()->AddItem("Folder", 1, 2, 3, 4, &data);
    EXPECT_EQ(added->Caption(), "Folder");
    EXPECT_EQ(added->ImageIndex(), 1);
    EXPECT_EQ(added->SelectedImageIndex(), 2);
    EXPECT_EQ(added->OverlayImageIndex(), 3);
    EXPECT_EQ(added->Indend(), 4);
    EXPECT_EQ(added->Data(), &data);
    // The list waits for the window.
    EXPECT_EQ(box.Items()->Count(), 0);
}

TEST_F(ImageCombo, ImagesAndCaptionsLieWhereTheIndentPutsThem)
{
    TProbeImageBox *c = AddBox();
    TsComboItem *item = c->ItemsEx()->AddItem("Indented", 2, 4, -1, 2, nullptr);
    // The native box sets its own height from its items' (21 under Wine
    // for items of 16): the image is centred in it, as far from the left.
    const int top = (c->Height() - 16) / 2;
    const TRect list = c->ImgRect(item, TOwnerDrawState{});
    // An indent of 2 moves the image by 2 * 16 = 32 pixels. With a box 21 high, top is (21 - 16) /
    // 2 = 2 and the image starts at 34.
    EXPECT_EQ(list.Left, top + 32);
    EXPECT_EQ(list.Top, top);
    EXPECT_EQ(list.Width(), 16);
    const TRect edit = c->ImgRect(item, TOwnerDrawState{odComboBoxEdit});
    EXPECT_EQ(edit.Left, top) << "the field ignores the indent";

    const struct {
        int selectedImage;
        TOwnerDrawState state;
        int expected;
    } cases[] = {
        {4, {odSelected}, 4},                 // a selected list item: its selected image
        {-1, {odSelected}, 2},                // none: its image
        {4, {}, 2},                           // not selected
        {4, {odSelected, odComboBoxEdit}, 2}, // the field always shows ImageIndex
    };
    // The item keeps ImageIndex 2 throughout; the rows change the selected image and the state, so
    // a result of 4 can come from the selected image alone.
    for (const auto &k : cases) {
        item->SetSelectedImageIndex(k.selectedImage);
        EXPECT_EQ(c->CurrentImage(item, k.state), k.expected) << k.selectedImage;
    }
    // No item is a valid question here, and the answer is "no image" rather than a failure.
    EXPECT_EQ(c->CurrentImage(nullptr, TOwnerDrawState{}), -1);

    // In pixels: the image from top + 32, the caption 5 pixels after it.
    item->SetSelectedImageIndex(-1);
    auto bmp = DrawListItem(c, 0, TOwnerDrawState{});
    SaveScaledPng(bmp.get(), "lists_imagecombo_item", 3);
    const int x0 = top + 32;
    // The first and last columns of the image, then one pixel beyond each side. With top = 2 that
    // is 34 and 49 inside, 33 and 50 outside, which fixes both the position and the width.
    EXPECT_EQ(PixelColor(bmp.get(), x0, 8), ImageColor[2]);
    EXPECT_EQ(PixelColor(bmp.get(), x0 + 15, 8), ImageColor[2]);
    EXPECT_NE(PixelColor(bmp.get(), x0 - 1, 8), ImageColor[2]);
    EXPECT_NE(PixelColor(bmp.get(), x0 + 16, 8), ImageColor[2]);
    // The bitmap's width stands for "no text found yet". The inner loop stops at the first pixel
    // of the font colour, and later columns then change nothing. If no caption is drawn, the value
    // stays 200 and the upper bound below fails.
    int textLeft = bmp->Width();
    for (int x = x0 + 17; x < bmp->Width(); ++x)
        for (int y = 0; y < 16 && textLeft == bmp->Width(); ++y)
            if (PixelColor(bmp.get(), x, y) == ComboFontColor)
                textLeft = x;
    // With x0 = 34 the first letter must start from 55 to 59: 16 for the image, 5 for the gap, and
    // up to 4 for the blank margin a letter carries itself.
    EXPECT_GE(textLeft, x0 + 16 + 5);
    EXPECT_LT(textLeft, x0 + 16 + 10) << "the first letter's own margin aside";
}

TEST_F(ImageCombo, ASelectedItemIsHighlightedAsWideAsItsCaption)
{
    TProbeImageBox *c = AddBox();
    c->ItemsEx()->AddItem("Wide caption here", 0, -1, -1, -1, nullptr);
    c->ItemsEx()->AddItem(String(200, 'W'), 0, -1, -1, -1, nullptr);
    auto bmp = DrawListItem(c, 0, TOwnerDrawState{odSelected});
    const TColor highlight = ColorToRGB(clHighlight);
    // Both start at impossible values, so a row without any highlight fails the checks below
    // instead of passing by accident.
    int right = -1, left = bmp->Width();
    for (int x = 0; x < bmp->Width(); ++x)
        if (PixelColor(bmp.get(), x, 8) == highlight) {
            left = std::min(left, x);
            right = x;
        }
    // The caption is measured with the font the item was drawn with, on the same kind of surface;
    // the canvas needs a handle to measure and gives it back afterwards.
    c->Canvas()->SetHandle(bmp->Canvas()->Handle());
    c->Canvas()->SetFont(c->Font());
    const int text = c->Canvas()->TextWidth("Wide caption here");
    c->Canvas()->SetHandle(nullptr);
    // The caption starts 5 pixels after the image (3 .. 19): the highlight
    // from 2 pixels before it (the focus frame's dots may cover its edge).
    const int caption = (22 - 16) / 2 + 16 + 5;
    // Here caption is 3 + 16 + 5 = 24, so the highlight must begin at 22 or 23 and end from 0 to 5
    // pixels past the measured text.
    EXPECT_GE(left, caption - 2);
    EXPECT_LE(left, caption - 1);
    EXPECT_LE(right, caption + text + 6 - 1);
    EXPECT_GE(right, caption + text);
    EXPECT_EQ(PixelColor(bmp.get(), 180, 8), ComboColor) << "the rest of the row keeps the section's colour";
    // Never wider than the row.
    auto wide = DrawListItem(c, 1, TOwnerDrawState{odSelected}, 120);
    // The 200 letters are far wider than 120 pixels, so the highlight must run up to the row's
    // right end, and column 118 may not show the plain ground.
    EXPECT_NE(PixelColor(wide.get(), 118, 8), ComboColor);
}

TEST_F(ImageCombo, TheImageListSetsTheItemHeight)
{
    TProbeImageBox *c = AddBox();
    auto tall = ColouredImages(24);
    c->SetImages(tall.get());
    // A higher list raises the item height from 16 to 24, while the 12-pixel list below does not
    // bring it back down. The height grows with the images and does not shrink with them.
    EXPECT_EQ(c->ItemHeight(), 24);
    auto small = ColouredImages(12);
    c->SetImages(small.get());
    EXPECT_EQ(c->ItemHeight(), 24) << "a lower list leaves it";
    TsComboBoxEx fresh(nullptr);
    fresh.SetImages(small.get());
    // A box that has seen just the 12-pixel list keeps its starting height of 16.
    EXPECT_EQ(fresh.ItemHeight(), 16);
    fresh.SetImages(nullptr);
    // The form's box outlives the local lists, so it has to let go of them before they are
    // destroyed at the end of the test.
    c->SetImages(nullptr);
    // No private message reaches the combo window on the way.
    EXPECT_EQ(c->privateMessages, 0);
}

TEST_F(ImageCombo, ChangesOfTheItemsReachTheListAtOnce)
{
    TProbeImageBox *c = AddBox();
    // From here each change of ItemsEx has to be carried into the window's list, since there is a
    // window; without one the items would just wait.
    ASSERT_TRUE(c->HandleAllocated());
    c->ItemsEx()->AddItem("One", 0, -1, -1, -1, nullptr);
    c->ItemsEx()->AddItem("Two", 1, -1, -1, -1, nullptr);
    ASSERT_EQ(c->Items()->Count(), 2);
    EXPECT_EQ(c->Items()->Strings(1), "Two");
    // Item 1 is selected before it is renamed. A native combo box has no message that changes a
    // string in place, so a new caption is where the selection is easily lost.
    c->SetItemIndex(1);
    c->ItemsEx()->Items(1)->SetCaption("Second");
    EXPECT_EQ(c->Items()->Strings(1), "Second");
    EXPECT_EQ(c->ItemIndex(), 1) << "the selection stays with its item";
    // Insert returns the general collection item, hence the cast. The new item pushes "One" to 1
    // and "Second" to 2, and the window's list must show the same order.
    static_cast<TsComboItem *>(c->ItemsEx()->Insert(0))->SetCaption("Zero");
    ASSERT_EQ(c->Items()->Count(), 3);
    EXPECT_EQ(c->Items()->Strings(0), "Zero");
    EXPECT_EQ(c->Items()->Strings(2), "Second");
    c->ItemsEx()->Delete(0);
    EXPECT_EQ(c->Items()->Count(), 2);
    EXPECT_EQ(c->Items()->Strings(0), "One");
    // Clear on the box has to empty both sides, the window's strings and the collection behind
    // them.
    c->Clear();
    EXPECT_EQ(c->Items()->Count(), 0);
    EXPECT_EQ(c->ItemsEx()->Count(), 0);
}

TEST_F(ImageCombo, TheFieldShowsTheSelectedImageAndCaptionOrNothing)
{
    TProbeImageBox *c = AddBox();
    // Image 3, selected image 4 and indent 1 all differ, so the field would show it if it used the
    // selected image or the indent.
    c->ItemsEx()->AddItem("Documents", 3, 4, -1, 1, nullptr);
    c->ItemsEx()->AddItem("Music", 1, -1, -1, 2, nullptr);
    c->SetItemIndex(0);
    c->Repaint();
    PumpFor(20);
    // The image as far from the left as from the top (no indent), its own
    // image, never the selected one.
    const int top = (c->Height() - 16) / 2, mid = c->Height() / 2;
    // The image's first and last columns at mid height, then the first column past it. With a
    // height of 21 these are 2, 17 and 18.
    EXPECT_EQ(ClientPixelOf(c->Handle(), top, mid), ImageColor[3]);
    EXPECT_EQ(ClientPixelOf(c->Handle(), top + 15, mid), ImageColor[3]);
    EXPECT_NE(ClientPixelOf(c->Handle(), top + 16, mid), ImageColor[3]);
    // The search for text starts 3 pixels after the image and stays 3 pixels off the top and
    // bottom, so neither the image nor the frame is counted.
    EXPECT_GT(CountClientPixels(c->Handle(), TRect(top + 19, 3, 120, c->Height() - 3), ComboFontColor), 10)
        << "the caption";
    SaveWindowPng(c->Handle(), "lists_imagecombo_field");
    c->SetItemIndex(-1);
    c->Repaint();
    PumpFor(20);
    // The middle of the former image: with nothing selected the old image must be painted over and
    // not just left standing.
    EXPECT_NE(ClientPixelOf(c->Handle(), top + 8, mid), ImageColor[3]);
    EXPECT_EQ(CountClientPixels(c->Handle(), TRect(top + 19, 3, 120, c->Height() - 3), ComboFontColor), 0)
        << "no text";
}

TEST_F(ImageCombo, TheDroppedListShowsEachItemsImage)
{
    TProbeImageBox *c = AddBox();
    for (int i = 0; i < 4; ++i)
        c->ItemsEx()->AddItem("Item " + std::to_string(i), i, -1, -1, i, nullptr);
    c->SetItemIndex(0);
    c->SetDroppedDown(true);
    PumpFor(30);
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the size is filled in. The call is needed because the dropped
    // list is a window of its own, with its own client coordinates.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(c->Handle(), &info));
    for (int i = 1; i < 4; ++i) {
        RECT r{};
        SendMessageA(info.hwndList, LB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
        // The point lies 4 pixels inside the image: 3 for the margin, 16 for each step of indent,
        // then 4. For i = 2 that is 39. Each item has indent i and image i, so a wrong row or a
        // wrong indent misses the colour.
        EXPECT_EQ(ClientPixelOf(info.hwndList, 3 + 16 * i + 4, (r.top + r.bottom) / 2), ImageColor[i]) << i;
    }
    SaveWindowPng(info.hwndList, "lists_imagecombo_list");
    c->SetDroppedDown(false);
    PumpFor(20);
}

} // namespace
