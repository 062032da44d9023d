/*
 * Lists the screen's font families in a list box and a combo box and paints their rows. Both
 * controls work in the same order: EnumerateFonts refills the picker's own list through a system
 * callback, which asks OnValidateFont and then the type filter, and ShowFonts copies that list
 * into the control's items. The objects beside the items are entries the picker's list owns, so a
 * new enumeration must be followed by ShowFonts before a row is drawn. DrawEntry paints a row for
 * either control, and the registrations at the end publish the properties.
 */
#include "sFontCtrls.h"

#include <array>
#include <exception>
#include "Forms.h"
#include "TypInfo.h"
#include "sGraphUtils.h"
#include "sPublished.h"

namespace {

constexpr int MarkSize = 16;

// The screen's DC for one scope.
class TScreenDC {
public:
    // GetDC can fail, so users test Handle() before drawing or measuring with it.
    TScreenDC() : dc_(GetDC(nullptr)) {}
    ~TScreenDC()
    {
        if (dc_)
            ReleaseDC(nullptr, dc_);
    }
    // A copy would release the same DC a second time.
    TScreenDC(const TScreenDC &) = delete;
    TScreenDC &operator=(const TScreenDC &) = delete;
    HDC Handle() const { return dc_; }

private:
    HDC dc_;
};

// The metrics of a font as the screen sets it.
TEXTMETRICA FontMetrics(HFONT Font)
{
    // Without a DC or a font the answer stays all zeros, which DrawEntry takes as a face that fits
    // its row.
    TEXTMETRICA tm{};
    TScreenDC dc;
    if (!dc.Handle() || !Font)
        return tm;
    const HGDIOBJ old = SelectObject(dc.Handle(), Font);
    GetTextMetricsA(dc.Handle(), &tm);
    // The DC gets its former font back before it is released, so Font is no longer selected
    // anywhere and its owner may delete it.
    SelectObject(dc.Handle(), old);
    return tm;
}

// The marks of the four kinds, drawn with plain shapes on white.
std::unique_ptr<TBitmap> DrawMark(Byte Kind)
{
    auto bmp = std::make_unique<TBitmap>();
    // DrawEntry walks the pixels as three bytes each and relies on this format.
    bmp->SetPixelFormat(pf24bit);
    bmp->SetSize(MarkSize, MarkSize);
    TCanvas *c = bmp->Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, MarkSize, MarkSize));
    // Right and bottom edges are left out: box(2, 3, 10, 5) fills columns 2 to 9 and rows 3 to 4.
    auto box = [&](int l, int t, int r, int b, TColor colour) {
        c->Brush()->SetColor(colour);
        c->FillRect(TRect(l, t, r, b));
    };
    switch (Kind) {
    case fkTrueType:
        // Two letter T, one behind the other: an outline font.
        box(2, 3, 10, 5, 0x808080);
        box(5, 3, 7, 13, 0x808080);
        box(6, 5, 14, 7, 0x800000);
        box(9, 5, 11, 15, 0x800000);
        break;
    case fkPostScript:
        // A page with a printed line: a printer's font.
        box(3, 1, 13, 15, 0x404040);
        // White inside a shape is see-through too: the page keeps a frame one pixel wide and shows
        // the row's background within.
        box(4, 2, 12, 14, clWhite);
        box(5, 5, 11, 7, 0x0000C0);
        box(5, 9, 11, 10, 0x0000C0);
        box(5, 12, 9, 13, 0x0000C0);
        break;
    case fkRaster:
        // A letter A of square dots: a bitmap font.
        for (const auto &[x, y] : std::array<std::pair<int, int>, 12>{
                 {{7, 2}, {5, 5}, {9, 5}, {4, 8}, {10, 8}, {4, 11}, {10, 11}, {7, 8}, {3, 13}, {11, 13}, {6, 8}, {8, 8}}})
            box(x, y, x + 2, y + 2, 0x008000);
        break;
    default:
        // A grey frame: a font of another kind.
        box(3, 3, 13, 13, 0x808080);
        box(5, 5, 11, 11, clWhite);
        break;
    }
    return bmp;
}

} // namespace

// The order of the tests decides for fonts with several bits: TrueType and device together (4 | 2
// = 6) give fkTrueType, though FontTypeAllowed still asks for both options.
Byte FontKindOf(DWORD EnumType)
{
    if (EnumType & TRUETYPE_FONTTYPE)
        return fkTrueType;
    if (EnumType & DEVICE_FONTTYPE)
        return fkPostScript;
    if (EnumType & RASTER_FONTTYPE)
        return fkRaster;
    return fkOther;
}

