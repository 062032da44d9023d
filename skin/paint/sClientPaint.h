// sClientPaint: a window's client area painted in a picture of its own and
// put on the screen in one copy.
//
// Wine hands what a window draws to the display at moments of its own
// (after a paint, as a DC is released, when the thread waits for messages),
// and the display reads the window's pixels only when it gets to that
// request: on a crowded machine the program may be drawing its next paint by
// then, and the screen shows it half done -- a background filled whose text
// is not yet written, a list whose rows are drawn one by one, a grid's cells
// one after the other. A paint that composes the client area in a picture
// and copies it onto the window in one BitBlt writes each pixel of the
// window once, with its final value: the screen shows the old look or the
// new one there, never a step between.
//
// The skinned edits, memos and combo boxes and the edit-like wrappers (list
// boxes, list and tree views, grids) paint so: the system control draws its
// background, text, selection and items into the picture, and a
// WM_ERASEBKGND that comes with the window's own DC is answered without
// drawing, since the paint lays the background with everything else.
#pragma once
#include <windows.h>
#include <optional>
#include "sGraphUtils_Scratch.h"

// A picture of Wnd's client area for one paint. Target() is the DC of a
// picture of the part to be painted whose logical origin is the client
// area's top-left corner (its window origin 0, 0, its viewport origin the
// part's corner negated), clipped to the part, or nullptr when there is
// nothing to paint; Show() copies that part to where it goes in one BitBlt.
// A scope that ends without Show() leaves the destination as it was. A
// painter moves the origins only relative to what it finds.
// Where no picture can be made (a part larger than a bitmap may be, a
// system out of room for bitmaps), Target() is the destination itself, set up
// the same way: the painter paints it directly, and Show() has nothing to
// copy.
class TClientPaint {
public:
    // One WM_PAINT of Wnd sent without a DC: BeginPaint on construction
    // (which hides the caret and validates the update region), the part to
    // paint is the update rectangle, Show() leaves out the child windows
    // that show (they paint their own places), EndPaint at the end of the
    // scope shows the caret again.
    explicit TClientPaint(HWND Wnd);
    // A paint into a DC given (a print, a DC the caller holds): Part, in
    // client coordinates (the whole client area when null), goes into Dest
    // with the client area's corner at Origin.
    TClientPaint(HWND Wnd, HDC Dest, POINT Origin, const RECT *Part = nullptr);
    ~TClientPaint();
    TClientPaint(const TClientPaint &) = delete;
    TClientPaint &operator=(const TClientPaint &) = delete;

    HDC Target() const { return target_; }
    // The part of the client area to be painted, in client coordinates.
    const RECT &Area() const { return part_; }
    // The picture starts from what the destination shows in the part, for a
    // painter that leaves some of it as it is.
    void TakeDestinationPixels();
    // Whatever the painter left set in the picture's DC (origin, clipping)
    // is undone before the copy.
    void Show();

    // The picture kept for the next paint (nullptr before the first).
    static const TBitmap *KeptPicture();

private:
    void Prepare(HDC Dest, POINT Origin, const RECT &Part);
    // The painter paints the destination itself.
    void PrepareDirect();

    HWND wnd_;
    PAINTSTRUCT ps_{};
    bool began_ = false;
    HDC dest_ = nullptr;
    POINT origin_{};
    RECT part_{};
    std::optional<sPaintScratch::TScratchLease> picture_;
    bool direct_ = false;
    HDC target_ = nullptr;
    int found_ = 0; // the target DC as its last user left it
    int set_ = 0;   // as this paint set it up
};

// A WM_ERASEBKGND whose DC is Wnd's own (its paint DC or one it got from the
// window), not a picture's that a print or an off-screen paint erases.
bool ErasesOnScreen(HWND Wnd, HDC DC);
