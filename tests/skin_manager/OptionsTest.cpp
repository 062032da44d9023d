// The options file: global data, section records with inheritance, and the
// manager's common sections.
#include <gtest/gtest.h>
#include "SkinFixture.h"
#include "SysUtils.h"

using namespace SkinFixture;

namespace {

// Checks how a skin's options become data: the global section fills SkinData, sections become
// GeneralData records that take missing values from their parent, and the manager's common
// sections are merged in after the skin's own. The TEST_F cases read the suite's skin_ without
// changing it, so their order does not matter. The TEST cases make a manager of their own, since
// they alter options, the locale or common sections. Most start from a copy of TestSkin::Sound(),
// pass it to LoadFolder and find records by name. The expected numbers mirror the text Sound()
// holds, so both must change together.
class OptionsTest : public SharedSkinSuite<OptionsTest> {
public:
    static constexpr const char *Scratch = "options";
};

} // namespace

TEST_F(OptionsTest, GlobalInfoFillsTheSkinData)
{
    const TsSkinData &d = *skin_->SkinData;
    EXPECT_TRUE(d.Active);
    EXPECT_DOUBLE_EQ(d.Version, 5.2);
    EXPECT_EQ(d.Author, "Test author");
    EXPECT_EQ(d.Description, "Made by the tests");
    EXPECT_EQ(d.Shadow1.Color, 4210752);
    EXPECT_EQ(d.Shadow1.Offset, 3);
    EXPECT_EQ(d.Shadow1.Blur, 5);
    EXPECT_EQ(d.Shadow1.Transparency, 60);
    // 8388608 is 0x800000. A TColor keeps red in its lowest byte and blue in its third, so this is
    // a half-bright blue, not a red.
    EXPECT_EQ(d.BorderColor, 8388608);
    EXPECT_EQ(d.BISpacing, 2);
    EXPECT_EQ(skin_->GetSkinInfo(), "5.2");
}

TEST_F(OptionsTest, SectionsKeepFileOrderAndTheirNames)
{
    const TestSkin::Options o = TestSkin::Sound();
    // Stops on a size mismatch, so the loop below cannot index past the end of GeneralData. The
    // global section counts too: it has a record here besides filling SkinData.
    ASSERT_EQ(skin_->GeneralData.size(), o.Sections.size());
    for (std::size_t i = 0; i < o.Sections.size(); ++i)
        EXPECT_EQ(skin_->GeneralData[i].SectionName, o.Sections[i].Name) << i;
}

TEST_F(OptionsTest, EveryKeyOfASectionIsRead)
{
    const TsGeneralData *b = Section(*skin_, "BUTTON");
    // Ends the test here if the section was not found, before the pointer is used.
    ASSERT_TRUE(b);
    EXPECT_EQ(b->ParentClass, "");
    EXPECT_EQ(b->Color, 12632256);
    EXPECT_EQ(b->Bevel, cbRaisedSoft);
    // Index 1 is the TCLEFT key. An entry of -1 means that neither the section nor a parent gives
    // a colour for that place, so it must never be painted as a colour.
    const TColor font[5] = {0, 8421504, -1, -1, 4210752};
    const TColor hotFont[5] = {16777215, -1, 255, -1, -1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(b->FontColor[i], font[i]) << i;
        EXPECT_EQ(b->HotFontColor[i], hotFont[i]) << i;
    }
    EXPECT_FALSE(b->ReservedBoolean);
    EXPECT_EQ(b->ShadowBlur, 4);
    EXPECT_EQ(b->ShadowColor, 255);
    EXPECT_FALSE(b->ShadowDontUse);
    EXPECT_TRUE(b->ShadowEnabled);
    EXPECT_EQ(b->ShadowOffset, 2);
    EXPECT_EQ(b->ShadowTransparency, 40);
    EXPECT_EQ(b->Transparency, 10);
    EXPECT_EQ(b->GradientPercent, 30);
    // The raw text is kept next to its parsed form. Five numbers make one entry and the first is
    // its Color1, so these ten numbers give two entries, starting with 16777215 and 8421504.
    EXPECT_EQ(b->GradientData, "16777215;8421504;50;0;0;8421504;0;0;0;0");
    ASSERT_EQ(b->GradientArray.size(), 2u);
    EXPECT_EQ(b->GradientArray[0].Color1, 16777215);
    EXPECT_EQ(b->GradientArray[1].Color1, 8421504);
    EXPECT_EQ(b->ImagePercent, 20);
    EXPECT_TRUE(b->ShowFocus);
    EXPECT_TRUE(b->FadingEnabled);
    EXPECT_EQ(b->FadingIntervalIn, 6);
    EXPECT_EQ(b->FadingIntervalOut, 7);
    EXPECT_EQ(b->FadingIterations, 8);
    // -16777201 is 0xFF00000F: the high byte marks a system colour and 15 is the index of the
    // button face. It is stored as written, not resolved to a screen colour.
    EXPECT_EQ(b->HotColor, -16777201);
    EXPECT_EQ(b->HotTransparency, 15);
    EXPECT_EQ(b->HotBevel, cbLoweredSoft);
    EXPECT_EQ(b->HotGradientPercent, 35);
    EXPECT_EQ(b->HotGradientData, "255;255;100;0;0");
    // Five numbers, hence one entry.
    EXPECT_EQ(b->HotGradientArray.size(), 1u);
    EXPECT_EQ(b->HotImagePercent, 25);
    // Both hexadecimal spellings, with $ and with 0x, are read as numbers.
    EXPECT_EQ(b->BorderColor1, 0x0000FF); // "$0000FF"
    EXPECT_EQ(b->BorderColor2, 0x00FF00); // "0x00FF00"
}

