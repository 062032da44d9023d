// Index lookups by name, with parent sections, the size helpers, the colour
// getters and the constant indexes.
#include <gtest/gtest.h>
#include "SkinFixture.h"

using namespace SkinFixture;

namespace {

// The tests of this suite only query skin_; none of them loads, replaces or unloads a skin. Tests
// that need to do so use TEST and a manager of their own, and new ones should do the same.
class LookupTest : public SharedSkinSuite<LookupTest> {
public:
    static constexpr const char *Scratch = "lookups";
};

// The section and key of the image at Index, "-" for none.
std::string Named(const TsSkinManager &M, int Index)
{
    // The test must come before the cast: -1 as size_t is a huge number, and at() would throw. An
    // index past the end still throws, which fails the test instead of reading foreign memory.
    if (Index < 0)
        return "-";
    const TsMaskData &k = M.Masks.at(std::size_t(Index));
    return k.SectionName + "/" + k.PropertyName;
}

} // namespace

// A name in the wrong case, an empty name and an unknown name all give -1; there is no error and
// no nearest match.
TEST_F(LookupTest, SectionNamesCompareExactly)
{
    EXPECT_GE(skin_->GetSkinIndex("BUTTON"), 0);
    EXPECT_EQ(skin_->GetSkinIndex("button"), -1);
    EXPECT_EQ(skin_->GetSkinIndex(""), -1);
    EXPECT_EQ(skin_->GetSkinIndex("NOSUCH"), -1);
}

// Uses hand-made skins with no files behind them. First only the section list has equal names,
// then the images have them too, so each search is checked for stopping at its first hit.
TEST(Lookup, TheFirstOfTwoEqualEntriesWins)
{
    auto m = NewManager();
    TsLoadedSkin skin;
    skin.GeneralData.resize(3);
    skin.GeneralData[0].SectionName = "A";
    skin.GeneralData[1].SectionName = "TWICE";
    skin.GeneralData[2].SectionName = "TWICE";
    m->ReplaceSkin(std::move(skin));
    EXPECT_EQ(m->GetSkinIndex("TWICE"), 1);
    // ReplaceSkin was given the old object by move, so it is assigned afresh before being filled
    // again; what a moved-from object still holds is not to be relied on.
    skin = TsLoadedSkin();
    skin.GeneralData.resize(3);
    skin.GeneralData[0].SectionName = "A";
    skin.GeneralData[1].SectionName = "TWICE";
    skin.GeneralData[2].SectionName = "TWICE";
    skin.Masks.resize(2);
    // Both images get the same section and property, so the position alone tells them apart: 0 is
    // the first, 1 would mean the search ran on to the last.
    for (TsMaskData &k : skin.Masks) {
        k.SectionName = "TWICE";
        k.PropertyName = "BORDERSMASK";
    }
    m->ReplaceSkin(std::move(skin));
    EXPECT_EQ(m->GetMaskIndex("TWICE", "BORDERSMASK"), 0);
    // The lookup that takes a section index must agree with the one by name. Index 1 is the first
    // "TWICE" section.
    EXPECT_EQ(m->GetMaskIndex(1, "TWICE", "BORDERSMASK"), 0);
}

// The lookup with a section index may go on to the parent section, the one by name alone may not.
// The rows also fix what ends a search with -1: an index below zero or past the end, even if the
// section name exists, and an empty section name, even if the index is good.
TEST_F(LookupTest, MaskLookupsWithAndWithoutParents)
{
    const int button = skin_->GetSkinIndex("BUTTON");
    const int speed = skin_->GetSkinIndex("SPEEDBUTTON");
    // This section is its own parent. The lookup has to give up with -1 here; following the parent
    // without a check would never end.
    const int self = skin_->GetSkinIndex("SELFPARENT");
    struct Case {
        int SkinIndex;
        const char *Section, *Prop, *Found;
    } cases[] = {
        {-1, "BUTTON", "BORDERSMASK", "-"},
        {button, "", "BORDERSMASK", "-"},
        {button, "BUTTON", "BORDERSMASK", "BUTTON/BORDERSMASK"},
        {speed, "SPEEDBUTTON", "BORDERSMASK", "BUTTON/BORDERSMASK"}, // from the parent
        {speed, "SPEEDBUTTON", "PATTERN", "SPEEDBUTTON/PATTERN"},    // its own, a border
        {self, "SELFPARENT", "BORDERSMASK", "-"},                    // names itself
        {int(skin_->GeneralData.size()) + 5, "BUTTON_BIG", "BORDERSMASK", "-"},
    };
    // Comparing names instead of numbers shows which section the image came from, and keeps the
    // rows valid if the test skin gains images.
    for (const Case &c : cases)
        EXPECT_EQ(Named(*skin_, skin_->GetMaskIndex(c.SkinIndex, c.Section, c.Prop)), c.Found)
            << c.SkinIndex << " " << c.Section << " " << c.Prop;
    EXPECT_EQ(Named(*skin_, skin_->GetMaskIndex("BUTTON", "BORDERSMASK")), "BUTTON/BORDERSMASK");
    EXPECT_EQ(skin_->GetMaskIndex("SPEEDBUTTON", "BORDERSMASK"), -1); // no parents by name
    EXPECT_EQ(skin_->GetMaskIndex("", "BORDERSMASK"), -1);
}

