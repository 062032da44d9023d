// Skinned non-client scroll bars on real windows: the strips cut out of the
// client area, what they show (read back through the window DC), hit codes,
// pressing with auto-repeat, dragging the thumb and hot tracking through
// real input, and the scroll messages the window receives.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include "GuiTest.h"
#include "PngSave.h"
#include "WrapperTestSupport.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"

using namespace wrappers;

namespace {

// A plain window with scroll bars whose scroll information the test sets.
const char *ScrollClass()
{
    static const char *name = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "EkScrollTarget";
        RegisterClassA(&wc);
        return "EkScrollTarget";
    }();
    return name;
}

void SetRange(HWND Wnd, int Bar, int Min, int Max, UINT Page, int Pos)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
    si.nMin = Min;
    si.nMax = Max;
    si.nPage = Page;
    si.nPos = Pos;
    SetScrollInfo(Wnd, Bar, &si, FALSE);
}

int PosOf(HWND Wnd, int Bar)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    GetScrollInfo(Wnd, Bar, &si);
    return si.nPos;
}

// One scroll message as the window received it.
struct Scroll {
    UINT msg;
    int code;
    int pos;
};

// Stands below the wrapper: notes the scroll messages and the library's
// commands reaching the window, and scrolls the way a window does (lines,
// pages, the thumb), without letting the system draw its own bar.
class TScrollTarget {
public:
    bool Install(HWND Wnd)
    {
        wnd = Wnd;
        return sub.Install(Wnd, TWndMethod(this, &TScrollTarget::Proc));
    }
    int Count(UINT Msg, int Code) const
    {
        return int(std::count_if(scrolls.begin(), scrolls.end(),
                                 [&](const Scroll &s) { return s.msg == Msg && s.code == Code; }));
    }
    TWindowSubclass sub;
    HWND wnd = nullptr;
    std::vector<Scroll> scrolls;
    std::vector<int> commands;    // SM_VORNICCMD commands
    std::vector<LPARAM> afterLParams; // of EK_AFTERSCROLL
    std::vector<UINT_PTR> timers; // WM_TIMER identifiers reaching the window
    std::vector<UINT> others;     // non-client button messages reaching the window

private:
    void Proc(TMessage &Message)
    {
        switch (Message.Msg) {
        case WM_HSCROLL:
        case WM_VSCROLL: {
            const int bar = Message.Msg == WM_HSCROLL ? SB_HORZ : SB_VERT;
            const int code = LOWORD(Message.WParam);
            scrolls.push_back({Message.Msg, code, static_cast<int>(HIWORD(Message.WParam))});
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_ALL;
            GetScrollInfo(wnd, bar, &si);
            int pos = si.nPos;
            if (code == SB_LINEUP) pos -= 1;
            if (code == SB_LINEDOWN) pos += 1;
            if (code == SB_PAGEUP) pos -= int(si.nPage);
            if (code == SB_PAGEDOWN) pos += int(si.nPage);
            // The message holds 16 bits; a larger position was set beforehand.
            const int low = static_cast<int>(HIWORD(Message.WParam));
            if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
                pos = (si.nPos & 0xFFFF) == low ? si.nPos : low;
            si.fMask = SIF_POS;
            si.nPos = pos;
            SetScrollInfo(wnd, bar, &si, FALSE);
            Message.Result = 0;
            return;
        }
        case SM_VORNICCMD:
            commands.push_back(VornicCommand(Message.WParam));
            if (VornicCommand(Message.WParam) == EK_AFTERSCROLL)
                afterLParams.push_back(Message.LParam);
            break;
        case WM_TIMER:
            timers.push_back(Message.WParam);
            break;
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONUP:
        case WM_NCMBUTTONDOWN:
        case WM_NCMBUTTONUP:
            others.push_back(Message.Msg);
            break;
        default:
            break;
        }
        sub.CallNext(Message);
    }
};

void SendMouse(DWORD Flags)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = Flags;
    SendInput(1, &in, sizeof(in));
}

