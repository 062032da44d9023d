// Form descriptions are data the program trusts less than its code: bounds
// near the integer limits, deep nesting and thousands of sibling controls are
// read safely, and refused with a reading error where they cannot be read.
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include "Buttons.h"
#include "ComCtrls.h"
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

namespace {

// A form holding one component of class Class whose lines are Body.
std::string OneComponent(const std::string &Class, const std::string &Body)
{
    return "object RangeForm: TAlignCountingForm\n"
           "  Width = 400\n"
           "  Height = 300\n"
           "  object Thing: " + Class + "\n" + Body + "  end\n"
           "end\n";
}

} // namespace

// Every integer property a form gives has its range where it is registered:
// a value outside it is refused, naming the form, the line and the property
// with its range; the range's own ends are read. (Each of these overflowed
// near the integer limit where code added it to others.)
TEST(HostileForm, IntegersOutsideTheirPropertysRangeAreRefused)
{
    for (TComponent *c : std::initializer_list<TComponent *>{new TPanel(nullptr), new TComboBox(nullptr),
                                                               new TBitBtn(nullptr), new TSpeedButton(nullptr),
                                                               new TListView(nullptr)})
        delete c; // links the units that register them
    struct Case {
        const char *Class;
        const char *Property; // as the line writes it
        std::int64_t Outside, LastInside;
    } cases[] = {
        {"TPanel", "BorderWidth", 2147483647, MaxControlExtent},
        {"TPanel", "BorderWidth", -1, 0},
        {"TPanel", "BevelWidth", 2000000000, MaxControlExtent},
        {"TPanel", "Constraints.MinWidth", 2147483647, MaxControlExtent},
        {"TPanel", "Constraints.MinHeight", -2147483648LL, 0},
        {"TPanel", "Constraints.MaxWidth", 16777217, MaxControlExtent},
        {"TComboBox", "ItemHeight", 2147483647, MaxComboItemHeight},
        {"TComboBox", "DropDownCount", 2147483647, MaxDropDownCount},
        {"TBitBtn", "Margin", 2147483647, MaxControlExtent},
        {"TBitBtn", "Margin", -2, -1},
        {"TBitBtn", "Spacing", -2147483648LL, -1},
        {"TBitBtn", "NumGlyphs", 5, 4},
        {"TSpeedButton", "Margin", 2147483647, MaxControlExtent},
        {"TPanel", "Font.Height", -2147483648LL, -MaxFontHeight},
        // Text of 15,576 pixels in a shell tree view held 577 MB of glyphs.
        {"TPanel", "Font.Height", -15576, -MaxFontHeight},
        {"TPanel", "Font.Size", MaxFontSize + 1, MaxFontSize},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Class) + "." + c.Property + " = " + std::to_string(c.Outside));
        TAlignCountingForm form;
        const std::string error = ReadError(
            &form, OneComponent(c.Class, "    " + std::string(c.Property) + " = " + std::to_string(c.Outside) + "\n"));
        const std::string name = std::string(c.Property).substr(std::string(c.Property).rfind('.') + 1);
        EXPECT_NE(error.find("form RangeForm"), std::string::npos) << error;
        EXPECT_NE(error.find("line 5"), std::string::npos) << error;
        EXPECT_NE(error.find("property " + name), std::string::npos) << error;
        EXPECT_NE(error.find(std::to_string(c.Outside) + " is out of the range"), std::string::npos) << error;
        TAlignCountingForm inside;
        EXPECT_EQ(ReadError(&inside, OneComponent(c.Class, "    " + std::string(c.Property) + " = " +
                                                               std::to_string(c.LastInside) + "\n")),
                  "");
    }
    // The columns of a list view, each as wide as a column may be.
    TAlignCountingForm form;
    std::string columns = "    ViewStyle = vsReport\n    Columns = <";
    for (int i = 0; i < 300; ++i)
        columns += "\n      item\n        Width = " + std::to_string(MaxControlExtent) + "\n      end";
    ASSERT_EQ(ReadError(&form, OneComponent("TListView", columns + ">\n")), "");
    EXPECT_NE(ReadError(&form, OneComponent("TListView", "    Columns = <\n      item\n        Width = 16777217\n"
                                                         "      end>\n")),
              "");
}

// A panel's bevel is painted a pass per pixel of its width while there is
// panel left to frame: the widest bevel a form may give fills a small panel
// and ends. (Two billion passes never finished.)
TEST(HostileForm, TheWidestBevelFillsAPanelAndEnds)
{
    TAlignCountingForm form;
    ASSERT_EQ(ReadError(&form, OneComponent("TPanel", "    Left = 0\n    Top = 0\n    Width = 40\n    Height = 30\n"
                                                      "    BevelWidth = 16777216\n    BevelInner = bvLowered\n"
                                                      "    Caption = ''\n")),
              "");
    auto *panel = dynamic_cast<TPanel *>(form.FindComponent("Thing"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->BevelWidth(), MaxControlExtent);
    TBitmap image(40, 30, pf24bit);
    image.Canvas()->Brush()->SetColor(clFuchsia);
    image.Canvas()->FillRect(TRect(0, 0, 40, 30));
    panel->PaintTo(image.Canvas()->Handle(), 0, 0);
    // Every pixel is the bevel's: none of the panel's face is left.
    const TColor highlight = ColorToRGB(clBtnHighlight), shadow = ColorToRGB(clBtnShadow);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const TColor c = image.Canvas()->Pixels(x, y);
            ASSERT_TRUE(c == highlight || c == shadow) << x << "," << y << ": " << std::hex << c;
        }
}
