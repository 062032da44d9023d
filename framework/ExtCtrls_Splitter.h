// ExtCtrls: the splitter.
//
// A windowless bar between aligned controls: dragged with the left button,
// it resizes the control it is aligned against (the neighbour before it in
// the alignment: left of an alLeft splitter, right of an alRight one, and
// so on), between MinSize and what the parent leaves after its other
// aligned controls. With rsUpdate the neighbour follows the mouse; with
// rsPattern (and rsLine) an inverted line shows where the splitter will
// land and the neighbour is resized at the release. With AutoSnap a drag
// below MinSize collapses the neighbour to zero.
//
// A splitter keeps its thickness when its alignment turns from one axis to
// the other (alLeft to alTop, say): the thickness is the smaller side of the
// bounds the program last gave it, so a bar six pixels wide on the left is
// six pixels high at the top, whatever height the left alignment had
// stretched it to. A form description is read as it stands.
#pragma once
#include "Controls.h"

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };

using TCanResizeSplitEvent = TEvent<void(TObject *Sender, int &NewSize, bool &Accept)>;

class TSplitter : public TGraphicControl {
public:
    DECLARE_CLASSNAME(TSplitter)
    explicit TSplitter(TComponent *AOwner);
    ~TSplitter() override;

    bool AutoSnap() const { return autoSnap_; }
    void SetAutoSnap(bool Value) { autoSnap_ = Value; }
    bool Beveled() const { return beveled_; }
    void SetBeveled(bool Value);
    int MinSize() const { return minSize_; }
    void SetMinSize(int Value) { minSize_ = Value < 1 ? 1 : Value; }
    TResizeStyle ResizeStyle() const { return resizeStyle_; }
    void SetResizeStyle(TResizeStyle Value) { resizeStyle_ = Value; }
    // The splitter's cursor follows its alignment (set by the layout); laid
    // out on the other axis than before, it keeps its thickness.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    // Asked before each new size: NewSize may be changed, Accept cleared.
    TCanResizeSplitEvent OnCanResize;
    // The neighbour's size changed by a drag.
    TNotifyEvent OnMoved;
    // Replaces the splitter's own painting.
    TNotifyEvent OnPaint;

    // The control a drag would resize now (nullptr when none): a visible
    // control aligned like the splitter that touches its near side; a
    // collapsed one counts as one pixel thick.
    TControl *FindResizeControl() const;
    // The control being resized while a drag runs.
    TControl *ResizeControl() const { return control_; }
    // Where the dragged splitter would put the neighbour's size now.
    int NewSize() const { return newSize_; }

    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Dispatch(TMessage &Message) override;

protected:
    // OnCanResize; then AutoSnap turns a size at MinSize or less into 0.
    virtual bool DoCanResize(int &NewSize);
    // The inverted line at the splitter's would-be place (drawn twice it is gone).
    void DrawLine();

private:
    bool Horizontal() const { return Align() == alTop || Align() == alBottom; }
    // 1 for a bar between controls side by side (alLeft, alRight), 2 for one
    // between controls one above the other (alTop, alBottom), 0 otherwise.
    int Axis() const;
    // The neighbour's size for a drag to (X, Y); the drag's offset is kept
    // in split_ for the line.
    void UpdateSize(int X, int Y);
    void CalcSplitSize(int X, int Y, int &NewSize, int &Split);
    void UpdateControlSize();
    void StopSizing();
    void ReleaseLineDC();

    // The thickness the program gave the splitter, and the axis it was on
    // then (0: none yet, or read from a form description).
    int givenThickness_ = 0;
    int givenAxis_ = 0;
    bool autoSnap_ = true;
    bool beveled_ = false;
    int minSize_ = 30;
    TResizeStyle resizeStyle_ = rsPattern;
    TControl *control_ = nullptr;
    TPoint downPos_;
    int maxSize_ = 0;
    int newSize_ = 0;
    int oldSize_ = -1;
    int split_ = 0;
    bool lineVisible_ = false;
    HDC lineDC_ = nullptr;
    HWND lineWnd_ = nullptr;
    HBRUSH brush_ = nullptr;
    HBRUSH prevBrush_ = nullptr;
};