// The pixels of a window rectangle (window coordinates) as its window DC shows them.
std::vector<COLORREF> ReadWindow(HWND Wnd, const TRect &R)
{
    std::vector<COLORREF> out;
    HDC dc = GetWindowDC(Wnd);
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            out.push_back(GetPixel(dc, x, y));
    ReleaseDC(Wnd, dc);
    return out;
}

// The same pixels as the bars' painter makes them, off-screen.
std::vector<COLORREF> PaintOffScreen(TekScrollWnd *Wnd, HWND Handle, const TRect &R)
{
    RECT w{};
    GetWindowRect(Handle, &w);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w.right - w.left, w.bottom - w.top);
    HGDIOBJ old = SelectObject(dc, bmp);
    Ek_NCPaint(Wnd, Handle, 1, 0, -1, dc);
    std::vector<COLORREF> out;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            out.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return out;
}

TRect InWindow(HWND Wnd, TRect R)
{
    RECT w{};
    GetWindowRect(Wnd, &w);
    OffsetRect(R, -w.left, -w.top);
    return R;
}

class ScrollBars : public WrapperSuite {
protected:
    void TearDown() override
    {
        sb.reset();
        target.sub.Remove();
        if (wnd)
            DestroyWindow(wnd);
        // Nothing held: no press, no hot bar, no capture.
        EXPECT_EQ(ekScrolls.ClickedPart, ekPartNone);
        EXPECT_EQ(ekScrolls.RepeatTimer, 0u);
        SendMouse(MOUSEEVENTF_LEFTUP);
        MouseMoveToScreen(1, 1);
        PumpFor(60);
        WrapperSuite::TearDown();
    }
    // A scroll target with a vertical bar of Height pixels and the range
    // Min..Max, the probe below the wrapper (a TekBaseWnd); freed after the test.
    void WrapTarget(int Height, int Min, int Max, UINT Page, int Pos)
    {
        wnd = Target(10, 10, 200, Height, WS_VSCROLL);
        SetRange(wnd, SB_VERT, Min, Max, Page, Pos);
        ASSERT_TRUE(target.Install(wnd));
        sb = NewEkWnd<TekBaseWnd>(wnd, nullptr, manager_, String("EDIT"), true);
        EK_GetVScrollRect(sb.get(), wnd, v);
    }
    HWND wnd = nullptr;
    TScrollTarget target;
    std::unique_ptr<TekBaseWnd> sb;
    TRect v;
    // A scroll target window of the form with both bars, wrapped.
    HWND Target(int X, int Y, int W, int H, DWORD Style = WS_VSCROLL | WS_HSCROLL)
    {
        HWND wnd = CreateWindowExA(WS_EX_CLIENTEDGE, ScrollClass(), "", WS_CHILD | WS_VISIBLE | Style, X, Y, W, H,
                                   form_->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
        return wnd;
    }
};

} // namespace

