// The skin provider's life cycle, its published properties and the dispatch
// of the form's messages.
#include "sSkinProvider.h"

#include <commctrl.h>
#include "Menus.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "ekSBUtils.h"
#include "ekUtils.h"
#include "sMDIForm.h"
#include "sSkinManager.h"
#include "sStoreUtils.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"
#include "sVclUtils_Painting.h"

bool ChildMaxPending = false;
TsSkinProvider *MaxChildProvider = nullptr;
TForm *MDIIconsForm = nullptr;

namespace {

constexpr UINT RedrawFrameChildren = RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;    // 0x581
constexpr UINT RedrawNoErase = RDW_INVALIDATE | RDW_NOERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME; // 0x5A1
constexpr UINT RedrawFrameErase = RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME; // 0x507


HWND FormWnd(const TsSkinProvider *P)
{
    return P->Form && P->Form->HandleAllocated() ? P->Form->WindowHandle() : nullptr;
}

LRESULT SendToForm(const TsSkinProvider *P, UINT Msg, WPARAM W = 0, LPARAM L = 0)
{
    HWND wnd = FormWnd(P);
    return wnd ? SendMessageA(wnd, Msg, W, L) : 0;
}

void SetSysMenuStyle(TCustomForm *Form, bool On)
{
    if (!Form->HandleAllocated())
        return;
    HWND wnd = Form->WindowHandle();
    const LONG_PTR style = GetWindowLongPtrA(wnd, GWL_STYLE);
    const LONG_PTR wanted = On ? (style | WS_SYSMENU) : (style & ~LONG_PTR(WS_SYSMENU));
    if (wanted != style)
        SetWindowLongPtrA(wnd, GWL_STYLE, wanted);
}

} // namespace

bool ProviderUsable(const TsSkinProvider *P)
{
    return P && !Destroying(P) && P->Form && !Destroying(P->Form);
}

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------

TsSkinProvider::TsSkinProvider(TComponent *AOwner)
    : TComponent(AOwner), skinData_(std::make_unique<TsCommonData>(this, true)),
      titleButtons_(std::make_unique<TsTitleButtons>(this)), titleIcon_(std::make_unique<TsTitleIcon>(this))
{
    for (TComponent *c = AOwner; c; c = c->Owner())
        if (auto *f = dynamic_cast<TCustomForm *>(c)) {
            Form = f;
            break;
        }
    skinData_->SetSkinSection("FORM");
    skinData_->ControlCategory = 224;
    // One provider per form: a later one stays inert.
    if (Form)
        for (int i = 0; i < Form->ComponentCount(); ++i) {
            auto *other = dynamic_cast<TsSkinProvider *>(Form->Components(i));
            if (other && other != this) {
                Form = nullptr;
                if (Designing())
                    ShowWarning("Only one TsSkinProvider component is allowed!");
                break;
            }
        }
    if (Designing() || !Form)
        return;
    Form->SetDoubleBuffered(false);
    TitleBtnsBG = std::make_unique<TBitmap>();
    MenuLineBmp = std::make_unique<TBitmap>(0, 0, pf24bit);
    hook_.Install(Form, TWndMethod(this, &TsSkinProvider::NewWndProc));
    hook_.OnControlDestroyed = TControlHook::TControlDestroyedEvent(this, &TsSkinProvider::FormGone);
    IntSkinForm(Form);
    FormActive = true;
}

TsSkinProvider::~TsSkinProvider()
{
    // The wrappers refer to the skin state and the form: they go first.
    ListSW.reset();
    Adapter.reset();
    if (!Designing() && Form) {
        IntUnSkinForm(Form);
        hook_.Remove();
        if (Form->FormStyle() == fsMDIChild && Form->Menu() && ProviderUsable(MDISkinProvider)) {
            MDISkinProvider->SkinData()->BGChanged = true;
            MDISkinProvider->LinesCount = -1;
            SendToForm(MDISkinProvider, WM_NCPAINT);
        }
        if (MDISkinProvider == this) {
            MDIForm.reset();
            MDISkinProvider = nullptr;
        }
        if (HaveBorder(this) && Form->HandleAllocated() && !FormDestroying())
            SetWindowRgn(Form->WindowHandle(), nullptr, TRUE);
    }
    if (MaxChildProvider == this)
        MaxChildProvider = nullptr;
    if (MDISkinProvider == this)
        MDISkinProvider = nullptr;
    // The icon form paints from this provider's image.
    FreeMDIIconsForm(this);
}

void TsSkinProvider::AfterConstruction()
{
    TComponent::AfterConstruction();
    TsSkinManager *m = Manager();
    if (m && m->SkinData->Active && !Designing())
        PrepareForm();
}

