// The skin provider's life cycle, its published properties, the helpers that
// find a form's provider and measure windows, and the provider's class as form
// descriptions name it.
#include "sSkinProvider.h"

#include <commctrl.h>
#include "Menus.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "ekSBUtils.h"
#include "ekUtils.h"
#include "sDrawingHold.h"
#include "sMDIForm.h"
#include "sSkinManager.h"
#include "sSkinProvider_Internal.h"
#include "sStoreUtils.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"
#include "sVclUtils_Painting.h"

// Attaches a skin provider to its form and keeps the two in step until either is destroyed. The
// constructor finds the form and hooks its window procedure, and PrepareForm, run from
// AfterConstruction and again from Loaded, adds the system menu and the MDI hook once a skin is
// active. A null Form marks a provider that is inert or has outlived its form, and most of the
// code tests it first. MDISkinProvider is shared by the providers, so that an MDI child can mark
// the main form's frame for repainting. Paired holds stop drawing during larger changes.
bool ChildMaxPending = false;
TsSkinProvider *MaxChildProvider = nullptr;
TForm *MDIIconsForm = nullptr;

// The order of the tests matters: the form is looked at only once the provider itself is known to
// exist and not to be in destruction. A provider whose Form was cleared, as a duplicate or by
// FormGone, counts as unusable.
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
    // The search starts at the owner itself and climbs the owner chain, so a provider owned by a
    // component inside a form still reaches that form. The nearest form wins.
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
                // Clearing Form is what makes the duplicate inert: the constructor returns below
                // before hooking anything, PrepareForm does nothing, and the destructor skips its
                // work on the form.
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
    // The form can go before the provider does. This event lets FormGone drop the pointer in time,
    // so that the destructor does not use a dead form.
    hook_.OnControlDestroyed = TControlHook::TControlDestroyedEvent(this, &TsSkinProvider::FormGone);
    IntSkinForm(Form);
    FormActive = true;
}

TsSkinProvider::~TsSkinProvider()
{
    // The wrappers refer to the skin state and the form: they go first.
    ListSW.reset();
    Adapter.reset();
    // After FormGone the form is already unskinned and Form is null, so this block does not run a
    // second time for it.
    if (!Designing() && Form) {
        IntUnSkinForm(Form);
        hook_.Remove();
        // A child with a menu also affects the main form's frame. Its background and line count
        // are invalidated before the paint message is sent, so that the repaint does not use the
        // old values.
        if (Form->FormStyle() == fsMDIChild && Form->Menu() && ProviderUsable(MDISkinProvider)) {
            MDISkinProvider->SkinData()->BGChanged = true;
            MDISkinProvider->LinesCount = -1;
            SendToForm(MDISkinProvider, WM_NCPAINT);
        }
        if (MDISkinProvider == this) {
            MDIForm.reset();
            MDISkinProvider = nullptr;
        }
        // A null region gives the window back its plain rectangular shape. The handle test comes
        // before WindowHandle, which would otherwise create a window just to reset it.
        if (HaveBorder(this) && Form->HandleAllocated() && !FormDestroying())
            SetWindowRgn(Form->WindowHandle(), nullptr, TRUE);
    }
    if (MaxChildProvider == this)
        MaxChildProvider = nullptr;
    // Repeated outside the block above because that block is skipped at design time and when Form
    // is null, and the global must not keep pointing at a freed provider.
    if (MDISkinProvider == this)
        MDISkinProvider = nullptr;
    // The icon form paints from this provider's image.
    FreeMDIIconsForm(this);
}

// Covers a provider created in code, for which Loaded is not called. One read from a form
// description can pass through PrepareForm twice, which that method allows for.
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
        // Pending messages are handled before the MDI client is connected, so other handlers may
        // run in the middle of this call.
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
    // From here on ProviderUsable is false, and FormCreating and FormDestroying both answer true.
    Form = nullptr;
}

// No form counts as still being created, so callers that wait for a finished form hold back.
bool TsSkinProvider::FormCreating() const
{
    return !Form || Form->FormState().Contains(fsCreating) || Loading(Form);
}

bool TsSkinProvider::FormDestroying() const { return !Form || Destroying(Form); }

// May run more than once: the menu is made only while SystemMenu is null, and NeedHookMDI is
// cleared on its first use with an active skin.
void TsSkinProvider::PrepareForm()
{
    TsSkinManager *m = Manager();
    if (!m || !Form)
        return;
    skinData_->Loaded();
    if (!SystemMenu) {
        // The menu takes its Provider from its owner, so it must be owned by this object. Its Form
        // is not set by the constructor and has to be assigned before UpdateItems, which returns
        // at once without it.
        SystemMenu = new TsSystemMenu(this);
        SystemMenu->Form = Form;
        SystemMenu->UpdateItems();
    }
    if (m->SkinData->Active && Form->FormStyle() != fsMDIChild)
        SetSysMenuStyle(Form, false);
    if (NeedHookMDI && m->SkinData->Active) {
        // Cleared whatever the form's style, so a form that is not an MDI main form at this moment
        // is not hooked by a later call either.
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
    // The colour waits until form and provider are both loaded, and a custom colour is left alone.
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
        // The first manager to appear is adopted; one inserted later does not replace it.
        if (Operation == opInsert && !skinData_->SkinManager())
            skinData_->SetSkinManager(m);
        else if (Operation == opRemove && skinData_->SkinManager() == m)
            skinData_->ForgetSkinManager();
        return;
    }
    if (auto *w = WinControlOf(AComponent))
        if (Operation == opInsert && Adapter && Adapter->IsControlSupported(w))
            Adapter->AddNewItem(w);
}

// ---------------------------------------------------------------------------
// Published properties
// ---------------------------------------------------------------------------

