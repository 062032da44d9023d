// The page "colours": colour boxes of each style (the three colour groups,
// with no colour and the default, pretty names, a custom colour, a swatch
// without its name, read-only, disabled); a button that opens the library's
// colour dialog and shows the colour chosen in a panel beside it, and one
// that opens the font form.
#include "ShowcasePages.h"

#include <memory>
#include "sComboBoxes.h"
#include "sDialogs.h"
#include "sFontDialog.h"
#include "sLabel.h"
#include "sPanel.h"

namespace {

class TColoursPage : public TShowcaseForm {
public:
    DECLARE_CLASSNAME(TColoursPage)
    using TShowcaseForm::TShowcaseForm;

    void Prepare() override
    {
        dialog_ = std::make_unique<TsColorDialog>(nullptr);
        dialog_->SetColor(TColor(0x3366CC));
        ShowChosen();
    }

    void ColourButtonClick(TObject *)
    {
        if (dialog_->Execute())
            ShowChosen();
    }

    void FontButtonClick(TObject *)
    {
        auto form = std::make_unique<TFormFont>(Application);
        form->AfterConstruction();
        form->ShowModal();
    }

private:
    // The chosen colour in the panel, and as RRGGBB in its label.
    void ShowChosen()
    {
        if (auto *panel = Find<TsPanel>("ChosenPanel")) {
            panel->SetColor(dialog_->Color());
            panel->SkinData()->Invalidate();
        }
        if (auto *label = Find<TsLabel>("ChosenLabel"))
            label->SetCaption("Chosen: " + ColorDialogLine(dialog_->Color()));
    }

    std::unique_ptr<TsColorDialog> dialog_;
};

const auto registeredColoursPage = RegisterShowcasePage<TColoursPage>("colours", "TColoursPage")
                            .Method("ColourButtonClick", &TColoursPage::ColourButtonClick)
                            .Method("FontButtonClick", &TColoursPage::FontButtonClick);

} // namespace
