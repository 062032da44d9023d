// sFontDialog: the library's skinned font window: the installed fonts, edits
// and lists for the face, style and size, strike-out and underline boxes, a
// colour box, a charset box and a preview panel. Choosing a font in the list
// puts its name into the face edit, fills the style, size and charset lists
// with what that face offers and shows the preview in it; every choice
// (style, size, strike-out, underline, colour, charset) shows in the
// preview, whose text starts in the skin's colour for the panel. Nothing in
// the library shows the form: a program creates it, shows it and reads its
// controls.
#pragma once
#include <utility>
#include <vector>
#include "Forms.h"

class TsEdit;
class TsBitBtn;
class TsSkinProvider;
class TsFontListBox;
class TsListBox;
class TsGroupBox;
class TsCheckBox;
class TsColorBox;
class TsPanel;
class TsComboBox;

// The preview text: Latin and Cyrillic capital and small letters, as UTF-16.
extern const wchar_t FontPreviewText[];

// What one face offers: its styles among "Regular", "Italic", "Bold" and
// "Bold Italic" (in that order), whether it scales to any size, the sizes in
// points to choose from (a raster face's own, else FontSizesUsual) and its
// character sets (name and value, in the order the system lists them).
struct TFontFaceChoices {
    std::vector<String> Styles;
    bool Scalable = false;
    std::vector<int> Sizes;
    std::vector<std::pair<String, TFontCharset>> Charsets;
};
// The installed face's offer; empty lists for a face that is not installed.
TFontFaceChoices FontFaceChoices(const String &Face);
// The sizes a scalable face lists: 8 to 72 points.
const std::vector<int> &FontSizesUsual();
// The font styles a style name of the list stands for.
TFontStyles FontStylesOf(const String &StyleName);
// The size in points that the size typed as Text picks: any size from 1 to
// 1638 for a scalable face, the nearest of Sizes for another; 0 when Text is
// no positive number (or Sizes is empty for a face that does not scale).
int FontSizeChosen(const String &Text, bool Scalable, const std::vector<int> &Sizes);

class TFormFont : public TForm {
public:
    DECLARE_CLASSNAME(TFormFont)
    using TForm::TForm;

    TsEdit *sEdit1 = nullptr; // face
    TsEdit *sEdit2 = nullptr; // style
    TsEdit *sEdit3 = nullptr; // size
    TsBitBtn *sBitBtn1 = nullptr; // OK
    TsBitBtn *sBitBtn2 = nullptr; // Cancel
    TsSkinProvider *sSkinProvider1 = nullptr;
    TsFontListBox *sFontListBox1 = nullptr;
    TsListBox *sListBox1 = nullptr;
    TsListBox *sListBox2 = nullptr;
    TsGroupBox *sGroupBox1 = nullptr;
    TsCheckBox *sCheckBox1 = nullptr; // strike-out
    TsCheckBox *sCheckBox2 = nullptr; // underline
    TsColorBox *sColorBox1 = nullptr;
    TsGroupBox *sGroupBox2 = nullptr;
    TsPanel *sPanel1 = nullptr; // preview
    TsComboBox *sComboBox1 = nullptr; // charset

    // ---- handlers, wired by the form description
    // The preview starts in the skin's text colour for the panel, with the
    // panel's face chosen in the list.
    void FormShow(TObject *Sender);
    // A face: its name in the face edit, its styles, sizes and charsets in
    // their lists (the choices made kept where the face has them).
    void sFontListBox1Click(TObject *Sender);
    // A style, a size: into their edits, and the preview follows.
    void sListBox1Click(TObject *Sender);
    void sListBox2Click(TObject *Sender);
    // A size typed or chosen.
    void sEdit3Change(TObject *Sender);
    // Strike-out, underline, the charset: the preview follows.
    void sCheckBox1Click(TObject *Sender);
    void sCheckBox2Click(TObject *Sender);
    void sComboBox1Change(TObject *Sender);
    void sColorBox1Change(TObject *Sender);
    // The preview text in the panel's font, centred (with the wide text
    // call: the text is not all ANSI).
    void sPanel1Paint(TObject *Sender, TCanvas *Canvas);

    // What the chosen face offers (filled by sFontListBox1Click).
    const TFontFaceChoices &Choices() const { return choices_; }

private:
    // The lists filled from choices_, each keeping its choice where it can.
    void FillStyles();
    void FillSizes();
    void FillCharsets();
    // The preview's font made of every choice.
    void ApplyPreview();

    TFontFaceChoices choices_;
    bool filling_ = false;
};
