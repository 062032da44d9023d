/*
 * Turns colours into names and back, wraps GDI fonts, pens and brushes, and loads, holds and saves
 * pictures. A font, pen or brush keeps its settings as plain fields and builds its GDI handle on
 * first use; a setter that alters the GDI object drops the handle, tells the attached canvas and
 * fires OnChange, so the next use builds a new one. Graphics move through byte buffers between
 * streams and their own formats, and a picture owns one graphic at a time, copying what it is
 * given. Registrations at the end run during static initialisation and expose all this to form
 * descriptions.
 */
#include "Graphics.h"
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>
#include "Graphics_Dib.h"
#include "Jpeg.h"
#include "SysUtils.h"
#include "TypInfo.h"

using namespace GraphicsDetail;

// ===========================================================================
// Colours
// ===========================================================================

TColor ColorToRGB(TColor Color)
{
    // A negative value has its top bit set and stands for a system colour, with the GetSysColor
    // index in the low byte: $8000000F asks for index 15. Other values pass through unchanged.
    if (Color < 0)
        return TColor(GetSysColor(Color & 0xFF));
    return Color;
}

namespace {
struct ColorName {
    TColor color;
    const char *name;
};

// The named colours in the order the framework enumerates them
// (GetColorValues): the sixteen standard colours, the four extended ones,
// then the system colours by name with the two special values among them.
const ColorName kColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"}, {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"}, {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"}, {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"}, {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clInfoBk, "clInfoBk"}, {clInfoText, "clInfoText"},
    {clMenu, "clMenu"}, {clMenuBar, "clMenuBar"}, {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"}, {clNone, "clNone"}, {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clWindowText, "clWindowText"},
};
// Adding or dropping a name must be matched here, so an accidental change to the table stops the
// build.
static_assert(std::size(kColorNames) == 52);

// Compares lengths first, so the loop can index both strings without a bounds check. The casts to
// unsigned char are needed because tolower is undefined for negative char values.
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

// Searches in table order, so the first name wins if two entries share a value. Ident is left as
// it was when the result is false.
bool ColorToIdent(TColor Color, String &Ident)
{
    for (const ColorName &c : kColorNames)
        if (c.color == Color) {
            Ident = c.name;
            return true;
        }
    return false;
}

// Matches without regard to case and leaves Color untouched when the name is unknown, which is why
// callers must test the result before reading it.
bool IdentToColor(const String &Ident, TColor &Color)
{
    for (const ColorName &c : kColorNames)
        if (SameTextAscii(Ident, c.name)) {
            Color = c.color;
            return true;
        }
    return false;
}

void GetColorValues(const std::function<void(const String &)> &Proc)
{
    for (const ColorName &c : kColorNames)
        Proc(c.name);
}

String ColorToString(TColor Color)
{
    String name;
    if (ColorToIdent(Color, name))
        return name;
    // An unnamed colour becomes a dollar sign and eight hex digits, for example $00123456, a form
    // StringToColor accepts. That takes ten bytes with the terminator, within the buffer.
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(Color));
    return buf;
}

// Tries the colour names first, then a number with an optional sign: decimal, or hex after $ or
// 0x. Text that fits neither raises EConvertError.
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
    // Catches an empty string, a lone sign and a bare $ or 0x prefix. Blanks have to be refused
    // here because strtoull would skip them silently.
    if (!*p || std::isspace(static_cast<unsigned char>(*p)))
        throw EConvertError("'" + S + "' is not a valid colour value");
    char *end = nullptr;
    const unsigned long long v = std::strtoull(p, &end, base);
    // A character left over after the digits means the text is not a number. The value is parsed
    // in 64 bits so that anything beyond 32 bits can be seen and refused instead of being cut off.
    if (*end || v > 0xFFFFFFFFull)
        throw EConvertError("'" + S + "' is not a valid colour value");
    const auto u = static_cast<std::uint32_t>(v);
    // Negation is done on unsigned values, where wrapping is well defined. This lets the signed
    // decimal form of a system colour work: -2147483633 becomes $8000000F.
    return negative ? TColor(0u - u) : TColor(u);
}

