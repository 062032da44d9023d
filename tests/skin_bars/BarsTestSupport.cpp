#include "BarsTestSupport.h"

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

std::unique_ptr<TBitmap> ControlBmp(TControl *Control)
{
    auto bmp = MakeBmp(Control->Width(), Control->Height());
    HWND wnd = Control->Parent()->Handle();
    HDC dc = GetDC(wnd);
    BitBlt(bmp->Canvas()->Handle(), 0, 0, bmp->Width(), bmp->Height(), dc, Control->Left(), Control->Top(), SRCCOPY);
    ReleaseDC(wnd, dc);
    return bmp;
}

void BarsSuite::SetUpTestSuite() { LoadSkin(LoadBarsSkin("bars")); }

} // namespace bars
