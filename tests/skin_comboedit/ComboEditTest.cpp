// The edit with a button: the text keeps clear of the button; the button's
// glyph shows its normal, hot and pressed frames over the edit's face (an
// idle glyph greyed or blended by the glyph settings); the button, Alt+Down
// and a second click open and close the popup; typing and pasting follow
// DirectInput; Enter goes to the form and breaks no line.
#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "StdCtrls.h"
#include "sComboEdit.h"

using namespace edits;

namespace {

constexpr TColor FrameRed = 0x0000FF, FrameGreen = 0x00FF00, FrameBlue = 0xFF0000;

// A user glyph of three 8 x 6 frames in red, green and blue, each opaque
// inside a clear one-pixel rim, so that every state's frame is known by its
// colour and the background shows around it.
std::unique_ptr<TBitmap> ThreeColourGlyph()
{
    auto bmp = std::make_unique<TBitmap>(24, 12, pf24bit);
    const TColor colours[3] = {FrameRed, FrameGreen, FrameBlue};
    for (int f = 0; f < 3; ++f)
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool rim = x == 0 || y == 0 || x == 7 || y == 5;
                SetPixelColor(bmp.get(), f * 8 + x, y, rim ? TColor(0xFF00FF) : colours[f]);
                SetPixelColor(bmp.get(), f * 8 + x, 6 + y, rim ? TColor(0xFFFFFF) : TColor(0));
            }
    return bmp;
}

class TClickCounter : public TObject {
public:
    void Clicked(TObject *) { ++count; }
    int count = 0;
};

// Alt held while Down is pressed, as a user types it.
void AltDown()
{
    INPUT in[4] = {};
    const WORD keys[4] = {VK_MENU, VK_DOWN, VK_DOWN, VK_MENU};
    for (int i = 0; i < 4; ++i) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wVk = keys[i];
        in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, in, sizeof(INPUT));
    PumpFor(30);
}

// An edit with a popup window: a small form of its own.
class TPopupEdit : public TsComboEdit {
public:
    explicit TPopupEdit(TComponent *AOwner) : TsComboEdit(AOwner), popup_(std::make_unique<TForm>(nullptr, 0))
    {
        popup_->SetBorderStyle(bsNone);
        popup_->SetBounds(0, 0, 120, 90);
        SetPopupWindow(popup_.get());
    }
    ~TPopupEdit() override { SetPopupWindow(nullptr); }
    TForm *Popup() const { return popup_.get(); }

private:
    std::unique_ptr<TForm> popup_;
};