int ScreenPixelsPerInch()
{
    // Measured on the first call and kept for the life of the process, so a later change of screen
    // resolution is not picked up. If there is no screen DC or it reports nothing useful, 96 is
    // used.
    static const int ppi = [] {
        HDC dc = GetDC(nullptr);
        const int v = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
        if (dc)
            ReleaseDC(nullptr, dc);
        return v > 0 ? v : 96;
    }();
    return ppi;
}

// Keeps each cursor once loaded and serves it from the list under a lock, so several threads may
// call this.
HCURSOR SystemCursor(LPCSTR Id)
{
    static std::mutex lock;
    static std::vector<std::pair<LPCSTR, HCURSOR>> loaded;
    std::lock_guard<std::mutex> guard(lock);
    // Compares the pointer values, not text: the predefined Windows cursor ids are small integers
    // carried in a pointer, so they must not be read as strings.
    for (const auto &entry : loaded)
        if (entry.first == Id)
            return entry.second;
    HCURSOR cursor = LoadCursorA(nullptr, Id);
    // A failed load is not remembered, so the next call for the same id tries again and this one
    // returns null.
    if (cursor)
        loaded.emplace_back(Id, cursor);
    return cursor;
}

// ===========================================================================
// Fonts, pens, brushes
// ===========================================================================

TGraphicsObject::~TGraphicsObject()
{
    // The canvas hears of the change while the handle still exists. The order matters because GDI
    // does not delete a pen or brush that is still selected into a device context.
    if (canvas_)
        canvas_->ObjectChanging(this);
    if (handle_)
        DeleteObject(handle_);
}

// Creates the handle on demand through the derived class's CreateGdiHandle. On failure handle_
// stays null, so a later call makes a fresh attempt.
HGDIOBJ TGraphicsObject::GdiHandle()
{
    if (!handle_) {
        handle_ = CreateGdiHandle();
        if (!handle_)
            throw EOutOfResources("Out of system resources (" + ClassName() + ")");
    }
    return handle_;
}

void TGraphicsObject::Changed()
{
    // The old handle moves to a local guard and handle_ is cleared before anyone is told. A canvas
    // or listener that asks for the handle during the notification therefore gets one built from
    // the new settings, not the stale one.
    GdiObjectGuard old{handle_};
    handle_ = nullptr;
    if (canvas_)
        canvas_->ObjectChanging(this);
    OnChange(this);
}

// For settings that belong to the device context and not to the GDI object, such as a font's
// colour or a pen's mode. The handle is kept, and the canvas gets a different call from the one in
// Changed.
void TGraphicsObject::SettingChanged()
{
    if (canvas_)
        canvas_->ObjectSettingChanged(this);
    OnChange(this);
}

// Takes ownership: the new handle is deleted with this object. Callers bring their own fields into
// line with the handle first, so that listeners see matching values.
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
    static unsigned serials = 0;
    // Every font made here takes the next number, so two fonts can be told apart even when Windows
    // hands out the same handle value again.
    handleSerial_ = ++serials;
    LOGFONTA lf = {};
    lf.lfHeight = height_;
    // Both angles are in tenths of a degree, so 900 turns the text by 90 degrees. They are set
    // alike because GDI's default graphics mode expects them to be equal.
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
    // A name too long for the fixed field is cut. One byte is held back, and since the structure
    // starts zeroed, that byte terminates the name.
    const std::size_t n = std::min(name_.size(), sizeof lf.lfFaceName - 1);
    std::memcpy(lf.lfFaceName, name_.data(), n);
    return CreateFontIndirectA(&lf);
}

// Copies the settings out of the given font but does not keep the handle, unlike the pen and brush
// versions. Changed drops this object's own handle, and the next use builds a new font from the
// copied fields. Value stays the caller's to delete.
void TFont::SetHandle(HFONT Value)
{
    LOGFONTA lf = {};
    if (!Value || GetObjectA(Value, sizeof lf, &lf) != int(sizeof lf))
        throw EInvalidGraphic("Invalid font handle");
    lf.lfFaceName[sizeof lf.lfFaceName - 1] = 0;
    name_ = lf.lfFaceName;
    height_ = lf.lfHeight;
    TFontStyles style;
    // Weights collapse to two: 600 and up counts as bold and is rebuilt as 700, while a medium 500
    // falls back to normal 400.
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
    // The low two bits hold the pitch. The family bits above them are not kept.
    const int pitch = lf.lfPitchAndFamily & 3;
    pitch_ = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
    orientation_ = lf.lfEscapement;
    Changed();
}

