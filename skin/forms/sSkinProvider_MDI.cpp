// The skin provider on MDI frames and children (the icon form over the menu
// line's end during a menu loop, the active child's change), and the form's
// menus given to the menu painter.
#include "sSkinProvider.h"

#include "Menus.h"
#include "sMDIForm.h"
#include "sSkinManager.h"
#include "sSkinProvider_Internal.h"

// ---------------------------------------------------------------------------
// MDI
// ---------------------------------------------------------------------------

void TsSkinProvider::HookMDI(bool Active)
{
    if (!Active) {
        MDIForm.reset();
        return;
    }
    if (!MDIForm) {
        MDISkinProvider = this;
        MDIForm = std::make_unique<TsMDIForm>(this);
    }
}

namespace {
// The width of the menu line's end that the icon form covers.
constexpr int MDIIconsWidth = 60;

bool ActiveChildMaximized(const TCustomForm *Form)
{
    const TCustomForm *child = Form ? Form->ActiveMDIChild() : nullptr;
    return child && child->WindowState() == wsMaximized;
}
} // namespace

void TsSkinProvider::MdiIcoFormPaint(TObject *Sender)
{
    auto *icons = dynamic_cast<TForm *>(Sender);
    auto *p = icons ? reinterpret_cast<TsSkinProvider *>(icons->Tag) : nullptr;
    if (!p || !p->Form || !p->SkinData()->FCacheBmp)
        return;
    BitBlt(icons->Canvas()->Handle(), 0, 0, MDIIconsWidth, GetSystemMetrics(SM_CYMENU) + 3,
           p->SkinData()->FCacheBmp->Canvas()->Handle(), p->Form->Width() - MDIIconsWidth, p->CaptionHeight(),
           SRCCOPY);
}

