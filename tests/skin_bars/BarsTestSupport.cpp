/*
 * Builds the flat-colour skin of the bars tests and checks what controls paint under it by reading
 * pixels back. The suite loads the skin once, and the tests then compare pictures taken from the
 * screen. One helper sets a gauge's stepwise painting against a full repaint, the other sets a
 * window against its cached face and its print. Since the pictures are copies of what is already
 * on screen, a control has to be shown and painted before it is captured.
 */
#include "BarsTestSupport.h"

#include "SkinFixture.h"

namespace bars {

std::unique_ptr<TsSkinManager> LoadBarsSkin(const std::string &Scratch)
{
    // Starts from the test skin's sound options and removes the names before sections are pushed
    // under them, so the flat versions stand in their place. DIVIDER is removed and not put back.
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
    // Half the test skin's checker texture, half a gradient from top to
    // bottom: a face whose every pixel tells where it lies.
    TestSkin::Section patchwork = TestSkin::FlatSection("PATCHWORK", BoxColor, BoxColor);
    // The empty prefix writes the normal state's keys and HOT the hot state's, so both states get
    // the same patchwork.
    for (const char *prefix : {"", "HOT"}) {
        patchwork.Set(std::string(prefix) + "IMAGEPERCENT", "50");
        patchwork.Set(std::string(prefix) + "GRADIENTPERCENT", "50");
        patchwork.Set(std::string(prefix) + "GRADIENTDATA", "16777215;4210752;100;0;0");
        patchwork.Set(std::string(prefix) + "PATTERN", "~0064~0096~0096~0128~00~");
    }
    o.Sections.push_back(patchwork);
    return SkinFixture::LoadFolder(o, Scratch, "Bars");
}

// Copies from the parent's device context at the control's own offset, so it also works for a
// control with no window of its own. Control must have a parent, and nothing is repainted here.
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
        // The shot is taken straight after the step with no messages pumped, so SetProgress itself
        // must have put the change on screen.
        Gauge->SetProgress(v);
        auto stepped = ControlBmp(Gauge);
        // Marking the background as changed makes the repaint build the face anew instead of
        // reusing the cached one. The next value then steps from this whole picture, and the gauge
        // is left at the last of Values.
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

void ExpectFaceInPlaceAndPrintedAsShown(TWinControl *Control, TBitmap *Face, const TRect &Own,
                                        const std::string &Name)
{
    ASSERT_NE(Face, nullptr);
    auto screen = WindowBmp(Control->Handle());
    const int w = screen->Width(), h = screen->Height();
    // Sizes are checked before any pixel is read, as the loops below use one pair of coordinates
    // for all three pictures.
    ASSERT_EQ(w, Control->Width());
    ASSERT_EQ(Face->Width(), w);
    ASSERT_EQ(Face->Height(), h);
    auto printed = MakeBmp(w, h);
    // Filled with a colour the flat skin does not use, so a spot the print leaves unpainted counts
    // as a difference.
    FillColor(printed.get(), clFuchsia);
    SendMessageA(Control->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(printed->Canvas()->Handle()),
                 PRF_CLIENT | PRF_NONCLIENT);
    int notFace = 0, notShown = 0;
    std::string firstNotFace, firstNotShown;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TColor shown = PixelColor(screen.get(), x, y);
            // The counter is reached only when the pixel lies outside Own and differs; its old
            // value of 0 marks the first such pixel, whose position goes into the failure message.
            if (!Own.Contains(TPoint(x, y)) && shown != PixelColor(Face, x, y) && notFace++ == 0)
                firstNotFace = std::to_string(x) + "," + std::to_string(y);
            if (PixelColor(printed.get(), x, y) != shown && notShown++ == 0)
                firstNotShown = std::to_string(x) + "," + std::to_string(y);
        }
    EXPECT_EQ(notFace, 0) << "the screen shows the face where it was painted (first apart at " << firstNotFace << ")";
    EXPECT_EQ(notShown, 0) << "the print shows what the screen shows (first apart at " << firstNotShown << ")";
    SaveScaledPng(screen.get(), Name + "_screen", 2);
    SaveScaledPng(printed.get(), Name + "_printed", 2);
}

void BarsSuite::SetUpTestSuite() { LoadSkin(LoadBarsSkin("bars")); }

} // namespace bars
