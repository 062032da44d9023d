// Graphics: the canvas, drawing through a DC with the font, pen and brush
// selected on demand.
#include "Graphics.h"
#include <algorithm>
#include <climits>

// ===========================================================================
// Canvas
// ===========================================================================

TCanvas::TCanvas()
    : font_(std::make_unique<TFont>()), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>())
{
    // Initialized before anything can call Lock. The destructor deletes it last.
    InitializeCriticalSection(&lock_);
    // The back pointers tie each object to this canvas. ObjectChanging and ObjectSettingChanged
    // tell the three apart by comparing addresses, so an object that is not this canvas's own
    // font, pen or brush is ignored there.
    font_->canvas_ = this;
    pen_->canvas_ = this;
    brush_->canvas_ = this;
}

TCanvas::~TCanvas()
{
    // Subclasses that own their DC have let it go already; an attached DC
    // gets its own objects back.
    DeselectHandles();
    // The back pointers are cleared by hand because the three objects are destroyed only after
    // this body has run; until then none of them may point to a canvas that is half taken down.
    dc_ = nullptr;
    font_->canvas_ = nullptr;
    pen_->canvas_ = nullptr;
    brush_->canvas_ = nullptr;
    DeleteCriticalSection(&lock_);
}

// Hands out the DC with font, pen and brush all selected, since outside code draws with whatever
// the DC holds. When CreateHandle provides no DC the result is null, whereas RequiredState would
// throw.
HDC TCanvas::Handle()
{
    if (!dc_)
        CreateHandle();
    if (dc_)
        RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
    return dc_;
}

// Attaches another DC, or detaches with null. The old DC must still be valid here, because its
// original objects are selected back into it first. The old DC is not released. A new DC starts
// with csHandleValid alone, so font, pen and brush are each selected when first required.
void TCanvas::SetHandle(HDC Value)
{
    if (Value == dc_)
        return;
    DeselectHandles();
    dc_ = Value;
    state_ = Value ? TCanvasState{csHandleValid} : TCanvasState{};
}

void TCanvas::DeselectHandles()
{
    if (dc_) {
        // A null original means that kind of object was never replaced in this DC, so there is
        // nothing to put back.
        if (originalFont_)
            SelectObject(dc_, originalFont_);
        if (originalPen_)
            SelectObject(dc_, originalPen_);
        if (originalBrush_)
            SelectObject(dc_, originalBrush_);
    }
    // The originals belong to one DC only and must not be carried over to the next. With the state
    // back to csHandleValid at most, the next drawing call selects everything again.
    originalFont_ = originalPen_ = originalBrush_ = nullptr;
    state_ = dc_ ? TCanvasState{csHandleValid} : TCanvasState{};
}

void TCanvas::ObjectChanging(TGraphicsObject *Object)
{
    // The object is about to delete its GDI handle: put a stock object in its
    // place so the DC never holds a deleted one.
    if (!dc_)
        return;
    // The saved original is left as it is: DeselectHandles still needs it, and because it is
    // already set, the next SelectFont, SelectPen or SelectBrush does not mistake the stock object
    // for the DC's own. Clearing the flag makes that next selection happen.
    if (Object == font_.get() && state_.Contains(csFontValid)) {
        SelectObject(dc_, GetStockObject(SYSTEM_FONT));
        state_.Exclude(csFontValid);
    } else if (Object == pen_.get() && state_.Contains(csPenValid)) {
        SelectObject(dc_, GetStockObject(BLACK_PEN));
        state_.Exclude(csPenValid);
    } else if (Object == brush_.get() && state_.Contains(csBrushValid)) {
        SelectObject(dc_, GetStockObject(HOLLOW_BRUSH));
        state_.Exclude(csBrushValid);
    }
}

// Only marks the object as out of date; nothing touches the DC until RequiredState next asks for
// it. Several changes in a row therefore cost one selection.
void TCanvas::ObjectSettingChanged(TGraphicsObject *Object)
{
    if (Object == font_.get())
        state_.Exclude(csFontValid);
    else if (Object == pen_.get())
        state_.Exclude(csPenValid);
    else if (Object == brush_.get())
        state_.Exclude(csBrushValid);
}