void TsSkinProvider::WMEnterMenuLoop(TMessage &Message)
{
    // While the bar is in its menu loop the system draws the maximized
    // child's buttons over the menu line's end: a small borderless form
    // showing the skinned end lies over that place until the loop ends.
    if (Form->FormStyle() == fsMDIForm && ActiveChildMaximized(Form) && !InMenuLoop) {
        InMenuLoop = true;
        if (!MDIIconsForm) {
            MDIIconsForm = new TForm(Application, 0);
            MDIIconsForm->SetVisible(false);
            MDIIconsForm->SetName("ekMDIIcons");
            MDIIconsForm->Tag = reinterpret_cast<std::intptr_t>(this);
            MDIIconsForm->OnPaint = TNotifyEvent(this, &TsSkinProvider::MdiIcoFormPaint);
            MDIIconsForm->SetBorderStyle(bsNone);
        }
        RECT wr{};
        GetWindowRect(FormWnd(this), &wr);
        SetWindowPos(MDIIconsForm->Handle(), HWND_TOP, wr.right - MDIIconsWidth, wr.top + CaptionHeight(),
                     MDIIconsWidth, GetSystemMetrics(SM_CYMENU) + 3,
                     SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    OldWndProc(Message);
}

void TsSkinProvider::WMExitMenuLoop(TMessage &Message)
{
    InMenuLoop = false;
    FreeMDIIconsForm(this);
    OldWndProc(Message);
}

void TsSkinProvider::WMMDIActivate(TMessage &Message)
{
    OldWndProc(Message);
    if (Form->FormStyle() != fsMDIChild)
        return;
    // The main form's menu line changes with the active child: its icon,
    // its merged menu and its buttons.
    // Of the two children a switch tells, the one being activated (LParam)
    // is the one whose buttons the menu line may show.
    if (Message.Msg == WM_MDIACTIVATE && reinterpret_cast<HWND>(Message.LParam) == FormWnd(this))
        MaxChildProvider = this;
    MenuInitialized = false;
    if (ProviderUsable(MDISkinProvider)) {
        MDISkinProvider->MenuChanged = true;
        MDISkinProvider->SkinData()->BGChanged = true;
        MDISkinProvider->LinesCount = -1;
        SendToForm(MDISkinProvider, WM_NCPAINT);
    }
}

void FreeMDIIconsForm(const TsSkinProvider *Provider)
{
    if (!MDIIconsForm)
        return;
    if (Provider && MDIIconsForm->Tag != reinterpret_cast<std::intptr_t>(Provider))
        return;
    TForm *icons = MDIIconsForm;
    MDIIconsForm = nullptr;
    delete icons;
}

// ---------------------------------------------------------------------------
// Menus
// ---------------------------------------------------------------------------

void TsSkinProvider::InitMenuItems(bool Active)
{
    // The menu painter hooks every menu of the application, then this form's
    // own menus once more (a form made later than the last walk).
    TsSkinManager *m = Manager();
    auto *menus = m ? dynamic_cast<TsSkinableMenus *>(m->SkinableMenus.get()) : nullptr;
    if (!Form || ComponentState().Contains(csDesigning) || !menus || !m->IsDefault() || !m->SkinnedPopups())
        return;
    menus->InitItems(Active);
    auto visit = [&](auto &&self, TComponent *Parent) -> void {
        for (int i = 0; i < Parent->ComponentCount(); ++i) {
            TComponent *c = Parent->Components(i);
            // A control is no menu (the cheap test goes first).
            if (!c->AsControl()) {
                if (auto *main = dynamic_cast<TMainMenu *>(c))
                    menus->InitMenuLine(main, Active);
                else if (auto *popup = dynamic_cast<TPopupMenu *>(c))
                    menus->HookPopupMenu(popup, Active);
                else if (auto *item = dynamic_cast<TMenuItem *>(c);
                         item && !dynamic_cast<TMainMenu *>(item->GetParentMenu()))
                    menus->HookItem(item, Active);
            }
            self(self, c);
        }
    };
    visit(visit, Form);
}

void TsSkinProvider::WMMeasureItem(TMessage &Message)
{
    // An item of the form's menu measured while skinned -- on the bar or in
    // one of its submenus -- gets the painter's handlers where it has none
    // yet (one added since the last walk), so it is measured and drawn with
    // the skin from its first showing.
    const auto *mis = reinterpret_cast<const MEASUREITEMSTRUCT *>(Message.LParam);
    TsSkinManager *m = Manager();
    auto *menus = m ? dynamic_cast<TsSkinableMenus *>(m->SkinableMenus.get()) : nullptr;
    if (mis && mis->CtlType == ODT_MENU && menus && Form->FormStyle() != fsMDIChild && Form->Menu())
        if (TMenuItem *item = Form->Menu()->FindItem(mis->itemID, fkCommand);
            item && (!item->OnMeasureItem || !item->OnAdvancedDrawItem))
            menus->InitItem(item, true);
    OldWndProc(Message);
}

void TsSkinProvider::UpdateMenu() { RebuildMenuBar(true); }

bool TsSkinProvider::RebuildMenuBar(bool TellForm)
{
    if (!Form || !Form->Menu() || Form->Menu()->Items()->Count() == 0)
        return false;
    // A changed caption makes the system build the bar again, now with the
    // owner-drawn state the skin asks for.
    TMenuItem *first = Form->Menu()->Items()->Items(0);
    const String caption = first->Caption();
    // Each of the three steps tells the form that its bar changed, and the
    // form lays its frame out and draws the bar anew each time: the form
    // hears of the change once, when the bar is built. (The frame paints
    // again whatever building the bar throws.)
    struct THold {
        int &Held;
        explicit THold(int &H) : Held(H) { Held = 0; }
        ~THold() { Held = -1; }
    };
    int held = 0;
    WithUpdate(skinData_.get(), [&] {
        {
            THold hold(HeldMenuChanges);
            first->SetCaption("");
            Form->Menu()->SetOwnerDraw(skinData_->Skinned(false));
            first->SetCaption(caption);
            held = HeldMenuChanges;
        }
        // A bar built under a new handle must be set on the window: the form does that.
        HWND wnd = Form->Menu()->WindowHandle();
        if (wnd && GetMenu(wnd) != Form->Menu()->Handle())
            TellForm = true;
        if (held > 0 && TellForm && wnd)
            SendMessageA(wnd, CM_MENUCHANGED, 0, 0);
    });
    if (held == 0 || TellForm)
        return false;
    // What the form's hearing of the change would have marked in the frame.
    if (!FormCreating() && Form->Visible()) {
        MenuChanged = true;
        LinesCount = -1;
        skinData_->BGChanged = true;
    }
    return true;
}
