// The skinned system menus: the window menu of a form with a skin provider
// (with the submenu that switches the skin) and that of a platform dialog.
#include "sSkinMenus.h"

#include <algorithm>
#include "Forms.h"
#include "sSkinProvider.h"

namespace {
constexpr TShortCut AltF4 = scAlt | VK_F4;

// The six window commands, in menu order, with a separator line before Close,
// each with the letter the platform's window menu gives it (underlined, and
// answered while the menu is open).
template <typename Menu> struct TStdItems {
    TMenuItem *Restore, *Move, *Size, *Minimize, *Maximize, *Close;
};

template <typename Menu>
TMenuItem *AddMenuItem(Menu *Owner, const char *Name, const char *Caption, void (Menu::*Click)(TObject *))
{
    auto *item = new TMenuItem(Owner);
    item->SetCaption(Caption);
    item->OnClick = TNotifyEvent(Owner, Click);
    item->SetName(Name);
    Owner->Items()->Add(item);
    return item;
}

template <typename Menu> TStdItems<Menu> AddStdItems(Menu *Owner, const char *const Names[6])
{
    TStdItems<Menu> s{};
    s.Restore = AddMenuItem(Owner, Names[0], "&Restore", &Menu::RestoreClick);
    s.Move = AddMenuItem(Owner, Names[1], "&Move", &Menu::MoveClick);
    s.Size = AddMenuItem(Owner, Names[2], "&Size", &Menu::SizeClick);
    s.Minimize = AddMenuItem(Owner, Names[3], "Mi&nimize", &Menu::MinClick);
    s.Maximize = AddMenuItem(Owner, Names[4], "Ma&ximize", &Menu::MaxClick);
    auto *line = new TMenuItem(Owner);
    line->SetCaption("-");
    Owner->Items()->Add(line);
    s.Close = AddMenuItem(Owner, Names[5], "&Close", &Menu::CloseClick);
    s.Close->SetShortCut(AltF4);
    return s;
}

void SendSysCommand(HWND Wnd, WPARAM Command)
{
    if (Wnd)
        SendMessageA(Wnd, WM_SYSCOMMAND, Command, 0);
}

bool BorderIn(const TCustomForm *Form, std::initializer_list<TFormBorderStyle> Styles)
{
    for (TFormBorderStyle s : Styles)
        if (Form->BorderStyle() == s)
            return true;
    return false;
}

// Whether a form shows its minimize or maximize box (Icon names it): an
// iconic form or an MDI child always does, dialog and tool borders never do,
// a single border only with the box's icon. IconRequired: without the icon
// the box is hidden under any other border too.
bool ShowsSizeBox(const TCustomForm *Form, bool Iconic, TBorderIcon Icon, bool IconRequired)
{
    if (!Form)
        return false;
    if (Iconic || Form->FormStyle() == fsMDIChild)
        return true;
    if (BorderIn(Form, {bsDialog, bsNone, bsSizeToolWin, bsToolWindow}))
        return false;
    const TBorderIcons icons = Form->BorderIcons();
    if (Form->BorderStyle() == bsSingle && !icons.Contains(Icon))
        return false;
    return icons.Contains(biSystemMenu) && (!IconRequired || icons.Contains(Icon));
}
} // namespace

void PopupWindowMenu(TPopupMenu *Menu, int X, int Y, bool ByKeyboard)
{
    // The menu's loop takes a Down key waiting for it as its first step and
    // highlights the first item, as the system's own loop does for a window
    // menu the keyboard asked for. The key goes to the window that owns the
    // popup menus: should the menu not open, that hidden window has it.
    if (ByKeyboard)
        PostMessageA(PopupListWindow(), WM_KEYDOWN, VK_DOWN, 1);
    Menu->Popup(X, Y);
}

// ===========================================================================
// TsSystemMenu
// ===========================================================================

TsSystemMenu::TsSystemMenu(TComponent *AOwner)
    : TPopupMenu(AOwner), Provider(dynamic_cast<TsSkinProvider *>(AOwner))
{
    static const char *const names[6] = {"ItemRestore", "ItemMove", "ItemSize",
                                         "ItemMinimize", "ItemMaximize", "ItemClose"};
    const auto s = AddStdItems(this, names);
    ItemRestore = s.Restore;
    ItemMove = s.Move;
    ItemSize = s.Size;
    ItemMinimize = s.Minimize;
    ItemMaximize = s.Maximize;
    ItemClose = s.Close;
}

