/*
 * Builds a skin of plain colours and reads windows back as bitmaps, so that tests can compare
 * exact pixels. ChecksMaster paints the glyphs and the group box's frame into a master bitmap,
 * ChecksOptions writes sections that name the same coordinates, and LoadChecksSkin hands both to
 * the fixture, so a place changed in one must change in the other. The suite keeps one loaded
 * manager for its tests and gives each test a new form. Settle repaints that form, WindowBmp
 * copies a window from the screen, and CountIn counts a colour in the copy.
 */
#include "ChecksTestSupport.h"

#include <algorithm>
#include "SkinFixture.h"

namespace checks {

namespace {

constexpr int GlyphTop = 200; // the check glyphs' row in the master bitmap

// Three states Size x Size of one kind at Left, a key-coloured corner each.
void GlyphStates(TestSkin::Picture &P, int Left, const TColor (&Colors)[3])
{
    for (int s = 0; s < 3; ++s) {
        const int x = Left + s * GlyphSize;
        P.Fill(x, GlyphTop, x + GlyphSize, GlyphTop + GlyphSize, std::uint32_t(Colors[s]));
        // Set after the fill, which would cover it. An opaque glyph thus shows 12 * 12 - 1 = 143
        // pixels of its colour.
        P.Set(x, GlyphTop, TestSkin::Key);
    }
}

TestSkin::Picture ChecksMaster()
{
    const TestSkin::Picture base = TestSkin::Master();
    // The base keeps its width and its place at the top left, so coordinates in its own sections
    // still hold; the added rows start out in the key colour.
    TestSkin::Picture p(base.Width, 256, TestSkin::Key);
    for (int y = 0; y < base.Height; ++y)
        for (int x = 0; x < base.Width; ++x)
            p.Set(x, y, base.Get(x, y));
    GlyphStates(p, 0, Unchecked);
    GlyphStates(p, 36, CheckedGlyph);
    GlyphStates(p, 72, GrayedGlyph);
    GlyphStates(p, 108, RadioOn);
    GlyphStates(p, 144, RadioOff);
    // The group box's frame: 2 pixels of GroupFrame round the face colour,
    // one state 24 x 24.
    p.Fill(180, GlyphTop, 204, GlyphTop + 24, std::uint32_t(GroupFrame));
    // The inner 20 x 20 leaves a ring 2 pixels wide of the first fill as the frame.
    p.Fill(182, GlyphTop + 2, 202, GlyphTop + 22, std::uint32_t(GroupColor));
    return p;
}

std::string Image(int Left, int Top, int Right, int Bottom, int Count)
{
    auto n = [](int v) {
        std::string s = std::to_string(v);
        // Pads to four digits: Image(36, 200, 72, 212, 3) gives "@0036@0200@0072@0212@3@0". The
        // min keeps the unsigned subtraction from wrapping when a number is longer.
        return std::string(4 - std::min<std::size_t>(4, s.size()), '0') + s;
    };
    return "@" + n(Left) + "@" + n(Top) + "@" + n(Right) + "@" + n(Bottom) + "@" + std::to_string(Count) + "@0";
}

TestSkin::Section Plain(const std::string &Name, TColor Color, TColor Hot, TColor Font)
{
    return TestSkin::Section{Name,
                             {
                                 {"COLOR", std::to_string(Color)},
                                 {"HOTCOLOR", std::to_string(Hot)},
                                 {"FONTCOLOR", std::to_string(Font)},
                                 {"HOTFONTCOLOR", std::to_string(Font)},
                                 {"TCLEFT", "-1"}, {"TCTOP", "-1"}, {"TCRIGHT", "-1"}, {"TCBOTTOM", "-1"},
                                 {"HOTTCLEFT", "-1"}, {"HOTTCTOP", "-1"}, {"HOTTCRIGHT", "-1"}, {"HOTTCBOTTOM", "-1"},
                                 {"TRANSPARENCY", "0"},
                                 {"HOTTRANSPARENCY", "0"},
                                 {"SHOWFOCUS", "TRUE"},
                                 {"FADINGENABLED", "FALSE"},
                             }};
}

} // namespace

TestSkin::Options ChecksOptions()
{
    TestSkin::Options o = TestSkin::Sound();
    TestSkin::Section *global = o.Find("GLOBALINFO");
    // Right and bottom are exclusive: 0 to 36 holds three states of 12. The five ranges follow the
    // columns ChecksMaster paints.
    global->Set("BOXUNCHECKED", Image(0, GlyphTop, 36, GlyphTop + GlyphSize, 3));
    global->Set("BOXCHECKED", Image(36, GlyphTop, 72, GlyphTop + GlyphSize, 3));
    global->Set("BOXGRAYED", Image(72, GlyphTop, 108, GlyphTop + GlyphSize, 3));
    global->Set("RADIOCHECKED", Image(108, GlyphTop, 144, GlyphTop + GlyphSize, 3));
    global->Set("RADIOUNCHECKED", Image(144, GlyphTop, 180, GlyphTop + GlyphSize, 3));
    // The old sections go first, so no name is there twice. Removing and appending may move the
    // sections in memory, so global must not be used from here on.
    for (const char *name : {"CHECKBOX", "RADIOBUTTON", "RADIOFADE", "GROUPBOX", "PANEL", "DRAGBAR", "PLATE"})
        o.Remove(name);
    o.Sections.push_back(Plain("CHECKBOX", FaceColor, HotFaceColor, 0x000000));
    o.Sections.push_back(Plain("RADIOBUTTON", FaceColor, HotFaceColor, 0x000000));
    TestSkin::Section fading = Plain("RADIOFADE", FaceColor, HotFaceColor, 0x000000);
    fading.Set("FADINGENABLED", "TRUE");
    fading.Set("FADINGITERATIONS", "4");
    o.Sections.push_back(fading);
    TestSkin::Section group = Plain("GROUPBOX", GroupColor, GroupColor, 0x000000);
    // The frame's rectangle, 180, 200 to 204, 224, and its four widths of 2 are written out here,
    // so they do not follow GlyphTop if it changes.
    group.Set("BORDERSMASK", "^0180^0200^0204^0224^0002^0002^0002^0002^1^0^0^0");
    o.Sections.push_back(group);
    o.Sections.push_back(Plain("PLATE", PlateColor, PlateColor, 0x000000));
    o.Sections.push_back(Plain("PANEL", PanelColor, PanelColor, 0x000000));
    o.Sections.push_back(Plain("DRAGBAR", DragBarColor, DragBarColor, 0xFFFFFF));
    return o;
}

std::unique_ptr<TsSkinManager> LoadChecksSkin(const std::string &Scratch)
{
    const TestSkin::Picture master = ChecksMaster();
    return SkinFixture::LoadFolder(ChecksOptions(), Scratch, "Checks", &master);
}

std::unique_ptr<TBitmap> GlyphPicture(int W, int H, const TColor (&Colors)[3])
{
    // For 20 x 16 glyphs the picture is 60 x 32: state 1 starts at x = 20, and its opacity at y =
    // 16.
    auto b = MakeBmp(3 * W, 2 * H);
    for (int s = 0; s < 3; ++s)
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                SetPixelColor(b.get(), s * W + x, y, Colors[s]);
                SetPixelColor(b.get(), s * W + x, H + y, clBlack);
            }
    return b;
}

