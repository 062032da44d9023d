// Graphics: colours, fonts, pens, brushes, the canvas over a device context,
// and the picture classes (bitmap, icon, picture).
//
// Every GDI object here has exactly one owner and is released on every path.
// A canvas selects its font, pen and brush into its DC when a drawing call
// needs them and puts the DC's original objects back when the DC is detached.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "Classes.h"
#include "System.h"
#include "Types.h"

class TStream;

// ---------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------

// 0x00BBGGRR for an RGB colour; 0xFF000000 | index for a system colour (so
// system colours are negative); clNone and clDefault are markers, not colours.
using TColor = std::int32_t;

constexpr TColor clSystemColor = TColor(0xFF000000u);

constexpr TColor clScrollBar = clSystemColor | COLOR_SCROLLBAR;
constexpr TColor clBackground = clSystemColor | COLOR_BACKGROUND;
constexpr TColor clActiveCaption = clSystemColor | COLOR_ACTIVECAPTION;
constexpr TColor clInactiveCaption = clSystemColor | COLOR_INACTIVECAPTION;
constexpr TColor clMenu = clSystemColor | COLOR_MENU;
constexpr TColor clWindow = clSystemColor | COLOR_WINDOW;
constexpr TColor clWindowFrame = clSystemColor | COLOR_WINDOWFRAME;
constexpr TColor clMenuText = clSystemColor | COLOR_MENUTEXT;
constexpr TColor clWindowText = clSystemColor | COLOR_WINDOWTEXT;
constexpr TColor clCaptionText = clSystemColor | COLOR_CAPTIONTEXT;
constexpr TColor clActiveBorder = clSystemColor | COLOR_ACTIVEBORDER;
constexpr TColor clInactiveBorder = clSystemColor | COLOR_INACTIVEBORDER;
constexpr TColor clAppWorkSpace = clSystemColor | COLOR_APPWORKSPACE;
constexpr TColor clHighlight = clSystemColor | COLOR_HIGHLIGHT;
constexpr TColor clHighlightText = clSystemColor | COLOR_HIGHLIGHTTEXT;
constexpr TColor clBtnFace = clSystemColor | COLOR_BTNFACE;
constexpr TColor clBtnShadow = clSystemColor | COLOR_BTNSHADOW;
constexpr TColor clGrayText = clSystemColor | COLOR_GRAYTEXT;
constexpr TColor clBtnText = clSystemColor | COLOR_BTNTEXT;
constexpr TColor clInactiveCaptionText = clSystemColor | COLOR_INACTIVECAPTIONTEXT;
constexpr TColor clBtnHighlight = clSystemColor | COLOR_BTNHIGHLIGHT;
constexpr TColor cl3DDkShadow = clSystemColor | COLOR_3DDKSHADOW;
constexpr TColor cl3DLight = clSystemColor | COLOR_3DLIGHT;
constexpr TColor clInfoText = clSystemColor | COLOR_INFOTEXT;
constexpr TColor clInfoBk = clSystemColor | COLOR_INFOBK;
constexpr TColor clHotLight = clSystemColor | COLOR_HOTLIGHT;
constexpr TColor clGradientActiveCaption = clSystemColor | COLOR_GRADIENTACTIVECAPTION;
constexpr TColor clGradientInactiveCaption = clSystemColor | COLOR_GRADIENTINACTIVECAPTION;
constexpr TColor clMenuHighlight = clSystemColor | COLOR_MENUHILIGHT;
constexpr TColor clMenuBar = clSystemColor | COLOR_MENUBAR;

