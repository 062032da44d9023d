// The section properties: every road a section's values take (options file,
// itemised stored skin, the writer of options, the form streaming of itemised
// sections, the copy of a property set) carries every property alike, and a
// skin is replaced whole by a load.
#include <gtest/gtest.h>
#include <algorithm>
#include "FormReader.h"
#include "SkinFixture.h"
#include "SysUtils.h"

using namespace SkinFixture;

namespace {

// A value of property P unlike its default, different for each N where the
// property's range allows.
void SetUnlikeDefault(TsSkinGeneral &G, const TsSectionProperty &P, int N)
{
    switch (P.Kind) {
    case spParent: G.*std::get<String TsSkinGeneral::*>(P.Item) = "NOSUCHPARENT"; break;
    case spInteger: {
        int v = std::clamp(100 + N, P.Min, P.Max);
        if (v == P.Default)
            v = v == P.Min ? v + 1 : P.Min;
        G.*std::get<std::int32_t TsSkinGeneral::*>(P.Item) = v;
        break;
    }
    case spColour: G.*std::get<std::int32_t TsSkinGeneral::*>(P.Item) = 100 + N; break;
    case spBevel: G.*std::get<TsControlBevel TsSkinGeneral::*>(P.Item) = cbLoweredHard; break;
    case spBoolean: G.*std::get<bool TsSkinGeneral::*>(P.Item) = true; break;
    case spGradient:
        G.*std::get<String TsSkinGeneral::*>(P.Item) = IntToStr(N) + ";" + IntToStr(2 * N) + ";50;0;0";
        break;
    case spFontColours:
        G.*std::get<String TsSkinGeneral::*>(P.Item) = IntToStr(N) + " 1 2 3 " + IntToStr(N + 4);
        break;
    }
}

// Property P of an itemised section, as text.
String ItemText(const TsSkinGeneral &G, const TsSectionProperty &P)
{
    return std::visit(
        [&](auto Member) -> String {
            const auto &v = G.*Member;
            using V = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<V, String>)
                return v;
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<V, TsControlBevel> || std::is_same_v<V, std::int32_t>)
                return IntToStr(int(v));
            else
                return "?";
        },
        P.Item);
}

// Property P of a section record, as text (gradients with their parse).
String RecordText(const TsGeneralData &D, const TsSectionProperty &P)
{
    String s = std::visit(
        [&](auto Member) -> String {
            const auto &v = D.*Member;
            using V = std::remove_cvref_t<decltype(v)>;
            if constexpr (std::is_same_v<V, String> || std::is_same_v<V, TsSharedText>)
                return String(v);
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<V, TsControlBevel> || std::is_same_v<V, std::int32_t>)
                return IntToStr(int(v));
            else {
                String t;
                for (TColor c : v)
                    t += IntToStr(c) + " ";
                return t;
            }
        },
        P.Record);
    if (P.Parsed)
        for (const TsGradPie &pie : D.*P.Parsed)
            s += "|" + IntToStr(pie.Color1) + "," + IntToStr(pie.Color2) + "," + IntToStr(pie.Percent);
    return s;
}

TsStoredSkin *AddItemised(TsSkinManager &M, const String &Name)
{
    auto *s = static_cast<TsStoredSkin *>(M.InternalSkins()->Add());
    s->SetName(Name);
    auto *g = static_cast<TsSkinGeneral *>(s->GeneralData()->Add());
    g->SetClassName("BUTTON");
    g->SetName("BUTTON");
    int n = 1;
    for (const TsSectionProperty &p : SectionProperties())
        SetUnlikeDefault(*g, p, n++);
    return s;
}

// The root component that a form would be.
class TSectionHost : public TComponent {
public:
    DECLARE_CLASSNAME(TSectionHost)
    using TComponent::TComponent;
};
const auto sectionHostClass = RegisterClassInfo<TSectionHost, TComponent>("TSectionHost");

} // namespace

TEST(SectionProperties, WrittenAndItemisedSectionsReadAlike)
{
    // The itemised section read straight, and written as options and read by
    // the options reader, give the same record, property by property.
    auto items = NewManager();
    items->SetSkinDirectory(TestSkin::ScratchDir(TestName() + "-none"));
    AddItemised(*items, "Items");
    items->SetSkinName("Items");
    ASSERT_TRUE(items->SkinData->Active);
    ASSERT_EQ(items->GeneralData.size(), 1u);

    TMemIniFile ini("");
    items->SaveToIni(0, &ini);
    TStringList lines;
    ini.GetStrings(&lines);
    const std::string dir = TestSkin::ScratchDir(TestName());
    TestSkin::WriteFolder(dir + "\\Written", {{"Options.dat", lines.Text()}});
    auto written = NewManager();
    written->SetSkinDirectory(dir);
    written->SetSkinName("Written");
    ASSERT_TRUE(written->SkinData->Active);
    const TsGeneralData *read = Section(*written, "BUTTON");
    ASSERT_TRUE(read);
    for (const TsSectionProperty &p : SectionProperties()) {
        if (!p.Keys[0]) // never written
            continue;
        EXPECT_EQ(RecordText(*read, p), RecordText(items->GeneralData[0], p)) << p.Name;
        EXPECT_NE(RecordText(*read, p), RecordText(TsGeneralData(), p)) << p.Name;
    }
}

