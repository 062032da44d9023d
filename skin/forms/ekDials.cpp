#include "ekDials.h"

#include <algorithm>
#include <cctype>
#include "ekSBUtils.h"
#include "ekSBUtils_Dialog.h"
#include "ekSBUtils_Edits.h"
#include "ekSBUtils_Lists.h"
#include "ekSBUtils_Menu.h"
#include "ekSBUtils_Small.h"
#include "ekUtils.h"
#include "sSkinProvider.h"
#include "sVclUtils.h"

namespace {

// A global that is never destroyed. The application frees its forms (and
// with them the skin manager, which removes the hook, and the providers the
// hook made) while the program's globals are being destroyed, in an order
// between units that nothing fixes: the lists below must still be there
// then. Constant-initialized, so they are also there before any code runs.
template <typename T> union TLasting {
    constexpr TLasting() : Value() {}
    ~TLasting() {}
    T Value;
};

TLasting<std::unique_ptr<std::vector<TekProvider *>>> supportedList;
TLasting<std::vector<TekMnuWnd *>> mnuArray;

} // namespace

HHOOK HookCallback = nullptr;
std::unique_ptr<std::vector<TekProvider *>> &ekSupportedList = supportedList.Value;
std::vector<TekMnuWnd *> &MnuArray = mnuArray.Value;
int DlgLeft = -1;
int DlgTop = -1;
TRect fRect;

namespace {

// "combolbox" children met while one dialog is scanned.
int ComboLBoxCount = 0;

// Providers whose dialog went away while a message of it was still being
// handled: freed at the next chance (a timer, the next hook event, the
// removal of the hook).
std::vector<TekProvider *> &Graveyard()
{
    static auto *list = new std::vector<TekProvider *>();
    return *list;
}
UINT_PTR graveTimer = 0;

void FreeGraveyard()
{
    if (graveTimer) {
        KillTimer(nullptr, graveTimer);
        graveTimer = 0;
    }
    std::vector<TekProvider *> dead;
    dead.swap(Graveyard());
    for (TekProvider *p : dead)
        delete p;
}

void CALLBACK GraveTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    try {
        FreeGraveyard();
    } catch (...) {
        HandleCallbackException(nullptr, std::current_exception());
    }
}

void Bury(TekProvider *Provider)
{
    Graveyard().push_back(Provider);
    if (!graveTimer)
        graveTimer = SetTimer(nullptr, 0, 0, &GraveTimerProc);
}

void Unlist(TekProvider *Provider)
{
    if (ekSupportedList)
        ekSupportedList->erase(std::remove(ekSupportedList->begin(), ekSupportedList->end(), Provider),
                               ekSupportedList->end());
}

String Lower(String S)
{
    for (char &c : S)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return S;
}

TSize WindowSize(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    return TSize{r.right - r.left, r.bottom - r.top};
}

bool SizeIs(const TSize &S, int W, int H) { return S.cx == W && S.cy == H; }

void MenuWrapperGone(TekMnuWnd *Wnd) { MnuArray.erase(std::remove(MnuArray.begin(), MnuArray.end(), Wnd), MnuArray.end()); }

// The dialog frame learns which of its places the dialog paints itself.
void TellLayout(TekProvider *Provider)
{
    if (!Provider->DialogWnd)
        return;
    Provider->DialogWnd->LayoutKind = Provider->LayoutKind;
    Provider->DialogWnd->KeptRect = fRect;
    Provider->DialogWnd->KeptPanels = FixedPanelsRgn();
}

void RescanChildren(TekProvider *Provider, HWND Dialog)
{
    if (!Provider || Provider->Handle != Dialog)
        return;
    Provider->RescanRequested = false;
    Provider->InitHwndControls(Dialog);
    TellLayout(Provider);
}

} // namespace