static_assert(clBtnFace == -16777201);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The RGB value of a colour: system colours through GetSysColor; every other
// value (RGB colours, clNone, clDefault) comes back unchanged.
TColor ColorToRGB(TColor Color);
// Colour names as form resources write them ("clBtnFace") and back.
bool ColorToIdent(TColor Color, String &Ident);
bool IdentToColor(const String &Ident, TColor &Color);
// Calls Proc with the name of every named colour, in the table's order: the
// sixteen standard colours (clBlack .. clWhite), the four extended ones
// (clMoneyGreen .. clMedGray), then the system colours by name with clDefault
// and clNone among them; 52 names.
void GetColorValues(const std::function<void(const String &)> &Proc);
// Identifier forms for published colour and charset properties
// (`.Idents(&ColorIdents)`): clBtnFace, DEFAULT_CHARSET.
struct TIdentMapInfo;
extern const TIdentMapInfo ColorIdents;
extern const TIdentMapInfo CharsetIdents;
// "clRed" for a named colour, else "$00BBGGRR".
String ColorToString(TColor Color);
// Accepts a colour name, a decimal number or a "$" hex number; EConvertError otherwise.
TColor StringToColor(const String &S);

// ---------------------------------------------------------------------------
// Fonts, pens and brushes
// ---------------------------------------------------------------------------

class TCanvas;
class TBitmap;

// Base of TFont, TPen and TBrush: owns the GDI object made from the current
// properties (created on first use of Handle) and announces every change.
class TGraphicsObject : public TPersistent {
public:
    DECLARE_CLASSNAME(TGraphicsObject)
    ~TGraphicsObject() override;

    TNotifyEvent OnChange;

protected:
    // Every property setter ends here: the canvas that has this object
    // selected lets go of it, OnChange runs (listeners may already ask for the
    // new handle), then the handle made from the old properties is deleted.
    void Changed();
    // A change of a setting that is not part of the GDI object (a pen's
    // mode): the canvas selects the object again, the handle is kept.
    void SettingChanged();
    // The GDI object for the current properties, made on first use.
    HGDIOBJ GdiHandle();
    // Takes over an object (owned from now on); the previous one is deleted
    // after the change is announced.
    void SetGdiHandle(HGDIOBJ Handle);
    virtual HGDIOBJ CreateGdiHandle() = 0;
    bool HandleAllocated() const { return handle_ != nullptr; }

private:
    friend class TCanvas;
    HGDIOBJ handle_ = nullptr;
    TCanvas *canvas_ = nullptr; // the canvas whose DC has this object selected
};

// The largest font height in pixels and size in points, and the widest pen,
// that a form description gives (far beyond any text or line on a screen).
// The font's bound is also what its glyphs cost: the platform keeps each
// glyph drawn as a bitmap of the height squared, so a tree view of 16,384-pixel
// text took over half a gigabyte.
constexpr int MaxFontHeight = 4096;
constexpr int MaxFontSize = 3072;
constexpr int MaxPenWidth = 4096;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = std::uint8_t;
using TFontName = String;

class TFont : public TGraphicsObject {
public:
    DECLARE_CLASSNAME(TFont)
    TFont();

    // The font for the current properties (made on first use, owned by the font).
    HFONT Handle();
    // Takes the properties of an existing font; the font object itself stays
    // with the caller.
    void SetHandle(HFONT Value);
    // Changes with every GDI font made for this object: the same value means
    // Handle() still gives the same font (a handle value alone can be reused
    // after the old font was deleted).
    unsigned HandleSerial() const { return handleSerial_; }

    const TFontName &Name() const { return name_; }
    void SetName(const TFontName &Value);
    // Points; Size and Height describe the same value at the screen's
    // PixelsPerInch (Height < 0: character height in pixels).
    int Size() const;
    void SetSize(int Value);
    int Height() const { return height_; }
    void SetHeight(int Value);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles Value);
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset Value);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch Value);
    // Escapement in tenths of a degree (rotated text).
    int Orientation() const { return orientation_; }
    void SetOrientation(int Value);
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int Value) { pixelsPerInch_ = Value; }

    void Assign(TPersistent *Source) override;

protected:
    HGDIOBJ CreateGdiHandle() override;