void TFont::SetName(const TFontName &Value)
{
    // An empty name is ignored, so the font keeps the one it has.
    if (Value.empty() || Value == name_)
        return;
    name_ = Value;
    Changed();
}

// Size is not stored but worked out from the height in pixels. A negative height means character
// height without internal leading and gives a positive size: at 96 pixels per inch, -11 gives
// 8.25, rounded to 8.
int TFont::Size() const
{
    return -MulDiv(height_, 72, pixelsPerInch_);
}

void TFont::SetSize(int Value)
{
    // The reverse of Size(): 8 points at 96 pixels per inch is 10.67, rounded to a height of -11.
    // Rounding means that a height need not survive a trip through points.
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
    // The colour is the DC's text colour, not part of the GDI font: the font
    // is kept (making a new one costs more than the text drawn with it).
    SettingChanged();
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

// Takes over every setting of another font except its resolution. For example, a height of -13 at
// 120 pixels per inch is 8 points, which becomes -11 at 96. Other sources go to the base class.
void TFont::Assign(TPersistent *Source)
{
    if (auto *f = dynamic_cast<TFont *>(Source)) {
        if (f == this)
            return;
        // A font from a device with another resolution keeps its point size.
        const int height = f->pixelsPerInch_ == pixelsPerInch_ ? f->height_
                                                               : -MulDiv(f->Size(), pixelsPerInch_, 72);
        // Has to be worked out before the fields are overwritten below. It leaves out the colour,
        // which is not part of the GDI font.
        const bool sameFont = name_ == f->name_ && height_ == height && style_ == f->style_ &&
                              charset_ == f->charset_ && pitch_ == f->pitch_ && orientation_ == f->orientation_;
        name_ = f->name_;
        height_ = height;
        style_ = f->style_;
        color_ = f->color_;
        charset_ = f->charset_;
        pitch_ = f->pitch_;
        orientation_ = f->orientation_;
        // Only the colour differs: the GDI font stays.
        if (sameFont)
            SettingChanged();
        else
            Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

HPEN TPen::Handle() { return static_cast<HPEN>(GdiHandle()); }

HGDIOBJ TPen::CreateGdiHandle()
{
    // Indexed directly by style_, so the entries must stay in the order of TPenStyle.
    static const int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    // System colours are resolved at this moment, so the pen keeps the shade in force when it was
    // created. CreatePen draws dashed and dotted styles as solid once the width exceeds 1.
    return CreatePen(kStyles[style_], width_, COLORREF(ColorToRGB(color_)));
}

// Reads the settings from the handle and then adopts the handle itself, so the caller must not
// delete it afterwards. A handle that does not yield a complete LOGPEN is refused before any field
// has changed.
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
    // Negative widths are ignored silently. Zero is allowed and gives a line one pixel wide.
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
    // The mode is the drawing mode of the device context, so the GDI pen can stay.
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
    // A bitmap that is not empty takes precedence over both colour and style. An empty one is
    // passed over and the brush is built from those two instead.
    if (bitmap_ && !bitmap_->Empty())
        return CreatePatternBrush(bitmap_->Handle());
    LOGBRUSH lb = {};
    lb.lbColor = COLORREF(ColorToRGB(color_));
    switch (style_) {
    case bsSolid: lb.lbStyle = BS_SOLID; break;
    case bsClear: lb.lbStyle = BS_NULL; break;
    default:
        lb.lbStyle = BS_HATCHED;
        // The hatch styles follow one another in the same order as the Windows HS_ constants, so
        // the distance from bsHorizontal is the constant: bsCross gives 4, which is HS_CROSS.
        lb.lbHatch = ULONG_PTR(style_ - bsHorizontal);
        break;
    }
    return CreateBrushIndirect(&lb);
}

// Adopts the handle as the pen does. A brush that is neither null nor a known hatch, such as a
// pattern brush, is recorded as solid, yet drawing still uses the given handle until a setter
// drops it.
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
    // Setting the same colour still matters on a clear brush, because giving it a colour turns it
    // solid.
    if (Value == color_ && style_ != bsClear)
        return;
    color_ = Value;
    if (style_ == bsClear)
        style_ = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value)
{
    // Choosing a style also removes the bitmap, so an unchanged style is skipped only when there
    // is no bitmap to remove.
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
    // Keeps the pointer, not a copy of the picture, and Assign shares that pointer with the other
    // brush. The bitmap has to exist whenever the handle is built.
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
// TGraphic
// ===========================================================================

namespace GraphicsDetail {
// The rest of a stream, from its position to its end.
std::vector<std::uint8_t> ReadRest(TStream *stream)
{
    if (!stream)
        throw EInvalidGraphic("No stream to read a picture from");
    const std::int64_t rest = stream->Size() - stream->Position();
    // A position beyond the end counts as nothing left to read. This test must come before the
    // unsigned cast below, which would turn a negative rest into a huge size.
    if (rest < 0)
        return {};
    // No picture this framework reads is larger than its biggest bitmap.
    if (std::uint64_t(rest) > MaxPictureBytes)
        throw EInvalidGraphic("Picture data too large");
    std::vector<std::uint8_t> data(std::size_t(rest), 0);
    if (rest > 0)
        stream->ReadBuffer(data.data(), rest);
    return data;
}
} // namespace GraphicsDetail

// ===========================================================================
// TDecodeBudget
// ===========================================================================

namespace {
// The innermost budget of the current thread, or null when there is none. Each thread has its own
// chain.
thread_local TDecodeBudget *currentBudget = nullptr;
}

// Budgets nest like a stack: each remembers the one it covers and the destructor puts that one
// back. They must therefore end in the reverse order of their creation, on the same thread, as
// local variables do.
TDecodeBudget::TDecodeBudget(std::uint64_t Pixels) : limit_(Pixels), outer_(currentBudget) { currentBudget = this; }

TDecodeBudget::~TDecodeBudget() { currentBudget = outer_; }

// Counts pixels against every budget in force on this thread, inner and outer. With none in force
// there is no limit.
void TDecodeBudget::Charge(std::uint64_t Pixels, const String &What)
{
    // All budgets are checked before any is charged, so a refusal leaves the counts as they were.
    // Comparing with what remains avoids overflow in a sum: with a limit of 100 and 70 used, 30
    // passes and 40 is refused. This also keeps used_ from passing limit_.
    for (const TDecodeBudget *b = currentBudget; b; b = b->outer_)
        if (Pixels > b->limit_ - b->used_)
            throw EInvalidGraphic(What + " is too large: with its " + std::to_string(Pixels) +
                                  " pixels the pictures decoded would pass the budget of " +
                                  std::to_string(b->limit_) + " pixels");
    for (TDecodeBudget *b = currentBudget; b; b = b->outer_)
        b->used_ += Pixels;
}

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
    // Setting the flag goes through Changed and so fires OnChange, while clearing it is silent.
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

// Consumes the stream to its end. A graphic followed by other data needs a stream of its own,
// which is what ReadSizedGraphic sets up.
void TGraphic::LoadFromStream(TStream *Stream)
{
    const std::vector<std::uint8_t> data = ReadRest(Stream);
    LoadFromBytes(data.data(), data.size());
}

void TGraphic::SaveToStream(TStream *Stream)
{
    // The graphic is encoded completely before the first write, so an error while encoding leaves
    // the stream untouched.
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

// Converts any graphic to a bitmap by drawing it on a 24-bit canvas of the same size. Destinations
// other than a bitmap go to the base class.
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
    // A graphic without area leaves the bitmap empty, and there is nothing to draw on.
    if (bitmap->Empty())
        return;
    TCanvas *c = bitmap->Canvas();
    // The white ground shows wherever the graphic paints nothing, since transparency is not
    // carried over.
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, Width(), Height()));
    c->Draw(0, 0, this);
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
    // A new kind of graphic has to be added here as well as in PictureFileKinds and
    // ReadPictureData, or it cannot be copied, loaded by extension or read from a form.
    throw EInvalidGraphic("Unsupported graphic class " + g->ClassName());
}
} // namespace

