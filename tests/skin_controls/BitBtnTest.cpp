// The skinned glyph button: where its glyph and caption go for each layout
// and alignment, its three states and the pressed image of a glyph read back
// from its cached face, the disabled face and glyph, and the glyph it takes
// from an image list with and without a skin.
#include <climits>
#include <gtest/gtest.h>

#include "ButtonTestSupport.h"
#include "PngSave.h"
#include "sBitBtn.h"

using namespace buttons;

namespace {

// TColor keeps blue in the high byte and red in the low one, so this value is full blue and green
// without red.
constexpr TColor PressedColor = 0xFFFF00; // cyan: its pressed image

using TProbeBitBtn = TProbeFace<TsBitBtn>;

class BitBtn : public ButtonSuite {
protected:
    TProbeBitBtn *AddBitBtn(int X, int Y, int W, int H, const char *Caption = "Go")
    {
        auto *b = new TProbeBitBtn(form_.get());
        b->CountClicks();
        b->AfterConstruction();
        b->SetBounds(X, Y, W, H);
        b->SetCaption(Caption);
        b->SetParent(form_.get());
        // Painting comes last because the button needs its parent before it has a window to draw.
        b->Repaint();
        return b;
    }
};

TEST_F(BitBtn, GlyphAndCaptionFollowLayoutAndAlignment)
{
    // M is the margin given to the button, GM the distance then expected between its edge and the
    // glyph's rectangle: 2 + 3 = 5 pixels.
    constexpr int W = 140, H = 60, M = 2, GM = M + 3;
    auto glyph = FramedGlyph({GlyphColor});
    for (const GlyphLayoutCase &c : GlyphLayoutCases) {
        SCOPED_TRACE(c.name);
        TProbeBitBtn *b = AddBitBtn(10, 10, W, H, "Wide caption");
        b->SetGlyph(glyph.get());
        b->SetMargin(M);
        b->SetLayout(c.layout);
        b->SetAlignment(c.alignment);
        // AddBitBtn has already painted the button once, so the cached face is marked stale to
        // have the new glyph, layout and alignment drawn into it.
        b->SkinData()->BGChanged = true;
        b->Repaint();
        ASSERT_TRUE(WaitForFace(b, StateColor[0]));
        SaveBitmapPng(b->Cache(), std::string("bitbtn_layout_") + c.name);
        const TRect g = Bounds(b->Cache(), [](TColor p) { return p == GlyphColor; });
        const TRect t = Bounds(b->Cache(), [](TColor p) { return p == clBlack; });
        // Both must be found before positions are compared: an empty rectangle would make the
        // checks below meaningless.
        ASSERT_FALSE(g.IsEmpty());
        ASSERT_FALSE(t.IsEmpty());
        // The glyph is 16 pixels wide with a one-pixel frame in the key colour, which is not
        // drawn, so 14 remain.
        EXPECT_EQ(g.Width(), 14);
        // The glyph lies where its rectangle says, inside its key frame.
        const TRect img = b->ImgRect();
        EXPECT_EQ(g.Left, img.Left + 1);
        EXPECT_EQ(g.Top, img.Top + 1);
        switch (c.layout) {
        case blGlyphLeft: EXPECT_LT(g.Right, t.Left); break;
        case blGlyphRight: EXPECT_GT(g.Left, t.Right); break;
        case blGlyphTop: EXPECT_LT(g.Bottom, t.Top); break;
        case blGlyphBottom: EXPECT_GT(g.Top, t.Bottom); break;
        }
        // The span from the leftmost to the rightmost pixel of glyph and caption together. Only
        // Left and Right are used, so the heights are left at zero.
        const TRect block(std::min(g.Left, t.Left), 0, std::max(g.Right, t.Right), 0);
        if (c.layout == blGlyphTop || c.layout == blGlyphBottom) {
            // Centred, the two edges add up to the width: 63 + 77 = 140. A sum off by 4 means the
            // glyph is 2 pixels from the middle.
            EXPECT_NEAR(g.Left + g.Right, W, 4) << "centred across";
        } else if (c.alignment == taLeftJustify) {
            EXPECT_LT(block.Left, W - block.Right) << "block to the left";
            // The exact distance is checked only where the glyph is the outer part of the block.
            // With the caption outside, the edge depends on the shapes of its letters.
            if (c.layout == blGlyphLeft) {
                EXPECT_EQ(img.Left, GM);
            }
        } else if (c.alignment == taRightJustify) {
            EXPECT_GT(block.Left, W - block.Right) << "block to the right";
            if (c.layout == blGlyphRight) {
                EXPECT_EQ(img.Right, W - GM);
            }
        } else {
            EXPECT_NEAR(block.Left, W - block.Right, 8) << "block centred";
        }
        // Each case puts its button at the same place, so the old one must go before the next is
        // added.
        delete b;
    }
}

TEST_F(BitBtn, ThreeStatesAndThePressedImageOfTheGlyph)
{
    TProbeBitBtn *b = AddBitBtn(20, 20, 100, 30);
    // One strip of three images side by side, which SetNumGlyphs(3) makes the button split. The
    // first shows in the normal and hot states, the third while pressed.
    auto glyph = FramedGlyph({GlyphColor, clGray, PressedColor});
    b->SetGlyph(glyph.get());
    b->SetNumGlyphs(3);
    auto *edit = new TEdit(form_.get());
    edit->SetBounds(20, 100, 100, 21);
    edit->SetParent(form_.get());
    // The focus goes to another control so that the button starts in its plain state.
    edit->SetFocus();
    ASSERT_TRUE(WaitForFace(b, StateColor[0]));
    SaveBitmapPng(b->Cache(), "bitbtn_state0_normal");
    // Reads the cache anew at each call and looks for the exact colour, so it tells which of the
    // strip's images is on the face at that moment.
    auto glyphShows = [&](TColor c) { return !Bounds(b->Cache(), [c](TColor p) { return p == c; }).IsEmpty(); };
    EXPECT_TRUE(glyphShows(GlyphColor));

    MouseMoveTo(b, 60, 15);
    ASSERT_TRUE(WaitForFace(b, StateColor[1])) << "hot under the mouse";
    SaveBitmapPng(b->Cache(), "bitbtn_state1_hot");
    EXPECT_TRUE(glyphShows(GlyphColor));

    MouseLeft(true);
    ASSERT_TRUE(WaitForFace(b, StateColor[2])) << "pressed";
    SaveBitmapPng(b->Cache(), "bitbtn_state2_pressed");
    EXPECT_TRUE(glyphShows(PressedColor)) << "the glyph's pressed image";
    EXPECT_FALSE(glyphShows(GlyphColor));

    MouseLeft(false);
    // The mouse is still over the button when it is released, so the face returns to hot and not
    // to normal.
    ASSERT_TRUE(WaitForFace(b, StateColor[1]));
    EXPECT_EQ(b->clicks, 1);
    EXPECT_TRUE(glyphShows(GlyphColor));
    // Moves the mouse away, since the next test may put a button at the same place and expect it
    // not to be hot.
    MouseMoveToScreen(5, 5);
}

TEST_F(BitBtn, DisabledFaceAndGlyph)
{
    TImageList list(nullptr, 16, 16);
    auto image = FramedGlyph({GlyphColor});
    list.AddMasked(image.get(), clFuchsia);
    TProbeBitBtn *b = AddBitBtn(20, 20, 100, 30);
    b->SetImages(&list);
    b->SetImageIndex(0);
    EXPECT_EQ(b->Glyph()->Width(), 0) << "a skinned button draws from its list";
    b->SetDisabledGlyphKind(TsDisabledGlyphKind{dgGrayed});
    b->SetEnabled(false);
    b->SkinData()->BGChanged = true;
    b->Repaint();
    PumpFor(30);
    SaveBitmapPng(b->Cache(), "bitbtn_disabled");
    // The face is blended with the white form behind it.
    const TColor face = b->FaceColor();
    // Full red mixed with white keeps its red at 255 while green rises: half and half gives about
    // (255, 128, 128). Green strictly between the ends therefore shows that both the face and the
    // form are in the mix.
    EXPECT_EQ(GetRValue(face), 255);
    EXPECT_GT(GetGValue(face), 0);
    EXPECT_LT(GetGValue(face), 255);
    // The glyph is grey: the middle of its rectangle has equal channels.
    const TRect img = b->ImgRect();
    const TColor mid = PixelColor(b->Cache(), (img.Left + img.Right) / 2, (img.Top + img.Bottom) / 2);
    EXPECT_EQ(GetRValue(mid), GetGValue(mid));
    EXPECT_EQ(GetGValue(mid), GetBValue(mid));
    EXPECT_NE(mid, face);
    // The list is a local and is destroyed before the fixture's form, so the button must let go of
    // it first.
    b->SetImages(nullptr);
}

TEST_F(BitBtn, ImageListGlyphFollowsTheSkin)
{
    TImageList list(nullptr, 16, 16);
    auto image = FramedGlyph({GlyphColor});
    list.AddMasked(image.get(), clFuchsia);
    TProbeBitBtn *b = AddBitBtn(20, 20, 100, 30);
    b->SetImages(&list);
    b->SetImageIndex(0);
    ASSERT_EQ(b->Glyph()->Width(), 0);

    // The skin commands go straight to this one button, with the manager as the sender, so the
    // rest of the form keeps its skin.
    b->Perform(SM_VORNICCMD, VornicWParam(EK_REMOVESKIN, 0), reinterpret_cast<LPARAM>(manager_));
    // Without a skin the list's image is built into Glyph as two frames of 16 pixels, 32 in all,
    // which is why NumGlyphs must be 2.
    EXPECT_EQ(b->Glyph()->Width(), 32) << "the image and its disabled look";
    EXPECT_EQ(b->NumGlyphs(), 2);
    PumpFor(30);
    SaveWindowPng(b->Handle(), "bitbtn_unskinned_list_glyph");

    b->Perform(SM_VORNICCMD, VornicWParam(EK_NEWSKIN, 0), reinterpret_cast<LPARAM>(manager_));
    EXPECT_EQ(b->Glyph()->Width(), 0) << "skinned again, the list is drawn";
    b->Perform(SM_VORNICCMD, VornicWParam(EK_REFRESH, 0), reinterpret_cast<LPARAM>(manager_));
    ASSERT_TRUE(WaitForFace(b, StateColor[0]));
    EXPECT_FALSE(Bounds(b->Cache(), [](TColor p) { return p == GlyphColor; }).IsEmpty());

    // The list going away takes its image with it.
    b->SetImages(nullptr);
    // Without this mark the repaint could reuse the cached face, on which the old image is still
    // drawn.
    b->SkinData()->BGChanged = true;
    b->Repaint();
    PumpFor(20);
    EXPECT_TRUE(Bounds(b->Cache(), [](TColor p) { return p == GlyphColor; }).IsEmpty());
}

TEST_F(BitBtn, SpaceAndClickAndBlendRange)
{
    TProbeBitBtn *b = AddBitBtn(20, 20, 100, 30);
    // Keys go to the focused control, so the space bar reaches the button only after this.
    b->SetFocus();
    PumpFor(20);
    KeyPress(VK_SPACE);
    // The click arrives through the message queue, so messages are pumped until it is counted, for
    // one second at most. Each wait asks for an exact count, so a key or mouse click that counted
    // twice could fail here.
    EXPECT_TRUE(PumpUntil([&] { return b->clicks == 1; }, 1000));
    MouseClick(b, 50, 15);
    EXPECT_TRUE(PumpUntil([&] { return b->clicks == 2; }, 1000));
    b->SetBlend(-5);
    EXPECT_EQ(b->Blend(), 0);
    b->SetBlend(250);
    EXPECT_EQ(b->Blend(), 100);
    MouseMoveToScreen(5, 5);
}

TEST(BitBtnUnskinned, FrameworkFaceShowsGlyphAndCaption)
{
    PrivateApplication app;
    auto form = state::NewForm();
    form->SetBounds(100, 100, 200, 120);
    form->Show();
    auto *b = new TBitBtn(form.get());
    b->SetBounds(10, 10, 100, 30);
    b->SetCaption("Plain");
    auto glyph = FramedGlyph({GlyphColor});
    // The key colour is set explicitly so that the glyph's frame is left out of the drawing and of
    // the count below.
    glyph->SetTransparentColor(clFuchsia);
    glyph->SetTransparent(true);
    b->SetGlyph(glyph.get());
    b->SetParent(form.get());
    b->Repaint();
    PumpFor(50);
    SaveWindowPng(b->Handle(), "bitbtn_framework_face");
    HDC dc = GetDC(b->Handle());
    // Counts the glyph's pixels in the button's own window, as there is no cached face to read
    // here. The loops cover the 100 by 30 pixels set above.
    int yellow = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            yellow += GetPixel(dc, x, y) == GlyphColor;
    ReleaseDC(b->Handle(), dc);
    // The 16 by 16 image less its one-pixel frame is 196 pixels. The exact number shows the glyph
    // drawn once, unscaled and not covered by the caption.
    EXPECT_EQ(yellow, 14 * 14);
}

} // namespace
