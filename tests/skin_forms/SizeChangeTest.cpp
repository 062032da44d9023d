// A skinned form's size change, whatever the program's handlers throw on the
// way: the form's drawing comes back on, its look goes on, it takes clicks
// and sizes again, and the exception reaches the application's handler.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ExtCtrls.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "PngWrite.h"
#include "ProviderFixture.h"
#include "StdCtrls.h"
#include "WindowShot.h"

using namespace forms;

namespace {

// The window's pixels as the screen shows them (R G B, top row first).
std::vector<std::uint8_t> ShownPixels(HWND Wnd)
{
    int w = 0, h = 0;
    return ScreenPixels(Wnd, w, h);
}

// What the screen shows of the window after a full repaint of it.
std::vector<std::uint8_t> RepaintedPixels(HWND Wnd)
{
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
    return ShownPixels(Wnd);
}

// A program's handlers: a resize handler that throws the first time it runs,
// a button's click counted, and the application's exception handler.
class Program : public TObject {
public:
    void Resize(TObject *)
    {
        if (failures > 0) {
            --failures;
            throw Exception("the program's resize handler failed");
        }
    }
    void Click(TObject *) { ++clicks; }
    void Caught(TObject *, Exception *E)
    {
        ++caught;
        message = E ? E->Message() : String();
    }
    int failures = 1, clicks = 0, caught = 0;
    String message;
};

} // namespace

