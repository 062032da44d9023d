#include "Graphics.h"
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "Jpeg.h"
#include "SysUtils.h"
#include "TypInfo.h"

// ===========================================================================
// Colours
// ===========================================================================

TColor ColorToRGB(TColor Color)
{
    if (Color < 0)
        return TColor(GetSysColor(Color & 0xFF));
    return Color;
}

namespace {
struct ColorName {
    TColor color;
    const char *name;
};

const ColorName kColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clScrollBar, "clScrollBar"}, {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"}, {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"}, {clWindow, "clWindow"}, {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"}, {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"}, {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"}, {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"}, {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clMenuHighlight, "clMenuHighlight"}, {clMenuBar, "clMenuBar"},
    {clNone, "clNone"}, {clDefault, "clDefault"},
};

bool SameTextAscii(const String &a, const char *b)
{
    const std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace

bool ColorToIdent(TColor Color, String &Ident)
{
    for (const ColorName &c : kColorNames)
        if (c.color == Color) {
            Ident = c.name;
            return true;
        }
    return false;
}

bool IdentToColor(const String &Ident, TColor &Color)
{
    for (const ColorName &c : kColorNames)
        if (SameTextAscii(Ident, c.name)) {
            Color = c.color;
            return true;
        }
    return false;
}

String ColorToString(TColor Color)
{
    String name;
    if (ColorToIdent(Color, name))
        return name;
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(Color));
    return buf;
}

TColor StringToColor(const String &S)
{
    TColor c;
    if (IdentToColor(S, c))
        return c;
    const char *p = S.c_str();
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    int base = 10;
    if (*p == '$') {
        base = 16;
        ++p;
    } else if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (!*p || std::isspace(static_cast<unsigned char>(*p)))
        throw EConvertError("'" + S + "' is not a valid colour value");
    char *end = nullptr;
    const unsigned long long v = std::strtoull(p, &end, base);
    if (*end || v > 0xFFFFFFFFull)
        throw EConvertError("'" + S + "' is not a valid colour value");
    const auto u = static_cast<std::uint32_t>(v);
    return negative ? TColor(0u - u) : TColor(u);
}

int ScreenPixelsPerInch()
{
    static const int ppi = [] {
        HDC dc = GetDC(nullptr);
        const int v = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (dc)
            ReleaseDC(nullptr, dc);
        return v > 0 ? v : 96;
    }();
    return ppi;
}

// ===========================================================================
// Fonts, pens, brushes
// ===========================================================================

TGraphicsObject::~TGraphicsObject()
{
    if (canvas_)
        canvas_->ObjectChanging(this);
    if (handle_)
        DeleteObject(handle_);
}

HGDIOBJ TGraphicsObject::GdiHandle()
{
    if (!handle_) {
        handle_ = CreateGdiHandle();
        if (!handle_)
            throw EOutOfResources("Out of system resources (" + ClassName() + ")");
    }
    return handle_;
}

namespace {
// Deletes a GDI object at the end of a scope, also when an exception passes.
struct GdiObjectGuard {
    HGDIOBJ object;
    ~GdiObjectGuard()
    {
        if (object)
            DeleteObject(object);
    }
};
} // namespace

void TGraphicsObject::Changed()
{
    GdiObjectGuard old{handle_};
    handle_ = nullptr;
    if (canvas_)
        canvas_->ObjectChanging(this);
    OnChange(this);
}

void TGraphicsObject::SettingChanged()
{
    if (canvas_)
        canvas_->ObjectChanging(this);
    OnChange(this);
}

void TGraphicsObject::SetGdiHandle(HGDIOBJ Handle)
{
    GdiObjectGuard old{handle_};
    handle_ = Handle;
    if (canvas_)
        canvas_->ObjectChanging(this);
    OnChange(this);
}

TFont::TFont() : pixelsPerInch_(ScreenPixelsPerInch()) {}

HFONT TFont::Handle() { return static_cast<HFONT>(GdiHandle()); }

HGDIOBJ TFont::CreateGdiHandle()
{
    LOGFONTA lf = {};
    lf.lfHeight = height_;
    lf.lfEscapement = orientation_;
    lf.lfOrientation = orientation_;
    lf.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = style_.Contains(fsItalic);
    lf.lfUnderline = style_.Contains(fsUnderline);
    lf.lfStrikeOut = style_.Contains(fsStrikeOut);
    lf.lfCharSet = charset_;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = pitch_ == fpFixed ? FIXED_PITCH : pitch_ == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    const std::size_t n = std::min(name_.size(), sizeof lf.lfFaceName - 1);
    std::memcpy(lf.lfFaceName, name_.data(), n);
    return CreateFontIndirectA(&lf);
}

void TFont::SetHandle(HFONT Value)
{
    LOGFONTA lf = {};
    if (!Value || GetObjectA(Value, sizeof lf, &lf) != int(sizeof lf))
        throw EInvalidGraphic("Invalid font handle");
    lf.lfFaceName[sizeof lf.lfFaceName - 1] = 0;
    name_ = lf.lfFaceName;
    height_ = lf.lfHeight;
    TFontStyles style;
    if (lf.lfWeight >= FW_SEMIBOLD)
        style.Include(fsBold);
    if (lf.lfItalic)
        style.Include(fsItalic);
    if (lf.lfUnderline)
        style.Include(fsUnderline);
    if (lf.lfStrikeOut)
        style.Include(fsStrikeOut);
    style_ = style;
    charset_ = lf.lfCharSet;
    const int pitch = lf.lfPitchAndFamily & 3;
    pitch_ = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
    orientation_ = lf.lfEscapement;
    Changed();
}

void TFont::SetName(const TFontName &Value)
{
    if (Value.empty() || Value == name_)
        return;
    name_ = Value;
    Changed();
}

int TFont::Size() const
{
    return -MulDiv(height_, 72, pixelsPerInch_);
}

void TFont::SetSize(int Value)
{
    SetHeight(-MulDiv(Value, pixelsPerInch_, 72));
}

void TFont::SetHeight(int Value)
{
    if (Value == height_)
        return;
    height_ = Value;
    Changed();
}

void TFont::SetStyle(TFontStyles Value)
{
    if (Value == style_)
        return;
    style_ = Value;
    Changed();
}

void TFont::SetColor(TColor Value)
{
    if (Value == color_)
        return;
    color_ = Value;
    Changed();
}

void TFont::SetCharset(TFontCharset Value)
{
    if (Value == charset_)
        return;
    charset_ = Value;
    Changed();
}

void TFont::SetPitch(TFontPitch Value)
{
    if (Value == pitch_)
        return;
    pitch_ = Value;
    Changed();
}

void TFont::SetOrientation(int Value)
{
    if (Value == orientation_)
        return;
    orientation_ = Value;
    Changed();
}