void TCanvas::SelectFont()
{
    // Selecting a font is costly (the system realizes it again): the font
    // still selected after a change of colour alone is kept.
    HFONT font = font_->Handle();
    if (GetCurrentObject(dc_, OBJ_FONT) != font) {
        // SelectObject returns what was selected before. Only the first return value is the DC's
        // own font; later ones are fonts of this canvas or the stock font from ObjectChanging.
        HGDIOBJ old = SelectObject(dc_, font);
        if (!originalFont_)
            originalFont_ = old;
    }
    // Runs even when the font was kept, because the text colour belongs to the DC and not to the
    // HFONT.
    SetTextColor(dc_, COLORREF(ColorToRGB(font_->Color())));
    state_.Include(csFontValid);
}

void TCanvas::SelectPen()
{
    HGDIOBJ old = SelectObject(dc_, pen_->Handle());
    if (!originalPen_)
        originalPen_ = old;
    // Indexed directly by the pen's mode, so the order must match the mode's enumerators: value 4
    // gives R2_COPYPEN, and values must stay within 0 to 15.
    static const int kRop2[] = {R2_BLACK, R2_WHITE, R2_NOP, R2_NOT, R2_COPYPEN, R2_NOTCOPYPEN,
                                R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN,
                                R2_MERGEPEN, R2_NOTMERGEPEN, R2_MASKPEN, R2_NOTMASKPEN, R2_XORPEN,
                                R2_NOTXORPEN};
    SetROP2(dc_, kRop2[pen_->Mode()]);
    state_.Include(csPenValid);
}

void TCanvas::SelectBrush()
{
    HBRUSH brush = brush_->Handle();
    UnrealizeObject(brush);
    HGDIOBJ old = SelectObject(dc_, brush);
    if (!originalBrush_)
        originalBrush_ = old;
    // For brushes that are not solid, the background becomes the complement within 24 bits:
    // 0x0000FF (red) gives 0xFFFF00 (cyan). The mask keeps the top byte of the COLORREF zero.
    const COLORREF color = COLORREF(ColorToRGB(brush_->Color()));
    if (brush_->Style() == bsSolid) {
        SetBkColor(dc_, color);
        SetBkMode(dc_, OPAQUE);
    } else {
        // Hatches show the background through their gaps; text drawn with a
        // clear brush leaves the background alone.
        SetBkColor(dc_, ~color & 0xFFFFFF);
        SetBkMode(dc_, TRANSPARENT);
    }
    state_.Include(csBrushValid);
}

// Brings the DC up to date for one drawing call: makes a DC if there is none, then selects just
// those required objects whose flag is missing. Asking for csHandleValid alone only ensures the
// DC. Drawing methods must call this before they use dc_.
void TCanvas::RequiredState(TCanvasState Required)
{
    if (!dc_) {
        CreateHandle();
        if (!dc_)
            throw EInvalidOperation("Canvas does not allow drawing");
    }
    if (Required.Contains(csFontValid) && !state_.Contains(csFontValid))
        SelectFont();
    if (Required.Contains(csPenValid) && !state_.Contains(csPenValid))
        SelectPen();
    if (Required.Contains(csBrushValid) && !state_.Contains(csBrushValid))
        SelectBrush();
}

void TCanvas::Lock()
{
    // A critical section can be entered again by the thread that holds it, so locks may nest, each
    // with its own Unlock. The count is changed only while the section is held, here and in
    // Unlock.
    EnterCriticalSection(&lock_);
    ++lockCount_;
}

bool TCanvas::TryLock()
{
    if (!TryEnterCriticalSection(&lock_))
        return false;
    ++lockCount_;
    return true;
}

void TCanvas::Unlock()
{
    // Decremented before leaving, while this thread still owns the section.
    --lockCount_;
    LeaveCriticalSection(&lock_);
}

