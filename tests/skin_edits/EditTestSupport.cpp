/*
 * Builds the skin the edit tests measure against and the form they run on. A master picture with
 * one framed cell per state and an "EDIT" section describing it go together to the skin loader.
 * The resulting manager is shared by all tests of a suite through a static pointer, while each
 * test gets its own form. The print helper fills its bitmap with magenta first, so whatever a
 * control leaves unpainted can be counted.
 */
#include "EditTestSupport.h"

#include "SkinFixture.h"

namespace edits {

namespace {

// The three cells cover 0 to 72 across and 144 to 168 down, the same numbers as in BORDERSMASK
// below; change both together.
constexpr int StateW = 24, StateH = 24, BorderTop = 144;

TestSkin::Picture EditMaster()
{
    TestSkin::Picture p = TestSkin::Master();
    const TColor inside[3] = {NormalColor, HotColor, NormalColor};
    // The frame colour fills the whole cell before the inside covers all but two pixels at each
    // edge: cell 1 spans 24 to 48, its inside 26 to 46.
    for (int s = 0; s < 3; ++s) {
        const int x0 = s * StateW;
        p.Fill(x0, BorderTop, x0 + StateW, BorderTop + StateH, std::uint32_t(FrameColor[s]));
        p.Fill(x0 + 2, BorderTop + 2, x0 + StateW - 2, BorderTop + StateH - 2, std::uint32_t(inside[s]));
    }
    return p;
}

TestSkin::Options EditOptions()
{
    TestSkin::Options o = TestSkin::Sound();
    // The section already there goes first, so that the one added next is the only "EDIT".
    o.Remove("EDIT");
    o.Sections.push_back({"EDIT",
                          {
                              {"COLOR", std::to_string(NormalColor)},
                              {"HOTCOLOR", std::to_string(HotColor)},
                              {"FONTCOLOR", std::to_string(NormalFont)},
                              {"HOTFONTCOLOR", std::to_string(HotFont)},
                              {"TCLEFT", "-1"}, {"TCTOP", "-1"}, {"TCRIGHT", "-1"}, {"TCBOTTOM", "-1"},
                              {"HOTTCLEFT", "-1"}, {"HOTTCTOP", "-1"}, {"HOTTCRIGHT", "-1"}, {"HOTTCBOTTOM", "-1"},
                              {"FADINGENABLED", "FALSE"},
                              {"BORDERSMASK", "^0000^0144^0072^0168^0002^0002^0002^0002^3^0^0^0"},
                          }});
    return o;
}

} // namespace

std::unique_ptr<TsSkinManager> LoadEditSkin(const std::string &Scratch)
{
    const TestSkin::Picture master = EditMaster();
    return SkinFixture::LoadFolder(EditOptions(), Scratch, "Edits", &master);
}

std::unique_ptr<TBitmap> PrintWindowBmp(TWinControl *Control, LPARAM Flags)
{
    // The whole window is measured, not its client area, because the frame is printed too.
    RECT r;
    GetWindowRect(Control->Handle(), &r);
    auto bmp = MakeBmp(r.right - r.left, r.bottom - r.top);
    FillColor(bmp.get(), clFuchsia);
    SendMessageA(Control->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(bmp->Canvas()->Handle()), Flags);
    return bmp;
}

void SavePicture(TBitmap *Bmp, const std::string &Name) { SaveScaledPng(Bmp, Name, 4); }

void SaveWindowPicture(HWND Wnd, const std::string &Name)
{
    auto bmp = WindowBmp(Wnd);
    SavePicture(bmp.get(), Name);
}

// The static pointer takes over ownership here; TearDownTestSuite deletes the manager.
void EditSuite::SetUpTestSuite() { manager_ = LoadEditSkin("edits").release(); }

void EditSuite::TearDownTestSuite()
{
    delete manager_;
    manager_ = nullptr;
}

void EditSuite::SetUp()
{
    ASSERT_EQ(DefaultManager, manager_);
    ASSERT_TRUE(manager_->SkinData && manager_->SkinData->Active);
    Application->OnException = TExceptionEvent(&catcher_, &state::TExceptionCatcher::Caught);
    form_ = state::NewForm();
    form_->SetBounds(100, 100, 360, 260);
    form_->SetColor(FormColor);
    form_->Show();
    ActivateWindow(form_->Handle());
    MouseMoveToScreen(5, 5);
}

void EditSuite::TearDown()
{
    // The form goes before the pump, so messages left by its end are handled while app_ and
    // catcher_ still live.
    form_.reset();
    PumpFor(10);
}

} // namespace edits