void TFont::Assign(TPersistent *Source)
{
    if (auto *f = dynamic_cast<TFont *>(Source)) {
        if (f == this)
            return;
        name_ = f->name_;
        // A font from a device with another resolution keeps its point size.
        height_ = f->pixelsPerInch_ == pixelsPerInch_ ? f->height_
                                                      : -MulDiv(f->Size(), pixelsPerInch_, 72);
        style_ = f->style_;
        color_ = f->color_;
        charset_ = f->charset_;
        pitch_ = f->pitch_;
        orientation_ = f->orientation_;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

HPEN TPen::Handle() { return static_cast<HPEN>(GdiHandle()); }

HGDIOBJ TPen::CreateGdiHandle()
{
    static const int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    return CreatePen(kStyles[style_], width_, COLORREF(ColorToRGB(color_)));
}

void TPen::SetHandle(HPEN Value)
{
    LOGPEN lp = {};
    if (!Value || GetObjectA(Value, sizeof lp, &lp) != int(sizeof lp))
        throw EInvalidGraphic("Invalid pen handle");
    color_ = TColor(lp.lopnColor);
    width_ = lp.lopnWidth.x;
    switch (lp.lopnStyle) {
    case PS_DASH: style_ = psDash; break;
    case PS_DOT: style_ = psDot; break;
    case PS_DASHDOT: style_ = psDashDot; break;
    case PS_DASHDOTDOT: style_ = psDashDotDot; break;
    case PS_NULL: style_ = psClear; break;
    case PS_INSIDEFRAME: style_ = psInsideFrame; break;
    default: style_ = psSolid; break;
    }
    SetGdiHandle(Value);
}

void TPen::SetColor(TColor Value)
{
    if (Value == color_)
        return;
    color_ = Value;
    Changed();
}

void TPen::SetWidth(int Value)
{
    if (Value < 0 || Value == width_)
        return;
    width_ = Value;
    Changed();
}

void TPen::SetStyle(TPenStyle Value)
{
    if (Value == style_)
        return;
    style_ = Value;
    Changed();
}

void TPen::SetMode(TPenMode Value)
{
    if (Value == mode_)
        return;
    mode_ = Value;
    SettingChanged();
}

void TPen::Assign(TPersistent *Source)
{
    if (auto *p = dynamic_cast<TPen *>(Source)) {
        if (p == this)
            return;
        color_ = p->color_;
        width_ = p->width_;
        style_ = p->style_;
        mode_ = p->mode_;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

HBRUSH TBrush::Handle() { return static_cast<HBRUSH>(GdiHandle()); }

HGDIOBJ TBrush::CreateGdiHandle()
{
    if (bitmap_ && !bitmap_->Empty())
        return CreatePatternBrush(bitmap_->Handle());
    LOGBRUSH lb = {};
    lb.lbColor = COLORREF(ColorToRGB(color_));
    switch (style_) {
    case bsSolid: lb.lbStyle = BS_SOLID; break;
    case bsClear: lb.lbStyle = BS_NULL; break;
    default:
        lb.lbStyle = BS_HATCHED;
        lb.lbHatch = ULONG_PTR(style_ - bsHorizontal);
        break;
    }
    return CreateBrushIndirect(&lb);
}

void TBrush::SetHandle(HBRUSH Value)
{
    LOGBRUSH lb = {};
    if (!Value || GetObjectA(Value, sizeof lb, &lb) != int(sizeof lb))
        throw EInvalidGraphic("Invalid brush handle");
    bitmap_ = nullptr;
    color_ = TColor(lb.lbColor);
    if (lb.lbStyle == BS_NULL)
        style_ = bsClear;
    else if (lb.lbStyle == BS_HATCHED && lb.lbHatch <= HS_DIAGCROSS)
        style_ = TBrushStyle(bsHorizontal + int(lb.lbHatch));
    else
        style_ = bsSolid;
    SetGdiHandle(Value);
}

void TBrush::SetColor(TColor Value)
{
    if (Value == color_ && style_ != bsClear)
        return;
    color_ = Value;
    if (style_ == bsClear)
        style_ = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value)
{
    if (Value == style_ && !bitmap_)
        return;
    style_ = Value;
    bitmap_ = nullptr;
    Changed();
}

void TBrush::SetBitmap(TBitmap *Value)
{
    if (Value == bitmap_)
        return;
    bitmap_ = Value;
    Changed();
}

void TBrush::Assign(TPersistent *Source)
{
    if (auto *b = dynamic_cast<TBrush *>(Source)) {
        if (b == this)
            return;
        color_ = b->color_;
        style_ = b->style_;
        bitmap_ = b->bitmap_;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

// ===========================================================================
// Canvas
// ===========================================================================

TCanvas::TCanvas()
    : font_(std::make_unique<TFont>()), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>())
{
    InitializeCriticalSection(&lock_);
    font_->canvas_ = this;
    pen_->canvas_ = this;
    brush_->canvas_ = this;
}

TCanvas::~TCanvas()
{
    // Subclasses that own their DC have let it go already; an attached DC
    // gets its own objects back.
    DeselectHandles();
    dc_ = nullptr;
    font_->canvas_ = nullptr;
    pen_->canvas_ = nullptr;
    brush_->canvas_ = nullptr;
    DeleteCriticalSection(&lock_);
}

HDC TCanvas::Handle()
{
    if (!dc_)
        CreateHandle();
    if (dc_)
        RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
    return dc_;
}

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
        if (originalFont_)
            SelectObject(dc_, originalFont_);
        if (originalPen_)
            SelectObject(dc_, originalPen_);
        if (originalBrush_)
            SelectObject(dc_, originalBrush_);
    }
    originalFont_ = originalPen_ = originalBrush_ = nullptr;
    state_ = dc_ ? TCanvasState{csHandleValid} : TCanvasState{};
}

void TCanvas::ObjectChanging(TGraphicsObject *Object)
{
    // The object is about to delete its GDI handle: put a stock object in its
    // place so the DC never holds a deleted one.
    if (!dc_)
        return;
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

void TCanvas::SelectFont()
{
    HGDIOBJ old = SelectObject(dc_, font_->Handle());
    if (!originalFont_)
        originalFont_ = old;
    SetTextColor(dc_, COLORREF(ColorToRGB(font_->Color())));
    state_.Include(csFontValid);
}

void TCanvas::SelectPen()
{
    HGDIOBJ old = SelectObject(dc_, pen_->Handle());
    if (!originalPen_)
        originalPen_ = old;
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
    ExtFloodFill(dc_, X, Y, COLORREF(ColorToRGB(Color)), Surface ? FLOODFILLSURFACE : FLOODFILLBORDER);
    Changed();
}

namespace {
int TextLength(const String &text)
{
    return int(std::min<std::size_t>(text.size(), INT_MAX));
}
} // namespace

void TCanvas::TextOut(int X, int Y, const String &Text)
{
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    ExtTextOutA(dc_, X, Y, 0, nullptr, Text.data(), UINT(TextLength(Text)), nullptr);
    SIZE size = {};
    GetTextExtentPoint32A(dc_, Text.data(), TextLength(Text), &size);
    MoveToEx(dc_, X + size.cx, Y, nullptr);
    Changed();
}

void TCanvas::TextRect(const TRect &Rect, int X, int Y, const String &Text)
{
    Changing();
    RequiredState({csHandleValid, csFontValid, csBrushValid});
    UINT options = ETO_CLIPPED;
    if (brush_->Style() != bsClear)
        options |= ETO_OPAQUE;
    ExtTextOutA(dc_, X, Y, options, Rect.AsRECT(), Text.data(), UINT(TextLength(Text)), nullptr);
    Changed();
}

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
    RequiredState({csHandleValid, csBrushValid});
    Canvas->RequiredState({csHandleValid, csBrushValid});
    StretchBlt(dc_, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Canvas->dc_, Source.Left, Source.Top,
               Source.Width(), Source.Height(), copyMode_);
    Changed();
}

TColor TCanvas::Pixels(int X, int Y)
{
    RequiredState({csHandleValid});
    return TColor(GetPixel(dc_, X, Y));
}

void TCanvas::SetPixel(int X, int Y, TColor Color)
{
    Changing();
    RequiredState({csHandleValid, csPenValid});
    ::SetPixel(dc_, X, Y, COLORREF(ColorToRGB(Color)));
    Changed();
}

// ===========================================================================
// TGraphic
// ===========================================================================

namespace {
// The rest of a stream, from its position to its end.
std::vector<std::uint8_t> ReadRest(TStream *stream)
{
    if (!stream)
        throw EInvalidGraphic("No stream to read a picture from");
    const std::int64_t rest = stream->Size() - stream->Position();
    if (rest < 0)
        return {};
    // No picture this framework reads is larger than its biggest bitmap.
    if (std::uint64_t(rest) > MaxBitmapBytes + (std::uint64_t(64) << 20))
        throw EInvalidGraphic("Picture data too large");
    std::vector<std::uint8_t> data(std::size_t(rest), 0);
    if (rest > 0)
        stream->ReadBuffer(data.data(), rest);
    return data;
}
} // namespace

void TGraphic::SetSize(int AWidth, int AHeight)
{
    SetWidth(AWidth);
    SetHeight(AHeight);
}

void TGraphic::SetTransparent(bool Value)
{
    if (Value == transparent_)
        return;
    transparent_ = Value;
    Changed();
}

void TGraphic::SetModified(bool Value)
{
    if (Value)
        Changed();
    else
        modified_ = false;
}

void TGraphic::Changed()
{
    modified_ = true;
    OnChange(this);
}

void TGraphic::LoadFromStream(TStream *Stream)
{
    const std::vector<std::uint8_t> data = ReadRest(Stream);
    LoadFromBytes(data.data(), data.size());
}

void TGraphic::SaveToStream(TStream *Stream)
{
    const std::vector<std::uint8_t> data = SaveToBytes();
    if (!data.empty())
        Stream->WriteBuffer(data.data(), std::int64_t(data.size()));
}

void TGraphic::LoadFromFile(const String &FileName)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&file);
}

void TGraphic::SaveToFile(const String &FileName)
{
    TFileStream file(FileName, fmCreate);
    SaveToStream(&file);
}

// ===========================================================================
// TBitmap
// ===========================================================================

// The DIB section with the BITMAPINFO it was made from (header, bit masks or
// colour table).
struct TBitmap::Image {
    HBITMAP handle = nullptr;
    std::uint8_t *bits = nullptr;
    std::vector<std::uint8_t> info;
    int bpp = 0;
    int stride = 0;

    Image() = default;
    Image(const Image &) = delete;
    Image &operator=(const Image &) = delete;
    ~Image()
    {
        if (handle)
            DeleteObject(handle);
    }
    const BITMAPINFO *Info() const { return reinterpret_cast<const BITMAPINFO *>(info.data()); }
    const BITMAPINFOHEADER &Header() const { return *reinterpret_cast<const BITMAPINFOHEADER *>(info.data()); }
    int Rows() const { return std::abs(int(Header().biHeight)); }
    std::size_t Bytes() const { return std::size_t(stride) * std::size_t(Rows()); }
    // Colour table entries (for 1, 4 and 8 bits per pixel).
    int ColorCount() const { return bpp <= 8 ? 1 << bpp : 0; }
    const RGBQUAD *Colors() const
    {
        return reinterpret_cast<const RGBQUAD *>(info.data() + sizeof(BITMAPINFOHEADER));
    }
};

namespace {
using Image = TBitmap::Image;

int BitsPerPixel(TPixelFormat format)
{
    switch (format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    default: return 32;
    }
}

std::uint64_t StrideFor(std::uint64_t width, int bpp) { return ((width * std::uint64_t(bpp) + 31) / 32) * 4; }

// The default colour tables of a new palette bitmap: black and white; the
// sixteen standard colours; those sixteen, a 6x6x6 colour cube and greys.
std::vector<RGBQUAD> DefaultPalette(int bpp)
{
    static const std::uint32_t kVga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                           0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                           0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    auto quad = [](std::uint32_t rgb) {
        RGBQUAD q = {};
        q.rgbRed = BYTE(rgb >> 16);
        q.rgbGreen = BYTE(rgb >> 8);
        q.rgbBlue = BYTE(rgb);
        return q;
    };
    std::vector<RGBQUAD> pal;
    if (bpp == 1) {
        pal = {quad(0x000000), quad(0xFFFFFF)};
    } else if (bpp == 4) {
        for (std::uint32_t c : kVga)
            pal.push_back(quad(c));
    } else if (bpp == 8) {
        for (std::uint32_t c : kVga)
            pal.push_back(quad(c));
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    pal.push_back(quad(std::uint32_t(r * 51) << 16 | std::uint32_t(g * 51) << 8 | std::uint32_t(b * 51)));
        for (int i = 0; pal.size() < 256; ++i) {
            const std::uint32_t v = std::uint32_t(8 + i * 10);
            pal.push_back(quad(v << 16 | v << 8 | v));
        }
    }
    return pal;
}

// A zeroed DIB section. Palette may be shorter than the format's table; the
// rest is black, so every index a pixel can hold has a colour.
std::unique_ptr<Image> MakeImage(int width, int height, TPixelFormat format, bool topDown,
                                 const RGBQUAD *palette = nullptr, int paletteCount = 0)
{
    auto image = std::make_unique<Image>();
    image->bpp = BitsPerPixel(format);
    const std::uint64_t stride = StrideFor(std::uint64_t(width), image->bpp);
    if (width <= 0 || height <= 0 || width > MaxBitmapDimension || height > MaxBitmapDimension ||
        stride * std::uint64_t(height) > MaxBitmapBytes)
        throw EInvalidGraphic("Bitmap too large or of invalid size");
    image->stride = int(stride);
    const int colors = image->ColorCount();
    const std::size_t extra = format == pf16bit ? 3 * sizeof(DWORD) : std::size_t(colors) * sizeof(RGBQUAD);
    image->info.assign(sizeof(BITMAPINFOHEADER) + extra, 0);
    auto *h = reinterpret_cast<BITMAPINFOHEADER *>(image->info.data());
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = width;
    h->biHeight = topDown ? -height : height;
    h->biPlanes = 1;
    h->biBitCount = WORD(image->bpp);
    h->biCompression = format == pf16bit ? BI_BITFIELDS : BI_RGB;
    h->biSizeImage = DWORD(stride * std::uint64_t(height));
    if (format == pf16bit) {
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(image->info.data() + sizeof(BITMAPINFOHEADER), masks, sizeof masks);
    } else if (colors) {
        std::vector<RGBQUAD> table;
        if (palette && paletteCount > 0)
            table.assign(palette, palette + std::min(paletteCount, colors));
        else
            table = DefaultPalette(image->bpp);
        table.resize(std::size_t(colors), RGBQUAD{});
        std::memcpy(image->info.data() + sizeof(BITMAPINFOHEADER), table.data(), table.size() * sizeof(RGBQUAD));
        h->biClrUsed = DWORD(colors);
    }
    void *bits = nullptr;
    image->handle = CreateDIBSection(nullptr, image->Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!image->handle || !bits)
        throw EOutOfResources("Out of system resources (bitmap " + std::to_string(width) + " x " +
                              std::to_string(height) + ")");
    image->bits = static_cast<std::uint8_t *>(bits);
    std::memset(image->bits, 0, image->Bytes());
    return image;
}

// The address of a picture row (0 = top) in an image.
std::uint8_t *RowOf(const Image &image, int row)
{
    const int rows = image.Rows();
    const bool topDown = image.Header().biHeight < 0;
    return image.bits + std::size_t(topDown ? row : rows - 1 - row) * std::size_t(image.stride);
}

bool SameLayout(const Image &a, const Image &b)
{
    return a.bpp == b.bpp && a.Header().biCompression == b.Header().biCompression &&
           (a.Header().biCompression != BI_BITFIELDS ||
            std::memcmp(a.info.data() + sizeof(BITMAPINFOHEADER), b.info.data() + sizeof(BITMAPINFOHEADER),
                        3 * sizeof(DWORD)) == 0);
}

// Copies the top-left width x height pixels of source into dest (both at
// least that large), converting the pixel format through GDI when needed.
void CopyPixels(const Image &source, Image &dest, int width, int height)
{
    GdiFlush();
    if (SameLayout(source, dest)) {
        const std::size_t fullBytes = std::size_t(width) * std::size_t(source.bpp) / 8;
        const int restBits = int((std::size_t(width) * std::size_t(source.bpp)) % 8);
        const std::uint8_t restMask = std::uint8_t(0xFF00u >> restBits);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t *s = RowOf(source, y);
            std::uint8_t *d = RowOf(dest, y);
            std::memcpy(d, s, fullBytes);
            if (restBits)
                d[fullBytes] = std::uint8_t(s[fullBytes] & restMask);
        }
        return;
    }
    // Through GDI: a DC with the destination selected receives the source rows.
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        throw EOutOfResources("Out of system resources (device context)");
    HGDIOBJ old = SelectObject(dc, dest.handle);
    const int rows = source.Rows();
    const bool topDown = source.Header().biHeight < 0;
    // SetDIBitsToDevice counts source lines from the bottom of the picture.
    SetDIBitsToDevice(dc, 0, 0, DWORD(width), DWORD(height), 0, topDown ? 0 : rows - height, 0, UINT(rows),
                      source.bits, source.Info(), DIB_RGB_COLORS);
    GdiFlush();
    SelectObject(dc, old);
    DeleteDC(dc);
}

std::unique_ptr<Image> CloneImage(const Image &source, TPixelFormat format)
{
    const auto &h = source.Header();
    auto copy = MakeImage(int(h.biWidth), source.Rows(), format, h.biHeight < 0,
                          source.ColorCount() ? source.Colors() : nullptr, source.ColorCount());
    CopyPixels(source, *copy, int(h.biWidth), source.Rows());
    return copy;
}
} // namespace