bool FontTypeAllowed(DWORD EnumType, TFilterOptions Filter)
{
    if ((EnumType & TRUETYPE_FONTTYPE) && !Filter.Contains(ShowTrueType))
        return false;
    if ((EnumType & DEVICE_FONTTYPE) && !Filter.Contains(ShowPostScript))
        return false;
    if ((EnumType & RASTER_FONTTYPE) && !Filter.Contains(ShowRaster))
        return false;
    return true;
}

TBitmap *FontKindMark(Byte Kind)
{
    // The order must follow the values of TFontKind, as the kind is the index.
    static const std::array<std::unique_ptr<TBitmap>, 4> marks{DrawMark(fkPostScript), DrawMark(fkTrueType),
                                                               DrawMark(fkRaster), DrawMark(fkOther)};
    // A kind of 4 or more gets the mark of fkOther. The caller must neither free nor change the
    // bitmap, which all rows share.
    return marks[Kind < marks.size() ? std::size_t(Kind) : std::size_t(fkOther)].get();
}

// ---- the entries ----------------------------------------------------------------------

TFontStrList::TFontStrList()
{
    // Find and the handling of duplicates both depend on the list being sorted.
    SetSorted(true);
    SetDuplicates(dupIgnore);
    SetOwnsObjects(true);
}

void TFontStrList::AddFont(TFontClass *Entry)
{
    // Holds the entry until the list has it, so a duplicate name or a failing AddObject frees it.
    std::unique_ptr<TFontClass> entry(Entry);
    int at = 0;
    // Tested here because a list with dupIgnore would drop the name silently, and the release
    // below would then leak the entry.
    if (Find(entry->Name, at))
        return;
    AddObject(entry->Name, entry.get());
    entry.release();
}

// ---- what both pickers share ------------------------------------------------------------

TsFontPicker::TsFontPicker() : fonts_(std::make_unique<TFontStrList>()) {}

int CALLBACK TsFontPicker::EnumFamily(const LOGFONTA *Font, const TEXTMETRICA *, DWORD FontType, LPARAM Data)
{
    auto *picker = reinterpret_cast<TsFontPicker *>(Data);
    // Nothing may leave the system's callback: a failure ends the listing
    // and goes to the application's handler.
    try {
        auto entry = std::make_unique<TFontClass>();
        // The length is bounded by the array, in case the name fills it without a closing zero.
        entry->Name = String(Font->lfFaceName, strnlen(Font->lfFaceName, LF_FACESIZE));
        entry->FontType = FontKindOf(FontType);
        bool accept = true;
        // The handler is asked before the type filter, so it also hears of families the filter
        // then drops. It may change the entry, whose name is read only afterwards.
        picker->OnValidateFont(picker->sender_, entry.get(), accept);
        if (accept && FontTypeAllowed(FontType, picker->filterOptions_))
            picker->fonts_->AddFont(entry.release());
        // Any value but 0 asks the system for the next family; 0 ends the listing, and the entries
        // added so far stay.
        return 1;
    } catch (...) {
        if (Application)
            Application->HandleException(picker->sender_, std::current_exception());
        return 0;
    }
}

void TsFontPicker::EnumerateFonts(TObject *Sender)
{
    // This frees the old entries while the control's items may still point at them, hence the
    // ShowFonts after each call.
    fonts_->Clear();
    sender_ = Sender;
    TScreenDC dc;
    if (dc.Handle())
        EnumFontFamiliesA(dc.Handle(), nullptr, reinterpret_cast<FONTENUMPROCA>(&TsFontPicker::EnumFamily),
                          reinterpret_cast<LPARAM>(this));
}

