// The page "forms": the families that skin a whole form. The page is an MDI
// main form with a main menu and a popup menu; its MDI client (wrapped by the
// provider) holds three windows: a grid of texts and a draw grid, each with a
// fixed row and column and skinned by the control adapter, and a memo. A
// window is maximised on demand, so that the menu line shows its buttons.
// The page's title bar holds three buttons of its own (the skin's glyph, a
// glyph of the page's, a disabled one; a click names the button pressed) and
// an icon glyph of its own.
#include "ShowcasePages.h"

#include <array>
#include <memory>
#include <string>
#include "Grids.h"
#include "sMemo.h"
#include "sPanel.h"
#include "sSkinProvider.h"

namespace {

// The key colour of the page's glyphs: the title bar leaves it transparent.
constexpr TColor GlyphKey = TColor(0xFF00FF);

// A bitmap of Size x Size filled with the key colour, to draw a glyph on.
std::unique_ptr<TBitmap> KeyedBitmap(int Size)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(Size, Size);
    TCanvas *c = b->Canvas();
    c->Brush()->SetColor(GlyphKey);
    c->FillRect(TRect(0, 0, Size, Size));
    return b;
}

// A glyph of Size x Size on the key colour: a rounded square of Face holding
// a lighter cross, so that it reads on light and dark title bars alike.
std::unique_ptr<TBitmap> TitleGlyph(int Size, TColor Face)
{
    auto b = KeyedBitmap(Size);
    TCanvas *c = b->Canvas();
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(Face);
    c->RoundRect(1, 1, Size - 1, Size - 1, 5, 5);
    c->Brush()->SetColor(clWhite);
    const int m = Size / 2, arm = Size / 4;
    c->FillRect(TRect(m - 1, m - arm, m + 1, m + arm));
    c->FillRect(TRect(m - arm, m - 1, m + arm, m + 1));
    return b;
}

// A mark of Size x Size on the key colour for a button on the skin's glyph:
// a disc of Face in a white ring, which reads on light and dark glyphs.
std::unique_ptr<TBitmap> TitleMark(int Size, TColor Face)
{
    auto b = KeyedBitmap(Size);
    TCanvas *c = b->Canvas();
    c->Pen()->SetColor(clWhite);
    c->Brush()->SetColor(Face);
    c->Ellipse(0, 0, Size, Size);
    return b;
}

// The grid of texts: clips as the converter lists them.
const std::array<std::array<const char *, 4>, 9> Clips = {{
    {"Clip", "Length", "Size", "Profile"},
    {"Holiday by the sea.avi", "12:40", "184 MB", "iPod 320x240"},
    {"Concert encore.avi", "05:12", "77 MB", "iPhone 480x320"},
    {"Interview take 2.avi", "31:05", "402 MB", "Audio (aac)"},
    {"Garden timelapse.avi", "02:30", "36 MB", "iPod 320x240"},
    {"Birthday party.avi", "18:47", "260 MB", "iPhone 480x320"},
    {"Harbour at dusk.avi", "07:55", "110 MB", "iPod 320x240"},
    {"School play.avi", "44:10", "615 MB", "iPhone 480x320"},
    {"First steps.avi", "01:16", "19 MB", "Audio (aac)"},
}};

const std::array<int, 4> ClipWidths = {132, 48, 56, 94};

// The draw grid: hues across, lightness down.
const std::array<const char *, 6> Hues = {"Red", "Amber", "Green", "Teal", "Blue", "Violet"};
const std::array<TColor, 6> HueColors = {TColor(0x3030D0), TColor(0x20A0E8), TColor(0x40A040),
                                         TColor(0xA0A030), TColor(0xD06030), TColor(0xB04090)};
const std::array<const char *, 4> Shades = {"Light", "Middle", "Deep", "Dark"};

// Colour C mixed with white (Amount > 0) or black (Amount < 0), Amount in
// hundredths.
TColor Shade(TColor C, int Amount)
{
    const int rgb = int(ColorToRGB(C));
    int out = 0;
    for (int shift : {0, 8, 16}) {
        const int v = (rgb >> shift) & 0xFF;
        const int mixed = Amount >= 0 ? v + (255 - v) * Amount / 100 : v * (100 + Amount) / 100;
        out |= mixed << shift;
    }
    return TColor(out);
}

