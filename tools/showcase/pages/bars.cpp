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
