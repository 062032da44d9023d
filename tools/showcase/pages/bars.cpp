// The page "bars": tool bars (flat with captions under the images, raised
// with captions beside them; drop-down, check and disabled buttons,
// separators), a status bar with text, owner-drawn, centred and
// right-aligned panels and a size grip; splitters between aligned panels
// (live beside the side panel, a line under the top panel); scroll boxes,
// one holding more than it shows; gauges of every kind at several values,
// one disabled and one with a suffix of its own.
#include "ShowcasePages.h"

#include <memory>

#include "ImgList.h"
#include "sGauge.h"
#include "sGraphUtils.h"
#include "sStatusBar.h"
#include "sToolBar.h"

namespace {

class TBarsPage : public TShowcaseForm {
public:
    DECLARE_CLASSNAME(TBarsPage)
    using TShowcaseForm::TShowcaseForm;

    void Prepare() override
    {
        if (auto *bar = Find<TsStatusBar>("StatusBar"))
            bar->OnDrawPanel = TDrawPanelEvent(this, &TBarsPage::DrawPanel);
        auto *images = new TImageList(this);
        images->SetSize(16, 16);
        const TColor colours[] = {TColor(0x30A030), TColor(0x2080E0), TColor(0x2030C0), TColor(0x808080)};
        for (TColor c : colours)
            images->Add(ToolGlyph(c).get(), nullptr);
        for (const char *name : {"FlatToolBar", "RaisedToolBar"})
            if (auto *bar = Find<TsToolBar>(name))
                bar->SetImages(images);
    }

    // The pies fill in the colour of the skin's bars, which the gauges' text
    // reads on; the needle is drawn in the gauges' text colour.
    void SkinChanged() override
    {
        TSectionColours bar, gauge;
        if (!SectionColours("PROGRESSH", bar) || !SectionColours("GAUGE", gauge))
            return;
        for (const char *name : {"GaugePie0", "GaugePie1"})
            if (auto *pie = Find<TsGauge>(name))
                pie->SetForeColor(bar.Face);
        if (auto *needle = Find<TsGauge>("GaugeNeedle"))
            needle->SetForeColor(gauge.Font);
    }

private:
    // A 16 x 16 tool image: a rounded square of colour C on the key colour.
    static std::unique_ptr<TBitmap> ToolGlyph(TColor C)
    {
        auto b = std::make_unique<TBitmap>();
        b->SetPixelFormat(pf24bit);
        b->SetSize(16, 16);
        TCanvas *c = b->Canvas();
        c->Brush()->SetColor(clFuchsia);
        c->FillRect(TRect(0, 0, 16, 16));
        c->Brush()->SetColor(C);
        c->Pen()->SetColor(TColor(0x303030));
        c->RoundRect(2, 2, 14, 14, 4, 4);
        return b;
    }
    // A colour swatch and the panel's text, written as the bar writes its
    // own panels: in the skin's colours for the bar.
    void DrawPanel(TStatusBar *Bar, TStatusPanel *Panel, const TRect &Rect)
    {
        TCanvas *c = Bar->Canvas();
        const int side = Rect.Height() - 4;
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(TColor(0x3080E0));
        c->Pen()->SetColor(TColor(0x204080));
        c->Rectangle(Rect.Left + 2, Rect.Top + 2, Rect.Left + 2 + side, Rect.Top + 2 + side);
        TRect text(Rect.Left + side + 6, Rect.Top, Rect.Right, Rect.Bottom);
        const unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
        if (auto *skinned = dynamic_cast<TsStatusBar *>(Bar)) {
            WriteTextEx(c, Panel->Text().c_str(), Bar->Enabled(), text, flags, skinned->SkinData(), false);
        } else {
            c->Brush()->SetStyle(bsClear);
            c->TextRect(text, Panel->Text(), flags);
        }
    }
};

const auto registeredBarsPage = RegisterShowcasePage<TBarsPage>("bars", "TBarsPage");

} // namespace
