// The skinned combo box on a shown form with a skin made for it: the box's
// frame is one plain colour per state (state 0 silver, state 1 yellow), the
// drop-down button one per state (red, green, blue) and the arrow a small
// black bar, so every state can be read back from the cache and from the
// window pixel by pixel; and what a read-only box of either combo family
// refuses.
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>

#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "GuiTest.h"
#include "PaintTestBitmaps.h"
#include "PngSave.h"
#include "SkinFixture.h"
#include "StateTestSupport.h"
#include "TestSkin.h"
#include "WindowPixels.h"
#include "ekSBUtils_Edits.h"
#include "sComboBox.h"
#include "sLabel.h"
#include "sSkinManager.h"

namespace {

constexpr TColor FaceColor[2] = {0xC0C0C0, 0x80FFFF};
constexpr TColor ButtonColor[3] = {0x0000FF, 0x00FF00, 0xFF0000};
constexpr TColor ArrowColor = 0x000000;

TestSkin::Picture ComboMaster()
{
    TestSkin::Picture p = TestSkin::Master();
    // The box's frame: three states of 32 x 24, a dark edge round the state's colour.
    const std::uint32_t face[3] = {FaceColor[0], FaceColor[1], FaceColor[1]};
    for (int s = 0; s < 3; ++s) {
        p.Fill(s * 32, 150, s * 32 + 32, 174, 0x202020);
        p.Fill(s * 32 + 1, 151, s * 32 + 31, 173, face[s]);
    }
    // The button: three states of 20 x 18.
    for (int s = 0; s < 3; ++s) {
        p.Fill(s * 20, 174, s * 20 + 20, 192, 0x202020);
        p.Fill(s * 20 + 1, 175, s * 20 + 19, 191, std::uint32_t(ButtonColor[s]));
    }
    // The arrow: three states of 16 x 16, a 6 x 4 bar in the middle.
    p.Fill(200, 150, 248, 166, TestSkin::Key);
    for (int s = 0; s < 3; ++s)
        p.Fill(200 + s * 16 + 5, 156, 200 + s * 16 + 11, 160, ArrowColor);
    return p;
}

TestSkin::Options ComboOptions()
{
    TestSkin::Options o = TestSkin::Sound();
    o.Remove("COMBOBOX");
    o.Remove("COMBOBTN");
    o.Sections.push_back({"COMBOBOX",
                          {{"COLOR", "16777215"},
                           {"FONTCOLOR", "0"},
                           {"HOTFONTCOLOR", "0"},
                           {"BORDERSMASK", "^0000^0150^0096^0174^0004^0004^0004^0004^3^0^0^0"},
                           {"GLYPHMASK", "@0200@0150@0248@0166@3@0"}}});
    o.Sections.push_back({"COMBOBTN", {{"BORDERSMASK", "^0000^0174^0060^0192^0003^0003^0003^0003^3^0^0^0"}}});
    return o;
}

std::unique_ptr<TsSkinManager> LoadComboSkin()
{
    const TestSkin::Picture master = ComboMaster();
    return SkinFixture::LoadFolder(ComboOptions(), "combo", "Combo", &master);
}

// A combo box that counts its notifications and lets a test reach its painter.
class TProbeCombo : public TsComboBox {
public:
    DECLARE_CLASSNAME(TProbeCombo)
    explicit TProbeCombo(TComponent *AOwner) : TsComboBox(AOwner)
    {
        OnDropDown = TNotifyEvent(this, &TProbeCombo::DroppedDown_);
        OnDblClick = TNotifyEvent(this, &TProbeCombo::DoubleClicked);
    }
    using TsComboBox::DrawItem;
    int dropDowns = 0;
    int doubleClicks = 0;
    struct Drawn {
        int Index;
        TOwnerDrawState State;
    };
    std::vector<Drawn> drawn;
    // An owner-draw handler that fills each item in one colour.
    void PaintItems(TWinControl *, int Index, TRect Rect, TOwnerDrawState State)
    {
        drawn.push_back({Index, State});
        Canvas()->Brush()->SetColor(0x00FF80);
        Canvas()->Brush()->SetStyle(bsSolid);
        Canvas()->FillRect(Rect);
    }
    TColor CachePixel(int X, int Y) { return PixelColor(SkinData()->FCacheBmp.get(), X, Y); }
    TColor WindowPixel(int X, int Y)
    {
        HDC dc = GetDC(Handle());
        const COLORREF c = GetPixel(dc, X, Y);
        ReleaseDC(Handle(), dc);
        return TColor(c);
    }

private:
    void DroppedDown_(TObject *) { ++dropDowns; }
    void DoubleClicked(TObject *) { ++doubleClicks; }
};

class ComboBoxSuite : public testing::Test {
protected:
    static void SetUpTestSuite() { manager_ = LoadComboSkin().release(); }
    static void TearDownTestSuite()
    {
        delete manager_;
        manager_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ(DefaultManager, manager_);
        ASSERT_TRUE(manager_->SkinData && manager_->SkinData->Active);
        ASSERT_GE(manager_->ComboBtnIndex, 0);
        ASSERT_GE(manager_->ComboGlyph, 0);
        Application->OnException = TExceptionEvent(&catcher_, &state::TExceptionCatcher::Caught);
        form_ = state::NewForm();
        form_->SetBounds(100, 100, 360, 260);
        form_->SetColor(clWhite);
        form_->Show();
        ActivateWindow(form_->Handle());
        MouseMoveToScreen(5, 5);
    }
    void TearDown() override
    {
        if (GetAsyncKeyState(VK_LBUTTON) & 0x8000)
            MouseLeft(false);
        form_.reset();
        PumpFor(10);
        EXPECT_EQ(catcher_.count, 0) << catcher_.message;
    }
    // A shown box at (20, 20), 161 wide, with Count items "Item 0" ...
    TProbeCombo *AddBox(TComboBoxStyle Style, int Count = 6, int Y = 20)
    {
        auto *c = new TProbeCombo(form_.get());
        c->AfterConstruction();
        c->SetStyle(Style);
        c->SetBounds(20, Y, 161, 21);
        c->SetParent(form_.get());
        for (int i = 0; i < Count; ++i)
            c->Items()->Add("Item " + std::to_string(i));
        c->SetItemIndex(0);
        c->Repaint();
        PumpFor(20);
        return c;
    }
    // The face's and the button's colours in the cache and on the window.
    void ExpectFace(TProbeCombo *C, int Face, int Button, const char *Png)
    {
        SCOPED_TRACE(Png);
        const int h = C->SkinData()->FCacheBmp->Height();
        const TRect b = C->ButtonRect();
        EXPECT_EQ(C->CachePixel(2, h / 2), FaceColor[Face]);
        EXPECT_EQ(C->CachePixel(b.Left + 2, b.Top + 2), ButtonColor[Button]);
        EXPECT_EQ(C->WindowPixel(2, h / 2), FaceColor[Face]);
        EXPECT_EQ(C->WindowPixel(b.Left + 2, b.Top + 2), ButtonColor[Button]);
        SaveWindowPng(C->Handle(), Png);
    }

