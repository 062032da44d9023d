// sHintManager: the hint manager component and its hint windows.
//
// Put on a form, a TsHintManager takes over the application's hints: it sets
// the hint pauses, becomes the application's OnShowHint handler and chooses
// the hint-window class that the framework makes for every hint. The look
// shared by all hints lives in its HintKind; the Predefinitions write fixed
// looks into it when the form has been read.
//
// The hint windows (rectangle, rounded rectangle with a tail, ellipse with a
// tail, ellipse with a tail of bubbles) place themselves by the hint point,
// keep clear of the desktop edges, compose body, border and shadow through a
// shape mask and show themselves as per-pixel-alpha layered windows fading in,
// or, where the system has no layered windows, over a snapshot of the screen.
// They reach their manager only through sHintManager::Manager.
//
// The geometry of a hint (placement, shapes, tails, bubbles, the fade-in) is
// a set of pure functions below, so it can be checked alone.
#pragma once
#include <windows.h>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Classes.h"
#include "Forms.h"
#include "Graphics.h"
#include "sConst.h"

// Which corner of a hint sits at the hint point: mpLeftTop puts the hint
// below and to the right of the point.
enum TsMousePosition { mpLeftTop, mpLeftBottom, mpRightTop, mpRightBottom };

class TsHintManager;
class TsCustomHintWindow;

// Called for every hint with its text, whether it may show, the framework's
// description of it and the content frame: a handler that stores a frame
// there has that frame shown instead of the text (the hint frees it).
using TekShowHintEvent = TEvent<void(String &HintStr, bool &CanShow, THintInfo &HintInfo, TFrame *&Frame)>;

// ---- The look of the hints -------------------------------------------------------

// The ranges of a hint kind's margins, tail and corner radius (no screen is
// larger), and of its bevel's width, which is painted a pass per pixel.
constexpr int MaxHintExtent = 4096;
constexpr int MaxHintBevelWidth = 100;

class TsHintKind : public TPersistent {
public:
    DECLARE_CLASSNAME(TsHintKind)
    explicit TsHintKind(TsHintManager *AOwner);
    ~TsHintKind() override;
    TPersistent *GetOwner() override;

    TsHintStyle Style() const { return style_; }
    // Stores the style and lets the manager choose its hint-window class.
    void SetStyle(TsHintStyle Value);
    TFont *Font() const { return font_.get(); }
    void SetFont(TFont *Value) { font_->Assign(Value); }
    TPicture *Texture() const { return texture_.get(); }
    void SetTexture(TPicture *Value) { texture_->Assign(Value); }

    // The shadow is painted: ShadowEnabled, and never for hints painted from
    // the skin, which bring their own.
    bool ShadowOn() const;
    // How much of the background shows through the shadow, in percent: the
    // body's and the shadow's own transparency combined.
    int ShadowStrength() const;

    int Radius = 20;
    int BevelWidth = 1;
    int ExOffset = 32;
    String GradientData;
    int GradientPercent = 0;
    int TexturePercent = 0;
    String TextureFile;
    int Bevel = 0;
    TColor Color = 0;
    TColor ColorBorderTop = 0;
    TColor ColorBorderBottom = 0;
    int Transparency = 0;
    bool ShadowEnabled = false;
    // Published as ShadowColor, ShadowOffset, ShadowBlur, ShadowTransparency.
    TsShadowData Shadow;
    int MarginH = 15;
    int MarginV = 10;
    int MaxWidth = 200;
    // Kept and streamed; the painting uses the shadow's blur and a black shadow.
    int Blur = 0;

private:
    TsHintManager *owner_;
    TsHintStyle style_ = hsEllipse;
    std::unique_ptr<TFont> font_;
    std::unique_ptr<TPicture> texture_;
};

// ---- The manager -----------------------------------------------------------------

class TsHintManager : public TComponent {
public:
    DECLARE_CLASSNAME(TsHintManager)
    explicit TsHintManager(TComponent *AOwner);
    ~TsHintManager() override;
    void AfterConstruction() override;
    void Loaded() override;

    // Published properties.
    bool Animated = true;
    TsMousePosition DefaultMousePos = mpLeftTop;
    TsHintKind *HintKind() const { return hintKind_.get(); }
    bool HTMLMode = false;
    int PauseHide() const { return pauseHide_; }
    // Stores the hide pause and hands a changed value to the application.
    void SetPauseHide(int Value);
    // Takes effect when the form has been read, or when UseSkinData is
    // switched off.
    TsHintsPredefinitions Predefinitions = shEllipse;
    const String &SkinSection() const { return skinSection_; }
    void SetSkinSection(const String &Value) { skinSection_ = Value; }
    bool UseSkinData() const { return useSkinData_; }
    // Switching skin data off brings back the predefined look.
    void SetUseSkinData(bool Value);
    TekShowHintEvent OnShowHint;

