// sEdit: the skinned edit, and what the skinned edits share.
//
// A skinned edit keeps the standard edit window painting its client area,
// in colours taken from its skin section (the hot ones while it is focused
// or under the mouse); only its frame is copied from the cached face, whose
// border strips are laid over the window's border. A print is the same
// picture: the cached face's frame and the client area as the standard edit
// paints it (its text, its selection), so that a look put on the screen from
// prints (a size change, a skin switch, a fading form) is what the edit
// paints there.
//
// TsEditControl carries what every skinned edit-like control adds to the
// skinned-control base: the bound label beside it, kept visible, enabled
// and placed with the control, and the client colours of its section.
#pragma once
#include <windows.h>
#include <functional>
#include <memory>
#include "StdCtrls.h"
#include "sBoundLabelHolder.h"
#include "sCommonData.h"
#include "sPaintedControl.h"

// ---- Frame and text geometry ------------------------------------------------------------

// How wide the skinned frame is that covers an edit's border, on screen and
// in print alike: the border's own thickness (2 for a 3-D single border, 1
// for a flat one); an edit without border gets one pixel for each bevel cut
// that is not bvNone.
int EditFrameWidth(bool Bordered, bool Ctl3D, TBevelCut Inner, TBevelCut Outer);
// How far the edit's text lies inside its cached face, before the one pixel
// of margin: the border (Ctl3D + 1 when bordered) and, when a bevel is drawn
// (BevelKind not bkNone), one pixel for each bevel cut that is not bvNone.
int EditTextInset(bool Bordered, bool Ctl3D, TBevelKind Kind, TBevelCut Inner, TBevelCut Outer);
// The characters an edit shows for Text: Text itself, or PasswordChar once
// for each character.
String EditShownText(const String &Text, char PasswordChar);

template <class TEditClass> int EditFrameWidthOf(TEditClass *Edit)
{
    return EditFrameWidth(Edit->BorderStyle() != bsNone, Edit->Ctl3D(), Edit->BevelInner(), Edit->BevelOuter());
}

namespace edit_detail {

// The DC of a whole window (non-client area included), its state saved and
// given back, released at the end of the scope.
class TNonClientDC {
public:
    explicit TNonClientDC(HWND Wnd);
    ~TNonClientDC();
    TNonClientDC(const TNonClientDC &) = delete;
    TNonClientDC &operator=(const TNonClientDC &) = delete;
    HDC Handle() const { return dc_; }

private:
    HWND wnd_;
    HDC dc_;
    int saved_ = 0;
};

// The window's own border is thinner than a frame Width pixels wide (an edit
// without border, or one that draws its border inside its client area): the
// frame covers part of the client area.
bool FrameOverClient(HWND Wnd, int Width);
// The window's frame painted again through WM_NCPAINT.
void RepaintFrame(TWinControl *Control);
// The control takes its section's colour and first font colour, the hot
// ones when Hot, each unless it keeps its own; only a differing value is set.
void TakeClientColors(TsCommonData *SkinData, bool Hot);
// The standard edit's client area printed into DC at its place in the
// window (DC addresses the whole window), as the window paints it on the
// screen: its background, its text and its selection. The edit paints into a
// picture of its own first (TClientPaint): a system control clips its
// painting to its client rectangle in device coordinates, which a DC with a
// moved origin would not show.
void PrintStandardClient(HWND Wnd, HDC DC);
// A WM_PAINT of the standard edit, sent without a DC, made in one copy
// (TClientPaint): its client area as the window paints it (background,
// text, selection) through WM_PRINTCLIENT, then Over(DC), when given, DC
// addressing the whole window, for what the control lays over the client
// area (a frame reaching into it, a button), and the picture onto the
// window. The window never shows its background without its text, and a
// look put on the screen before (the control's print) shows until the copy
// replaces it.
void PaintClientInOneCopy(HWND Wnd, const std::function<void(HDC)> &Over);
// The standard single-line edit takes the focus with its drawing held: it
// would paint itself on the screen at once, in two steps (background, then
// text) and in the colours it had before the focus, while the skinned edit
// paints its focused look in one copy a moment later. Native is the
// standard window's own handling of WM_SETFOCUS.
void TakeFocusQuietly(HWND Wnd, const std::function<void()> &Native);

} // namespace edit_detail

// What a skinned edit-like control adds to its skinned base (TBase is a
// TsSkinnedControl or TsPaintedControl of a framework control): the bound
// label and its upkeep, whether the control is skinned or not.
template <class TBase> class TsEditControl : public TBase {
    using Inherited = TBase;

public:
    TsEditControl(TComponent *AOwner, int Category, const char *Section = "")
        : Inherited(AOwner, Category, Section), boundLabel_(this, this->SkinData())
    {
    }
    // The label goes before the skin state it reads.
    ~TsEditControl() override { boundLabel_.Release(); }

    // The caption label beside the control.
    TsBoundLabel *BoundLabel() const { return boundLabel_.Get(); }

    void WndProc(TMessage &Message) override
    {
        Inherited::WndProc(Message);
        boundLabel_.Follow(Message);
    }

protected:
    // A skinned single-line edit on the screen takes the focus quietly
    // (TakeFocusQuietly): its follow-up of WM_SETFOCUS shows the focused look.
    void DefWndProc(TMessage &Message) override
    {
        if constexpr (std::is_base_of_v<TCustomEdit, TBase>) {
            if (Message.Msg == WM_SETFOCUS && this->HandleAllocated() && ControlIsReady(this) &&
                this->SkinData()->Skinned(true) && IsWindowVisible(this->WindowHandle()) &&
                !(GetWindowLongPtrA(this->WindowHandle(), GWL_STYLE) & ES_MULTILINE)) {
                edit_detail::TakeFocusQuietly(this->WindowHandle(), [&] { Inherited::DefWndProc(Message); });
                return;
            }
        }
        Inherited::DefWndProc(Message);
    }

private:
    TsBoundLabelHolder boundLabel_;
};

// ---- TsEdit ----------------------------------------------------------------------------

class TsEdit : public TsEditControl<TsPaintedControl<TEdit>> {
    using Inherited = TsEditControl<TsPaintedControl<TEdit>>;

public:
    DECLARE_CLASSNAME(TsEdit)
    explicit TsEdit(TComponent *AOwner);

    // The skinned frame over the window's border: the cache's border strips
    // (EditFrameWidthOf wide) copied onto the window's DC. Nothing while
    // painting is held.
    void PaintBorder();
    // The text into the cache, in the section's font colours.
    virtual void PaintText();

protected:
    bool SkinCommand(TMessage &Message) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;
    void PaintContent() override { PaintText(); }
    // The frame's corners show the parent's background as it is now.
    void AfterCacheReady() override { UpdateCorners(SkinData(), 0); }
    void SkinChanged(int Command) override;
    // The edit held its painting; the standard window and the frame paint.
    bool WaitsForParent() override { return SkinData()->FUpdating; }
    void ParentUpdated() override;

private:
    // The cached face, then the standard edit's client area printed into DC
    // inside the frame, as a paint draws them.
    void Print(TMessage &Message);
    // The face and the frame shown again after a change of state.
    void ShowState();
};