    static inline TsSkinManager *manager_ = nullptr;
    PrivateApplication app_;
    state::TExceptionCatcher catcher_;
    std::unique_ptr<TForm> form_;
};

TEST(ComboBoxGeometry, TheButtonLiesInsideTheFrameOnTheReadingSide)
{
    const struct {
        int width, height, button;
        bool rightToLeft;
        TRect expected;
    } cases[] = {
        {161, 21, 17, false, TRect(141, 3, 158, 18)},
        {161, 21, 17, true, TRect(3, 3, 20, 18)},  // right-to-left: at the left edge
        {161, 21, 0, false, TRect(158, 3, 158, 18)}, // no button: zero width at the right edge
        {60, 30, 17, false, TRect(40, 3, 57, 27)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.rightToLeft ? " rtl" : " ltr") + " " + std::to_string(c.button));
        const TRect r = ComboBoxButtonRect(c.width, c.height, c.button, c.rightToLeft);
        EXPECT_EQ(r.Left, c.expected.Left);
        EXPECT_EQ(r.Top, c.expected.Top);
        EXPECT_EQ(r.Right, c.expected.Right);
        EXPECT_EQ(r.Bottom, c.expected.Bottom);
    }
}

TEST(ComboBoxItems, IndexOfFindsTheExactTextOnly)
{
    TsComboBox box(nullptr);
    for (const char *s : {"Alpha", "alpha", "Beta", "Alpha"})
        box.Items()->Add(s);
    const struct {
        const char *text;
        int index;
    } cases[] = {{"Alpha", 0}, {"alpha", 1}, {"Beta", 2}, {"ALPHA", -1}, {"Alph", -1}, {"Alpha ", -1}, {"", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(box.IndexOf(c.text), c.index) << '"' << c.text << '"';
}

TEST(ComboBoxItems, StartsWithSixteenLinesAndTheSkinsSection)
{
    TsComboBox box(nullptr);
    EXPECT_EQ(box.DropDownCount(), 16);
    EXPECT_EQ(box.SkinData()->SkinSection(), "COMBOBOX");
    EXPECT_EQ(box.SkinData()->ControlCategory, 3);
    EXPECT_FALSE(box.ReadOnly());
    EXPECT_TRUE(box.ShowButton());
    EXPECT_EQ(box.ButtonMargin(), 1);
    EXPECT_EQ(box.Style(), csDropDown);
}

TEST_F(ComboBoxSuite, TheButtonRectangleFollowsTheStyle)
{
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    TProbeCombo *list = AddBox(csDropDownList);
    TRect r = list->ButtonRect();
    EXPECT_EQ(r.Width(), bar);
    EXPECT_EQ(r.Right, list->Width() - 3);
    EXPECT_EQ(r.Bottom, list->Height() - 3);
    TProbeCombo *simple = AddBox(csSimple, 3, 60);
    EXPECT_EQ(simple->ButtonRect().Width(), 0);
    list->SetShowButton(false);
    r = list->ButtonRect();
    EXPECT_EQ(r.Width(), 0);
    EXPECT_EQ(r.Left, list->Width() - 3);
}

TEST_F(ComboBoxSuite, TheFaceShowsNormalHotAndDroppedStates)
{
    TProbeCombo *c = AddBox(csDropDownList);
    ExpectFace(c, 0, 0, "combo_normal");
    // The arrow sits in the middle of the button.
    const TRect b = c->ButtonRect();
    bool arrow = false;
    for (int y = 0; y < c->Height(); ++y)
        arrow = arrow || c->CachePixel(b.Left + b.Width() / 2, y) == ArrowColor;
    EXPECT_TRUE(arrow);

    MouseMoveTo(c, 40, 10);
    EXPECT_TRUE(PumpUntil([&] { return c->CachePixel(2, 10) == FaceColor[1]; }, 1000));
    ExpectFace(c, 1, 1, "combo_hot");
    MouseMoveToScreen(5, 5);
    EXPECT_TRUE(PumpUntil([&] { return c->CachePixel(2, 10) == FaceColor[0]; }, 1000));

    c->SetFocus();
    PumpFor(30);
    ExpectFace(c, 1, 1, "combo_focused");
    // A focused drop-down list shows its text selected.
    EXPECT_EQ(c->CachePixel(b.Left - 3, c->Height() / 2), TColor(ColorToRGB(clHighlight)));

    c->SetDroppedDown(true);
    PumpFor(30);
    EXPECT_TRUE(c->DroppedFlag());
    EXPECT_EQ(SendMessageA(c->Handle(), SM_VORNICCMD, VornicWParam(EK_DROPPEDDOWN), 0), 1);
    ExpectFace(c, 1, 2, "combo_dropped");
    c->SetDroppedDown(false);
    PumpFor(30);
    EXPECT_FALSE(c->DroppedFlag());
    EXPECT_EQ(c->CachePixel(b.Left + 2, b.Top + 2), ButtonColor[1]);
}

// A text longer than the field ends short of the button, plain and focused:
// the button and the two columns before it show what they show under a
// short text, and the long text, ended with an ellipsis, stands just before
// them.
TEST_F(ComboBoxSuite, ALongTextEndsShortOfTheButton)
{
    TProbeCombo *c = AddBox(csDropDownList, 1);
    c->Items()->Add("Apple iPod or iPhone 480x320 mp4, the long way round");
    const TRect b = c->ButtonRect();
    const int h = c->Height();
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused ? "focused" : "plain");
        if (focused) {
            c->SetFocus();
            PumpFor(30);
        }
        auto shot = [&](int Index) {
            c->SetItemIndex(Index);
            c->Repaint();
            PumpFor(20);
            std::vector<TColor> seen;
            for (int y = 0; y < h; ++y)
                for (int x = b.Left - 2; x < c->Width(); ++x)
                    seen.push_back(c->WindowPixel(x, y));
            return seen;
        };
        const std::vector<TColor> shortText = shot(0), longText = shot(1);
        EXPECT_EQ(longText, shortText) << "the long text reaches the button";
        SaveWindowPng(c->Handle(), focused ? "combo_long_text_focused" : "combo_long_text");
        // The field's own colour in the gap.
        const TColor field = c->WindowPixel(b.Left - 2, h / 2);
        auto stands = [field](TColor C) {
            for (int shift : {0, 8, 16})
                if (std::abs(int((C >> shift) & 0xFF) - int((field >> shift) & 0xFF)) > 60)
                    return true;
            return false;
        };
        int letters = 0;
        for (int y = 4; y < h - 4; ++y)
            for (int x = b.Left - 16; x < b.Left - 2; ++x)
                letters += stands(c->WindowPixel(x, y));
        EXPECT_GE(letters, 3) << "the text (its ellipsis) runs on up to the gap";
    }
}