private:
    TFontName name_ = "MS Sans Serif";
    int height_ = -11;
    TFontStyles style_;
    TColor color_ = clWindowText;
    TFontCharset charset_ = DEFAULT_CHARSET;
    TFontPitch pitch_ = fpDefault;
    int orientation_ = 0;
    int pixelsPerInch_;
    unsigned handleSerial_ = 0;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

class TPen : public TGraphicsObject {
public:
    DECLARE_CLASSNAME(TPen)
    HPEN Handle();
    void SetHandle(HPEN Value); // takes ownership of the pen

    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    int Width() const { return width_; }
    void SetWidth(int Value);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle Value);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode Value);

    void Assign(TPersistent *Source) override;

protected:
    HGDIOBJ CreateGdiHandle() override;

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

enum TBrushStyle {
    bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};

class TBrush : public TGraphicsObject {
public:
    DECLARE_CLASSNAME(TBrush)
    HBRUSH Handle();
    void SetHandle(HBRUSH Value); // takes ownership of the brush

    TColor Color() const { return color_; }
    // Setting a colour on a clear brush makes it solid.
    void SetColor(TColor Value);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle Value);
    // A pattern bitmap (not owned: the caller keeps it alive while it is set).
    TBitmap *Bitmap() const { return bitmap_; }
    void SetBitmap(TBitmap *Value);

    void Assign(TPersistent *Source) override;

protected:
    HGDIOBJ CreateGdiHandle() override;

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
    TBitmap *bitmap_ = nullptr;
};

// ---------------------------------------------------------------------------
// Canvas
// ---------------------------------------------------------------------------

class TGraphic;

enum TCanvasStates { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasState = TSet<TCanvasStates>;

using TCopyMode = DWORD;
constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmDstInvert = DSTINVERT;
constexpr TCopyMode cmMergeCopy = MERGECOPY;
constexpr TCopyMode cmMergePaint = MERGEPAINT;
constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
constexpr TCopyMode cmPatCopy = PATCOPY;
constexpr TCopyMode cmPatInvert = PATINVERT;
constexpr TCopyMode cmPatPaint = PATPAINT;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmSrcErase = SRCERASE;
constexpr TCopyMode cmSrcInvert = SRCINVERT;
constexpr TCopyMode cmSrcPaint = SRCPAINT;
constexpr TCopyMode cmWhiteness = WHITENESS;

// Drawing on a device context. The canvas does not own an attached DC (except
// where a subclass says so); it owns its font, pen and brush, selects them into
// the DC when a call needs them and restores the DC's own objects on detach.
class TCanvas : public TPersistent {
public:
    DECLARE_CLASSNAME(TCanvas)
    TCanvas();
    ~TCanvas() override;

    // The DC; a canvas that makes its own DC (a bitmap's) makes it here.
    HDC Handle();
    // Attaches a DC (nullptr detaches). The DC's original font, pen and brush
    // are put back into the DC that is let go.
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return dc_ != nullptr; }
    // Lets go of a DC the canvas made itself (a control's, a bitmap's); the
    // plain canvas makes none and detaches whatever DC is attached.
    virtual void FreeHandle() { SetHandle(nullptr); }

    // Serialises drawing from several threads (a critical section).
    void Lock();
    bool TryLock();
    void Unlock();
    int LockCount() const { return lockCount_; }

