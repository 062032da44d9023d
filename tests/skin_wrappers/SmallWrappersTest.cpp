// The small wrappers on real child windows of a platform dialog: statics,
// push buttons, check boxes, group boxes, up-down controls, size boxes and
// tool bars, each painted from the skin over the dialog's image and read
// back from the screen.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "TypInfo.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "ekSBUtils_Small.h"
#include "sBlendGraph.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sVclUtils.h"

using namespace dialogs;

namespace {

template <class T> std::unique_ptr<T> Wrap(HWND Wnd, TsSkinManager *Manager, const char *Section)
{
    return NewEkWnd<T>(Wnd, nullptr, Manager, String(Section), true);
}

TRect ChildRect(HWND Parent, HWND Child)
{
    RECT r{};
    GetWindowRect(Child, &r);
    MapWindowPoints(nullptr, Parent, reinterpret_cast<POINT *>(&r), 2);
    return TRect(r);
}

// The pixels of a grabbed child that show Colour, and the box around them.
struct TInk {
    int Count = 0;
    TRect Box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    int Height() const { return Count ? Box.Bottom - Box.Top : 0; }
    int Width() const { return Count ? Box.Right - Box.Left : 0; }
};

TInk InkOf(TBitmap *Bmp, TColor Colour, const TRect &Area = TRect(0, 0, INT_MAX, INT_MAX))
{
    TInk ink;
    for (int y = std::max<LONG>(0, Area.Top); y < std::min<LONG>(Bmp->Height(), Area.Bottom); ++y)
        for (int x = std::max<LONG>(0, Area.Left); x < std::min<LONG>(Bmp->Width(), Area.Right); ++x)
            if (At(Bmp, x, y) == Colour) {
                ++ink.Count;
                ink.Box.Left = std::min<LONG>(ink.Box.Left, x);
                ink.Box.Top = std::min<LONG>(ink.Box.Top, y);
                ink.Box.Right = std::max<LONG>(ink.Box.Right, x + 1);
                ink.Box.Bottom = std::max<LONG>(ink.Box.Bottom, y + 1);
            }
    return ink;
}

int Distance(TColor A, TColor B)
{
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
        d += std::abs(int((A >> shift) & 0xFF) - int((B >> shift) & 0xFF));
    return d;
}

TColor FontColour(TsSkinManager *M, const char *Section)
{
    const int i = M->GetSkinIndex(Section);
    return ColorToRGB(M->GeneralData[i].FontColor[0]);
}

class SmallWrappers : public DialogTest {};

} // namespace

TEST_F(SmallWrappers, StaticWritesOverTheDialogImageInItsOwnFontAndKeepsAmpersandsWithNoPrefix)
{
    HWND plain = Child("STATIC", "R&D and &Co", SS_LEFT, 10, 10, 220, 20);
    HWND noPrefix = Child("STATIC", "R&D and &Co", SS_LEFT | SS_NOPREFIX, 10, 40, 220, 20);
    HWND big = Child("STATIC", "Large", SS_LEFT, 10, 70, 220, 44);
    HFONT bigFont =
        CreateFontA(-32, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "Tahoma");
    SendMessageA(big, WM_SETFONT, reinterpret_cast<WPARAM>(bigFont), FALSE);
    auto w1 = Wrap<TekStaticWnd>(plain, skin_, "CHECKBOX");
    auto w2 = Wrap<TekStaticWnd>(noPrefix, skin_, "CHECKBOX");
    auto w3 = Wrap<TekStaticWnd>(big, skin_, "CHECKBOX");
    Paint(dialog_);
    SaveDialog("small_statics");

    const TColor text = FontColour(skin_, "CHECKBOX");
    auto p1 = Grab(plain), p2 = Grab(noPrefix), p3 = Grab(big);
    const TInk i1 = InkOf(p1.get(), text), i2 = InkOf(p2.get(), text), i3 = InkOf(p3.get(), text);
    ASSERT_GT(i1.Count, 20) << "no text in the skin's colour";
    ASSERT_GT(i2.Count, 20);
    // Both "&" stay as characters with SS_NOPREFIX: the line is wider.
    EXPECT_GT(i2.Width(), i1.Width() + 8);
    // The control's own font, not the message font.
    EXPECT_GE(i3.Height(), 20);
    EXPECT_LE(i1.Height(), 16);
    // Around the text the dialog's image shows (the section is transparent).
    const TRect r = ChildRect(dialog_, noPrefix);
    for (const TPoint p : {TPoint(219, 0), TPoint(219, 19), TPoint(0, 19), TPoint(150, 10)})
        EXPECT_EQ(At(p2.get(), p.X, p.Y), PatternAt(r.Left + p.X, r.Top + p.Y)) << p.X << ',' << p.Y;

    // A new text is painted at once.
    SetWindowTextA(noPrefix, "A");
    PumpFor(10);
    auto again = Grab(noPrefix);
    EXPECT_LT(InkOf(again.get(), text).Width(), i2.Width() / 3);

    w1.reset();
    w2.reset();
    w3.reset();
    DestroyWindow(big);
    DeleteObject(bigFont);
}

