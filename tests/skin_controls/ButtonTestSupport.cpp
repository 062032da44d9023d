/*
 * Builds a skin whose button states can be told apart by one pixel, and gives each test a fresh
 * form to use it on. A drawn master picture and a set of option sections go through LoadButtonSkin
 * into one manager, which a static pointer holds from suite setup to suite teardown. CutCorner
 * decides which pixels are missing both in the drawing and in the tests' region checks, so the two
 * agree. Tests add buttons to the form, then pump messages until the cached face has the expected
 * colour.
 */
#include "ButtonTestSupport.h"

#include "SkinFixture.h"
#include "sFade.h"

namespace buttons {

namespace {

constexpr int StateW = 32, StateH = 24, BorderTop = 150;

// Three states side by side: the state's colour inside a dark frame, three
// key pixels in each corner.
TestSkin::Picture ButtonMaster()
{
    TestSkin::Picture p = TestSkin::Master();
    const std::uint32_t colors[3] = {0x0000FF, 0x00FF00, 0xFF0000}; // 0x00BBGGRR
    for (int s = 0; s < 3; ++s) {
        const int x0 = s * StateW;
        p.Fill(x0, BorderTop, x0 + StateW, BorderTop + StateH, 0x202020);
        p.Fill(x0 + 1, BorderTop + 1, x0 + StateW - 1, BorderTop + StateH - 1, colors[s]);
        // Runs after the fills, because the key pixels overwrite part of the dark frame.
        for (int y = 0; y < StateH; ++y)
            for (int x = 0; x < StateW; ++x)
                if (CutCorner(x, y, StateW, StateH))
                    p.Set(x0 + x, BorderTop + y, TestSkin::Key);
    }
    return p;
}

TestSkin::Options ButtonOptions()
{
    TestSkin::Options o = TestSkin::Sound();
    o.Remove("BUTTON");
    // BORDERSMASK begins with the strip's left, top, right and bottom: 3 * 32 = 96 and 150 + 24 =
    // 174. FADINGITERATIONS has to equal FadeFrames.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"COLOR", "12632256"},
        {"HOTCOLOR", "12632256"},
        {"FONTCOLOR", "0"},
        {"TCLEFT", "-1"}, {"TCTOP", "-1"}, {"TCRIGHT", "-1"}, {"TCBOTTOM", "-1"},
        {"HOTFONTCOLOR", "16777215"},
        {"HOTTCLEFT", "-1"}, {"HOTTCTOP", "-1"}, {"HOTTCRIGHT", "-1"}, {"HOTTCBOTTOM", "-1"},
        {"SHOWFOCUS", "TRUE"},
        {"FADINGENABLED", "FALSE"},
        {"FADINGITERATIONS", "4"},
        {"BORDERSMASK", "^0000^0150^0096^0174^0004^0004^0004^0004^3^0^0^0"},
    };
    o.Sections.push_back({"BUTTON", keys});
    TestSkin::Section fade{"BUTTONFADE", keys};
    fade.Set("FADINGENABLED", "TRUE");
    o.Sections.push_back(fade);
    return o;
}

} // namespace

// Folds each point onto the top-left corner. With W = 75, X = 73 becomes 1, so (73, 0) is cut and
// (73, 1) stays.
bool CutCorner(int X, int Y, int W, int H)
{
    const int x = X < W / 2 ? X : W - 1 - X;
    const int y = Y < H / 2 ? Y : H - 1 - Y;
    return x + y <= 1;
}

std::vector<TColor> RedToGreenFrames()
{
    std::vector<TColor> frames;
    for (int i = 1; i <= FadeFrames; ++i) {
        const int a = FadeAlpha(i, FadeFrames);
        // A weight of 191 gives red 190 and green 64; even 255 gives only 254.
        const int red = (255 * a + 127) >> 8, green = (255 * (255 - a) + 127) >> 8;
        frames.push_back(TColor(red | green << 8));
    }
    return frames;
}

std::unique_ptr<TsSkinManager> LoadButtonSkin(const std::string &Scratch)
{
    const TestSkin::Picture master = ButtonMaster();
    return SkinFixture::LoadFolder(ButtonOptions(), Scratch, "Buttons", &master);
}

void ButtonSuite::SetUpTestSuite() { manager_ = LoadButtonSkin("buttons").release(); }

void ButtonSuite::TearDownTestSuite()
{
    delete manager_;
    manager_ = nullptr;
}

void ButtonSuite::SetUp()
{
    ASSERT_EQ(DefaultManager, manager_);
    ASSERT_TRUE(manager_->SkinData && manager_->SkinData->Active);
    Application->OnException = TExceptionEvent(&catcher_, &state::TExceptionCatcher::Caught);
    form_ = state::NewForm();
    form_->SetBounds(100, 100, 320, 200);
    form_->SetColor(clWhite);
    form_->Show();
    ActivateWindow(form_->Handle());
    // The pointer starts away from the form.
    MouseMoveToScreen(5, 5);
}

void ButtonSuite::TearDown()
{
    // A test that failed with the mouse button held lets it go.
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8000)
        MouseLeft(false);
    // Destroyed before the last pump, so exceptions raised during teardown are counted too.
    form_.reset();
    PumpFor(10);
    EXPECT_EQ(catcher_.count, 0) << catcher_.message;
}

TProbeButton *ButtonSuite::AddButton(int X, int Y, const char *Caption)
{
    // The form owns the button, so tests must not delete it.
    auto *b = new TProbeButton(form_.get());
    b->AfterConstruction();
    b->SetBounds(X, Y, 75, 25);
    b->SetCaption(Caption);
    b->SetParent(form_.get());
    b->Repaint();
    return b;
}

bool ButtonSuite::WaitForState(TProbeButton *B, int State)
{
    return PumpUntil([&] { return B->FaceColor() == StateColor[State]; }, 1000);
}

} // namespace buttons