void TCanvas::Changing() { OnChanging(this); }
void TCanvas::Changed() { OnChange(this); }

TPoint TCanvas::PenPos()
{
    RequiredState({csHandleValid});
    POINT p = {};
    GetCurrentPositionEx(dc_, &p);
    return p;
}

TRect TCanvas::ClipRect()
{
    RequiredState({csHandleValid});
    TRect r;
    GetClipBox(dc_, r.AsRECT());
    return r;
}

void TCanvas::MoveTo(int X, int Y)
{
    RequiredState({csHandleValid});
    MoveToEx(dc_, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y)
{
    Changing();
    // The brush is required too: SelectBrush sets the background colour and mode, which decide how
    // the gaps of a dashed pen look.
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::LineTo(dc_, X, Y);
    Changed();
}

void TCanvas::Polyline(const TPoint *Points, int Count)
{
    if (!Points || Count < 1)
        return;
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Polyline(dc_, reinterpret_cast<const POINT *>(Points), Count);
    Changed();
}

void TCanvas::Polygon(const TPoint *Points, int Count)
{
    if (!Points || Count < 1)
        return;
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Polygon(dc_, reinterpret_cast<const POINT *>(Points), Count);
    Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Rectangle(dc_, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3)
{
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::RoundRect(dc_, X1, Y1, X2, Y2, X3, Y3);
    Changed();
}

void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2)
{
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Ellipse(dc_, X1, Y1, X2, Y2);
    Changed();
}

void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Pie(dc_, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4)
{
    Changing();
    RequiredState({csHandleValid, csPenValid, csBrushValid});
    ::Arc(dc_, X1, Y1, X2, Y2, X3, Y3, X4, Y4);
    Changed();
}

void TCanvas::FillRect(const TRect &Rect)
{
    Changing();
    // The brush is passed to GDI by handle, yet its state is still required, because the gaps of a
    // hatched brush depend on the background colour and mode that SelectBrush sets.
    RequiredState({csHandleValid, csBrushValid});
    ::FillRect(dc_, Rect.AsRECT(), brush_->Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect &Rect)
{
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::FrameRect(dc_, Rect.AsRECT(), brush_->Handle());
    Changed();
}

void TCanvas::DrawFocusRect(const TRect &Rect)
{
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    ::DrawFocusRect(dc_, Rect.AsRECT());
    Changed();
}

void TCanvas::FloodFill(int X, int Y, TColor Color, bool Surface)
{
    Changing();
    RequiredState({csHandleValid, csBrushValid});
    // With Surface the fill spreads as long as it meets Color; without it, the fill spreads until
    // it meets Color as a border.
    ExtFloodFill(dc_, X, Y, COLORREF(ColorToRGB(Color)), Surface ? FLOODFILLSURFACE : FLOODFILLBORDER);
    Changed();
}

namespace {
int TextLength(const String &text)
{
    // GDI takes a signed count, so a longer string is cut at INT_MAX instead of turning negative.
    return int(std::min<std::size_t>(text.size(), INT_MAX));
}
} // namespace

void TCanvas::TextOut(int X, int Y, const String &Text)
{
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    ExtTextOutA(dc_, X, Y, 0, nullptr, Text.data(), UINT(TextLength(Text)), nullptr);
    // The pen position is moved to the end of the text so that a following TextOut at PenPos
    // continues the line: text 42 wide drawn at X = 10 leaves it at 52.
    SIZE size = {};
    GetTextExtentPoint32A(dc_, Text.data(), TextLength(Text), &size);
    MoveToEx(dc_, X + size.cx, Y, nullptr);
    Changed();
}

void TCanvas::TextRect(const TRect &Rect, int X, int Y, const String &Text)
{
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    // The text is always clipped to Rect. ETO_OPAQUE also fills the whole of Rect with the
    // background colour, which a clear brush must not do.
    UINT options = ETO_CLIPPED;
    if (brush_->Style() != bsClear)
        options |= ETO_OPAQUE;
    ExtTextOutA(dc_, X, Y, options, Rect.AsRECT(), Text.data(), UINT(TextLength(Text)), nullptr);
    Changed();
}

// Formatted output through DrawText, returning the text height. Rect is not const because with
// DT_CALCRECT DrawText draws nothing and writes the measured rectangle into it.
int TCanvas::TextRect(TRect &Rect, const String &Text, UINT Format)
{
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    // The text is const: DrawText may not write an ellipsis into it.
    const int height = DrawTextA(dc_, Text.data(), TextLength(Text), Rect.AsRECT(), Format & ~UINT(DT_MODIFYSTRING));
    Changed();
    return height;
}

TSize TCanvas::TextExtent(const String &Text)
{
    RequiredState({csHandleValid, csFontValid});
    SIZE size = {};
    GetTextExtentPoint32A(dc_, Text.data(), TextLength(Text), &size);
    return size;
}

void TCanvas::Draw(int X, int Y, TGraphic *Graphic)
{
    if (!Graphic || Graphic->Empty())
        return;
    Changing();
    // Only the DC is ensured; the graphic draws through this canvas and requires what it needs
    // itself.
    RequiredState({csHandleValid});
    Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
    Changed();
}

void TCanvas::StretchDraw(const TRect &Rect, TGraphic *Graphic)
{
    if (!Graphic || Graphic->Empty())
        return;
    Changing();
    RequiredState({csHandleValid});
    Graphic->Draw(this, Rect);
    Changed();
}

void TCanvas::CopyRect(const TRect &Dest, TCanvas *Canvas, const TRect &Source)
{
    if (!Canvas)
        return;
    Changing();
    // Raster operations may combine the brush with the pixels, hence csBrushValid. The source
    // canvas is prepared as well, since its dc_ is read directly below and may not exist yet.
    RequiredState({csHandleValid, csBrushValid});
    Canvas->RequiredState({csHandleValid, csBrushValid});
    StretchBlt(dc_, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Canvas->dc_, Source.Left, Source.Top,
               Source.Width(), Source.Height(), copyMode_);
    Changed();
}

TColor TCanvas::Pixels(int X, int Y)
{
    RequiredState({csHandleValid});
    // Outside the clipping region GetPixel returns CLR_INVALID, which reaches the caller cast to
    // TColor.
    return TColor(GetPixel(dc_, X, Y));
}

void TCanvas::SetPixel(int X, int Y, TColor Color)
{
    Changing();
    RequiredState({csHandleValid, csPenValid});
    ::SetPixel(dc_, X, Y, COLORREF(ColorToRGB(Color)));
    Changed();
}

// ---- Scoped DC state ---------------------------------------------------------

TWindowDC::TWindowDC(HWND Wnd) : wnd_(Wnd), dc_(GetDC(Wnd))
{
    if (!dc_)
        throw EOutOfResources("Out of system resources (device context)");
}

TWindowDC::~TWindowDC() { ReleaseDC(wnd_, dc_); }

// SaveDC returns 0 when it fails. The destructor then restores nothing, as there is no saved level
// to go back to.
TSavedDC::TSavedDC(HDC DC) : dc_(DC), saved_(SaveDC(DC)) {}

TSavedDC::~TSavedDC()
{
    if (saved_)
        RestoreDC(dc_, saved_);
}

TCanvasDCScope::TCanvasDCScope(TCanvas *Canvas, HDC DC) : canvas_(Canvas)
{
    // Locked before the handle is swapped and unlocked after it is detached, so another thread
    // that locks the canvas never meets the borrowed DC.
    canvas_->Lock();
    canvas_->FreeHandle();
    canvas_->SetHandle(DC);
}

TCanvasDCScope::~TCanvasDCScope()
{
    // Puts the DC's original objects back, so this scope must end before the DC is released.
    // Declare it after the object that owns the DC.
    canvas_->SetHandle(nullptr);
    canvas_->Unlock();
}