// The form's own OnResize, and the OnResize of a panel that the form's
// realignment sizes, throw at the first size change.
TEST(SizeChange, AResizeHandlerThatThrowsLeavesTheFormDrawingClickableAndSizable)
{
    auto m = LoadSkin("Glacier");
    for (const bool child : {false, true}) {
        SCOPED_TRACE(child ? "a child's OnResize" : "the form's OnResize");
        SkinnedForm f;
        Program program;
        const TExceptionEvent saved = Application->OnException;
        Application->OnException = TExceptionEvent(&program, &Program::Caught);
        auto *panel = new TPanel(f.Form);
        panel->SetParent(f.Form);
        panel->SetAlign(alClient);
        auto *button = new TButton(f.Form);
        button->SetParent(panel);
        button->SetBounds(20, 20, 100, 28);
        button->SetCaption("Press");
        button->OnClick = TNotifyEvent(&program, &Program::Click);
        (child ? static_cast<TControl *>(panel) : f.Form)->OnResize = TNotifyEvent(&program, &Program::Resize);
        Settle();
        const HWND wnd = f.Wnd();

        SetWindowPos(wnd, nullptr, 0, 0, 420, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Settle();
        EXPECT_EQ(program.caught, 1) << "the exception did not reach the application's handler";
        EXPECT_EQ(program.message, "the program's resize handler failed");
        EXPECT_TRUE(GetWindowLongPtrA(wnd, GWL_STYLE) & WS_VISIBLE) << "the form's drawing stayed off";
        // Its look went on: the screen shows what a full repaint draws.
        const std::vector<std::uint8_t> shown = ShownPixels(wnd);
        EXPECT_EQ(DifferingPixels(shown, RepaintedPixels(wnd)), 0) << "the form's look did not go on";

        // A click of the real mouse reaches the button.
        RECT b{};
        GetWindowRect(button->WindowHandle(), &b);
        const POINT at{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
        EXPECT_EQ(WindowFromPoint(at), button->WindowHandle());
        SetCursorPos(at.x, at.y);
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        EXPECT_TRUE(PumpUntil([&] { return program.clicks == 1; }, 3000)) << "the click did not reach the button";
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);

        // It sizes again, with its whole look of the new size.
        SetWindowPos(wnd, nullptr, 0, 0, 480, 340, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Settle();
        RECT w{};
        GetWindowRect(wnd, &w);
        EXPECT_EQ(w.right - w.left, 480);
        EXPECT_EQ(f.Provider->SkinData()->FCacheBmp->Width(), 480) << "the frame was not painted at the new size";
        EXPECT_EQ(DifferingPixels(ShownPixels(wnd), RepaintedPixels(wnd)), 0);
        EXPECT_EQ(program.caught, 1);
        Application->OnException = saved;
    }
}

namespace {

// The window's frame as the screen shows it: its pixels above its client
// area and beside and below it, with those of a full repaint, and how many
// of them differ.
long FrameUnlikeARepaint(HWND Wnd, const std::string &Name)
{
    RECT w{};
    GetWindowRect(Wnd, &w);
    const int width = w.right - w.left;
    POINT origin{0, 0};
    ClientToScreen(Wnd, &origin);
    RECT client{};
    GetClientRect(Wnd, &client);
    OffsetRect(&client, origin.x - w.left, origin.y - w.top);
    const std::vector<std::uint8_t> shown = ShownPixels(Wnd);
    const std::vector<std::uint8_t> repainted = RepaintedPixels(Wnd);
    if (shown.size() != repainted.size())
        return long(shown.size() / 3);
    long n = 0;
    for (std::size_t i = 0; i + 2 < shown.size(); i += 3) {
        const POINT p{LONG(i / 3 % width), LONG(i / 3 / width)};
        if (!PtInRect(&client, p))
            n += shown[i] != repainted[i] || shown[i + 1] != repainted[i + 1] || shown[i + 2] != repainted[i + 2];
    }
    if (n > 0)
        WritePngFile(TestOutputDir() + "\\skin_forms_" + Name + ".png", shown, width, int(shown.size() / 3 / width));
    return n;
}

} // namespace

// A form at its size constraints keeps its size when it is maximised and
// restored: its frame changes all the same (the maximise button shows the
// restore glyph and back, the title keeps its place for the state), as a
// full repaint draws it.
TEST(SizeChange, AFormMaximisedOrRestoredAtItsSizeShowsTheFrameOfItsNewState)
{
    auto m = LoadSkin("Ironstone");
    SkinnedForm f;
    RECT start{};
    GetWindowRect(f.Wnd(), &start);
    f.Form->Constraints()->SetMaxWidth(start.right - start.left);
    f.Form->Constraints()->SetMaxHeight(start.bottom - start.top);
    // By a program, and with the window commands (the system menu's, the
    // keyboard's).
    const struct {
        const char *Name;
        bool Program;
        WPARAM Command;
        bool Zoomed;
    } changes[] = {{"maximised", true, SW_MAXIMIZE, true},
                   {"restored", true, SW_RESTORE, false},
                   {"maximised_by_command", false, SC_MAXIMIZE, true},
                   {"restored_by_command", false, SC_RESTORE, false}};
    for (const auto &c : changes) {
        SCOPED_TRACE(c.Name);
        if (c.Program)
            ShowWindow(f.Wnd(), int(c.Command));
        else
            SendMessageA(f.Wnd(), WM_SYSCOMMAND, c.Command, 0);
        Settle();
        ASSERT_EQ(IsZoomed(f.Wnd()) != FALSE, c.Zoomed);
        RECT now{};
        GetWindowRect(f.Wnd(), &now);
        ASSERT_EQ(now.right - now.left, start.right - start.left) << "the size changed";
        ASSERT_EQ(now.bottom - now.top, start.bottom - start.top) << "the size changed";
        EXPECT_EQ(FrameUnlikeARepaint(f.Wnd(), std::string("same_size_") + c.Name), 0)
            << "the frame is not the frame of its new state";
    }
}

namespace {

// A form whose own window procedure keeps WM_WINDOWPOSCHANGED to itself: its
// bounds never follow its window, and no WM_SIZE comes.
class TPosKeepingForm : public TForm {
public:
    using TForm::TForm;
    void WndProc(TMessage &Message) override
    {
        if (Message.Msg == WM_WINDOWPOSCHANGED) {
            Message.Result = 0;
            return;
        }
        TForm::WndProc(Message);
    }
};

} // namespace

// Such a form made larger has its frame painted at its new size: the frame
// image is of the window's size, and the screen shows it around the client
// area.
TEST(SizeChange, AFormThatKeepsItsPositionMessagesGetsItsFrameAtItsNewSize)
{
    auto m = LoadSkin("Glacier");
    SkinnedForm f(new TPosKeepingForm(Application, 0), bsSizeable, "Keeps its position messages");
    TForm *form = f.Form;
    TsSkinProvider *provider = f.Provider;
    const HWND wnd = f.Wnd();
    SetWindowPos(wnd, nullptr, 0, 0, 440, 290, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Settle();
    EXPECT_EQ(form->Width(), 320) << "the form's bounds followed (the test's premise)";
    TBitmap *frame = provider->SkinData()->FCacheBmp.get();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Width(), 440) << "the frame was not painted at the new size";
    EXPECT_EQ(frame->Height(), 290);
    // The screen shows the frame image around the client area: at the right
    // border and along the caption where the window grew.
    const std::vector<std::uint8_t> shown = ShownPixels(wnd);
    long unlike = 0;
    const auto compare = [&](int X, int Y) {
        const COLORREF c = GetPixel(frame->Canvas()->Handle(), X, Y);
        const std::uint8_t *p = &shown[(std::size_t(Y) * 440 + X) * 3];
        unlike += p[0] != GetRValue(c) || p[1] != GetGValue(c) || p[2] != GetBValue(c);
    };
    for (int x = 330; x < 420; ++x)
        compare(x, 10);
    for (int y = 40; y < 270; ++y)
        compare(437, y);
    EXPECT_EQ(unlike, 0) << "the screen does not show the frame at the new size";
}
