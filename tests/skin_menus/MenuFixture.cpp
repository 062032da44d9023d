/*
 * Opens popup menus and captures what they show while the menu's own modal loop is running. That
 * loop blocks the caller, so a shot function first fills the shared pending record and starts
 * timers, then opens the menu. The timer callbacks run inside the loop, copy the window into the
 * caller's MenuShot and end the menu, which lets the opening call return. There is one pending
 * record, so shots cannot be nested or overlap.
 */
#include "MenuFixture.h"

#include <algorithm>
#include <cstdlib>
#include "GuiTest.h"
#include "PngSave.h"
#include "ShippedSkinManager.h"
#include "WinePath.h"

namespace menus {

std::unique_ptr<TsSkinManager> LoadSkin(const std::string &Name, const std::string &Folder)
{
    return LoadShippedSkin(Name, Folder);
}

// Gives nullptr when the manager holds no object of this type; Manager itself must not be null.
TsSkinableMenus *Painter(TsSkinManager *Manager)
{
    return dynamic_cast<TsSkinableMenus *>(Manager->SkinableMenus.get());
}

SkinnedForm::SkinnedForm(TFormBorderStyle Style)
{
    Form = new TForm(Application, 0);
    Form->AfterConstruction();
    Form->SetPosition(poDesigned);
    Form->SetBorderStyle(Style);
    Form->SetBounds(100, 100, 320, 200);
    Form->SetCaption("Menus");
    // Created before Show so that the provider is in place when the window first appears. The form
    // owns it, which is why the destructor deletes only the form.
    Provider = new TsSkinProvider(Form);
    Provider->AfterConstruction();
    Form->Show();
    PumpFor(30);
}

SkinnedForm::~SkinnedForm()
{
    delete Form;
    PumpFor(10);
}

namespace {
struct Pending {
    MenuShot *Shot = nullptr;
    HMENU Menu = nullptr;
    std::string Name;
    int Downs = 0;
};
// Shot points at a local of the function that opened the menu, so the record is cleared once the
// menu closes; a callback that comes later finds a null Shot and writes nothing.
Pending pending;

std::unique_ptr<TBitmap> CopyOf(HDC Src, int W, int H)
{
    auto b = std::make_unique<TBitmap>(W, H, pf24bit);
    BitBlt(b->Canvas()->Handle(), 0, 0, W, H, Src, 0, 0, SRCCOPY);
    return b;
}

void CALLBACK TakeShot(HWND, UINT, UINT_PTR Id, DWORD)
{
    // SetTimer repeats until killed, so this makes it fire once. The timers have no window and are
    // known only by the Id passed in.
    KillTimer(nullptr, Id);
    MenuShot *s = pending.Shot;
    // "#32768" is the system's window class for popup menus.
    HWND popup = FindWindowA("#32768", nullptr);
    if (s && popup && IsWindowVisible(popup)) {
        s->Open = true;
        s->Wnd = popup;
        RECT wr{};
        GetWindowRect(popup, &wr);
        s->Place = wr;
        HDC dc = GetWindowDC(popup);
        s->Window = CopyOf(dc, wr.right - wr.left, wr.bottom - wr.top);
        ReleaseDC(popup, dc);
        if (MenuBGBmp)
            s->Background = CopyOf(MenuBGBmp->Canvas()->Handle(), MenuBGBmp->Width(), MenuBGBmp->Height());
        s->ClientOffset = MenuClientOffset();
        // GetWindowRgn copies into an existing region, so an empty one is made first. The shot
        // takes ownership if the window has a region; otherwise it is deleted here.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        if (GetWindowRgn(popup, region) != ERROR)
            s->Region.reset(region, DeleteObject);
        else
            DeleteObject(region);
        if (DefaultManager)
            if (auto *painter = dynamic_cast<TsSkinableMenus *>(DefaultManager->SkinableMenus.get()))
                s->CutOuts = painter->ArOR;
        for (int i = 0; i < GetMenuItemCount(pending.Menu); ++i) {
            RECT r{};
            GetMenuItemRect(nullptr, pending.Menu, UINT(i), &r);
            // Item rectangles arrive in screen coordinates: with the window's top at 150, an item
            // at 153 becomes 3, matching the rows of the copied bitmap.
            OffsetRect(&r, -wr.left, -wr.top);
            s->Items.push_back(r);
        }
        if (!pending.Name.empty())
            SaveBitmapPng(s->Window.get(), pending.Name);
    }
    // Outside the condition, so the menu loop ends and the test goes on even when no popup was
    // found.
    EndMenu();
}

void CALLBACK PressDown(HWND, UINT, UINT_PTR Id, DWORD)
{
    KillTimer(nullptr, Id);
    if (HWND popup = FindWindowA("#32768", nullptr))
        for (int i = 0; i < pending.Downs; ++i) {
            // Posted rather than sent, so the menu's loop takes the keys from its queue as it
            // would real ones.
            PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 1);
            PostMessageA(popup, WM_KEYUP, VK_DOWN, 0xC0000001);
        }
}
} // namespace

MenuShot ShootMenu(HMENU Menu, const std::function<void()> &Open, const std::string &Name, int DelayMs)
{
    MenuShot s;
    pending = Pending{&s, Menu, Name, 0};
    // Must be started before Open, which does not return while the menu is up.
    SetTimer(nullptr, 0, UINT(DelayMs), TakeShot);
    Open();
    pending = Pending{};
    PumpFor(10);
    return s;
}

MenuShot OpenMenu(TPopupMenu *Menu, const std::string &Name, int X, int Y, int DelayMs)
{
    return ShootMenu(Menu->Handle(), [&] { Menu->Popup(X, Y); }, Name, DelayMs);
}

MenuShot OpenMenuWithHotItem(TPopupMenu *Menu, int Downs, const std::string &Name)
{
    MenuShot s;
    pending = Pending{&s, Menu->Handle(), Name, Downs};
    SetTimer(nullptr, 0, 100, PressDown);
    // Fires 150 ms after the key presses, leaving the menu time to move and paint its highlight.
    SetTimer(nullptr, 0, 250, TakeShot);
    Menu->Popup(200, 150);
    pending = Pending{};
    PumpFor(10);
    return s;
}

COLORREF PixelOf(TBitmap *Bmp, int X, int Y) { return GetPixel(Bmp->Canvas()->Handle(), X, Y); }

// Takes the largest difference, not the sum: (10, 20, 30) against (12, 50, 25) gives 30.
int ColourDistance(COLORREF A, COLORREF B)
{
    return std::max({std::abs(int(GetRValue(A)) - int(GetRValue(B))), std::abs(int(GetGValue(A)) - int(GetGValue(B))),
                     std::abs(int(GetBValue(A)) - int(GetBValue(B)))});
}

} // namespace menus