TEST_F(SmallWrappers, StaticKeepsItsAlignmentBesideItsField)
{
    // A label right-aligned against the edit it names, one centred, and one
    // centred in its height: the skinned text stands where the dialog put it.
    const int W = 160, H = 30;
    HWND right = Child("STATIC", "Name:", SS_RIGHT, 10, 10, W, H);
    HWND field = Child("EDIT", "", WS_BORDER, 10 + W + 2, 10, 120, H);
    HWND centre = Child("STATIC", "Name:", SS_CENTER, 10, 50, W, H);
    HWND left = Child("STATIC", "Name:", SS_LEFT, 10, 90, W, H);
    HWND middle = Child("STATIC", "Name:", SS_LEFT | SS_CENTERIMAGE, 10, 130, W, H);
    std::vector<std::unique_ptr<TekStaticWnd>> wrappers;
    for (HWND h : {right, centre, left, middle})
        wrappers.push_back(Wrap<TekStaticWnd>(h, skin_, "CHECKBOX"));
    Paint(dialog_);
    SaveDialog("small_statics_aligned");
    ASSERT_NE(field, nullptr);

    const TColor text = FontColour(skin_, "CHECKBOX");
    auto gRight = Grab(right), gCentre = Grab(centre), gLeft = Grab(left), gMiddle = Grab(middle);
    const TInk iRight = InkOf(gRight.get(), text), iCentre = InkOf(gCentre.get(), text);
    const TInk iLeft = InkOf(gLeft.get(), text), iMiddle = InkOf(gMiddle.get(), text);
    ASSERT_GT(iLeft.Count, 10) << "no text in the skin's colour";
    ASSERT_EQ(iRight.Count, iLeft.Count) << "the same text, only moved";
    ASSERT_EQ(iCentre.Count, iLeft.Count);
    EXPECT_LE(iLeft.Box.Left, 2);
    // Right-aligned: the text ends at the static's right edge, next to the
    // field (the last letter's own spacing aside).
    EXPECT_GE(iRight.Box.Right, W - 6);
    EXPECT_LE(iRight.Box.Right, W);
    EXPECT_EQ(iRight.Width(), iLeft.Width());
    // Centred: about as much room on either side.
    EXPECT_GT(iCentre.Box.Left, W / 4);
    EXPECT_NEAR(iCentre.Box.Left, W - iCentre.Box.Right, 6);
    // Top-aligned unless SS_CENTERIMAGE, which centres the line in the height.
    EXPECT_LE(iLeft.Box.Top, 4);
    EXPECT_NEAR(iMiddle.Box.Top, H - iMiddle.Box.Bottom, 3);
    EXPECT_GT(iMiddle.Box.Top, iLeft.Box.Top + 4);
}