    TFont *Font() { return font_.get(); }
    void SetFont(TFont *Value) { font_->Assign(Value); }
    TPen *Pen() { return pen_.get(); }
    void SetPen(TPen *Value) { pen_->Assign(Value); }
    TBrush *Brush() { return brush_.get(); }
    void SetBrush(TBrush *Value) { brush_->Assign(Value); }
    TCopyMode CopyMode() const { return copyMode_; }
    void SetCopyMode(TCopyMode Value) { copyMode_ = Value; }
    TPoint PenPos();
    void SetPenPos(const TPoint &Value) { MoveTo(Value.X, Value.Y); }
    // The clipping box of the DC.
    TRect ClipRect();

    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);
    void Polyline(const TPoint *Points, int Count);
    void Polyline(const std::vector<TPoint> &Points) { Polyline(Points.data(), int(Points.size())); }
    void Polygon(const TPoint *Points, int Count);
    void Polygon(const std::vector<TPoint> &Points) { Polygon(Points.data(), int(Points.size())); }
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect &R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect &R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
    void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    // Fills with the brush (no outline).
    void FillRect(const TRect &Rect);
    // Outlines with the brush, one pixel wide.
    void FrameRect(const TRect &Rect);
    void DrawFocusRect(const TRect &Rect);
    void FloodFill(int X, int Y, TColor Color, bool Surface);

    // Text in the font; the background is filled with the brush unless the
    // brush is clear.
    void TextOut(int X, int Y, const String &Text);
    // Text at (X, Y) clipped to Rect; a solid brush fills Rect first.
    void TextRect(const TRect &Rect, int X, int Y, const String &Text);
    // Text laid out in Rect by DrawText with DT_* Format flags; with
    // DT_CALCRECT, Rect receives the measured rectangle and nothing is drawn.
    // Returns the text's height.
    int TextRect(TRect &Rect, const String &Text, UINT Format);
    TSize TextExtent(const String &Text);
    int TextWidth(const String &Text) { return TextExtent(Text).cx; }
    int TextHeight(const String &Text) { return TextExtent(Text).cy; }

    // Draws a picture at its own size; a transparent picture leaves the
    // destination showing through its key-coloured pixels.
    void Draw(int X, int Y, TGraphic *Graphic);
    void StretchDraw(const TRect &Rect, TGraphic *Graphic);
    // Copies (and stretches) Source's srcRect into Dest with CopyMode.
    void CopyRect(const TRect &Dest, TCanvas *Canvas, const TRect &Source);

    TColor Pixels(int X, int Y);
    void SetPixel(int X, int Y, TColor Color);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    // Makes the DC when the canvas has none (default: none can be made, and a
    // drawing call raises EInvalidOperation).
    virtual void CreateHandle() {}
    // Makes sure the DC exists and the listed objects are selected into it.
    void RequiredState(TCanvasState Required);
    virtual void Changing();
    virtual void Changed();
    // Restores the DC's original objects (before the DC goes away or changes).
    void DeselectHandles();

private:
    friend class TGraphicsObject;
    void ObjectChanging(TGraphicsObject *Object);
    // A setting outside the GDI object changed: the object stays selected and
    // the setting is applied again at the next use.
    void ObjectSettingChanged(TGraphicsObject *Object);
    void SelectFont();
    void SelectPen();
    void SelectBrush();

    HDC dc_ = nullptr;
    TCanvasState state_;
    std::unique_ptr<TFont> font_;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
    TCopyMode copyMode_ = cmSrcCopy;
    HGDIOBJ originalFont_ = nullptr;
    HGDIOBJ originalPen_ = nullptr;
    HGDIOBJ originalBrush_ = nullptr;
    CRITICAL_SECTION lock_;
    int lockCount_ = 0;
};

// ---------------------------------------------------------------------------
// Scoped DC state
// ---------------------------------------------------------------------------

// A window's DC (GetDC; a null window: the screen's), released at the end of
// the scope.
class TWindowDC {
public:
    explicit TWindowDC(HWND Wnd);
    ~TWindowDC();
    TWindowDC(const TWindowDC &) = delete;
    TWindowDC &operator=(const TWindowDC &) = delete;
    HDC Handle() const { return dc_; }

private:
    HWND wnd_;
    HDC dc_;
};

// Saves a DC's state (selected objects, origin, clipping, modes) and puts it
// back at the end of the scope, also when an exception passes. Scopes nest.
class TSavedDC {
public:
    explicit TSavedDC(HDC DC);
    ~TSavedDC();
    TSavedDC(const TSavedDC &) = delete;
    TSavedDC &operator=(const TSavedDC &) = delete;

private:
    HDC dc_;
    int saved_;
};