// The canvas of a bitmap: a memory DC made on first use with the bitmap's DIB
// section selected.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap *bitmap) : bitmap_(bitmap) {}
    ~TBitmapCanvas() override { FreeContext(); }

    // The bitmap got a new DIB section (or none): select it in place of the old.
    void Reselect()
    {
        if (!memDC_)
            return;
        SelectObject(memDC_, bitmap_->image_ ? HGDIOBJ(bitmap_->image_->handle) : oldBitmap_);
    }

    void FreeContext()
    {
        if (!memDC_)
            return;
        HDC dc = memDC_;
        SetHandle(nullptr);
        SelectObject(dc, oldBitmap_);
        DeleteDC(dc);
        memDC_ = nullptr;
        oldBitmap_ = nullptr;
    }

protected:
    void CreateHandle() override
    {
        if (memDC_)
            return;
        HDC dc = CreateCompatibleDC(nullptr);
        if (!dc)
            throw EOutOfResources("Out of system resources (device context)");
        oldBitmap_ = GetCurrentObject(dc, OBJ_BITMAP);
        if (bitmap_->image_)
            SelectObject(dc, bitmap_->image_->handle);
        memDC_ = dc;
        SetHandle(dc);
    }

    void Changed() override
    {
        TCanvas::Changed();
        bitmap_->Changed();
    }

