// sColorDialog: the library's own colour picker window, shown by the colour
// dialog component (TsColorDialog, sDialogs) while a skin manager is in
// force. A main palette of 48 colours and sixteen custom cells, an HSV area
// (hue left to right, saturation falling downwards, a ring at the current
// colour), a value strip beside it with a marker at the current row, the
// selected colour, fields for hue, saturation and brightness, red, green and
// blue, the colour as a decimal number and as RRGGBB, a screen picker, and
// OK, Cancel, Help, "Add to custom colors set" and "Define colors" (which
// widens a compact form to show the HSV part).
//
// Every piece of the picker's state lives in the form: two forms never share
// it.
#pragma once
#include <memory>
#include "Forms.h"
#include "sConst.h"
#include "ekUtils.h"

class TsLabel;
class TsColorsPanel;
class TsBitBtn;
class TsSpeedButton;
class TsMaskEdit;
class TsCurrencyEdit;
class TsPanel;
class TsSkinProvider;
class TsColorDialog;
class TPanel;

// ---- the value strip, as pure functions of the strip's height H and the
// full-value colour Internal of the current hue and saturation

// The colour of row Y: from near white (row 0) through Internal (about the
// middle) down to black; rows outside 0 .. H - 2 are white. Channels of the
// upper half within 2 of 0 or 255 snap to them.
TsColor ColorDialogGradToColor(TsColor Internal, int H, int Y);
// The row whose colour lies within 1 of C in every channel; when none does,
// the row nearest to C.
int ColorDialogColorRow(TsColor Internal, int H, TsColor C);
// The strip painted into Bmp (its size W x H): each row one colour.
void ColorDialogPaintStrip(TBitmap *Bmp, TsColor Internal);
// The HSV area painted into Bmp (its size W x H): pixel (x, y) is
// Hsv2Rgb(x * 360 / W, 1 - y / H, 1 - y / (3 H)).
void ColorDialogPaintArea(TBitmap *Bmp);

class TsColorDialogForm : public TForm {
public:
    DECLARE_CLASSNAME(TsColorDialogForm)
    explicit TsColorDialogForm(TComponent *AOwner);
    ~TsColorDialogForm() override;

    TsLabel *sLabel1 = nullptr;
    TsColorsPanel *MainPal = nullptr;
    TsLabel *sLabel2 = nullptr;
    TsColorsPanel *AddPal = nullptr;
    TsBitBtn *sBitBtn4 = nullptr; // Define colors
    TsSpeedButton *sSpeedButton1 = nullptr; // screen picker
    TsMaskEdit *sEditHex = nullptr;
    TsCurrencyEdit *sEditDecimal = nullptr;
    TsBitBtn *sBitBtn1 = nullptr; // OK
    TsBitBtn *sBitBtn2 = nullptr; // Cancel
    TsBitBtn *sBitBtn5 = nullptr; // Help
    TsPanel *ColorPanel = nullptr;
    TsPanel *GradPanel = nullptr;
    TsPanel *SelectedPanel = nullptr;
    TsCurrencyEdit *sHEdit = nullptr;
    TsCurrencyEdit *sSEdit = nullptr;
    TsCurrencyEdit *sVEdit = nullptr;
    TsLabel *sLabel4 = nullptr;
    TsLabel *sLabel5 = nullptr;
    TsLabel *sLabel6 = nullptr;
    TsCurrencyEdit *sREdit = nullptr;
    TsCurrencyEdit *sGEdit = nullptr;
    TsCurrencyEdit *sBEdit = nullptr;
    TsBitBtn *sBitBtn3 = nullptr; // Add to custom colors set
    TsSkinProvider *sSkinProvider1 = nullptr;

    // The component the form works for (not owned): its colour is shown
    // first, its help context is the Help button's, its OnShow fires.
    TsColorDialog *Dialog() const { return dialog_; }
    void SetDialog(TsColorDialog *Value) { dialog_ = Value; }

    // Texts from the library's string table.
    void InitLngCaptions();