TEST_F(OptionsTest, ASectionOfOnlyAParentInheritsAllButShadowColour)
{
    const TsGeneralData *b = Section(*skin_, "BUTTON");
    const TsGeneralData *big = Section(*skin_, "BUTTON_BIG");
    ASSERT_TRUE(b && big);
    EXPECT_EQ(big->ParentClass, "BUTTON");
    // The one exception to inheritance here: BUTTON has 255, yet the child gets 0. A child among
    // the common sections does take its parent's shadow colour, as MergeAddsNewSectionsOnly
    // expects, so the two paths differ.
    EXPECT_EQ(big->ShadowColor, 0);
    EXPECT_EQ(big->Color, b->Color);
    EXPECT_EQ(big->Bevel, b->Bevel);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(big->FontColor[i], b->FontColor[i]);
        EXPECT_EQ(big->HotFontColor[i], b->HotFontColor[i]);
    }
    EXPECT_EQ(big->ShadowBlur, b->ShadowBlur);
    EXPECT_EQ(big->ShadowEnabled, b->ShadowEnabled);
    EXPECT_EQ(big->GradientData, b->GradientData);
    // The parsed array has to follow the inherited text, or the child would carry gradient data
    // without entries to paint from.
    EXPECT_EQ(big->GradientArray.size(), b->GradientArray.size());
    EXPECT_EQ(big->ShowFocus, b->ShowFocus);
    EXPECT_EQ(big->FadingIterations, b->FadingIterations);
    EXPECT_EQ(big->HotColor, b->HotColor);
    EXPECT_EQ(big->HotBevel, b->HotBevel);
    EXPECT_EQ(big->HotGradientData, b->HotGradientData);
    EXPECT_EQ(big->BorderColor1, b->BorderColor1);
    EXPECT_EQ(big->BorderColor2, b->BorderColor2);
}

TEST_F(OptionsTest, MinusOneCountsAsMissingAndTrueIsTheOnlyTruth)
{
    const TsGeneralData *s = Section(*skin_, "SPEEDBUTTON");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->FontColor[1], 8421504); // TCLEFT=-1 takes the parent's
    EXPECT_FALSE(s->ShowFocus);           // "1" is not "TRUE"
    EXPECT_TRUE(Section(*skin_, "BUTTON")->ShowFocus); // "true"
    // The section's own bevel wins over the cbRaisedSoft of its parent BUTTON.
    EXPECT_EQ(s->Bevel, cbLoweredHard);
}

TEST_F(OptionsTest, SystemColoursResolveInColorButStayInHotColor)
{
    const TsGeneralData *s = Section(*skin_, "SPEEDBUTTON");
    ASSERT_TRUE(s);
    // The button face depends on the desktop's colours, so the expected value is computed at run
    // time instead of being written as a number.
    EXPECT_EQ(s->Color, ColorToRGB(clBtnFace));
    // System colours are negative as TColor values, so a value of zero or more shows that the
    // marker is gone.
    EXPECT_GE(s->Color, 0);
    EXPECT_EQ(s->HotColor, -16777201);
}

