// "skintool info" prints what the manager's readers made of a skin.
#include <windows.h>
#include <gtest/gtest.h>
#include "SkinFixture.h"
#include "ToolRun.h"

using namespace SkinFixture;

namespace {

// Runs skintool.exe (beside the test program) with Args, its output into a file.
ToolRun Skintool(const std::string &Args, const std::string &Scratch)
{
    return RunBesideTest("skintool.exe", Args, Scratch + "\\out.txt");
}

std::vector<std::string> Kind(const ToolRun &R, const std::string &Kind)
{
    std::vector<std::string> lines;
    for (const std::string &l : R.Lines)
        if (l.rfind(Kind + "\t", 0) == 0)
            lines.push_back(l);
    return lines;
}

bool Has(const ToolRun &R, const std::string &Line)
{
    return std::find(R.Lines.begin(), R.Lines.end(), Line) != R.Lines.end();
}

} // namespace

TEST(Skintool, InfoPrintsTheTestSkinFolder)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    TestSkin::WriteFolder(dir + "\\Test", TestSkin::Files(TestSkin::Sound()));
    const ToolRun r = Skintool("info \"" + dir + "\\Test\"", dir);
    ASSERT_EQ(r.Status, 0u);
    EXPECT_TRUE(Has(r, "global\tVersion=5.2\tAuthor=Test author\tDescription=Made by the tests\t"
                       "Shadow1Color=4210752\tShadow1Offset=3\tShadow1Blur=5\tShadow1Transparency=60\t"
                       "BorderColor=8388608\tBISpacing=2"));
    EXPECT_TRUE(Has(r, "master\tWidth=256\tHeight=192"));
    EXPECT_TRUE(Has(r, "section\tIndex=1\tSectionName=BUTTON\tParentClass=\tColor=12632256\tBevel=cbRaisedSoft\t"
                       "FontColor=0,8421504,-1,-1,4210752\tHotFontColor=16777215,-1,255,-1,-1\t"
                       "ReservedBoolean=False\tShadowBlur=4\tShadowColor=255\tShadowDontUse=False\t"
                       "ShadowEnabled=True\tShadowOffset=2\tShadowTransparency=40\tTransparency=10\t"
                       "GradientPercent=30\tGradientData=16777215;8421504;50;0;0;8421504;0;0;0;0\t"
                       "Gradient=16777215,8421504,50,0;8421504,0,0,0\tImagePercent=20\tShowFocus=True\t"
                       "FadingEnabled=True\tFadingIntervalIn=6\tFadingIntervalOut=7\tFadingIterations=8\t"
                       "HotColor=-16777201\tHotTransparency=15\tHotBevel=cbLoweredSoft\tHotGradientPercent=35\t"
                       "HotGradientData=255;255;100;0;0\tHotGradient=255,255,100,0\tHotImagePercent=25\t"
                       "BorderColor1=255\tBorderColor2=65280"));
    EXPECT_TRUE(Has(r, "image\tIndex=9\tSectionName=BUTTON\tPropertyName=BORDERSMASK\tBitmap=master\t"
                       "R=0,0,96,40\tImageCount=3\tMaskType=1\tBorderWidth=0\tStretchMode=1\t"
                       "ImgType=itisaBorder\tWL=4\tWT=5\tWR=6\tWB=7\tWidth=256\tHeight=192"));
    EXPECT_TRUE(Has(r, "texture\tIndex=0\tSectionName=FORM\tPropertyName=PATTERN\tWidth=300\tHeight=300"));
    ASSERT_FALSE(r.Lines.empty());
    EXPECT_EQ(r.Lines[0].rfind("skin\tName=Test\tSource=folder\tPath=", 0), 0u);
    auto m = LoadFolder(TestSkin::Sound(), TestName() + "-load");
    EXPECT_EQ(Kind(r, "section").size(), m->GeneralData.size());
    EXPECT_EQ(Kind(r, "image").size(), m->Masks.size());
    EXPECT_EQ(Kind(r, "texture").size(), m->Patterns.size());
    EXPECT_EQ(r.Lines.size(), 3 + m->GeneralData.size() + m->Masks.size() + m->Patterns.size());
}

TEST(Skintool, InfoReadsAPackedFileTheSameWay)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    TestSkin::WriteFolder(dir + "\\Test", TestSkin::Files(TestSkin::Sound()));
    TestSkin::WriteFile(dir + "\\Test.krp", TestSkin::Pack(TestSkin::Files(TestSkin::Sound())));
    const ToolRun folder = Skintool("info \"" + dir + "\\Test\"", dir);
    const ToolRun packed = Skintool("info \"" + dir + "\\Test.krp\"", dir);
    ASSERT_EQ(folder.Status, 0u);
    ASSERT_EQ(packed.Status, 0u);
    ASSERT_EQ(folder.Lines.size(), packed.Lines.size());
    EXPECT_EQ(packed.Lines[0].rfind("skin\tName=Test\tSource=packed\t", 0), 0u);
    for (std::size_t i = 1; i < folder.Lines.size(); ++i)
        EXPECT_EQ(folder.Lines[i], packed.Lines[i]);
}

TEST(Skintool, InfoHelpAndErrors)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    const ToolRun help = Skintool("info --help", dir);
    EXPECT_EQ(help.Status, 0u);
    std::string text;
    for (const std::string &l : help.Lines)
        text += l + "\n";
    for (const char *field : {"usage: skintool info SKIN", "global", "section", "image", "texture", "ImgType"})
        EXPECT_NE(text.find(field), std::string::npos) << field;
    EXPECT_EQ(Skintool("info", dir).Status, 2u);
    EXPECT_EQ(Skintool("info \"" + dir + "\\Nothing\"", dir).Status, 1u);
}
