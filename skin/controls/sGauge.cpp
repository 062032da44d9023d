/*
 * Shows a value within a range as a bar, pie, needle or plain text, with or without a skin. With a
 * skin, PrepareCache builds the section's face, keeps a copy of it in back_ and lets PaintBody
 * draw the bar or shape and the text on top. When the progress changes, SetProgress sets
 * stepPending_, and StepFace redraws the body over back_ instead of building the face anew.
 * PaintInPlace then copies the changed columns straight to the screen if nothing lies over the
 * gauge. Without a skin, PaintPlain composes the picture from black bitmaps by exclusive-or.
 */
#include "sGauge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>
#include "SysUtils.h"
#include "TypInfo.h"
#include "ekUtils.h"
#include "sPublished.h"
#include "sSkinManager.h"
#include "sVclUtils.h"

namespace {
constexpr int GaugeCategory = 161;

// Selects Canvas's pen and brush for one shape.
void SetShapeTools(TCanvas *Canvas, TColor Pen, TColor Brush, bool Clear)
{
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Pen()->SetWidth(1);
    Canvas->Pen()->SetColor(Pen);
    Canvas->Brush()->SetColor(Brush);
    // The style comes last, so a clear brush stays clear whatever setting the colour did to it.
    Canvas->Brush()->SetStyle(Clear ? bsClear : bsSolid);
}

// Where the N bytes at A and B differ: the first differing byte and one
// past the last; false when they are the same. Eight bytes at a time.
bool DifferingBytes(const std::uint8_t *A, const std::uint8_t *B, std::size_t N, std::size_t &First, std::size_t &Last)
{
    // memcpy reads eight bytes from an address that need not be aligned.
    const auto word = [](const std::uint8_t *P) {
        std::uint64_t v;
        std::memcpy(&v, P, sizeof v);
        return v;
    };
    First = 0;
    // With 20 bytes that differ at 9 and 12, the words stop at 8 and the byte loop at 9. From the
    // end, the word at 12 differs at once and the bytes go back to 13, so the result is 9 and 13.
    while (First + 8 <= N && word(A + First) == word(B + First))
        First += 8;
    while (First < N && A[First] == B[First])
        ++First;
    if (First == N)
        return false;
    Last = N;
    // The bound keeps the search from passing First, whose byte is known to differ, so the range
    // found is never empty.
    while (Last >= First + 8 && word(A + Last - 8) == word(B + Last - 8))
        Last -= 8;
    while (Last > First && A[Last - 1] == B[Last - 1])
        --Last;
    return true;
}

} // namespace

int GaugeFillLength(int Percent, int Extent)
{
    // Rounds down to whole pixels: 50 % of 33 is 16.5 and gives 16.
    return static_cast<int>(std::trunc(static_cast<double>(Extent) * (Percent * 0.01)));
}

int GaugePercent(int Progress, int Min, int Max)
{
    // An empty range counts as 0 % and would otherwise divide by zero.
    if (Max == Min)
        return 0;
    // In double, because the difference of two ints at opposite ends of their range does not fit
    // an int. The cut below means that 999 of 1000 is still 99 %, and 100 appears just when Max is
    // reached.
    const double done = static_cast<double>(Progress) - Min;
    return static_cast<int>(std::trunc(done * 100.0 / (static_cast<double>(Max) - Min)));
}

TRect GaugePlainBar(bool Vertical, int Percent, const TRect &Paint)
{
    const int w = Paint.Width(), h = Paint.Height();
    if (Vertical) {
        // A vertical bar grows from the bottom edge: 47 % of a height of 30 is 14.1, so its top
        // lies 14 pixels above Bottom. The clamp keeps the bar within the area for a percentage
        // outside 0 to 100.
        const int p = std::clamp(GaugeFillLength(Percent, h), 0, h);
        return TRect(Paint.Left, Paint.Bottom - p, Paint.Right, Paint.Bottom);
    }
    const int p = std::clamp(GaugeFillLength(Percent, w), 0, w);
    return TRect(Paint.Left, Paint.Top, Paint.Left + p, Paint.Bottom);
}