TEST_F(LookupTest, TextureLookupSkipsBordersAndTakesTheParentsTexture)
{
    const int speed = skin_->GetSkinIndex("SPEEDBUTTON");
    // The section's own PATTERN is a border image, which GetMaskIndex accepts in the test above.
    // GetTextureIndex passes over it and goes to the parent, so the same arguments give two
    // different images.
    EXPECT_EQ(Named(*skin_, skin_->GetTextureIndex(speed, "SPEEDBUTTON", "PATTERN")), "BUTTON/PATTERN");
    EXPECT_EQ(skin_->GetTextureIndex(-1, "BUTTON", "PATTERN"), -1);
    const int form = skin_->GetSkinIndex("FORM");
    // Checked as a plain number because Named reads Masks and can't be used for a pattern index.
    EXPECT_EQ(skin_->GetPatternIndex(form, "FORM", "PATTERN"), 0);
    EXPECT_EQ(skin_->GetPatternIndex(form, "FORM", "HOTPATTERN"), -1);
    EXPECT_EQ(skin_->GetPatternIndex(-1, "FORM", "PATTERN"), -1);
}

TEST_F(LookupTest, ValidityTests)
{
    // Valid indexes run from 0 to n - 1, so n itself is the first bad one. The same rule holds for
    // images, with the size of Masks as the limit.
    const int n = int(skin_->GeneralData.size());
    EXPECT_TRUE(skin_->IsValidSkinIndex(0));
    EXPECT_TRUE(skin_->IsValidSkinIndex(n - 1));
    EXPECT_FALSE(skin_->IsValidSkinIndex(n));
    EXPECT_FALSE(skin_->IsValidSkinIndex(-1));
    EXPECT_TRUE(skin_->IsValidImgIndex(0));
    EXPECT_FALSE(skin_->IsValidImgIndex(int(skin_->Masks.size())));
    EXPECT_FALSE(skin_->IsValidImgIndex(-1));
}

TEST_F(LookupTest, SizesOfOneState)
{
    const int button = skin_->GetMaskIndex("BUTTON", "BORDERSMASK");
    // The size is that of a single state, not of the whole image. The four border widths below are
    // all different, so a getter that returned the wrong side would be noticed.
    EXPECT_EQ(skin_->MaskSize(button), TSize(32, 20));
    EXPECT_EQ(skin_->MaskWidthLeft(button), 4);
    EXPECT_EQ(skin_->MaskWidthTop(button), 5);
    EXPECT_EQ(skin_->MaskWidthRight(button), 6);
    EXPECT_EQ(skin_->MaskWidthBottom(button), 7);
    const int own = skin_->GetMaskIndex("CHECKBOX", "GLYPHMASK");
    // The bitmap behind this glyph is therefore 48 by 16: 48 / 3 = 16 and 16 / 2 = 8.
    EXPECT_EQ(skin_->MaskSize(own), TSize(16, 8)); // own bitmaps: a third by a half
    // A bad index gives zero sizes from the helpers, both below the range and, in the next line,
    // just past it. Callers may pass on a failed lookup without testing it first.
    EXPECT_EQ(skin_->MaskSize(-1), TSize(0, 0));
    EXPECT_EQ(skin_->MaskWidthLeft(int(skin_->Masks.size())), 0);
}