// The one paint handler copies the face by the box's own copy step, alike
// to the window and to a print: the whole face for a list, frame and button
// only around a focused field that shows its own text.
TEST_F(ComboBoxSuite, TheWindowAndAPrintGetTheSameCopyOfTheFace)
{
    for (TComboBoxStyle style : {csDropDownList, csDropDown}) {
        for (bool focused : {false, true}) {
            SCOPED_TRACE(std::to_string(int(style)) + (focused ? " focused" : ""));
            TProbeCombo *c = AddBox(style);
            if (focused) {
                c->SetFocus();
                PumpFor(30);
            }
            const int h = c->SkinData()->FCacheBmp->Height();
            auto printed = MakeBmp(c->Width(), h);
            FillColor(printed.get(), clFuchsia);
            SendMessageA(c->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(printed->Canvas()->Handle()), PRF_CLIENT);
            const TRect b = c->ButtonRect();
            const bool wholeFace = style == csDropDownList || !focused;
            for (POINT p : {POINT{0, 0}, POINT{1, h / 2}, POINT{b.Left + 2, b.Top + 2}, POINT{c->Width() / 3, h / 2}}) {
                const bool field = p.x == c->Width() / 3;
                EXPECT_EQ(PixelColor(printed.get(), p.x, p.y), field && !wholeFace ? TColor(clFuchsia) : c->CachePixel(p.x, p.y))
                    << p.x << "," << p.y;
                if (!field || wholeFace) {
                    EXPECT_EQ(c->WindowPixel(p.x, p.y), c->CachePixel(p.x, p.y)) << p.x << "," << p.y;
                }
            }
            delete c;
            PumpFor(10);
        }
    }
}

