// sUpDown: the skinned up-down control.
//
// TsUpDown is the framework's up-down (the native control does the clicking,
// the auto-repeat and the position) whose two arrow buttons are painted from
// the skin's scroll-button sections, or from ButtonSkin. It keeps no cached
// face: each WM_PAINT paints both buttons afresh through one temporary
// bitmap. It tracks which button is hot or pressed itself, and can dim a
// button that cannot move the position any further (ShowInaccessibility).
//
// It is also the tab scroller of the skinned tab and page controls. A page
// control paints it with its own skin manager: the page control's unit sets
// UpDownParentSkin, so that this unit needs nothing of the lists above it.
#pragma once
#include "ComCtrls.h"
#include "sConst.h"

class TsSkinManager;

enum TsDrawingState { dsDefault, dsPrevUp, dsNextUp, dsPrevDown, dsNextDown };
enum TsBtnKind { sbkTop, sbkLeft, sbkBottom, sbkRight };

// Set by an upper unit: true when Parent paints its up-downs with a manager
// of its own (Manager receives it, nullptr for none); false leaves the
// default manager and the parent's cached image to the up-down.
using TsUpDownParentSkin = bool (*)(TWinControl *Parent, TsSkinManager *&Manager);
extern TsUpDownParentSkin UpDownParentSkin;

// The end of the range a button moves the position toward: Max for the top
// and right buttons, Min for the left and bottom ones.
inline bool MovesTowardMax(TsBtnKind Kind) { return Kind == sbkTop || Kind == sbkRight; }

class TsUpDown : public TCustomUpDown {
public:
    DECLARE_CLASSNAME(TsUpDown)
    explicit TsUpDown(TComponent *AOwner);

    // ---- published
    // The section of the button faces; empty (or a section the skin lacks):
    // the scroll-button sections.
    const String &ButtonSkin() const { return buttonSkin_; }
    void SetButtonSkin(const String &Value);
    TsDisabledKind DisabledKind() const { return disabledKind_; }
    void SetDisabledKind(TsDisabledKind Value);
    // A button whose direction is at its limit is dimmed and never hot.
    bool ShowInaccessibility() const { return showInaccessibility_; }
    void SetShowInaccessibility(bool Value);

    TsDrawingState DrawingState() const { return drawingState_; }
    // Stores a changed state and repaints.
    void SetDrawingState(TsDrawingState Value);
    // The first button (top, or left when horizontal), control coordinates.
    TRect BtnRect() const;
    // The kinds of the first and second buttons by the orientation.
    TsBtnKind FirstKind() const { return Orientation() == udVertical ? sbkTop : sbkLeft; }
    TsBtnKind SecondKind() const { return Orientation() == udVertical ? sbkBottom : sbkRight; }
    // The position stands at the end toward which the button moves.
    bool AtLimit(TsBtnKind Kind) const;
    // Where the up-down lies in its parent's cached image (not ready without one).
    TCacheInfo GetParentCache() const;
    // Paints one button of Kind into Bmp (24 bits): the first kinds fill Bmp,
    // the second ones first give Bmp the rest of the control's height (or
    // width), so that an odd size goes to the second button.
    void DrawBtn(TBitmap *Bmp, TsBtnKind Kind);
    // The skin paints the buttons now: a default manager with an active skin
    // that has both scroll-button sections of the orientation.
    bool SkinPaints() const;

    void WndProc(TMessage &Message) override;

private:
    // The manager that paints the buttons, and whether the parent's cached
    // image is asked for (not under a parent that paints with its own manager).
    TsSkinManager *PaintManager(bool &AskParent) const;
    void PaintButtons(HDC DC);
    void HoverStep(TPoint P);
    void PressStep();
    void ReleaseStep(TPoint P);
    bool OnFirstButton(TPoint P) const { return BtnRect().Contains(P); }

    String buttonSkin_;
    TsDisabledKind disabledKind_ = {dkBlended};
    bool showInaccessibility_ = true;
    TsDrawingState drawingState_ = dsDefault;
    bool pressed_ = false;
};