private:
    TBitmap *bitmap_;
    HDC memDC_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
};

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int AWidth, int AHeight, TPixelFormat Format)
{
    pixelFormat_ = Format == pfCustom ? pf24bit : Format;
    SetSize(AWidth, AHeight);
}

TBitmap::~TBitmap()
{
    canvas_.reset(); // lets go of the DIB section before it is deleted
}

void TBitmap::Replace(std::unique_ptr<Image> image, int width, int height, TPixelFormat format, bool topDown)
{
    std::unique_ptr<Image> old = std::move(image_);
    image_ = std::move(image);
    width_ = width;
    height_ = height;
    pixelFormat_ = format;
    topDown_ = topDown;
    stride_ = image_ ? image_->stride : 0;
    if (canvas_)
        static_cast<TBitmapCanvas *>(canvas_.get())->Reselect();
    old.reset();
    Changed();
}

void TBitmap::SetSize(int AWidth, int AHeight)
{
    AWidth = std::max(AWidth, 0);
    AHeight = std::max(AHeight, 0);
    if (AWidth == width_ && AHeight == height_)
        return;
    if (AWidth == 0 || AHeight == 0) {
        // Width and height are kept apart: a bitmap sized as "width, then
        // height" is empty in between.
        Replace(nullptr, AWidth, AHeight, pixelFormat_, topDown_);
        return;
    }
    const RGBQUAD *palette = image_ && image_->ColorCount() ? image_->Colors() : nullptr;
    auto image = MakeImage(AWidth, AHeight, pixelFormat_, topDown_, palette, palette ? image_->ColorCount() : 0);
    if (image_)
        CopyPixels(*image_, *image, std::min(width_, AWidth), std::min(height_, AHeight));
    Replace(std::move(image), AWidth, AHeight, pixelFormat_, topDown_);
}

void TBitmap::SetPixelFormat(TPixelFormat Value)
{
    if (Value == pfCustom)
        throw EInvalidGraphic("Custom pixel formats cannot be chosen");
    if (Value == pixelFormat_)
        return;
    if (!image_) {
        pixelFormat_ = Value;
        Changed();
        return;
    }
    auto image = MakeImage(width_, height_, Value, topDown_);
    CopyPixels(*image_, *image, width_, height_);
    Replace(std::move(image), width_, height_, Value, topDown_);
}

void TBitmap::SetHandleType(TBitmapHandleType Value)
{
    if (Value == HandleType())
        return;
    if (Value == bmDDB) {
        SetPixelFormat(pfDevice);
    } else {
        // Same storage, only the description changes.
        pixelFormat_ = pf32bit;
        Changed();
    }
}

void TBitmap::SetTopDown(bool Value)
{
    if (Value == topDown_)
        return;
    if (!image_) {
        topDown_ = Value;
        return;
    }
    auto image = MakeImage(width_, height_, pixelFormat_, Value,
                           image_->ColorCount() ? image_->Colors() : nullptr, image_->ColorCount());
    CopyPixels(*image_, *image, width_, height_);
    Replace(std::move(image), width_, height_, pixelFormat_, Value);
}

void *TBitmap::ScanLine(int Row)
{
    if (!image_ || Row < 0 || Row >= height_)
        throw EInvalidGraphic("Scan line index out of range");
    GdiFlush();
    return RowOf(*image_, Row);
}

TCanvas *TBitmap::Canvas()
{
    if (!canvas_)
        canvas_ = std::make_unique<TBitmapCanvas>(this);
    return canvas_.get();
}

void TBitmap::FreeCanvas()
{
    if (canvas_)
        static_cast<TBitmapCanvas *>(canvas_.get())->FreeContext();
}

HBITMAP TBitmap::Handle() { return image_ ? image_->handle : nullptr; }

void TBitmap::SetHandle(HBITMAP Value)
{
    if (!Value) {
        Clear();
        return;
    }
    if (image_ && Value == image_->handle)
        return;
    // Whatever happens, the handle is ours now.
    GdiObjectGuard owned{Value};
    DIBSECTION ds = {};
    const int got = GetObjectA(Value, sizeof ds, &ds);
    if (got < int(sizeof(BITMAP)))
        throw EInvalidGraphic("Invalid bitmap handle");
    const int width = ds.dsBm.bmWidth;
    const int height = ds.dsBm.bmHeight;
    const bool isDib = got == int(sizeof(DIBSECTION)) && ds.dsBm.bmBits;
    TPixelFormat format = pfDevice;
    bool topDown = false;
    if (isDib) {
        topDown = ds.dsBmih.biHeight < 0;
        format = ds.dsBmih.biBitCount == 24 ? pf24bit : ds.dsBmih.biBitCount == 32 ? pf32bit : pf24bit;
    }
    auto image = MakeImage(width, height, format, topDown);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, Value, 0, UINT(height), image->bits, reinterpret_cast<BITMAPINFO *>(image->info.data()),
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    Replace(std::move(image), width, height, format, topDown);
}

HBITMAP TBitmap::ReleaseHandle()
{
    if (!image_)
        return nullptr;
    FreeCanvas();
    HBITMAP h = image_->handle;
    image_->handle = nullptr;
    Replace(nullptr, 0, 0, pixelFormat_, topDown_);
    return h;
}

void TBitmap::Clear()
{
    if (image_ || width_ || height_)
        Replace(nullptr, 0, 0, pixelFormat_, topDown_);
}

TColor TBitmap::TransparentColor() const
{
    if (transparentMode_ == tmFixed && transparentColor_ != clDefault)
        return transparentColor_;
    if (Empty())
        return clDefault;
    if (Monochrome())
        return clWhite;
    // The key colour of a picture is its bottom-left pixel.
    return const_cast<TBitmap *>(this)->Canvas()->Pixels(0, height_ - 1) & 0xFFFFFF;
}

void TBitmap::SetTransparentColor(TColor Value)
{
    if (Value == transparentColor_ && (Value == clDefault) == (transparentMode_ == tmAuto))
        return;
    transparentColor_ = Value;
    transparentMode_ = Value == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode Value)
{
    if (Value == transparentMode_)
        return;
    if (Value == tmAuto) {
        transparentColor_ = clDefault;
        transparentMode_ = tmAuto;
    } else {
        const TColor c = TransparentColor();
        transparentMode_ = tmFixed;
        transparentColor_ = c;
    }
    Changed();
}

void TBitmap::Assign(TPersistent *Source)
{
    if (Source == this)
        return;
    if (!Source) {
        Clear();
        return;
    }
    if (auto *b = dynamic_cast<TBitmap *>(Source)) {
        std::unique_ptr<Image> image = b->image_ ? CloneImage(*b->image_, b->pixelFormat_) : nullptr;
        transparentColor_ = b->transparentColor_;
        transparentMode_ = b->transparentMode_;
        SetTransparent(b->Transparent());
        Replace(std::move(image), b->width_, b->height_, b->pixelFormat_, b->topDown_);
        return;
    }
    TGraphic::Assign(Source);
}

void TBitmap::Draw(TCanvas *ACanvas, const TRect &Rect)
{
    if (Empty() || !ACanvas)
        return;
    HDC dst = ACanvas->Handle();
    HDC src = Canvas()->Handle();
    if (!dst || !src)
        return;
    const int oldMode = SetStretchBltMode(dst, Monochrome() ? BLACKONWHITE : STRETCH_DELETESCANS);
    if (Transparent()) {
        const TColor key = ColorToRGB(TransparentColor()) & 0xFFFFFF;
        TransparentBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, width_, height_, UINT(key));
    } else {
        StretchBlt(dst, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(), src, 0, 0, width_, height_,
                   ACanvas->CopyMode());
    }
    SetStretchBltMode(dst, oldMode);
}

// ---- BMP files -------------------------------------------------------------