// The bars take their strips out of the client area (17 pixels each) and the
// window shows exactly what the skinned painter draws there, not the
// system's bars.
TEST_F(ScrollBars, StripsAreCutAndPaintedFromTheSkin)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "Line " + std::to_string(i) + " of a long text that is wider than the edit\r\n";
    HWND edit = Child("EDIT", ES_MULTILINE | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL, 10, 10, 200, 150,
                      text.c_str());
    HWND plain = Child("EDIT", ES_MULTILINE | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL, 220, 10, 180, 150,
                       text.c_str());
    auto wnd = NewEkWnd<TekBaseWnd>(edit, nullptr, manager_, String("EDIT"), true);
    PumpFor(50);

    RECT client{};
    GetClientRect(edit, &client);
    EXPECT_EQ(client.right, 200 - 4 - 17);
    EXPECT_EQ(client.bottom, 150 - 4 - 17);
    EXPECT_TRUE(wnd->VertBar->Visible);
    EXPECT_TRUE(wnd->HorzBar->Visible);
    EXPECT_EQ(wnd->BorderLeft, 2);
    EXPECT_EQ(wnd->BorderBottom, 2);

    TRect v, h;
    EK_GetVScrollRect(wnd.get(), edit, v);
    EK_GetHScrollRect(wnd.get(), edit, h);
    EXPECT_EQ(v.Width(), 17);
    EXPECT_EQ(v.Height(), 150 - 4 - 17);
    EXPECT_EQ(h.Height(), 17);
    EXPECT_EQ(h.Width(), 200 - 4 - 17);

    // Everything in the strips and the corner is the skinned painter's.
    RedrawWindow(edit, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(30);
    const TRect strips[] = {InWindow(edit, v), InWindow(edit, h), TRect(181, 131, 198, 148)};
    for (const TRect &r : strips)
        EXPECT_EQ(ReadWindow(edit, r), PaintOffScreen(wnd.get(), edit, r));
    // And that is not what the system draws for the plain edit.
    EXPECT_NE(ReadWindow(edit, InWindow(edit, v)), ReadWindow(plain, TRect(161, 2, 178, 131)));
    SaveWindowPng(form_->Handle(), "scroll_bars_edit_and_plain_edit");

    // Once the wrapper leaves, the system's own bars are back in the same strips.
    UninitializeEKScroll(edit, true, true, wnd);
    GetClientRect(edit, &client);
    EXPECT_EQ(client.right, 200 - 4 - 17);
    EXPECT_EQ(PropOf(edit), nullptr);
    SCROLLBARINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetScrollBarInfo(edit, OBJID_VSCROLL, &info));
    EXPECT_FALSE(info.rgstate[0] & STATE_SYSTEM_INVISIBLE);
    DestroyWindow(edit);
    DestroyWindow(plain);
}

// A horizontal strip taller than the client area is not shown.
TEST_F(ScrollBars, StripTallerThanTheClientIsNotShown)
{
    HWND wnd = Target(10, 10, 200, 4 + 12, WS_HSCROLL);
    SetRange(wnd, SB_HORZ, 0, 99, 10, 0);
    auto sb = NewEkWnd<TekScrollWnd>(wnd, nullptr, manager_, String("EDIT"), true);
    RECT client{};
    GetClientRect(wnd, &client);
    EXPECT_FALSE(sb->HorzBar->Visible);
    EXPECT_EQ(client.bottom, 12);
    sb.reset();
    DestroyWindow(wnd);
}