// Owns the graphic from the first line, so it is freed if a later step throws. The previous
// graphic is destroyed here, which invalidates pointers handed out earlier by Bitmap(), Icon() or
// Graphic(). Null empties the picture, and listeners are told in either case.
void TPicture::Take(TGraphic *graphic)
{
    std::unique_ptr<TGraphic> incoming(graphic);
    if (incoming)
        incoming->OnChange = TNotifyEvent(this, &TPicture::GraphicChanged);
    graphic_ = std::move(incoming);
    OnChange(this);
}

// Passes on changes made directly to the held graphic, so a listener on the picture hears of them
// too.
void TPicture::GraphicChanged(TObject *) { OnChange(this); }

void TPicture::SetGraphic(TGraphic *Value)
{
    if (Value == graphic_.get())
        return;
    if (!Value) {
        Take(nullptr);
        return;
    }
    // The picture stores a copy and the caller keeps Value. The copy is finished before the old
    // graphic goes, so a failed Assign leaves the picture as it was.
    std::unique_ptr<TGraphic> copy = SameKind(Value);
    copy->Assign(Value);
    Take(copy.release());
}

// More than a getter: if the picture is empty or holds another kind of graphic, that content is
// discarded for a new empty bitmap and OnChange fires. The result belongs to the picture.
TBitmap *TPicture::Bitmap()
{
    if (!dynamic_cast<TBitmap *>(graphic_.get()))
        Take(new TBitmap);
    return static_cast<TBitmap *>(graphic_.get());
}