// Draws with a canvas on a DC that someone else owns, for one scope (a paint
// handler's DC, an owner-drawn item's): the canvas is locked, lets go of a DC
// it made itself and takes DC; at the end it detaches DC again (which gets its
// own font, pen and brush back) and is unlocked, also when an exception passes.
class TCanvasDCScope {
public:
    TCanvasDCScope(TCanvas *Canvas, HDC DC);
    ~TCanvasDCScope();
    TCanvasDCScope(const TCanvasDCScope &) = delete;
    TCanvasDCScope &operator=(const TCanvasDCScope &) = delete;
    TCanvas *Canvas() const { return canvas_; }

private:
    TCanvas *canvas_;
};

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------

// Base of everything a canvas can draw: a bitmap, an icon, a JPEG image.
class TGraphic : public TPersistent {
public:
    DECLARE_CLASSNAME(TGraphic)

    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int Value) = 0;
    virtual void SetHeight(int Value) = 0;
    virtual void SetSize(int AWidth, int AHeight);
    virtual bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool Value);
    bool Modified() const { return modified_; }
    void SetModified(bool Value);

    // Reads the picture from the stream's position on (untrusted: every field
    // is checked); the position ends after the picture.
    virtual void LoadFromStream(TStream *Stream);
    virtual void SaveToStream(TStream *Stream);
    // Reads the picture from a file's bytes (untrusted: every field is checked).
    virtual void LoadFromBytes(const std::uint8_t *Data, std::size_t Size) = 0;
    virtual std::vector<std::uint8_t> SaveToBytes() = 0;
    virtual void LoadFromFile(const String &FileName);
    virtual void SaveToFile(const String &FileName);

    TNotifyEvent OnChange;

protected:
    friend class TCanvas;
    virtual void Draw(TCanvas *ACanvas, const TRect &Rect) = 0;
    virtual void Changed();
    // Into a bitmap: a pf24bit picture of the same size, white where this
    // graphic draws nothing.
    void AssignTo(TPersistent *Dest) override;

private:
    bool transparent_ = false;
    bool modified_ = false;
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TBitmapHandleType { bmDIB, bmDDB };
enum TTransparentMode { tmAuto, tmFixed };

// The largest width or height a bitmap may have, and the largest pixel block
// (in bytes): a header asking for more is refused rather than allocated.
constexpr int MaxBitmapDimension = 32768;
constexpr std::size_t MaxBitmapBytes = std::size_t(512) * 1024 * 1024;

// A budget of decoded pixels. A few bytes of a BMP or JPEG file can claim a
// huge picture, and many small files many large ones: while a TDecodeBudget
// is in force on a thread, every picture the BMP and JPEG readers decode on
// that thread counts its pixels against it (a JPEG also each sample of the
// planes its decoder works in), and a picture that would take the total past
// the budget is refused with EInvalidGraphic before anything is allocated for
// it. Budgets nest: a picture counts against every budget in force.
class TDecodeBudget {
public:
    explicit TDecodeBudget(std::uint64_t Pixels);
    ~TDecodeBudget();
    TDecodeBudget(const TDecodeBudget &) = delete;
    TDecodeBudget &operator=(const TDecodeBudget &) = delete;

    std::uint64_t Limit() const { return limit_; }
    std::uint64_t Used() const { return used_; }

    // Counts Pixels against every budget in force on this thread (nothing
    // when none is); What names the picture in the refusal.
    static void Charge(std::uint64_t Pixels, const String &What);

private:
    std::uint64_t limit_;
    std::uint64_t used_ = 0;
    TDecodeBudget *outer_;
};

