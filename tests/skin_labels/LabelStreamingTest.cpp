// Labels read from a form description: their published properties, the
// shadow and kind settings in place, a sticky label's reference resolved
// after the whole form.
#include <gtest/gtest.h>
#include "ExtCtrls.h"
#include "FormReader.h"
#include "LabelSkin.h"
#include "sLabel.h"

using namespace labels;

// One description fills an unshown form, then each component is found by name and its properties
// are compared with the text. No skin is set up here, so the section name is checked only as a
// stored string.
TEST(LabelStreaming, EveryKindReadFromAFormDescription)
{
    auto form = NewForm();
    // The sticky label must stay ahead of Panel1: its AttachTo then names a component that does
    // not exist yet when the line is read, which is the case under test.
    ReadComponentText(form.get(),
                      "object Form1: TForm\n"
                      "  object sStickyLabel1: TsStickyLabel\n"
                      "    Caption = 'Sticky'\n"
                      "    AttachTo = Panel1\n"
                      "    AlignTo = altTop\n"
                      "    Gap = 4\n"
                      "    UseSkinColor = False\n"
                      "  end\n"
                      "  object Panel1: TPanel\n"
                      "    Left = 150\n"
                      "    Top = 60\n"
                      "    Width = 80\n"
                      "    Height = 30\n"
                      "  end\n"
                      "  object sLabelFX1: TsLabelFX\n"
                      "    Caption = 'Shadow'\n"
                      "    Shadow.BlurCount = 2\n"
                      "    Shadow.Distance = 3\n"
                      "    Shadow.Color = clRed\n"
                      "    Shadow.Mode = smCustom\n"
                      "    Kind.KindType = ktCustom\n"
                      "    Kind.Color = clYellow\n"
                      "  end\n"
                      "  object sWebLabel1: TsWebLabel\n"
                      "    Caption = 'Home'\n"
                      "    Font.Color = clBlue\n"
                      "    HoverFont.Color = clRed\n"
                      "    URL = 'http://example.org/'\n"
                      "    ShowMode = soNormal\n"
                      "  end\n"
                      "  object sLabel1: TsLabel\n"
                      "    Caption = 'Plain'\n"
                      "    SkinSection = 'LABELBG'\n"
                      "    Transparent = False\n"
                      "    EllipsisPosition = epEndEllipsis\n"
                      "  end\n"
                      "end\n");
    EXPECT_FALSE(form->HandleAllocated()); // reading painted nothing

    // The cast gives null for a missing name and for a wrong class alike, so the assertion below
    // covers both before the pointers are used.
    auto *sticky = dynamic_cast<TsStickyLabel *>(form->FindComponent("sStickyLabel1"));
    auto *panel = dynamic_cast<TPanel *>(form->FindComponent("Panel1"));
    ASSERT_TRUE(sticky && panel);
    EXPECT_EQ(sticky->AttachTo(), panel);
    EXPECT_EQ(sticky->AlignTo(), altTop);
    EXPECT_FALSE(sticky->UseSkinColor());
    // Above the panel, 4 pixels away (the label fitted its size when loaded
    // and the panel kept beside it).
    EXPECT_EQ(sticky->Left(), panel->Left());
    // The label's height depends on its font, so the sum is checked instead of a fixed Top: with
    // the panel's top at 60, the label's bottom edge must be at 56.
    EXPECT_EQ(sticky->Top() + sticky->Height() + 4, panel->Top());

    auto *fx = dynamic_cast<TsLabelFX *>(form->FindComponent("sLabelFX1"));
    ASSERT_NE(fx, nullptr);
    // Blur and distance differ, so values stored in each other's place would fail here.
    EXPECT_EQ(fx->Shadow()->BlurCount(), 2);
    EXPECT_EQ(fx->Shadow()->Distance(), 3);
    EXPECT_EQ(fx->Shadow()->Color(), clRed);
    EXPECT_EQ(fx->Shadow()->R, 255);
    EXPECT_EQ(fx->Shadow()->Mode(), smCustom);
    EXPECT_EQ(fx->Kind()->KindType(), ktCustom);
    EXPECT_EQ(fx->Kind()->Color(), clYellow);
    // The description does not set Transparent for this label, so this is its default; sLabel1
    // below covers the value read as False.
    EXPECT_TRUE(fx->Transparent());

    auto *web = dynamic_cast<TsWebLabel *>(form->FindComponent("sWebLabel1"));
    ASSERT_NE(web, nullptr);
    // The two fonts get different colours, so a hover setting that leaked into the normal font
    // would show.
    EXPECT_EQ(web->Font()->Color(), clBlue); // the normal font, once loaded
    EXPECT_EQ(web->HoverFont()->Color(), clRed);
    EXPECT_EQ(web->URL, "http://example.org/");
    EXPECT_EQ(web->ShowMode, soNormal);
    // The hand cursor is not in the description either; the label supplies it.
    EXPECT_EQ(web->Cursor(), crHandPoint);

    auto *plain = dynamic_cast<TsLabel *>(form->FindComponent("sLabel1"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->SkinSection(), "LABELBG");
    EXPECT_FALSE(plain->Transparent());
    EXPECT_EQ(plain->EllipsisPosition(), epEndEllipsis);
    // Left out for this label, so it keeps its default, while the sticky label above read False.
    EXPECT_TRUE(plain->UseSkinColor());
}