class TFormsPage : public TShowcaseForm {
public:
    DECLARE_CLASSNAME(TFormsPage)
    using TShowcaseForm::TShowcaseForm;

    void Prepare() override
    {
        if (auto *provider = Find<TsSkinProvider>("SkinProvider")) {
            provider->TitleIcon()->SetGlyph(TitleGlyph(16, TColor(0x2080E0)).get());
            // The first and the last button show a mark on the skin's
            // glyph, the second a glyph of its own alone.
            TsTitleButtons *buttons = provider->TitleButtons();
            const std::unique_ptr<TBitmap> glyphs[] = {TitleMark(10, TColor(0xC06020)),
                                                       TitleGlyph(14, TColor(0x30A050)),
                                                       TitleMark(10, TColor(0x2040C0))};
            for (int i = 0; i < buttons->Count() && i < 3; ++i)
                buttons->Items(i)->SetGlyph(glyphs[i].get());
        }
        // The windows are made on the shown page: a window's provider that
        // is made in code (not read from a description) adapts the
        // window's controls when the window is first activated.
        Show();
        TForm *prices = AddWindow("Prices of clips", TRect(8, 8, 388, 238));
        auto *texts = AddGrid(prices, int(Clips[0].size()), int(Clips.size()));
        for (int col = 0; col < int(ClipWidths.size()); ++col)
            texts->SetColWidths(col, ClipWidths[size_t(col)]);
        texts->OnDrawCell = TDrawCellEvent(this, &TFormsPage::DrawClipCell);
        Open(prices);
        maximised_ = prices;

        TForm *swatches = AddWindow("Swatches", TRect(396, 8, 768, 238));
        auto *colours = AddGrid(swatches, int(Hues.size()) + 1, int(Shades.size()) + 1);
        colours->SetDefaultColWidth(48);
        colours->SetColWidths(0, 56);
        colours->SetDefaultRowHeight(31);
        colours->OnDrawCell = TDrawCellEvent(this, &TFormsPage::DrawSwatchCell);
        Open(swatches);

        TForm *notes = AddWindow("Notes", TRect(8, 246, 768, 438));
        auto *memo = new TsMemo(notes);
        memo->SetParent(notes);
        memo->SetAlign(alClient);
        memo->SetScrollBars(ssVertical);
        String text;
        for (const char *line :
             {"The windows of an MDI form, each skinned by a provider of its own.",
              "Maximise one (File, Maximise a window, or its own button): its buttons move to the page's menu line.",
              "The grids are the framework's own, skinned by the control adapter: their frame, colours and the fixed "
              "cells' colour come from the skin.",
              "The page's title bar holds three buttons of the page: one drawn with the skin's glyph, one with a "
              "glyph of its own and a disabled one; the panel above names the one pressed.",
              "The icon at the title bar's left is a glyph of the page's own.", "",
              "A right click on the page's panel opens its popup menu."})
            text += String(line) + "\r\n";
        memo->SetText(text);
        Open(notes);
    }

    void TitleButtonUp(TObject *Sender, TMouseButton, TShiftState, int, int)
    {
        if (auto *button = dynamic_cast<TsTitleButton *>(Sender))
            ShowPressed("Title button pressed: " + button->Name());
    }