TEST_F(SmallWrappers, PushButtonFaceFollowsStateFocusDefaultAndEnabled)
{
    HWND normal = Child("BUTTON", "Go", BS_PUSHBUTTON, 10, 10, 90, 28);
    HWND pressed = Child("BUTTON", "Go", BS_PUSHBUTTON, 110, 10, 90, 28);
    HWND byDefault = Child("BUTTON", "Go", BS_DEFPUSHBUTTON, 210, 10, 90, 28);
    HWND disabled = Child("BUTTON", "Go", BS_PUSHBUTTON | WS_DISABLED, 10, 50, 90, 28);
    HWND wrapped = Child("BUTTON", "Convert every file", BS_PUSHBUTTON | BS_MULTILINE, 110, 50, 70, 48);
    HWND oneLine = Child("BUTTON", "Convert every file", BS_PUSHBUTTON, 210, 50, 70, 48);
    std::vector<std::unique_ptr<TekBtnWnd>> wrappers;
    for (HWND h : {normal, pressed, byDefault, disabled, wrapped, oneLine})
        wrappers.push_back(Wrap<TekBtnWnd>(h, skin_, "BUTTON"));
    SendMessageA(pressed, BM_SETSTATE, TRUE, 0);
    Paint(dialog_);
    SaveDialog("small_buttons");

    EXPECT_EQ(wrappers[0]->CurrentState(), 0);
    EXPECT_EQ(wrappers[1]->CurrentState(), 2);
    EXPECT_EQ(wrappers[2]->CurrentState(), 1);

    const TColor text = FontColour(skin_, "BUTTON");
    auto gNormal = Grab(normal), gPressed = Grab(pressed), gDefault = Grab(byDefault), gOff = Grab(disabled);
    const TInk iNormal = InkOf(gNormal.get(), text), iPressed = InkOf(gPressed.get(), text);
    ASSERT_GT(iNormal.Count, 10);
    // The caption sits in the middle and moves one pixel right and down while pressed.
    EXPECT_NEAR((iNormal.Box.Left + iNormal.Box.Right) / 2, 45, 3);
    EXPECT_NEAR((iNormal.Box.Top + iNormal.Box.Bottom) / 2, 14, 3);
    EXPECT_EQ(iPressed.Box.Left, iNormal.Box.Left + 1);
    EXPECT_EQ(iPressed.Box.Top, iNormal.Box.Top + 1);
    // Three faces for three states.
    const TPoint face(45, 3);
    EXPECT_NE(At(gNormal.get(), face.X, face.Y), At(gDefault.get(), face.X, face.Y));
    EXPECT_NE(At(gNormal.get(), face.X, face.Y), At(gPressed.get(), face.X, face.Y));
    // Disabled: the face is blended toward the dialog's image under it.
    const TRect off = ChildRect(dialog_, disabled);
    const TColor under = PatternAt(off.Left + face.X, off.Top + face.Y);
    EXPECT_LT(Distance(At(gOff.get(), face.X, face.Y), under), Distance(At(gNormal.get(), face.X, face.Y), under));

    // BS_MULTILINE wraps at word boundaries; a plain button keeps one line.
    auto gWrapped = Grab(wrapped), gOneLine = Grab(oneLine);
    const TInk iWrapped = InkOf(gWrapped.get(), text), iOneLine = InkOf(gOneLine.get(), text);
    EXPECT_GE(iWrapped.Height(), 2 * iNormal.Height());
    EXPECT_LT(iOneLine.Height(), iWrapped.Height());
}