    // ---- the picker's operations
    void CreateExtBmp();
    void SetCurrentColor(TColor C);
    void SetInternalColor(int H, double S);
    void SetColorFromEdit(TColor C, bool &Flag);
    TColor GradToColor(int Y) const;
    int GetColorCoord(TColor C) const;
    void SetMarker();
    void PaintMarker(int X, int Y);
    void PaintCursor(int X, int Y, TCanvas *Canvas);
    TRect MarkerRect();
    // The marker's colour: black, or the skinned form's text colour.
    TColor MarkerColor();
    void ExitPanels();

    // ---- what a caller or a test reads
    const TsHsv &SelectedHsv() const { return selectedHsv_; }
    TsColor InternalColor() const { return internalColor_; }
    TPoint ColorCoord() const { return colorCoord_; }
    int GradY() const { return gradY_; }
    int CurrCustomIndex() const { return currCustomIndex_; }
    TColor PickColor() const { return pickColor_; }
    // The pick window while the screen picker is open; nullptr otherwise.
    TForm *PickForm() const { return pickForm_; }

    // ---- handlers, wired by the form description
    void FormCreate(TObject *Sender);
    void FormShow(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);
    void FormPaint(TObject *Sender);
    void FormMouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject *Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ColorPanelPaint(TObject *Sender, TCanvas *Canvas);
    void ColorPanelMouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ColorPanelMouseMove(TObject *Sender, TShiftState Shift, int X, int Y);
    void ColorPanelMouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void GradPanelPaint(TObject *Sender, TCanvas *Canvas);
    void GradPanelMouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void GradPanelMouseMove(TObject *Sender, TShiftState Shift, int X, int Y);
    void GradPanelMouseUp(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void MainPalChange(TObject *Sender);
    void MainPalDblClick(TObject *Sender);
    void AddPalDblClick(TObject *Sender);
    void sEditHexKeyPress(TObject *Sender, char &Key);
    void sEditHexChange(TObject *Sender);
    void sEditDecimalChange(TObject *Sender);
    void sREditChange(TObject *Sender);
    void sHEditChange(TObject *Sender);
    void sBitBtn1Click(TObject *Sender);
    void sBitBtn2Click(TObject *Sender);
    void sBitBtn3Click(TObject *Sender);
    void sBitBtn4Click(TObject *Sender);
    void sBitBtn5Click(TObject *Sender);
    void sSpeedButton1Click(TObject *Sender);
    void PickFormPaint(TObject *Sender);
    void PickFormMouseDown(TObject *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PickFormMouseMove(TObject *Sender, TShiftState Shift, int X, int Y);
    void PickFormKeyDown(TObject *Sender, Word &Key, TShiftState Shift);

private:
    // A panel's face made again at once.
    static void RepaintPanel(TsPanel *Panel);
    // The marker column redrawn: into the form's skinned image (from the
    // clean column kept when the image was made) and onto the screen.
    void RedrawMarkerRect(bool Erase);
    // The point lies in the column right of the value strip (which drags the
    // marker as the strip does); StripPoint is where it lies for the strip.
    bool InMarkerColumn(int X, int Y, TPoint &StripPoint);
    // Lets the pointer go (after a drag, or when the form closes).
    void ReleaseConfinement();

    TsColorDialog *dialog_ = nullptr;
    std::unique_ptr<TBitmap> extBmp_;
    // The column right of the strip in the skinned image, without a marker,
    // and where it lies in that image (device pixels).
    std::unique_ptr<TBitmap> markerBg_;
    TPoint markerBgAt_;
    TBitmap *markerBgOf_ = nullptr;

    TsHsv selectedHsv_;
    TsColor internalColor_;
    TPoint colorCoord_;
    int gradY_ = 0;
    int currCustomIndex_ = 0;
    TColor pickColor_ = clBlack;
    std::unique_ptr<TBitmap> pickShot_;
    TForm *pickForm_ = nullptr;
    TPanel *pickPreview_ = nullptr;
    bool exPressed_ = false;
    bool gradPressed_ = false;
    bool useCoords_ = false;
    bool colorChanging_ = false;
    bool hexChanging_ = false;
    bool decChanging_ = false;
    bool hsvChanging_ = false;
    bool rgbChanging_ = false;
    bool confined_ = false;
};

// The picture of the screen-picker button: a pipette, 16 x 16 on the
// transparent magenta.
void PaintColorPickerGlyph(TBitmap *Target);