TEST_F(OptionsTest, MissingKeysTakeTheDefaults)
{
    const TsGeneralData *e = Section(*skin_, "EDIT");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Bevel, cbNone);
    // Among the five font colours only the first has a real default, black. The others stay at -1
    // for "not given".
    EXPECT_EQ(e->FontColor[0], 0);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(e->FontColor[i], -1);
    EXPECT_EQ(e->ShadowBlur, 6);
    EXPECT_EQ(e->ShadowOffset, 3);
    EXPECT_EQ(e->ShadowTransparency, 50);
    // A missing GRADIENTDATA becomes a single blank, while a key that is present but empty stays
    // empty, as HINT shows below. HotGradientData makes no such difference: its default is the
    // empty string.
    EXPECT_EQ(e->GradientData, " ");
    EXPECT_TRUE(e->GradientArray.empty());
    EXPECT_EQ(e->HotGradientData, "");
    EXPECT_EQ(e->FadingIntervalIn, 5);
    EXPECT_EQ(e->FadingIntervalOut, 5);
    EXPECT_EQ(e->FadingIterations, 5);
    // The default is white, not the -1 that marks a missing font colour.
    EXPECT_EQ(e->HotColor, 0xFFFFFF);
    EXPECT_FALSE(e->ShadowEnabled);

    const TsGeneralData *h = Section(*skin_, "HINT");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Color, 0xFFFFFF); // "N/A" is no number
    EXPECT_EQ(h->GradientData, ""); // present but empty
    EXPECT_TRUE(h->GradientArray.empty());
}

TEST_F(OptionsTest, ASectionNamingItselfAsParentEndsItsChain)
{
    const TsGeneralData *s = Section(*skin_, "SELFPARENT");
    ASSERT_TRUE(s);
    // The section's own COLOR is still read. SHADOWBLUR is not found, and following the parent
    // would lead back to the same section for ever, so the search has to stop and give the default
    // 6.
    EXPECT_EQ(s->Color, 255);
    EXPECT_EQ(s->ShadowBlur, 6);
}

TEST(OptionsLocale, VersionReadsWithAPointUnderACommaLocale)
{
    TFormatSettings saved = FormatSettings;
    // FormatSettings is global. The comma is set once around the load, which parses "5.2", and
    // once around GetSkinInfo, which turns the number back into text. It is restored before the
    // checks so that later tests do not inherit it.
    FormatSettings.DecimalSeparator = ',';
    auto m = LoadFolder(TestSkin::Sound(), TestName());
    FormatSettings = saved;
    EXPECT_DOUBLE_EQ(m->SkinData->Version, 5.2);
    FormatSettings.DecimalSeparator = ',';
    const String info = m->GetSkinInfo();
    FormatSettings = saved;
    EXPECT_EQ(info, "5.2");
}

TEST(OptionsBroken, ParentChainsThatComeBackEnd)
{
    TestSkin::Options o = TestSkin::Sound();
    o.Sections.push_back({"CYCLEA", {{"PARENTCLASS", "CYCLEB"}}});
    // -1 counts as missing, so the search for SHADOWBLUR goes on from CYCLEB to CYCLEA and back
    // instead of ending at this key.
    o.Sections.push_back({"CYCLEB", {{"PARENTCLASS", "CYCLEA"}, {"SHADOWBLUR", "-1"}}});
    // The name is in lower case, so this ring closes only if parents are matched regardless of
    // case: RING1, RING2, RING3 and RING1 again.
    o.Sections.push_back({"RING1", {{"PARENTCLASS", "ring2"}}});
    o.Sections.push_back({"RING2", {{"PARENTCLASS", "RING3"}}});
    o.Sections.push_back({"RING3", {{"PARENTCLASS", "RING1"}, {"COLOR", "-1"}}});
    auto m = LoadFolder(o, TestName());
    for (const char *name : {"CYCLEA", "CYCLEB", "RING1", "RING2", "RING3"}) {
        const TsGeneralData *s = Section(*m, name);
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->Color, 0xFFFFFF) << name;
        EXPECT_EQ(s->ShadowBlur, 6) << name;
        // Masks, textures and patterns are looked up through the parents as well, so each of these
        // searches must end on a loop too, with -1 for "not found".
        EXPECT_EQ(m->GetMaskIndex(m->GetSkinIndex(name), name, "BORDERSMASK"), -1) << name;
        EXPECT_EQ(m->GetTextureIndex(m->GetSkinIndex(name), name, "PATTERN"), -1) << name;
        EXPECT_EQ(m->GetPatternIndex(m->GetSkinIndex(name), name, "PATTERN"), -1) << name;
    }
}

