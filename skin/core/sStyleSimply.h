// sStyleSimply: the application-wide state of the skin library that every
// unit shares, and the record of the loaded skin's global data; the list of
// skinned forms, the broadcasts to all forms and the redraw lock around a
// skin change.
#pragma once
#include <vector>
#include "Graphics.h"
#include "Messages.h"
#include "System.h"
#include "sConst.h"

class TCustomForm;
class TIcon;
class TsSkinManager;

// True while a skin loads (set and cleared by the skin manager).
extern bool aSkinChanging;
// True while the skin manager removes a skin.
extern bool aSkinRemoving;
// The section named by the last "section changed" notice.
extern String GlobalSectionName;

// Global data of the loaded skin, part of the skin its manager owns, filled
// from the GLOBALINFO section of the skin's options.
struct TsSkinData {
    // Folder of the skin's files, with a trailing backslash; empty for a stored skin.
    String SkinPath;
    // The skin's data are complete and may be read.
    bool Active = false;
    double Version = 0;
    String Author;
    String Description;
    // SHADOW1COLOR, SHADOW1OFFSET, SHADOW1BLUR, SHADOW1TRANSPARENCY.
    TsShadowData Shadow1;
    TColor BorderColor = 0;
    // Spacing of the title-bar buttons.
    int BISpacing = 0;
};

// ---------------------------------------------------------------------------
// Answer slots of the library's questions
// ---------------------------------------------------------------------------
// A sender resets the slot, sends, and reads the slot straight after; the
// value is valid only until the next send (UI thread only).

// Filled by the receiver of EK_GETCACHE: its cached image and the offset of
// its client area in it.
extern TCacheInfo GlobalCacheInfo;
// Filled by the receiver of EK_GETBGCOLOR: the colour of its background's
// centre; 0xFF00FF while unset.
extern TColor ParentCenterColor;

// ---------------------------------------------------------------------------
// The program's icons
// ---------------------------------------------------------------------------

// The program file's small and large icons, loaded on first use and kept
// until the program ends; nullptr when the file has none.
TIcon *AppIcon();
TIcon *AppIconLarge();

// ---------------------------------------------------------------------------
// Skinned forms and broadcasts
// ---------------------------------------------------------------------------

// The forms that carry a skin provider, in the order they were added: the
// broadcasts and the redraw lock visit them besides the application's forms.
extern std::vector<TCustomForm *> &HookedComponents;

// Adds a form to HookedComponents (a form already there is not added again).
void IntSkinForm(TCustomForm *Form);
// Removes a form from HookedComponents: the last entry takes its slot.
void IntUnSkinForm(TCustomForm *Form);
// Nothing: a form is skinned by the provider it carries (IntSkinForm).
void SkinForm(TCustomForm *Form);
void UnSkinForm(TCustomForm *Form);

// Sends Message to every form of the application and down each form's
// control tree, every form once: forms that answer EK_ISSKINNED themselves
// (those with a skin provider) through SendToHooked, the others directly.
// Forms being destroyed or loading and MDI children are skipped; an MDI main
// form's client window gets the message too.
void AppBroadCastS(TMessage &Message);
// Sends Message to every form of HookedComponents and down its control tree.
void SendToHooked(TMessage &Message);

// Switches drawing off on the visible top-level forms of HookedComponents
// whose skin provider uses Manager. Locks nest: a form locked twice draws
// again only at the second UnLockForms.
void LockForms(TsSkinManager *Manager);
// Switches drawing on again on the same selection of forms. With Repaint the
// form is shown with the skin-change animation when the manager has one, its
// region is rebuilt and it is redrawn with all its children. Every form draws
// again whatever the look of one throws; the first exception goes on after.
void UnLockForms(TsSkinManager *Manager, bool Repaint = true);

// Holds the redraw lock of a manager's forms for a scope. Release ends it
// (with or without the repaint); a lock not released by then ends without a
// repaint when the scope is left, and when it is left by an exception, with
// each form marked for a whole repaint.
class TsRedrawLock {
public:
    explicit TsRedrawLock(TsSkinManager *Manager);
    ~TsRedrawLock();
    TsRedrawLock(const TsRedrawLock &) = delete;
    TsRedrawLock &operator=(const TsRedrawLock &) = delete;
    void Release(bool Repaint);

private:
    TsSkinManager *manager_;
    int exceptions_;
};

// Has a form's skin provider rebuild the form's window region (set by the
// skin provider's unit; nullptr while no provider exists).
extern void (*UpdateRgnHook)(TObject *Provider, bool Repaint);