void TsSkinProvider::Loaded()
{
    TComponent::Loaded();
    TsSkinManager *m = Manager();
    if (!m || Designing() || !skinData_->Skinned(true))
        return;
    if (!Adapter)
        AdapterCreate();
    PrepareForm();
    if (SystemMenu)
        SystemMenu->UpdateItems();
    UpdateIconsIndexes();
    if (MDIForm) {
        if (Application)
            Application->ProcessMessages();
        MDIForm->ConnectToClient();
    }
}

void TsSkinProvider::FormGone(TControlHook *)
{
    // The form is being destroyed before its components: it leaves the
    // skinned forms now, while it is still known.
    if (Form)
        IntUnSkinForm(Form);
    if (MDISkinProvider == this)
        MDISkinProvider = nullptr;
    Form = nullptr;
}

bool TsSkinProvider::FormCreating() const
{
    return !Form || Form->FormState().Contains(fsCreating) || Loading(Form);
}

bool TsSkinProvider::FormDestroying() const { return !Form || Destroying(Form); }

void TsSkinProvider::PrepareForm()
{
    TsSkinManager *m = Manager();
    if (!m || !Form)
        return;
    skinData_->Loaded();
    if (!SystemMenu) {
        SystemMenu = new TsSystemMenu(this);
        SystemMenu->Form = Form;
        SystemMenu->UpdateItems();
    }
    if (m->SkinData->Active && Form->FormStyle() != fsMDIChild)
        SetSysMenuStyle(Form, false);
    if (NeedHookMDI && m->SkinData->Active) {
        NeedHookMDI = false;
        if (Form->FormStyle() == fsMDIForm && !Designing())
            HookMDI(true);
    }
    skinData_->UpdateIndexes();
    UpdateIconsIndexes();
    if (Form->FormStyle() == fsMDIChild && ProviderUsable(MDISkinProvider) && skinData_->Skinned()) {
        MDISkinProvider->SkinData()->BGChanged = true;
        MDISkinProvider->LinesCount = -1;
    }
    if (!FormCreating() && !Loading(this) && useGlobalColor_ && !skinData_->CustomColor())
        Form->SetColor(m->GetGlobalColor());
}

void TsSkinProvider::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Compared by address only: a component being freed is no longer
    // of its class.
    if (Operation == opRemove && Adapter)
        Adapter->ComponentGone(AComponent);
    if (auto *m = dynamic_cast<TsSkinManager *>(AComponent)) {
        if (Operation == opInsert && !skinData_->SkinManager())
            skinData_->SetSkinManager(m);
        else if (Operation == opRemove && skinData_->SkinManager() == m)
            skinData_->ForgetSkinManager();
        return;
    }
    if (auto *w = dynamic_cast<TWinControl *>(AComponent))
        if (Operation == opInsert && Adapter && Adapter->IsControlSupported(w))
            Adapter->AddNewItem(w);
}

// ---------------------------------------------------------------------------
// Published properties
// ---------------------------------------------------------------------------

namespace {
void FrameChanged(TsSkinProvider *P)
{
    P->SkinData()->BGChanged = true;
    if (P->Form && P->Form->Visible())
        SendToForm(P, WM_NCPAINT);
}

// Stores a property that shapes the frame; a new value repaints it.
template <class T>
void SetFrameProperty(TsSkinProvider *P, T &Field, const T &Value)
{
    if (Field == Value)
        return;
    Field = Value;
    FrameChanged(P);
}
} // namespace

void TsSkinProvider::SetCaptionAlignment(TAlignment Value) { SetFrameProperty(this, captionAlignment_, Value); }

void TsSkinProvider::SetShowAppIcon(bool Value) { SetFrameProperty(this, showAppIcon_, Value); }

void TsSkinProvider::SetTitleSkin(const String &Value) { SetFrameProperty(this, titleSkin_, Value); }

void TsSkinProvider::SetGripMode(TsGripMode Value) { SetFrameProperty(this, gripMode_, Value); }

void TsSkinProvider::SetMenuLineSkin(const String &Value)
{
    if (menuLineSkin_ == Value)
        return;
    menuLineSkin_ = Value;
    if (Designing())
        skinData_->BGChanged = true;
}

void TsSkinProvider::SetTitleButtons(TsTitleButtons *Value) { titleButtons_->Assign(Value); }

void TsSkinProvider::SetUseGlobalColor(bool Value)
{
    if (useGlobalColor_ == Value)
        return;
    useGlobalColor_ = Value;
    if (!Form)
        return;
    TsSkinManager *m = Manager();
    if (skinData_->Skinned() && Value && !skinData_->CustomColor())
        Form->SetColor(m->GetGlobalColor());
    else
        Form->SetColor(clBtnFace);
}