// A border width of 0 means that none was given, and the helpers then work one out from the image.
// The images are made by hand so that the numbers are easy to follow.
TEST(Lookup, WidthFallsBackToAThirdOfAState)
{
    auto m = NewManager();
    // A skin of one image with the given border width and state count.
    auto oneImage = [&](int BorderWidth, int ImageCount) {
        TsLoadedSkin skin;
        // k refers into skin.Masks, so it has to be filled completely before the skin is moved
        // into the manager.
        TsMaskData &k = skin.Masks.emplace_back();
        k.R = TRect(0, 0, 90, 60);
        k.ImageCount = ImageCount;
        k.MaskType = 1;
        k.BorderWidth = BorderWidth;
        m->ReplaceSkin(std::move(skin));
    };
    oneImage(0, 3);
    // 90 pixels over 3 states are 30 for each state, and a third of that is 10.
    EXPECT_EQ(m->MaskWidthLeft(0), 10);
    EXPECT_EQ(m->MaskWidthRight(0), 10);
    EXPECT_EQ(m->MaskWidthTop(0), 10);
    oneImage(4, 3);
    // A given width is taken as it is, with no division.
    EXPECT_EQ(m->MaskWidthLeft(0), 4);
    // a count of 0 is repaired in the image before dividing
    oneImage(0, 0);
    // The count of 0 becomes 1, so one state is the full 90 pixels and a third of it is 30.
    // Without the repair this would divide by zero.
    EXPECT_EQ(m->MaskWidthLeft(0), 30);
    // The repaired count is written back to the stored image, so a width getter can change the
    // skin data.
    EXPECT_EQ(m->Masks[0].ImageCount, 1);
}

TEST_F(LookupTest, ColourGetters)
{
    EXPECT_EQ(skin_->GetGlobalColor(), 13160660);
    EXPECT_EQ(skin_->GetGlobalFontColor(), 1118481);
    EXPECT_EQ(skin_->GetActiveEditColor(), 16777215);
    EXPECT_EQ(skin_->GetActiveEditFontColor(), 255);
    EXPECT_EQ(skin_->GetHighLightColor(), 8388608);
    // a white hot font colour is not taken
    EXPECT_EQ(skin_->GetHighLightFontColor(), clHighlightText);
}

// A skin may lack this section and still load. The colour getters then have fallbacks: system
// colours for the backgrounds and 0xFF00FF for the fonts.
TEST(Lookup, ASkinWithoutGlobalInfo)
{
    TestSkin::Options o = TestSkin::Sound();
    o.Remove("GLOBALINFO");
    auto m = LoadFolder(o, TestName());
    // Without a loaded skin the values below could be mere defaults of an empty manager and would
    // prove nothing about the missing section.
    ASSERT_TRUE(m->SkinData->Active);
    EXPECT_EQ(m->GlobalInfoIndex, -1);
    EXPECT_EQ(m->GetGlobalColor(), ColorToRGB(clBtnFace));
    EXPECT_EQ(m->GetGlobalFontColor(), 0xFF00FF);
    EXPECT_EQ(m->GetActiveEditColor(), ColorToRGB(clWindow));
    EXPECT_EQ(m->GetActiveEditFontColor(), 0xFF00FF);
    // These nine images are looked up in GLOBALINFO, as the table in ConstantIndexes shows, so
    // they all vanish with it.
    for (short i : {m->CheckBoxChecked, m->CheckBoxUnchecked, m->CheckBoxGrayed, m->RadioButtonChecked,
                    m->RadioButtonUnchecked, m->RadioButtonGrayed, m->SmallBoxChecked, m->SmallBoxUnchecked,
                    m->SmallBoxGrayed})
        EXPECT_EQ(i, -1);
}

TEST(Lookup, ConstantIndexesOfAManagerWithoutSkinAreNone)
{
    auto m = NewManager();
    // A braced list in a range loop needs one element type, so an index declared with another type
    // can't simply be added here.
    for (short i : {m->GlobalInfoIndex, m->TabTopIndex, m->TabTopMask, m->ScrollBtnTopIndex, m->ScrollBtnTopMask,
                    m->ScrollBtnTopGlyph, m->ScrollSliderVIndex, m->ScrollBar1HIndex, m->ScrollBar2VHotTexture,
                    m->CheckBoxChecked, m->RadioButtonGrayed, m->SmallBoxGrayed})
        EXPECT_EQ(i, -1);
    EXPECT_EQ(m->ComboBtnIndex, -1);
    EXPECT_EQ(m->ComboBtnBorder, -1);
    EXPECT_EQ(m->ComboBtnTexture, -1);
    EXPECT_EQ(m->ComboBtnHotTexture, -1);
    EXPECT_EQ(m->ComboGlyph, -1);
}

