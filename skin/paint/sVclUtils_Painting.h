// sVclUtils_Painting: the painting half of sVclUtils: a control tree painted
// into one bitmap, the windowless children of a skinned control through one
// off-screen image, and the show animation that fades a control's new look in
// over a snapshot of the screen. It lives with the painters it uses; the skin
// core reaches the show animation through AnimShowControlHook.
#pragma once
#include <memory>
#include <vector>
#include "Controls.h"
#include "Graphics.h"
#include "sVclUtils.h"

class TsCommonData;

// ---- Painting control trees ----------------------------------------------------------------

// The device context of the bitmap that AnimShowControl paints a control
// into while it does so, else nullptr (the skinned list view reads it).
extern HDC ekPrintDC;

// Paints Control and its visible windowed children into Bmp: a control of
// the library prints itself (WM_PRINT), any other paints as the framework
// paints it; each child is placed by moving the DC's window origin, and the
// children go in the order the screen stacks their windows, the lowest
// first, so that a child covers those below it as on the screen. The caller
// positions the whole drawing the same way; X and Y are not used.
void SkinPaintTo(TBitmap *Bmp, TControl *Control, int X = 0, int Y = 0);
// Paints the windowless children of a skinned windowed control onto DC
// through one off-screen image: each gets the control's cached image (or its
// own Color when opaque) as background, paints itself there, and is then
// copied to DC at its place moved by Offset -- unless its own top-left pixel
// in the off-screen image holds the key colour 0xFF00FF. An empty clip box of
// DC paints nothing and marks the control clipped (EK_SETCLIPPED). The flag
// and the window handle are not used.
void PaintControls(HDC DC, TWinControl *Control, bool ChangeCache, const TPoint &Offset, HWND Wnd = nullptr);

// The face of a skinned container on the screen: the part Src of its cache
// copied to Dst of DC with its child windows left out (CopyWinControlCache,
// the cache's corners blended over the parent first with UpdateCorners), its
// windowless children painted over it (PaintControls, made anew when
// RebuildChildren), and, with SendUpdated, EK_PARENTUPDATED to its windowed
// children, which may have held their painting until now. ChildOffset moves
// the children's bounds into DC's coordinates.
void PaintFaceWithChildren(TWinControl *Control, TsCommonData *SkinData, const TRect &Src, const TRect &Dst, HDC DC,
                           TPoint ChildOffset, bool UpdateCorners, bool RebuildChildren, bool SendUpdated);

// ---- Show animation ----------------------------------------------------------------------

class TOutputWindow;
// The window that shows the frames of a show animation; nullptr between
// animations (it belongs to the animated control).
extern TOutputWindow *ow;
// The snapshot of the screen under the control being animated; empty
// between animations.
extern std::unique_ptr<TBitmap> ekSrcBmp;

// A hidden window that covers the animated control and shows the snapshot
// until the frames are drawn onto it.
class TOutputWindow : public TCustomControl {
public:
    DECLARE_CLASSNAME(TOutputWindow)
    // AOwner: the animated control.
    explicit TOutputWindow(TComponent *AOwner);
    ~TOutputWindow() override;
    void CreateParams(TCreateParams &Params) override;
    void Paint() override;

protected:
    void WMEraseBkgnd(TMessage &Message) override;
};

// Freezes the control (WM_SETREDRAW 0), takes a snapshot of the screen under
// it (unless one was taken already) and covers it with ow, which keeps
// showing that snapshot. Should any of that throw, the control draws again.
void PrepareForAnimation(TWinControl *Control);
// Fades the control's new look in over the snapshot in Time div 8 frames
// 8 ms apart (the thread waits meanwhile), then shows the control itself
// again; Time 0 shows the new look at once. ow and the snapshot are gone
// afterwards and redrawing is on again, whatever happened on the way.
void AnimShowControl(TWinControl *Control, int Time);
// The control's whole look, frame and child windows included, painted off
// screen (SkinPaintTo, with ekPrintDC set) into a 32-bit bitmap of its
// window's size; nullptr for a control without a window.
std::unique_ptr<TBitmap> PaintLook(TWinControl *Control);
// Puts what the thread's windows have drawn on screen now, where the system
// holds it back until the thread waits for messages (or ends a paint after a
// while busy): a picture the system might show at any later moment is shown
// at this one instead.
void PresentNow();
// Copies a look made by PaintLook onto the control's window in one block,
// over its child windows, and puts it on screen (PresentNow); nothing while
// the window is not drawing. The look has the pixel format of the window's
// picture, so the copy is one plain copy: a look of another format is
// converted part by part, and a system that sends a window's picture to the
// screen while a long drawing goes on (Wine's display driver, once a
// drawing has taken a fiftieth of a second) could show it half copied.
void PutLook(TWinControl *Control, TBitmap *Look);
// For a control whose drawing is held (WM_SETREDRAW 0): paints its whole
// new look, child windows included, off screen (SkinPaintTo), switches its
// drawing on again and copies the look onto its window in one block, over
// its child windows. The windows' own repaints that follow draw the same
// pixels, so a system that puts a window's drawing on screen between two of
// those repaints shows the finished look, never a part of it. Should painting
// the look throw, drawing comes back on all the same and the control's
// windows repaint themselves (the exception goes on).
void ShowLookAtOnce(TWinControl *Control);
// The weight of the snapshot (255: the snapshot alone) in each frame that a
// show animation of Time milliseconds draws before the final look: Time div
// 8 + 1 frames from 255 down by 255 div (Time div 8), never below 0; none for
// Time below 8.
std::vector<int> AnimShowWeights(int Time);
// A new region (the caller owns it) that gives a form's window its skinned
// shape, from the form's skin provider (EK_GETPROVIDER); set by the skin
// provider's unit, nullptr while there is none. The show animation gives
// ow that shape.
extern HRGN (*ProviderRegionHook)(TObject *Provider);

