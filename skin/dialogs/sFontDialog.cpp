// sFontDialog: see the header.
#include "sFontDialog.h"

#include <windows.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include "SysUtils.h"
#include "TypInfo.h"
#include "sBitBtn.h"
#include "sCheckBox.h"
#include "sComboBox.h"
#include "sComboBoxes.h"
#include "sEdit.h"
#include "sFontCtrls.h"
#include "sGroupBox.h"
#include "sPanel.h"
#include "sSkinProvider.h"
#include "sVclUtils.h"
#include "sVornicListBox.h"

// "AaBb", then the Cyrillic capital and small Be and Ef.
const wchar_t FontPreviewText[] = L"AaBb\u0411\u0431\u0424\u0444";

// ---- what a face offers -------------------------------------------------------------------

namespace {

// Upper limit for a size typed for a scalable face: 5000 becomes 1638. Raster faces are bound by
// their own sizes instead.
constexpr int LargestChosenSize = 1638;
// The position is 2 for bold plus 1 for italic, matching TFaceScan::styles. FontStylesOf later
// searches these texts for "Bold" and "Italic", so rewording them changes the style applied.
const char *const StyleNames[] = {"Regular", "Italic", "Bold", "Bold Italic"};

// The name of a character set the system gives no script name for.
String CharsetName(TFontCharset Charset)
{
    // Searched from the top by charset number; the first match gives the name.
    static const std::pair<TFontCharset, const char *> names[] = {
        {ANSI_CHARSET, "Western"},
        {SYMBOL_CHARSET, "Symbol"},
        {SHIFTJIS_CHARSET, "Japanese"},
        {HANGEUL_CHARSET, "Hangul"},
        {GB2312_CHARSET, "Chinese Simplified"},
        {CHINESEBIG5_CHARSET, "Chinese Traditional"},
        {OEM_CHARSET, "OEM/DOS"},
        {JOHAB_CHARSET, "Johab"},
        {HEBREW_CHARSET, "Hebrew"},
        {ARABIC_CHARSET, "Arabic"},
        {GREEK_CHARSET, "Greek"},
        {TURKISH_CHARSET, "Turkish"},
        {VIETNAMESE_CHARSET, "Vietnamese"},
        {THAI_CHARSET, "Thai"},
        {EASTEUROPE_CHARSET, "Central European"},
        {RUSSIAN_CHARSET, "Cyrillic"},
        {MAC_CHARSET, "Mac"},
        {BALTIC_CHARSET, "Baltic"},
    };
    for (const auto &[value, name] : names)
        if (value == Charset)
            return name;
    // A number the table lacks still gets a readable entry: 200 gives "Charset 200".
    return "Charset " + IntToStr(Charset);
}

// Collects what the enumeration reports about one face. FontFaceChoices owns it and passes its
// address through the callback's LPARAM, so it must outlive the enumeration.
struct TFaceScan {
    bool styles[4] = {};
    bool scalable = false;
    // Point sizes of the raster fonts, without duplicates and in the order reported; sorted
    // afterwards by FontFaceChoices.
    std::vector<int> sizes;
    std::vector<std::pair<String, TFontCharset>> charsets;
    // Must be set from the screen before the enumeration starts, because ScanFace converts pixel
    // heights with it.
    int pixelsPerInch = 96;
};

// Called by GDI once for each font of the face, so each call adds to the scan. It returns 1
// throughout because 0 would end the enumeration early.
int CALLBACK ScanFace(const LOGFONTA *Font, const TEXTMETRICA *Metric, DWORD FontType, LPARAM Data)
{
    auto *scan = reinterpret_cast<TFaceScan *>(Data);
    if (!Font || !Metric || !scan)
        return 1;
    const bool italic = Font->lfItalic != 0;
    // Semibold (600) and heavier counts as bold, so each weight falls into one of two groups.
    const bool bold = Font->lfWeight >= FW_SEMIBOLD;
    // An italic of weight 700 sets entry 2 + 1 = 3, "Bold Italic"; an upright one of weight 400
    // sets entry 0, "Regular".
    scan->styles[(bold ? 2 : 0) + (italic ? 1 : 0)] = true;
    if (!(FontType & RASTER_FONTTYPE)) {
        scan->scalable = true;
    } else {
        // Cell height less internal leading is the character height in pixels. With 16 and 3 at 96
        // pixels per inch, 13 * 72 / 96 = 9.75, which MulDiv rounds to 10 points.
        const int points = MulDiv(Metric->tmHeight - Metric->tmInternalLeading, 72, scan->pixelsPerInch);
        if (points > 0 && std::find(scan->sizes.begin(), scan->sizes.end(), points) == scan->sizes.end())
            scan->sizes.push_back(points);
    }
    const TFontCharset charset = Font->lfCharSet;
    // The same charset comes back for several styles or sizes; the first report is kept, so each
    // charset is listed once.
    const bool known = std::any_of(scan->charsets.begin(), scan->charsets.end(),
                                   [&](const auto &c) { return c.second == charset; });
    if (!known) {
        // The full record carries the script's name after the face's names.
        const auto *full = reinterpret_cast<const ENUMLOGFONTEXA *>(Font);
        const char *script = reinterpret_cast<const char *>(full->elfScript);
        // The length is bounded by the field's size, so a name that fills it without a terminator
        // isn't read past its end.
        const String name(script, strnlen(script, sizeof(full->elfScript)));
        scan->charsets.emplace_back(name.empty() ? CharsetName(charset) : name, charset);
    }
    return 1;
}

// The name of the face the screen draws Font with.
String DrawnFace(HGDIOBJ Font)
{
    TWindowDC dc(nullptr);
    // GetTextFace reports the face GDI really matched, which may differ from the name asked for.
    // The old font goes back before the device context is released.
    const HGDIOBJ old = SelectObject(dc.Handle(), Font);
    char name[LF_FACESIZE] = {};
    const int n = GetTextFaceA(dc.Handle(), LF_FACESIZE, name);
    SelectObject(dc.Handle(), old);
    return n > 0 ? String(name, strnlen(name, sizeof(name))) : String();
}

// Items holding Texts (filled with their drawing held); where Kept stands
// among them, -1 when it does not.
int Refill(TStrings *Items, const std::vector<String> &Texts, const String &Kept)
{
    WithUpdate(Items, [&] {
        Items->Clear();
        for (const String &text : Texts)
            Items->Add(text);
    });
    // An empty Kept means there is nothing to look for, and the answer is -1 even if an empty text
    // is among the items.
    return Kept.empty() ? -1 : Items->IndexOf(Kept);
}

} // namespace