TEST(OptionsBroken, BevelsOutsideTheTableCountAsMissing)
{
    TestSkin::Options o = TestSkin::Sound();
    o.Find("SPEEDBUTTON")->Set("BEVEL", "7");
    o.Find("SPEEDBUTTON")->Set("HOTBEVEL", "-3");
    // LONELY has no parent, so a refused bevel has nowhere to fall back to and becomes cbNone.
    // SPEEDBUTTON, with the same kind of bad values, gets BUTTON's bevels instead.
    o.Sections.push_back({"LONELY", {{"BEVEL", "9"}, {"HOTBEVEL", "255"}}});
    auto m = LoadFolder(o, TestName());
    EXPECT_EQ(Section(*m, "SPEEDBUTTON")->Bevel, cbRaisedSoft);     // BUTTON's
    EXPECT_EQ(Section(*m, "SPEEDBUTTON")->HotBevel, cbLoweredSoft); // BUTTON's
    EXPECT_EQ(Section(*m, "LONELY")->Bevel, cbNone);
    EXPECT_EQ(Section(*m, "LONELY")->HotBevel, cbNone);
}

TEST(OptionsBroken, AShadowOffsetThatIsNoNumberFailsTheLoad)
{
    TestSkin::Options o = TestSkin::Sound();
    o.Find("GLOBALINFO")->Set("SHADOW1OFFSET", "three");
    // Text in this global key stops the whole load, whereas "N/A" as a section's COLOR yields the
    // default, and a number out of range counts as missing.
    EXPECT_THROW(LoadFolder(o, TestName()), EConvertError);
}

TEST(CommonSections, LinesLoseBlanksAroundButNotInsideValues)
{
    auto m = NewManager();
    TStringList lines;
    lines.Add(" [ EXTRA ] ");
    lines.Add("  KEY = a value with blanks  ");
    lines.Add("; a comment  stays");
    lines.Add("");
    m->SetCommonSections(&lines);
    // Comments and empty lines are kept, so the line count stays the same and lines can be
    // compared by index.
    ASSERT_EQ(m->CommonSections()->Count(), 4);
    // Blanks inside the brackets go as well as those outside, otherwise the section's name would
    // be " EXTRA ".
    EXPECT_EQ(m->CommonSections()->Strings(0), "[EXTRA]");
    EXPECT_EQ(m->CommonSections()->Strings(1), "KEY=a value with blanks");
    EXPECT_EQ(m->CommonSections()->Strings(2), "; a comment  stays");
    EXPECT_EQ(m->CommonSections()->Strings(3), "");
}

TEST(CommonSections, MergeAddsNewSectionsOnly)
{
    auto m = LoadFolder(TestSkin::Sound(), TestName());
    const std::size_t before = m->GeneralData.size();
    TStringList lines;
    lines.Add("[BUTTON]");
    // BUTTON is already in the skin, so this colour must be ignored: the skin's own section wins
    // as a whole.
    lines.Add("COLOR = 255");
    lines.Add("[EXTRA]");
    lines.Add("SHADOWBLUR = 9");
    lines.Add("[EXTRACHILD]");
    lines.Add("PARENTCLASS = button");
    lines.Add("HOTCOLOR = 65280");
    lines.Add("[EXTRASHAPE]");
    lines.Add("BORDERSMASK = #(0,0,96,40),3,1");
    m->SetCommonSections(&lines); // reloads the skin
    // Four sections were given, but BUTTON existed, so three are added.
    ASSERT_EQ(m->GeneralData.size(), before + 3);
    EXPECT_EQ(Section(*m, "BUTTON")->Color, 12632256);

    const TsGeneralData *extra = Section(*m, "EXTRA");
    ASSERT_TRUE(extra);
    // A common section without a parent records "-1", while BUTTON, which comes from the skin's
    // options, has an empty ParentClass. Code asking whether a section has a parent must expect
    // both.
    EXPECT_EQ(extra->ParentClass, "-1");
    EXPECT_EQ(extra->ShadowBlur, 9);
    EXPECT_EQ(extra->Color, 0xFFFFFF);
    EXPECT_EQ(extra->ShadowOffset, 3);
    EXPECT_EQ(extra->GradientData, " ");
    EXPECT_EQ(extra->FontColor[1], -1);

    const TsGeneralData *child = Section(*m, "EXTRACHILD");
    const TsGeneralData *button = Section(*m, "BUTTON");
    ASSERT_TRUE(child);
    // The text said "button"; the stored name is in capitals.
    EXPECT_EQ(child->ParentClass, "BUTTON");
    EXPECT_EQ(child->HotColor, 65280);
    EXPECT_EQ(child->Color, button->Color);
    EXPECT_EQ(child->ShadowColor, button->ShadowColor);
    EXPECT_EQ(child->GradientData, button->GradientData);
    EXPECT_EQ(child->GradientArray.size(), 2u);
    EXPECT_EQ(child->FontColor[1], 8421504);

    const TsMaskData *shape = Mask(*m, "EXTRASHAPE", "BORDERSMASK");
    ASSERT_TRUE(shape);
    // The four numbers in the brackets of "#(0,0,96,40),3,1" are the rectangle in the master
    // bitmap, and the 3 after them is the image count.
    EXPECT_EQ(shape->R, TRect(0, 0, 96, 40));
    EXPECT_EQ(shape->ImageCount, 3);
}

