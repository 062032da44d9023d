// The skinned memo: its frame and scroll bars drawn by the edit wrapper
// while it is skinned, the section's colours, the events after selection
// and vertical scrolling, and the wrapper's life with the skin.
#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "ekSBUtils.h"
#include "sMemo.h"

using namespace edits;

namespace {

class Memo : public EditSuite {
protected:
    TsMemo *AddMemo(int X, int Y, TScrollStyle Bars = ssVertical)
    {
        auto *m = Add<TsMemo>(X, Y, 160, 100);
        m->SetScrollBars(Bars);
        String text;
        for (int i = 1; i <= 30; ++i)
            text += "Line " + std::to_string(i) + "\r\n";
        m->SetText(text);
        PumpFor(30);
        return m;
    }
};

struct Counter : TObject {
    int n = 0;
    void Count(TObject *) { ++n; }
};

int DifferingPixels(TBitmap *A, TBitmap *B)
{
    int n = 0;
    for (int y = 0; y < A->Height(); ++y)
        for (int x = 0; x < A->Width(); ++x)
            n += PixelColor(A, x, y) != PixelColor(B, x, y);
    return n;
}

// What a memo's window shows at the moment the standard edit in it asks
// its parent for its colours, which it does as it starts to paint: read
// while the watch, which subclasses the parent's window, stands.
class ColourAskWatch {
public:
    ColourAskWatch(HWND Parent, HWND Memo) : parent_(Parent)
    {
        memo_ = Memo;
        seen_.reset();
        old_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(Parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ColourAskWatch::Proc)));
    }
    ~ColourAskWatch()
    {
        SetWindowLongPtrA(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old_));
        memo_ = nullptr;
    }
    ColourAskWatch(const ColourAskWatch &) = delete;
    ColourAskWatch &operator=(const ColourAskWatch &) = delete;
    // What the memo showed when it last asked; nullptr when it did not ask.
    TBitmap *Seen() const { return seen_.get(); }

private:
    static LRESULT CALLBACK Proc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
    {
        if (Msg == WM_CTLCOLOREDIT && reinterpret_cast<HWND>(LParam) == memo_)
            seen_ = WindowBmp(memo_);
        return CallWindowProcA(old_, Wnd, Msg, WParam, LParam);
    }
    HWND parent_;
    static inline WNDPROC old_ = nullptr;
    static inline HWND memo_ = nullptr;
    static inline std::unique_ptr<TBitmap> seen_;
};

} // namespace

TEST_F(Memo, FrameAndScrollBarsAreDrawnByTheSkin)
{
    TMemo *unskinned = Add<TMemo>(190, 20, 160, 100);
    unskinned->SetScrollBars(ssVertical);
    unskinned->SetText("One\r\nTwo\r\nThree\r\nFour\r\nFive\r\nSix\r\nSeven\r\nEight\r\nNine\r\nTen");
    TsMemo *m = AddMemo(20, 20);
    ASSERT_TRUE(m->ScrollWnd()) << "a skinned memo has its wrapper";
    EXPECT_EQ(GetPropA(m->Handle(), ekWrapperProp), m->ScrollWnd()) << "found through its window";
    EXPECT_EQ(m->Color(), NormalColor);
    RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(30);
    auto shown = WindowBmp(m->Handle());
    SavePicture(shown.get(), "memo_skinned");
    SavePicture(WindowBmp(unskinned->Handle()).get(), "memo_unskinned");
    // The frame is the section's border image.
    EXPECT_EQ(PixelColor(shown.get(), 0, 50), FrameColor[0]);
    EXPECT_EQ(PixelColor(shown.get(), 80, 0), FrameColor[0]);
    // The vertical bar lies inside the frame at the right and is not the
    // system's: it differs from the unskinned memo's bar pixel for pixel.
    auto system = WindowBmp(unskinned->Handle());
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    int differ = 0;
    for (int y = 2; y < 98; ++y)
        for (int x = 160 - 2 - bar; x < 158; ++x)
            differ += PixelColor(shown.get(), x, y) != PixelColor(system.get(), x, y);
    EXPECT_GT(differ, bar * 96 / 2);
    EXPECT_TRUE(m->ScrollWnd()->VertBar && m->ScrollWnd()->VertBar->Visible);
}

