// The hint manager's settings as a form stores them.
#include <gtest/gtest.h>
#include "FormReader.h"
#include "sHintManager.h"

namespace {

// A form-like root whose field names the hint manager, as a form's would.
class THintHost : public TComponent {
public:
    DECLARE_CLASSNAME(THintHost)
    using TComponent::TComponent;
    TsHintManager *Hints = nullptr;
};
const auto hostClass =
    RegisterClassInfo<THintHost, TComponent>("THintHost").Field("Hints", &THintHost::Hints);

} // namespace

// A custom look keeps the streamed values: any other predefinition writes its
// own shadow when the form has been read.
TEST(HintManager, TheShadowOfHintsReadsAndWritesUnderItsOwnNames)
{
    THintHost host(nullptr);
    ReadComponentText(&host, "object Host: THintHost\n"
                             "  object Hints: TsHintManager\n"
                             "    Predefinitions = shCustom\n"
                             "    HintKind.ShadowBlur = 3\n"
                             "    HintKind.ShadowColor = clGray\n"
                             "    HintKind.ShadowEnabled = True\n"
                             "    HintKind.ShadowOffset = 10\n"
                             "    HintKind.ShadowTransparency = 70\n"
                             "  end\n"
                             "end\n");
    TsHintManager *hints = host.Hints;
    ASSERT_TRUE(hints);
    const TsHintKind &kind = *hints->HintKind();
    EXPECT_EQ(kind.Shadow.Blur, 3);
    EXPECT_EQ(kind.Shadow.Color, clGray);
    EXPECT_TRUE(kind.ShadowEnabled);
    EXPECT_EQ(kind.Shadow.Offset, 10);
    EXPECT_EQ(kind.Shadow.Transparency, 70);

    const String text = WriteComponentText(&host);
    for (const char *line : {"HintKind.ShadowBlur = 3", "HintKind.ShadowColor = clGray", "HintKind.ShadowOffset = 10",
                             "HintKind.ShadowTransparency = 70"})
        EXPECT_NE(text.find(line), String::npos) << line << "\n" << text;
}