TEST_F(LookupTest, ConstantIndexes)
{
    const TsSkinManager &m = *skin_;
    // Found names the section that really supplied the image, which makes the parent fallback
    // visible. The bottom tab takes its mask from TABTOP, the right one from TABLEFT, and the
    // second scroll bars take theirs from the first. The bottom scroll button has a glyph of its
    // own, and "-" marks an image that neither the section nor a parent has.
    struct Case {
        const char *Name;
        int Index;
        const char *Found;
    } masks[] = {
        {"CheckBoxChecked", m.CheckBoxChecked, "GLOBALINFO/BOXCHECKED"},
        {"CheckBoxUnchecked", m.CheckBoxUnchecked, "GLOBALINFO/BOXUNCHECKED"},
        {"CheckBoxGrayed", m.CheckBoxGrayed, "GLOBALINFO/BOXGRAYED"},
        {"RadioButtonChecked", m.RadioButtonChecked, "GLOBALINFO/RADIOCHECKED"},
        {"RadioButtonUnchecked", m.RadioButtonUnchecked, "GLOBALINFO/RADIOUNCHECKED"},
        {"RadioButtonGrayed", m.RadioButtonGrayed, "GLOBALINFO/RADIOGRAYED"},
        {"SmallBoxChecked", m.SmallBoxChecked, "GLOBALINFO/SMALLCHECKED"},
        {"SmallBoxUnchecked", m.SmallBoxUnchecked, "GLOBALINFO/SMALLUNCHECKED"},
        {"SmallBoxGrayed", m.SmallBoxGrayed, "GLOBALINFO/SMALLGRAYED"},
        {"ComboBtnBorder", m.ComboBtnBorder, "COMBOBTN/BORDERSMASK"},
        {"ComboBtnTexture", m.ComboBtnTexture, "COMBOBTN/PATTERN"},
        {"ComboBtnHotTexture", m.ComboBtnHotTexture, "COMBOBTN/HOTPATTERN"},
        {"ComboGlyph", m.ComboGlyph, "COMBOBOX/GLYPHMASK"},
        {"TabTopMask", m.TabTopMask, "TABTOP/BORDERSMASK"},
        {"TabBottomMask", m.TabBottomMask, "TABTOP/BORDERSMASK"},
        {"TabLeftMask", m.TabLeftMask, "TABLEFT/BORDERSMASK"},
        {"TabRightMask", m.TabRightMask, "TABLEFT/BORDERSMASK"},
        {"ScrollBtnTopMask", m.ScrollBtnTopMask, "SCROLLBTNTOP/BORDERSMASK"},
        {"ScrollBtnBottomMask", m.ScrollBtnBottomMask, "SCROLLBTNTOP/BORDERSMASK"},
        {"ScrollBtnLeftMask", m.ScrollBtnLeftMask, "SCROLLBTNTOP/BORDERSMASK"},
        {"ScrollBtnRightMask", m.ScrollBtnRightMask, "SCROLLBTNTOP/BORDERSMASK"},
        {"ScrollBtnTopTexture", m.ScrollBtnTopTexture, "SCROLLBTNTOP/PATTERN"},
        {"ScrollBtnRightTexture", m.ScrollBtnRightTexture, "SCROLLBTNTOP/PATTERN"},
        {"ScrollBtnTopHotTexture", m.ScrollBtnTopHotTexture, "SCROLLBTNTOP/HOTPATTERN"},
        {"ScrollBtnLeftHotTexture", m.ScrollBtnLeftHotTexture, "SCROLLBTNTOP/HOTPATTERN"},
        {"ScrollBtnTopGlyph", m.ScrollBtnTopGlyph, "SCROLLBTNTOP/GLYPHMASK"},
        {"ScrollBtnBottomGlyph", m.ScrollBtnBottomGlyph, "SCROLLBTNBOTTOM/GLYPHMASK"},
        {"ScrollBtnLeftGlyph", m.ScrollBtnLeftGlyph, "SCROLLBTNTOP/GLYPHMASK"},
        {"ScrollSliderVMask", m.ScrollSliderVMask, "SCROLLSLIDERV/BORDERSMASK"},
        {"ScrollSliderHMask", m.ScrollSliderHMask, "SCROLLSLIDERV/BORDERSMASK"},
        {"ScrollSliderVGlyph", m.ScrollSliderVGlyph, "SCROLLSLIDERV/GLYPHMASK"},
        {"ScrollSliderHGlyph", m.ScrollSliderHGlyph, "SCROLLSLIDERV/GLYPHMASK"},
        {"ScrollSliderHTexture", m.ScrollSliderHTexture, "SCROLLSLIDERV/PATTERN"},
        {"ScrollSliderVHotTexture", m.ScrollSliderVHotTexture, "SCROLLSLIDERV/HOTPATTERN"},
        {"ScrollBar1HMask", m.ScrollBar1HMask, "SCROLLBAR1H/BORDERSMASK"},
        {"ScrollBar1VMask", m.ScrollBar1VMask, "SCROLLBAR1V/BORDERSMASK"},
        {"ScrollBar2HMask", m.ScrollBar2HMask, "SCROLLBAR1H/BORDERSMASK"},
        {"ScrollBar2VMask", m.ScrollBar2VMask, "SCROLLBAR1V/BORDERSMASK"},
        {"ScrollBar1HTexture", m.ScrollBar1HTexture, "SCROLLBAR1H/PATTERN"},
        {"ScrollBar2HHotTexture", m.ScrollBar2HHotTexture, "SCROLLBAR1H/HOTPATTERN"},
        {"ScrollBar1VTexture", m.ScrollBar1VTexture, "-"},
    };
    for (const Case &c : masks)
        EXPECT_EQ(Named(m, c.Index), c.Found) << c.Name;
    // Section indexes do not fall back as the images do: TabBottomIndex is TABBOTTOM itself,
    // although its mask comes from TABTOP. Code that needs the section's own data can therefore
    // rely on the index.
    struct SectionCase {
        const char *Name;
        int Index;
    } sections[] = {
        {"GLOBALINFO", m.GlobalInfoIndex},       {"TABTOP", m.TabTopIndex},
        {"TABBOTTOM", m.TabBottomIndex},         {"TABLEFT", m.TabLeftIndex},
        {"TABRIGHT", m.TabRightIndex},           {"SCROLLBTNTOP", m.ScrollBtnTopIndex},
        {"SCROLLBTNBOTTOM", m.ScrollBtnBottomIndex}, {"SCROLLBTNLEFT", m.ScrollBtnLeftIndex},
        {"SCROLLBTNRIGHT", m.ScrollBtnRightIndex}, {"SCROLLSLIDERV", m.ScrollSliderVIndex},
        {"SCROLLSLIDERH", m.ScrollSliderHIndex}, {"SCROLLBAR1H", m.ScrollBar1HIndex},
        {"SCROLLBAR1V", m.ScrollBar1VIndex},     {"SCROLLBAR2H", m.ScrollBar2HIndex},
        {"SCROLLBAR2V", m.ScrollBar2VIndex},     {"COMBOBTN", m.ComboBtnIndex},
    };
    for (const SectionCase &c : sections) {
        // Has to stop the test, because -1 would be used as a subscript in the next line.
        ASSERT_GE(c.Index, 0) << c.Name;
        EXPECT_EQ(m.GeneralData[std::size_t(c.Index)].SectionName, c.Name);
    }
}