TEST_F(SmallWrappers, CheckBoxesShowTheGlobalImageOfTheirCheckState)
{
    struct Box {
        DWORD Style;
        WPARAM Check;
        const char *Image;
        HWND Wnd = nullptr;
    } boxes[] = {
        {BS_AUTOCHECKBOX, BST_UNCHECKED, "BOXUNCHECKED"},
        {BS_AUTOCHECKBOX, BST_CHECKED, "BOXCHECKED"},
        {BS_AUTO3STATE, BST_INDETERMINATE, "BOXGRAYED"},
        {BS_AUTORADIOBUTTON | WS_GROUP, BST_CHECKED, "RADIOCHECKED"},
        {BS_AUTORADIOBUTTON | WS_GROUP, BST_UNCHECKED, "RADIOUNCHECKED"},
    };
    std::vector<std::unique_ptr<TekCheckBoxWnd>> wrappers;
    int y = 10;
    for (Box &b : boxes) {
        b.Wnd = Child("BUTTON", b.Image, b.Style, 10, y, 160, 22);
        SendMessageA(b.Wnd, BM_SETCHECK, b.Check, 0);
        wrappers.push_back(Wrap<TekCheckBoxWnd>(b.Wnd, skin_, "CHECKBOX"));
        y += 28;
    }
    Paint(dialog_);
    SaveDialog("small_checkboxes");

    const TColor text = FontColour(skin_, "CHECKBOX");
    for (size_t i = 0; i < std::size(boxes); ++i) {
        const Box &b = boxes[i];
        const int mask = skin_->GetMaskIndex("GLOBALINFO", b.Image);
        ASSERT_TRUE(skin_->IsValidImgIndex(mask)) << b.Image;
        EXPECT_EQ(wrappers[i]->GlyphMaskIndex(wrappers[i]->State()), mask) << b.Image;
        // What the glyph should look like there: the image over the dialog's picture.
        const TsMaskData &m = skin_->Masks[mask];
        const int gw = m.R.Width() / std::max(1, m.ImageCount), gh = m.R.Height() / (m.MaskType + 1);
        const TRect r = ChildRect(dialog_, b.Wnd);
        std::unique_ptr<TBitmap> expected(CreateBmp24(r.Width(), r.Height()));
        FillWith(expected.get(), [&](int X, int Y) { return PatternAt(r.Left + X, r.Top + Y); });
        const int top = (r.Height() - gh) / 2;
        DrawSkinGlyph(expected.get(), TPoint(0, top), 0, 1, m);
        auto got = Grab(b.Wnd);
        int differing = 0;
        for (int yy = top; yy < top + gh; ++yy)
            for (int xx = 0; xx < gw; ++xx)
                differing += At(got.get(), xx, yy) != At(expected.get(), xx, yy);
        EXPECT_EQ(differing, 0) << b.Image;
        // The caption right of the glyph.
        const TInk ink = InkOf(got.get(), text);
        EXPECT_GT(ink.Count, 10) << b.Image;
        EXPECT_GE(ink.Box.Left, gw + 2) << b.Image;
    }

    // A click changes the glyph at once.
    SendMessageA(boxes[0].Wnd, BM_SETCHECK, BST_CHECKED, 0);
    PumpFor(10);
    auto afterA = Grab(boxes[0].Wnd), afterB = Grab(boxes[1].Wnd);
    EXPECT_EQ(At(afterA.get(), 6, 11), At(afterB.get(), 6, 11));
}