TEST_F(ScrollBars, HitCodes)
{
    // In the form's bottom-right corner, so the corner is a size grip.
    RECT fc{};
    GetClientRect(form_->Handle(), &fc);
    HWND wnd = Target(fc.right - 200, fc.bottom - 150, 200, 150);
    SetRange(wnd, SB_VERT, 0, 99, 10, 0);
    SetRange(wnd, SB_HORZ, 0, 9, 10, 0); // nothing to scroll: inactive, shown disabled
    EnableScrollBar(wnd, SB_HORZ, ESB_DISABLE_BOTH);
    auto sb = NewEkWnd<TekScrollWnd>(wnd, nullptr, manager_, String("EDIT"), true);
    ASSERT_TRUE(sb->VertBar->Visible);
    ASSERT_TRUE(sb->HorzBar->Visible);
    RECT w{};
    GetWindowRect(wnd, &w);
    struct Case {
        const char *name;
        int x, y; // window coordinates
        LRESULT hit;
    };
    const Case cases[] = {
        {"vertical bar, top arrow", 200 - 2 - 8, 5, HTVSCROLL},
        {"vertical bar, channel", 200 - 2 - 8, 70, HTVSCROLL},
        {"inactive horizontal bar", 50, 150 - 2 - 8, HTNOWHERE},
        {"corner in the form's corner", 200 - 2 - 8, 150 - 2 - 8, HTBOTTOMRIGHT},
        {"client area", 50, 50, HTCLIENT},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SendMessageA(wnd, WM_NCHITTEST, 0, MAKELPARAM(w.left + c.x, w.top + c.y)), c.hit) << c.name;

    // Elsewhere on the form the corner is no grip.
    SetWindowPos(wnd, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GetWindowRect(wnd, &w);
    EXPECT_NE(SendMessageA(wnd, WM_NCHITTEST, 0, MAKELPARAM(w.left + 190, w.top + 140)), HTBOTTOMRIGHT);
    sb.reset();
    DestroyWindow(wnd);
}

// A press on the down arrow scrolls once at once, again when the 300 ms
// delay has run out and then on every 55 ms tick while it is held over the
// arrow; off the arrow it stops, back on it goes on; the release ends it.
TEST_F(ScrollBars, ArrowPressRepeats)
{
    WrapTarget(300, 0, 999, 10, 0);
    const int x = v.Left + 8, arrowY = v.Bottom - 8;

    MouseMoveToScreen(x, arrowY);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] { return target.Count(WM_VSCROLL, SB_LINEDOWN) >= 1; }));
    EXPECT_EQ(target.Count(WM_VSCROLL, SB_LINEDOWN), 1) << "one step at once";
    EXPECT_EQ(ekScrolls.RepeatTimer, ekDelayTimerId) << "the next after the delay";
    EXPECT_EQ(GetCapture(), wnd);
    ASSERT_TRUE(PumpUntil([&] { return target.Count(WM_VSCROLL, SB_LINEDOWN) >= 2; }));
    EXPECT_EQ(ekScrolls.RepeatTimer, ekRepeatTimerId) << "then the repeat ticks";
    ASSERT_TRUE(PumpUntil([&] { return target.Count(WM_VSCROLL, SB_LINEDOWN) >= 6; }));
    EXPECT_EQ(PosOf(wnd, SB_VERT), target.Count(WM_VSCROLL, SB_LINEDOWN));
    // Neither timer of the bars reaches the window itself.
    for (UINT_PTR id : target.timers)
        EXPECT_TRUE(id != ekDelayTimerId && id != ekRepeatTimerId && id != ekHotTimerId) << id;

    // Off the arrow (still pressed): no more steps, until the cursor is back.
    MouseMoveToScreen(x - 60, arrowY);
    PumpFor(30);
    const int held = target.Count(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(ekScrolls.RepeatPart, ekPartNone);
    PumpFor(200);
    EXPECT_EQ(target.Count(WM_VSCROLL, SB_LINEDOWN), held);
    MouseMoveToScreen(x, arrowY);
    ASSERT_TRUE(PumpUntil([&] { return target.Count(WM_VSCROLL, SB_LINEDOWN) > held; }));

    SendMouse(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return target.Count(WM_VSCROLL, SB_ENDSCROLL) == 1; }));
    const int total = target.Count(WM_VSCROLL, SB_LINEDOWN);
    PumpFor(150);
    EXPECT_EQ(target.Count(WM_VSCROLL, SB_LINEDOWN), total) << "the release stops the repeat";
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(ekScrolls.ClickedPart, ekPartNone);

    // Every step was framed by the library's before and after commands.
    EXPECT_EQ(std::count(target.commands.begin(), target.commands.end(), EK_BEFORESCROLL),
              static_cast<long>(target.scrolls.size()));
    ASSERT_FALSE(target.afterLParams.empty());
    EXPECT_EQ(target.afterLParams.front(), MAKELPARAM(SB_LINEDOWN, WM_VSCROLL));
}

// The window's own timers reach it, once each, while the bars' timers run.
TEST_F(ScrollBars, WindowsOwnTimersPassThrough)
{
    WrapTarget(300, 0, 999, 10, 0);
    MouseMoveToScreen(v.Left + 8, v.Bottom - 8);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    SetTimer(wnd, 77, 10, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return target.Count(WM_VSCROLL, SB_LINEDOWN) >= 4; }));
    KillTimer(wnd, 77);
    SendMouse(MOUSEEVENTF_LEFTUP);
    PumpFor(60);
    EXPECT_GT(std::count(target.timers.begin(), target.timers.end(), UINT_PTR(77)), 3);
    for (UINT_PTR id : target.timers)
        EXPECT_EQ(id, UINT_PTR(77));
}