void TsFontPicker::DrawEntry(TCanvas *Canvas, TRect Rect, const TFontClass *Entry, TColor Background, int TextX)
{
    // A system colour such as clHighlight is resolved first, as the pixel loop needs its real red,
    // green and blue.
    const TColor back = ColorToRGB(Background);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(back);
    Canvas->FillRect(Rect);
    if (!Entry)
        return;
    // The mark, its white taking the background's colour.
    TBitmap tinted;
    // A copy is tinted; the shared mark must keep its white for the next row.
    tinted.Assign(FontKindMark(Entry->FontType));
    const COLORREF rgb = COLORREF(back);
    for (int y = 0; y < tinted.Height(); ++y) {
        auto *row = static_cast<Byte *>(tinted.ScanLine(y));
        for (int x = 0; x < tinted.Width(); ++x, row += 3)
            if (row[0] == 0xFF && row[1] == 0xFF && row[2] == 0xFF) {
                // A 24-bit row stores blue first, then green, then red.
                row[0] = GetBValue(rgb);
                row[1] = GetGValue(rgb);
                row[2] = GetRValue(rgb);
            }
    }
    // The mark's square is as wide as the row is high: in a row 20 high starting at 0, the name
    // begins at 20 + TextX.
    const int side = Rect.Height();
    Canvas->StretchDraw(TRect(Rect.Left, Rect.Top, Rect.Left + side, Rect.Bottom), &tinted);
    Rect.Left += side;
    int y = Rect.Top + 1;
    if (drawFont_) {
        // Read before SetName, while the canvas still has the row's own font.
        const int ascent = FontMetrics(Canvas->Font()->Handle()).tmAscent;
        Canvas->Font()->SetName(Entry->Name);
        // A face taller than its row (a mathematical face stands three rows
        // high) writes its name on the baseline the row's own font has: its
        // letters show where every other row's do, not below the row.
        const TEXTMETRICA face = FontMetrics(Canvas->Font()->Handle());
        // With a row 17 high, an ascent of 13 and a face 48 high with ascent 36, y moves up by 23,
        // and both baselines lie 14 below the row's top.
        if (face.tmHeight > Rect.Height() - 1)
            y += ascent - face.tmAscent;
    }
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->TextRect(Rect, Rect.Left + TextX, y, Entry->Name);
}

// ---- TsFontListBox ----------------------------------------------------------------------------

TsFontListBox::TsFontListBox(TComponent *AOwner) : Inherited(AOwner)
{
    SetSorted(true);
    SetStyle(lbOwnerDrawVariable);
    SetItemHeight(16);
    // No handler can be attached yet, so this first listing goes by the default filter alone;
    // OnValidateFont is asked from the next enumeration on.
    EnumerateFonts(this);
    ShowFonts();
}

void TsFontListBox::ShowFonts()
{
    if (!fonts_)
        return;
    Items()->BeginUpdate();
    try {
        Items()->Assign(fonts_.get());
    } catch (...) {
        // The update is closed on failure too, or the list would stay held.
        Items()->EndUpdate();
        throw;
    }
    Items()->EndUpdate();
}

void TsFontListBox::ReBuild()
{
    if (Loading(this))
        return;
    EnumerateFonts(this);
    ShowFonts();
}

void TsFontListBox::SetFilterOptions(TFilterOptions Value)
{
    if (filterOptions_ == Value)
        return;
    filterOptions_ = Value;
    ReBuild();
}

void TsFontListBox::SetDrawFont(bool Value)
{
    if (drawFont_ == Value)
        return;
    drawFont_ = Value;
    if (!Loading(this))
        Invalidate();
}

TFontClass *TsFontListBox::Entry(int Index)
{
    if (Index < 0 || Index >= Items()->Count())
        return nullptr;
    // The window keeps the entry beside its name, whatever order it sorted in.
    return dynamic_cast<TFontClass *>(Items()->Objects(Index));
}

void TsFontListBox::CMFontChanged(TMessage &Message)
{
    Canvas()->SetFont(Font());
    // A capital and a letter with a descender give the full height of a text row; a failed measure
    // keeps the old height.
    const TSize size = GetStringSize(Font()->Handle(), "Wg");
    if (size.cy > 0)
        SetItemHeight(size.cy);
    Inherited::CMFontChanged(Message);
}

void TsFontListBox::MeasureItem(int Index, int &Height)
{
    Inherited::MeasureItem(Index, Height);
    if (!drawFont_ || Index < 0 || Index >= Items()->Count())
        return;
    // The item is measured while it is added, before its entry is set
    // beside it: its text is the face's name.
    TFont face;
    // A separate font takes the list's size and style, so changing the name leaves the control's
    // own font alone.
    face.Assign(Font());
    face.SetName(Items()->Strings(Index));
    Height = GetFontHeight(face.Handle());
}

void TsFontListBox::DrawItem(int Index, const TRect &Rect, TOwnerDrawState State)
{
    // The background is the brush colour the canvas arrives with, read before DrawEntry sets its
    // own.
    DrawEntry(Canvas(), Rect, Entry(Index), Canvas()->Brush()->Color(), 2);
}