// Replaces the content in the same way as Bitmap() when it is not an icon.
TIcon *TPicture::Icon()
{
    if (!dynamic_cast<TIcon *>(graphic_.get()))
        Take(new TIcon);
    return static_cast<TIcon *>(graphic_.get());
}

namespace {

// The picture files TPicture reads: one kind of graphic for each.
struct TPictureFileKind {
    const char *description;
    // Written in lower case and without the dot, because LoadFromFile compares them with an
    // extension it has lowered.
    std::vector<const char *> extensions;
    std::unique_ptr<TGraphic> (*make)();
};

const std::vector<TPictureFileKind> &PictureFileKinds()
{
    static const std::vector<TPictureFileKind> kinds = {
        {"Bitmaps", {"bmp", "dib"}, [] { return std::unique_ptr<TGraphic>(new TBitmap); }},
        {"Icons", {"ico"}, [] { return std::unique_ptr<TGraphic>(new TIcon); }},
        {"JPEG images", {"jpg", "jpeg", "jpe", "jfif"}, [] { return std::unique_ptr<TGraphic>(new TJPEGImage); }},
    };
    return kinds;
}

// "*.a;*.b" for a list of extensions.
String Masks(const std::vector<const char *> &Extensions)
{
    String masks;
    for (const char *e : Extensions)
        masks += (masks.empty() ? "*." : ";*.") + String(e);
    return masks;
}

} // namespace

String GraphicFilter()
{
    std::vector<const char *> all;
    for (const TPictureFileKind &k : PictureFileKinds())
        all.insert(all.end(), k.extensions.begin(), k.extensions.end());
    // Builds description and mask pairs separated by bars, as Windows file dialogs expect. The
    // first pair covers every kind, and the next reads "Bitmaps (*.bmp;*.dib)|*.bmp;*.dib".
    String filter = "All (" + Masks(all) + ")|" + Masks(all);
    for (const TPictureFileKind &k : PictureFileKinds())
        filter += "|" + String(k.description) + " (" + Masks(k.extensions) + ")|" + Masks(k.extensions);
    return filter;
}