HRGN FixedPanelsRgn()
{
    static HRGN rgn = [] {
        HRGN r = CreateRectRgn(447, 0, 455, 200);
        HRGN a = CreateRectRgn(6, 23, 216, 163);
        HRGN b = CreateRectRgn(6, 189, 216, 235);
        CombineRgn(r, r, a, RGN_OR);
        CombineRgn(r, r, b, RGN_OR);
        DeleteObject(a);
        DeleteObject(b);
        return r;
    }();
    return rgn;
}

// ---------------------------------------------------------------------------
// TekProvider
// ---------------------------------------------------------------------------

TekProvider::TekProvider(TComponent *AOwner) : TComponent(AOwner)
{
    watch_.OnWindowDestroyed = TWindowSubclass::TWindowDestroyedEvent(this, &TekProvider::DialogDestroyed);
}

TekProvider::~TekProvider()
{
    Unlist(this);
    Graveyard().erase(std::remove(Graveyard().begin(), Graveyard().end(), this), Graveyard().end());
    watch_.Remove();
    // Children first: they take their background from the dialog's frame.
    Controls.clear();
    DialogWnd.reset();
}

void TekProvider::DialogDestroyed(TWindowSubclass *)
{
    // The dialog is gone: its provider leaves the list now and is freed as
    // soon as no message of the dialog runs any more.
    Unlist(this);
    if (DialogWnd)
        DialogWnd->Detach(false);
    for (auto &c : Controls)
        c->Detach(false);
    Bury(this);
}

void TekProvider::InitForm(TCustomForm *Form)
{
    SkinProvider = new TsSkinProvider(Form);
    SkinProvider->AfterConstruction();
    SkinProvider->Form = Form;
    Handle = Form->HandleAllocated() ? Form->WindowHandle() : nullptr;
}

bool TekProvider::InitSkin(HWND Wnd)
{
    Handle = Wnd;
    TsSkinManager *m = DefaultManager;
    if (DialogWnd || !m || !m->SkinData->Active)
        return true;
    const String cls = GetWndClassName(Wnd);
    if (cls != "#32770" && cls != "TMessageForm")
        return true;
    // The watch goes on first, so it hears of the window's end after the frame.
    watch_.Install(Wnd, TWndMethod(this, &TekProvider::PassOn));
    UninitializeFlatSB(Wnd);
    DialogWnd = NewEkWnd<TekDialogWnd>(Wnd, nullptr, m, String("DIALOG"), false);
    DialogWnd->Provider = this;
    if (DlgLeft != -1 || DlgTop != -1) {
        // Only the coordinate that is set moves; the other stays.
        RECT r{};
        GetWindowRect(Wnd, &r);
        const int x = DlgLeft != -1 ? DlgLeft : int(r.left);
        const int y = DlgTop != -1 ? DlgTop : int(r.top);
        SetWindowPos(Wnd, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOREDRAW | SWP_NOOWNERZORDER);
    }
    ComboLBoxCount = 0;
    if (!InitHwndControls(Wnd))
        return false;
    DialogWnd->InitParams();
    if (ComboLBoxCount == 3) {
        LayoutKind = 1;
        fRect = TRect(178, 181, 327, 217);
    }
    TellLayout(this);
    SendMessageA(Wnd, SM_VORNICCMD, VornicWParam(EK_NEWSKIN), reinterpret_cast<LPARAM>(m));
    return true;
}

bool TekProvider::InitHwndControls(HWND Wnd)
{
    for (HWND child = GetTopWindow(Wnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!InitHwndControls(child))
            return false;
        if ((GetWindowLongPtrA(child, GWL_STYLE) & WS_CHILD) && !AddControl(child))
            return false;
    }
    return true;
}

void TekProvider::RequestRescan()
{
    if (RescanRequested || !Handle || !DialogWnd || DialogWnd->Destroyed)
        return;
    RescanRequested = PostMessageA(Handle, SM_VORNICCMD, VornicWParam(EK_RESCANCHILDREN), 0) != FALSE;
}

