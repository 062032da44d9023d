// sFontCtrls: two font pickers that fill themselves with the screen's font
// families: a list box (TsFontListBox) and a combo box (TsFontComboBox).
// Each keeps its own sorted list of font entries, filtered by font type
// (FilterOptions) and by the program (OnValidateFont), and draws each entry
// with a small mark of its type followed by the face name, written in the
// face itself while DrawFont is set.
#pragma once
#include <windows.h>
#include <memory>
#include "Classes.h"
#include "Graphics.h"
#include "sComboBox.h"
#include "sVornicListBox.h"

// The kinds of font a picker tells apart (the index of its mark).
enum TFontKind : Byte { fkPostScript = 0, fkTrueType = 1, fkRaster = 2, fkOther = 3 };

// One font family of a picker.
class TFontClass : public TObject {
public:
    DECLARE_CLASSNAME(TFontClass)
    String Name;
    Byte FontType = fkOther;
};

// The font entries of a picker: sorted, a face name once; the list owns its
// entries.
class TFontStrList : public TStringList {
public:
    DECLARE_CLASSNAME(TFontStrList)
    TFontStrList();
    // Takes Entry; one whose name is listed already is freed.
    void AddFont(TFontClass *Entry);
};

enum TFilterOption { ShowTrueType, ShowPostScript, ShowRaster };
using TFilterOptions = TSet<TFilterOption>;

// The kind of a family from the type bits the enumeration reports
// (RASTER_FONTTYPE, DEVICE_FONTTYPE, TRUETYPE_FONTTYPE): TrueType before
// device before raster; no bit: other.
Byte FontKindOf(DWORD EnumType);
// A family is listed when the filter allows each type it carries (a
// TrueType device font needs both ShowTrueType and ShowPostScript); a family
// without any of the three types always is.
bool FontTypeAllowed(DWORD EnumType, TFilterOptions Filter);
// The 16 x 16 mark of a kind (white where the background shows); the marks
// are drawn here once and live as long as the program.
TBitmap *FontKindMark(Byte Kind);

// Lets the program refuse a family.
using TValidateFontEvent = TEvent<void(TObject *Sender, TFontClass *Font, bool &Accept)>;

// What both pickers share: the list of entries, the filter, the drawing of
// one entry.
class TsFontPicker {
public:
    TFilterOptions FilterOptions() const { return filterOptions_; }
    bool DrawFont() const { return drawFont_; }
    TValidateFontEvent OnValidateFont;
    // The entries as enumerated and filtered.
    TFontStrList *FontList() const { return fonts_.get(); }

protected:
    TsFontPicker();
    ~TsFontPicker() = default;
    // The screen's families enumerated into the list again; Sender is the
    // control asked about each.
    void EnumerateFonts(TObject *Sender);
    // Entry drawn on Canvas in Rect: its mark, on Background, stretched into
    // the square at Rect's left, then its name from TextX pixels past the
    // square and one below Rect's top, in the entry's face when DrawFont.
    void DrawEntry(TCanvas *Canvas, TRect Rect, const TFontClass *Entry, TColor Background, int TextX);

    TFilterOptions filterOptions_{ShowTrueType, ShowPostScript, ShowRaster};
    bool drawFont_ = true;
    std::unique_ptr<TFontStrList> fonts_;

private:
    static int CALLBACK EnumFamily(const LOGFONTA *Font, const TEXTMETRICA *Metric, DWORD FontType, LPARAM Data);
    TObject *sender_ = nullptr;
};

class TsFontListBox : public TsVornicListBox, public TsFontPicker {
    using Inherited = TsVornicListBox;

public:
    DECLARE_CLASSNAME(TsFontListBox)
    explicit TsFontListBox(TComponent *AOwner);

    // A change lists the families again.
    void SetFilterOptions(TFilterOptions Value);
    // A change repaints.
    void SetDrawFont(bool Value);
    // The families enumerated and listed again (not while loading).
    void ReBuild();
    // The entry of item Index; nullptr when none.
    TFontClass *Entry(int Index);

protected:
    void MeasureItem(int Index, int &Height) override;
    void DrawItem(int Index, const TRect &Rect, TOwnerDrawState State) override;
    void CMFontChanged(TMessage &Message) override;

private:
    // The items of the window: a copy of the font list.
    void ShowFonts();
};

class TsFontComboBox : public TsCustomComboBox, public TsFontPicker {
    using Inherited = TsCustomComboBox;

public:
    DECLARE_CLASSNAME(TsFontComboBox)
    explicit TsFontComboBox(TComponent *AOwner);

    void SetFilterOptions(TFilterOptions Value);
    void SetDrawFont(bool Value);
    void ReBuild();
    TFontClass *Entry(int Index);

    void DrawItem(int Index, const TRect &Rect, TOwnerDrawState State) override;

private:
    // The items: a copy of the font list, the selection kept.
    void ShowFonts();
};