TEST_F(SmallWrappers, GroupBoxFrameBelowItsCaptionOverTheDialogImage)
{
    HWND group = Child("BUTTON", "Output", BS_GROUPBOX, 20, 20, 200, 120);
    auto w = Wrap<TekGroupBoxWnd>(group, skin_, "GROUPBOX");
    Paint(dialog_);
    SaveDialog("small_groupbox");

    const LRESULT captionHeight = SendAMessage(group, EK_GETCAPTIONHEIGHT, 0);
    EXPECT_GE(captionHeight, 12);
    EXPECT_LE(captionHeight, 20);
    auto got = Grab(group);
    const TRect r = ChildRect(dialog_, group);
    // Right of the caption the dialog shows; the caption is written in the section's colour.
    EXPECT_EQ(At(got.get(), 190, 1), PatternAt(r.Left + 190, r.Top + 1));
    const TInk ink = InkOf(got.get(), FontColour(skin_, "GROUPBOX"), TRect(0, 0, 200, captionHeight));
    EXPECT_GT(ink.Count, 10);
    EXPECT_GE(ink.Box.Left, 6);
    // The frame is drawn from half the caption's height down; inside it the dialog shows.
    EXPECT_NE(At(got.get(), 0, 80), PatternAt(r.Left, r.Top + 80));
    EXPECT_NE(At(got.get(), 100, 119), PatternAt(r.Left + 100, r.Top + 119));
    EXPECT_EQ(At(got.get(), 100, 70), PatternAt(r.Left + 100, r.Top + 70));
}

TEST_F(SmallWrappers, SpinHalvesFollowTheCursorAndSizeBoxAnswersAsCorner)
{
    HWND spin = Child(UPDOWN_CLASSA, "", UDS_ARROWKEYS, 50, 20, 18, 40);
    auto w = Wrap<TekSpinWnd>(spin, skin_, "SPEEDBUTTON_SMALL");
    w->LeftOffset = 2;
    const TRect r = ChildRect(dialog_, spin);
    POINT screen{r.Left, r.Top};
    ClientToScreen(dialog_, &screen);

    // Cursor away: both halves alike (state 0).
    SetCursorPos(5, 5);
    Paint(spin);
    auto idle = Grab(spin);
    EXPECT_EQ(w->UpState, 0);
    EXPECT_EQ(w->DownState, 0);
    EXPECT_EQ(At(idle.get(), 8, 1), At(idle.get(), 8, 21));

    // Pressed over the upper half: it shows state 2, the lower one state 0.
    SetCursorPos(screen.x + 9, screen.y + 5);
    w->Pressed = true;
    Paint(spin);
    auto pressed = Grab(spin);
    EXPECT_EQ(w->UpState, 2);
    EXPECT_EQ(w->DownState, 0);
    EXPECT_NE(At(pressed.get(), 8, 1), At(pressed.get(), 8, 21));
    EXPECT_EQ(At(pressed.get(), 8, 21), At(idle.get(), 8, 21));
    SaveWindowPng(spin, "small_spin_pressed");
    w->Pressed = false;
    SetCursorPos(5, 5);

    HWND grip = Child("SCROLLBAR", "", SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN, 300, 200, 18, 18);
    auto g = Wrap<TekSizerWnd>(grip, skin_, "CHECKBOX");
    Paint(dialog_);
    EXPECT_EQ(SendMessageA(grip, WM_NCHITTEST, 0, MAKELPARAM(screen.x + 300 - r.Left, screen.y + 200 - r.Top)),
              HTBOTTOMRIGHT);
    auto corner = Grab(grip);
    const TRect gr = ChildRect(dialog_, grip);
    EXPECT_EQ(At(corner.get(), 9, 9), PatternAt(gr.Left + 9, gr.Top + 9));
    SaveDialog("small_spin_and_grip");
}