const std::vector<int> &FontSizesUsual()
{
    static const std::vector<int> sizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

TFontFaceChoices FontFaceChoices(const String &Face)
{
    TFontFaceChoices choices;
    // lfFaceName holds LF_FACESIZE characters including the terminator, so a longer name would
    // overrun it in the copy below. An empty name would make GDI enumerate all faces. Both cases
    // return the default choices.
    if (Face.empty() || Face.size() >= LF_FACESIZE)
        return choices;
    TFaceScan scan;
    {
        TWindowDC dc(nullptr);
        // At least 1, because ScanFace divides by it.
        scan.pixelsPerInch = std::max(GetDeviceCaps(dc.Handle(), LOGPIXELSY), 1);
        LOGFONTA lf{};
        // DEFAULT_CHARSET makes the enumeration report the face in each charset it supports; a
        // specific one would narrow the list.
        lf.lfCharSet = DEFAULT_CHARSET;
        // The structure was zeroed, so the copied name is already terminated.
        std::copy(Face.begin(), Face.end(), lf.lfFaceName);
        EnumFontFamiliesExA(dc.Handle(), &lf, reinterpret_cast<FONTENUMPROCA>(&ScanFace),
                            reinterpret_cast<LPARAM>(&scan), 0);
    }
    for (int i = 0; i < 4; ++i)
        if (scan.styles[i])
            choices.Styles.push_back(StyleNames[i]);
    choices.Scalable = scan.scalable;
    // One scalable font is enough to offer the usual sizes; raster sizes found for the same face
    // are then dropped.
    if (scan.scalable) {
        choices.Sizes = FontSizesUsual();
    } else {
        choices.Sizes = scan.sizes;
        std::sort(choices.Sizes.begin(), choices.Sizes.end());
    }
    choices.Charsets = std::move(scan.charsets);
    return choices;
}

TFontStyles FontStylesOf(const String &StyleName)
{
    TFontStyles styles;
    // Two separate searches, so "Bold Italic" gives both styles, while "Regular" or an empty text
    // gives neither.
    if (StyleName.find("Bold") != String::npos)
        styles.Include(fsBold);
    if (StyleName.find("Italic") != String::npos)
        styles.Include(fsItalic);
    return styles;
}

int FontSizeChosen(const String &Text, bool Scalable, const std::vector<int> &Sizes)
{
    // Blank or non-numeric text becomes 0 and is answered like a negative number: 0, which callers
    // take as "no size".
    const int typed = StrToIntDef(Trim(Text), 0);
    if (typed <= 0)
        return 0;
    if (Scalable)
        return std::min(typed, LargestChosenSize);
    int best = 0;
    // Nearest size wins; the strict comparison keeps the earlier one on a tie. With sizes 8, 10,
    // 12 and 11 typed, 10 and 12 are equally near and 10 stays. An empty list gives 0.
    for (int size : Sizes)
        if (best == 0 || std::abs(size - typed) < std::abs(best - typed))
            best = size;
    return best;
}

// ---- the form -----------------------------------------------------------------------------------

void TFormFont::FormShow(TObject *)
{
    // The preview's text in the colour the skin writes on the panel with;
    // black without a skin.
    TsCommonData *sd = sPanel1->SkinData();
    const TsGeneralData *section = sd && sd->Skinned() ? sd->Section() : nullptr;
    const TColor text = section ? ColorToRGB(section->FontColor[0]) : TColor(clWindowText);
    sPanel1->Font()->SetColor(text);
    sColorBox1->SetSelected(text);
    // Has to come before the face is chosen below: FillSizes keeps the size it finds in this edit.
    sEdit3->SetText(IntToStr(sPanel1->Font()->Size()));
    // The preview's face chosen in the list: the face the screen draws the
    // preview's font with (a name the screen lacks is drawn in another),
    // else the face of the system's own dialogs, else the first face.
    TStrings *faces = sFontListBox1->Items();
    // Each lookup below runs only while the earlier ones have found nothing.
    int face = faces->IndexOf(sPanel1->Font()->Name());
    if (face < 0)
        face = faces->IndexOf(DrawnFace(sPanel1->Font()->Handle()));
    if (face < 0)
        face = faces->IndexOf(DrawnFace(GetStockObject(DEFAULT_GUI_FONT)));
    if (face < 0 && faces->Count() > 0)
        face = 0;
    if (face >= 0) {
        sFontListBox1->SetItemIndex(face);
        sFontListBox1->SetTopIndex(face);
        // Called directly so that the styles, sizes and charsets are filled for the chosen face
        // before the user touches anything.
        sFontListBox1Click(sFontListBox1);
    }
}

void TFormFont::sFontListBox1Click(TObject *)
{
    const int i = sFontListBox1->ItemIndex();
    if (i < 0 || i >= sFontListBox1->Items()->Count())
        return;
    sEdit1->SetText(sFontListBox1->Items()->Strings(i));
    // The three fill methods and ApplyPreview read choices_, so it is replaced before any of them
    // runs.
    choices_ = FontFaceChoices(sEdit1->Text());
    {
        // Filling changes the edits, whose change handlers end in ApplyPreview; the flag makes
        // that return at once, so no half-filled state reaches the preview. The inner block must
        // close before the ApplyPreview call below, or that one would be skipped too.
        TFlagScope filling(filling_);
        FillStyles();
        FillSizes();
        FillCharsets();
    }
    ApplyPreview();
}

void TFormFont::FillStyles()
{
    // The style chosen stays when the face has it, else its first style.
    int at = Refill(sListBox1->Items(), choices_.Styles, sEdit2->Text());
    if (at < 0 && !choices_.Styles.empty())
        at = 0;
    // With no styles at all, the index is -1 and the edit is emptied.
    sListBox1->SetItemIndex(at);
    sEdit2->SetText(at >= 0 ? choices_.Styles[std::size_t(at)] : String());
}

void TFormFont::FillSizes()
{
    std::vector<String> sizes;
    for (int size : choices_.Sizes)
        sizes.push_back(IntToStr(size));
    // The size typed stays (the nearest a raster face has).
    const int size = FontSizeChosen(sEdit3->Text(), choices_.Scalable, choices_.Sizes);
    // For a raster face with sizes 8, 10, 12 and "11" in the edit, size is 10, the list selects
    // position 1 and the edit is rewritten to "10" below. A scalable face keeps a typed 13, which
    // isn't in the list, so nothing is selected.
    const int at = Refill(sListBox2->Items(), sizes, size > 0 ? IntToStr(size) : String());
    sListBox2->SetItemIndex(at);
    if (at >= 0)
        sListBox2->SetTopIndex(at);
    if (size > 0 && sEdit3->Text() != IntToStr(size))
        sEdit3->SetText(IntToStr(size));
}

void TFormFont::FillCharsets()
{
    // The charset chosen stays when the face has it, else its first.
    const int keptAt = sComboBox1->ItemIndex();
    const String kept = keptAt >= 0 && keptAt < sComboBox1->Items()->Count() ? sComboBox1->Items()->Strings(keptAt)
                                                                              : String();
    std::vector<String> names;
    for (const auto &[name, value] : choices_.Charsets)
        names.push_back(name);
    int at = Refill(sComboBox1->Items(), names, kept);
    if (at < 0 && !names.empty())
        at = 0;
    sComboBox1->SetItemIndex(at);
}

void TFormFont::ApplyPreview()
{
    // Set while sFontListBox1Click refills the lists; that method applies the preview itself once
    // they are complete.
    if (filling_)
        return;
    TFont *font = sPanel1->Font();
    if (!sEdit1->Text().empty())
        font->SetName(sEdit1->Text());
    TFontStyles styles = FontStylesOf(sEdit2->Text());
    if (sCheckBox1->Checked())
        styles.Include(fsStrikeOut);
    if (sCheckBox2->Checked())
        styles.Include(fsUnderline);
    // The style set is built afresh from the edit and both check boxes, so clearing a box removes
    // its style.
    font->SetStyle(styles);
    // An empty or invalid size leaves the preview at its last good size.
    if (const int size = FontSizeChosen(sEdit3->Text(), choices_.Scalable, choices_.Sizes); size > 0)
        font->SetSize(size);
    const int charset = sComboBox1->ItemIndex();
    // The combo's position is used directly as an index into choices_.Charsets. That holds because
    // FillCharsets adds the names in the same order; sorting the combo would pair names with the
    // wrong charsets.
    if (charset >= 0 && charset < int(choices_.Charsets.size()))
        font->SetCharset(choices_.Charsets[std::size_t(charset)].second);
    sPanel1->SkinData()->Invalidate();
}

void TFormFont::sListBox1Click(TObject *)
{
    // A click can arrive with no item chosen; the style and preview then stay as they are.
    const int i = sListBox1->ItemIndex();
    if (i < 0 || i >= sListBox1->Items()->Count())
        return;
    sEdit2->SetText(sListBox1->Items()->Strings(i));
    ApplyPreview();
}

void TFormFont::sListBox2Click(TObject *)
{
    const int i = sListBox2->ItemIndex();
    if (i < 0 || i >= sListBox2->Items()->Count())
        return;
    // The edit's change shows it.
    sEdit3->SetText(sListBox2->Items()->Strings(i));
}

void TFormFont::sEdit3Change(TObject *)
{
    // A typed size that the list holds is chosen in it too.
    if (!filling_) {
        const int size = FontSizeChosen(sEdit3->Text(), choices_.Scalable, choices_.Sizes);
        const int at = size > 0 ? sListBox2->Items()->IndexOf(IntToStr(size)) : -1;
        // Sets the index only when it differs. A size missing from the list gives -1 and clears
        // the selection.
        if (at != sListBox2->ItemIndex())
            sListBox2->SetItemIndex(at);
    }
    ApplyPreview();
}

void TFormFont::sCheckBox1Click(TObject *) { ApplyPreview(); }

void TFormFont::sCheckBox2Click(TObject *) { ApplyPreview(); }

void TFormFont::sComboBox1Change(TObject *) { ApplyPreview(); }

void TFormFont::sColorBox1Change(TObject *)
{
    const TColor c = sColorBox1->Selected();
    // Nothing selected leaves the preview's colour as it is.
    if (c == clNone)
        return;
    // The colour is set here and not in ApplyPreview, which leaves it alone; a change of face or
    // size therefore keeps it.
    sPanel1->Font()->SetColor(c);
    sPanel1->SkinData()->Invalidate();
}

void TFormFont::sPanel1Paint(TObject *, TCanvas *Canvas)
{
    TsPanel *panel = sPanel1;
    RECT r{0, 0, panel->Width(), panel->Height()};
    HDC dc = Canvas->Handle();
    if (!panel->SkinData() || !panel->SkinData()->Skinned()) {
        // Without a skin the handler paints the whole panel.
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(panel->Color());
        Canvas->FillRect(TRect(r.left, r.top, r.right, r.bottom));
        // Without BF_ADJUST, DrawEdge leaves r unchanged, so the text is centred on the whole
        // panel with or without a skin.
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    }
    Canvas->SetFont(panel->Font());
    // Font, background mode and text colour are changed on a device context that belongs to the
    // canvas; RestoreDC puts all three back.
    const int saved = SaveDC(dc);
    SelectObject(dc, Canvas->Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, COLORREF(ColorToRGB(panel->Font()->Color())));
    // The wide call draws the Cyrillic letters whatever the system's code page. DT_VCENTER takes
    // effect only together with DT_SINGLELINE.
    DrawTextW(dc, FontPreviewText, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RestoreDC(dc, saved);
}

namespace {
// Ties controls and handlers to their names as plain strings. The compiler checks the member
// pointers but not the strings, so a renamed member needs its string looked at by hand.
const auto registeredFormFont = RegisterClassInfo<TFormFont, TForm>("TFormFont")
                                    .Field("sEdit1", &TFormFont::sEdit1)
                                    .Field("sEdit2", &TFormFont::sEdit2)
                                    .Field("sEdit3", &TFormFont::sEdit3)
                                    .Field("sBitBtn1", &TFormFont::sBitBtn1)
                                    .Field("sBitBtn2", &TFormFont::sBitBtn2)
                                    .Field("sSkinProvider1", &TFormFont::sSkinProvider1)
                                    .Field("sFontListBox1", &TFormFont::sFontListBox1)
                                    .Field("sListBox1", &TFormFont::sListBox1)
                                    .Field("sListBox2", &TFormFont::sListBox2)
                                    .Field("sGroupBox1", &TFormFont::sGroupBox1)
                                    .Field("sCheckBox1", &TFormFont::sCheckBox1)
                                    .Field("sCheckBox2", &TFormFont::sCheckBox2)
                                    .Field("sColorBox1", &TFormFont::sColorBox1)
                                    .Field("sGroupBox2", &TFormFont::sGroupBox2)
                                    .Field("sPanel1", &TFormFont::sPanel1)
                                    .Field("sComboBox1", &TFormFont::sComboBox1)
                                    .Method("FormShow", &TFormFont::FormShow)
                                    .Method("sFontListBox1Click", &TFormFont::sFontListBox1Click)
                                    .Method("sListBox1Click", &TFormFont::sListBox1Click)
                                    .Method("sListBox2Click", &TFormFont::sListBox2Click)
                                    .Method("sEdit3Change", &TFormFont::sEdit3Change)
                                    .Method("sCheckBox1Click", &TFormFont::sCheckBox1Click)
                                    .Method("sCheckBox2Click", &TFormFont::sCheckBox2Click)
                                    .Method("sComboBox1Change", &TFormFont::sComboBox1Change)
                                    .Method("sColorBox1Change", &TFormFont::sColorBox1Change)
                                    .Method("sPanel1Paint", &TFormFont::sPanel1Paint);
} // namespace