TsSkinProvider *GetSkinProvider(TComponent *Component)
{
    TCustomForm *form = nullptr;
    for (TComponent *c = Component; c; c = c->Owner())
        if ((form = dynamic_cast<TCustomForm *>(c)))
            break;
    if (!form || !form->HandleAllocated())
        return nullptr;
    return reinterpret_cast<TsSkinProvider *>(SendAMessage(form, EK_GETPROVIDER, 0));
}

bool HaveBorder(const TsSkinProvider *Provider)
{
    return Provider->Form &&
           (Provider->Form->BorderStyle() != bsNone || Provider->Form->FormStyle() == fsMDIChild);
}

void ForbidDrawing(TsSkinProvider *Provider, bool MDIChildToo)
{
    Provider->SkinData()->BeginUpdate();
    SendToForm(Provider, WM_SETREDRAW, 0);
    if (MDIChildToo && Provider->Form->FormStyle() == fsMDIChild && MDISkinProvider) {
        MDISkinProvider->SkinData()->BeginUpdate();
        SendToForm(MDISkinProvider, WM_SETREDRAW, 0);
    }
}

void PermitDrawing(TsSkinProvider *Provider, bool MDIChildToo)
{
    Provider->SkinData()->EndUpdate();
    SendToForm(Provider, WM_SETREDRAW, 1);
    if (MDIChildToo && Provider->Form->FormStyle() == fsMDIChild && MDISkinProvider) {
        MDISkinProvider->SkinData()->EndUpdate();
        SendToForm(MDISkinProvider, WM_SETREDRAW, 1);
    }
}

namespace {
// A window's bounds on screen, or its client area; empty for no window.
RECT WindowBounds(HWND Handle)
{
    RECT r{};
    GetWindowRect(Handle, &r);
    return r;
}

RECT ClientBounds(HWND Handle)
{
    RECT r{};
    GetClientRect(Handle, &r);
    return r;
}
} // namespace

int GetWindowWidth(HWND Handle) { return WidthOf(WindowBounds(Handle)); }

int GetWindowHeight(HWND Handle) { return HeightOf(WindowBounds(Handle)); }

int GetClientWidth(HWND Handle) { return WidthOf(ClientBounds(Handle)); }

int GetClientHeight(HWND Handle) { return HeightOf(ClientBounds(Handle)); }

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
// Menus and the control adapter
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
            if (auto *main = dynamic_cast<TMainMenu *>(c))
                menus->InitMenuLine(main, Active);
            else if (auto *popup = dynamic_cast<TPopupMenu *>(c))
                menus->HookPopupMenu(popup, Active);
            else if (auto *item = dynamic_cast<TMenuItem *>(c); item && !dynamic_cast<TMainMenu *>(item->GetParentMenu()))
                menus->HookItem(item, Active);
            self(self, c);
        }
    };
    visit(visit, Form);
}

void TsSkinProvider::WMMeasureItem(TMessage &Message)
{
    // An item of the bar measured while skinned gets the painter's
    // handlers where it has none yet (one added since the last walk).
    const auto *mis = reinterpret_cast<const MEASUREITEMSTRUCT *>(Message.LParam);
    TsSkinManager *m = Manager();
    auto *menus = m ? dynamic_cast<TsSkinableMenus *>(m->SkinableMenus.get()) : nullptr;
    if (mis && mis->CtlType == ODT_MENU && menus && Form->FormStyle() != fsMDIChild && Form->Menu())
        if (TMenuItem *item = Form->Menu()->FindItem(mis->itemID, fkCommand);
            item && TsSkinableMenus::IsTopLine(item) && (!item->OnMeasureItem || !item->OnAdvancedDrawItem))
            menus->InitItem(item, true);
    OldWndProc(Message);
}

void TsSkinProvider::UpdateMenu()
{
    if (!Form || !Form->Menu() || Form->Menu()->Items()->Count() == 0)
        return;
    TMenuItem *first = Form->Menu()->Items()->Items(0);
    const String caption = first->Caption();
    skinData_->BeginUpdate();
    first->SetCaption("");
    first->SetCaption(caption);
    skinData_->EndUpdate();
}

void TsSkinProvider::AdapterCreate()
{
    if (Designing() || !skinData_->Skinned())
        return;
    Adapter = std::make_unique<TekCtrlAdapter>(this);
    Adapter->AddAllItems(nullptr);
}

void TsSkinProvider::AdapterRemove()
{
    if (Designing())
        return;
    TMessage m = VornicMessage(EK_REMOVESKIN, reinterpret_cast<LPARAM>(Manager()));
    SendToAdapter(m);
    Adapter.reset();
}

void TsSkinProvider::SendToAdapter(TMessage &Message)
{
    if (Designing() || !Adapter)
        return;
    try {
        Adapter->WndProc(Message);
    } catch (...) {
        if (Application)
            Application->HandleException(this);
    }
}

