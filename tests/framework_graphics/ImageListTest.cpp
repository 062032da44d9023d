/*
 * Exercises an image list through its drawing results: a two-image strip is added with a mask
 * colour, drawn onto yellow bitmaps, and single pixels are read back to tell image, mask and
 * background apart. The tests also follow the change notifications sent to a registered link, the
 * shadow and highlight of a disabled image, and a list that borrows the system's handle.
 * Coordinates in the checks depend on the strip's layout, so changing one means changing the
 * other.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <memory>
#include "Graphics.h"
#include "ImgList.h"
#include "PngSave.h"

namespace {
// A strip of two 8 x 8 images: a red square and a blue one, each on a
// fuchsia background with a 2-pixel border.
TBitmap *MakeStrip()
{
    // The caller owns the returned bitmap; the tests hold it in a `unique_ptr`.
    auto *b = new TBitmap(16, 8, pf24bit);
    b->Canvas()->Brush()->SetColor(clFuchsia);
    b->Canvas()->FillRect(Rect(0, 0, 16, 8));
    b->Canvas()->Brush()->SetColor(clRed);
    b->Canvas()->FillRect(Rect(2, 2, 6, 6));
    b->Canvas()->Brush()->SetColor(clBlue);
    // The right and bottom edges are exclusive, and the second image starts at x = 8, so 10 to 14
    // fills its columns 2 to 5.
    b->Canvas()->FillRect(Rect(10, 2, 14, 6));
    return b;
}

struct Counter : TObject {
    int links = 0;
    void Changed(TObject *) { ++links; }
};
} // namespace

TEST(ImageList, AddsMaskedImagesAndDrawsThem)
{
    TImageList list(nullptr, 8, 8);
    Counter counter;
    TChangeLink link;
    link.OnChange = TNotifyEvent(&counter, &Counter::Changed);
    list.RegisterChanges(&link);

    std::unique_ptr<TBitmap> strip(MakeStrip());
    // The result is the index of the first image added; the 16-pixel strip then counts as 16 / 8 =
    // 2 images.
    EXPECT_EQ(0, list.AddMasked(strip.get(), clFuchsia));
    EXPECT_EQ(2, list.Count());
    EXPECT_GT(counter.links, 0);
    // The bitmap handed in keeps its pixels.
    EXPECT_EQ(clFuchsia, strip->Canvas()->Pixels(0, 0));

    TBitmap target(20, 10, pf24bit);
    target.Canvas()->Brush()->SetColor(clYellow);
    target.Canvas()->FillRect(Rect(0, 0, 20, 10));
    list.Draw(target.Canvas(), 0, 0, 0);
    list.Draw(target.Canvas(), 10, 0, 1);
    list.Draw(target.Canvas(), 0, 0, 7); // no such image: nothing
    SaveBitmapPng(&target, "imagelist_draw");
    EXPECT_EQ(clYellow, target.Canvas()->Pixels(0, 0));
    EXPECT_EQ(clRed, target.Canvas()->Pixels(3, 3));
    // Image 1 was drawn at x = 10, so (11, 1) is its masked border pixel (1, 1) and (13, 3) is its
    // pixel (3, 3) inside the square.
    EXPECT_EQ(clYellow, target.Canvas()->Pixels(11, 1));
    EXPECT_EQ(clBlue, target.Canvas()->Pixels(13, 3));

    TBitmap one;
    list.SetBkColor(clWhite);
    list.GetBitmap(1, &one);
    EXPECT_EQ(8, one.Width());
    EXPECT_EQ(clBlue, one.Canvas()->Pixels(3, 3));
    EXPECT_EQ(clWhite, one.Canvas()->Pixels(0, 0));

    list.Delete(0);
    EXPECT_EQ(1, list.Count());
    EXPECT_THROW(list.Delete(5), EInvalidOperation);
    // The count is taken after the deletion, so only a notification from `Clear` could alter it
    // once the link is unregistered.
    const int before = counter.links;
    list.UnRegisterChanges(&link);
    list.Clear();
    EXPECT_EQ(before, counter.links);
    EXPECT_EQ(0, list.Count());
}

TEST(ImageList, DisabledImageIsEmbossed)
{
    TImageList list(nullptr, 8, 8);
    std::unique_ptr<TBitmap> strip(MakeStrip());
    list.AddMasked(strip.get(), clFuchsia);
    TBitmap target(12, 12, pf24bit);
    target.Canvas()->Brush()->SetColor(clYellow);
    target.Canvas()->FillRect(Rect(0, 0, 12, 12));
    list.Draw(target.Canvas(), 0, 0, 0, false);
    SaveBitmapPng(&target, "imagelist_disabled");
    EXPECT_EQ(ColorToRGB(clBtnShadow), target.Canvas()->Pixels(3, 3));
    // The square ends at pixel 5, so a highlight at (6, 6) comes from a copy shifted down and
    // right.
    EXPECT_EQ(ColorToRGB(clBtnHighlight), target.Canvas()->Pixels(6, 6));
    EXPECT_EQ(clYellow, target.Canvas()->Pixels(0, 0));
    EXPECT_EQ(clYellow, target.Canvas()->Pixels(9, 9));
}

TEST(ImageList, SharesTheSystemImageList)
{
    HIMAGELIST system = SystemImageList(SHGFI_SMALLICON);
    ASSERT_NE(nullptr, system);
    {
        TImageList list(nullptr);
        // Sharing is turned on before the handle is set, and the inner block destroys the list
        // before the system's handle is checked again.
        list.SetShareImages(true);
        list.SetHandle(system);
        EXPECT_EQ(system, list.Handle());
        int w = 0, h = 0;
        ImageList_GetIconSize(system, &w, &h);
        EXPECT_EQ(w, list.Width());
        EXPECT_EQ(h, list.Height());
        EXPECT_GT(list.Count(), 0);
    }
    // Freeing the sharing list left the system's own alone.
    EXPECT_GT(ImageList_GetImageCount(system), 0);
}