// ---- TsFontComboBox ----------------------------------------------------------------------------

TsFontComboBox::TsFontComboBox(TComponent *AOwner) : Inherited(AOwner)
{
    SetSorted(true);
    SetStyle(csOwnerDrawVariable);
    EnumerateFonts(this);
    ShowFonts();
}

void TsFontComboBox::ShowFonts()
{
    if (!fonts_)
        return;
    // Read before the items are replaced, which can lose the selection.
    const int index = ItemIndex();
    Items()->BeginUpdate();
    try {
        Items()->Assign(fonts_.get());
    } catch (...) {
        Items()->EndUpdate();
        throw;
    }
    Items()->EndUpdate();
    // The selection is restored by row number: index 40 is not set again in a list of 30.
    if (index >= 0 && index < Items()->Count())
        SetItemIndex(index);
}

void TsFontComboBox::ReBuild()
{
    if (Loading(this))
        return;
    EnumerateFonts(this);
    ShowFonts();
}

void TsFontComboBox::SetFilterOptions(TFilterOptions Value)
{
    if (filterOptions_ == Value)
        return;
    filterOptions_ = Value;
    ReBuild();
}

void TsFontComboBox::SetDrawFont(bool Value)
{
    if (drawFont_ == Value)
        return;
    drawFont_ = Value;
    if (!Loading(this))
        Invalidate();
}

TFontClass *TsFontComboBox::Entry(int Index)
{
    if (Index < 0 || Index >= Items()->Count())
        return nullptr;
    return dynamic_cast<TFontClass *>(Items()->Objects(Index));
}

void TsFontComboBox::DrawItem(int Index, const TRect &Rect, TOwnerDrawState State)
{
    TCanvas *canvas = Canvas();
    const bool selected = State.Contains(odSelected);
    const TColor back = selected ? TColor(clHighlight) : Color();
    TFontClass *entry = Entry(Index);
    if (!entry) {
        FillDC(canvas->Handle(), Rect, ColorToRGB(back));
        return;
    }
    // DrawEntry leaves the last entry's face on the canvas, so each row starts from the control's
    // font again, and the colour is set after it.
    painted_detail::TakeFont(canvas, Font());
    canvas->Font()->SetColor(selected ? TColor(clHighlightText) : Font()->Color());
    DrawEntry(canvas, Rect, entry, back, 1);
}

// ---- published properties ------------------------------------------------------------------------

namespace {

const auto enumFilterOption =
    RegisterEnum<TFilterOption>("TFilterOption", {"ShowTrueType", "ShowPostScript", "ShowRaster"});
// The set filterOptions_ starts with; the defaults registered below should stay in step with the
// values the constructors and members set.
const TFilterOptions allFonts{ShowTrueType, ShowPostScript, ShowRaster};

const auto registeredFontListBox =
    RegisterClassInfo<TsFontListBox, TsVornicListBox>("TsFontListBox")
        .Bool("DrawFont", [](TsFontListBox &c) { return c.DrawFont(); }, &TsFontListBox::SetDrawFont, true)
        .Bool("ExtendedSelect", &TsFontListBox::ExtendedSelect, &TsFontListBox::SetExtendedSelect, true)
        .Set("FilterOptions", [](TsFontListBox &c) { return c.FilterOptions(); }, &TsFontListBox::SetFilterOptions,
             allFonts)
        .Bool("MultiSelect", &TsFontListBox::MultiSelect, &TsFontListBox::SetMultiSelect, false)
        .Bool("Sorted", &TsFontListBox::Sorted, &TsFontListBox::SetSorted, true)
        .Enum("Style", &TsFontListBox::Style, &TsFontListBox::SetStyle, lbOwnerDrawVariable)
        .Event("OnValidateFont", &TsFontListBox::OnValidateFont);

const auto registeredFontComboBox =
    RegisterClassInfo<TsFontComboBox, TsCustomComboBox>("TsFontComboBox")
        .Bool("DrawFont", [](TsFontComboBox &c) { return c.DrawFont(); }, &TsFontComboBox::SetDrawFont, true)
        .Set("FilterOptions", [](TsFontComboBox &c) { return c.FilterOptions(); }, &TsFontComboBox::SetFilterOptions,
             allFonts)
        .Bool("Sorted", &TsFontComboBox::Sorted, &TsFontComboBox::SetSorted, true)
        .Event("OnValidateFont", &TsFontComboBox::OnValidateFont);

} // namespace