// The thumb follows the real mouse: SB_THUMBTRACK for each new position (nMin
// counted), then SB_THUMBPOSITION with the last one and SB_ENDSCROLL; the
// bar is drawn with the thumb where the cursor left it.
TEST_F(ScrollBars, ThumbDragThroughRealInput)
{
    WrapTarget(400, 100, 599, 50, 100);
    const TekBarGeometry g = Ek_BarGeometryOf(sb->VertBar.get(), v);
    ASSERT_GT(g.ThumbSize, 0);
    const int x = v.Left + 8;
    const int grab = v.Top + g.ThumbPos + g.ThumbSize / 2;

    MouseMoveToScreen(x, grab);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    PumpFor(30);
    ASSERT_TRUE(sb->ThumbTracking);
    for (int dy = 20; dy <= 120; dy += 20)
        MouseMoveToScreen(x, grab + dy);
    ASSERT_GE(target.Count(WM_VSCROLL, SB_THUMBTRACK), 1);
    const int expected = Ek_BarDragPos(g, sb->VertBar->ScrollInfo, g.ThumbPos + 120);
    EXPECT_EQ(target.scrolls.back().pos, expected);
    EXPECT_EQ(nLastSBPos, expected);
    SaveWindowPng(wnd, "scroll_bar_thumb_dragged");
    SendMouse(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return target.Count(WM_VSCROLL, SB_ENDSCROLL) == 1; }));
    EXPECT_FALSE(sb->ThumbTracking);
    ASSERT_GE(target.scrolls.size(), 2u);
    const Scroll &position = target.scrolls[target.scrolls.size() - 2];
    EXPECT_EQ(position.code, SB_THUMBPOSITION);
    EXPECT_EQ(position.pos, expected);
    EXPECT_EQ(PosOf(wnd, SB_VERT), expected);
    // The thumb is drawn where it was dropped.
    UpdateScrolls(sb.get(), true);
    const TekBarGeometry after = Ek_BarGeometryOf(sb->VertBar.get(), v);
    EXPECT_EQ(after.ThumbPos, g.ThumbPos + 120);
}

// Right and middle clicks on a bar do nothing; hot tracking follows the
// cursor over the bar and ends when it leaves.
TEST_F(ScrollBars, OtherButtonsAndHotTracking)
{
    WrapTarget(300, 0, 99, 10, 0);
    for (UINT msg : {WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCMBUTTONDOWN, WM_NCMBUTTONUP})
        SendMessageA(wnd, msg, HTVSCROLL, MAKELPARAM(v.Left + 8, v.Bottom - 8));
    EXPECT_TRUE(target.others.empty());
    EXPECT_TRUE(target.scrolls.empty());
    SendMessageA(wnd, WM_NCRBUTTONDOWN, HTCLIENT, 0);
    EXPECT_EQ(target.others.size(), 1u) << "elsewhere they reach the window";

    MouseMoveToScreen(v.Left + 8, v.Bottom - 8);
    ASSERT_TRUE(PumpUntil([&] { return ekScrolls.HotPart == ekPartSecondArrow; }));
    EXPECT_EQ(ekScrolls.HotWnd, wnd);
    EXPECT_EQ(ekScrolls.HotBar, SB_VERT);
    SaveWindowPng(wnd, "scroll_bar_hot_arrow");
    MouseMoveToScreen(v.Left + 8, v.Top + 8);
    ASSERT_TRUE(PumpUntil([&] { return ekScrolls.HotPart == ekPartFirstArrow; }));
    MouseMoveToScreen(v.Left - 80, v.Top + 8);
    ASSERT_TRUE(PumpUntil([&] { return ekScrolls.HotTimer == 0; }));
    EXPECT_EQ(ekScrolls.HotBar, -1);
}