    // Makes the hint-window class of Style the application's and this
    // manager the one in force (styles hsStandard and hsNone: none).
    void SetNewStyle(TsHintStyle Style);
    // Writes the look of Predefinitions into HintKind.
    void UpdateProperties();
    // Stores Predefinitions again and re-applies HintKind's style.
    void Invalidate();
    // The application's OnShowHint while this manager is installed.
    void OnShowHintApp(String &HintStr, bool &CanShow, THintInfo &HintInfo);
    // Hints are painted from the skin: skin data wanted, a skin active with
    // this manager's section, and a section painter present.
    bool Skinned() const;
    // Paints the background layers of an unskinned hint body (texture,
    // gradient, colour) into R of the pf24bit Bmp. CI is not used.
    void PaintBG(TBitmap *Bmp, const TRect &R, const TCacheInfo &CI);
    // Shows Text as a hint of this manager's style by Control, without the
    // application's hint machinery; HideHint takes it away.
    void ShowHint(TControl *Control, const String &HintText);
    void HideHint();
    TsCustomHintWindow *ShownWindow() const { return window_.get(); }

    // The point the next hint is shown at (set from the framework's hint
    // description), or none: the hint then goes by the cursor.
    const std::optional<TPoint> &HintPoint() const { return hintPoint_; }
    void SetHintPoint(const std::optional<TPoint> &Value) { hintPoint_ = Value; }
    // The scratch bitmap the hint windows measure and compose in.
    TBitmap *WorkBitmap() const { return workBmp_.get(); }

private:
    void RestoreApplication();

    std::unique_ptr<TsHintKind> hintKind_;
    std::unique_ptr<TBitmap> workBmp_;
    std::unique_ptr<TsCustomHintWindow> window_;
    std::optional<TPoint> hintPoint_;
    String skinSection_;
    int pauseHide_ = 5000;
    bool useSkinData_ = false;
    // What this manager replaced in the application, put back when it goes.
    bool hookedShowHint_ = false;
    TShowHintEvent savedShowHint_;
    THintWindowClass installedClass_ = nullptr;
    THintWindowClass savedClass_ = nullptr;
};

namespace sHintManager {
// The manager in force (nullptr: no hint window paints anything).
extern TsHintManager *Manager;
// The frame a show-hint handler handed over for the next hint (nullptr between hints).
extern TFrame *Frame;
} // namespace sHintManager

// The hint-window class of a style (hsStandard: the framework's own).
THintWindowClass HintWindowClassOf(TsHintStyle Style);

// ---- Predefined looks --------------------------------------------------------------

// What a predefined look writes into HintKind (shSimply to shComicsTransparent;
// each also sets Bevel 1, a shadow, a plain black font and its style).
struct TsHintPredefinition {
    TsHintsPredefinitions Which;
    TsHintStyle Style;
    int BevelWidth;
    std::optional<int> ExOffset;
    int MarginH, MarginV, MaxWidth;
    std::optional<int> Radius;
    TColor Color;
    int Transparency;
    TColor ColorBorderTop, ColorBorderBottom;
    int GradientPercent;
    const char *GradientData;
    int ShadowBlur, ShadowOffset, ShadowTransparency;
};
// nullptr for shStandard, shNone and shCustom.
const TsHintPredefinition *FindHintPredefinition(TsHintsPredefinitions Which);

// ---- Geometry (pure) ------------------------------------------------------------

// A hint W x H placed by point P with its corner Default at the point, then
// flipped to the other side of the point at each desktop edge it would cross
// (bottom, top, right, left, in that order). Position is the corner that
// touches the point afterwards.
struct TsHintPlacement {
    TRect Bounds;
    TsMousePosition Position = mpLeftTop;
};
TsHintPlacement PlaceHint(const TPoint &P, int W, int H, TsMousePosition Default, const TRect &Desktop);

// The hint lies below the point, so its tail hangs from the body's top.
constexpr bool TailAbove(TsMousePosition Position)
{
    return Position == mpLeftTop || Position == mpRightTop;
}

// The window corner at the hint point, 3 pixels inside: the tail's tip.
TPoint ArrowPosition(int W, int H, TsMousePosition Position);

