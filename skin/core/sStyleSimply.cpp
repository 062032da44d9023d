#include "sStyleSimply.h"

#include <shellapi.h>
#include <algorithm>
#include <exception>
#include <memory>
#include "Forms.h"
#include "IniFiles.h"
#include "ekUtils.h"
#include "sCommonData.h"
#include "sDrawingHold.h"
#include "sSkinManager.h"
#include "sVclUtils.h"

bool aSkinChanging = false;
bool aSkinRemoving = false;
String GlobalSectionName;

// ---------------------------------------------------------------------------
// Answer slots
// ---------------------------------------------------------------------------

TCacheInfo GlobalCacheInfo;
TColor ParentCenterColor = clFuchsia;

// ---------------------------------------------------------------------------
// The program's icons
// ---------------------------------------------------------------------------

namespace {

// Both icons of the program file, asked for once.
struct ProgramIcons {
    std::unique_ptr<TIcon> small;
    std::unique_ptr<TIcon> large;
    ProgramIcons()
    {
        const String exe = Application ? Application->ExeName() : String();
        small.reset(GetIconForFile(exe, SHGFI_SMALLICON));
        large.reset(GetIconForFile(exe, SHGFI_LARGEICON));
    }
};

const ProgramIcons &Icons()
{
    static const ProgramIcons icons;
    return icons;
}

} // namespace

TIcon *AppIcon() { return Icons().small.get(); }
TIcon *AppIconLarge() { return Icons().large.get(); }

// ---------------------------------------------------------------------------
// Skinned forms and broadcasts
// ---------------------------------------------------------------------------

// The framework frees the application, and with it the forms and their skin
// managers, while statics are being destroyed; a manager on its way out still
// broadcasts to the skinned forms and ends their redraw locks. So the lists
// below are never destroyed: they stay whole whatever order the statics go in.
std::vector<TCustomForm *> &HookedComponents = *new std::vector<TCustomForm *>;
void (*UpdateRgnHook)(TObject *Provider, bool Repaint) = nullptr;

namespace {

// How many redraw locks each locked form holds.
std::vector<std::pair<TCustomForm *, int>> &lockDepths = *new std::vector<std::pair<TCustomForm *, int>>;

std::vector<std::pair<TCustomForm *, int>>::iterator FindLock(TCustomForm *Form)
{
    return std::find_if(lockDepths.begin(), lockDepths.end(), [Form](const auto &e) { return e.first == Form; });
}

} // namespace

void IntSkinForm(TCustomForm *Form)
{
    if (Form && std::find(HookedComponents.begin(), HookedComponents.end(), Form) == HookedComponents.end())
        HookedComponents.push_back(Form);
}

void IntUnSkinForm(TCustomForm *Form)
{
    auto it = std::find(HookedComponents.begin(), HookedComponents.end(), Form);
    if (it != HookedComponents.end()) {
        *it = HookedComponents.back();
        HookedComponents.pop_back();
    }
    if (auto lock = FindLock(Form); lock != lockDepths.end())
        lockDepths.erase(lock);
}

void SkinForm(TCustomForm *) {}

void UnSkinForm(TCustomForm *) {}

namespace {

// A form, its control tree and, for an MDI main form, its client window.
void SendToForm(TCustomForm *Form, const TMessage &Message)
{
    DeliverMessageReporting(Form, Message);
    TMessage m{Message.Msg, Message.WParam, Message.LParam, 0};
    VornicBroadCast(Form, m);
    if (Form->FormStyle() == fsMDIForm && Form->ClientHandle())
        SendMessageA(Form->ClientHandle(), Message.Msg, Message.WParam, Message.LParam);
}

} // namespace

void AppBroadCastS(TMessage &Message)
{
    if (Application) {
        // From the last component to the first; the count is read again at
        // every step, as a receiver may free forms.
        for (int i = Application->ComponentCount() - 1; i >= 0 && i < Application->ComponentCount(); --i) {
            auto *form = dynamic_cast<TCustomForm *>(Application->Components(i));
            if (!form || form->FormStyle() == fsMDIChild || Destroying(form) ||
                form->ComponentState().Contains(csLoading))
                continue;
            // A form that answers for itself (it has a skin provider) is
            // reached through the list of skinned forms below.
            if (GetBoolMsg(form, EK_ISSKINNED))
                continue;
            SendToForm(form, Message);
        }
    }
    SendToHooked(Message);
}

void SendToHooked(TMessage &Message)
{
    for (std::size_t i = 0; i < HookedComponents.size(); ++i) {
        TCustomForm *form = HookedComponents[i];
        if (form && !Destroying(form))
            SendToForm(form, Message);
    }
}