namespace {
// The background is marked stale even for a hidden form, which gets no paint message now and is
// redrawn from fresh data when it next paints.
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
    // The global colour goes only to a skinned form without a custom colour. In the other cases, a
    // custom colour included, the form is set to clBtnFace.
    if (skinData_->Skinned() && Value && !skinData_->CustomColor())
        Form->SetColor(m->GetGlobalColor());
    else
        Form->SetColor(clBtnFace);
}

// Climbs to the nearest owning form and asks its window for the provider by message. The handle is
// checked first, so a form without a window gives null instead of having one created; an answer of
// 0 is null too.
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

// An MDI child counts as bordered even with bsNone. The provider must not be null, though its Form
// may be.
bool HaveBorder(const TsSkinProvider *Provider)
{
    return Provider->Form &&
           (Provider->Form->BorderStyle() != bsNone || Provider->Form->FormStyle() == fsMDIChild);
}

// Takes two holds, one on the skin data and one on the window, and for an MDI child optionally the
// same two on the main form. Each call needs a matching PermitDrawing with the same MDIChildToo,
// or the main form's holds are left unbalanced.
void ForbidDrawing(TsSkinProvider *Provider, bool MDIChildToo)
{
    Provider->SkinData()->BeginUpdate();
    HoldDrawing(FormWnd(Provider));
    if (MDIChildToo && Provider->Form->FormStyle() == fsMDIChild && MDISkinProvider) {
        MDISkinProvider->SkinData()->BeginUpdate();
        HoldDrawing(FormWnd(MDISkinProvider));
    }
}

namespace {
// PermitDrawing; Abandoned: what was done under the holds was cut short, and
// the forms repaint whole once they draw.
void EndForbidding(TsSkinProvider *Provider, bool MDIChildToo, bool MainDraws, bool Abandoned)
{
    // The skin data leaves its update before the window may draw again.
    Provider->SkinData()->EndUpdate();
    EndDrawingHold(FormWnd(Provider), Abandoned);
    if (MDIChildToo && Provider->Form->FormStyle() == fsMDIChild && MDISkinProvider) {
        MDISkinProvider->SkinData()->EndUpdate();
        // (Else the hold on the main form is handed to whoever draws it.)
        if (MainDraws)
            EndDrawingHold(FormWnd(MDISkinProvider), Abandoned);
    }
}
} // namespace

void PermitDrawing(TsSkinProvider *Provider, bool MDIChildToo, bool MainDraws)
{
    EndForbidding(Provider, MDIChildToo, MainDraws, false);
}

// Remembers how many exceptions are in flight, so that the destructor can tell a new one from one
// already unwinding. Made during unwinding with a count of 1, the object ends normally if the
// count is still 1, and as abandoned if it is 2.
TForbiddenDrawing::TForbiddenDrawing(TsSkinProvider *Provider, bool MDIChildToo)
    : provider_(Provider), mdiChildToo_(MDIChildToo), exceptions_(std::uncaught_exceptions())
{
    ForbidDrawing(provider_, mdiChildToo_);
}

TForbiddenDrawing::~TForbiddenDrawing()
{
    // The exchange empties provider_, so the holds end exactly once: after Permit the destructor
    // finds null and does nothing.
    if (TsSkinProvider *own = std::exchange(provider_, nullptr))
        EndForbidding(own, mdiChildToo_, true, std::uncaught_exceptions() > exceptions_);
}

// Ends the holds early, as work that was completed. With MainDraws false the main form's window
// hold stays in place for the caller to pass on; a second call has no effect.
void TForbiddenDrawing::Permit(bool MainDraws)
{
    if (TsSkinProvider *p = std::exchange(provider_, nullptr))
        PermitDrawing(p, mdiChildToo_, MainDraws);
}

namespace {
// A window's bounds on screen, or its client area; empty for no window.
RECT WindowBounds(HWND Handle)
{
    // Zeroed beforehand, so a failed call yields an empty rectangle and a size of 0 rather than
    // stray values.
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

// The design-time handler, reached from the library's lower units.
static const bool DesignHandlerSet = [] {
    // Installed during static initialisation, so lower units can call it without depending on this
    // class. A component that is not a skin provider is ignored.
    DesignHandlerHook = [](TComponent *Provider, TMessage &Message) {
        if (auto *p = dynamic_cast<TsSkinProvider *>(Provider))
            p->DsgnWndProc(Message);
    };
    return true;
}();

// ---------------------------------------------------------------------------
// Published properties of the form description
// ---------------------------------------------------------------------------

static const auto RegisteredGripMode = RegisterEnum<TsGripMode>("TsGripMode", {"gmNone", "gmRightBottom"});
static const auto RegisteredResizeMode = RegisterEnum<TsResizeMode>("TsResizeMode", {"rmStandard", "rmBorder"});

// Statics in one file are initialised from top to bottom, so both enumerations above are
// registered before the class that uses them. Properties whose change must repaint the frame, such
// as GripMode, go through a Set method, while ones such as ScreenSnap name the same member for
// reading and writing.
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
        .Range(0, MaxControlExtent)
        .Bool("ShowAppIcon", &TsSkinProvider::ShowAppIcon, &TsSkinProvider::SetShowAppIcon, true)
        .Object("TitleButtons", &TsSkinProvider::TitleButtons, &TsSkinProvider::SetTitleButtons)
        .Object("TitleIcon", &TsSkinProvider::TitleIcon, &TsSkinProvider::SetTitleIcon)
        .String("TitleSkin", &TsSkinProvider::TitleSkin, &TsSkinProvider::SetTitleSkin)
        .Bool("UseGlobalColor", &TsSkinProvider::UseGlobalColor, &TsSkinProvider::SetUseGlobalColor, true)
        .Event("OnSkinItem", &TsSkinProvider::OnSkinItem);