// A position beyond 16 bits reaches the window through its scroll
// information before the message, which carries only 16 bits.
TEST_F(ScrollBars, LargePositionsAreSetBeforeTheMessage)
{
    HWND wnd = Target(10, 10, 200, 300, WS_VSCROLL);
    SetRange(wnd, SB_VERT, 0, 200000, 10, 0);
    TScrollTarget target;
    ASSERT_TRUE(target.Install(wnd));
    SendScrollMessage(wnd, WM_VSCROLL, SB_THUMBPOSITION, 70000);
    EXPECT_EQ(PosOf(wnd, SB_VERT), 70000);
    ASSERT_EQ(target.commands.size(), 2u);
    EXPECT_EQ(target.commands[0], EK_BEFORESCROLL);
    EXPECT_EQ(target.commands[1], EK_AFTERSCROLL);
    EXPECT_EQ(target.afterLParams[0], MAKELPARAM(SB_THUMBPOSITION, WM_VSCROLL));
    target.sub.Remove();
    DestroyWindow(wnd);
}

// A bar painted again over the same background is copied as composed; a
// changed background under it or a moved thumb composes it anew.
TEST_F(ScrollBars, RepaintFollowsBackgroundAndThumb)
{
    HWND wnd = Target(10, 10, 200, 300, WS_VSCROLL);
    SetRange(wnd, SB_VERT, 0, 99, 10, 0);
    auto sb = NewEkWnd<TekBaseWnd>(wnd, nullptr, manager_, String("EDIT"), true);
    TRect v;
    EK_GetVScrollRect(sb.get(), wnd, v);
    const TRect bar = InWindow(wnd, v);
    const TekBarGeometry g = Ek_BarGeometryOf(sb->VertBar.get(), v);
    const int channelY = bar.Top + (g.ThumbPos + g.ThumbSize + g.TrackEnd()) / 2;
    const TRect channel(bar.Left, channelY, bar.Right, channelY + 1);
    Ek_NCPaint(sb.get(), wnd, 1, 0);
    const std::vector<COLORREF> before = ReadWindow(wnd, channel);

    // The window's cached image turns red under the whole bar.
    TBitmap *cache = sb->SkinData->FCacheBmp.get();
    ASSERT_TRUE(cache);
    cache->Canvas()->Brush()->SetColor(0x0000FF);
    cache->Canvas()->FillRect(TRect(0, 0, cache->Width(), cache->Height()));
    Ek_NCPaint(sb.get(), wnd, 1, 0);
    EXPECT_NE(ReadWindow(wnd, channel), before) << "the channel shows its background";
    EXPECT_EQ(ReadWindow(wnd, bar), PaintOffScreen(sb.get(), wnd, bar));

    // The thumb moves to the end: drawn there, the old place is channel again.
    const std::vector<COLORREF> thumbBefore = ReadWindow(wnd, TRect(bar.Left, bar.Top + g.ThumbPos + 2, bar.Right,
                                                                   bar.Top + g.ThumbPos + 3));
    SetRange(wnd, SB_VERT, 0, 99, 10, 90);
    UpdateScrolls(sb.get(), true);
    const TekBarGeometry end = Ek_BarGeometryOf(sb->VertBar.get(), v);
    EXPECT_EQ(end.ThumbPos + end.ThumbSize, end.TrackEnd());
    EXPECT_EQ(ReadWindow(wnd, TRect(bar.Left, bar.Top + end.ThumbPos + 2, bar.Right, bar.Top + end.ThumbPos + 3)),
              thumbBefore);
    EXPECT_NE(ReadWindow(wnd, TRect(bar.Left, bar.Top + g.ThumbPos + 2, bar.Right, bar.Top + g.ThumbPos + 3)),
              thumbBefore);
    sb.reset();
    DestroyWindow(wnd);
}