namespace {

// The skin provider of a form that uses Manager, else nullptr.
TObject *ProviderUsing(TCustomForm *Form, TsSkinManager *Manager)
{
    auto *provider = reinterpret_cast<TObject *>(SendAMessage(Form, EK_GETPROVIDER, 0));
    TsCommonData *data = SkinDataOf(provider);
    return data && data->GetSkinManager() == Manager ? provider : nullptr;
}

// Calls Visit(form, provider) for each visible top-level form of
// HookedComponents whose provider uses Manager.
template <typename F> void ForEachLockable(TsSkinManager *Manager, F Visit)
{
    for (std::size_t i = 0; i < HookedComponents.size(); ++i) {
        TCustomForm *form = HookedComponents[i];
        if (!form || Destroying(form) || form->FormStyle() == fsMDIChild || form->Parent() || !form->Visible() ||
            !form->HandleAllocated())
            continue;
        if (TObject *provider = ProviderUsing(form, Manager))
            Visit(form, provider);
    }
}

bool BeforeVista() { return OSVersionInfo.dwMajorVersion < 6; }

} // namespace

void LockForms(TsSkinManager *Manager)
{
    ForEachLockable(Manager, [](TCustomForm *Form, TObject *) {
        auto lock = FindLock(Form);
        if (lock != lockDepths.end()) {
            ++lock->second;
            return;
        }
        lockDepths.emplace_back(Form, 1);
        // Adopted by the end of the lock (EndLock).
        HoldDrawing(Form->WindowHandle());
    });
}

namespace {

// How the redraw lock ends: drawing simply switched on again; with the new
// look shown and the region rebuilt; or, cut short by an exception, with each
// form marked for a whole repaint.
enum class TLockEnd { Plain, Repaint, Refresh };

void EndLock(TsSkinManager *Manager, TLockEnd How)
{
    // Every form draws again, whatever showing the look of one throws; the
    // first failure goes on once every form is done.
    std::exception_ptr failure;
    ForEachLockable(Manager, [Manager, How, &failure](TCustomForm *Form, TObject *Provider) {
        bool locked = false;
        if (auto lock = FindLock(Form); lock != lockDepths.end()) {
            if (--lock->second > 0)
                return;
            lockDepths.erase(lock);
            locked = true;
        }
        HWND wnd = Form->WindowHandle();
        // The lock's hold is taken over; a form the lock did not hold (it
        // became one to lock meanwhile) is held for its new look here.
        if (!locked)
            HoldDrawing(wnd);
        TDrawingHold held(wnd, TDrawingHold::TAdopt{});
        if (How != TLockEnd::Repaint) {
            if (How == TLockEnd::Refresh)
                held.Abandon();
            return;
        }
        try {
            // The fade runs in a window of its own laid over the form. Without
            // frames to show (the fade time is 0 from Vista on) that window would
            // only stand over the form until its first paint reached the screen
            // -- black on a system that shows a new window before it is drawn --
            // and then uncover the form in its old look. The new look goes onto
            // the form itself instead, whole, once it draws again.
            const TekSkinChanging *animation = Manager ? Manager->AnimEffects()->SkinChanging() : nullptr;
            const int fadeTime = animation && BeforeVista() ? animation->Time() : 0;
            const bool fade = animation && animation->Active() && AnimShowControlHook && fadeTime / 8 > 0;
            if (fade)
                AnimShowControlHook(Form, fadeTime);
            // The form's windows repaint one after another once it draws again,
            // and the system may put the form's picture on screen between two of
            // those repaints (a region change does): the whole new look, painted
            // off screen while the form is still held, goes onto it first.
            const bool lookOn = !fade && ShowLookAtOnceHook;
            if (lookOn) {
                ShowLookAtOnceHook(Form);
                held.Dismiss();
            } else {
                held.Release();
            }
            if (BeforeVista())
                SetWindowRgn(wnd, nullptr, FALSE);
            if (UpdateRgnHook)
                UpdateRgnHook(Provider, true);
            // The whole look was painted from the form and its windows a moment
            // ago, with their drawing held (which left nothing of them to
            // paint): only what the new region uncovered is painted now. After
            // a fade every window paints itself.
            RedrawWindow(wnd, nullptr, nullptr,
                         (lookOn ? 0 : RDW_INVALIDATE) | RDW_NOERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
            held.Abandon();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

void UnLockForms(TsSkinManager *Manager, bool Repaint) { EndLock(Manager, Repaint ? TLockEnd::Repaint : TLockEnd::Plain); }

TsRedrawLock::TsRedrawLock(TsSkinManager *Manager) : manager_(Manager), exceptions_(std::uncaught_exceptions())
{
    LockForms(Manager);
}

TsRedrawLock::~TsRedrawLock()
{
    if (!manager_)
        return;
    // Left by an exception, the forms' look is whatever the work under the
    // lock got to: each is repainted whole.
    try {
        EndLock(manager_, std::uncaught_exceptions() > exceptions_ ? TLockEnd::Refresh : TLockEnd::Plain);
    } catch (...) {
        if (Application)
            Application->HandleException(nullptr);
    }
}

void TsRedrawLock::Release(bool Repaint)
{
    TsSkinManager *m = manager_;
    manager_ = nullptr;
    if (m)
        UnLockForms(m, Repaint);
}