namespace {

// A number of each integer property outside its range, with what BUTTON (the
// parent of SPEEDBUTTON) gives and what a section without a parent gets.
struct OutOfRange {
    const char *Key;
    const char *Value;
    // A pointer to member, so that one loop can check a different property for each row.
    std::int32_t TsGeneralData::*Field;
    std::int32_t FromButton, Default;
};

// The values lie just outside a range, such as 101 for a percentage, or at the limits of a 32-bit
// integer, some of them in hexadecimal. For TRANSPARENCY, -5 gives BUTTON's 10 to a child and 0 to
// a section without a parent.
const OutOfRange NumbersOutOfRange[] = {
    {"SHADOWBLUR", "2147483647", &TsGeneralData::ShadowBlur, 4, 6},
    {"SHADOWOFFSET", "-2147483648", &TsGeneralData::ShadowOffset, 2, 3},
    {"SHADOWTRANSPARENCY", "101", &TsGeneralData::ShadowTransparency, 40, 50},
    {"TRANSPARENCY", "-5", &TsGeneralData::Transparency, 10, 0},
    {"GRADIENTPERCENT", "2147483647", &TsGeneralData::GradientPercent, 30, 0},
    {"IMAGEPERCENT", "0x7FFFFFFF", &TsGeneralData::ImagePercent, 20, 0},
    {"FADINGINTERVALIN", "100000", &TsGeneralData::FadingIntervalIn, 6, 5},
    {"FADINGINTERVALOUT", "-7", &TsGeneralData::FadingIntervalOut, 7, 5},
    {"FADINGITERATIONS", "2147483647", &TsGeneralData::FadingIterations, 8, 5},
    {"HOTTRANSPARENCY", "1000", &TsGeneralData::HotTransparency, 15, 0},
    {"HOTGRADIENTPERCENT", "-2147483648", &TsGeneralData::HotGradientPercent, 35, 0},
    {"HOTIMAGEPERCENT", "$FFFFFFF", &TsGeneralData::HotImagePercent, 25, 0},
};

} // namespace

// Every number of a section lies in its property's range: outside it the key
// counts as missing, as a bevel outside the table does, in a skin's options
// and in the manager's common sections alike. (A sum of two percentages near
// the integer limit overflowed in the painters.)
TEST(OptionsBroken, NumbersOutsideTheirRangeCountAsMissing)
{
    TestSkin::Options o = TestSkin::Sound();
    // Receives the same bad values as SPEEDBUTTON but has no parent, so it shows the defaults.
    TestSkin::Section lonely{"LONELY", {}};
    for (const OutOfRange &n : NumbersOutOfRange) {
        o.Find("SPEEDBUTTON")->Set(n.Key, n.Value);
        lonely.Keys.emplace_back(n.Key, n.Value);
    }
    o.Sections.push_back(lonely);
    auto m = LoadFolder(o, TestName());
    TStringList common;
    common.Add("[COMMONCHILD]");
    common.Add("PARENTCLASS=BUTTON");
    common.Add("[COMMONLONELY]");
    for (const OutOfRange &n : NumbersOutOfRange) {
        // Index 2 lies right after the header and parent of COMMONCHILD, so the key lands in that
        // section and pushes [COMMONLONELY] down. Add puts the same key at the end, under
        // COMMONLONELY. After the first pass the order is header, parent, key, header, key.
        common.Insert(2, String(n.Key) + "=" + n.Value);
        common.Add(String(n.Key) + "=" + n.Value);
    }
    m->SetCommonSections(&common);
    for (const OutOfRange &n : NumbersOutOfRange) {
        SCOPED_TRACE(n.Key);
        EXPECT_EQ(Section(*m, "SPEEDBUTTON")->*n.Field, n.FromButton);
        EXPECT_EQ(Section(*m, "LONELY")->*n.Field, n.Default);
        EXPECT_EQ(Section(*m, "COMMONCHILD")->*n.Field, n.FromButton);
        EXPECT_EQ(Section(*m, "COMMONLONELY")->*n.Field, n.Default);
    }
}