TEST_F(ComboBoxSuite, ADisabledBoxShowsItsWholeDimmedFace)
{
    TProbeCombo *c = AddBox(csDropDown);
    c->SetEnabled(false);
    c->Repaint();
    PumpFor(20);
    const int h = c->SkinData()->FCacheBmp->Height();
    EXPECT_NE(c->CachePixel(2, h / 2), FaceColor[0]) << "dimmed";
    for (POINT p : {POINT{2, h / 2}, POINT{c->Width() / 2, h / 2}, POINT{c->ButtonRect().Left + 2, 5}})
        EXPECT_EQ(c->WindowPixel(p.x, p.y), c->CachePixel(p.x, p.y)) << p.x << "," << p.y;
    SaveWindowPng(c->Handle(), "combo_disabled");
}

// A box whose window is invalidated and erased shows its face until it
// paints again: the erase on the screen draws nothing (it would fill the box
// in its colour, an empty field, until the paint), the face goes on whole
// in one copy as the box paints. A focused field that shows its own text
// keeps it through the erase, and its paint, made in a picture first, puts
// the same look back.
TEST_F(ComboBoxSuite, AnEraseOnTheScreenLeavesTheFaceUntilTheBoxPaints)
{
    struct Case {
        TComboBoxStyle Style;
        bool Focused;
    };
    for (const Case k : {Case{csDropDownList, false}, Case{csDropDown, false}, Case{csOwnerDrawFixed, false},
                         Case{csDropDown, true}}) {
        const std::string name = std::to_string(int(k.Style)) + (k.Focused ? "_focused" : "");
        SCOPED_TRACE(name);
        TProbeCombo *c = AddBox(k.Style);
        if (k.Style == csOwnerDrawFixed)
            c->OnDrawItem = TDrawItemEvent(c, &TProbeCombo::PaintItems);
        // A colour that the face shows nowhere.
        c->SetColor(clFuchsia);
        if (k.Focused) {
            c->SetFocus();
            // The field's caret blinks: it stays hidden for the pictures.
            HideCaret(c->EditHandle());
        }
        c->Repaint();
        RedrawWindow(c->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpFor(20);
        const auto before = WindowBmp(c->Handle());
        RedrawWindow(c->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_ALLCHILDREN);
        auto differing = [&](TBitmap *Now) {
            int n = 0;
            for (int y = 0; y < before->Height(); ++y)
                for (int x = 0; x < before->Width(); ++x)
                    n += PixelColor(Now, x, y) != PixelColor(before.get(), x, y);
            return n;
        };
        const auto erased = WindowBmp(c->Handle());
        EXPECT_EQ(differing(erased.get()), 0) << "the erase drew over the face";
        if (!k.Focused) {
            EXPECT_EQ(CountIn(erased.get(), TRect(0, 0, erased->Width(), erased->Height()), clFuchsia), 0);
        }
        if (::testing::Test::HasFailure())
            SaveWindowPng(c->Handle(), "combo_erased_" + name);
        UpdateWindow(c->Handle());
        UpdateWindow(c->EditHandle());
        EXPECT_EQ(differing(WindowBmp(c->Handle()).get()), 0) << "the paint after the erase drew another look";
        if (k.Focused)
            ShowCaret(c->EditHandle());
        delete c;
        PumpFor(10);
    }
}

TEST_F(ComboBoxSuite, ASimpleBoxFramesItsFieldAboveTheList)
{
    TProbeCombo *c = AddBox(csSimple, 4);
    c->SetBounds(20, 20, 161, 120);
    c->Repaint();
    PumpFor(20);
    // The face has the one size every face of the box has (what shows of
    // it); the skin frames the field at its top.
    TBitmap *cache = c->SkinData()->FCacheBmp.get();
    EXPECT_EQ(cache->Height(), FaceExtent(c).cy);
    EXPECT_EQ(c->WindowPixel(1, 5), c->CachePixel(1, 5));
    SaveWindowPng(c->Handle(), "combo_simple");
}

// Every drop-down list is wrapped at its first drop-down, one that shows all
// its items too (it takes the skin's face and frame), and opens at least as
// wide as its widest item while the box keeps its width.
TEST_F(ComboBoxSuite, TheListIsWrappedOnceAtItsFirstDropDownAndIsAsWideAsItsWidestItem)
{
    TProbeCombo *few = AddBox(csDropDownList, 6);
    const char *widest = "Apple iPod or iPhone 480x320 mp4 and more";
    few->Items()->Add(widest);
    EXPECT_EQ(few->ListWnd(), nullptr) << "not before the first drop-down";
    few->SetDroppedDown(true);
    PumpFor(30);
    EXPECT_NE(few->ListWnd(), nullptr) << "seven items all show, and take the skin too";
    RECT list{};
    GetWindowRect(few->ListHandle(), &list);
    SIZE text{};
    {
        HDC dc = GetDC(few->ListHandle());
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(few->ListHandle(), WM_GETFONT, 0, 0)));
        GetTextExtentPoint32A(dc, widest, int(strlen(widest)), &text);
        SelectObject(dc, old);
        ReleaseDC(few->ListHandle(), dc);
    }
    ASSERT_GT(text.cx, few->Width()) << "the item is wider than the box";
    EXPECT_GT(list.right - list.left, text.cx) << "the list shows its widest item whole";
    EXPECT_EQ(few->Width(), 161) << "the box keeps its width";
    SaveWindowPng(few->ListHandle(), "combo_list_wide");
    few->SetDroppedDown(false);
    PumpFor(20);

    TProbeCombo *many = AddBox(csDropDownList, 17, 80);
    EXPECT_EQ(many->ListWnd(), nullptr) << "not before the first drop-down";
    many->SetDroppedDown(true);
    PumpFor(30);
    TekComboListWnd *wrapper = many->ListWnd();
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->CtrlHandle, many->ListHandle());
    SaveWindowPng(many->ListHandle(), "combo_list_wrapped");
    many->SetDroppedDown(false);
    PumpFor(20);
    many->SetDroppedDown(true);
    PumpFor(30);
    EXPECT_EQ(many->ListWnd(), wrapper) << "made once";
    many->SetDroppedDown(false);
    PumpFor(20);
    // A new window gets a new wrapper at its first drop-down.
    many->SetStyle(csDropDown);
    EXPECT_EQ(many->ListWnd(), nullptr);
}