// The constant indexes are kept in the manager between loads, so one left over from the old skin
// would point at a wrong image in the new one. The test goes from a full skin to a smaller one and
// then to none.
TEST(Lookup, ConstantIndexesFollowTheNewSkin)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    TestSkin::WriteFolder(dir + "\\Full", TestSkin::Files(TestSkin::Sound()));
    TestSkin::Options o = TestSkin::Sound();
    // This also takes away the images that other sections inherit from it, which is why
    // ScrollBtnLeftMask is expected to be -1 below.
    o.Remove("SCROLLBTNTOP");
    TestSkin::WriteFolder(dir + "\\Less", TestSkin::Files(o));
    auto m = NewManager();
    m->SetSkinDirectory(dir);
    m->SetSkinName("Full");
    // Makes sure that the index was set before, so that the -1 after the second load is a real
    // change.
    ASSERT_GE(m->ScrollBtnTopGlyph, 0);
    m->SetSkinName("Less");
    for (short i : {m->ScrollBtnTopIndex, m->ScrollBtnTopMask, m->ScrollBtnTopTexture, m->ScrollBtnTopHotTexture,
                    m->ScrollBtnTopGlyph, m->ScrollBtnLeftMask})
        EXPECT_EQ(i, -1);
    EXPECT_GE(m->ScrollBtnBottomGlyph, 0); // its own
    m->SetActive(false);
    EXPECT_EQ(m->ScrollBtnBottomGlyph, -1);
    EXPECT_EQ(m->GlobalInfoIndex, -1);
}