TsGauge::TsGauge(TComponent *AOwner) : Inherited(AOwner, GaugeCategory)
{
    TControlStyle style = ControlStyle();
    // The gauge fills its whole rectangle, so its parent's background need not be painted under it
    // first.
    style.Include(csOpaque);
    SetControlStyle(style);
    SetBounds(Left(), Top(), 120, 30);
}

// ---- settings

void TsGauge::SetMinValue(int Value)
{
    if (Value == minValue_)
        return;
    // While loading, a minimum above the present maximum is accepted, because the maximum may be
    // read after it.
    if (Value > maxValue_ && !Loading(this))
        throw EInvalidOperation(Format("Value must be between %d and %d", {-2147483647, maxValue_ - 1}));
    minValue_ = Value;
    // Progress follows the limit directly, not through SetProgress, so this method does not call
    // OnChange for it.
    if (progress_ < Value)
        progress_ = Value;
    Rebuild();
}

void TsGauge::SetMaxValue(int Value)
{
    if (Value == maxValue_)
        return;
    if (Value < minValue_ && !Loading(this))
        throw EInvalidOperation(Format("Value must be between %d and %d", {minValue_ + 1, 2147483647}));
    maxValue_ = Value;
    // A lowered maximum pulls the progress down with it, again without OnChange from here.
    if (progress_ > Value)
        progress_ = Value;
    Rebuild();
}

void TsGauge::SetProgress(int Value)
{
    // While loading the range may still come after the progress.
    const int v = Loading(this) ? Value : LimitIt(Value, minValue_, maxValue_);
    if (v == progress_)
        return;
    // Painting depends on the whole percentage, not on the value: in a range of 0 to 1000, going
    // from 500 to 505 stays at 50 % and repaints nothing, yet OnChange is still called.
    const int before = PercentDone();
    progress_ = v;
    if (PercentDone() != before) {
        // Only the bar (or shape) and the text change: the section's face
        // stays, unless something else made the whole face stale meanwhile.
        if (!RestrictDrawing && Visible())
            stepPending_ = true;
        // A step repaints the gauge alone, not the parent's area under it.
        if (!PaintInPlace())
            GraphRepaint();
    }
    OnChange(this);
}

void TsGauge::AddProgress(int Value)
{
    // The sum is made in 64 bits and limited before the cast, so a large step stops at the end of
    // the range instead of overflowing.
    const long long sum = static_cast<long long>(progress_) + Value;
    SetProgress(static_cast<int>(std::clamp<long long>(sum, minValue_, maxValue_)));
}

void TsGauge::SetKind(TsGaugeKind Value) { Change(kind_, Value); }
void TsGauge::SetShowText(bool Value) { Change(showText_, Value); }
void TsGauge::SetSuffix(const String &Value) { Change(suffix_, Value); }
void TsGauge::SetBorderStyle(TBorderStyle Value) { Change(borderStyle_, Value); }
void TsGauge::SetForeColor(TColor Value) { Change(foreColor_, Value); }
void TsGauge::SetBackColor(TColor Value) { Change(backColor_, Value); }
void TsGauge::SetProgressSkin(const String &Value) { Change(progressSkin_, Value); }

// Shows the percentage, not the value: a progress of 50 in a range of 0 to 200 reads as 25 and the
// suffix.
String TsGauge::Text() const { return IntToStr(PercentDone()) + suffix_; }

// ---- painting

