#include "BarsTestSupport.h"

#include "SkinFixture.h"

namespace bars {

std::unique_ptr<TsSkinManager> LoadBarsSkin(const std::string &Scratch)
{
    TestSkin::Options o = TestSkin::Sound();
    for (const char *name : {"GAUGE", "PROGRESSH", "PROGRESSV", "SPLITTER", "PANEL_LOW", "PANEL", "STATUSBAR", "DIVIDER", "TOOLBAR", "TOOLBUTTON"})
        o.Remove(name);
    o.Sections.push_back(TestSkin::FlatSection("GAUGE", GaugeColor, GaugeColor));
    o.Sections.push_back(TestSkin::FlatSection("PROGRESSH", ProgressColor, ProgressColor));
    o.Sections.push_back(TestSkin::FlatSection("PROGRESSV", ProgressColor, ProgressColor));
    o.Sections.push_back(TestSkin::FlatSection("SPLITTER", SplitterColor, SplitterHot));
    o.Sections.push_back(TestSkin::FlatSection("PANEL_LOW", BoxColor, BoxColor));
    o.Sections.push_back(TestSkin::FlatSection("PANEL", PanelColor, PanelColor));
    o.Sections.push_back(TestSkin::FlatSection("STATUSBAR", StatusColor, StatusColor));
    o.Sections.push_back(TestSkin::FlatSection("TOOLBAR", ToolBarColor, ToolBarColor));
    o.Sections.push_back(TestSkin::FlatSection("TOOLBUTTON", ToolButtonColor, ToolButtonHot));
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

void ExpectStepsPaintAsAWhole(TsGauge *Gauge, std::initializer_list<int> Values, const std::string &Where)
{
    for (int v : Values) {
        Gauge->SetProgress(v);
        auto stepped = ControlBmp(Gauge);
        Gauge->SkinData()->BGChanged = true;
        Gauge->Repaint();
        auto whole = ControlBmp(Gauge);
        int differing = 0;
        for (int y = 0; y < whole->Height(); ++y)
            for (int x = 0; x < whole->Width(); ++x)
                differing += stepped->Canvas()->Pixels(x, y) != whole->Canvas()->Pixels(x, y);
        EXPECT_EQ(differing, 0) << Where << " at " << v;
    }
}

void BarsSuite::SetUpTestSuite() { LoadSkin(LoadBarsSkin("bars")); }

} // namespace bars