class ComboEdit : public EditSuite {
protected:
    TsComboEdit *AddEdit(int Width = 200)
    {
        auto *e = Add<TsComboEdit>(10, 10, Width, 21);
        e->OnButtonClick = TNotifyEvent(&clicks_, &TClickCounter::Clicked);
        PumpFor(30);
        return e;
    }
    // The glyph pixel at the middle of the button, as the window shows it.
    TColor GlyphMiddle(TsComboEdit *Edit)
    {
        PumpFor(30);
        TsEditButton *b = Edit->Button();
        return WindowPixel(Edit->Handle(), b->Left() + 2 + b->Width() / 2 - 1, b->Top() + 2 + b->Height() / 2);
    }
    void UseThreeColourGlyph(TsComboEdit *Edit)
    {
        auto glyph = ThreeColourGlyph();
        Edit->GlyphMode()->SetGlyph(glyph.get());
        PumpFor(30);
    }
    // The button's corner (outside the glyph) shows what the client area
    // beside the button shows: the button lies on the edit's face.
    void ExpectButtonOnTheFace(TsComboEdit *Edit)
    {
        TsEditButton *b = Edit->Button();
        const TColor corner = WindowPixel(Edit->Handle(), b->Left() + 2, b->Top() + 3);
        const TColor beside = WindowPixel(Edit->Handle(), b->Left() - 2, b->Top() + 3);
        EXPECT_EQ(corner, beside);
    }
    RECT EditRect(TsComboEdit *Edit)
    {
        RECT r{};
        SendMessageA(Edit->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r;
    }

    TClickCounter clicks_;
};

TEST_F(ComboEdit, TheTextKeepsClearOfTheButtonAndReachesTheBorderWithout)
{
    TsComboEdit *e = AddEdit();
    // The ellipsis glyph is 18 pixels wide: the button two more.
    EXPECT_EQ(e->Button()->Width(), 20);
    EXPECT_TRUE(e->Button()->Visible());
    EXPECT_EQ(e->Button()->Left() + e->Button()->Width(), e->ClientWidth());
    const RECT with = EditRect(e);
    EXPECT_LE(with.right, e->ClientWidth() - 20);

    e->SetShowButton(false);
    PumpFor(30);
    EXPECT_FALSE(e->Button()->Visible());
    const RECT without = EditRect(e);
    EXPECT_EQ(without.right - with.right, 20);

    e->SetShowButton(true);
    PumpFor(30);
    EXPECT_TRUE(e->Button()->Visible());
    EXPECT_EQ(EditRect(e).right, with.right);

    // A new font resets the edit window's rectangle (and its margins): the
    // text stays clear of the button, and a change of the font's colour
    // alone leaves the rectangle as it is.
    e->Font()->SetHeight(-16);
    const RECT larger = EditRect(e);
    EXPECT_LE(larger.right, e->ClientWidth() - 20);
    EXPECT_GT(larger.right, e->ClientWidth() - 30);
    e->Font()->SetColor(clRed);
    EXPECT_EQ(EditRect(e).right, larger.right);
}

TEST_F(ComboEdit, TheTextStaysClearOfTheButtonAcrossSkinChanges)
{
    TsComboEdit *e = AddEdit();
    const RECT first = EditRect(e);
    manager_->UpdateSkin();
    PumpFor(30);
    EXPECT_EQ(EditRect(e).right, first.right);

    // A font given between two skin changes resets the window's rectangle:
    // the next skin change finds it where the edit put it back.
    e->Font()->SetHeight(-16);
    manager_->UpdateSkin();
    PumpFor(30);
    const RECT larger = EditRect(e);
    EXPECT_LE(larger.right, e->ClientWidth() - 20);
    EXPECT_GT(larger.right, e->ClientWidth() - 30);

    // The button hidden and shown again, each followed by a skin change.
    e->SetShowButton(false);
    manager_->UpdateSkin();
    PumpFor(30);
    EXPECT_EQ(EditRect(e).right - larger.right, 20);
    e->SetShowButton(true);
    manager_->UpdateSkin();
    PumpFor(30);
    EXPECT_EQ(EditRect(e).right, larger.right);
}

TEST_F(ComboEdit, TheGlyphShowsItsNormalHotAndPressedFrames)
{
    TsComboEdit *e = AddEdit();
    UseThreeColourGlyph(e);
    ASSERT_EQ(e->Button()->Width(), 10);
    EXPECT_EQ(GlyphMiddle(e), FrameRed);
    ExpectButtonOnTheFace(e);
    SaveWindowPicture(e->Handle(), "comboedit_frame_normal");

    TsEditButton *b = e->Button();
    MouseMoveTo(b, b->Width() / 2, b->Height() / 2);
    ASSERT_TRUE(PumpUntil([&] { return b->HasMouse(); }));
    EXPECT_EQ(GlyphMiddle(e), FrameGreen);
    ExpectButtonOnTheFace(e);
    SaveWindowPicture(e->Handle(), "comboedit_frame_hot");

    MouseLeft(true);
    PumpFor(50);
    EXPECT_EQ(GlyphMiddle(e), FrameBlue);
    ExpectButtonOnTheFace(e);
    SaveWindowPicture(e->Handle(), "comboedit_frame_pressed");
    MouseLeft(false);
    PumpFor(50);
    EXPECT_EQ(clicks_.count, 1);

    // Away again: the normal frame.
    MouseMoveToScreen(5, 5);
    ASSERT_TRUE(PumpUntil([&] { return !b->HasMouse(); }));
    Add<TEdit>(10, 60, 100, 21)->SetFocus();
    PumpFor(50);
    EXPECT_EQ(GlyphMiddle(e), FrameRed);
}

TEST_F(ComboEdit, AnIdleGlyphIsGreyedOrBlendedAndAnActiveOneNot)
{
    TsComboEdit *e = AddEdit();
    auto *other = Add<TEdit>(10, 60, 100, 21);
    UseThreeColourGlyph(e);
    e->GlyphMode()->SetGrayed(true);
    EXPECT_EQ(GlyphMiddle(e), TColor(0x555555)); // (255 + 0 + 0) / 3 in every byte
    e->SetFocus();
    PumpFor(50);
    EXPECT_EQ(GlyphMiddle(e), FrameRed);
    other->SetFocus();
    e->GlyphMode()->SetGrayed(false);

    // Blend is the idle glyph's weight: all of it at 100 (which once gave
    // nothing at all), about half at 50.
    // (The mix rounds 255 x 255 / 256 down to 254.)
    const struct {
        int blend, red, green, blue;
    } cases[] = {{100, 0xFE, 0, 0}, {50, 0xFE, 0x7F, 0x70}}; // red glyph over the light yellow edit
    for (const auto &c : cases) {
        SCOPED_TRACE(c.blend);
        e->GlyphMode()->SetBlend(c.blend);
        const TColor mix = GlyphMiddle(e);
        EXPECT_NEAR(mix & 0xFF, c.red, 2);
        EXPECT_NEAR((mix >> 8) & 0xFF, c.green, 2);
        EXPECT_NEAR((mix >> 16) & 0xFF, c.blue, 2);
    }
    e->GlyphMode()->SetBlend(150); // clamped
    EXPECT_EQ(e->GlyphMode()->Blend(), 100);
}

TEST_F(ComboEdit, TheDefaultGlyphsOnTheirButtons)
{
    // A picture of each default glyph in its edit, to look at.
    const char *names[] = {"BTN_OPENFILE", "BTN_OPENFOLDER", "BTN_DATE", "BTN_ELLIPSIS", "BTN_CALC"};
    struct TNamedEdit : TsComboEdit {
        TNamedEdit(TComponent *AOwner, const char *Name) : TsComboEdit(AOwner)
        {
            SetDefaultGlyphName(Name);
            GlyphMode()->AssignDefaultBitmap();
        }
    };
    std::vector<TsComboEdit *> edits;
    for (int i = 0; i < 5; ++i) {
        auto *e = new TNamedEdit(form_.get(), names[i]);
        e->AfterConstruction();
        e->SetBounds(10, 10 + 26 * i, 150, 21);
        e->SetText(names[i]);
        e->SetParent(form_.get());
        edits.push_back(e);
    }
    PumpFor(50);
    const int widths[] = {22, 22, 18, 20, 21};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(edits[size_t(i)]->Button()->Width(), widths[i]);
        // Some pixel of the glyph differs from the edit's background.
        auto bmp = WindowBmp(edits[size_t(i)]->Handle());
        TsEditButton *b = edits[size_t(i)]->Button();
        const TRect r(b->Left() + 2, b->Top() + 2, b->Left() + 2 + b->Width(), b->Top() + 2 + b->Height());
        EXPECT_LT(CountIn(bmp.get(), r, NormalColor), r.Width() * r.Height() * 9 / 10);
    }
    SaveWindowPicture(form_->Handle(), "comboedit_default_glyphs");
}