void TsGauge::Paint()
{
    if (Width() < 1 || Height() < 1)
        return;
    TsCommonData *sd = SkinData();
    // An active skin without an index for this gauge means that the section has not been looked up
    // yet or was not found, so it is tried once more before the plain look is chosen.
    if (TsSkinManager *m = sd->GetSkinManager(); m && m->SkinData && m->SkinData->Active && sd->SkinIndex < 0)
        sd->UpdateIndexes();
    // Without its section the gauge paints itself as without a skin.
    if (!sd->Skinned() || sd->SkinIndex < 0) {
        PaintPlain();
        return;
    }
    int left = 0, right = 0;
    // A pending step is worked into the cache before the inherited paint shows it. If the step
    // cannot be made, the face is marked stale and that paint has to build it whole.
    if (stepPending_ && !StepFace(left, right))
        sd->BGChanged = true;
    Inherited::Paint();
}

// Paints straight onto the parent's window, outside a paint message. Returns false, with nothing
// drawn, when the gauge is not on the screen, has no skin section or is overlapped; SetProgress
// then falls back on GraphRepaint.
bool TsGauge::PaintInPlace()
{
    TWinControl *parent = Parent();
    TsCommonData *sd = SkinData();
    if (!parent || !parent->HandleAllocated() || !Visible() || !IsWindowVisible(parent->WindowHandle()) ||
        !sd->Skinned() || sd->SkinIndex < 0 || Loading(this) || Destroying(this))
        return false;
    const TRect me = BoundsRect();
    // Drawing directly would also cover a visible sibling that overlaps the gauge, whichever of
    // the two is in front.
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl *c = parent->Controls(i);
        TRect both;
        if (c != this && c->Visible() && IntersectRect(both, me, c->BoundsRect()))
            return false;
    }
    // A step over the kept face goes on screen as the columns it changed;
    // anything else is the whole face as a paint makes it.
    int left = 0, right = Width();
    // The order of the tests matters: StepFace clears stepPending_ and changes the cache, so it is
    // called last, when a step is due and painting is not held.
    if (!stepPending_ || sd->GetUpdating() || !StepFace(left, right)) {
        Paint();
    } else if (right > left) {
        BitBlt(Canvas()->Handle(), left, 0, right - left, Height(), sd->FCacheBmp->Canvas()->Handle(), left, 0,
               SRCCOPY);
    }
    // The handle was taken outside a paint message, so it is given back at once and not kept.
    Canvas()->FreeHandle();
    return true;
}

// Brings the cache up to the new progress and reports the changed columns, ChangedLeft included
// and ChangedRight not. Returns false before touching the cache if the face is stale or clipped,
// or if back_ or the cache is absent or of another size. The pending flag is cleared in either
// case.
bool TsGauge::StepFace(int &ChangedLeft, int &ChangedRight)
{
    stepPending_ = false;
    TsCommonData *sd = SkinData();
    TBitmap *cache = sd->FCacheBmp.get();
    const int w = Width(), h = Height();
    if (sd->BGChanged || sd->Clipped || !back_ || !cache || back_->Width() != w || back_->Height() != h ||
        cache->Width() != w || cache->Height() != h)
        return false;
    // The face as it shows now, to find the columns the step changes.
    const std::size_t row = static_cast<std::size_t>(w) * 3;
    std::vector<std::uint8_t> before(row * static_cast<std::size_t>(h));
    // GDI may hold drawing calls back in a batch; they must be finished before the pixels are read
    // through ScanLine. The second flush below does the same for the new body.
    GdiFlush();
    for (int y = 0; y < h; ++y)
        std::memcpy(before.data() + row * y, cache->ScanLine(y), row);
    // Wipes the old bar and text with the bare face, since a shorter bar or a new number would not
    // cover them.
    BitBlt(cache->Canvas()->Handle(), 0, 0, w, h, back_->Canvas()->Handle(), 0, 0, SRCCOPY);
    PaintBody(TRect(0, 0, w, h));
    UpdateCorners(sd, 0);
    GdiFlush();
    // Starts as an empty range turned inside out, so that the first differing row sets both ends.
    ChangedLeft = w;
    ChangedRight = 0;
    for (int y = 0; y < h; ++y) {
        std::size_t first = 0, last = 0;
        if (!DifferingBytes(before.data() + row * y, static_cast<const std::uint8_t *>(cache->ScanLine(y)), row, first,
                            last))
            continue;
        // From bytes to pixels, rounding outwards: differing bytes 10 to 12 give first 10 and last
        // 13, thus columns 3 and 4, with 5 as the end.
        ChangedLeft = std::min(ChangedLeft, static_cast<int>(first / 3));
        ChangedRight = std::max(ChangedRight, static_cast<int>((last + 2) / 3));
    }
    return true;
}

