// Form descriptions are data the program trusts less than its code: bounds
// near the integer limits, deep nesting and thousands of sibling controls are
// read safely, and refused with a reading error where they cannot be read.
#include <gtest/gtest.h>
#include <string>
#include "ExtCtrls.h"
#include "FormReader.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "TypInfo.h"

namespace {

// A form that counts how often it really aligns its children.
class TAlignCountingForm : public TForm {
public:
    DECLARE_CLASSNAME(TAlignCountingForm)
    explicit TAlignCountingForm(TComponent *AOwner = nullptr) : TForm(AOwner, 0) {}
    int aligns = 0;

protected:
    void DoAlign(TRect &Rect) override
    {
        ++aligns;
        TForm::DoAlign(Rect);
    }
};

const auto registeredCountingForm = RegisterClassInfo<TAlignCountingForm, TForm>("TAlignCountingForm");

// The reading error of Text, or "" when it reads.
std::string ReadError(TComponent *Root, const std::string &Text)
{
    try {
        ReadComponentText(Root, Text);
    } catch (const EReadError &e) {
        return e.Message();
    }
    return "";
}

std::string PanelForm(const std::string &FormBody, const std::string &PanelBody)
{
    return "object BoundsForm: TAlignCountingForm\n"
           "  Width = 400\n"
           "  Height = 300\n" +
           FormBody +
           "  object Panel1: TPanel\n"
           "    Anchors = [akLeft, akTop, akRight, akBottom]\n" +
           PanelBody +
           "  end\n"
           "end\n";
}

} // namespace

// Bounds whose sums would overflow (Left + Width in the anchor rules) are
// refused, naming the property; the largest accepted ones stay safe when the
// anchored control follows its parent.
TEST(HostileForm, BoundsNearTheIntegerLimitsAreRefusedNamingTheProperty)
{
    delete new TPanel(nullptr); // links the unit that registers TPanel
    struct Case {
        const char *what;
        std::string form, panel;
        const char *property;
    } cases[] = {
        {"largest left", "", "    Left = 2147483647\n", "property Left"},
        {"largest top", "", "    Top = 2147483647\n", "property Top"},
        {"largest width", "", "    Left = 8\n    Width = 2147483647\n", "property Width"},
        {"smallest height", "", "    Height = -2147483648\n", "property Height"},
        {"largest client width of the form", "  ClientWidth = 2147483647\n", "", "property ClientWidth"},
        {"largest client height of the form", "  ClientHeight = 2147483647\n", "", "property ClientHeight"},
    };
    for (const Case &c : cases) {
        TAlignCountingForm form;
        const std::string error = ReadError(&form, PanelForm(c.form, c.panel));
        EXPECT_NE(error.find(c.property), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("out of the range"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("form BoundsForm"), std::string::npos) << c.what << ": " << error;
    }

    TAlignCountingForm form;
    ASSERT_EQ(ReadError(&form, PanelForm("", "    Left = 16777216\n    Top = -16777216\n"
                                             "    Width = 16777216\n    Height = 16777216\n")),
              "");
    auto *panel = dynamic_cast<TPanel *>(form.FindComponent("Panel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Left(), MaxControlExtent);
    form.SetBounds(0, 0, 500, 100);
    EXPECT_LE(panel->Width(), MaxControlExtent);
    EXPECT_EQ(panel->BoundsRect().Right, panel->Left() + panel->Width());
    // Code that sets bounds beyond the range gets them clamped.
    panel->SetBounds(-2147483647 - 1, 2147483647, 2147483647, 5);
    EXPECT_EQ(panel->BoundsRect(), Rect(-MaxControlExtent, MaxControlExtent, 0, MaxControlExtent + 5));
}

namespace {
std::string NestedPanels(int Depth)
{
    std::string text = "object NestForm: TAlignCountingForm\n";
    for (int i = 0; i < Depth; ++i)
        text += "object Panel" + std::to_string(i) + ": TPanel\n";
    for (int i = 0; i < Depth; ++i)
        text += "end\n";
    return text + "end\n";
}
} // namespace

// Components nested deeper than the reader allows are a reading error that
// names the form and the line, not a stack overflow.
TEST(HostileForm, NestingDeeperThanTheLimitIsAReadingError)
{
    delete new TPanel(nullptr);
    TAlignCountingForm deepest;
    EXPECT_EQ(ReadError(&deepest, NestedPanels(64)), "");
    EXPECT_NE(deepest.FindComponent("Panel63"), nullptr);

    TAlignCountingForm tooDeep;
    const std::string error = ReadError(&tooDeep, NestedPanels(5000));
    EXPECT_NE(error.find("form NestForm"), std::string::npos) << error;
    EXPECT_NE(error.find("line 66"), std::string::npos) << error; // Panel64, the 65th level
    EXPECT_NE(error.find("nested more than 64 deep"), std::string::npos) << error;
}

// Reading many siblings aligns the form once, when loading ends, and the
// alignment is what it would have been: aligned panels stacked, anchored
// labels following the form.
TEST(HostileForm, ManySiblingsAreAlignedOnceWhenLoadingEnds)
{
    delete new TPanel(nullptr);
    delete new TLabel(nullptr);
    for (int labels : {10, 500}) {
        std::string text = "object SiblingForm: TAlignCountingForm\n"
                           "  Width = 600\n  Height = 400\n"
                           "  object Top1: TPanel\n    Height = 30\n    Align = alTop\n  end\n"
                           "  object Top2: TPanel\n    Top = 50\n    Height = 20\n    Align = alTop\n  end\n";
        for (int i = 0; i < labels; ++i) {
            const std::string n = std::to_string(i);
            text += "  object Label" + n + ": TLabel\n    Left = 8\n    Top = " + std::to_string(60 + i) +
                    "\n    Width = 100\n    Anchors = [akLeft, akTop, akRight]\n    Caption = 'Label " + n +
                    "'\n    AutoSize = False\n    Font.Style = [fsBold]\n  end\n";
        }
        text += "end\n";
        TAlignCountingForm form;
        ASSERT_EQ(ReadError(&form, text), "") << labels;
        EXPECT_EQ(form.aligns, 1) << labels << " labels";

        auto *top1 = dynamic_cast<TControl *>(form.FindComponent("Top1"));
        auto *top2 = dynamic_cast<TControl *>(form.FindComponent("Top2"));
        auto *last = dynamic_cast<TControl *>(form.FindComponent("Label" + std::to_string(labels - 1)));
        ASSERT_TRUE(top1 && top2 && last);
        EXPECT_EQ(top1->Top(), 0);
        EXPECT_EQ(top2->Top(), 30);
        EXPECT_EQ(top1->Width(), form.ClientWidth());
        form.SetWidth(form.Width() + 100);
        EXPECT_EQ(last->Width(), 200) << labels;
        EXPECT_EQ(top2->Width(), form.ClientWidth());
    }
}