void TsSkinProvider::RefreshFormScrolls()
{
    if (!Form || FormDestroying() || !Form->HandleAllocated() || !Form->AutoScroll())
        return;
    HWND wnd = Form->WindowHandle();
    if (skinData_->Skinned(false)) {
        // The skinned bars stand in for the system's: flat scroll bars would
        // paint over them.
        UninitializeFlatSB(wnd);
        if (ListSW && ListSW->Destroyed)
            ListSW.reset();
        if (!ListSW)
            ListSW = NewEkWnd<TekScrollWnd>(wnd, skinData_.get(), Manager(), String(), true);
    } else {
        ListSW.reset();
        InitializeFlatSB(wnd);
    }
}

// ---------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------

void TsSkinProvider::NewWndProc(TMessage &Message)
{
    try {
        if (Message.Msg == SM_VORNICCMD) {
            TsSkinManager *m = Manager();
            const bool mine = Message.LParam == reinterpret_cast<LPARAM>(m);
            switch (VornicCommand(Message.WParam)) {
            case EK_NEWSKIN:
                if (!FormDestroying() && mine && !SystemMenu)
                    PrepareForm();
                break;
            case EK_REMOVESKIN:
                if (!mine) {
                    if (Form)
                        VornicBroadCast(Form, Message);
                } else {
                    RemoveSkin(Message);
                }
                return;
            case EK_ISSKINNED:
                Message.LParam = 1;
                Message.Result = 1;
                return;
            case EK_GETAPPLICATION:
                Message.Result = reinterpret_cast<LRESULT>(Application);
                return;
            default:
                break;
            }
        }
        if (!Form || FormDestroying() || !skinData_->Skinned(true))
            UnskinnedMessage(Message);
        else if (Message.Msg == SM_VORNICCMD)
            SkinnedCommand(Message);
        else
            SkinnedMessage(Message);
    } catch (...) {
        if (Application)
            Application->HandleException(this);
    }
}