// What a read-only combo box refuses, in both families: the plain box lets
// the notifications but the drop-down one through, the owner-drawn family
// none; neither swallows a character typed with Alt (a shortcut of the form,
// even one whose code is that of an arrow or F4 key) nor a system key other
// than Alt+Up and Alt+Down (Alt+F4 closes the form).
TEST(ComboReadOnly, RefusedMessages)
{
    struct Case {
        UINT msg;
        WPARAM wParam;
        bool plain, all;
    } cases[] = {
        {WM_KEYDOWN, VK_DOWN, true, true},
        {CN_KEYDOWN, VK_HOME, true, true},
        {WM_SYSKEYDOWN, VK_DOWN, true, true},  // Alt+Down drops the list
        {WM_SYSKEYDOWN, VK_F4, false, false},  // Alt+F4 is the form's
        {CN_SYSKEYDOWN, VK_HOME, false, false},
        {WM_KEYDOWN, VK_TAB, false, false},
        {WM_CHAR, 'a', true, true},
        {WM_SYSCHAR, 's', false, false},       // 's' is VK_F4's code
        {CN_SYSCHAR, '(', false, false},       // '(' is VK_DOWN's code
        {WM_COMMAND, MAKEWPARAM(0, CBN_DROPDOWN), true, true},
        {CN_COMMAND, MAKEWPARAM(7, CBN_SELCHANGE), false, true},
        {WM_LBUTTONDOWN, 0, false, false},
    };
    for (const Case &c : cases) {
        const TMessage m{c.msg, c.wParam, 0, 0};
        EXPECT_EQ(ComboRefusedWhileReadOnly(m, false), c.plain) << std::hex << c.msg << " " << c.wParam;
        EXPECT_EQ(ComboRefusedWhileReadOnly(m, true), c.all) << std::hex << c.msg << " " << c.wParam;
    }
}