// A bitmap kept as a DIB section.
//
// Storage: pf1bit, pf4bit and pf8bit have a colour table (a loaded file's own,
// otherwise a default one); pf15bit is 5-5-5 and pf16bit 5-6-5; pf24bit is B,
// G, R and pf32bit B, G, R, A. pfDevice (the format of a new bitmap, handle
// type bmDDB) is stored as a 32-bit DIB section too, so its scan lines are
// always reachable; setting the handle type to bmDIB makes it pf32bit.
// Bitmaps give their DIB sections up to a small pool (at most 48 sections
// and 32 MB: a maximised form's pictures of the screen's size among them),
// from which the next bitmap of the same description takes one.
// This frees what the pool holds and returns how many sections that was; a
// leak test empties it before counting, as what it holds is bounded.
int FreeSpareDibSections();
// Frees the pool's oldest sections while it holds more than 8 MB and they
// were given up 30 s or more before NowMs (GetTickCount64's clock; now when
// left out); returns how many. The application calls it when it is idle.
int TrimSpareDibSections(std::uint64_t NowMs);
int TrimSpareDibSections();

// For a test: while it answers true, the system has no room for a new DIB
// section (as when its objects are used up), and a bitmap that needs one is
// refused with EOutOfResources.
extern TGlobalHook<bool()> NoRoomForBitmaps;

// Rows are stored bottom-up as Windows makes them, or top-down when loaded
// from a top-down file or asked for with SetTopDown; ScanLine(0) is the top
// row either way. A new or resized bitmap's pixels are all zero.
class TBitmap : public TGraphic {
public:
    DECLARE_CLASSNAME(TBitmap)
    TBitmap();
    TBitmap(int AWidth, int AHeight, TPixelFormat Format = pf24bit);
    ~TBitmap() override;

    bool Empty() const override { return width_ == 0 || height_ == 0; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetWidth(int Value) override { SetSize(Value, height_); }
    void SetHeight(int Value) override { SetSize(width_, Value); }
    // Pixels inside both the old and the new size are kept; new ones are zero.
    void SetSize(int AWidth, int AHeight) override;

    TPixelFormat PixelFormat() const { return pixelFormat_; }
    // Converts the pixels to the new format (GDI does the colour reduction).
    void SetPixelFormat(TPixelFormat Value);
    TBitmapHandleType HandleType() const { return pixelFormat_ == pfDevice ? bmDDB : bmDIB; }
    void SetHandleType(TBitmapHandleType Value);
    bool TopDown() const { return topDown_; }
    // Reorders the stored rows (pixels stay where they are in the picture).
    void SetTopDown(bool Value);
    bool Monochrome() const { return pixelFormat_ == pf1bit; }

    // The first byte of a row, top row first; the distance between rows is
    // negative for a bottom-up bitmap. Pending GDI drawing is flushed first.
    void *ScanLine(int Row);
    // Bytes from one row's start to the next's (DWORD aligned).
    int RowBytes() const { return stride_; }

    // A memory DC with the bitmap selected, made on first use.
    TCanvas *Canvas();
    // The DIB section (nullptr while the bitmap is empty).
    HBITMAP Handle();
    // Takes ownership of a bitmap handle (a DIB section or a DDB, copied
    // into a DIB section of matching depth).
    void SetHandle(HBITMAP Value);
    // Gives the handle away; the bitmap becomes empty.
    HBITMAP ReleaseHandle();

    TColor TransparentColor() const;
    // clDefault goes back to tmAuto.
    void SetTransparentColor(TColor Value);
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode Value);

    void Assign(TPersistent *Source) override;

    // BMP files: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or
    // bit fields, bottom-up or top-down. Malformed, truncated or oversized
    // files raise EInvalidGraphic and leave the bitmap as it was.
    void LoadFromStream(TStream *Stream) override;
    void LoadFromBytes(const std::uint8_t *Data, std::size_t Size) override;
    std::vector<std::uint8_t> SaveToBytes() override;
    void LoadFromResourceName(HINSTANCE Instance, const String &ResName);
    void LoadFromResourceID(HINSTANCE Instance, int ResID);

