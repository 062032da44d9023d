// sFontDialog: the library's skinned font window: the installed fonts, edits
// and lists for the face, style and size, strike-out and underline boxes, a
// colour box, a charset box and a preview panel. Choosing a font in the list
// puts its name into the face edit and shows the preview in it; choosing a
// colour colours the preview. Nothing in the library shows the form: a
// program creates it, shows it and reads its controls.
#pragma once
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
    void sFontListBox1Click(TObject *Sender);
    void sColorBox1Change(TObject *Sender);
    // The preview text in the panel's font, centred (with the wide text
    // call: the text is not all ANSI).
    void sPanel1Paint(TObject *Sender, TCanvas *Canvas);
};