TEST_F(ComboBoxSuite, AReadOnlyDropDownListKeepsItsSelection)
{
    TProbeCombo *c = AddBox(csDropDownList);
    c->SetItemIndex(2);
    c->SetReadOnly(true);
    c->SetFocus();
    PumpFor(20);
    for (WORD key : {VK_DOWN, VK_UP, VK_END, VK_HOME, VK_NEXT}) {
        KeyPress(key);
        PumpFor(20);
        EXPECT_EQ(c->ItemIndex(), 2) << key;
    }
    TypeText("i");
    PumpFor(20);
    EXPECT_EQ(c->ItemIndex(), 2);
    // A click only focuses the box; a double click fires its event.
    MouseClick(c, 40, 10);
    EXPECT_FALSE(c->DroppedDown());
    EXPECT_EQ(c->dropDowns, 0);
    SendMessageA(c->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(40, 10));
    EXPECT_EQ(c->doubleClicks, 1);
    EXPECT_FALSE(c->DroppedDown());

    // Without ReadOnly the same keys move the selection.
    c->SetReadOnly(false);
    c->SetFocus();
    KeyPress(VK_DOWN);
    PumpFor(20);
    EXPECT_EQ(c->ItemIndex(), 3);
}

TEST_F(ComboBoxSuite, AReadOnlyDropDownRefusesTypingAndPasting)
{
    TProbeCombo *c = AddBox(csDropDown);
    c->SetReadOnly(true);
    const HWND edit = c->EditHandle();
    ASSERT_NE(edit, nullptr);
    SetFocus(edit);
    PumpFor(20);
    const String before = c->Text();
    TypeText("abc");
    PumpFor(20);
    EXPECT_EQ(c->Text(), before);
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 8);
        memcpy(GlobalLock(mem), "pasted", 7);
        GlobalUnlock(mem);
        SetClipboardData(CF_TEXT, mem);
        CloseClipboard();
    }
    SendMessageA(edit, WM_PASTE, 0, 0);
    SendMessageA(edit, WM_CUT, 0, 0);
    SendMessageA(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(c->Text(), before);
    KeyPress(VK_DOWN);
    PumpFor(20);
    EXPECT_EQ(c->ItemIndex(), 0);

    c->SetReadOnly(false);
    SendMessageA(edit, WM_PASTE, 0, 0);
    EXPECT_NE(c->Text(), before) << "the paste goes through without ReadOnly";
}

