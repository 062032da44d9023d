#include "sSkinMenus.h"

#include <algorithm>
#include "Forms.h"
#include "sSkinProvider.h"

TsSkinProvider *MDISkinProvider = nullptr;

TBitmap *MenuBGBmp = nullptr;

TsSkinableMenus::TsSkinableMenus(TComponent *AOwner)
    : Owner(dynamic_cast<TsSkinManager *>(AOwner)), captionFont_(std::make_unique<TFont>())
{
}

TsSkinableMenus::~TsSkinableMenus() { Owner = nullptr; }

void TsSkinableMenus::SetActive(bool Value)
{
    if (Value == Active)
        return;
    Active = Value;
}

void TsSkinableMenus::UpdateMenus()
{
    if (Owner)
        SetActive(Owner->SkinData->Active);
}

TBitmap *TsSkinableMenus::PopupBackground() const { return MenuBGBmp; }

void TsSkinableMenus::DrawWndBorder(HWND, TBitmap *) {}

bool InstallMenuPainter()
{
    MakeMenuPainter = [](TsSkinManager *Owner) -> std::unique_ptr<TsMenuPainter> {
        return std::make_unique<TsSkinableMenus>(Owner);
    };
    return true;
}

// ---------------------------------------------------------------------------
// TsSystemMenu
// ---------------------------------------------------------------------------

namespace {
constexpr TShortCut AltF4 = 0x8000 | VK_F4;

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

TsSystemMenu::TsSystemMenu(TComponent *AOwner)
    : TPopupMenu(AOwner), Provider(dynamic_cast<TsSkinProvider *>(AOwner))
{
    ItemRestore = AddItem("ItemRestore", "Restore", &TsSystemMenu::RestoreClick);
    ItemMove = AddItem("ItemMove", "Move", &TsSystemMenu::MoveClick);
    ItemSize = AddItem("ItemSize", "Size", &TsSystemMenu::SizeClick);
    ItemMinimize = AddItem("ItemMinimize", "Minimize", &TsSystemMenu::MinClick);
    ItemMaximize = AddItem("ItemMaximize", "Maximize", &TsSystemMenu::MaxClick);
    auto *line = new TMenuItem(this);
    line->SetCaption("-");
    Items()->Add(line);
    ItemClose = AddItem("ItemClose", "Close", &TsSystemMenu::CloseClick);
    ItemClose->SetShortCut(AltF4);
}

TMenuItem *TsSystemMenu::AddItem(const char *Name, const char *Caption, void (TsSystemMenu::*Click)(TObject *))
{
    auto *item = new TMenuItem(this);
    item->SetCaption(Caption);
    item->OnClick = TNotifyEvent(this, Click);
    item->SetName(Name);
    Items()->Add(item);
    return item;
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

bool TsSystemMenu::EnabledSize() const { return Form && Form->BorderStyle() != bsSingle && !Iconic(); }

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
    if (!m || !m->InternalSkins() || m->InternalSkins()->Count() == 0)
        return;
    auto *root = new TMenuItem(this);
    root->SetCaption("Available skins");
    root->SetName("SkinSelectItem");
    Items()->Insert(0, root);
    auto *line = new TMenuItem(this);
    line->SetCaption("-");
    Items()->Insert(1, line);
    for (int i = 0; i < m->InternalSkins()->Count(); ++i) {
        auto *item = new TMenuItem(this);
        const String name = m->InternalSkins()->GetItem(i)->Name();
        item->SetCaption(name);
        item->OnClick = TNotifyEvent(this, &TsSystemMenu::SkinSelect);
        item->SetName("SkinSelectItem" + std::to_string(i));
        item->SetRadioItem(true);
        item->SetChecked(name == m->SkinName());
        if (i > 0 && i % 20 == 0)
            item->SetBreak(mbBreak);
        root->Add(item);
    }
}

void TsSystemMenu::SendCommand(WPARAM Command)
{
    if (Form && Form->HandleAllocated())
        SendMessageA(Form->WindowHandle(), WM_SYSCOMMAND, Command, 0);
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
    String name = item->Caption();
    name.erase(std::remove(name.begin(), name.end(), '&'), name.end());
    m->SetSkinName(name);
}
