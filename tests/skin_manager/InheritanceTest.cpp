// Keys a section lacks come from its chain of PARENTCLASS sections: long
// chains, and chains that come back to a section already on them.
#include <gtest/gtest.h>
#include "SkinFixture.h"
#include "SysUtils.h"

using namespace SkinFixture;

namespace {

// Options of sections named Names, each with the keys given for it.
TestSkin::Options Sections(std::initializer_list<TestSkin::Section> List)
{
    TestSkin::Options o;
    o.Sections.assign(List);
    return o;
}

} // namespace

TEST(Inheritance, ALongChainPassesEveryValueDown)
{
    // S0 holds the keys; every later section names the one before it, and one
    // halfway down changes a key for those below it.
    constexpr int Count = 800;
    TestSkin::Options o;
    o.Sections.push_back({"S0", {{"COLOR", "255"}, {"SHADOWBLUR", "2"}, {"GRADIENTDATA", "1;2;50;0;0"}}});
    for (int i = 1; i < Count; ++i)
        o.Sections.push_back({"S" + std::to_string(i), {{"PARENTCLASS", "s" + std::to_string(i - 1)}}});
    o.Sections[Count / 2].Keys.push_back({"SHADOWBLUR", "9"});
    auto m = LoadFolder(o, TestName());
    ASSERT_EQ(m->GeneralData.size(), std::size_t(Count));
    for (int i : {1, Count / 2 - 1, Count / 2, Count - 1}) {
        const TsGeneralData &s = m->GeneralData[std::size_t(i)];
        EXPECT_EQ(s.Color, 255) << i;
        EXPECT_EQ(s.ShadowBlur, i < Count / 2 ? 2 : 9) << i;
        EXPECT_EQ(s.GradientData, "1;2;50;0;0") << i;
        EXPECT_EQ(s.GradientArray.size(), 1u) << i;
    }
}

TEST(Inheritance, AroundARingEachSectionTakesTheNextThatHoldsTheKey)
{
    // TAIL -> R1 -> R2 -> R3 -> R1: the chain of each stops where it comes back.
    struct Case {
        const char *R1, *R2, *R3; // COLOR of each ring section ("" none)
        int Tail, Ring1, Ring2, Ring3;
    } cases[] = {
        {"", "5", "", 5, 5, 5, 5},
        {"1", "", "3", 1, 1, 3, 3},
        {"", "", "", 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF},
        {"1", "2", "3", 1, 1, 2, 3},
    };
    for (const Case &c : cases) {
        auto section = [](const char *Name, const char *Parent, const char *Color) {
            TestSkin::Section s{Name, {{"PARENTCLASS", Parent}}};
            if (*Color)
                s.Keys.push_back({"COLOR", Color});
            return s;
        };
        auto m = LoadFolder(Sections({section("TAIL", "R1", ""), section("R1", "R2", c.R1),
                                      section("R2", "R3", c.R2), section("R3", "r1", c.R3)}),
                            TestName());
        const std::string at = std::string(c.R1) + "/" + c.R2 + "/" + c.R3;
        EXPECT_EQ(Section(*m, "TAIL")->Color, c.Tail) << at;
        EXPECT_EQ(Section(*m, "R1")->Color, c.Ring1) << at;
        EXPECT_EQ(Section(*m, "R2")->Color, c.Ring2) << at;
        EXPECT_EQ(Section(*m, "R3")->Color, c.Ring3) << at;
    }
}

TEST(Inheritance, TheItemisedFormResolvesChainsAlike)
{
    // Every key inherits there (SHADOWCOLOR too), and a missing one stays marked.
    const std::string dir = TestSkin::ScratchDir(TestName());
    TestSkin::WriteFolder(dir, {{"Options.dat", Sections({{"A", {{"PARENTCLASS", "C"}}},
                                                          {"B", {{"PARENTCLASS", "A"}, {"SHADOWCOLOR", "7"}}},
                                                          {"C", {{"PARENTCLASS", "B"}}},
                                                          {"D", {{"PARENTCLASS", "A"}}}})
                                                    .Text()}});
    auto m = NewManager();
    auto *s = static_cast<TsStoredSkin *>(m->InternalSkins()->Add());
    TMemIniFile ini(dir + "\\Options.dat");
    s->LoadFromIni(s->GeneralData(), &ini);
    ASSERT_EQ(s->GeneralData()->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const TsSkinGeneral &g = *s->GeneralData()->GetItem(i);
        EXPECT_EQ(g.ShadowColor, 7) << g.SectionName();
        EXPECT_EQ(g.Color, -1) << g.SectionName();
        EXPECT_EQ(g.GradientData, "?") << g.SectionName();
    }
}

TEST(Inheritance, SectionsInheritingAGradientShareOneCopyAlsoWhenReTinted)
{
    auto m = LoadFolder(Sections({{"G", {{"GRADIENTDATA", "255;65280;50;0;0"}}},
                                  {"A", {{"PARENTCLASS", "G"}}},
                                  {"B", {{"PARENTCLASS", "A"}}},
                                  {"OWN", {{"GRADIENTDATA", "255;65280;50;0;0"}}}}),
                        TestName());
    auto shared = [&](const char *Name) {
        const TsGeneralData *s = Section(*m, Name);
        const TsGeneralData *g = Section(*m, "G");
        return s->GradientData.Shares(g->GradientData) && s->GradientArray.Shares(g->GradientArray);
    };
    EXPECT_TRUE(shared("A"));
    EXPECT_TRUE(shared("B"));
    EXPECT_FALSE(shared("OWN")); // an equal description of its own is its own

    // Re-tinted once each, however many sections share them.
    m->SetHueOffset(40);
    for (const char *name : {"G", "A", "B", "OWN"}) {
        const TsGeneralData *s = Section(*m, name);
        ASSERT_EQ(s->GradientArray.size(), 1u) << name;
        EXPECT_EQ(s->GradientArray[0].Color1, ChangeHue(40, 255)) << name;
        EXPECT_EQ(s->GradientArray[0].Color2, ChangeHue(40, 65280)) << name;
    }
    EXPECT_TRUE(shared("B"));
}

TEST(Inheritance, ImagesAreFoundAtTheTopOfALongChain)
{
    TestSkin::Options o = TestSkin::Sound();
    constexpr int Count = 800;
    for (int i = 1; i <= Count; ++i)
        o.Sections.push_back({"C" + std::to_string(i), {{"PARENTCLASS", i == 1 ? "BUTTON" : "C" + std::to_string(i - 1)}}});
    auto m = LoadFolder(o, TestName());
    const std::string last = "C" + std::to_string(Count);
    const int border = m->GetMaskIndex("BUTTON", "BORDERSMASK");
    ASSERT_GE(border, 0);
    EXPECT_EQ(m->GetMaskIndex(m->GetSkinIndex(last), last, "BORDERSMASK"), border);
    EXPECT_EQ(m->GetMaskIndex(m->GetSkinIndex(last), last, "NOSUCHIMAGE"), -1);
}
