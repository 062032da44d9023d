// Forms: the scrolling windowed control and the scroll box.
//
// TScrollingWinControl keeps its children on a plane larger than its client
// area and shows part of it: the window's own scroll bars (WS_HSCROLL,
// WS_VSCROLL) move the children by the difference of positions. With
// AutoScroll each bar's range follows the children (their far edges plus
// the bar's Margin), and a bar shows only while its range exceeds the
// client area. The range and page go to the window with SetScrollInfo, so
// a wrapper that draws the bars itself reads them back from the window.
#pragma once
#include "Controls.h"

class TScrollingWinControl;

enum TScrollBarKind { sbHorizontal, sbVertical };

// One of the two scroll bars of a scrolling control.
class TControlScrollBar : public TPersistent {
public:
    DECLARE_CLASSNAME(TControlScrollBar)
    TControlScrollBar(TScrollingWinControl *Control, TScrollBarKind Kind) : control_(Control), kind_(Kind) {}

    TScrollBarKind Kind() const { return kind_; }
    // The distance a line step scrolls.
    int Increment() const { return increment_; }
    void SetIncrement(int Value) { increment_ = Value < 1 ? 1 : Value; }
    // Kept between the last child and the end of the range.
    int Margin() const { return margin_; }
    void SetMargin(int Value);
    // The extent of the plane the children lie on (AutoScroll computes it).
    int Range() const { return range_; }
    void SetRange(int Value);
    // How far the plane is scrolled (0 .. Range - the client extent).
    int Position() const { return position_; }
    void SetPosition(int Value);
    // The thumb moves the children while it is dragged.
    bool Tracking() const { return tracking_; }
    void SetTracking(bool Value) { tracking_ = Value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    // The bar is on the window now.
    bool IsScrollBarVisible() const { return shown_; }
    // The client extent along the bar (what one page scrolls).
    int PageSize() const;
    // The largest position the range allows.
    int MaxPosition() const;
    void Assign(TPersistent *Source) override;
    TPersistent *GetOwner() override;

private:
    friend class TScrollingWinControl;
    TScrollingWinControl *control_;
    TScrollBarKind kind_;
    int increment_ = 8;
    int margin_ = 0;
    int range_ = 0;
    int position_ = 0;
    bool tracking_ = false;
    bool visible_ = true;
    bool shown_ = false;
};

class TScrollingWinControl : public TWinControl {
public:
    DECLARE_CLASSNAME(TScrollingWinControl)
    explicit TScrollingWinControl(TComponent *AOwner);
    ~TScrollingWinControl() override;

    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool Value);
    TControlScrollBar *HorzScrollBar() const { return horz_.get(); }
    void SetHorzScrollBar(TControlScrollBar *Value) { horz_->Assign(Value); }
    TControlScrollBar *VertScrollBar() const { return vert_.get(); }
    void SetVertScrollBar(TControlScrollBar *Value) { vert_->Assign(Value); }

    // Scrolls as little as needed for Control (a child at any depth) to lie
    // wholly in the client area; its top-left corner wins when it is larger.
    void ScrollInView(TControl *Control);
    // Moves every child by (DeltaX, DeltaY); the scroll positions go the
    // other way through the bars. A control that must do something around a
    // scroll overrides it and calls this one.
    virtual void ScrollBy(int DeltaX, int DeltaY);
    // With AutoScroll: the ranges from the children, then the bars.
    void UpdateScrollBars();

    void AlignControls(TControl *AControl, TRect &Rect) override;
    void CreateParams(TCreateParams &Params) override;
    void CreateWnd() override;
    void Dispatch(TMessage &Message) override;
    void WMScroll(TMessage &Message) override;
    void WMSize(TMessage &Message) override;
    void CMShowingChanged(TMessage &Message) override;

protected:
    // The ranges the children need (their far edges, unscrolled, plus the
    // bars' margins).
    void CalcAutoRange();

private:
    friend class TControlScrollBar;
    // Puts each bar's range, page and position on the window and shows or
    // hides it; a position beyond the new range scrolls back.
    void ApplyScrollBars();
    // One bar's scroll message (SB_ code in the low word of WParam).
    void ScrollMessage(TControlScrollBar *Bar, WPARAM WParam);
    // Sets a bar's position, the children moved by the difference.
    void MoveTo(TControlScrollBar *Bar, int Position);

    std::unique_ptr<TControlScrollBar> horz_;
    std::unique_ptr<TControlScrollBar> vert_;
    bool autoScroll_ = true;
    int applying_ = 0;
};

// A bordered box whose children scroll.
class TScrollBox : public TScrollingWinControl {
public:
    DECLARE_CLASSNAME(TScrollBox)
    explicit TScrollBox(TComponent *AOwner);

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    void CreateParams(TCreateParams &Params) override;
    void Dispatch(TMessage &Message) override;

private:
    TBorderStyle borderStyle_ = bsSingle;
};
