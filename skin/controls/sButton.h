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
#include "sPushButtonBase.h"

class TsButton : public TsPushButtonBase<TButton> {
public:
    DECLARE_CLASSNAME(TsButton)
    explicit TsButton(TComponent *AOwner);

    // ---- caption layout
    // The caption's measured size on the cache canvas (0 wide when empty).
    TSize TextRectSize();
    // Where the caption is drawn: centred, shifted by (1, 1) when pressed.
    virtual TRect CaptionRect();
    // The caption and, when focused, the focus frame on the cache.
    virtual void DrawCaption();

    // Skinned, the face is painted into the window at once (no WM_PAINT
    // round trip); unskinned, as the framework repaints.
    void Repaint() override;

    void AfterConstruction() override;
    void Loaded() override;
    // The framework's handling, then the action's enabled state.
    void ActionChange(TObject *Sender, bool CheckDefaults) override;

protected:
    bool SkinnedWndProc(TMessage &Message) override;
    void PaintFace(const TCacheInfo &CI) override;
    void PaintContent() override { DrawCaption(); }
    void SkinChanged(int Command) override;

private:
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
};
