// ekSBUtils_Mdi: the wrapper of an MDI main form's client window. The client
// area and its frame are copied from the form's cached image (where the
// form's skin provider painted the MDI area), the client window's scroll bars
// are skinned, and they follow the system's own MDI scrolling.
#pragma once
#include <windows.h>
#include "ekSBUtils.h"

class TCustomForm;
class TsSkinProvider;

class TekMDIWnd : public TekBaseWnd {
public:
    DECLARE_CLASSNAME(TekMDIWnd)
    // Made on the form's client window with no skin state of its own given:
    // the wrapper's own state serves the scroll bars only.
    using TekBaseWnd::TekBaseWnd;
    ~TekMDIWnd() override;
    void ekWndProc(TMessage &Message) override;

    // Set by the creator after construction.
    TCustomForm *Form = nullptr;
    TsCommonData *FormSkinData = nullptr; // the provider's: its cache holds the painted form
    TsSkinProvider *Provider = nullptr;
    // The provider's flag that is set while the form is shown with the show
    // animation (nullptr: never); the client area is left alone meanwhile.
    const bool *ShowAnimating = nullptr;

    // The client area from the form's image into DC (which addresses the
    // client area, or the whole window when printing).
    void PaintClientArea(HDC DC, bool Print);
    // The client window's frame from the form's image, its top-left corner at
    // At of DC (the window DC: 0, 0).
    void PaintClientFrame(HDC DC, const TPoint &At);

    // The client window's frame is skinned: the form's skin is in force and
    // both MDI switches are on.
    bool SkinnedWall() const;
    // The form's active child is maximized: it covers the client area.
    bool MaximizedChild() const;

private:
    // The client window's place in the form's window and its frame width.
    struct TClientPlace {
        TRect InForm;   // window rectangle relative to the form's window rectangle
        int Frame = 0;  // width of the client window's own frame
    };
    TClientPlace ClientPlace() const;
    // Where the client window lies in the form's client area, as a print of
    // the form (its DC addressing that area) puts it.
    TPoint PrintOrigin() const;
    void WMPaint(TMessage &Message);
    void AfterScroll(TMessage &Message);
};