TekMainWnd *TekProvider::FindCtrlInList(HWND Wnd) const
{
    for (const auto &c : Controls)
        if (c->CtrlHandle == Wnd && !c->Destroyed)
            return c.get();
    return nullptr;
}

// The window-class table: which wrapper a child window of a dialog gets.
bool TekProvider::AddControl(HWND Wnd)
{
    if (!Wnd || GetBoolMsg(Wnd, EK_ISSKINNED))
        return true;
    // Wrappers of children that went away make room.
    Controls.erase(std::remove_if(Controls.begin(), Controls.end(), [](const auto &c) { return c->Destroyed; }),
                   Controls.end());
    struct DlgModeScope {
        DlgModeScope() { ekDlgMode = true; }
        ~DlgModeScope() { ekDlgMode = false; }
    } dlgMode;
    const String cls = Lower(GetWndClassName(Wnd));
    const DWORD style = DWORD(GetWindowLongPtrA(Wnd, GWL_STYLE));
    TsSkinManager *m = DialogWnd ? DialogWnd->SkinData->GetSkinManager() : DefaultManager;
    std::unique_ptr<TekMainWnd> w;
    auto make = [&](auto *Tag, const char *Section) {
        using T = std::remove_pointer_t<decltype(Tag)>;
        w = NewEkWnd<T>(Wnd, nullptr, m, String(Section), true);
    };
    if (cls == "static") {
        const TSize s = WindowSize(Wnd);
        const DWORD type = style & SS_TYPEMASK;
        if (SizeIs(s, 152, 49)) {
            make(static_cast<TekStaticWnd *>(nullptr), "CHECKBOX");
            LayoutKind = 2;
        } else if (SizeIs(s, 150, 37)) {
            LayoutKind = 1;
        } else if (SizeIs(s, 192, 189) || SizeIs(s, 210, 140) || SizeIs(s, 12, 189) || SizeIs(s, 210, 46) ||
                   SizeIs(s, 60, 42)) {
            LayoutKind = 3;
            if (DialogWnd)
                DialogWnd->SkinData->SetSkinSection("FORM");
        } else if (type == SS_ICON) {
            make(static_cast<TekIconWnd *>(nullptr), "CHECKBOX");
        } else if ((style & 0x0E) == 0x0E || (style & 0x0D) == 0x0D) {
            // Bitmaps, metafiles and owner-drawn statics paint themselves.
        } else if (type == SS_GRAYRECT || type == SS_WHITERECT || type == SS_SIMPLE) {
        } else {
            make(static_cast<TekStaticWnd *>(nullptr), "CHECKBOX");
        }
    } else if (cls == "#32770") {
        make(static_cast<TekTransPanelWnd *>(nullptr), "CHECKBOX");
    } else if (cls == "button") {
        switch (style & BS_TYPEMASK) {
        case BS_GROUPBOX: make(static_cast<TekGroupBoxWnd *>(nullptr), "GROUPBOX"); break;
        case BS_OWNERDRAW: break; // its owner draws it
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
        case BS_PUSHBOX:
        case BS_USERBUTTON:
        case BS_SPLITBUTTON:
        case BS_DEFSPLITBUTTON:
        case BS_COMMANDLINK:
        case BS_DEFCOMMANDLINK: make(static_cast<TekBtnWnd *>(nullptr), "BUTTON"); break;
        default: make(static_cast<TekCheckBoxWnd *>(nullptr), "CHECKBOX"); break;
        }
    } else if (cls == "combobox" || cls == "comboboxex32") {
        make(static_cast<TekComboBoxWnd *>(nullptr), "COMBOBOX");
    } else if (cls == "combolbox") {
        make(static_cast<TekEditWnd *>(nullptr), "COMBOBOX");
        ++ComboLBoxCount;
    } else if (cls == "scrollbar") {
        make(static_cast<TekSizerWnd *>(nullptr), "CHECKBOX");
    } else if (cls == "systabcontrol32") {
        if (SizeIs(WindowSize(Wnd), 470, 349))
            return false;
    } else if (cls == "syslistview32") {
        make(static_cast<TekListViewWnd *>(nullptr), "EDIT");
    } else if (cls == "msctls_updown32") {
        make(static_cast<TekSpinWnd *>(nullptr), "SPEEDBUTTON_SMALL");
        static_cast<TekSpinWnd *>(w.get())->LeftOffset = 2;
    } else if (cls == "listbox" || cls == "edit") {
        make(static_cast<TekEditWnd *>(nullptr), "EDIT");
    } else if (cls == "link window") {
        make(static_cast<TekLinkWnd *>(nullptr), "CHECKBOX");
    } else if (cls == "toolbarwindow32") {
        if (style & 0x200)
            make(static_cast<TekToolBarWnd *>(nullptr), "BAR");
        else
            make(static_cast<TekToolBarWnd *>(nullptr), "CHECKBOX");
    } else if (cls == "systreeview32") {
        make(static_cast<TekTreeViewWnd *>(nullptr), "EDIT");
    } else if (cls.find("shbrowseforfolder") != String::npos) {
        make(static_cast<TekTransPanelWnd *>(nullptr), "CHECKBOX");
    }
    if (w) {
        InitCtrlData(w.get());
        Controls.push_back(std::move(w));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Looking windows up
// ---------------------------------------------------------------------------

TekProvider *FindFormInList(HWND Handle)
{
    if (!ekSupportedList)
        return nullptr;
    for (TekProvider *p : *ekSupportedList)
        if (p && p->Handle == Handle)
            return p;
    return nullptr;
}

TCustomForm *FindFormOnScreen(HWND Handle)
{
    if (!Screen)
        return nullptr;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm *f = Screen->Forms(i);
        if (!f || !f->HandleAllocated())
            continue;
        if (f->WindowHandle() == Handle)
            return f;
        if (f->FormStyle() == fsMDIForm)
            for (int j = 0; j < f->MDIChildCount(); ++j)
                if (TCustomForm *c = f->MDIChildren(j); c && c->HandleAllocated() && c->WindowHandle() == Handle)
                    return c;
    }
    return nullptr;
}

String GetWndClassName(HWND Handle)
{
    char buf[128] = {};
    const int n = GetClassNameA(Handle, buf, int(sizeof(buf)));
    return String(buf, std::size_t(std::max(0, n)));
}

int VisibleDlgCount()
{
    int n = 0;
    if (ekSupportedList)
        for (TekProvider *p : *ekSupportedList)
            if (p && p->DialogWnd && IsWindowVisible(p->DialogWnd->CtrlHandle))
                ++n;
    return n;
}

bool ControlExists(HWND Handle, const String &ClassName)
{
    for (HWND child = GetTopWindow(Handle); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (Lower(GetWndClassName(child)) == ClassName)
            return true;
        if (ControlExists(child, ClassName))
            return true;
    }
    return false;
}

void ClearMnuArray() { MnuArray.clear(); }

// ---------------------------------------------------------------------------
// The hook
// ---------------------------------------------------------------------------

bool AddSupportedForm(HWND Handle)
{
    TsSkinManager *m = DefaultManager;
    if (!Handle || !m || GetBoolMsg(Handle, EK_ISSKINNED) || FindFormInList(Handle))
        return false;
    TCustomForm *form = FindFormOnScreen(Handle);
    const String cls = GetWndClassName(Handle);
    if (cls == "TApplication" || cls == "TQRStandardPreview")
        return false;
    if (form) {
        // The provider's own strip over an MDI menu line is painted by it.
        if (form->Name() == "ekMDIIcons")
            return false;
        if (cls == "TMessageForm") {
            if (!m->SkinningRules.Contains(srStdDialogs))
                return false;
        } else {
            if (!m->SkinningRules.Contains(srStdForms))
                return false;
            if (form->Caption() == "Mgn" || form->Caption() == "Calculator")
                return false;
        }
        auto *provider = new TekProvider(form);
        if (ekSupportedList)
            ekSupportedList->push_back(provider);
        provider->InitForm(form);
        if (cls == "TMessageForm")
            provider->SkinProvider->MakeSkinMenu = false;
        return true;
    }
    if (!m->SkinningRules.Contains(srStdDialogs))
        return false;
    // While a skinned dialog shows, a further one is taken only when it has
    // a tool bar somewhere among its children, as the file dialogs do.
    if (VisibleDlgCount() > 0 && !ControlExists(Handle, "toolbarwindow32"))
        return false;
    auto *provider = new TekProvider(nullptr);
    if (ekSupportedList)
        ekSupportedList->push_back(provider);
    // A provider that wrapped nothing (a refused dialog, a window of another
    // class) holds nothing worth keeping: it goes at once.
    if (!provider->InitSkin(Handle) || !provider->DialogWnd)
        delete provider;
    return true;
}

namespace {

// A child window made in a skinned foreign dialog that shows: the dialog
// wraps it (with its other new children) before it first paints.
void OnCreateChild(const CREATESTRUCTA *Create)
{
    if (!Create || !(Create->style & WS_CHILD) || !Create->hwndParent)
        return;
    HWND root = GetAncestor(Create->hwndParent, GA_ROOT);
    if (!root || !IsWindowVisible(root))
        return;
    if (TekProvider *p = FindFormInList(root); p && p->DialogWnd)
        p->RequestRescan();
}

void OnCreateWnd(HWND Wnd, const CBT_CREATEWNDA *Create)
{
    if (GetWndClassName(Wnd) != "#32768") {
        OnCreateChild(Create ? Create->lpcs : nullptr);
        return;
    }
    if (GetBoolMsg(Wnd, EK_ISSKINNED))
        return;
    TsSkinManager *m = DefaultManager;
    if (!m)
        return;
    auto wnd = NewEkWnd<TekMnuWnd>(Wnd, nullptr, m, String("MAINMENU"), false);
    wnd->OnGone = &MenuWrapperGone;
    // The menu window owns its wrapper from now on.
    wnd->FreeWithWindow = true;
    MnuArray.push_back(wnd.release());
}

} // namespace

LRESULT CALLBACK SkinHookCBT(int Code, WPARAM WParam, LPARAM LParam)
{
    const LRESULT result = CallNextHookEx(HookCallback, Code, WParam, LParam);
    try {
        if (!Graveyard().empty())
            FreeGraveyard();
        if (Code == HCBT_CREATEWND)
            OnCreateWnd(reinterpret_cast<HWND>(WParam), reinterpret_cast<const CBT_CREATEWNDA *>(LParam));
        else if (Code == HCBT_ACTIVATE)
            AddSupportedForm(reinterpret_cast<HWND>(WParam));
    } catch (...) {
        HandleCallbackException(nullptr, std::current_exception());
    }
    return result;
}

namespace {

void Install()
{
    if (!ekSupportedList)
        ekSupportedList = std::make_unique<std::vector<TekProvider *>>();
    ekRescanChildren = &RescanChildren;
    HookCallback = SetWindowsHookExA(WH_CBT, SkinHookCBT, nullptr, GetCurrentThreadId());
}

void UnInstall()
{
    ClearMnuArray();
    if (HookCallback)
        UnhookWindowsHookEx(HookCallback);
    HookCallback = nullptr;
    FreeGraveyard();
    // The list is taken out first: a provider that goes away looks for its
    // place in ekSupportedList, which no longer holds it.
    // A form's provider belongs to its form, which may be freeing its
    // components right now (the manager among them): it stays with the form.
    if (auto list = std::move(ekSupportedList))
        for (TekProvider *provider : *list)
            if (!provider->Owner())
                delete provider;
}

} // namespace

bool InstallDialogHook()
{
    DialogHook.Install = &Install;
    DialogHook.UnInstall = &UnInstall;
    return true;
}