// The body of a rectangular hint W x H: all but the shadow's strip at the
// right and bottom.
TRect PlainMainRect(int W, int H, int Shadow);
// The body of a tailed hint: the band beside the tail (ExOffset high, above
// or below the body), less the shadow's strip.
TRect TailedMainRect(int W, int H, int Shadow, int ExOffset, TsMousePosition Position);

// The tail of a comics or ellipse hint: a triangle from the body's middle row
// (a base a quarter of the body wide, centred) to Tip. Inset narrows it for
// the inner passes of a soft shadow: the base loses Inset pixels each side
// and the tip moves Inset pixels toward the body.
std::array<TPoint, 3> TailTriangle(const TRect &Body, const TPoint &Tip, bool Above, int Inset);

// How much a W x H box grows so that the ellipse inscribed in it covers the box.
TSize EllipseGrowth(int W, int H);

// The five round bubbles of a balloon hint's tail for a body M in a window
// W x H, from the largest (by the body) to the smallest (by the tip), each
// inset by Inset (right and bottom one pixel larger, as an ellipse is
// filled); a bubble no larger than 2 x Inset is left out.
std::vector<TRect> BalloonBubbles(const TRect &M, int W, int H, TsMousePosition Position, int ShadowOffset,
                                  int Inset);

// The grey of pass Pass of a soft shape drawn in Blur + 1 passes from the rim
// inward: near white at the rim, Transparency percent of white at the core
// (Scale 255 for the comics and ellipse shadows, 256 for the balloon's).
int SoftPassGrey(int Pass, int Blur, int Transparency, int Scale);

// The grey a comics or ellipse shape is drawn with in its mask over a screen
// snapshot (0 = opaque body); layered windows carry transparency in their
// alpha instead and draw it black.
int SnapshotShapeGrey(int Transparency);

// The constant alpha of a hint Transparency percent transparent.
int HintAlpha(int Transparency);
// The alpha values of the fade-in: 0, then 31 steps rising to HintAlpha.
std::vector<std::uint8_t> FadeInAlphas(int Transparency);
// Milliseconds between two frames of the fade-in.
constexpr int HintFadeInterval = 8;

// ---- The hint windows ---------------------------------------------------------------

// The common part of the four hint windows; alone it paints a hint from the skin.
class TsCustomHintWindow : public THintWindow {
public:
    DECLARE_CLASSNAME(TsCustomHintWindow)
    explicit TsCustomHintWindow(TComponent *AOwner);
    ~TsCustomHintWindow() override;
    void CreateParams(TCreateParams &Params) override;
    // The window size for the hint text (HintKind.MaxWidth wide at most), at (0, 0).
    TRect CalcHintRect(int MaxWidth, const String &AHint, void *AData) override;
    // Places the window by the hint point (only Rect's size counts), composes
    // it and shows it.
    void ActivateHint(TRect Rect, const String &AHint) override;
    void Paint() override;
    // Besides the fade's timer: EK_GETCACHE answers the hint's body (at
    // 0, 0), EK_ISTEXTURED answers 1 (LParam); both then go on as any message.
    void Dispatch(TMessage &Message) override;
    void WMEraseBkgnd(TMessage &Message) override;
    void WMNCPaint(TMessage &Message) override;

    // The point the hint is shown at, instead of the manager's or the cursor's.
    void SetHintPoint(const TPoint &P) { hintPoint_ = P; }
    // The corner of the window at the hint point, after the edge flips.
    TsMousePosition Position() const { return position_; }
    // The ellipse growth of the last CalcHintRect.
    TSize Growth() const { return TSize{dx_, dy_}; }
    // True while the fade-in runs.
    bool Fading() const { return fadeFrame_ < fadeAlphas_.size(); }

    // Skin section, border image and texture indexes (-1: none), looked up
    // by CalcHintRect when the hint is painted from the skin.
    int SkinIndex = -1;
    int BorderIndex = -1;
    int TextureIndex = -1;

    // Composition steps.
    virtual TPoint GetMousePosition();
    // Darkens Bmp (the manager's work bitmap when nullptr) where the shadow falls.
    virtual void PaintShadow(TBitmap *Bmp);
    virtual TRect MainRect();
    // A new mask: white outside the shape, black (or grey) for the body.
    virtual TBitmap *GetMask();
    // A new pf24bit body: background, text and border.
    virtual TBitmap *GetBody();
    virtual void PaintBG(TBitmap *Bmp, const TRect &R);
    virtual void PaintBorder(TBitmap *Bmp);
    virtual void TextOut(TBitmap *Bmp);

protected:
    bool Skinned() const;
    bool ShadowOn() const;
    int ShadowOffsetNow() const;
    // The size the hint is composed at (the window's once it is placed).
    int HintWidth() const { return size_.cx; }
    int HintHeight() const { return size_.cy; }
    void SetHintSize(int W, int H) { size_ = TSize{W, H}; }
    void PrepareMask();
    int SkinMargin(int Side) const;
    // The text size of the hint (or its frame), before margins.
    TRect MeasureContent(const String &AHint);
    // The work area of the screen the hint shows on (at its point).
    TRect WorkArea();
    // Paints the mask's shape edge in the border colours onto Bmp.
    void PaintMaskEdge(TBitmap *Bmp);