bool TsSystemMenu::Iconic() const { return Form && Form->HandleAllocated() && IsIconic(Form->WindowHandle()); }

bool TsSystemMenu::VisibleRestore() const
{
    if (!Form)
        return false;
    if (Form->FormStyle() == fsMDIChild)
        return true;
    if (BorderIn(Form, {bsDialog, bsNone, bsSizeToolWin, bsToolWindow}))
        return false;
    return Form->BorderIcons().Contains(biSystemMenu);
}

bool TsSystemMenu::VisibleSize() const
{
    if (!Form)
        return false;
    if (Form->FormStyle() == fsMDIChild)
        return true;
    return !BorderIn(Form, {bsDialog, bsNone, bsToolWindow});
}

bool TsSystemMenu::VisibleMin() const { return ShowsSizeBox(Form, Iconic(), biMinimize, false); }

bool TsSystemMenu::VisibleMax() const { return ShowsSizeBox(Form, Iconic(), biMaximize, true); }

bool TsSystemMenu::VisibleClose() const { return Form && Form->BorderIcons().Contains(biSystemMenu); }

bool TsSystemMenu::EnabledRestore() const
{
    if (!Form)
        return false;
    return (Form->BorderIcons().Contains(biMaximize) && Form->WindowState() != wsNormal) ||
           Form->WindowState() == wsMinimized || Iconic();
}

bool TsSystemMenu::EnabledMove() const { return Form && Form->WindowState() != wsMaximized; }

// A maximized form fills its place: the system greys Move and Size then.
bool TsSystemMenu::EnabledSize() const
{
    return Form && Form->BorderStyle() != bsSingle && !Iconic() && Form->WindowState() != wsMaximized;
}

bool TsSystemMenu::EnabledMin() const
{
    return Form && Form->BorderIcons().Contains(biMinimize) && Form->WindowState() != wsMinimized && !Iconic();
}

bool TsSystemMenu::EnabledMax() const
{
    if (!Form)
        return false;
    if (Form->FormStyle() == fsMDIChild)
        return Form->BorderIcons().Contains(biMaximize);
    if (Form->WindowState() == wsMaximized || !BorderIn(Form, {bsSingle, bsSizeable}))
        return false;
    return Form->BorderIcons().Contains(biMaximize);
}

void TsSystemMenu::UpdateItems()
{
    if (!Form)
        return;
    try {
        ItemRestore->SetVisible(VisibleRestore());
        ItemRestore->SetEnabled(EnabledRestore());
        ItemMove->SetEnabled(EnabledMove());
        ItemSize->SetVisible(VisibleSize());
        ItemSize->SetEnabled(EnabledSize());
        ItemMinimize->SetVisible(VisibleMin());
        ItemMinimize->SetEnabled(EnabledMin());
        ItemMaximize->SetVisible(VisibleMax());
        ItemMaximize->SetEnabled(EnabledMax());
        ItemClose->SetVisible(VisibleClose());
    } catch (...) {
        // A menu that cannot be updated keeps its last state.
    }
}

void TsSystemMenu::MakeSkinItems()
{
    TsSkinManager *m = Provider ? Provider->SkinData()->GetSkinManager() : nullptr;
    if (!m)
        return;
    // The submenu of an earlier drop goes first, with its items: they belong
    // to this menu, so deleting their parent item alone would keep them (and
    // their names) alive.
    for (auto &[item, name] : skinNames_)
        delete TMenuItem::FromItemData(reinterpret_cast<ULONG_PTR>(item));
    skinNames_.clear();
    for (int i = 0; i < Items()->Count(); ++i)
        if (Items()->Items(i)->Name() == "SkinSelectItem") {
            Items()->Delete(i);
            if (i < Items()->Count() && Items()->Items(i)->IsLine())
                Items()->Delete(i);
            break;
        }
    TStringList names;
    m->GetSkinNames(&names, stAllSkins);
    if (names.Count() == 0)
        return;
    auto *root = new TMenuItem(this);
    root->SetCaption("Available skins");
    root->SetName("SkinSelectItem");
    Items()->Insert(0, root);
    auto *line = new TMenuItem(this);
    line->SetCaption("-");
    Items()->Insert(1, line);
    for (int i = 0; i < names.Count(); ++i) {
        const String name = names.Strings(i);
        auto *item = new TMenuItem(this);
        item->SetCaption(name);
        item->OnClick = TNotifyEvent(this, &TsSystemMenu::SkinSelect);
        item->SetName("SkinSelectItem" + std::to_string(i));
        item->SetRadioItem(true);
        item->SetChecked(name == m->SkinName());
        if (i > 0 && i % 20 == 0)
            item->SetBreak(mbBreak);
        root->Add(item);
        skinNames_.emplace_back(item, name);
    }
}