namespace {
std::uint16_t U16(const std::uint8_t *p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::int32_t S32(const std::uint8_t *p) { return std::int32_t(U32(p)); }

void PutU16(std::vector<std::uint8_t> &out, std::uint32_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void PutU32(std::vector<std::uint8_t> &out, std::uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

[[noreturn]] void BadBitmap(const char *why)
{
    throw EInvalidGraphic(String("Bitmap image is not valid: ") + why);
}

// A bit field mask: one run of set bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

Channel ChannelOf(std::uint32_t mask)
{
    Channel c;
    c.mask = mask;
    if (!mask)
        return c;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++c.shift;
    }
    while (mask & 1u) {
        mask >>= 1;
        ++c.bits;
    }
    if (mask)
        BadBitmap("bit field mask is not contiguous");
    return c;
}

std::uint8_t Extract(const Channel &c, std::uint32_t pixel)
{
    if (!c.mask)
        return 0;
    const std::uint32_t v = (pixel & c.mask) >> c.shift;
    if (c.bits >= 8)
        return std::uint8_t(v >> (c.bits - 8));
    const std::uint32_t max = (1u << c.bits) - 1;
    return std::uint8_t((v * 255 + max / 2) / max);
}

// The fields of a BMP's headers, checked against the data they describe.
struct DibLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bpp = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t masks[4] = {}; // red, green, blue, alpha (bit fields)
    std::vector<RGBQUAD> palette;
    std::size_t pixelOffset = 0; // from the start of dib
    std::size_t stride = 0;
};

// Reads a DIB (headers, colour table, pixels) from dib[0, size). pixelOffset
// is where the file header says the pixels start (relative to dib); a packed
// DIB (a resource) has none and its pixels follow the colour table.
DibLayout ParseDib(const std::uint8_t *dib, std::size_t size, const std::uint64_t *pixelOffset)
{
    DibLayout d;
    if (size < 4)
        BadBitmap("truncated header");
    const std::uint32_t headerSize = U32(dib);
    if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124)
        BadBitmap("unknown header size");
    if (size < headerSize)
        BadBitmap("truncated header");
    std::int64_t width, height;
    std::uint32_t planes, colorsUsed = 0;
    std::size_t entrySize = 4;
    std::uint64_t maskBytes = 0;
    if (headerSize == 12) {
        width = U16(dib + 4);
        height = U16(dib + 6);
        planes = U16(dib + 8);
        d.bpp = U16(dib + 10);
        entrySize = 3;
        if (d.bpp != 1 && d.bpp != 4 && d.bpp != 8 && d.bpp != 24)
            BadBitmap("unsupported bit count");
    } else {
        width = S32(dib + 4);
        height = S32(dib + 8);
        planes = U16(dib + 12);
        d.bpp = U16(dib + 14);
        d.compression = U32(dib + 16);
        colorsUsed = U32(dib + 32);
        if (headerSize >= 52) {
            d.masks[0] = U32(dib + 40);
            d.masks[1] = U32(dib + 44);
            d.masks[2] = U32(dib + 48);
        }
        if (headerSize >= 56)
            d.masks[3] = U32(dib + 52);
    }
    if (planes != 1)
        BadBitmap("plane count is not 1");
    if (d.bpp != 1 && d.bpp != 4 && d.bpp != 8 && d.bpp != 16 && d.bpp != 24 && d.bpp != 32)
        BadBitmap("unsupported bit count");
    if (d.compression == BI_BITFIELDS) {
        if (d.bpp != 16 && d.bpp != 32)
            BadBitmap("bit fields need 16 or 32 bits per pixel");
        if (headerSize == 40) {
            maskBytes = 12;
            if (size < 40 + maskBytes)
                BadBitmap("truncated bit field masks");
            d.masks[0] = U32(dib + 40);
            d.masks[1] = U32(dib + 44);
            d.masks[2] = U32(dib + 48);
        }
    } else if (d.compression != BI_RGB) {
        BadBitmap("compression not supported");
    }
    if (width <= 0)
        BadBitmap("width is not positive");
    if (height == 0)
        BadBitmap("height is zero");
    d.topDown = height < 0;
    height = height < 0 ? -height : height;
    if (width > MaxBitmapDimension || height > MaxBitmapDimension)
        BadBitmap("dimensions too large");
    d.width = int(width);
    d.height = int(height);
    const std::uint64_t stride = StrideFor(std::uint64_t(width), d.bpp);
    const std::uint64_t imageBytes = stride * std::uint64_t(height);
    // The pixels may be widened to 32 bits when their masks are unusual.
    if (imageBytes > MaxBitmapBytes || StrideFor(std::uint64_t(width), 32) * std::uint64_t(height) > MaxBitmapBytes)
        BadBitmap("image too large");
    d.stride = std::size_t(stride);

    if (d.compression == BI_BITFIELDS) {
        const std::uint32_t limit = d.bpp == 16 ? 0xFFFFu : 0xFFFFFFFFu;
        std::uint32_t seen = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t m = d.masks[i];
            if (i < 3 && !m)
                BadBitmap("empty bit field mask");
            if ((m & ~limit) || (m & seen))
                BadBitmap("overlapping or oversized bit field masks");
            ChannelOf(m);
            seen |= m;
        }
    } else {
        std::memset(d.masks, 0, sizeof d.masks);
    }

    std::uint64_t colors = 0;
    if (d.bpp <= 8) {
        colors = colorsUsed ? colorsUsed : (1u << d.bpp);
        if (colors > (1u << d.bpp))
            BadBitmap("colour table too large");
    } else {
        colors = colorsUsed; // an optional table, skipped
        if (colors > 256)
            BadBitmap("colour table too large");
    }
    const std::uint64_t paletteStart = headerSize + maskBytes;
    const std::uint64_t paletteEnd = paletteStart + colors * entrySize;
    if (paletteEnd > size)
        BadBitmap("truncated colour table");
    if (d.bpp <= 8) {
        d.palette.resize(std::size_t(colors));
        for (std::size_t i = 0; i < d.palette.size(); ++i) {
            const std::uint8_t *p = dib + paletteStart + i * entrySize;
            d.palette[i].rgbBlue = p[0];
            d.palette[i].rgbGreen = p[1];
            d.palette[i].rgbRed = p[2];
        }
    }
    const std::uint64_t offset = pixelOffset ? *pixelOffset : paletteEnd;
    if (offset < paletteEnd)
        BadBitmap("pixel data overlaps the headers");
    if (offset > size || imageBytes > size - offset)
        BadBitmap("truncated pixel data");
    d.pixelOffset = std::size_t(offset);
    return d;
}

// The storage format for a layout, and whether its pixels must be widened.
TPixelFormat FormatFor(const DibLayout &d, bool &widen)
{
    widen = false;
    switch (d.bpp) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 24: return pf24bit;
    case 16:
        if (d.compression == BI_RGB || (d.masks[0] == 0x7C00 && d.masks[1] == 0x3E0 && d.masks[2] == 0x1F && !d.masks[3]))
            return pf15bit;
        if (d.masks[0] == 0xF800 && d.masks[1] == 0x7E0 && d.masks[2] == 0x1F && !d.masks[3])
            return pf16bit;
        widen = true;
        return pf32bit;
    default:
        if (d.compression == BI_RGB ||
            (d.masks[0] == 0xFF0000 && d.masks[1] == 0xFF00 && d.masks[2] == 0xFF &&
             (d.masks[3] == 0 || d.masks[3] == 0xFF000000u)))
            return pf32bit;
        widen = true;
        return pf32bit;
    }
}

std::unique_ptr<Image> DecodeDib(const std::uint8_t *dib, const DibLayout &d, TPixelFormat &format)
{
    bool widen = false;
    format = FormatFor(d, widen);
    auto image = MakeImage(d.width, d.height, format, d.topDown, d.palette.empty() ? nullptr : d.palette.data(),
                           int(d.palette.size()));
    const std::uint8_t *pixels = dib + d.pixelOffset;
    if (!widen) {
        // Same layout and row order: the rows are copied as they are.
        std::memcpy(image->bits, pixels, d.stride * std::size_t(d.height));
        return image;
    }
    const Channel r = ChannelOf(d.masks[0]), g = ChannelOf(d.masks[1]), b = ChannelOf(d.masks[2]),
                  a = ChannelOf(d.masks[3]);
    for (int y = 0; y < d.height; ++y) {
        const std::uint8_t *s = pixels + std::size_t(y) * d.stride;
        std::uint8_t *o = image->bits + std::size_t(y) * std::size_t(image->stride);
        for (int x = 0; x < d.width; ++x) {
            const std::uint32_t px = d.bpp == 16 ? U16(s + 2 * x) : U32(s + 4 * x);
            o[4 * x] = Extract(b, px);
            o[4 * x + 1] = Extract(g, px);
            o[4 * x + 2] = Extract(r, px);
            o[4 * x + 3] = Extract(a, px);
        }
    }
    return image;
}

constexpr std::size_t kFileHeaderSize = 14;
} // namespace