    int dx_ = 0;
    int dy_ = 0;

private:
    void ShowLayered(const TRect &R);
    // False (and an error shown) when the screen cannot be read.
    bool ShowOverSnapshot(const TRect &R);
    std::unique_ptr<TBitmap> BuildLayeredImage();
    bool PushLayered(BYTE Alpha);
    void FadeStep();
    void StopFade();
    void PaintFrameContent(TBitmap *Bmp, const TRect &R);

    std::optional<TPoint> hintPoint_;
    TsMousePosition position_ = mpLeftTop;
    TSize size_{0, 0};
    std::unique_ptr<TBitmap> mask_;
    std::unique_ptr<TBitmap> snapshot_;
    std::unique_ptr<TBitmap> layered_;
    // The body of a hint that shows a frame (EK_GETCACHE answers it), and the
    // body while it is being composed.
    std::unique_ptr<TBitmap> body_;
    TBitmap *composing_ = nullptr;
    // The face of a frame shown instead of the text.
    std::unique_ptr<TBitmap> framePicture_;
    BLENDFUNCTION blend_{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    std::vector<std::uint8_t> fadeAlphas_;
    std::size_t fadeFrame_ = 0;
    bool layeredShown_ = false;
};

// A rectangle; it sits 16 pixels lower than the hint point.
class TsSimplyHintWindow : public TsCustomHintWindow {
public:
    DECLARE_CLASSNAME(TsSimplyHintWindow)
    using TsCustomHintWindow::TsCustomHintWindow;
    TPoint GetMousePosition() override;
    void PaintShadow(TBitmap *Bmp) override;
    TBitmap *GetMask() override;
    TBitmap *GetBody() override;
    void PaintBorder(TBitmap *Bmp) override;
};

// The shared part of the tailed hints: body band, tail, mask-edge border,
// and (unless a class says otherwise) an elliptic body with a triangular tail
// and its soft shadow.
class TsTailedHintWindow : public TsCustomHintWindow {
public:
    DECLARE_CLASSNAME(TsTailedHintWindow)
    using TsCustomHintWindow::TsCustomHintWindow;
    TRect MainRect() override;
    TBitmap *GetMask() override;
    TBitmap *GetBody() override;
    void PaintBorder(TBitmap *Bmp) override;
    void PaintShadow(TBitmap *Bmp) override;

protected:
    // Draws the body shape (without tail) inset by Inset and moved by Shift.
    virtual void DrawShape(TCanvas *Canvas, const TRect &Body, int Inset, int Shift);
    // The window size R of the text grown by the tail's band and, with
    // Elliptic, by what the ellipse needs to cover the text.
    TRect TailedHintRect(TRect R, bool Elliptic);
};

// A rounded rectangle with a triangular tail.
class TsComicsHintWindow : public TsTailedHintWindow {
public:
    DECLARE_CLASSNAME(TsComicsHintWindow)
    using TsTailedHintWindow::TsTailedHintWindow;
    TRect CalcHintRect(int MaxWidth, const String &AHint, void *AData) override;

protected:
    void DrawShape(TCanvas *Canvas, const TRect &Body, int Inset, int Shift) override;
};

// An ellipse with a triangular tail.
class TsEllipseHintWindow : public TsTailedHintWindow {
public:
    DECLARE_CLASSNAME(TsEllipseHintWindow)
    using TsTailedHintWindow::TsTailedHintWindow;
    TRect CalcHintRect(int MaxWidth, const String &AHint, void *AData) override;
};

// An ellipse with a tail of five shrinking bubbles.
class TsBalloonHintWindow : public TsTailedHintWindow {
public:
    DECLARE_CLASSNAME(TsBalloonHintWindow)
    using TsTailedHintWindow::TsTailedHintWindow;
    TRect CalcHintRect(int MaxWidth, const String &AHint, void *AData) override;
    TBitmap *GetMask() override;
    void PaintShadow(TBitmap *Bmp) override;

protected:
    // The shape in soft passes (for the shadow) or one solid pass (the mask).
    TBitmap *GetCustMask(bool ForShadow);
};