void TsSkinProvider::RemoveSkin(TMessage &Message)
{
    ListSW.reset();
    AdapterRemove();
    CommonMessage(Message, skinData_.get());
    LinesCount = -1;
    if (!Form)
        return;
    VornicBroadCast(Form, Message);
    if (useGlobalColor_ && !skinData_->CustomColor())
        Form->SetColor(clBtnFace);
    if (!Manager())
        return;
    InitMenuItems(false);
    if (!Form->BorderIcons().Empty())
        SetSysMenuStyle(Form, true);
    if (Form->FormStyle() == fsMDIForm && MDIForm)
        HookMDI(false);
    if (HaveBorder(this) && !InMenuLoop && Form->HandleAllocated())
        SetWindowRgn(Form->WindowHandle(), nullptr, TRUE);
    // The system draws the frame again.
    if (Form->HandleAllocated())
        SetWindowPos(Form->WindowHandle(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TsSkinProvider::UnskinnedMessage(TMessage &Message)
{
    if (Message.Msg == SM_VORNICCMD) {
        switch (VornicCommand(Message.WParam)) {
        case EK_NEWSKIN:
            if (!FormDestroying() && Message.LParam == reinterpret_cast<LPARAM>(Manager())) {
                skinData_->UpdateIndexes();
                if (Manager())
                    UpdateIconsIndexes();
                if (!Form->BorderIcons().Empty())
                    SetSysMenuStyle(Form, false);
                if (Form->FormStyle() == fsMDIForm && Form->ActiveMDIChild() &&
                    Form->ActiveMDIChild() == Screen->ActiveForm())
                    FormActive = true;
                InitMenuItems(true);
                skinData_->BGChanged = true;
                LinesCount = -1;
                if (Form->FormStyle() == fsMDIForm && !MDIForm)
                    HookMDI(true);
                if (useGlobalColor_ && !skinData_->CustomColor() && Manager())
                    Form->SetColor(Manager()->GetGlobalColor());
                if (!Adapter)
                    AdapterCreate();
                else
                    Adapter->AddAllItems(nullptr);
            }
            if (Form)
                VornicBroadCast(Form, Message);
            return;
        case EK_GETPROVIDER:
            Message.Result = reinterpret_cast<LRESULT>(this);
            return;
        default:
            break;
        }
    }
    const bool mdiChild = Form && Form->FormStyle() == fsMDIChild;
    OldWndProc(Message);
    if (Message.Msg == WM_NCDESTROY && mdiChild && ProviderUsable(MDISkinProvider) && MDISkinProvider->MDIForm &&
        MDISkinProvider->SkinData()->Skinned()) {
        MDISkinProvider->RepaintMenu();
        if (!MDISkinProvider->Form->ActiveMDIChild() && MDISkinProvider->Form->ClientHandle())
            RedrawWindow(MDISkinProvider->Form->ClientHandle(), nullptr, nullptr, RedrawFrameErase);
    }
}

void TsSkinProvider::SkinnedCommand(TMessage &Message)
{
    TsSkinManager *m = Manager();
    const bool mine = Message.LParam == reinterpret_cast<LPARAM>(m);
    switch (VornicCommand(Message.WParam)) {
    case EK_NEWSKIN:
        if (!mine)
            return;
        skinData_->UpdateIndexes();
        UpdateIconsIndexes();
        if (!Form->BorderIcons().Empty())
            SetSysMenuStyle(Form, false);
        if (m->SkinableMenus)
            m->SkinableMenus->UpdateMenus();
        skinData_->BGChanged = true;
        LinesCount = -1;
        SendToForm(this, WM_NCPAINT);
        if (Form->FormStyle() == fsMDIForm) {
            if (!MDIForm)
                HookMDI(true);
            if (MDIForm)
                MDIForm->ConnectToClient();
        }
        return;
    case EK_REFRESH:
        if (!mine)
            return;
        if (!Adapter)
            AdapterCreate();
        else
            Adapter->AddAllItems(nullptr);
        RefreshFormScrolls();
        skinData_->BGChanged = true;
        LinesCount = -1;
        skinData_->FUpdating = false;
        TitleBG.reset();
        InitMenuItems(skinData_->Skinned());
        if (HaveBorder(this))
            RgnChanged = true;
        if (!Form->Visible())
            return;
        SendToForm(this, WM_NCPAINT);
        if (Form->FormStyle() == fsMDIForm && Form->ActiveMDIChild() &&
            Form->ActiveMDIChild()->WindowState() == wsMaximized) {
            Form->ActiveMDIChild()->Perform(WM_PAINT, 0, 0);
        } else {
            RedrawWindow(FormWnd(this), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            if (Form->FormStyle() == fsMDIForm && Form->ClientHandle()) {
                SendMessageA(Form->ClientHandle(), WM_SIZE, 0, 0);
                SendMessageA(Form->ClientHandle(), WM_NCPAINT, 0, 0);
            }
        }
        if (useGlobalColor_ && !skinData_->CustomColor())
            Form->SetColor(m->GetGlobalColor());
        if (MDIForm)
            MDIForm->ConnectToClient();
        SendToAdapter(Message);
        return;
    case EK_GETPROVIDER:
        Message.Result = reinterpret_cast<LRESULT>(this);
        return;
    case EK_GETCACHE:
        if (!Loading(this)) {
            GlobalCacheInfo = MakeCacheInfo(skinData_->FCacheBmp.get(), OffsetX(), OffsetY());
            GlobalCacheInfo.Ready = true;
        }
        return;
    case EK_SETUPDATING:
        skinData_->FUpdating = VornicArg(Message.WParam) == 1;
        if (skinData_->GetUpdating())
            skinData_->BGChanged = true;
        return;
    case EK_SETFORCEREPAINT:
        CommonWndProc(Message, skinData_.get());
        if (skinData_->ForceRepaint)
            PaintAll();
        return;
    case EK_ISUPDATING:
        Message.LParam = (skinData_->BGChanged || skinData_->GetUpdating()) ? 1 : 0;
        return;
    case EK_CHILDREPAINT:
        skinData_->RepaintingChild = reinterpret_cast<TControl *>(Message.LParam);
        return;
    case EK_ISTEXTURED: {
        const TsGeneralData *s = skinData_->Section();
        const bool textured = s && s->GradientPercent + s->ImagePercent > 0;
        Message.LParam = Message.Result = textured ? 1 : 0;
        return;
    }
    case EK_GETBGCOLOR: {
        const TsGeneralData *s = skinData_->Section();
        ParentCenterColor = (s && !skinData_->CustomColor()) ? s->HotColor : ColorToRGB(Form->Color());
        return;
    }
    case EK_ADAPTCONTROL:
        if (!Loading(Form) && Message.LParam && Adapter)
            Adapter->AddAllItems(reinterpret_cast<TWinControl *>(Message.LParam));
        return;
    case EK_BEFORESCROLL:
        if (skinData_->RepaintIfMoved())
            SendToForm(this, WM_SETREDRAW, 0);
        return;
    case EK_AFTERSCROLL:
        if (skinData_->RepaintIfMoved()) {
            SendToForm(this, WM_SETREDRAW, 1);
            RedrawWindow(FormWnd(this), nullptr, nullptr, RedrawNoErase);
            if (MDISkinProvider == this && Form->ClientHandle())
                RedrawWindow(Form->ClientHandle(), nullptr, nullptr, RedrawNoErase);
        }
        return;
    default:
        return;
    }
}

void TsSkinProvider::SkinnedMessage(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_CREATE:
        ChildMaxPending = false;
        TitleBG.reset();
        if (Form->FormStyle() == fsMDIChild && MDISkinProvider && MDISkinProvider->Form &&
            MDISkinProvider->Form->ActiveMDIChild() &&
            MDISkinProvider->Form->ActiveMDIChild()->WindowState() == wsMaximized)
            ChildMaxPending = true;
        OldWndProc(Message);
        PrepareForm();
        if (Form->Parent()) {
            ListSW.reset();
            RefreshFormScrolls();
            SendAMessage(Form, EK_REFRESH, reinterpret_cast<LPARAM>(Manager()));
        } else {
            // A scrolling form gets its skinned bars with its window: the
            // show-time road that would also make them does not run here.
            RefreshFormScrolls();
        }
        return;
    case WM_SIZE:
        skinData_->BGChanged = true;
        RgnChanged = true;
        OldWndProc(Message);
        if (Form->Visible()) {
            if (Form->FormStyle() == fsMDIChild && Form->WindowState() == wsMaximized && ProviderUsable(MDISkinProvider)) {
                TBitmap *cache = skinData_->FCacheBmp.get();
                MDISkinProvider->SkinData()->BGChanged =
                    cache->Width() == CaptionWidth() || cache->Height() == Form->Height();
                SendToForm(MDISkinProvider, WM_NCPAINT);
            }
            const TsGeneralData *s = skinData_->Section();
            if (s && s->GradientPercent > 0)
                for (int i = 0; i < Form->ControlCount(); ++i) {
                    TControl *c = Form->Controls(i);
                    if (!Destroying(c))
                        c->Perform(SM_VORNICCMD, 0x140001, 0);
                }
            RedrawWindow(FormWnd(this), nullptr, nullptr, RedrawFrameChildren);
        }
        return;
    case WM_ACTIVATE:
        OldWndProc(Message);
        if (FormCreating())
            return;
        FormActive = LOWORD(Message.WParam) != 0;
        skinData_->BGChanged = true;
        LinesCount = -1;
        SendToForm(this, WM_NCPAINT);
        InitMenuItems(true);
        if (SystemMenu)
            SystemMenu->UpdateItems();
        return;
    case WM_SETTEXT:
        if (!Form->Visible()) {
            OldWndProc(Message);
            return;
        }
        if (skinData_->GetUpdating()) {
            SendToForm(this, WM_SETREDRAW, 0);
            OldWndProc(Message);
            SendToForm(this, WM_SETREDRAW, 1);
            return;
        }
        // The system paints its own caption for a new text: keep it off.
        SendToForm(this, WM_SETREDRAW, 0);
        OldWndProc(Message);
        SendToForm(this, WM_SETREDRAW, 1);
        if (HaveBorder(this)) {
            skinData_->BGChanged = true;
            Form->Perform(WM_NCPAINT, 0, 0);
        }
        return;
    case WM_SETICON:
        // The system draws its own caption for a new icon (an MDI child gets
        // one at each activation): that drawing is held off, and the frame
        // shows the new icon from the skin.
        if (!IsWindowVisible(FormWnd(this))) {
            OldWndProc(Message);
            return;
        }
        SendToForm(this, WM_SETREDRAW, 0);
        OldWndProc(Message);
        SendToForm(this, WM_SETREDRAW, 1);
        skinData_->BGChanged = true;
        SendToForm(this, WM_NCPAINT);
        return;
    case WM_PAINT:
        if (Form->Visible() && !FormCreating()) {
            OurPaintHandler(Message);
            if (ChildMaxPending) {
                ChildMaxPending = false;
                if (Form->FormStyle() == fsMDIChild)
                    MaxChildProvider = this;
                Form->SetWindowState(wsMaximized);
            }
            Message.Result = 0;
        } else if (Form->AlphaBlend()) {
            OldWndProc(Message);
        } else {
            // Nothing is drawn yet; the update region is let go all the same
            // so that WM_PAINT does not come back at once.
            ValidateRect(FormWnd(this), nullptr);
            Message.Result = 0;
        }
        return;
    case WM_ERASEBKGND:
    case WM_ENTERIDLE:
    case WM_PRINTCLIENT:
        Message.Result = 0;
        return;
    case WM_SYSCOLORCHANGE:
        OldWndProc(Message);
        UpdateMenu();
        return;
    case WM_SHOWWINDOW:
        OldWndProc(Message);
        if (Form->FormStyle() == fsMDIChild && Form->WindowState() == wsMaximized && ProviderUsable(MDISkinProvider))
            MDISkinProvider->RepaintMenu();
        return;
    case WM_SETTINGCHANGE:
        skinData_->BGChanged = true;
        TitleBG.reset();
        OldWndProc(Message);
        return;
    case WM_CHILDACTIVATE:
        OldWndProc(Message);
        UpdateMenu();
        if (ProviderUsable(MDISkinProvider) && MDISkinProvider->Form->ActiveMDIChild() &&
            MDISkinProvider->Form->ActiveMDIChild()->WindowState() == wsMaximized)
            UpdateSkinCaption(MDISkinProvider);
        return;
    case WM_GETMINMAXINFO:
        WMGetMinMaxInfo(Message);
        return;
    case WM_WINDOWPOSCHANGING:
        WMWindowPosChanging(Message);
        return;
    case WM_WINDOWPOSCHANGED:
    case WM_EXITSIZEMOVE:
        OldWndProc(Message);
        if (RgnUpdating || aSkinChanging)
            return;
        if (Form->Visible() && FormChanged() && !FormCreating()) {
            RgnChanged = true;
            skinData_->BGChanged = true;
            LinesCount = -1;
            SendToForm(this, WM_NCPAINT);
        }
        return;
    case WM_NCHITTEST:
        WMNCHitTest(Message);
        return;
    case WM_NCPAINT:
        WMNCPaint(Message);
        return;
    case WM_NCACTIVATE:
        WMNCActivate(Message);
        return;
    case WM_NCLBUTTONDOWN:
        WMNCLButtonDown(Message);
        return;
    case WM_NCLBUTTONUP:
        WMNCLButtonUp(Message);
        return;
    case WM_LBUTTONUP:
        WMLButtonUp(Message);
        return;
    case WM_NCLBUTTONDBLCLK:
        WMNCLButtonDblClk(Message);
        return;
    case WM_NCRBUTTONDOWN:
        WMNCRButtonDown(Message);
        return;
    case WM_NCRBUTTONUP:
        WMNCRButtonUp(Message);
        return;
    case WM_SYSCOMMAND:
        WMSysCommand(Message);
        return;
    case WM_MOUSEMOVE:
        WMMouseMove(Message);
        return;
    case WM_NCMOUSEMOVE:
        OldWndProc(Message);
        if (CurHT != 0) {
            // Told when the pointer leaves the frame, so the hot button cools.
            TRACKMOUSEEVENT t{sizeof(t), TME_LEAVE | TME_NONCLIENT, FormWnd(this), 0};
            TrackMouseEvent(&t);
        }
        return;
    case WM_NCMOUSELEAVE:
        SetHotHT(0, true);
        OldWndProc(Message);
        return;
    case WM_SIZING:
        OldWndProc(Message);
        if (FormChanged()) {
            skinData_->BGChanged = true;
            LinesCount = -1;
        }
        return;
    case WM_INITMENUPOPUP:
        OldWndProc(Message);
        return;
    case WM_PARENTNOTIFY:
        if (!Loading(this) && !Loading(Form) &&
            (LOWORD(Message.WParam) == WM_CREATE || LOWORD(Message.WParam) == WM_DESTROY)) {
            OldWndProc(Message);
            if (LOWORD(Message.WParam) == WM_CREATE && Adapter)
                Adapter->AddAllItems(nullptr);
            if (ListSW)
                UpdateScrolls(ListSW.get(), true);
            return;
        }
        OldWndProc(Message);
        return;
    case WM_ENTERMENULOOP:
        WMEnterMenuLoop(Message);
        return;
    case WM_EXITMENULOOP:
        WMExitMenuLoop(Message);
        return;
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE:
        WMMDIActivate(Message);
        return;
    case WM_MOUSELEAVE:
    case CM_MOUSELEAVE:
        SetHotHT(0, true);
        OldWndProc(Message);
        return;
    case CM_MOUSEENTER:
        OldWndProc(Message);
        for (int i = 0; i < Form->ControlCount(); ++i) {
            TControl *c = Form->Controls(i);
            if (c == reinterpret_cast<TControl *>(Message.LParam) || !IsKindOf(c, "TsSpeedButton"))
                continue;
            if (TsCommonData *d = SkinDataOf(c); d && d->MouseAbove)
                c->Perform(CM_MOUSELEAVE, 0, 0);
        }
        return;
    case WM_PRINT:
        WMPrint(Message);
        return;
    case CM_ENABLEDCHANGED:
        OldWndProc(Message);
        skinData_->BGChanged = true;
        SendToForm(this, WM_NCPAINT);
        return;
    case CM_COLORCHANGED:
        if (skinData_->CustomColor()) {
            if (!FormCreating())
                skinData_->BGChanged = true;
            OldWndProc(Message);
        }
        return;
    case CM_MENUCHANGED:
        // The bar changed (an item, or a child's menu merged in or out): the
        // menu line is counted and drawn again with the frame.
        if (!FormCreating() && Form->Visible()) {
            MenuChanged = true;
            LinesCount = -1;
            skinData_->BGChanged = true;
        }
        OldWndProc(Message);
        return;
    case WM_MEASUREITEM:
        WMMeasureItem(Message);
        return;
    case CM_SHOWINGCHANGED:
        CMShowingChanged(Message);
        return;
    case CM_FLOAT:
        OldWndProc(Message);
        ListSW.reset();
        SendAMessage(Form, EK_REFRESH, reinterpret_cast<LPARAM>(Manager()));
        return;
    case CM_CONTROLLISTCHANGE:
        OldWndProc(Message);
        if (auto *w = dynamic_cast<TWinControl *>(reinterpret_cast<TControl *>(Message.WParam)); w && Adapter)
            Adapter->AddNewItem(w);
        return;
    default:
        OldWndProc(Message);
        return;
    }
}

void TsSkinProvider::CMShowingChanged(TMessage &Message)
{
    TsSkinManager *m = Manager();
    if (!(skinData_->BGChanged && OSVersionInfo.dwMajorVersion < 6)) {
        OldWndProc(Message);
        return;
    }
    if (Form->FormStyle() == fsMDIChild || Form->Parent())
        ShowAnimating = false;
    else if (Form->BorderStyle() == bsDialog)
        ShowAnimating = m->AnimEffects()->DialogShow()->Active();
    else
        ShowAnimating = m->AnimEffects()->FormShow()->Active();
    if (ShowAnimating)
        SendToForm(this, WM_SETREDRAW, 0);
    OldWndProc(Message);
    RefreshFormScrolls();
    if (ShowAnimating) {
        ShowAnimating = false;
        const int time = Form->BorderStyle() == bsDialog ? m->AnimEffects()->DialogShow()->Time()
                                                         : m->AnimEffects()->FormShow()->Time();
        AnimShowControl(Form, time);
        SendToForm(this, WM_SETREDRAW, 1);
        UpdateRgn(this, false);
        RedrawWindow(FormWnd(this), nullptr, nullptr, RedrawNoErase);
        RgnUpdating = false;
    }
    if (Form->FormStyle() == fsMDIChild && Form->WindowState() == wsMaximized && ProviderUsable(MDISkinProvider))
        MDISkinProvider->RepaintMenu();
}

// ---------------------------------------------------------------------------
// Published properties of the form description
// ---------------------------------------------------------------------------

static const auto RegisteredGripMode = RegisterEnum<TsGripMode>("TsGripMode", {"gmNone", "gmRightBottom"});
static const auto RegisteredResizeMode = RegisterEnum<TsResizeMode>("TsResizeMode", {"rmStandard", "rmBorder"});

static const auto RegisteredProvider =
    RegisterClassInfo<TsSkinProvider, TComponent>("TsSkinProvider")
        .Enum("CaptionAlignment", &TsSkinProvider::CaptionAlignment, &TsSkinProvider::SetCaptionAlignment,
              taLeftJustify)
        .Object("SkinData", &TsSkinProvider::SkinData, nullptr)
        .Enum("GripMode", &TsSkinProvider::GripMode, &TsSkinProvider::SetGripMode, gmNone)
        .Bool("MakeSkinMenu", &TsSkinProvider::MakeSkinMenu, &TsSkinProvider::MakeSkinMenu, true)
        .String("MenuLineSkin", &TsSkinProvider::MenuLineSkin, &TsSkinProvider::SetMenuLineSkin)
        .Enum("ResizeMode", &TsSkinProvider::ResizeMode, &TsSkinProvider::ResizeMode, rmStandard)
        .Bool("ScreenSnap", &TsSkinProvider::ScreenSnap, &TsSkinProvider::ScreenSnap, false)
        .Int("SnapBuffer", &TsSkinProvider::SnapBuffer, &TsSkinProvider::SnapBuffer, 10)
        .Bool("ShowAppIcon", &TsSkinProvider::ShowAppIcon, &TsSkinProvider::SetShowAppIcon, true)
        .Object("TitleButtons", &TsSkinProvider::TitleButtons, &TsSkinProvider::SetTitleButtons)
        .Object("TitleIcon", &TsSkinProvider::TitleIcon, &TsSkinProvider::SetTitleIcon)
        .String("TitleSkin", &TsSkinProvider::TitleSkin, &TsSkinProvider::SetTitleSkin)
        .Bool("UseGlobalColor", &TsSkinProvider::UseGlobalColor, &TsSkinProvider::SetUseGlobalColor, true)
        .Event("OnSkinItem", &TsSkinProvider::OnSkinItem);