void TBitmap::LoadFromBytes(const std::uint8_t *Data, std::size_t Size) { LoadBmp(Data, Size); }

void TBitmap::LoadFromStream(TStream *Stream)
{
    const std::int64_t start = Stream ? Stream->Position() : 0;
    const std::vector<std::uint8_t> data = ReadRest(Stream);
    const std::size_t used = LoadBmp(data.data(), data.size());
    Stream->SetPosition(start + std::int64_t(used));
}

std::size_t TBitmap::LoadBmp(const std::uint8_t *Data, std::size_t Size)
{
    if (!Data || Size < kFileHeaderSize + 12)
        BadBitmap("truncated file");
    if (Data[0] != 'B' || Data[1] != 'M')
        BadBitmap("not a BMP file");
    const std::uint32_t offBits = U32(Data + 10);
    if (offBits < kFileHeaderSize)
        BadBitmap("pixel data overlaps the headers");
    const std::uint64_t offset = offBits - kFileHeaderSize;
    const DibLayout d = ParseDib(Data + kFileHeaderSize, Size - kFileHeaderSize, &offset);
    TPixelFormat format;
    auto image = DecodeDib(Data + kFileHeaderSize, d, format);
    Replace(std::move(image), d.width, d.height, format, d.topDown);
    return kFileHeaderSize + d.pixelOffset + d.stride * std::size_t(d.height);
}

void TBitmap::LoadFromResourceName(HINSTANCE Instance, const String &ResName)
{
    HRSRC res = FindResourceA(Instance, ResName.c_str(), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (!res)
        throw EInvalidGraphic("Bitmap resource \"" + ResName + "\" not found");
    HGLOBAL mem = LoadResource(Instance, res);
    const auto *data = mem ? static_cast<const std::uint8_t *>(LockResource(mem)) : nullptr;
    const DWORD size = SizeofResource(Instance, res);
    if (!data)
        throw EInvalidGraphic("Bitmap resource \"" + ResName + "\" cannot be read");
    const DibLayout d = ParseDib(data, size, nullptr);
    TPixelFormat format;
    auto image = DecodeDib(data, d, format);
    Replace(std::move(image), d.width, d.height, format, d.topDown);
}

void TBitmap::LoadFromResourceID(HINSTANCE Instance, int ResID)
{
    HRSRC res = FindResourceA(Instance, MAKEINTRESOURCEA(ResID), MAKEINTRESOURCEA(2));
    if (!res)
        throw EInvalidGraphic("Bitmap resource " + std::to_string(ResID) + " not found");
    HGLOBAL mem = LoadResource(Instance, res);
    const auto *data = mem ? static_cast<const std::uint8_t *>(LockResource(mem)) : nullptr;
    if (!data)
        throw EInvalidGraphic("Bitmap resource " + std::to_string(ResID) + " cannot be read");
    const DibLayout d = ParseDib(data, SizeofResource(Instance, res), nullptr);
    TPixelFormat format;
    auto image = DecodeDib(data, d, format);
    Replace(std::move(image), d.width, d.height, format, d.topDown);
}

std::vector<std::uint8_t> TBitmap::SaveToBytes()
{
    std::vector<std::uint8_t> out;
    if (!image_)
        return out; // a BMP cannot describe zero pixels: an empty bitmap writes nothing
    GdiFlush();
    const Image &im = *image_;
    const std::size_t tableBytes = im.info.size() - sizeof(BITMAPINFOHEADER);
    const std::size_t offBits = kFileHeaderSize + sizeof(BITMAPINFOHEADER) + tableBytes;
    const std::size_t total = offBits + im.Bytes();
    out.reserve(total);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, std::uint32_t(total));
    PutU32(out, 0);
    PutU32(out, std::uint32_t(offBits));
    const BITMAPINFOHEADER &h = im.Header();
    PutU32(out, sizeof(BITMAPINFOHEADER));
    PutU32(out, std::uint32_t(h.biWidth));
    PutU32(out, std::uint32_t(h.biHeight));
    PutU16(out, 1);
    PutU16(out, h.biBitCount);
    PutU32(out, h.biCompression);
    PutU32(out, std::uint32_t(im.Bytes()));
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, h.biClrUsed);
    PutU32(out, 0);
    out.insert(out.end(), im.info.begin() + sizeof(BITMAPINFOHEADER), im.info.end());
    out.insert(out.end(), im.bits, im.bits + im.Bytes());
    return out;
}

void TGraphic::AssignTo(TPersistent *Dest)
{
    auto *bitmap = dynamic_cast<TBitmap *>(Dest);
    if (!bitmap) {
        TPersistent::AssignTo(Dest);
        return;
    }
    bitmap->Clear();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(Width(), Height());
    if (bitmap->Empty())
        return;
    TCanvas *c = bitmap->Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, Width(), Height()));
    c->Draw(0, 0, this);
}

// ===========================================================================
// TIcon
// ===========================================================================

namespace {
[[noreturn]] void BadIcon(const char *why)
{
    throw EInvalidGraphic(String("Icon image is not valid: ") + why);
}

const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

struct IconImage {
    std::size_t offset = 0;
    std::size_t size = 0;
    int width = 0;
    int height = 0;
    int bpp = 0;
};

// Checks one image of an icon file and reads its size.
bool ReadIconImage(const std::uint8_t *p, std::size_t size, IconImage &out)
{
    if (size >= 33 && std::memcmp(p, kPngSignature, 8) == 0) {
        // PNG images (large icons): IHDR gives the size; the system decodes them.
        auto be32 = [](const std::uint8_t *q) {
            return std::uint32_t(q[0]) << 24 | std::uint32_t(q[1]) << 16 | std::uint32_t(q[2]) << 8 | q[3];
        };
        if (std::memcmp(p + 12, "IHDR", 4) != 0)
            return false;
        const std::uint32_t w = be32(p + 16), h = be32(p + 20);
        if (w == 0 || h == 0 || w > 1024 || h > 1024)
            return false;
        out.width = int(w);
        out.height = int(h);
        out.bpp = 32;
        return true;
    }
    if (size < 40 || U32(p) != 40)
        return false;
    const std::int32_t w = S32(p + 4), h2 = S32(p + 8);
    const int planes = U16(p + 12), bpp = U16(p + 14);
    const std::uint32_t compression = U32(p + 16), colorsUsed = U32(p + 32);
    if (w <= 0 || w > 1024 || h2 <= 0 || h2 % 2 || h2 / 2 > 1024 || planes != 1 || compression != BI_RGB)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return false;
    const std::uint64_t h = std::uint64_t(h2 / 2);
    std::uint64_t colors = 0;
    if (bpp <= 8) {
        colors = colorsUsed ? colorsUsed : (1u << bpp);
        if (colors > (1u << bpp))
            return false;
    }
    const std::uint64_t need = 40 + colors * 4 + StrideFor(std::uint64_t(w), bpp) * h + StrideFor(std::uint64_t(w), 1) * h;
    if (need > size)
        return false;
    out.width = w;
    out.height = int(h);
    out.bpp = bpp;
    return true;
}
} // namespace

TIcon::TIcon() = default;

TIcon::~TIcon()
{
    if (icon_)
        DestroyIcon(icon_);
}

void TIcon::Reset(HICON icon, int width, int height, std::vector<std::uint8_t> bytes)
{
    HICON old = icon_;
    icon_ = icon;
    width_ = icon ? width : 0;
    height_ = icon ? height : 0;
    bytes_ = std::move(bytes);
    if (old && old != icon)
        DestroyIcon(old);
    Changed();
}

void TIcon::SetWidth(int Value) { requestedWidth_ = std::max(Value, 0); }
void TIcon::SetHeight(int Value) { requestedHeight_ = std::max(Value, 0); }

void TIcon::SetHandle(HICON Value)
{
    if (Value == icon_)
        return;
    int w = 0, h = 0;
    if (Value) {
        ICONINFO ii = {};
        if (!GetIconInfo(Value, &ii))
            throw EInvalidGraphic("Invalid icon handle");
        BITMAP bm = {};
        GetObjectA(ii.hbmMask, sizeof bm, &bm);
        w = bm.bmWidth;
        h = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
        if (ii.hbmColor)
            DeleteObject(ii.hbmColor);
        if (ii.hbmMask)
            DeleteObject(ii.hbmMask);
    }
    Reset(Value, w, h, {});
}

HICON TIcon::ReleaseHandle()
{
    HICON h = icon_;
    icon_ = nullptr;
    Reset(nullptr, 0, 0, {});
    return h;
}