// A memo that repaints (its window invalidated and erased) shows its text
// until its new picture is on: its erase leaves the text, and the standard
// edit paints into a picture of its own, which then goes onto the window in
// one copy. A look put on the screen before the repaint (the memo's print,
// which draws the same) never shows the memo empty, whenever the system puts
// the window's drawing on the screen.
TEST_F(Memo, ARepaintShowsTheTextUntilTheNewPictureIsOn)
{
    TsMemo *m = AddMemo(20, 20);
    RedrawWindow(form_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(30);
    const auto before = WindowBmp(m->Handle());
    ASSERT_GT(CountIn(before.get(), TRect(4, 4, 60, 40), m->Font()->Color()), 10) << "the memo shows no text";
    {
        ColourAskWatch watch(form_->Handle(), m->Handle());
        RedrawWindow(m->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        ASSERT_NE(watch.Seen(), nullptr) << "the memo did not repaint";
        EXPECT_EQ(DifferingPixels(watch.Seen(), before.get()), 0) << "the memo showed empty while it repainted";
        if (::testing::Test::HasFailure())
            SavePicture(watch.Seen(), "memo_while_repainting");
    }
    const auto after = WindowBmp(m->Handle());
    EXPECT_EQ(DifferingPixels(after.get(), before.get()), 0) << "the repaint drew another picture";
    EXPECT_EQ(catcher_.count, 0) << catcher_.message;
}

TEST_F(Memo, EventsAfterSelectionAndVerticalScrolling)
{
    TsMemo *m = AddMemo(20, 20, ssBoth);
    Counter caret, vscroll;
    m->OnScrollCaret = TNotifyEvent(&caret, &Counter::Count);
    m->OnVScroll = TNotifyEvent(&vscroll, &Counter::Count);
    SendMessageA(m->Handle(), EM_SETSEL, 3, 3);
    SendMessageA(m->Handle(), EM_SETSEL, 5, 9);
    EXPECT_EQ(caret.n, 2);
    EXPECT_EQ(vscroll.n, 0);
    SendMessageA(m->Handle(), WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(vscroll.n, 1);
    SendMessageA(m->Handle(), WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(vscroll.n, 1) << "horizontal scrolling fires nothing";
    // The skinned bar follows the scrolled position.
    PumpFor(20);
    EXPECT_GT(m->ScrollWnd()->VertBar->ScrollInfo.nPos, 0);
}

TEST_F(Memo, RemovingTheSkinFreesTheWrapperAndTheRefreshBringsItBack)
{
    TsMemo *m = AddMemo(20, 20);
    ASSERT_TRUE(m->ScrollWnd());
    m->Perform(SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), reinterpret_cast<LPARAM>(manager_));
    PumpFor(30);
    EXPECT_EQ(m->ScrollWnd(), nullptr);
    EXPECT_EQ(m->Color(), clWindow);
    EXPECT_EQ(GetPropA(m->Handle(), ekWrapperProp), nullptr);
    EXPECT_TRUE(IsWindow(m->Handle()));
    SavePicture(WindowBmp(m->Handle()).get(), "memo_skin_removed");

    m->Perform(SM_VORNICCMD, VornicWParam(EK_NEWSKIN), reinterpret_cast<LPARAM>(manager_));
    m->Perform(SM_VORNICCMD, VornicWParam(EK_REFRESH), reinterpret_cast<LPARAM>(manager_));
    PumpFor(30);
    ASSERT_TRUE(m->ScrollWnd());
    EXPECT_EQ(m->Color(), NormalColor);
    EXPECT_EQ(WindowPixel(m->Handle(), 0, 50), FrameColor[0]);
    EXPECT_EQ(catcher_.count, 0) << catcher_.message;
}

TEST_F(Memo, ABoundLabelStaysBesideItsMemo)
{
    TsMemo *m = AddMemo(120, 40);
    m->SetName("Notes");
    m->BoundLabel()->SetLayout(sclTopLeft);
    m->BoundLabel()->SetActive(true);
    TCustomLabel *label = m->BoundLabel()->TheLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Caption(), "Notes");
    EXPECT_EQ(label->Left(), 120);
    EXPECT_EQ(label->Top() + label->Height(), 40);
    m->SetBounds(100, 60, 160, 100);
    EXPECT_EQ(label->Left(), 100);
    EXPECT_EQ(label->Top() + label->Height(), 60);
    m->SetEnabled(false);
    EXPECT_FALSE(label->Enabled());
    m->SetVisible(false);
    EXPECT_FALSE(label->Visible());
}
