// sConst: the small types, constant tables and application-wide flags that all
// parts of the skin library share.
#pragma once
#include <cstdint>
#include "Classes.h"
#include "Controls.h"

class TBitmap;
class TForm;
class TImageList;

// A colour as four bytes R, G, B, A: the same 32 bits as a colour value
// 0x00BBGGRR read in memory order.
struct TsColor {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 0;
    constexpr bool operator==(const TsColor &) const = default;
};
static_assert(sizeof(TsColor) == 4);

// A parent's cached image and the offset of the parent's client area inside it.
struct TCacheInfo {
    TBitmap *Bmp = nullptr;
    int X = 0;
    int Y = 0;
    bool Ready = false;
};

// A soft drop shadow: its colour, how far it falls right and down, how many
// pixels its edge fades over, and how strongly it shows (its transparency in
// percent). The skin's own shadow (of its global data and of a stored skin)
// and the shadow of hints are kept in one of these.
struct TsShadowData {
    TColor Color = 0;
    int Offset = 0;
    int Blur = 0;
    int Transparency = 0;
};

// The ranges of the numbers that size shadows, fading and title-bar buttons,
// wherever they come from (a skin's options, a stored skin, a form
// description): a blur of at most MaxShadowBlur passes, an offset of at most
// MaxShadowOffset pixels either way, a fading step of at most
// MaxFadingInterval milliseconds and MaxFadingIterations steps, and at most
// MaxTitleButtonSpacing pixels between title-bar buttons. Far beyond any real
// look, and small enough that sums of a few of them with a window's size
// never overflow.
constexpr int MaxShadowBlur = 64;
constexpr int MaxShadowOffset = 64;
constexpr int MaxFadingInterval = 1000;
constexpr int MaxFadingIterations = 100;
constexpr int MaxTitleButtonSpacing = 64;

enum TekImgType : std::uint8_t { itisaBorder, itisaTexture, itisaGlyph };

enum TekFillMode : std::uint8_t {
    fmTiled, fmStretched, fmTiledHorz, fmTiledVert, fmStretchHorz, fmStretchVert,
    fmTileHorBtm, fmTileVertRight, fmStretchHorBtm, fmStretchVertRight, fmDisTiled,
    fmDiscHorTop, fmDiscVertLeft, fmDiscHorBottom, fmDiscVertRight
};

enum TekBtnEvent { beMouseEnter, beMouseLeave, beMouseDown, beMouseUp };
using TekBtnEvents = TSet<TekBtnEvent>;

// aeGlobalDef in a control's set lets the events of GlobalAnimateEvents count too.
enum TekAnimatEvent { aeMouseEnter, aeMouseLeave, aeMouseDown, aeMouseUp, aeGlobalDef };
using TekAnimatEvents = TSet<TekAnimatEvent>;
// A control's own drawing on a canvas (a panel's OnPaint).
using TPaintEvent = TEvent<void(TObject *Sender, TCanvas *Canvas)>;

enum TsDisabledKindItem { dkBlended, dkGrayed };
using TsDisabledKind = TSet<TsDisabledKindItem>;

enum TsDisabledGlyphKindItem { dgBlended, dgGrayed };
using TsDisabledGlyphKind = TSet<TsDisabledGlyphKindItem>;

enum TsCaptionLayout { sclLeft, sclTopLeft, sclTopCenter, sclTopRight };
enum TsControlBevel { cbNone, cbRaisedSoft, cbLoweredSoft, cbRaisedHard, cbLoweredHard };
enum TsHintStyle { hsSimply, hsComics, hsEllipse, hsBalloon, hsStandard, hsNone };
enum TsHintsPredefinitions {
    shSimply, shGradient, shTransparent, shEllipse, shBalloon, shComicsGradient,
    shComicsTransparent, shStandard, shNone, shCustom
};
enum TsWindowShowMode {
    soHide, soNormal, soShowMinimized, soMaximize, soShowNoActivate, soShow, soMinimize,
    soShowMinNoActive, soShowNA, soRestore, soDefault
};
enum TPopupWindowAlign { pwaRight, pwaLeft };
enum TGradientTypes { gtTopBottom, gtLeftRight, gtAsBorder };
enum TsShadowingShape { ssRectangle, ssEllipse };
enum TFadeDirection { fdNone, fdUp, fdDown };

