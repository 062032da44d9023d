// sButton: the skinned push button.
// The framework's push button whose whole face comes from its skin section
// ("BUTTON" unless another is named): three states (normal, hot, pressed)
// cross-faded, a window region cut to the shape of the section's border
// image, the caption in the section's colours and a skinned focus frame.
// The native button never presses itself while skinned: the button tracks
// the mouse and the space key and raises Click itself. Without an active
// skin it is the framework button.
#pragma once
#include <windows.h>
#include <optional>
#include "StdCtrls.h"
#include "sPaintedControl.h"

class TsButton : public TsPaintedControl<TButton> {
public:
    DECLARE_CLASSNAME(TsButton)
    explicit TsButton(TComponent *AOwner);
    ~TsButton() override;

    // ---- published
    // The pressed look: held by the mouse or the space key, or latched by
    // the program (SetDown).
    bool Down() const { return pressed_ || down_; }
    void SetDown(bool Value);
    // Distance of the focus frame from the caption (negative: inside it);
    // takes effect at the next repaint.
    int FocusMargin() const { return focusMargin_; }
    void SetFocusMargin(int Value) { focusMargin_ = Value; }

    // ---- state
    int CurrentState() override;
    // A Default button shown hot because no other skinned push button holds
    // the focus.
    bool DefaultHighlight() const { return defaultHighlight_; }

    // ---- caption layout
    // The caption's measured size on the cache canvas (0 wide when empty).
    TSize TextRectSize();
    // Where the caption is drawn: centred, shifted by (1, 1) when pressed.
    virtual TRect CaptionRect();
    virtual void DoDrawText(TRect &R, UINT Flags);
    // The caption and, when focused, the focus frame on the cache.
    virtual void DrawCaption();

    // Skinned, the face is painted into the window at once (no WM_PAINT
    // round trip); unskinned, as the framework repaints.
    void Repaint() override;

    void AfterConstruction() override;
    void Loaded() override;
    void WndProc(TMessage &Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WMKeyUp(TMessage &Message) override;
    void CMFocusChanged(TMessage &Message) override;

protected:
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;
    void PaintFace(const TCacheInfo &CI) override;
    void PaintContent() override { DrawCaption(); }
    void AfterCacheReady() override;
    void SkinChanged(int Command) override;
    void FadeStopped() override;

private:
    using TPendingRegion = painted_detail::TPendingRegion;

    bool Skinned() const { return SkinData()->Skinned(true); }
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    // The pressed look shows: down, and the pointer over the button or the
    // left button not held on it.
    bool ShowsPressed();
    // The caption is drawn in the hot colours.
    bool HotCaption();
    // The window takes the pending region (region-dirty step of the paint).
    void ApplyRegion();
    void SetDefaultHighlight(bool Value);
    // The cache canvas takes the button's font (when it differs).
    void TakeFont(TCanvas *Canvas);

    // The caption's last measure and what it was measured with.
    struct TMeasure {
        String Caption;
        int Width;
        bool WordWrap;
        String FontName;
        int FontHeight;
        TFontStyles FontStyle;
        TSize Size;
        bool SameAs(const TMeasure &M) const
        {
            return Caption == M.Caption && Width == M.Width && WordWrap == M.WordWrap && FontName == M.FontName &&
                   FontHeight == M.FontHeight && FontStyle == M.FontStyle;
        }
    };
    std::optional<TMeasure> measure_;

    bool tracking_ = false;
    bool pressed_ = false;
    bool regionDirty_ = true;
    int focusMargin_ = 1;
    bool down_ = false;
    bool defaultHighlight_ = false;
    TPendingRegion pendingRegion_;
};