void TsGauge::PrepareCache()
{
    TsCommonData *sd = SkinData();
    sd->InitCacheBmp();
    const TCacheInfo ci = GetParentCache(sd);
    // The parent's picture has no width yet. BGChanged is not cleared on this path, so a stale
    // face stays marked for a later paint.
    if (ci.Ready && ci.Bmp && ci.Bmp->Width() == 0)
        return;
    // A setting outside this method that holds for the PaintItem call below and is put back to
    // clFuchsia right after it.
    ParentCenterColor = !ci.Ready && Parent() ? ColorToRGB(Parent()->Color()) : clFuchsia;
    const TRect r(0, 0, Width(), Height());
    PaintItem(sd, ci, true, 0, r, TPoint(Left(), Top()), sd->FCacheBmp.get(), false);
    ParentCenterColor = clFuchsia;
    if (!back_)
        back_ = std::make_unique<TBitmap>(0, 0, pf24bit);
    back_->SetSize(r.Width(), r.Height());
    // Must come before PaintBody: back_ has to hold the face without bar or text, or StepFace
    // would draw the new progress over the old one.
    BitBlt(back_->Canvas()->Handle(), 0, 0, r.Width(), r.Height(), sd->FCacheBmp->Canvas()->Handle(), 0, 0, SRCCOPY);
    PaintBody(r);
    sd->BGChanged = false;
    stepPending_ = false;
}

// Called by PrepareCache and StepFace alike, so a step gives the same picture as a full build. It
// expects the bare face in the cache, and draws the text last, over the bar or shape.
void TsGauge::PaintBody(const TRect &R)
{
    TsCommonData *sd = SkinData();
    TCanvas *canvas = sd->FCacheBmp->Canvas();
    switch (kind_) {
    case gkHorizontalBar:
    case gkVerticalBar: SkinPaintBar(R); break;
    case gkPie:
    case gkNeedle: PaintShape(canvas, R, true); break;
    case gkText: break;
    }
    if (showText_) {
        painted_detail::TakeFont(canvas, Font());
        TRect t = R;
        const String s = Text();
        WriteTextEx(canvas, s.c_str(), Enabled(), t,
                    GetStringFlags(this, taCenter) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, sd, false);
    }
}

