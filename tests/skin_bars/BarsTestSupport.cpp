#include "BarsTestSupport.h"

#include <algorithm>
#include <vector>
#include "SkinFixture.h"

namespace bars {

namespace {

TestSkin::Section Plain(const std::string &Name, TColor Color, TColor Hot)
{
    return TestSkin::Section{Name,
                             {
                                 {"COLOR", std::to_string(Color)},
                                 {"HOTCOLOR", std::to_string(Hot)},
                                 {"FONTCOLOR", "0"},
                                 {"HOTFONTCOLOR", "0"},
                                 {"TCLEFT", "-1"}, {"TCTOP", "-1"}, {"TCRIGHT", "-1"}, {"TCBOTTOM", "-1"},
                                 {"HOTTCLEFT", "-1"}, {"HOTTCTOP", "-1"}, {"HOTTCRIGHT", "-1"}, {"HOTTCBOTTOM", "-1"},
                                 {"TRANSPARENCY", "0"},
                                 {"HOTTRANSPARENCY", "0"},
                                 {"FADINGENABLED", "FALSE"},
                             }};
}

} // namespace

std::unique_ptr<TsSkinManager> LoadBarsSkin(const std::string &Scratch)
{
    TestSkin::Options o = TestSkin::Sound();
    for (const char *name : {"GAUGE", "PROGRESSH", "PROGRESSV", "SPLITTER", "PANEL_LOW", "PANEL", "STATUSBAR", "DIVIDER", "TOOLBAR", "TOOLBUTTON"})
        o.Remove(name);
    o.Sections.push_back(Plain("GAUGE", GaugeColor, GaugeColor));
    o.Sections.push_back(Plain("PROGRESSH", ProgressColor, ProgressColor));
    o.Sections.push_back(Plain("PROGRESSV", ProgressColor, ProgressColor));
    o.Sections.push_back(Plain("SPLITTER", SplitterColor, SplitterHot));
    o.Sections.push_back(Plain("PANEL_LOW", BoxColor, BoxColor));
    o.Sections.push_back(Plain("PANEL", PanelColor, PanelColor));
    o.Sections.push_back(Plain("STATUSBAR", StatusColor, StatusColor));
    o.Sections.push_back(Plain("TOOLBAR", ToolBarColor, ToolBarColor));
    o.Sections.push_back(Plain("TOOLBUTTON", ToolButtonColor, ToolButtonHot));
    return SkinFixture::LoadFolder(o, Scratch, "Bars");
}

std::unique_ptr<TBitmap> WindowBmp(HWND Wnd)
{
    RECT r;
    GetWindowRect(Wnd, &r);
    auto bmp = MakeBmp(r.right - r.left, r.bottom - r.top);
    HDC dc = GetWindowDC(Wnd);
    BitBlt(bmp->Canvas()->Handle(), 0, 0, bmp->Width(), bmp->Height(), dc, 0, 0, SRCCOPY);
    ReleaseDC(Wnd, dc);
    return bmp;
}

std::unique_ptr<TBitmap> ControlBmp(TControl *Control)
{
    auto bmp = MakeBmp(Control->Width(), Control->Height());
    HWND wnd = Control->Parent()->Handle();
    HDC dc = GetDC(wnd);
    BitBlt(bmp->Canvas()->Handle(), 0, 0, bmp->Width(), bmp->Height(), dc, Control->Left(), Control->Top(), SRCCOPY);
    ReleaseDC(wnd, dc);
    return bmp;
}

int CountIn(TBitmap *Bmp, const TRect &R, TColor C)
{
    int n = 0;
    for (int y = std::max<int>(R.Top, 0); y < std::min<int>(R.Bottom, Bmp->Height()); ++y)
        for (int x = std::max<int>(R.Left, 0); x < std::min<int>(R.Right, Bmp->Width()); ++x)
            n += PixelColor(Bmp, x, y) == C;
    return n;
}

void QueueDrag(std::initializer_list<TPoint> Through)
{
    std::vector<INPUT> inputs;
    INPUT down{};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs.push_back(down);
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    for (const TPoint &p : Through) {
        INPUT move{};
        move.type = INPUT_MOUSE;
        move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        move.mi.dx = LONG((p.X * 65535 + w / 2) / (w - 1));
        move.mi.dy = LONG((p.Y * 65535 + h / 2) / (h - 1));
        inputs.push_back(move);
    }
    INPUT up{};
    up.type = INPUT_MOUSE;
    up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    inputs.push_back(up);
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

void BarsSuite::SetUpTestSuite() { manager_ = LoadBarsSkin("bars").release(); }

void BarsSuite::TearDownTestSuite()
{
    delete manager_;
    manager_ = nullptr;
}

void BarsSuite::SetUp()
{
    ASSERT_EQ(DefaultManager, manager_);
    ASSERT_TRUE(manager_->SkinData && manager_->SkinData->Active);
    Application->OnException = TExceptionEvent(&catcher_, &state::TExceptionCatcher::Caught);
    form_ = state::NewForm();
    form_->SetBounds(100, 100, 420, 320);
    form_->SetColor(FormColor);
    form_->Show();
    ActivateWindow(form_->Handle());
    MouseMoveToScreen(5, 5);
}

void BarsSuite::TearDown()
{
    form_.reset();
    PumpFor(10);
    EXPECT_EQ(catcher_.count, 0) << catcher_.message;
}

void BarsSuite::Settle()
{
    RedrawWindow(form_->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(20);
}

} // namespace bars
