// The library's components read from form descriptions: each integer property
// has its range where it is registered, and a value outside it is refused
// naming the form, the line and the property.
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include "FormReader.h"
#include "Forms.h"
#include "TypInfo.h"
#include "sBitBtn.h"
#include "sCheckBox.h"
#include "sComboBox.h"
#include "sEdit.h"
#include "sGroupBox.h"
#include "sHintManager.h"
#include "sLabel.h"
#include "sPanel.h"
#include "sRadioButton.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"
#include "sSpeedButton.h"
#include "sVornicListBox.h"

namespace {

std::string ReadError(const std::string &Class, const std::string &Line)
{
    auto form = std::make_unique<TForm>(nullptr, 0);
    try {
        ReadComponentText(form.get(), "object RangeForm: TForm\n"
                                      "  object Thing: " + Class + "\n"
                                      "    " + Line + "\n"
                                      "  end\n"
                                      "end\n");
    } catch (const EReadError &e) {
        return e.Message();
    }
    return "";
}

} // namespace

// Each of these overflowed near the integer limit where the library added it
// to a size (a hint's margins, bevel, shadow and tail; the title icon; the
// glyph buttons' margins; a combo box's items; a bound label's indent; a
// label's shadow).
TEST(PublishedRanges, IntegersOutsideTheirRangeAreRefused)
{
    for (TComponent *c : std::initializer_list<TComponent *>{
             new TsHintManager(nullptr), new TsBitBtn(nullptr), new TsSpeedButton(nullptr), new TsComboBox(nullptr),
             new TsEdit(nullptr), new TsLabelFX(nullptr), new TsCheckBox(nullptr), new TsRadioButton(nullptr),
             new TsGroupBox(nullptr), new TsColorsPanel(nullptr), new TsVornicListBox(nullptr)})
        delete c; // links the units that register them
    {
        TForm owner(nullptr, 0);
        new TsSkinProvider(&owner);
    }
    struct Case {
        const char *Class;
        const char *Property;
        std::int64_t Outside, LastInside;
    } cases[] = {
        {"TsHintManager", "HintKind.MarginH", 2147483647, MaxHintExtent},
        {"TsHintManager", "HintKind.MarginV", -1, 0},
        {"TsHintManager", "HintKind.BevelWidth", 2147483647, MaxHintBevelWidth},
        {"TsHintManager", "HintKind.ShadowOffset", 2147483647, MaxShadowOffset},
        {"TsHintManager", "HintKind.ShadowBlur", 65, MaxShadowBlur},
        {"TsHintManager", "HintKind.ExOffset", -2147483648LL, 0},
        {"TsHintManager", "HintKind.Transparency", 101, 100},
        {"TsSkinProvider", "TitleIcon.Width", 2147483647, MaxTitleIconSize},
        {"TsSkinProvider", "TitleIcon.Height", 257, MaxTitleIconSize},
        {"TsBitBtn", "Margin", 2147483647, MaxControlExtent},
        {"TsSpeedButton", "Margin", 2147483647, MaxControlExtent},
        {"TsComboBox", "DropDownCount", 2147483647, MaxDropDownCount},
        {"TsComboBox", "ItemHeight", 2147483647, MaxComboItemHeight},
        {"TsEdit", "BoundLabel.Indent", -2147483648LL, -MaxControlExtent},
        {"TsEdit", "BorderWidth", 2147483647, MaxControlExtent},
        {"TsLabelFX", "Shadow.BlurCount", 2147483647, MaxShadowBlur},
        {"TsLabelFX", "Shadow.Distance", -2147483648LL, -MaxShadowOffset},
        // A check box's margin and indent size it; a group box's caption
        // offset sizes the bitmap its plate is painted in.
        {"TsCheckBox", "Margin", 2147483647, MaxBitmapDimension},
        {"TsCheckBox", "TextIndent", -2147483648LL, -MaxBitmapDimension},
        {"TsRadioButton", "Margin", -2147483648LL, -MaxBitmapDimension},
        {"TsRadioButton", "TextIndent", 2147483647, MaxBitmapDimension},
        {"TsGroupBox", "CaptionYOffset", -2147483648LL, -MaxBitmapDimension},
        // A colours panel's grid: its counts make a cell each (and a colour
        // line each), its sizes are multiplied by them.
        {"TsColorsPanel", "ColCount", 2147483647, MaxColorGridSide},
        {"TsColorsPanel", "RowCount", MaxColorGridSide + 1, MaxColorGridSide},
        {"TsColorsPanel", "ItemWidth", 2147483647, MaxControlExtent},
        {"TsColorsPanel", "ItemHeight", -1, 0},
        {"TsColorsPanel", "ItemMargin", -2147483648LL, -MaxControlExtent},
        {"TsColorsPanel", "Width", 2147483647, MaxControlExtent},
        // A list's columns share its width.
        {"TsVornicListBox", "Columns", 2147483647, MaxControlExtent},
        {"TsVornicListBox", "Columns", -1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Class) + "." + c.Property);
        const std::string error = ReadError(c.Class, std::string(c.Property) + " = " + std::to_string(c.Outside));
        const std::string name = std::string(c.Property).substr(std::string(c.Property).rfind('.') + 1);
        EXPECT_NE(error.find("form RangeForm"), std::string::npos) << error;
        EXPECT_NE(error.find("line 3"), std::string::npos) << error;
        EXPECT_NE(error.find(std::to_string(c.Outside) + " is out of the range of property " + name),
                  std::string::npos)
            << error;
        EXPECT_EQ(ReadError(c.Class, std::string(c.Property) + " = " + std::to_string(c.LastInside)), "");
    }
}

// The numbers of an itemised stored skin keep to their sections' ranges, with
// -1, which marks a number no section gives; the skin's shadow to its own.
TEST(PublishedRanges, AStoredSkinsNumbersKeepToTheirRanges)
{
    const TClassInfo *general = FindClass("TsSkinGeneral");
    EXPECT_EQ(general->FindProp("Transparency")->MinValue(), -1);
    EXPECT_EQ(general->FindProp("Transparency")->MaxValue(), 100);
    EXPECT_EQ(general->FindProp("ShadowBlur")->MaxValue(), MaxShadowBlur);
    const TClassInfo *stored = FindClass("TsStoredSkin");
    EXPECT_EQ(stored->FindProp("Shadow1Blur")->MinValue(), -1);
    EXPECT_EQ(stored->FindProp("Shadow1Offset")->MaxValue(), MaxShadowOffset);
    const TClassInfo *image = FindClass("TsSkinImage");
    EXPECT_EQ(image->FindProp("MaskType")->MaxValue(), MaxImageStates);
}

// A value set in code keeps to the range a form description may give: the
// menus' extra line is a bitmap of that width beside every popup.
TEST(PublishedRanges, TheExtraLineWidthSetInCodeKeepsToTheStreamedRange)
{
    const TPropInfo *prop = FindClass("TekMenuSupport")->FindProp("ExtraLineWidth");
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->MinValue(), 0);
    EXPECT_EQ(prop->MaxValue(), MaxControlExtent);
    TekMenuSupport support;
    for (const std::int64_t value : {std::int64_t(INT_MIN), std::int64_t(-1), std::int64_t(0), std::int64_t(40),
                                     std::int64_t(MaxControlExtent), std::int64_t(MaxControlExtent) + 1,
                                     std::int64_t(INT_MAX)}) {
        support.SetExtraLineWidth(int(value));
        EXPECT_EQ(support.ExtraLineWidth(), std::clamp(value, prop->MinValue(), prop->MaxValue())) << value;
    }
}