    void MaximiseClick(TObject *)
    {
        TCustomForm *child = ActiveMDIChild();
        if (!child)
            child = maximised_;
        if (child)
            SendMessageA(child->WindowHandle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    }

    void RestoreClick(TObject *)
    {
        if (TCustomForm *child = ActiveMDIChild())
            SendMessageA(child->WindowHandle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    }

    void CascadeClick(TObject *) { SendMessageA(ClientHandle(), WM_MDICASCADE, 0, 0); }
    void TileClick(TObject *) { SendMessageA(ClientHandle(), WM_MDITILE, MDITILE_VERTICAL, 0); }

    void NewWindowClick(TObject *)
    {
        const int n = ++made_;
        TForm *child = AddWindow("Window " + std::to_string(n), TRect(24 * n, 24 * n, 24 * n + 300, 24 * n + 160));
        auto *label = new TsPanel(child);
        label->SetParent(child);
        label->SetAlign(alClient);
        label->SetBevelOuter(bvNone);
        label->SetCaption("A window made from the File menu");
        Open(child);
    }

    void ClosePageClick(TObject *) { Close(); }

private:
    // An MDI window of the page, placed at Bounds in the MDI client; Open
    // shows it once its controls are in.
    TForm *AddWindow(const String &Caption, const TRect &Bounds)
    {
        auto *child = new TForm(this, 0);
        child->SetFormStyle(fsMDIChild);
        child->SetCaption(Caption);
        child->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
        child->SetFont(Font());
        return child;
    }

    // Shows the window with a provider of its own, made last as a form
    // description would make it.
    static void Open(TForm *Child)
    {
        auto *provider = new TsSkinProvider(Child);
        provider->AfterConstruction();
        Child->Show();
    }

    // A framework grid filling Child, with a fixed row and column.
    TDrawGrid *AddGrid(TForm *Child, int Cols, int Rows)
    {
        auto *grid = new TDrawGrid(Child);
        grid->SetParent(Child);
        grid->SetAlign(alClient);
        grid->SetColCount(Cols);
        grid->SetRowCount(Rows);
        grid->SetFixedCols(1);
        grid->SetFixedRows(1);
        grid->SetDefaultRowHeight(20);
        return grid;
    }

    void DrawClipCell(TObject *Sender, int ACol, int ARow, TRect Rect, TGridDrawState)
    {
        auto *grid = static_cast<TDrawGrid *>(Sender);
        if (ARow < 0 || ARow >= int(Clips.size()) || ACol < 0 || ACol >= int(Clips[0].size()))
            return;
        TCanvas *c = grid->Canvas();
        c->Brush()->SetStyle(bsClear);
        c->TextRect(Rect, Rect.Left + 4, Rect.Top + 3, Clips[size_t(ARow)][size_t(ACol)]);
    }

    void DrawSwatchCell(TObject *Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)
    {
        auto *grid = static_cast<TDrawGrid *>(Sender);
        TCanvas *c = grid->Canvas();
        if (ARow == 0 || ACol == 0) {
            const char *title = ARow == 0 ? (ACol > 0 && ACol <= int(Hues.size()) ? Hues[size_t(ACol - 1)] : "")
                                          : (ARow <= int(Shades.size()) ? Shades[size_t(ARow - 1)] : "");
            c->Brush()->SetStyle(bsClear);
            c->TextRect(Rect, Rect.Left + 4, Rect.Top + (Rect.Height() - c->TextHeight("Ag")) / 2, title);
            return;
        }
        if (ACol > int(HueColors.size()) || ARow > int(Shades.size()))
            return;
        static const int amounts[] = {55, 20, -20, -55};
        TRect swatch = Rect;
        swatch.Left += 5;
        swatch.Top += 5;
        swatch.Right -= 5;
        swatch.Bottom -= 5;
        c->Pen()->SetColor(State.Contains(gdSelected) ? clHighlightText : clBlack);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Shade(HueColors[size_t(ACol - 1)], amounts[ARow - 1]));
        c->Rectangle(swatch);
    }

    void ShowPressed(const String &Text)
    {
        if (auto *panel = Find<TsPanel>("PressedPanel"))
            panel->SetCaption(Text);
    }

    TForm *maximised_ = nullptr;
    int made_ = 0;
};

const auto registeredFormsPage = RegisterShowcasePage<TFormsPage>("forms", "TFormsPage")
                            .Method("TitleButtonUp", &TFormsPage::TitleButtonUp)
                            .Method("MaximiseClick", &TFormsPage::MaximiseClick)
                            .Method("RestoreClick", &TFormsPage::RestoreClick)
                            .Method("CascadeClick", &TFormsPage::CascadeClick)
                            .Method("TileClick", &TFormsPage::TileClick)
                            .Method("NewWindowClick", &TFormsPage::NewWindowClick)
                            .Method("ClosePageClick", &TFormsPage::ClosePageClick);

} // namespace