std::unique_ptr<TBitmap> WindowBmp(HWND Wnd)
{
    RECT r;
    GetWindowRect(Wnd, &r);
    auto bmp = MakeBmp(r.right - r.left, r.bottom - r.top);
    // The window's DC starts at the frame's corner, not the client area's, matching the size from
    // GetWindowRect. It holds what is on screen now, so painting must be done before the call.
    HDC dc = GetWindowDC(Wnd);
    BitBlt(bmp->Canvas()->Handle(), 0, 0, bmp->Width(), bmp->Height(), dc, 0, 0, SRCCOPY);
    ReleaseDC(Wnd, dc);
    return bmp;
}

int CountIn(TBitmap *Bmp, const TRect &R, TColor C)
{
    int n = 0;
    // R is clipped to the bitmap, so a rectangle partly outside counts only its inner part and an
    // empty one gives 0.
    for (int y = std::max<int>(R.Top, 0); y < std::min<int>(R.Bottom, Bmp->Height()); ++y)
        for (int x = std::max<int>(R.Left, 0); x < std::min<int>(R.Right, Bmp->Width()); ++x)
            n += PixelColor(Bmp, x, y) == C;
    return n;
}

// The suite owns the manager through a plain pointer from here until TearDownTestSuite deletes it.
void ChecksSuite::SetUpTestSuite() { manager_ = LoadChecksSkin("checks").release(); }

void ChecksSuite::TearDownTestSuite()
{
    delete manager_;
    manager_ = nullptr;
}

void ChecksSuite::SetUp()
{
    ASSERT_EQ(DefaultManager, manager_);
    ASSERT_TRUE(manager_->SkinData && manager_->SkinData->Active);
    // Set before the form is made, so that exceptions the application handles while it is shown
    // and painted are counted too.
    Application->OnException = TExceptionEvent(&catcher_, &state::TExceptionCatcher::Caught);
    form_ = state::NewForm();
    form_->SetBounds(100, 100, 420, 320);
    form_->SetColor(FormColor);
    form_->Show();
    ActivateWindow(form_->Handle());
    // The form starts at 100, 100, so the mouse rests outside it and no control begins a test hot.
    MouseMoveToScreen(5, 5);
}

void ChecksSuite::TearDown()
{
    // The form goes first and its remaining messages are pumped, so an exception raised while it
    // closes still fails this test.
    form_.reset();
    PumpFor(10);
    EXPECT_EQ(catcher_.count, 0) << catcher_.message;
}

void ChecksSuite::Settle()
{
    RedrawWindow(form_->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpFor(20);
}

} // namespace checks
