// The page "hints": a button for each kind of hint the library's hint
// manager shows (a rectangle, a comics box, an ellipse and a balloon, each in
// its fixed look, and one painted from the skin's HINT section), once with
// plain text and once with markup. The page's one manager takes the look of
// the button under the pointer each time a hint is about to show.
#include "ShowcasePages.h"

#include "sHintManager.h"

namespace {

// The look of the hint of one button.
struct THintLook {
    const char *Button;
    TsHintsPredefinitions Look; // a fixed look, unless FromSkin
    bool FromSkin;
    bool Markup;
};

const THintLook Looks[] = {
    {"SimpleButton", shSimply, false, false},
    {"ComicsButton", shComicsGradient, false, false},
    {"EllipseButton", shEllipse, false, false},
    {"BalloonButton", shBalloon, false, false},
    {"SkinButton", shSimply, true, false},
    {"SimpleMarkupButton", shSimply, false, true},
    {"ComicsMarkupButton", shComicsGradient, false, true},
    {"EllipseMarkupButton", shEllipse, false, true},
    {"BalloonMarkupButton", shBalloon, false, true},
    {"SkinMarkupButton", shSimply, true, true},
};

class THintsPage : public TShowcaseForm {
public:
    DECLARE_CLASSNAME(THintsPage)
    using TShowcaseForm::TShowcaseForm;

    void Prepare() override
    {
        if (auto *manager = Find<TsHintManager>("HintManager"))
            manager->OnShowHint = TekShowHintEvent(this, &THintsPage::HintShowing);
    }

private:
    // Gives the manager the look of the control whose hint shows, and the
    // framework the hint-window class of that look.
    void HintShowing(String &, bool &, THintInfo &Info, TFrame *&)
    {
        auto *manager = Find<TsHintManager>("HintManager");
        if (!manager)
            return;
        for (const THintLook &look : Looks) {
            if (Info.HintControl != FindComponent(look.Button))
                continue;
            manager->HTMLMode = look.Markup;
            if (look.FromSkin) {
                manager->SetUseSkinData(true);
                manager->HintKind()->SetStyle(hsSimply);
            } else {
                manager->Predefinitions = look.Look;
                manager->SetUseSkinData(false);
            }
            Info.HintWindowClass = HintWindowClassOf(manager->HintKind()->Style());
            return;
        }
    }
};

const auto registeredHintsPage = RegisterShowcasePage<THintsPage>("hints", "THintsPage");

} // namespace