void TPicture::LoadFromFile(const String &FileName)
{
    const std::size_t dot = FileName.find_last_of('.');
    const std::size_t slash = FileName.find_last_of("\\/:");
    // A dot before the last separator belongs to a folder: C:\pics.old\photo has no extension and
    // ends in the error below.
    String ext = dot == String::npos || (slash != String::npos && dot < slash) ? String() : FileName.substr(dot + 1);
    for (char &c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    std::unique_ptr<TGraphic> g;
    for (const TPictureFileKind &k : PictureFileKinds())
        for (const char *e : k.extensions)
            if (!g && ext == e)
                g = k.make();
    if (!g)
        throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
    // The extension alone picks the class; the content is not examined to choose one. Loading
    // happens before Take, so a file that fails to load leaves the current picture in place.
    g->LoadFromFile(FileName);
    Take(g.release());
}

void TPicture::SaveToFile(const String &FileName)
{
    // With no graphic, no file is created. The graphic writes its own format whatever extension
    // the name has.
    if (graphic_)
        graphic_->SaveToFile(FileName);
}

// Null empties the picture. A picture or a single graphic as source is copied through SetGraphic,
// so the two sides share nothing afterwards.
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
    // Lets a graphic be assigned from a picture by handing on the graphic inside. An empty picture
    // falls through to the base class.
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

// Adapts the colour lookup to the 64-bit values that TIdentMapInfo works with. Value is set only
// on success.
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
// A number without a name returns false and leaves Ident alone.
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
    // Tested before the copy, so a damaged count cannot cause a large allocation.
    if (size > static_cast<std::uint64_t>(Stream->Size() - Stream->Position()))
        throw EInvalidGraphic("Graphic data is truncated");
    if (size == 0) {
        // An empty graphic written out: there is nothing to decode.
        Graphic.SetSize(0, 0);
        return;
    }
    // The graphic gets a stream holding just its own bytes, because LoadFromStream reads to the
    // end. The outer stream is left right after the data, ready for whatever follows.
    TMemoryStream data;
    if (size > 0)
        data.CopyFrom(Stream, size);
    data.SetPosition(0);
    Graphic.LoadFromStream(&data);
}
void WriteSizedGraphic(TGraphic &Graphic, TStream *Stream)
{
    // The count comes before the data, so the graphic is written to memory first to learn its
    // length. An empty graphic becomes a count of zero, which ReadSizedGraphic turns back into
    // size 0 by 0.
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
    // A zero length byte with nothing after it is how WritePictureData records a picture without a
    // graphic.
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
    // SetGraphic makes its own copy, and the local graphic is freed on return. Since decoding
    // comes first, bad data leaves the picture unchanged.
    Picture.SetGraphic(graphic.get());
}
void WritePictureData(TPicture &Picture, TStream *Stream)
{
    TGraphic *graphic = Picture.Graphic();
    String kind = graphic ? graphic->ClassName() : String();
    // The name must fit in one length byte: a bitmap is written as 7, then TBitmap, then its sized
    // data. ReadPictureData recognises the kind by this name, so the two must agree.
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
// These constants exist so that their initialisers run at program start. Within this file they run
// from top to bottom, which puts the enums before the classes that use them and each base class
// before its descendants.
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
// Size is another view of Height, so it is marked as not stored; writing both would record the
// same fact twice. Orientation spans one full turn either way in tenths of a degree.
const auto registeredFont = RegisterClassInfo<TFont, TGraphicsObject>("TFont")
    .Int("Charset", &TFont::Charset, &TFont::SetCharset).Idents(&CharsetIdents)
    .Range(0, 255)
    .Int("Color", &TFont::Color, &TFont::SetColor).Idents(&ColorIdents)
    .Int("Height", &TFont::Height, &TFont::SetHeight)
    .Range(-MaxFontHeight, MaxFontHeight)
    .String("Name", &TFont::Name, &TFont::SetName)
    .Int("Orientation", &TFont::Orientation, &TFont::SetOrientation, 0)
    .Range(-3600, 3600)
    .Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, fpDefault)
    .Int("Size", &TFont::Size, &TFont::SetSize)
    .Range(-MaxFontSize, MaxFontSize)
    .Stored(false)
    .Set("Style", &TFont::Style, &TFont::SetStyle, TFontStyles{});
const auto registeredPen = RegisterClassInfo<TPen, TGraphicsObject>("TPen")
    .Int("Color", &TPen::Color, &TPen::SetColor, clBlack).Idents(&ColorIdents)
    .Enum("Mode", &TPen::Mode, &TPen::SetMode, pmCopy)
    .Enum("Style", &TPen::Style, &TPen::SetStyle, psSolid)
    .Int("Width", &TPen::Width, &TPen::SetWidth, 1)
    .Range(0, MaxPenWidth);
// Colour has to be applied before style when a brush is read back: SetColor turns a clear brush
// solid, so the other order would lose bsClear.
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
// Nothing is stored for a picture that has no graphic or an empty one.
const auto registeredPicture = RegisterClassInfo<TPicture, TPersistent>("TPicture")
    .Binary("Data", ReadPictureData, WritePictureData)
    .Stored([](TPicture &p) { return p.Graphic() && !p.Graphic()->Empty(); });
} // namespace
