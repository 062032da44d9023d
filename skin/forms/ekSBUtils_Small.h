// ekSBUtils_Small: the wrappers of simple child windows that are not the
// library's own controls: the statics, buttons, check boxes, group boxes,
// size boxes, up-down controls, tool bars and nested panels of a platform
// dialog (made by the dialog hook), and the push buttons, glyph buttons,
// check boxes and group boxes of a skinned form (made by the control
// adapter). Each keeps its window's look in the cache of its skin state,
// painted over the parent's cached image, and answers the painting messages
// itself.
#pragma once
#include <windows.h>
#include <functional>
#include "ekSBUtils.h"
#include "ekSBUtils_Layout.h"

// The common steps of the small wrappers: geometry, the parent's image and
// colour, the disabled look, redrawing.
class TekSmallWnd : public TekMainWnd {
public:
    using TekMainWnd::TekMainWnd;

protected:
    // The window's size as InitCtrlData measured it.
    int W() const { return WndSize.cx; }
    int H() const { return WndSize.cy; }
    // The cache at the size of the face (made when missing): the size the
    // skin state gives a control's face (what shows of it, or what a print
    // takes), the whole window for a window of no control.
    TBitmap *SizedCache();
    // Where the window's top-left lies in the parent's image CI, as painters
    // take it (they add CI's own offset back).
    TPoint OffsetIn(const TCacheInfo &CI) const { return TPoint(WndPos.X - CI.X, WndPos.Y - CI.Y); }
    // The parent's cached image (EK_GETCACHE to ParentWnd); not ready when
    // the parent keeps none.
    TCacheInfo ParentImage() const;
    // The parent's flat colour (EK_GETBGCOLOR), clFuchsia when it gives none.
    TColor ParentColor() const;
    // The window's face blended 60 % toward the parent's image under it.
    void DisabledLook(const TCacheInfo &CI);
    // Whether painting must wait: no active skin, or the parent (or the
    // owner control's state) says so. Kept in the skin state.
    bool RefreshUpdating();
    // The manager in force (the skin state's), nullptr when none.
    TsSkinManager *Manager() const;
    // The window is the manager's control under the mouse.
    bool IsActiveControl() const;
    // The face shows its hot look: the owner control is active, or the
    // window is the control under the mouse.
    bool Active() const;
    // The window's own font (WM_GETFONT) on the cache's canvas, else the
    // canvas keeps its own; an owner control's font wins.
    void TakeWindowFont(TCanvas *Canvas);
    // BGChanged and a WM_PAINT sent: the face is drawn anew at once.
    void Repaint();
    // WM_SETREDRAW off, the base's handling, WM_SETREDRAW on.
    void QuietBase(TMessage &Message);
    // A state change of a visible window is handled quietly and the face
    // drawn anew once; true when done so (a hidden window: false).
    bool QuietRepaint(TMessage &Message);
    // The mouse entered or left the window (the manager's EK_MOUSEENTER,
    // EK_MOUSELEAVE): the face is drawn anew. The message goes on.
    void RepaintOnHover(const TMessage &Message);
    // The cache ready to be shown: nullptr while painting must wait or when
    // there is nothing to show.
    TBitmap *ReadyCache();
    // The cache copied to DC at (0, 0).
    void CopyCache(HDC DC, int X = 0, int Y = 0);
    // The face built anew by Prepare and copied from column FromX on to the
    // DC a message brought (DCParam), or to the window's own.
    void ShowFace(WPARAM DCParam, const std::function<void()> &Prepare, int FromX = 0);
    // Makes the window the manager's control under the mouse when the cursor
    // is over it, and lets go of it when the cursor has left.
    void TrackActive();
};

// Static text (section "CHECKBOX" from the hook): the caption in the skin's
// colours over the parent's image, in the control's own font.
class TekStaticWnd : public TekSmallWnd {
public:
    DECLARE_CLASSNAME(TekStaticWnd)
    using TekSmallWnd::TekSmallWnd;
    ~TekStaticWnd() override;
    void ekWndProc(TMessage &Message) override;
    // Draws the window's content into the cache (over its background).
    virtual void PaintText();

protected:
    void Ek_WMPaint(TMessage &Message);
    // The font text is written in: the control's (WM_GETFONT), else the
    // system's message font, made once and freed with the wrapper.
    HFONT TextFont();

private:
    HFONT messageFont_ = nullptr;
};

// An SS_ICON static: its icon over the parent's image.
class TekIconWnd : public TekStaticWnd {
public:
    DECLARE_CLASSNAME(TekIconWnd)
    using TekStaticWnd::TekStaticWnd;
    void PaintText() override;
};

// A link control: paints itself; the wrapper only keeps it in step.
class TekLinkWnd : public TekStaticWnd {
public:
    DECLARE_CLASSNAME(TekLinkWnd)
    using TekStaticWnd::TekStaticWnd;
    void ekWndProc(TMessage &Message) override;
    void PaintText() override {}
};

// Push buttons (section "BUTTON").
class TekBtnWnd : public TekSmallWnd {
public:
    DECLARE_CLASSNAME(TekBtnWnd)
    using TekSmallWnd::TekSmallWnd;
    void ekWndProc(TMessage &Message) override;

    // 2 pressed, 1 focused, active or the default button, else 0.
    int CurrentState() const;
    bool Down() const;
    DWORD CtrlStyle() const;

protected:
    virtual void DrawCaption();
    virtual void DrawGlyph() {}
    virtual TSize GlyphSize() { return TSize(); }
    virtual void DoDrawText(TRect R, UINT Flags);
    virtual TRect CaptionRect();
    virtual int MaxCaptionWidth();
    virtual TSize TextRectSize();
    virtual void PrepareCache();
    void Ek_WMPaint(TMessage &Message);
    // DT_WORDBREAK for a BS_MULTILINE button.
    UINT WrapFlag() const;
};