TEST_F(ComboEdit, TheButtonAndAltDownOpenThePopupASecondClickClosesIt)
{
    auto *e = new TPopupEdit(form_.get());
    e->AfterConstruction();
    e->SetBounds(10, 10, 200, 21);
    e->SetParent(form_.get());
    e->OnButtonClick = TNotifyEvent(&clicks_, &TClickCounter::Clicked);
    PumpFor(30);
    ASSERT_FALSE(e->DroppedDown());

    TsEditButton *b = e->Button();
    MouseClick(b, b->Width() / 2, b->Height() / 2);
    ASSERT_TRUE(PumpUntil([&] { return e->DroppedDown(); }));
    EXPECT_EQ(clicks_.count, 1);
    EXPECT_TRUE(e->Focused());
    // Below the edit, right edges aligned, PopupWidth wide.
    RECT edit{}, popup{};
    GetWindowRect(e->Handle(), &edit);
    GetWindowRect(e->Popup()->Handle(), &popup);
    EXPECT_EQ(popup.top, edit.bottom);
    EXPECT_EQ(popup.right, edit.right);
    EXPECT_EQ(popup.right - popup.left, 197);
    EXPECT_TRUE(GetWindowLongA(e->Popup()->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);

    MouseClick(b, b->Width() / 2, b->Height() / 2);
    ASSERT_TRUE(PumpUntil([&] { return !e->DroppedDown(); }));
    EXPECT_EQ(clicks_.count, 2);

    // Alt+Down in the focused edit acts as the button.
    e->SetFocus();
    PumpFor(30);
    AltDown();
    ASSERT_TRUE(PumpUntil([&] { return e->DroppedDown(); }));
    EXPECT_EQ(clicks_.count, 3);
    EXPECT_TRUE(e->Focused()); // Alt+Down did not move the focus on
    // A click in the edit closes it.
    MouseClick(e, 20, 8);
    ASSERT_TRUE(PumpUntil([&] { return !e->DroppedDown(); }));
}

TEST_F(ComboEdit, AReadOnlyEditIgnoresTheButtonAndAltDown)
{
    TsComboEdit *e = AddEdit();
    e->SetReadOnly(true);
    TsEditButton *b = e->Button();
    MouseClick(b, b->Width() / 2, b->Height() / 2);
    e->SetFocus();
    PumpFor(30);
    AltDown();
    PumpFor(30);
    EXPECT_EQ(clicks_.count, 0);
    EXPECT_TRUE(GetWindowLongA(e->Handle(), GWL_STYLE) & ES_READONLY);
    e->SetReadOnly(false);
    EXPECT_FALSE(GetWindowLongA(e->Handle(), GWL_STYLE) & ES_READONLY);
    AltDown();
    EXPECT_TRUE(PumpUntil([&] { return clicks_.count == 1; }));
}

TEST_F(ComboEdit, WithoutDirectInputNothingIsTypedPastedOrCutButTheButtonWorks)
{
    TsComboEdit *e = AddEdit();
    e->SetText("abc");
    e->SetDirectInput(false);
    EXPECT_TRUE(GetWindowLongA(e->Handle(), GWL_STYLE) & ES_READONLY);
    e->SetFocus();
    PumpFor(30);
    TypeText("xy");
    SendMessageA(e->Handle(), EM_SETSEL, 0, -1);
    SendMessageA(e->Handle(), WM_CUT, 0, 0);
    SendMessageA(e->Handle(), WM_PASTE, 0, 0);
    PumpFor(30);
    EXPECT_EQ(e->Text(), "abc");
    TsEditButton *b = e->Button();
    MouseClick(b, b->Width() / 2, b->Height() / 2);
    EXPECT_TRUE(PumpUntil([&] { return clicks_.count == 1; }));

    e->SetDirectInput(true);
    EXPECT_FALSE(GetWindowLongA(e->Handle(), GWL_STYLE) & ES_READONLY);
    SendMessageA(e->Handle(), EM_SETSEL, 0, -1);
    SendMessageA(e->Handle(), WM_CUT, 0, 0);
    EXPECT_EQ(e->Text(), "");
}

TEST_F(ComboEdit, EnterPressesTheDefaultButtonAndBreaksNoLine)
{
    TsComboEdit *e = AddEdit();
    auto *ok = new TButton(form_.get());
    ok->SetBounds(10, 60, 75, 25);
    ok->SetParent(form_.get());
    ok->SetDefault(true);
    TClickCounter okClicks;
    ok->OnClick = TNotifyEvent(&okClicks, &TClickCounter::Clicked);
    e->SetFocus();
    PumpFor(30);
    TypeText("ab");
    KeyPress(VK_RETURN);
    PumpFor(50);
    EXPECT_EQ(e->Text(), "ab");
    EXPECT_EQ(okClicks.count, 1);
}

} // namespace