void TIcon::Assign(TPersistent *Source)
{
    if (Source == this)
        return;
    if (!Source) {
        Reset(nullptr, 0, 0, {});
        return;
    }
    if (auto *i = dynamic_cast<TIcon *>(Source)) {
        HICON copy = i->icon_ ? CopyIcon(i->icon_) : nullptr;
        if (i->icon_ && !copy)
            throw EOutOfResources("Out of system resources (icon)");
        Reset(copy, i->width_, i->height_, i->bytes_);
        return;
    }
    TGraphic::Assign(Source);
}

void TIcon::LoadFromBytes(const std::uint8_t *Data, std::size_t Size)
{
    if (!Data || Size < 6 || U16(Data) != 0 || U16(Data + 2) != 1)
        BadIcon("not an icon file");
    const std::size_t count = U16(Data + 4);
    if (count == 0 || 6 + 16 * count > Size)
        BadIcon("truncated directory");
    const int wantW = requestedWidth_ ? requestedWidth_ : GetSystemMetrics(SM_CXICON);
    const int wantH = requestedHeight_ ? requestedHeight_ : GetSystemMetrics(SM_CYICON);
    IconImage best;
    bool found = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t *e = Data + 6 + 16 * i;
        IconImage im;
        im.size = U32(e + 8);
        im.offset = U32(e + 12);
        if (im.offset < 6 + 16 * count || im.offset > Size || im.size > Size - im.offset)
            BadIcon("image outside the file");
        if (!ReadIconImage(Data + im.offset, im.size, im))
            BadIcon("malformed image");
        auto distance = [&](const IconImage &x) { return std::abs(x.width - wantW) + std::abs(x.height - wantH); };
        if (!found || distance(im) < distance(best) || (distance(im) == distance(best) && im.bpp > best.bpp)) {
            best = im;
            found = true;
        }
    }
    // The system reads the chosen image from a private, writable copy.
    std::vector<std::uint8_t> image(Data + best.offset, Data + best.offset + best.size);
    HICON icon = CreateIconFromResourceEx(image.data(), DWORD(image.size()), TRUE, 0x00030000, best.width,
                                          best.height, LR_DEFAULTCOLOR);
    if (!icon)
        BadIcon("the system cannot read it");
    Reset(icon, best.width, best.height, std::vector<std::uint8_t>(Data, Data + Size));
}

std::vector<std::uint8_t> TIcon::SaveToBytes()
{
    if (!bytes_.empty() || !icon_)
        return bytes_;
    // Made from a handle: written as one 32-bit image with its AND mask.
    ICONINFO ii = {};
    if (!GetIconInfo(icon_, &ii))
        throw EInvalidGraphic("Invalid icon handle");
    struct Bitmaps {
        ICONINFO &ii;
        ~Bitmaps()
        {
            if (ii.hbmColor)
                DeleteObject(ii.hbmColor);
            if (ii.hbmMask)
                DeleteObject(ii.hbmMask);
        }
    } owned{ii};
    const int w = width_, h = height_;
    if (w <= 0 || h <= 0 || w > 256 || h > 256)
        throw EInvalidGraphic("Icon size cannot be saved");
    const std::size_t colorStride = std::size_t(w) * 4;
    const std::size_t maskStride = std::size_t(StrideFor(std::uint64_t(w), 1));
    std::vector<std::uint8_t> color(colorStride * std::size_t(h)), mask(maskStride * std::size_t(h));

    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[2];
    } bi = {};
    HDC dc = GetDC(nullptr);
    bi.h.biSize = sizeof(BITMAPINFOHEADER);
    bi.h.biWidth = w;
    bi.h.biHeight = h;
    bi.h.biPlanes = 1;
    bi.h.biBitCount = 32;
    if (ii.hbmColor)
        GetDIBits(dc, ii.hbmColor, 0, UINT(h), color.data(), reinterpret_cast<BITMAPINFO *>(&bi), DIB_RGB_COLORS);
    else
        GetDIBits(dc, ii.hbmMask, UINT(h), UINT(h), color.data(), reinterpret_cast<BITMAPINFO *>(&bi), DIB_RGB_COLORS);
    bi = {};
    bi.h.biSize = sizeof(BITMAPINFOHEADER);
    bi.h.biWidth = w;
    bi.h.biHeight = ii.hbmColor ? h : 2 * h;
    bi.h.biPlanes = 1;
    bi.h.biBitCount = 1;
    GetDIBits(dc, ii.hbmMask, ii.hbmColor ? 0 : UINT(h), UINT(h), mask.data(), reinterpret_cast<BITMAPINFO *>(&bi),
              DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);

    const std::size_t imageSize = 40 + color.size() + mask.size();
    std::vector<std::uint8_t> out;
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, 1);
    out.push_back(std::uint8_t(w == 256 ? 0 : w));
    out.push_back(std::uint8_t(h == 256 ? 0 : h));
    out.push_back(0);
    out.push_back(0);
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, std::uint32_t(imageSize));
    PutU32(out, 6 + 16);
    PutU32(out, 40);
    PutU32(out, std::uint32_t(w));
    PutU32(out, std::uint32_t(2 * h));
    PutU16(out, 1);
    PutU16(out, 32);
    for (int i = 0; i < 6; ++i)
        PutU32(out, 0);
    out.insert(out.end(), color.begin(), color.end());
    out.insert(out.end(), mask.begin(), mask.end());
    return out;
}

void TIcon::Draw(TCanvas *ACanvas, const TRect &Rect)
{
    if (!icon_ || !ACanvas)
        return;
    HDC dc = ACanvas->Handle();
    if (dc)
        DrawIconEx(dc, Rect.Left, Rect.Top, icon_, Rect.Width(), Rect.Height(), 0, nullptr, DI_NORMAL);
}

// ===========================================================================
// TPicture
// ===========================================================================

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

namespace {
// A new, empty graphic of the same class as g.
std::unique_ptr<TGraphic> SameKind(const TGraphic *g)
{
    if (dynamic_cast<const TBitmap *>(g))
        return std::make_unique<TBitmap>();
    if (dynamic_cast<const TIcon *>(g))
        return std::make_unique<TIcon>();
    if (dynamic_cast<const TJPEGImage *>(g))
        return std::make_unique<TJPEGImage>();
    throw EInvalidGraphic("Unsupported graphic class " + g->ClassName());
}
} // namespace

void TPicture::Take(TGraphic *graphic)
{
    std::unique_ptr<TGraphic> incoming(graphic);
    if (incoming)
        incoming->OnChange = TNotifyEvent(this, &TPicture::GraphicChanged);
    graphic_ = std::move(incoming);
    OnChange(this);
}

void TPicture::GraphicChanged(TObject *) { OnChange(this); }

void TPicture::SetGraphic(TGraphic *Value)
{
    if (Value == graphic_.get())
        return;
    if (!Value) {
        Take(nullptr);
        return;
    }
    std::unique_ptr<TGraphic> copy = SameKind(Value);
    copy->Assign(Value);
    Take(copy.release());
}

TBitmap *TPicture::Bitmap()
{
    if (!dynamic_cast<TBitmap *>(graphic_.get()))
        Take(new TBitmap);
    return static_cast<TBitmap *>(graphic_.get());
}

TIcon *TPicture::Icon()
{
    if (!dynamic_cast<TIcon *>(graphic_.get()))
        Take(new TIcon);
    return static_cast<TIcon *>(graphic_.get());
}