void TsSystemMenu::SendCommand(WPARAM Command)
{
    if (Form && Form->HandleAllocated())
        SendSysCommand(Form->WindowHandle(), Command);
}

void TsSystemMenu::RestoreClick(TObject *)
{
    SendCommand(SC_RESTORE);
    UpdateItems();
}

void TsSystemMenu::MoveClick(TObject *) { SendCommand(SC_MOVE); }
void TsSystemMenu::SizeClick(TObject *) { SendCommand(SC_SIZE); }

void TsSystemMenu::MinClick(TObject *)
{
    if (Form && Application && Form == Application->MainForm()) {
        Application->Minimize();
        UpdateItems();
    } else {
        SendCommand(SC_MINIMIZE);
    }
}

void TsSystemMenu::MaxClick(TObject *)
{
    if (Form && Form->FormStyle() != fsMDIChild)
        Form->SetWindowState(wsMaximized);
    else
        MaxChildProvider = Provider;
    SendCommand(SC_MAXIMIZE);
    UpdateItems();
}

void TsSystemMenu::CloseClick(TObject *) { SendCommand(SC_CLOSE); }

void TsSystemMenu::SkinSelect(TObject *Sender)
{
    TsSkinManager *m = Provider ? Provider->SkinData()->GetSkinManager() : nullptr;
    auto *item = dynamic_cast<TMenuItem *>(Sender);
    if (!m || !item)
        return;
    // The name the item was made for: a skin's name may hold "&" itself.
    auto it = std::find_if(skinNames_.begin(), skinNames_.end(), [item](const auto &p) { return p.first == item; });
    if (it != skinNames_.end()) {
        m->SetSkinName(it->second);
        return;
    }
    String name = item->Caption();
    name.erase(std::remove(name.begin(), name.end(), '&'), name.end());
    m->SetSkinName(name);
}

// ===========================================================================
// TekSystemMenu
// ===========================================================================

TekSystemMenu::TekSystemMenu(TComponent *AOwner) : TPopupMenu(AOwner)
{
    static const char *const names[6] = {"miRestore", "miMove", "miSize", "miMinimize", "miMaximize", "miClose"};
    const auto s = AddStdItems(this, names);
    miRestore = s.Restore;
    miMove = s.Move;
    miSize = s.Size;
    miMinimize = s.Minimize;
    miMaximize = s.Maximize;
    miClose = s.Close;
}

void TekSystemMenu::UpdateItems()
{
    if (!Dialog)
        return;
    try {
        const HWND wnd = Dialog->DialogHandle();
        const bool iconic = wnd && IsIconic(wnd);
        const bool zoomed = wnd && IsZoomed(wnd);
        const int kind = Dialog->FrameKind();
        miRestore->SetVisible(Dialog->VisibleRestore());
        miRestore->SetEnabled(Dialog->EnabledRestore());
        miMove->SetEnabled(!zoomed);
        miSize->SetVisible(kind != 0 && kind != 2);
        miSize->SetEnabled(kind != 1 && !iconic && !zoomed);
        miMinimize->SetVisible(Dialog->VisibleMin());
        miMinimize->SetEnabled(Dialog->EnabledMin());
        miMaximize->SetVisible(Dialog->VisibleMax());
        miMaximize->SetEnabled(Dialog->EnabledMax());
        miClose->SetVisible(Dialog->VisibleClose());
    } catch (...) {
        // A menu that cannot be updated keeps its last state.
    }
}

void TekSystemMenu::SendCommand(WPARAM Command)
{
    if (Dialog)
        SendSysCommand(Dialog->DialogHandle(), Command);
}

void TekSystemMenu::RestoreClick(TObject *)
{
    SendCommand(SC_RESTORE);
    UpdateItems();
}

void TekSystemMenu::MoveClick(TObject *) { SendCommand(SC_MOVE); }
void TekSystemMenu::SizeClick(TObject *) { SendCommand(SC_SIZE); }
void TekSystemMenu::MinClick(TObject *) { SendCommand(SC_MINIMIZE); }

void TekSystemMenu::MaxClick(TObject *)
{
    SendCommand(SC_MAXIMIZE);
    UpdateItems();
}

void TekSystemMenu::CloseClick(TObject *) { SendCommand(SC_CLOSE); }