    // Releases the canvas's DC (it is made again on next use).
    void FreeCanvas();
    // Deletes the pixels; the bitmap becomes empty (format kept).
    void Clear();

protected:
    void Draw(TCanvas *ACanvas, const TRect &Rect) override;

public:
    struct Image; // the DIB section and its description

private:
    // Loads a BMP file's bytes; returns how many of them the file used.
    std::size_t LoadBmp(const std::uint8_t *data, std::size_t size);
    void Replace(std::unique_ptr<Image> image, int width, int height, TPixelFormat format, bool topDown);
    friend class TBitmapCanvas;

    int width_ = 0;
    int height_ = 0;
    TPixelFormat pixelFormat_ = pfDevice;
    bool topDown_ = false;
    int stride_ = 0;
    std::unique_ptr<Image> image_;
    std::unique_ptr<TCanvas> canvas_;
    TColor transparentColor_ = clDefault;
    TTransparentMode transparentMode_ = tmAuto;
};

// A Windows icon (.ico, the first image of the best size).
class TIcon : public TGraphic {
public:
    DECLARE_CLASSNAME(TIcon)
    TIcon();
    ~TIcon() override;

    bool Empty() const override { return icon_ == nullptr; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // Sets the size a following load picks (the icon file's nearest image).
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;

    HICON Handle() const { return icon_; }
    // Takes ownership of the icon.
    void SetHandle(HICON Value);
    HICON ReleaseHandle();

    void Assign(TPersistent *Source) override;
    void LoadFromBytes(const std::uint8_t *Data, std::size_t Size) override;
    std::vector<std::uint8_t> SaveToBytes() override;

protected:
    void Draw(TCanvas *ACanvas, const TRect &Rect) override;

private:
    void Reset(HICON icon, int width, int height, std::vector<std::uint8_t> bytes);
    HICON icon_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int requestedWidth_ = 0;
    int requestedHeight_ = 0;
    std::vector<std::uint8_t> bytes_; // the file it was read from, saved as it was
};

// Holds one graphic of any kind and reads files by their extension.
class TPicture : public TPersistent {
public:
    DECLARE_CLASSNAME(TPicture)
    TPicture();
    ~TPicture() override;

    TGraphic *Graphic() const { return graphic_.get(); }
    // Stores a copy of Value (nullptr clears).
    void SetGraphic(TGraphic *Value);
    // The graphic as a bitmap: one is made (replacing any other kind) when
    // the picture holds something else.
    TBitmap *Bitmap();
    void SetBitmap(TBitmap *Value) { SetGraphic(Value); }
    TIcon *Icon();
    void SetIcon(TIcon *Value) { SetGraphic(Value); }
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

    // The kinds GraphicFilter lists: .bmp/.dib, .ico, .jpg/.jpeg/.jpe/.jfif
    // (any case); other extensions raise EInvalidGraphic.
    void LoadFromFile(const String &FileName);
    void SaveToFile(const String &FileName);
    void Assign(TPersistent *Source) override;

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent *Dest) override;

private:
    void Take(TGraphic *graphic);
    void GraphicChanged(TObject *Sender);
    std::unique_ptr<TGraphic> graphic_;
};

// The filter of a file dialog for the picture files TPicture reads: all of
// them first, then one entry per kind ("All (*.bmp;...)|*.bmp;...|Bitmaps
// (*.bmp;*.dib)|*.bmp;*.dib|...").
String GraphicFilter();

// Screen facts graphics code needs (logical pixels per inch of the screen).
int ScreenPixelsPerInch();
// A cursor of the system's (IDC_ARROW, IDC_IBEAM, ...), loaded once: the
// system shares it for the process's life, and under Wine every load asks
// the display driver again (about 50 us), once per window made.
HCURSOR SystemCursor(LPCSTR Id);
