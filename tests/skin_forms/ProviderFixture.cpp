/*
 * Builds a visible skinned form for a test and reads back what it painted, from the window itself
 * or from the provider's cached frame. Both constructors end in the same body, which pumps
 * messages before it returns, so a test starts with a painted form. The skin announcements
 * broadcast to the forms and pump in the same way.
 */
#include "ProviderFixture.h"

#include "GuiTest.h"
#include "ShippedSkinManager.h"
#include "WinePath.h"
#include "sStyleSimply.h"

namespace forms {

std::unique_ptr<TsSkinManager> LoadSkin(const std::string &Name) { return LoadShippedSkin(Name); }

SkinnedForm::SkinnedForm(TFormBorderStyle Style, const char *Caption)
    : SkinnedForm(new TForm(Application, 0), Style, Caption)
{
}

SkinnedForm::SkinnedForm(TForm *Made, TFormBorderStyle Style, const char *Caption)
{
    Form = Made;
    Form->AfterConstruction();
    Form->SetPosition(poDesigned);
    Form->SetBorderStyle(Style);
    Form->SetBounds(100, 100, 320, 200);
    Form->SetCaption(Caption);
    Provider = new TsSkinProvider(Form);
    Provider->AfterConstruction();
    Form->Show();
    Settle();
}

SkinnedForm::~SkinnedForm()
{
    // A test may have deleted the form itself and set Form to null; the delete then does nothing.
    delete Form;
    PumpFor(10);
}

COLORREF SkinnedForm::Pixel(int X, int Y) const
{
    HDC dc = GetWindowDC(Wnd());
    const COLORREF c = GetPixel(dc, X, Y);
    ReleaseDC(Wnd(), dc);
    return c;
}

COLORREF SkinnedForm::CachePixel(int X, int Y) const
{
    return GetPixel(Provider->SkinData()->FCacheBmp->Canvas()->Handle(), X, Y);
}

LPARAM SkinnedForm::ScreenPoint(int X, int Y) const
{
    RECT r{};
    GetWindowRect(Wnd(), &r);
    // With the window at (100, 100), the point (120, 8) packs as (220, 108). Each coordinate keeps
    // only its low 16 bits.
    return MAKELPARAM(r.left + X, r.top + Y);
}

int SkinnedForm::HitTest(int X, int Y) const
{
    return int(SendMessageA(Wnd(), WM_NCHITTEST, 0, ScreenPoint(X, Y)));
}

namespace {
void Announce(TsSkinManager *Manager, int Command)
{
    TMessage m = VornicMessage(Command, reinterpret_cast<LPARAM>(Manager));
    AppBroadCastS(m);
}
} // namespace

void AnnounceNewSkin(TsSkinManager *Manager)
{
    Announce(Manager, EK_NEWSKIN);
    Announce(Manager, EK_REFRESH);
    Settle();
}

void AnnounceRemovedSkin(TsSkinManager *Manager)
{
    Announce(Manager, EK_REMOVESKIN);
    Settle();
}

void Settle()
{
    PumpFor(30);
}

} // namespace forms
