// Every control with a hot state loses it when the mouse leaves the window
// straight from it: the control at the window's left edge, the pointer out
// past the frame in one move (real mouse input). One case a control family,
// in a skin the program ships (every family has its section there).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ShippedSkinManager.h"
#include "SkinnedFormSuite.h"
#include "sBitBtn.h"
#include "sButton.h"
#include "sCheckBox.h"
#include "sComboBox.h"
#include "sComboBoxes.h"
#include "sEdit.h"
#include "sRadioButton.h"
#include "sSpeedButton.h"
#include "sSpinEdit.h"

namespace {

class HotStates : public SkinnedFormSuite {
protected:
    static void SetUpTestSuite() { LoadSkin(LoadShippedSkin("Porcelain")); }
    static void TearDownTestSuite() { FreeSkin(); }

    // A control of class T at the form's left edge, with a caption where it
    // shows one.
    template <class T> TControl *AtTheEdge()
    {
        auto *c = Add<T>(0, 60, 120, 24);
        c->SetCaption("Hot");
        return c;
    }
};

TEST_F(HotStates, EveryHotControlCoolsWhenTheMouseLeavesTheWindowFromIt)
{
    const struct {
        const char *name;
        std::function<TControl *()> make;
    } cases[] = {
        {"button", [this] { return AtTheEdge<TsButton>(); }},
        {"glyph button", [this] { return AtTheEdge<TsBitBtn>(); }},
        {"speed button", [this] { return AtTheEdge<TsSpeedButton>(); }},
        {"check box", [this] { return AtTheEdge<TsCheckBox>(); }},
        {"radio button", [this] { return AtTheEdge<TsRadioButton>(); }},
        {"edit", [this] { return AtTheEdge<TsEdit>(); }},
        {"spin edit", [this] { return AtTheEdge<TsSpinEdit>(); }},
        {"drop-down list",
         [this] {
             auto *c = static_cast<TsComboBox *>(AtTheEdge<TsComboBox>());
             c->SetStyle(csDropDownList);
             return c;
         }},
        {"owner-drawn combo box", [this] { return AtTheEdge<TsComboBoxEx>(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TControl *control = c.make();
        Settle();
        TsCommonData *sd = SkinDataOf(control);
        ASSERT_NE(sd, nullptr);
        ASSERT_TRUE(sd->Skinned()) << "the skin has the control's section";
        const TPoint on = control->ClientToScreen(TPoint(6, control->Height() / 2));
        QueueMouseMove(on);
        ASSERT_TRUE(PumpUntil([&] { return sd->MouseAbove; }, 1000)) << "not hot";
        // Out of the window across its left frame, at once.
        QueueMouseMove(TPoint(on.X - 60, on.Y));
        EXPECT_TRUE(PumpUntil([&] { return !sd->MouseAbove; }, 2000)) << "still hot";
        delete control;
        PumpFor(10);
    }
}

} // namespace
