/*
 * Draws a small skin of plain colours and keeps it loaded for a whole test suite. TabsMaster
 * paints the pictures, TabsOptions names the same pixel rectangles in its sections, and
 * LoadTabsSkin hands both to the loader, so a picture moved in one must move in the other. The
 * suite setup holds the manager in a static pointer that the suite teardown deletes. In between,
 * each test gets its own form and an exception counter, which is checked once the form is gone.
 */
#include "TabsTestSupport.h"

#include <algorithm>
#include "SkinFixture.h"

namespace tabs {

namespace {

constexpr int Row = 256; // the row of this skin's pictures in the master bitmap

// Three states W x H side by side at Left, each its colour, framed by Frame
// Border pixels wide (none for 0).
void States(TestSkin::Picture &P, int Left, int W, int H, const TColor (&Colors)[3], TColor Frame, int Border)
{
    for (int s = 0; s < 3; ++s) {
        const int x = Left + s * W;
        // With a border the frame colour fills the whole cell and the next fill leaves 2 pixels of
        // it showing. For Left 80, W 24 and s 2, the cell runs from x 128 to 152 and its inside
        // from 130 to 150.
        P.Fill(x, Row, x + W, Row + H, std::uint32_t(Border ? Frame : Colors[s]));
        P.Fill(x + Border, Row + Border, x + W - Border, Row + H - Border, std::uint32_t(Colors[s]));
    }
}

TestSkin::Picture TabsMaster()
{
    const TestSkin::Picture base = TestSkin::Master();
    TestSkin::Picture p(std::max(base.Width, 256), Row + 32, TestSkin::Key);
    // The base picture keeps its place at the origin, so rectangles that the base options already
    // hold still point at the same pixels.
    for (int y = 0; y < base.Height; ++y)
        for (int x = 0; x < base.Width; ++x)
            p.Set(x, y, base.Get(x, y));
    States(p, 0, 24, 24, TabFace, TabFrame, 2);
    States(p, 80, 24, 24, ButtonFace, TabFrame, 2);
    States(p, 160, CloseSize, CloseSize, CloseGlyph, 0, 0);
    const TColor arrows[3] = {ArrowColor, ArrowColor, ArrowColor};
    States(p, 200, 6, 6, arrows, 0, 0);
    return p;
}

std::string Number(int V)
{
    // Pads with zeros to four digits: 72 gives "0072". The min stops the unsigned subtraction from
    // wrapping for longer numbers, which pass through uncut.
    std::string s = std::to_string(V);
    return std::string(4 - std::min<std::size_t>(4, s.size()), '0') + s;
}

// An image of Count states in the master bitmap.
std::string Image(int Left, int Top, int Right, int Bottom, int Count)
{
    return "@" + Number(Left) + "@" + Number(Top) + "@" + Number(Right) + "@" + Number(Bottom) + "@" +
           std::to_string(Count) + "@0";
}

// A border image of three states, 2 pixels of border each way.
std::string Border(int Left, int W, int H)
{
    // The right edge spans the three states together: Border(80, 24, 24) starts
    // "^0080^0256^0152^0280".
    return "^" + Number(Left) + "^" + Number(Row) + "^" + Number(Left + 3 * W) + "^" + Number(Row + H) +
           "^0002^0002^0002^0002^3^0^0^0";
}


} // namespace

TestSkin::Options TabsOptions()
{
    TestSkin::Options o = TestSkin::Sound();
    o.Find("GLOBALINFO")->Set("SICONCLOSE", Image(160, Row, 160 + 3 * CloseSize, Row + CloseSize, 3));
    // The new sections are appended with push_back, which replaces nothing, so sections of the
    // same names have to go first. UPDOWNBTN gets no successor.
    for (const char *name : {"TABTOP", "TABBOTTOM", "TABLEFT", "TABRIGHT", "BUTTON", "TOOLBUTTON", "UPDOWNBTN",
                             "PAGECONTROL", "PAGECONTROLBOTTOM", "PAGECONTROLLEFT", "PAGECONTROLRIGHT",
                             "SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT"})
        o.Remove(name);
    for (const char *name : {"TABTOP", "TABBOTTOM", "TABLEFT", "TABRIGHT"}) {
        // Just the normal and hot colours go in here; the selected one comes from the border image
        // alone.
        TestSkin::Section s = TestSkin::FlatSection(name, TabFace[0], TabFace[1]);
        s.Set("BORDERSMASK", Border(0, 24, 24));
        o.Sections.push_back(s);
    }
    for (const char *name : {"BUTTON", "TOOLBUTTON"}) {
        TestSkin::Section s = TestSkin::FlatSection(name, ButtonFace[0], ButtonFace[1]);
        s.Set("BORDERSMASK", Border(80, 24, 24));
        o.Sections.push_back(s);
    }
    for (const char *name : {"PAGECONTROL", "PAGECONTROLBOTTOM", "PAGECONTROLLEFT", "PAGECONTROLRIGHT"})
        o.Sections.push_back(TestSkin::FlatSection(name, PageColor, PageColor));
    // A page face with a gradient: textured.
    TestSkin::Section shaded = TestSkin::FlatSection("PAGESHADED", PageColor, PageColor);
    shaded.Set("GRADIENTPERCENT", "50");
    shaded.Set("GRADIENTDATA", "16777215;8421504;50;0;0;8421504;0;0;0;0");
    o.Sections.push_back(shaded);
    for (const char *name : {"SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT"}) {
        TestSkin::Section s = TestSkin::FlatSection(name, ScrollFace, ScrollHot);
        s.Set("GLYPHMASK", Image(200, Row, 218, Row + 6, 3));
        o.Sections.push_back(s);
    }
    return o;
}

std::unique_ptr<TsSkinManager> LoadTabsSkin(const std::string &Scratch)
{
    const TestSkin::Picture master = TabsMaster();
    return SkinFixture::LoadFolder(TabsOptions(), Scratch, "Tabs", &master);
}

std::unique_ptr<TBitmap> ClientBmp(HWND Wnd)
{
    RECT r;
    GetClientRect(Wnd, &r);
    // A client rectangle starts at 0,0, so right and bottom are its size. An empty one still gives
    // a 1 x 1 bitmap.
    auto bmp = MakeBmp(std::max<int>(1, r.right), std::max<int>(1, r.bottom));
    HDC dc = GetDC(Wnd);
    BitBlt(bmp->Canvas()->Handle(), 0, 0, bmp->Width(), bmp->Height(), dc, 0, 0, SRCCOPY);
    ReleaseDC(Wnd, dc);
    return bmp;
}

TRect Inner(const TRect &R, int D) { return TRect(R.Left + D, R.Top + D, R.Right - D, R.Bottom - D); }

void TabsSuite::SetUpTestSuite()
{
    manager_ = LoadTabsSkin("tabs").release();
    // Pages change at once unless the fade is what a test looks at.
    manager_->AnimEffects()->PageChange()->SetActive(false);
}

void TabsSuite::TearDownTestSuite()
{
    delete manager_;
    manager_ = nullptr;
}

void TabsSuite::SetUp()
{
    // When an assertion fails here, the test body is skipped but TearDown still runs, with form_
    // empty.
    ASSERT_EQ(DefaultManager, manager_);
    ASSERT_TRUE(manager_->SkinData && manager_->SkinData->Active);
    Application->OnException = TExceptionEvent(&catcher_, &state::TExceptionCatcher::Caught);
    form_ = state::NewForm();
    form_->SetBounds(60, 60, 480, 360);
    form_->SetColor(FormColor);
    form_->Show();
    ActivateWindow(form_->Handle());
    // Parks the mouse outside the form, which starts at 60,60, so that no control begins hot.
    MouseMoveToScreen(5, 5);
}

void TabsSuite::TearDown()
{
    // The form goes before the count is checked, so exceptions raised while it is destroyed fail
    // the test too.
    form_.reset();
    PumpFor(10);
    EXPECT_EQ(catcher_.count, 0) << catcher_.message;
}

void TabsSuite::Settle()
{
    RedrawWindow(form_->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(20);
}

void TabsSuite::SavePicture(const std::string &Name)
{
    auto bmp = ClientBmp(form_->Handle());
    SaveBitmapPng(bmp.get(), "tabs_" + Name);
}

} // namespace tabs