void TsGauge::SkinPaintBar(const TRect &R)
{
    TsCommonData *sd = SkinData();
    TsSkinManager *m = sd->GetSkinManager();
    if (!m)
        return;
    // A section named by ProgressSkin goes before the standard one for the direction. If the
    // section is not found, the bar is left out and the text is still drawn.
    const String section = !progressSkin_.empty() ? progressSkin_ : kind_ == gkHorizontalBar ? "PROGRESSH" : "PROGRESSV";
    const int i = m->GetSkinIndex(section);
    if (!m->IsValidSkinIndex(i))
        return;
    const int w = R.Width(), h = R.Height();
    const bool vertical = kind_ == gkVerticalBar;
    // The upper end is limited here, the lower one by the test that follows. A width of 120 at 47
    // % gives 56.4 and thus 56 pixels.
    const int p = std::min(GaugeFillLength(PercentDone(), vertical ? h : w), vertical ? h : w);
    if (p <= 0)
        return;
    TBitmap *cache = sd->FCacheBmp.get();
    const TCacheInfo ci = MakeCacheInfo(cache);
    // The bar is painted as an item of just the filled size, with the cache as the background
    // behind it, and then copied to its place.
    TBitmap part(vertical ? w : p, vertical ? p : h, pf24bit);
    // A vertical bar stands on the bottom edge, so its top moves up as it grows.
    const TPoint at(R.Left, vertical ? R.Bottom - p : R.Top);
    PaintItem(i, section, ci, true, 0, TRect(0, 0, part.Width(), part.Height()), at, &part, m);
    BitBlt(cache->Canvas()->Handle(), at.X, at.Y, part.Width(), part.Height(), part.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsGauge::PaintShape(TCanvas *Canvas, const TRect &R, bool Skinned)
{
    const int pct = PercentDone();
    const int w = R.Width(), h = R.Height();
    if (w < 1 || h < 1)
        return;
    // The face inside the outline: the gauge section's colour skinned,
    // BackColor without a skin.
    TColor inside = backColor_;
    if (Skinned)
        if (const TsGeneralData *s = SkinData()->Section())
            inside = s->Color;
    if (kind_ == gkPie) {
        SetShapeTools(Canvas, foreColor_, inside, false);
        Canvas->Ellipse(R.Left, R.Top, R.Right, R.Bottom);
        // At 0 % both radials would meet at the top, which GDI takes as the whole ellipse, so no
        // sector is drawn.
        if (pct >= 1) {
            // The filled sector grows clockwise from the top.
            const double mx = w / 2, my = h / 2;
            // At 25 % the angle is pi, which gives the middle of the right edge; at 50 % it is 1.5
            // pi, the middle of the bottom. Pie draws counter-clockwise from this point back to
            // the top, which fills the part already done.
            const double a = std::numbers::pi * (pct / 50.0 + 0.5);
            Canvas->Brush()->SetColor(foreColor_);
            Canvas->Pie(R.Left, R.Top, R.Right, R.Bottom, R.Left + static_cast<int>(std::lround(mx * (1 - std::cos(a)))),
                        R.Top + static_cast<int>(std::lround(my * (1 - std::sin(a)))), R.Left + static_cast<int>(mx), R.Top);
        }
        return;
    }
    // The needle: the upper half of an ellipse on the bottom edge, a base
    // line and the needle from its centre, left at 0 % and right at 100 %.
    const int base = R.Bottom - 1;
    SetShapeTools(Canvas, foreColor_, inside, Skinned);
    // The ellipse is 2h - 1 pixels high, so its middle row is the base line; going
    // counter-clockwise from the right end to the left keeps the upper half.
    Canvas->Pie(R.Left, R.Top, R.Right, R.Top + 2 * h - 1, R.Right, base, R.Left, base);
    Canvas->MoveTo(R.Left, base);
    Canvas->LineTo(R.Right, base);
    // At 0 % the needle would lie on the base line just drawn.
    if (pct >= 1) {
        const double mx = w / 2;
        // From 0 at the left to pi at the right; 50 % is half of pi and points straight up.
        const double a = std::numbers::pi * pct / 100.0;
        Canvas->MoveTo(R.Left + static_cast<int>(mx), base);
        Canvas->LineTo(R.Left + static_cast<int>(std::lround(mx * (1 - std::cos(a)))),
                       R.Top + static_cast<int>(std::lround((h - 1) * (1 - std::sin(a)))));
    }
}

void TsGauge::PaintPlain()
{
    const int w = Width(), h = Height();
    TBitmap image(w, h, pf24bit);
    // Starts black, and exclusive-or with black keeps the shape's colours as they are.
    PatBlt(image.Canvas()->Handle(), 0, 0, w, h, BLACKNESS);
    TRect r(0, 0, w, h);
    // The one pixel left free around the shape stays black and so forms the border.
    if (borderStyle_ == bsSingle)
        InflateRect(r, -1, -1);
    TBitmap overlay(w, h, pf24bit);
    PatBlt(overlay.Canvas()->Handle(), 0, 0, w, h, BLACKNESS);
    PaintPlainShape(overlay.Canvas(), r);
    BitBlt(image.Canvas()->Handle(), 0, 0, w, h, overlay.Canvas()->Handle(), 0, 0, SRCINVERT);
    if (showText_)
        PaintPlainText(&image, r);
    // The finished picture goes out in one copy, so the steps of its making are not seen.
    BitBlt(Canvas()->Handle(), 0, 0, w, h, image.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TsGauge::PaintPlainShape(TCanvas *Canvas, const TRect &R)
{
    switch (kind_) {
    case gkText:
        Canvas->Brush()->SetColor(backColor_);
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->FillRect(R);
        break;
    case gkHorizontalBar:
    case gkVerticalBar: {
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(backColor_);
        Canvas->FillRect(R);
        const TRect fill = GaugePlainBar(kind_ == gkVerticalBar, PercentDone(), R);
        if (!fill.IsEmpty()) {
            Canvas->Brush()->SetColor(foreColor_);
            Canvas->FillRect(fill);
        }
        break;
    }
    case gkPie:
    case gkNeedle:
        Canvas->Brush()->SetStyle(bsSolid);
        // The area around a pie or needle takes the control's own colour; BackColor fills just the
        // inside of the outline.
        Canvas->Brush()->SetColor(Color());
        Canvas->FillRect(R);
        PaintShape(Canvas, R, false);
        break;
    }
}

void TsGauge::PaintPlainText(TBitmap *Image, const TRect &R)
{
    // White text on black, inverted onto the image: it shows against the
    // bar and the background alike.
    const int w = Image->Width(), h = Image->Height();
    TBitmap text(w, h, pf24bit);
    TCanvas *c = text.Canvas();
    // Black pixels leave the image unchanged in the final exclusive-or, while white ones flip each
    // bit: the text is white on a black bar and black on a white background.
    PatBlt(c->Handle(), 0, 0, w, h, BLACKNESS);
    c->Font()->Assign(Font());
    c->Font()->SetColor(clWhite);
    c->Brush()->SetStyle(bsClear);
    const String s = Text();
    TRect t = R;
    ekDrawText(c->Handle(), s, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    BitBlt(Image->Canvas()->Handle(), 0, 0, w, h, c->Handle(), 0, 0, SRCINVERT);
}

bool TsGauge::SkinnedWndProc(TMessage &Message)
{
    switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // A gauge has no hot look.
        return false;
    default:
        return Inherited::SkinnedWndProc(Message);
    }
}

namespace {

const auto enumGaugeKind =
    RegisterEnum<TsGaugeKind>("TsGaugeKind", {"gkText", "gkHorizontalBar", "gkVerticalBar", "gkPie", "gkNeedle"});

// Runs at program start and ties the property names to the setters above, so a value set by name
// meets the same range checks and repaints as one set in code.
const auto registeredGauge =
    RegisterSkinnedClass<TsGauge, TGraphicControl>("TsGauge")
        .Int("MinValue", &TsGauge::MinValue, &TsGauge::SetMinValue, 0)
        .Int("MaxValue", &TsGauge::MaxValue, &TsGauge::SetMaxValue, 100)
        .Int("Progress", &TsGauge::Progress, &TsGauge::SetProgress, 47)
        .Enum("Kind", &TsGauge::Kind, &TsGauge::SetKind, gkHorizontalBar)
        .Bool("ShowText", &TsGauge::ShowText, &TsGauge::SetShowText, true)
        .String("Suffix", [](TsGauge &g) { return g.Suffix(); }, &TsGauge::SetSuffix)
        .Enum("BorderStyle", &TsGauge::BorderStyle, &TsGauge::SetBorderStyle, bsSingle)
        .Int("ForeColor", &TsGauge::ForeColor, &TsGauge::SetForeColor)
        .Idents(&ColorIdents)
        .Int("BackColor", &TsGauge::BackColor, &TsGauge::SetBackColor, clWhite)
        .Idents(&ColorIdents)
        .String("ProgressSkin", [](TsGauge &g) { return g.ProgressSkin(); }, &TsGauge::SetProgressSkin)
        .Event("OnChange", &TsGauge::OnChange);

} // namespace
