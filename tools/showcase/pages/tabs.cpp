// The page "tabs": page controls with their tabs on each side, with images
// and close buttons (one sheet without), one with more tabs than fit and hot
// tracking, a disabled one; tab controls in tab and in button style;
// up-downs bound to an edit, alone, across and disabled.
#include "ShowcasePages.h"

#include "ImgList.h"
#include "sPageControl.h"

namespace {

// A 12 x 12 image: a rounded square of Color, added with white as its mask.
void AddMaskedSquare12(TImageList *Images, TColor Color)
{
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(12, 12);
    TCanvas *c = bmp.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, 12, 12));
    c->Brush()->SetColor(Color);
    c->Pen()->SetColor(clBlack);
    c->RoundRect(1, 1, 11, 11, 4, 4);
    Images->AddMasked(&bmp, clWhite);
}

class TTabsPage : public TShowcaseForm {
public:
    DECLARE_CLASSNAME(TTabsPage)
    using TShowcaseForm::TShowcaseForm;

    void Prepare() override
    {
        images_ = new TImageList(this, 12, 12); // the form frees it
        for (TColor c : {TColor(0xC08040), TColor(0x40A0E0), TColor(0x40A040)})
            AddMaskedSquare12(images_, c);
        for (const char *name : {"TopPages", "BottomPages", "LeftPages", "RightPages", "ManyPages"})
            if (auto *pc = Find<TsPageControl>(name))
                pc->SetImages(images_);
    }

private:
    TImageList *images_ = nullptr;
};

const auto registeredTabsPage = RegisterShowcasePage<TTabsPage>("tabs", "TTabsPage");

} // namespace
