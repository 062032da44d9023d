// The page "checks": check boxes (unchecked, checked, grayed, disabled,
// read-only, indented, word-wrapped, with the program's glyphs and with
// glyphs from an image list), radio buttons, group boxes with their caption
// at each place, a radio group in two columns, panels (plain, lowered, a
// container holding a control), a drag bar that moves the window, a grip in
// the corner and two colours panels with a selected cell.
#include "ShowcasePages.h"

#include <memory>
#include "ImgList.h"
#include "sCheckBox.h"
#include "sRadioButton.h"

namespace {

// A check glyph of the program's own, as the check controls take it: three
// states (normal, hot, pressed) of Size x Size side by side over their
// opacity picture (black opaque, white clear); a square box, or a round one,
// shaded by state, holding a mark of Mark's colour when Marked.
std::unique_ptr<TBitmap> OwnGlyph(int Size, bool Round, bool Marked, TColor Mark)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetSize(3 * Size, 2 * Size);
    TCanvas *c = b->Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, 3 * Size, 2 * Size));
    const TColor face[3] = {TColor(0xF0F0F0), TColor(0xFFF4E8), TColor(0xC8C8C8)};
    for (int state = 0; state < 3; ++state) {
        const int x = state * Size;
        auto shape = [&](int Inset, int Top) {
            if (Round)
                c->Ellipse(x + Inset, Top + Inset, x + Size - Inset, Top + Size - Inset);
            else
                c->Rectangle(x + Inset, Top + Inset, x + Size - Inset, Top + Size - Inset);
        };
        c->Pen()->SetColor(state == 1 ? TColor(0xC07020) : TColor(0x505050));
        c->Brush()->SetColor(face[state]);
        shape(0, 0);
        if (Marked) {
            c->Pen()->SetColor(Mark);
            c->Brush()->SetColor(Mark);
            shape(3, 0);
        }
        // Its opacity: the shape opaque, the corners clear.
        c->Pen()->SetColor(clBlack);
        c->Brush()->SetColor(clBlack);
        shape(0, Size);
    }
    return b;
}

class TChecksPage : public TShowcaseForm {
public:
    DECLARE_CLASSNAME(TChecksPage)
    using TShowcaseForm::TShowcaseForm;

    void Prepare() override
    {
        constexpr int size = 13;
        if (auto *box = Find<TsCheckBox>("BoxOwnGlyphs")) {
            box->SetGlyphChecked(OwnGlyph(size, false, true, TColor(0x20A040)).get());
            box->SetGlyphUnChecked(OwnGlyph(size, false, false, 0).get());
        }
        if (auto *radio = Find<TsRadioButton>("RadioOwnGlyphs")) {
            radio->SetGlyphChecked(OwnGlyph(size, true, true, TColor(0x20A040)).get());
            radio->SetGlyphUnChecked(OwnGlyph(size, true, false, 0).get());
        }
        if (auto *box = Find<TsCheckBox>("BoxListGlyphs")) {
            auto *list = new TImageList(this);
            list->SetSize(3 * size, 2 * size);
            list->Add(OwnGlyph(size, false, true, TColor(0x2080E0)).get(), nullptr);
            list->Add(OwnGlyph(size, false, false, 0).get(), nullptr);
            box->SetImages(list);
            box->SetImgChecked(0);
            box->SetImgUnchecked(1);
        }
    }
};

const auto registeredChecksPage = RegisterShowcasePage<TChecksPage>("checks", "TChecksPage");

} // namespace