namespace {

TEST_F(ComboEdit, EachNewTextIsAnnouncedOnceButNotWhileThePopupIsDown)
{
    auto *e = new TPopupEdit(form_.get());
    e->AfterConstruction();
    e->SetBounds(10, 10, 200, 21);
    e->SetParent(form_.get());
    TClickCounter changes;
    e->OnChange = TNotifyEvent(&changes, &TClickCounter::Clicked);
    PumpFor(30);
    e->SetText("a"); // set, not typed: the multi-line window itself says nothing
    EXPECT_EQ(changes.count, 1);
    e->SetFocus();
    PumpFor(30);
    TypeText("b");
    EXPECT_TRUE(PumpUntil([&] { return changes.count == 2; }));
    EXPECT_EQ(e->Text(), "b"); // the focus selected the whole text

    e->DoClick();
    ASSERT_TRUE(e->DroppedDown());
    e->SetText("c");
    EXPECT_EQ(changes.count, 2);
    e->DoClick();
    ASSERT_FALSE(e->DroppedDown());
    e->SetText("d");
    EXPECT_EQ(changes.count, 3);
}

} // namespace

namespace {

TEST(ComboEditUnskinned, TheButtonShowsTheHotFrameCentredOnAPlainButton)
{
    PrivateApplication app;
    ASSERT_EQ(DefaultManager, nullptr);
    auto form = state::NewForm();
    form->SetBounds(100, 100, 300, 120);
    form->SetColor(FormColor);
    auto *e = new TsComboEdit(form.get());
    e->AfterConstruction();
    e->SetBounds(10, 10, 200, 21);
    e->SetParent(form.get());
    auto glyph = ThreeColourGlyph();
    e->GlyphMode()->SetGlyph(glyph.get());
    form->Show();
    PumpFor(50);
    e->Invalidate();
    PumpFor(50);
    TsEditButton *b = e->Button();
    ASSERT_EQ(b->Width(), 10);
    const POINT middle{b->Left() + b->Width() / 2, b->Top() + b->Height() / 2};
    EXPECT_EQ(ClientPixel(e->Handle(), middle.x, middle.y), FrameGreen);
    SaveWindowPicture(form->Handle(), "comboedit_unskinned");
}

} // namespace
