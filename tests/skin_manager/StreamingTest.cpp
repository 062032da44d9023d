// A manager with stored skins read from and written to a form description:
// each stored skin's "Data" carries exactly the bytes of a packed skin.
#include <gtest/gtest.h>
#include "StreamBytes.h"
#include "FormReader.h"
#include "SkinFixture.h"

using namespace SkinFixture;

namespace {

// The root component that a form would be.
class TSkinHost : public TComponent {
public:
    DECLARE_CLASSNAME(TSkinHost)
    using TComponent::TComponent;
};
// Runs while the program's globals are initialised, so the name used in the description's first
// line is registered before a test body reads it.
const auto skinHostClass = RegisterClassInfo<TSkinHost, TComponent>("TSkinHost");

// Puts Packed into the second item as hex and leaves the first item empty, so one text covers a
// stored skin with bytes and one without. SkinName picks the second item by its name, so the two
// 'One' strings must stay equal.
std::string Description(const std::string &Packed)
{
    return "object Host: TSkinHost\n"
           "  object Manager: TsSkinManager\n"
           "    InternalSkins = <\n"
           "      item\n"
           "        Name = 'Empty'\n"
           "        Data = {}\n"
           "      end\n"
           "      item\n"
           "        Name = 'One'\n"
           "        Shadow1Blur = 4\n"
           "        Data = {" +
           TestSkin::FormHex(Packed) +
           "}\n"
           "      end>\n"
           "    SkinDirectory = 'c:\\NoSuchFolder'\n"
           "    SkinName = 'One'\n"
           "    AnimEffects.Buttons.Events = [beMouseEnter]\n"
           "    AnimEffects.DialogShow.Time = 250\n"
           "    MenuSupport.UseExtraLine = True\n"
           "  end\n"
           "end\n";
}

// Reading a default manager's button events changes the global set: put it back.
class Streaming : public testing::Test {
protected:
    // Runs after each test of this fixture, even one left early by a failed ASSERT, so the change
    // can't reach later tests.
    void TearDown() override { GlobalAnimateEvents = saved_; }

private:
    // The test framework builds a new fixture object for each test, so this holds the value from
    // just before the test body.
    TekAnimatEvents saved_ = GlobalAnimateEvents;
};

} // namespace

TEST_F(Streaming, StoredSkinsReadFromAFormKeepTheirExactBytes)
{
    const std::string packed = TestSkin::Pack(TestSkin::Files(TestSkin::Sound()));
    TSkinHost host(nullptr);
    ReadComponentText(&host, Description(packed));
    auto *m = dynamic_cast<TsSkinManager *>(host.FindComponent("Manager"));
    ASSERT_TRUE(m);
    ASSERT_EQ(m->InternalSkins()->Count(), 2);
    EXPECT_EQ(m->InternalSkins()->GetItem(0)->PackedData()->Size(), 0);
    EXPECT_EQ(Bytes(m->InternalSkins()->GetItem(1)->PackedData()), packed);
    // The options inside the packed bytes say SHADOW1BLUR=5, so 4 shows that the item's own
    // property from the form text is kept.
    EXPECT_EQ(m->InternalSkins()->GetItem(1)->Shadow1.Blur, 4);
    // the skin name came after the stored skins: the stored skin is loaded
    EXPECT_EQ(m->SkinName(), "One");
    EXPECT_TRUE(m->SkinData->Active);
    EXPECT_TRUE(m->IsPacked);
    // This text occurs only in the packed options, so it shows that the bytes were unpacked and
    // parsed, not just stored.
    EXPECT_EQ(m->SkinData->Author, "Test author");
    EXPECT_EQ(m->AnimEffects()->DialogShow()->Time(), 250);
    EXPECT_EQ(m->AnimEffects()->Buttons()->Events(), TekBtnEvents{beMouseEnter});
    EXPECT_TRUE(m->MenuSupport()->UseExtraLine());
    EXPECT_EQ(m->MenuSupport()->IcoLineSkin(), "ICOLINE"); // Loaded
}

TEST_F(Streaming, WrittenDataReadsBackToTheSameBytes)
{
    const std::string packed = TestSkin::Pack(TestSkin::Files(TestSkin::Sound()));
    std::string written;
    {
        // The inner scope destroys this host before the second read, so the second manager can't
        // borrow objects from the first.
        TSkinHost host(nullptr);
        ReadComponentText(&host, Description(packed));
        written = WriteComponentText(&host);
    }
    // an empty Data is written too, and the defaults of a stored skin are not
    EXPECT_NE(written.find("Data = {}"), std::string::npos) << written.substr(0, 600);
    EXPECT_EQ(written.find("BorderColor"), std::string::npos);
    EXPECT_EQ(written.find("Shadow1Blur = -1"), std::string::npos);

    TSkinHost again(nullptr);
    ReadComponentText(&again, written);
    auto *m = dynamic_cast<TsSkinManager *>(again.FindComponent("Manager"));
    ASSERT_TRUE(m);
    ASSERT_EQ(m->InternalSkins()->Count(), 2);
    EXPECT_EQ(m->InternalSkins()->GetItem(0)->PackedData()->Size(), 0);
    EXPECT_EQ(Bytes(m->InternalSkins()->GetItem(1)->PackedData()), packed);
    EXPECT_TRUE(m->SkinData->Active);
}

// Builds the stored skin through calls instead of a form text, then hands the collection to a
// second manager. Name, bytes and the nested section are checked apart, since a copy could lose
// one and keep the others.
TEST_F(Streaming, StoredSkinsCopyWithTheirBytes)
{
    const std::string packed = TestSkin::Pack(TestSkin::Files(TestSkin::Sound()));
    auto a = NewManager();
    auto b = NewManager();
    auto *s = static_cast<TsStoredSkin *>(a->InternalSkins()->Add());
    s->SetName("Copy");
    s->PackedData()->WriteBuffer(packed.data(), std::int64_t(packed.size()));
    static_cast<TsSkinGeneral *>(s->GeneralData()->Add())->SetClassName("BUTTON");
    b->SetBuiltInSkins(a->InternalSkins());
    ASSERT_EQ(b->InternalSkins()->Count(), 1);
    EXPECT_EQ(b->InternalSkins()->GetItem(0)->Name(), "Copy");
    EXPECT_EQ(Bytes(b->InternalSkins()->GetItem(0)->PackedData()), packed);
    EXPECT_EQ(b->InternalSkins()->GetItem(0)->GeneralData()->GetItem(0)->SectionName(), "BUTTON");
}
