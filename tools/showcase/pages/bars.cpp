// The page "bars": a status bar with text, owner-drawn, centred and
// right-aligned panels and a size grip; splitters between aligned panels
// (live beside the side panel, a line under the top panel); scroll boxes,
// one holding more than it shows; gauges of every kind at several values,
// one disabled and one with a suffix of its own.
#include "ShowcasePages.h"

#include "sStatusBar.h"

namespace {

class TBarsPage : public TShowcaseForm {
public:
    DECLARE_CLASSNAME(TBarsPage)
    using TShowcaseForm::TShowcaseForm;

    void Prepare() override
    {
        if (auto *bar = Find<TsStatusBar>("StatusBar"))
            bar->OnDrawPanel = TDrawPanelEvent(this, &TBarsPage::DrawPanel);
    }

private:
    // A colour swatch and the panel's text.
    void DrawPanel(TStatusBar *Bar, TStatusPanel *Panel, const TRect &Rect)
    {
        TCanvas *c = Bar->Canvas();
        const int side = Rect.Height() - 4;
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(TColor(0x3080E0));
        c->Pen()->SetColor(TColor(0x204080));
        c->Rectangle(Rect.Left + 2, Rect.Top + 2, Rect.Left + 2 + side, Rect.Top + 2 + side);
        c->Brush()->SetStyle(bsClear);
        c->TextOut(Rect.Left + side + 6, Rect.Top + (Rect.Height() - c->TextHeight("W")) / 2, Panel->Text());
    }
};

const auto registered = RegisterShowcasePage<TBarsPage>("bars", "TBarsPage");

} // namespace