TEST_F(SmallWrappers, ToolBarButtonsSkinnedWithCaptionsSplitByWidth)
{
    HWND bar = Child(TOOLBARCLASSNAMEA, "", CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER | TBSTYLE_FLAT, 10, 10,
                     300, 60, WS_EX_CLIENTEDGE);
    ASSERT_NE(bar, nullptr);
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
    SendMessageA(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(80, 52));
    const char *texts[] = {"Open", "Convert all files now", "Stop"};
    TBBUTTON buttons[3] = {};
    for (int i = 0; i < 3; ++i) {
        buttons[i].iBitmap = I_IMAGENONE;
        buttons[i].idCommand = 100 + i;
        buttons[i].fsState = i == 2 ? 0 : TBSTATE_ENABLED;
        buttons[i].fsStyle = BTNS_BUTTON;
        buttons[i].iString = reinterpret_cast<INT_PTR>(texts[i]);
    }
    SendMessageA(bar, TB_ADDBUTTONSA, 3, reinterpret_cast<LPARAM>(buttons));
    SendMessageA(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(80, 52));
    auto w = Wrap<TekToolBarWnd>(bar, skin_, "CHECKBOX");
    SetCursorPos(5, 5);
    Paint(dialog_);
    SaveDialog("small_toolbar");

    auto got = Grab(bar);
    const TRect r = ChildRect(dialog_, bar);
    // The client edge is drawn from the skin (here the dialog's image), not
    // in the system's 3D colours.
    EXPECT_EQ(At(got.get(), 0, 0), PatternAt(r.Left, r.Top));
    EXPECT_EQ(At(got.get(), 150, 59), PatternAt(r.Left + 150, r.Top + 59));

    const TColor text = FontColour(skin_, "CHECKBOX");
    const int border = (r.Width() - [&] {
        RECT c{};
        GetClientRect(bar, &c);
        return int(c.right);
    }()) / 2;
    auto buttonArea = [&](int i) {
        RECT item{};
        SendMessageA(bar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
        return TRect(item.left + border, item.top + border, item.right + border, item.bottom + border);
    };
    // One word: on one line at the top of the whole text box (two pixels
    // below the button's top, as the button has no image), centred across.
    const TRect open = buttonArea(0);
    const TInk one = InkOf(got.get(), text, open);
    ASSERT_GT(one.Count, 5);
    EXPECT_GE(one.Box.Top, open.Top + 2);
    EXPECT_LE(one.Box.Top, open.Top + 6);
    EXPECT_NEAR((one.Box.Left + one.Box.Right) / 2, (open.Left + open.Right) / 2, 3);
    // A long caption goes onto two lines, the first holding as much as fits.
    const TRect convert = buttonArea(1);
    const TInk two = InkOf(got.get(), text, convert);
    ASSERT_GT(two.Count, 5);
    EXPECT_GE(two.Height(), 2 * one.Height() - 2);
    EXPECT_LE(two.Box.Right, convert.Right);
    // The disabled button is dimmed toward the bar's background.
    const TRect stop = buttonArea(2);
    EXPECT_LT(InkOf(got.get(), text, stop).Count, one.Count / 2);

    // Under the mouse a button takes its hot face.
    POINT at{open.Left + 10, open.Top + open.Height() - 6};
    ClientToScreen(bar, &at);
    at.x -= border;
    at.y -= border;
    SetCursorPos(at.x, at.y);
    Paint(bar);
    auto hot = Grab(bar);
    SaveWindowPng(dialog_, "small_toolbar_hot");
    int changed = 0;
    for (int y = open.Top; y < open.Bottom; ++y)
        for (int x = open.Left; x < open.Right; ++x)
            changed += At(hot.get(), x, y) != At(got.get(), x, y);
    EXPECT_GT(changed, open.Width() * open.Height() / 4);
    SetCursorPos(5, 5);
}

// A bar whose frame is not the same all round (a divider above, nothing
// else): its face shows at the client area's own place in the window, every
// pixel of it the dialog's image under it.
TEST_F(SmallWrappers, ToolBarFaceLiesWhereTheClientAreaStarts)
{
    HWND bar = Child(TOOLBARCLASSNAMEA, "", CCS_NORESIZE | CCS_NOPARENTALIGN | TBSTYLE_FLAT, 10, 10, 300, 40);
    ASSERT_NE(bar, nullptr);
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    auto w = Wrap<TekToolBarWnd>(bar, skin_, "CHECKBOX");
    Paint(dialog_);
    const TRect client = EKClientRect(bar);
    ASSERT_EQ(client, TRect(0, 2, 300, 40)) << "the divider's two rows are the frame";
    auto got = Grab(bar);
    const TRect r = ChildRect(dialog_, bar);
    int apart = 0;
    std::string first;
    for (int y = client.Top; y < client.Bottom; ++y)
        for (int x = client.Left; x < client.Right; ++x)
            if (At(got.get(), x, y) != PatternAt(r.Left + x, r.Top + y) && apart++ == 0)
                first = std::to_string(x) + "," + std::to_string(y);
    EXPECT_EQ(apart, 0) << "first apart at " << first;
    SaveWindowPng(dialog_, "small_toolbar_divider");
}

// ---- Glyph buttons of a skinned form ---------------------------------------------------

namespace {

// A framework button with a glyph, publishing what glyph buttons publish.
class TTestGlyphButton : public TButton {
public:
    DECLARE_CLASSNAME(TTestGlyphButton)
    explicit TTestGlyphButton(TComponent *AOwner) : TButton(AOwner), glyph(std::make_unique<TBitmap>(32, 16, pf24bit))
    {
        // Two images side by side: red on the key colour, then blue.
        FillWith(glyph.get(), [](int X, int Y) {
            const bool square = X % 16 >= 3 && X % 16 < 13 && Y >= 3 && Y < 13;
            return !square ? TColor(0xFF00FF) : X < 16 ? TColor(0x0000FF) : TColor(0xFF0000);
        });
    }
    std::unique_ptr<TBitmap> glyph;
    int numGlyphs = 2, layout = blGlyphLeft, margin = -1, spacing = 4;
    TBitmap *Glyph() const { return glyph.get(); }
};

const auto registeredGlyphButton = RegisterClassInfo<TTestGlyphButton, TButton>("TTestGlyphButton")
    .Object("Glyph", &TTestGlyphButton::Glyph, nullptr)
    .Int("NumGlyphs", &TTestGlyphButton::numGlyphs, &TTestGlyphButton::numGlyphs)
    .Int("Layout", &TTestGlyphButton::layout, &TTestGlyphButton::layout)
    .Int("Margin", &TTestGlyphButton::margin, &TTestGlyphButton::margin)
    .Int("Spacing", &TTestGlyphButton::spacing, &TTestGlyphButton::spacing);

} // namespace

TEST_F(SmallWrappers, GlyphButtonShowsItsGlyphBesideTheCaptionAndTheFirstImageWhenDisabled)
{
    TForm form(nullptr, 0);
    form.SetBounds(420, 40, 300, 160);
    form.SetPosition(poDesigned);
    form.Show();
    RECT wr{};
    GetWindowRect(form.Handle(), &wr);
    std::unique_ptr<TBitmap> image(CreateBmp24(wr.right - wr.left, wr.bottom - wr.top));
    FillWith(image.get(), PatternAt);
    TCacheAnswer answer(&form, image.get());

    struct Made {
        TTestGlyphButton *Button;
        std::unique_ptr<TsCommonData> Data;
        std::unique_ptr<TekBitBtnWnd> Wnd;
    };
    auto make = [&](int Left, int Top, bool Enabled) {
        Made m;
        m.Button = new TTestGlyphButton(&form);
        m.Button->SetParent(&form);
        m.Button->SetBounds(Left, Top, 110, 34);
        m.Button->SetCaption("Convert");
        m.Button->SetEnabled(Enabled);
        m.Data = std::make_unique<TsCommonData>(m.Button, true);
        m.Data->SetSkinManager(skin_);
        m.Data->SetSkinSection("BUTTON");
        m.Wnd = NewEkWnd<TekBitBtnWnd>(m.Button->Handle(), m.Data.get(), skin_, String("BUTTON"), true);
        return m;
    };
    Made normal = make(10, 10, true), pressed = make(140, 10, true), off = make(10, 60, false);
    SendMessageA(pressed.Button->Handle(), BM_SETSTATE, TRUE, 0);
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(20);
    SaveWindowPng(form.Handle(), "small_glyph_buttons");

    const TRect g = normal.Wnd->GlyphRect();
    EXPECT_EQ(g.Width(), 16);
    auto gNormal = Grab(normal.Button->Handle());
    const TPoint mid(g.Left + 8, g.Top + 8);
    EXPECT_EQ(At(gNormal.get(), mid.X, mid.Y), TColor(0x0000FF)) << "the first image, in its place";
    // The caption is right of the glyph, never over it.
    const TInk caption = InkOf(gNormal.get(), FontColour(skin_, "BUTTON"));
    ASSERT_GT(caption.Count, 10);
    EXPECT_GE(caption.Box.Left, g.Right);

    // Pressed: the last of the images, one pixel right and down.
    auto gPressed = Grab(pressed.Button->Handle());
    EXPECT_EQ(At(gPressed.get(), mid.X + 1, mid.Y + 1), TColor(0xFF0000));

    // Disabled: the first image under the blend toward the form's image, not the second.
    auto gOff = Grab(off.Button->Handle());
    const TColor dimmed = At(gOff.get(), mid.X, mid.Y);
    EXPECT_NE(dimmed, TColor(0x0000FF));
    EXPECT_GT(dimmed & 0xFF, (dimmed >> 16) & 0xFF) << "red still leads";
    normal.Wnd.reset();
    pressed.Wnd.reset();
    off.Wnd.reset();
}

TEST_F(SmallWrappers, IconStaticAndNestedPanelShowTheDialogImageAroundTheirContent)
{
    HWND icon = Child("STATIC", "", SS_ICON, 20, 20, 40, 40);
    SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, IDI_INFORMATION)), 0);
    SetWindowPos(icon, nullptr, 20, 20, 40, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    auto wIcon = Wrap<TekIconWnd>(icon, skin_, "CHECKBOX");

    struct {
        DLGTEMPLATE head;
        WORD menu, cls, title;
    } tpl{};
    tpl.head.style = WS_CHILD | WS_VISIBLE | DS_CONTROL;
    HWND panel = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &tpl.head, dialog_,
                                            [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(panel, nullptr);
    SetWindowPos(panel, nullptr, 100, 20, 160, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    HWND inside = Child("BUTTON", "Inside", BS_PUSHBUTTON, 0, 0, 1, 1);
    SetParent(inside, panel);
    SetWindowPos(inside, nullptr, 20, 30, 90, 26, SWP_NOZORDER | SWP_NOACTIVATE);
    auto wPanel = Wrap<TekTransPanelWnd>(panel, skin_, "CHECKBOX");
    auto wInside = Wrap<TekBtnWnd>(inside, skin_, "BUTTON");
    Paint(dialog_);
    SaveDialog("small_icon_and_panel");

    const TRect ri = ChildRect(dialog_, icon);
    auto gIcon = Grab(icon);
    EXPECT_EQ(At(gIcon.get(), 37, 37), PatternAt(ri.Left + 37, ri.Top + 37)) << "around the icon";
    int iconPixels = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            iconPixels += At(gIcon.get(), x, y) != PatternAt(ri.Left + x, ri.Top + y);
    EXPECT_GT(iconPixels, 200) << "the icon is drawn";

    const TRect rp = ChildRect(dialog_, panel);
    auto gPanel = Grab(panel);
    for (const TPoint p : {TPoint(2, 2), TPoint(150, 90), TPoint(5, 60)})
        EXPECT_EQ(At(gPanel.get(), p.X, p.Y), PatternAt(rp.Left + p.X, rp.Top + p.Y)) << p.X << ',' << p.Y;
    // Its child keeps its own skinned face.
    EXPECT_NE(At(gPanel.get(), 65, 32), PatternAt(rp.Left + 65, rp.Top + 32));
}