void TPicture::LoadFromFile(const String &FileName)
{
    const std::size_t dot = FileName.find_last_of('.');
    const std::size_t slash = FileName.find_last_of("\\/:");
    String ext = dot == String::npos || (slash != String::npos && dot < slash) ? String() : FileName.substr(dot + 1);
    for (char &c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    std::unique_ptr<TGraphic> g;
    if (ext == "bmp" || ext == "dib")
        g = std::make_unique<TBitmap>();
    else if (ext == "ico")
        g = std::make_unique<TIcon>();
    else if (ext == "jpg" || ext == "jpeg" || ext == "jpe" || ext == "jfif")
        g = std::make_unique<TJPEGImage>();
    else
        throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
    g->LoadFromFile(FileName);
    Take(g.release());
}

void TPicture::SaveToFile(const String &FileName)
{
    if (graphic_)
        graphic_->SaveToFile(FileName);
}

void TPicture::Assign(TPersistent *Source)
{
    if (!Source) {
        SetGraphic(nullptr);
    } else if (auto *p = dynamic_cast<TPicture *>(Source)) {
        if (p != this)
            SetGraphic(p->Graphic());
    } else if (auto *g = dynamic_cast<TGraphic *>(Source)) {
        SetGraphic(g);
    } else {
        TPersistent::Assign(Source);
    }
}

void TPicture::AssignTo(TPersistent *Dest)
{
    if (graphic_ && dynamic_cast<TGraphic *>(Dest)) {
        Dest->Assign(graphic_.get());
        return;
    }
    TPersistent::AssignTo(Dest);
}

// ---- Published properties ------------------------------------------------------
// Fonts, pens, brushes and pictures are nested properties of controls in form
// descriptions (`Font.Name = 'Tahoma'`, `Glyph.Data = {...}`).

namespace {
struct CharsetName {
    const char *name;
    int value;
};
constexpr CharsetName kCharsets[] = {
    {"ANSI_CHARSET", ANSI_CHARSET},       {"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {"SYMBOL_CHARSET", SYMBOL_CHARSET},   {"MAC_CHARSET", MAC_CHARSET},
    {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET}, {"HANGEUL_CHARSET", HANGEUL_CHARSET},
    {"JOHAB_CHARSET", JOHAB_CHARSET},     {"GB2312_CHARSET", GB2312_CHARSET},
    {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET}, {"GREEK_CHARSET", GREEK_CHARSET},
    {"TURKISH_CHARSET", TURKISH_CHARSET}, {"VIETNAMESE_CHARSET", VIETNAMESE_CHARSET},
    {"HEBREW_CHARSET", HEBREW_CHARSET},   {"ARABIC_CHARSET", ARABIC_CHARSET},
    {"BALTIC_CHARSET", BALTIC_CHARSET},   {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
    {"THAI_CHARSET", THAI_CHARSET},       {"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
    {"OEM_CHARSET", OEM_CHARSET},
};

bool IdentToColorValue(const String &Ident, std::int64_t &Value)
{
    TColor c;
    if (!IdentToColor(Ident, c))
        return false;
    Value = c;
    return true;
}
bool ColorValueToIdent(std::int64_t Value, String &Ident)
{
    return ColorToIdent(static_cast<TColor>(Value), Ident);
}
bool IdentToCharset(const String &Ident, std::int64_t &Value)
{
    for (const CharsetName &c : kCharsets)
        if (SameText(Ident, c.name)) {
            Value = c.value;
            return true;
        }
    return false;
}
bool CharsetToIdent(std::int64_t Value, String &Ident)
{
    for (const CharsetName &c : kCharsets)
        if (c.value == Value) {
            Ident = c.name;
            return true;
        }
    return false;
}

// Graphic data in a form description: a 32-bit little-endian byte count, then
// the graphic's own file bytes. The count is checked against what the stream
// holds before anything is read.
void ReadSizedGraphic(TGraphic &Graphic, TStream *Stream)
{
    std::uint32_t size = 0;
    Stream->ReadBuffer(&size, sizeof(size));
    if (size > static_cast<std::uint64_t>(Stream->Size() - Stream->Position()))
        throw EInvalidGraphic("Graphic data is truncated");
    if (size == 0) {
        // An empty graphic written out: there is nothing to decode.
        Graphic.SetSize(0, 0);
        return;
    }
    TMemoryStream data;
    if (size > 0)
        data.CopyFrom(Stream, size);
    data.SetPosition(0);
    Graphic.LoadFromStream(&data);
}
void WriteSizedGraphic(TGraphic &Graphic, TStream *Stream)
{
    TMemoryStream data;
    if (!Graphic.Empty())
        Graphic.SaveToStream(&data);
    const auto size = static_cast<std::uint32_t>(data.Size());
    Stream->WriteBuffer(&size, sizeof(size));
    data.SetPosition(0);
    if (size > 0)
        Stream->CopyFrom(&data, size);
}

// A picture's data names the kind of graphic first (a length byte and the
// class name), then carries that graphic's data as above.
void ReadPictureData(TPicture &Picture, TStream *Stream)
{
    std::uint8_t length = 0;
    Stream->ReadBuffer(&length, 1);
    String kind(length, '\0');
    if (length > 0)
        Stream->ReadBuffer(kind.data(), length);
    if (kind.empty()) {
        Picture.SetGraphic(nullptr);
        return;
    }
    std::unique_ptr<TGraphic> graphic;
    if (SameText(kind, "TBitmap"))
        graphic = std::make_unique<TBitmap>();
    else if (SameText(kind, "TIcon"))
        graphic = std::make_unique<TIcon>();
    else if (SameText(kind, "TJPEGImage"))
        graphic = std::make_unique<TJPEGImage>();
    else
        throw EInvalidGraphic("Unknown picture kind " + kind);
    ReadSizedGraphic(*graphic, Stream);
    Picture.SetGraphic(graphic.get());
}
void WritePictureData(TPicture &Picture, TStream *Stream)
{
    TGraphic *graphic = Picture.Graphic();
    String kind = graphic ? graphic->ClassName() : String();
    const auto length = static_cast<std::uint8_t>(kind.size());
    Stream->WriteBuffer(&length, 1);
    if (length > 0)
        Stream->WriteBuffer(kind.data(), length);
    if (graphic)
        WriteSizedGraphic(*graphic, Stream);
}
} // namespace

const TIdentMapInfo ColorIdents = {IdentToColorValue, ColorValueToIdent};
const TIdentMapInfo CharsetIdents = {IdentToCharset, CharsetToIdent};

namespace {
const auto registeredFontPitch = RegisterEnum<TFontPitch>("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
const auto registeredFontStyle =
    RegisterEnum<TFontStyle>("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
const auto registeredPenStyle = RegisterEnum<TPenStyle>(
    "TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"});
const auto registeredPenMode = RegisterEnum<TPenMode>(
    "TPenMode", {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
                 "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask",
                 "pmNotMask", "pmXor", "pmNotXor"});
const auto registeredBrushStyle = RegisterEnum<TBrushStyle>(
    "TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal",
                    "bsCross", "bsDiagCross"});

const auto registeredGraphicsObject = RegisterClassInfo<TGraphicsObject, TPersistent>("TGraphicsObject");
const auto registeredFont = RegisterClassInfo<TFont, TGraphicsObject>("TFont")
    .Int("Charset", &TFont::Charset, &TFont::SetCharset).Idents(&CharsetIdents)
    .Int("Color", &TFont::Color, &TFont::SetColor).Idents(&ColorIdents)
    .Int("Height", &TFont::Height, &TFont::SetHeight)
    .String("Name", &TFont::Name, &TFont::SetName)
    .Int("Orientation", &TFont::Orientation, &TFont::SetOrientation, 0)
    .Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, fpDefault)
    .Int("Size", &TFont::Size, &TFont::SetSize).Stored(false)
    .Set("Style", &TFont::Style, &TFont::SetStyle, TFontStyles{});
const auto registeredPen = RegisterClassInfo<TPen, TGraphicsObject>("TPen")
    .Int("Color", &TPen::Color, &TPen::SetColor, clBlack).Idents(&ColorIdents)
    .Enum("Mode", &TPen::Mode, &TPen::SetMode, pmCopy)
    .Enum("Style", &TPen::Style, &TPen::SetStyle, psSolid)
    .Int("Width", &TPen::Width, &TPen::SetWidth, 1);
const auto registeredBrush = RegisterClassInfo<TBrush, TGraphicsObject>("TBrush")
    .Int("Color", &TBrush::Color, &TBrush::SetColor, clWhite).Idents(&ColorIdents)
    .Enum("Style", &TBrush::Style, &TBrush::SetStyle, bsSolid);

const auto registeredGraphic = RegisterClassInfo<TGraphic, TPersistent>("TGraphic");
const auto registeredBitmap = RegisterClassInfo<TBitmap, TGraphic>("TBitmap")
    .Binary("Data", [](TBitmap &b, TStream *s) { ReadSizedGraphic(b, s); },
            [](TBitmap &b, TStream *s) { WriteSizedGraphic(b, s); })
    .Stored([](TBitmap &b) { return !b.Empty(); });
const auto registeredIcon = RegisterClassInfo<TIcon, TGraphic>("TIcon")
    .Binary("Data", [](TIcon &i, TStream *s) { ReadSizedGraphic(i, s); },
            [](TIcon &i, TStream *s) { WriteSizedGraphic(i, s); })
    .Stored([](TIcon &i) { return !i.Empty(); });
const auto registeredPicture = RegisterClassInfo<TPicture, TPersistent>("TPicture")
    .Binary("Data", ReadPictureData, WritePictureData)
    .Stored([](TPicture &p) { return p.Graphic() && !p.Graphic()->Empty(); });
} // namespace
