/*
 * Builds skinned forms with a menu bar and reads back what they show, so tests can compare pixels
 * and native menu entries. A native entry is tied to its TMenuItem through the entry's item data,
 * and both the rectangle and the owner-draw queries rest on that search. The rectangles come out
 * relative to the window's top left corner, so they can be passed straight to CutWindow, and the
 * cuts then go to Differing.
 */
#include "MenuLineFixture.h"

#include <algorithm>
#include <cstdlib>
#include "GuiTest.h"
#include "ShippedSkinManager.h"
#include "WinePath.h"

namespace menuline {

std::unique_ptr<TsSkinManager> LoadSkin(const std::string &Name) { return LoadShippedSkin(Name); }

TMenuItem *AddBarItem(TMenu *Menu, const char *Caption, int Group)
{
    auto *item = new TMenuItem(Menu);
    item->SetCaption(Caption);
    item->SetGroupIndex(Byte(Group));
    auto *sub = new TMenuItem(Menu);
    sub->SetCaption(std::string(Caption) + " item");
    item->Add(sub);
    Menu->Items()->Add(item);
    return item;
}

MenuForm::MenuForm(std::initializer_list<const char *> Captions, int Width)
{
    Form = new TForm(Application, 0);
    Form->AfterConstruction();
    Form->SetPosition(poDesigned);
    Form->SetBounds(100, 100, Width, 200);
    Form->SetCaption("Menu line");
    Menu = new TMainMenu(Form);
    for (const char *c : Captions)
        AddBarItem(Menu, c);
    Form->SetMenu(Menu);
    Provider = new TsSkinProvider(Form);
    Provider->AfterConstruction();
    Form->Show();
    // Activation hooks the form's menus into the painter.
    SendMessageA(Wnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    PumpFor(30);
}

MenuForm::~MenuForm()
{
    // Menu and Provider were created with Form as their owner, so they go with it and are not
    // deleted here.
    delete Form;
    PumpFor(10);
}

TRect MenuForm::ItemRect(TMenuItem *Item) const { return BarItemRect(Wnd(), Item); }

TRect BarItemRect(HWND Wnd, TMenuItem *Item)
{
    const int pos = EntryOf(Wnd, Item);
    RECT r{}, wr{};
    if (pos < 0 || !GetMenuItemRect(Wnd, GetMenu(Wnd), UINT(pos), &r))
        return TRect(0, 0, 0, 0);
    // GetMenuItemRect answers in screen coordinates; an item at screen x 108 in a window whose
    // left edge is at 100 gets Left 8.
    GetWindowRect(Wnd, &wr);
    return TRect(r.left - wr.left, r.top - wr.top, r.right - wr.left, r.bottom - wr.top);
}

namespace {
bool EntryInfo(HWND Wnd, TMenuItem *Item, MENUITEMINFOA &Info, int &Pos)
{
    HMENU bar = GetMenu(Wnd);
    // A window without a menu skips the loop, and so does a failed count, which is -1.
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
        Info = MENUITEMINFOA{};
        Info.cbSize = sizeof(Info);
        Info.fMask = MIIM_DATA | MIIM_FTYPE;
        if (GetMenuItemInfoA(bar, UINT(i), TRUE, &Info) && Info.dwItemData == reinterpret_cast<ULONG_PTR>(Item)) {
            Pos = i;
            return true;
        }
    }
    return false;
}
} // namespace

int EntryOf(HWND Wnd, TMenuItem *Item)
{
    MENUITEMINFOA info{};
    int pos = -1;
    return EntryInfo(Wnd, Item, info, pos) ? pos : -1;
}

bool EntryOwnerDrawn(HWND Wnd, TMenuItem *Item)
{
    MENUITEMINFOA info{};
    int pos = -1;
    return EntryInfo(Wnd, Item, info, pos) && (info.fType & MFT_OWNERDRAW);
}

std::unique_ptr<TBitmap> Cut(TBitmap *Bmp, const TRect &R)
{
    // An empty R still gives a bitmap of 1 x 1, into which nothing is copied.
    auto b = std::make_unique<TBitmap>(std::max<int>(R.Width(), 1), std::max<int>(R.Height(), 1), pf24bit);
    BitBlt(b->Canvas()->Handle(), 0, 0, R.Width(), R.Height(), Bmp->Canvas()->Handle(), R.Left, R.Top, SRCCOPY);
    return b;
}

std::unique_ptr<TBitmap> CutWindow(HWND Wnd, const TRect &R)
{
    auto b = std::make_unique<TBitmap>(std::max<int>(R.Width(), 1), std::max<int>(R.Height(), 1), pf24bit);
    // The window DC includes the frame and menu bar, which a client DC would leave out.
    HDC dc = GetWindowDC(Wnd);
    BitBlt(b->Canvas()->Handle(), 0, 0, R.Width(), R.Height(), dc, R.Left, R.Top, SRCCOPY);
    ReleaseDC(Wnd, dc);
    return b;
}

COLORREF PixelOf(TBitmap *Bmp, int X, int Y) { return GetPixel(Bmp->Canvas()->Handle(), X, Y); }

int Differing(TBitmap *A, TBitmap *B)
{
    int n = 0;
    // Only the common area is compared: for 10 x 5 against 8 x 5, the two extra columns add
    // nothing to the count.
    for (int y = 0; y < std::min(A->Height(), B->Height()); ++y)
        for (int x = 0; x < std::min(A->Width(), B->Width()); ++x)
            n += PixelOf(A, x, y) != PixelOf(B, x, y);
    return n;
}

int Distance(COLORREF A, COLORREF B)
{
    // The channels are not summed: (10, 20, 30) against (12, 15, 30) gives 5, not 7.
    return std::max({std::abs(int(GetRValue(A)) - int(GetRValue(B))), std::abs(int(GetGValue(A)) - int(GetGValue(B))),
                     std::abs(int(GetBValue(A)) - int(GetBValue(B)))});
}

} // namespace menuline