TEST_F(ComboBoxSuite, TheDropDownNotificationIsReadFromItsCodeWhateverTheIdentifier)
{
    TProbeCombo *c = AddBox(csDropDownList);
    const LPARAM wnd = LPARAM(c->Handle());
    // Identifier 0 and identifier 7: only the code in the high word counts.
    for (WORD id : {WORD(0), WORD(7)}) {
        c->dropDowns = 0;
        c->SetReadOnly(true);
        c->Perform(CN_COMMAND, MAKEWPARAM(id, CBN_DROPDOWN), wnd);
        EXPECT_EQ(c->dropDowns, 0) << id;
        c->Perform(CN_COMMAND, MAKEWPARAM(CBN_DROPDOWN, 0), wnd); // identifier 7 is not the code
        c->SetReadOnly(false);
        c->Perform(CN_COMMAND, MAKEWPARAM(id, CBN_DROPDOWN), wnd);
        EXPECT_EQ(c->dropDowns, 1) << id;
        c->Perform(CN_COMMAND, MAKEWPARAM(id, CBN_CLOSEUP), wnd);
    }
}

class OwnerDrawnComboBox : public ComboBoxSuite, public testing::WithParamInterface<TComboBoxStyle> {};

TEST_P(OwnerDrawnComboBox, TheHandlerPaintsTheFieldOverTheSkinsFrame)
{
    TProbeCombo *c = AddBox(GetParam(), 0);
    c->OnDrawItem = TDrawItemEvent(c, &TProbeCombo::PaintItems);
    for (int i = 0; i < 3; ++i)
        c->Items()->Add("Item " + std::to_string(i));
    c->SetItemIndex(1);
    c->Repaint();
    PumpFor(30);
    bool field = false;
    for (const auto &d : c->drawn)
        field = field || (d.Index == 1 && d.State.Contains(odComboBoxEdit));
    EXPECT_TRUE(field);
    const int h = c->SkinData()->FCacheBmp->Height();
    EXPECT_EQ(c->WindowPixel(c->Width() / 2, h / 2), TColor(0x00FF80)) << "the handler's colour";
    EXPECT_EQ(c->WindowPixel(1, h / 2), FaceColor[0]) << "the skin's frame";
    const TRect b = c->ButtonRect();
    EXPECT_EQ(c->WindowPixel(b.Left + 2, b.Top + 2), ButtonColor[0]);
    SaveWindowPng(c->Handle(), GetParam() == csOwnerDrawFixed ? "combo_ownerdraw_fixed" : "combo_ownerdraw_variable");

    // The list's items go to the handler too.
    c->drawn.clear();
    c->SetDroppedDown(true);
    PumpFor(30);
    int items = 0;
    for (const auto &d : c->drawn)
        items += !d.State.Contains(odComboBoxEdit);
    EXPECT_GE(items, 3);
    c->SetDroppedDown(false);
    PumpFor(20);
}