// The numbers of the global section: a title-button spacing near the integer
// limit overflowed while a skinned form measured its caption buttons, a
// huge shadow offset or blur while a label with effects measured itself.
TEST(OptionsBroken, GlobalNumbersOutsideTheirRangeCountAsMissing)
{
    // Each row sets exactly one of Field and ShadowField and leaves the other null; the check
    // below picks the one that is set.
    struct Case {
        const char *Key, *Value;
        int TsSkinData::*Field;
        int TsShadowData::*ShadowField;
        // For a refused value this is the default: 0 for spacing, offset and transparency, -1 for
        // the blur. The rows with 64 and -64 are inside their ranges and must come through
        // unchanged.
        int Expected;
    } cases[] = {
        {"BISPACE", "2147483647", &TsSkinData::BISpacing, nullptr, 0},
        {"BISPACE", "-1", &TsSkinData::BISpacing, nullptr, 0},
        {"BISPACE", "64", &TsSkinData::BISpacing, nullptr, 64},
        {"SHADOW1OFFSET", "2147483647", nullptr, &TsShadowData::Offset, 0},
        {"SHADOW1OFFSET", "-64", nullptr, &TsShadowData::Offset, -64},
        {"SHADOW1BLUR", "-2147483648", nullptr, &TsShadowData::Blur, -1},
        {"SHADOW1BLUR", "65", nullptr, &TsShadowData::Blur, -1},
        {"SHADOW1BLUR", "64", nullptr, &TsShadowData::Blur, 64},
        {"SHADOW1TRANSPARENCY", "101", nullptr, &TsShadowData::Transparency, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Key) + "=" + c.Value);
        TestSkin::Options o = TestSkin::Sound();
        o.Find("GLOBALINFO")->Set(c.Key, c.Value);
        auto m = LoadFolder(o, TestName());
        // A number out of range must not fail the load, unlike text that is no number.
        ASSERT_TRUE(m->SkinData->Active);
        const TsSkinData &d = *m->SkinData;
        EXPECT_EQ(c.Field ? d.*c.Field : d.Shadow1.*c.ShadowField, c.Expected);
    }
}

// Many common sections, each the parent of the next, merge whole (every
// lookup of a name goes through a table: bench_hostile times 5,000 of them,
// which took 28 s when each lookup walked them all).
TEST(CommonSections, AChainOfManySectionsMerges)
{
    auto m = LoadFolder(TestSkin::Sound(), TestName());
    const std::size_t before = m->GeneralData.size();
    TStringList lines;
    constexpr int Count = 5000;
    for (int i = 0; i < Count; ++i) {
        lines.Add("[COMMON" + std::to_string(i) + "]");
        // The first section hangs on BUTTON and every later one on the section before it, so
        // COMMON4999 is 5,000 steps away from BUTTON.
        lines.Add("PARENTCLASS=" + (i ? "COMMON" + std::to_string(i - 1) : std::string("BUTTON")));
        // The remainder stays between 0 and 59, inside the range of a blur. A larger number would
        // count as missing and be taken from the parent.
        lines.Add("SHADOWBLUR=" + std::to_string(i % 60));
    }
    m->SetCommonSections(&lines);
    ASSERT_EQ(m->GeneralData.size(), before + Count);
    EXPECT_EQ(Section(*m, "COMMON4999")->ParentClass, "COMMON4998");
    // 4999 = 83 * 60 + 19, so the expected blur is 19, while the parent has 18.
    EXPECT_EQ(Section(*m, "COMMON4999")->ShadowBlur, 4999 % 60);
    // No common section gives a colour, so this one has to come down the whole chain.
    EXPECT_EQ(Section(*m, "COMMON4999")->Color, Section(*m, "BUTTON")->Color);
}