// A root folder name (such as "rfDesktop") or a path.
using TekRoot = String;

// The way the library's units reach the protected members of any control:
// the framework's accessor, which forwards to the control's own members
// (TsHackedControl::UpdateBounds(Control)).
using TsHackedControl = TControlAccess;

// The skin's private window messages (SM_VORNICCMD, the region probe, the two
// menu-border messages) must never be taken for one of the framework's.
static_assert(!IsFrameworkMessage(0xA100) && !IsFrameworkMessage(0xBC4D) &&
                  !IsFrameworkMessage(0xBCB3) && !IsFrameworkMessage(0xBCB4),
              "a skin message number lies in the framework's ranges");

// A set of small numbers 0..255, such as control categories.
class TekByteSet {
public:
    constexpr TekByteSet() = default;
    constexpr TekByteSet &Include(int Value)
    {
        if (Value >= 0 && Value < 256)
            bits_[Value >> 6] |= std::uint64_t(1) << (Value & 63);
        return *this;
    }
    constexpr TekByteSet &IncludeRange(int From, int To)
    {
        for (int v = From; v <= To; ++v)
            Include(v);
        return *this;
    }
    constexpr bool Contains(int Value) const
    {
        return Value >= 0 && Value < 256 && (bits_[Value >> 6] >> (Value & 63) & 1) != 0;
    }

private:
    std::uint64_t bits_[4] = {};
};

// Numbers read from skin files mapped onto their enumerations, in order.
inline constexpr TekImgType ekImgTypes[3] = {itisaBorder, itisaTexture, itisaGlyph};
inline constexpr TekFillMode ekFillModes[15] = {
    fmTiled, fmStretched, fmTiledHorz, fmTiledVert, fmStretchHorz, fmStretchVert,
    fmTileHorBtm, fmTileVertRight, fmStretchHorBtm, fmStretchVertRight, fmDisTiled,
    fmDiscHorTop, fmDiscVertLeft, fmDiscHorBottom, fmDiscVertRight};
inline constexpr TsControlBevel aControlBevels[5] = {
    cbNone, cbRaisedSoft, cbLoweredSoft, cbRaisedHard, cbLoweredHard};

// Control categories that never take the hot look from the mouse.
inline constexpr TekByteSet sForbidMouse =
    TekByteSet().IncludeRange(51, 74).Include(110).IncludeRange(141, 161);

// ---- Application-wide state (UI thread only) ------------------------------

// The animated events that aeGlobalDef stands for.
extern TekAnimatEvents GlobalAnimateEvents;
// Length of a skinned scroll-bar button: the system's horizontal arrow width.
extern int ekScrollBtnLength;
// AppShowHint holds a saved state of the application's hints.
extern bool ShowHintStored;
extern bool AppShowHint;
extern bool FadingForbidden;
// Graphic children are not cut out when a cache is copied.
extern bool StdTransparency;
extern bool MouseForbidden;
extern bool DrawSkinnedMDIWall;
extern bool DrawSkinnedMDIScrolls;
// Stands for "no parent cache": not ready, X and Y -99.
extern TCacheInfo EmptyCI;
// The control under temporary treatment (a pressed speed button, a menu
// item's owner while it is painted).
extern TControl *TempControl;
// The system's large and small file-icon lists, nil until InitShellImageLists.
extern TImageList *LargeShellImages;
extern TImageList *SmallShellImages;
// A magnifier form told to refresh after each fade or animation frame.
extern TForm *ekMagnForm;
// The key colour 0xFF00FF as a TsColor.
extern TsColor sFuchsia;
extern TsDisabledKind ekGlobalDisabledKind;

// Makes LargeShellImages and SmallShellImages when they are nil: lists sharing
// the system's shell-size and small file-icon lists ("sShellLargeImages",
// "sShellSmallImages"), which freeing them leaves alone. The arguments are
// not used.
void InitShellImageLists(bool Large, bool Small);