INSTANTIATE_TEST_SUITE_P(Styles, OwnerDrawnComboBox, testing::Values(csOwnerDrawFixed, csOwnerDrawVariable));

TEST_F(ComboBoxSuite, AnOwnerDrawnItemShowsItsTextWhileTheBoxHasNoText)
{
    TProbeCombo *c = AddBox(csOwnerDrawFixed, 3);
    c->SetItemIndex(-1);
    ASSERT_EQ(c->Text(), "");
    auto bmp = std::unique_ptr<TBitmap>(CreateBmp24(120, 20));
    FillColor(bmp.get(), clWhite);
    c->Canvas()->SetHandle(bmp->Canvas()->Handle());
    c->DrawItem(1, TRect(0, 0, 120, 20), TOwnerDrawState{});
    c->Canvas()->SetHandle(nullptr);
    SaveBitmapPng(bmp.get(), "combo_ownerdraw_item");
    int dark = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 120; ++x)
            dark += PixelColor(bmp.get(), x, y) == TColor(ColorToRGB(c->Font()->Color()));
    EXPECT_GT(dark, 10) << "the item's text";
}

} // namespace

namespace {

TEST_F(ComboBoxSuite, RemovingTheSkinGivesTheBoxItsOwnLookBack)
{
    TProbeCombo *c = AddBox(csDropDownList, 17);
    c->SetDroppedDown(true);
    PumpFor(30);
    ASSERT_NE(c->ListWnd(), nullptr);
    c->SetDroppedDown(false);
    PumpFor(20);
    const HWND before = c->Handle();
    c->SetColor(0x123456);
    c->Font()->SetColor(clRed);

    // Another manager's command changes nothing.
    SendMessageA(before, SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), LPARAM(1));
    EXPECT_NE(c->ListWnd(), nullptr);

    SendMessageA(before, SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), LPARAM(manager_));
    EXPECT_EQ(c->ListWnd(), nullptr);
    EXPECT_EQ(c->Color(), clWindow);
    EXPECT_EQ(c->Font()->Color(), clWindowText);
    EXPECT_NE(c->Handle(), before) << "a new window";
    EXPECT_EQ(c->Items()->Count(), 17);
    EXPECT_EQ(c->ItemIndex(), 0);
}

TEST_F(ComboBoxSuite, TheBoundLabelFollowsTheBox)
{
    // The label unit makes the label (and is linked in by its use here).
    TsLabel unit(nullptr);
    TProbeCombo *c = AddBox(csDropDownList);
    c->BoundLabel()->SetText("Profile");
    c->BoundLabel()->SetActive(true);
    TCustomLabel *label = c->BoundLabel()->TheLabel();
    ASSERT_NE(dynamic_cast<TsEditLabel *>(label), nullptr);
    EXPECT_LT(label->Left() + label->Width(), c->Left()) << "on the box's left";
    c->SetBounds(120, 90, 161, 21);
    PumpFor(10);
    EXPECT_LT(label->Left() + label->Width(), 120);
    EXPECT_GT(label->Top(), 80);
    c->SetEnabled(false);
    EXPECT_FALSE(label->Enabled());
    c->SetVisible(false);
    EXPECT_FALSE(label->Visible());
    c->SetVisible(true);
    EXPECT_TRUE(label->Visible());
}

} // namespace
