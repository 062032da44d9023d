// sFontDialog: see the header.
#include "sFontDialog.h"

#include <windows.h>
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
#include "sVornicListBox.h"

// "AaBb", then the Cyrillic capital and small Be and Ef.
const wchar_t FontPreviewText[] = L"AaBb\u0411\u0431\u0424\u0444";

void TFormFont::sFontListBox1Click(TObject *)
{
    const int i = sFontListBox1->ItemIndex();
    if (i < 0 || i >= sFontListBox1->Items()->Count())
        return;
    sEdit1->SetText(sFontListBox1->Items()->Strings(i));
    sPanel1->Font()->SetName(sEdit1->Text());
    sPanel1->SkinData()->Invalidate();
}

void TFormFont::sColorBox1Change(TObject *)
{
    const TColor c = sColorBox1->Selected();
    // Nothing selected leaves the preview's colour as it is.
    if (c == clNone)
        return;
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
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    }
    Canvas->SetFont(panel->Font());
    const int saved = SaveDC(dc);
    SelectObject(dc, Canvas->Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, COLORREF(ColorToRGB(panel->Font()->Color())));
    DrawTextW(dc, FontPreviewText, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RestoreDC(dc, saved);
}

namespace {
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
                                    .Method("sFontListBox1Click", &TFormFont::sFontListBox1Click)
                                    .Method("sColorBox1Change", &TFormFont::sColorBox1Change)
                                    .Method("sPanel1Paint", &TFormFont::sPanel1Paint);
} // namespace