// The framework's glyph buttons (made by the control adapter): the glyph and
// its layout read from the control's published "Glyph", "NumGlyphs",
// "Layout", "Margin" and "Spacing".
class TekBitBtnWnd : public TekBtnWnd {
public:
    DECLARE_CLASSNAME(TekBitBtnWnd)
    using TekBtnWnd::TekBtnWnd;
    TRect GlyphRect();

protected:
    void DrawGlyph() override;
    TSize GlyphSize() override;
    TRect CaptionRect() override;
    int MaxCaptionWidth() override;

private:
    // The control's glyph, nullptr when it has none.
    TBitmap *Glyph() const;
    int NumGlyphs() const;
    TButtonLayout Layout() const;
};

// The size box of a dialog ("scrollbar" class): the parent's background,
// and the corner answers as a sizing area.
class TekSizerWnd : public TekSmallWnd {
public:
    DECLARE_CLASSNAME(TekSizerWnd)
    using TekSmallWnd::TekSmallWnd;
    void ekWndProc(TMessage &Message) override;
};

// Up-down controls (section "SPEEDBUTTON_SMALL"): two skinned halves with the
// scroll arrows.
class TekSpinWnd : public TekSmallWnd {
public:
    DECLARE_CLASSNAME(TekSpinWnd)
    using TekSmallWnd::TekSmallWnd;
    void ekWndProc(TMessage &Message) override;

    int LeftOffset = 0; // 2 for a dialog's: it paints from x = 2
    bool Pressed = false;
    int UpState = 0;
    int DownState = 0;

protected:
    void Ek_WMPaint(TMessage &Message);
    void PrepareCache();
};

// Check boxes and radio buttons (section "CHECKBOX").
class TekCheckBoxWnd : public TekSmallWnd {
public:
    DECLARE_CLASSNAME(TekCheckBoxWnd)
    using TekSmallWnd::TekSmallWnd;
    void ekWndProc(TMessage &Message) override;

    // 2 grayed, 1 checked, 0 unchecked.
    int State() const;
    // 2 pushed, 1 focused or under the mouse, else 0.
    int CtlState() const;
    // The "GLOBALINFO" image of the check state for this button's style; -1 none.
    int GlyphMaskIndex(int AState) const;

protected:
    void Ek_WMPaint(TMessage &Message);
    void PrepareCache();
    TRect CheckRect() const;
    void DrawCheckText();
    void DrawSkinGlyph(int Mask);
};

// Tool bars ("toolbarwindow32"; section "BAR" for wrapping ones, else
// "CHECKBOX"): the bar's background and each button skinned as "TOOLBUTTON".
// A glyph pixel that stays readable over the pixel Under it: over a dark
// face a pixel that hardly stands out (contrast below 3 : 1, as dark line
// glyphs made for a light bar do) gets its lightness turned over, hue and
// saturation kept (black lines turn white, a dark blue light blue); pixels
// that stand out, and every pixel over a light face, stay as they are.
TsColor ReadableGlyphPixel(TsColor Glyph, TsColor Under);
// ReadableGlyphPixel over the pixels of R in Bmp that the glyph changed,
// Under holding what lay there before (R's size, from its top-left).
void MakeGlyphReadable(TBitmap *Bmp, const TRect &R, TBitmap *Under);

class TekToolBarWnd : public TekSmallWnd {
public:
    DECLARE_CLASSNAME(TekToolBarWnd)
    using TekSmallWnd::TekSmallWnd;
    void ekWndProc(TMessage &Message) override;

    // The client area in window coordinates: where the buttons and the face
    // under them lie in the window's cached image.
    TRect ClientR;

protected:
    void PrepareCache();
    // The cache rebuilt when stale; nullptr while painting must wait.
    TBitmap *PreparedCache();
    void Ek_WMNCPaint();
    void Ek_WMPaint(TMessage &Message);
    void DrawButtons(TBitmap *Bmp);
    void DrawBtn(int Index, const TRect &R, TBitmap *Dst);
};

// Nested dialogs and the folder browser's pane: the parent's background.
class TekTransPanelWnd : public TekSmallWnd {
public:
    DECLARE_CLASSNAME(TekTransPanelWnd)
    using TekSmallWnd::TekSmallWnd;
    void ekWndProc(TMessage &Message) override;

protected:
    void Ek_WMNCPaint();
    void Ek_WMPaint(HDC EraseDC);
};

// Group boxes (section "GROUPBOX"): the skinned frame below a caption
// written over the parent's image.
class TekGroupBoxWnd : public TekSmallWnd {
public:
    DECLARE_CLASSNAME(TekGroupBoxWnd)
    using TekSmallWnd::TekSmallWnd;
    void ekWndProc(TMessage &Message) override;
    TRect CaptionRect();

protected:
    void Ek_WMPaint(TMessage &Message);
    void PrepareCache();
    void WriteText(const TRect &R);
};

// Tab controls of a dialog: the parent's background around the pages.
class TekTabWnd : public TekSmallWnd {
public:
    DECLARE_CLASSNAME(TekTabWnd)
    using TekSmallWnd::TekSmallWnd;
    void ekWndProc(TMessage &Message) override;

protected:
    void Ek_WMPaint(TMessage &Message);
    void Ek_WMNCPaint();
};