// The keys of the properties are read in any case; a key of another length,
// or of the same length and first and last letters as a property's, is none.
TEST(SectionProperties, PropertyKeysAreReadInAnyCaseAndNoOtherKeyIsOne)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    TestSkin::WriteFolder(dir + "\\Cased", {{"Options.dat", "[BUTTON]\r\ncolor=255\r\nFontColor=1\r\ntcLeft=2\r\n"
                                                             "hotTCbottom=3\r\nShadowBlurs=9\r\nShadowBlur=4\r\n"
                                                             "TransparenOy=70\r\ntransparencY=20\r\nHOTbevel=2\r\n"
                                                             // one letter off: at the start of a short key,
                                                             // in the middle of a long one
                                                             "XCRIGHT=5\r\ntcRight=6\r\nHOTGRADIXNTPERCENT=40\r\n"
                                                             "hotGradientPercent=30\r\n"}});
    auto m = NewManager();
    m->SetSkinDirectory(dir);
    m->SetSkinName("Cased");
    ASSERT_TRUE(m->SkinData->Active);
    const TsGeneralData *g = Section(*m, "BUTTON");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->Color, 255);
    EXPECT_EQ(g->FontColor[0], 1);
    EXPECT_EQ(g->FontColor[1], 2);
    EXPECT_EQ(g->HotFontColor[4], 3);
    EXPECT_EQ(g->ShadowBlur, 4);
    EXPECT_EQ(g->Transparency, 20);
    EXPECT_EQ(g->HotBevel, cbLoweredSoft);
    EXPECT_EQ(g->FontColor[3], 6);
    EXPECT_EQ(g->HotGradientPercent, 30);
}

TEST(SectionProperties, ItemisedSectionsCopyAndStreamEveryProperty)
{
    auto m = NewManager();
    TsStoredSkin *from = AddItemised(*m, "From");
    auto *to = static_cast<TsStoredSkin *>(m->InternalSkins()->Add());
    to->SetGeneralData(from->GeneralData());
    const TsSkinGeneral &source = *from->GeneralData()->GetItem(0);
    for (const TsSectionProperty &p : SectionProperties())
        EXPECT_EQ(ItemText(*to->GeneralData()->GetItem(0), p), ItemText(source, p)) << p.Name;

    // Written into a form description and read back.
    TSectionHost host(nullptr);
    auto *manager = new TsSkinManager(&host);
    manager->SetName("Manager");
    manager->SetActive(false);
    AddItemised(*manager, "Streamed");
    const String text = WriteComponentText(&host);
    TSectionHost again(nullptr);
    ReadComponentText(&again, text);
    auto *back = dynamic_cast<TsSkinManager *>(again.FindComponent("Manager"));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->InternalSkins()->Count(), 1);
    const TsSkinGeneral &streamed = *back->InternalSkins()->GetItem(0)->GeneralData()->GetItem(0);
    EXPECT_EQ(streamed.SectionName(), "BUTTON");
    EXPECT_EQ(streamed.Name(), "BUTTON");
    for (const TsSectionProperty &p : SectionProperties())
        EXPECT_EQ(ItemText(streamed, p), ItemText(source, p)) << p.Name;
}

TEST(LoadedSkin, ALoadThatFailsLeavesTheSkinBeforeItWhole)
{
    TestSkin::Options broken = TestSkin::Sound();
    broken.Find("GLOBALINFO")->Set("SHADOW1OFFSET", "three");
    const std::string dir = TestSkin::ScratchDir(TestName());
    TestSkin::WriteFolder(dir + "\\Broken", TestSkin::Files(broken));
    TestSkin::WriteFolder(dir + "\\Test", TestSkin::Files(TestSkin::Sound()));
    auto m = NewManager();
    m->SetSkinDirectory(dir);
    m->SetSkinName("Test");
    ASSERT_TRUE(m->SkinData->Active);
    const std::size_t sections = m->GeneralData.size(), images = m->Masks.size(), patterns = m->Patterns.size();
    const TBitmap *master = m->MasterBitmap.get();

    EXPECT_THROW(m->SetSkinName("Broken"), EConvertError);
    // Not half read: the old skin stands as it was and stays in force.
    EXPECT_TRUE(m->SkinData->Active);
    EXPECT_EQ(m->SkinName(), "Test");
    EXPECT_EQ(m->GeneralData.size(), sections);
    EXPECT_EQ(m->Masks.size(), images);
    EXPECT_EQ(m->Patterns.size(), patterns);
    EXPECT_EQ(m->MasterBitmap.get(), master);
    EXPECT_EQ(m->SkinData->Author, "Test author");

    m->SetSkinName("Test");
    EXPECT_TRUE(m->SkinData->Active);
}
