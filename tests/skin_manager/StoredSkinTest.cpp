// Skins stored in the form: the packed bytes of "Data", the lookup by name and
// the older itemised form.
#include <gtest/gtest.h>
#include "StreamBytes.h"
#include "Forms.h"
#include "SkinFixture.h"

using namespace SkinFixture;

namespace {

// The manager's collection holds the new skin, so the pointer is good only while M lives. Empty
// Bytes leave PackedData at size 0, which makes the skin an itemised one; any other content, even
// a broken one, is taken as packed data.
TsStoredSkin *AddStored(TsSkinManager &M, const std::string &Name, const std::string &Bytes)
{
    auto *s = static_cast<TsStoredSkin *>(M.InternalSkins()->Add());
    s->SetName(Name);
    if (!Bytes.empty())
        s->PackedData()->WriteBuffer(Bytes.data(), std::int64_t(Bytes.size()));
    return s;
}

} // namespace

TEST(StoredSkins, NewStoredSkinDefaults)
{
    auto m = NewManager();
    TsStoredSkin *s = AddStored(*m, "A", "");
    // A blur of -1 and the border colour 0xFF00FF are what a skin has before anything is set, so
    // code that reads a new skin must expect them.
    EXPECT_EQ(s->Shadow1.Blur, -1);
    EXPECT_EQ(s->BorderColor, 0xFF00FF);
    EXPECT_EQ(s->PackedData()->Size(), 0);
    EXPECT_EQ(s->Images()->GetOwner(), s);
    EXPECT_EQ(s->GeneralData()->GetOwner(), s);
    EXPECT_EQ(s->Patterns()->GetOwner(), s);
    EXPECT_EQ(m->InternalSkins()->GetOwner(), m.get());
}

// The collection accepts two skins of the same name. The lookup then gives the lower index, and -1
// when no name matches letter for letter.
TEST(StoredSkins, IndexOfIsExactAndTakesTheFirst)
{
    auto m = NewManager();
    AddStored(*m, "Alpha", "");
    AddStored(*m, "Beta", "");
    AddStored(*m, "Beta", "");
    EXPECT_EQ(m->InternalSkins()->IndexOf("Beta"), 1);
    EXPECT_EQ(m->InternalSkins()->IndexOf("beta"), -1);
    EXPECT_EQ(m->InternalSkins()->IndexOf("Gamma"), -1);
}

TEST(StoredSkins, AStoredSkinLoadsLikeAPackedFile)
{
    auto m = LoadStored(TestSkin::Sound());
    ASSERT_TRUE(m->SkinData->Active);
    // A stored skin counts as packed although no file is involved, which is why its path is empty.
    EXPECT_TRUE(m->IsPacked);
    EXPECT_EQ(m->SkinData->SkinPath, "");
    EXPECT_EQ(m->SkinName(), "Stored");
    EXPECT_EQ(m->SkinData->Author, "Test author");
    ASSERT_TRUE(m->MasterBitmap);
    EXPECT_EQ(m->MasterBitmap->Width(), TestSkin::MasterWidth);
    EXPECT_TRUE(Mask(*m, "CHECKBOX", "GLYPHMASK"));
    EXPECT_EQ(m->Patterns.size(), 1u);
    // the stored bytes are lent for the load and come back unchanged
    const std::string expected = TestSkin::Pack(TestSkin::Files(TestSkin::Sound()));
    // The expected bytes come from packing the same options again, so this relies on Pack giving
    // equal bytes for equal input.
    EXPECT_EQ(Bytes(m->InternalSkins()->GetItem(0)->PackedData()), expected);
}

TEST(StoredSkins, ANameOfAnotherCaseTakesTheFirstStoredSkin)
{
    auto m = NewManager();
    m->SetSkinDirectory(TestSkin::ScratchDir(TestName()));
    TestSkin::Options first = TestSkin::Sound();
    first.Find("GLOBALINFO")->Set("AUTHOR", "First");
    AddStored(*m, "First", TestSkin::Pack(TestSkin::Files(first)));
    AddStored(*m, "Second", TestSkin::Pack(TestSkin::Files(TestSkin::Sound())));
    // "second" differs from "Second" only in case, but the lookup is exact and finds nothing. The
    // load then falls back on stored skin 0, and the manager's name changes to "First" with it.
    // The author, set to "First" in that skin alone, proves which bytes were read.
    m->SetSkinName("second");
    EXPECT_EQ(m->SkinName(), "First");
    EXPECT_EQ(m->SkinData->Author, "First");
    EXPECT_TRUE(m->SkinData->Active);
}

TEST(StoredSkins, BytesWithoutTheMagicGiveNoSkin)
{
    auto m = NewManager();
    m->SetSkinDirectory(TestSkin::ScratchDir(TestName()));
    AddStored(*m, "Bad", "NotAPackedSkin");
    m->SetSkinName("Bad");
    // A failed load also switches the manager itself off, not just its skin data. The name lookup
    // succeeded here; it is the content that was refused, and it stays in the collection
    // unchanged.
    EXPECT_FALSE(m->Active());
    EXPECT_FALSE(m->SkinData->Active);
    EXPECT_EQ(Bytes(m->InternalSkins()->GetItem(0)->PackedData()), "NotAPackedSkin");
}

TEST(StoredSkins, ItemisedSkinWithoutData)
{
    auto m = NewManager();
    m->SetSkinDirectory(TestSkin::ScratchDir(TestName()));
    // No bytes are stored, so the load takes its values from the items filled in below.
    TsStoredSkin *s = AddStored(*m, "Items", "");
    s->Version = 6.5;
    s->Author = "Itemised";
    s->Shadow1.Blur = 2;
    const TestSkin::Picture master = TestSkin::Master();
    // The bitmap's bytes last until the end of this statement, which covers the call that reads
    // them. Data and size come from two separate encodings, which must therefore be equal in
    // length.
    s->MasterBitmap()->LoadFromBytes(reinterpret_cast<const std::uint8_t *>(TestSkin::EncodeBmp(master).data()),
                                     TestSkin::EncodeBmp(master).size());
    auto *g = static_cast<TsSkinGeneral *>(s->GeneralData()->Add());
    g->SetClassName("BUTTON");
    g->Color = 0x123456;
    g->FontColor = "1 2 3 4 5";
    // Two numbers short of the five that a font colour list needs.
    g->HotFontColor = "1 2 3";
    g->GradientData = "255;255;100;0;0";
    g->Bevel = cbRaisedHard;
    auto *bad = static_cast<TsSkinGeneral *>(s->GeneralData()->Add());
    bad->SetClassName("BAD");
    bad->FontColor = "1 x 3 4 5"; // fails; the next item still follows
    auto *edit = static_cast<TsSkinGeneral *>(s->GeneralData()->Add());
    // Lower case on purpose: the section keeps its name as written, while the image item below,
    // also in lower case, is found under upper case names.
    edit->SetClassName("edit");
    auto *img = static_cast<TsSkinImage *>(s->Images()->Add());
    img->SetClassName("button");
    img->SetPropertyName("bordersmask");
    img->Left = 0;
    img->Top = 0;
    img->Right = 96;
    img->Bottom = 40;
    img->ImageCount = 0; // taken as three states with a mask
    auto *tex = static_cast<TsSkinImage *>(s->Images()->Add());
    tex->SetClassName("BUTTON");
    tex->SetPropertyName("PATTERN");
    tex->Right = 500; // beyond the master: clipped
    tex->Bottom = 10;
    tex->ImageCount = 1;
    tex->StretchMode = 4;
    tex->ImgType = itisaBorder;

    m->SetSkinName("Items");
    ASSERT_TRUE(m->SkinData->Active);
    EXPECT_FALSE(m->IsPacked);
    EXPECT_DOUBLE_EQ(m->SkinData->Version, 6.5);
    EXPECT_EQ(m->SkinData->Author, "Itemised");
    EXPECT_EQ(m->SkinData->Shadow1.Blur, 2);
    // The section BAD counts too: its unreadable font colours cost it neither its place nor that
    // of the section after it.
    ASSERT_EQ(m->GeneralData.size(), 3u);
    const TsGeneralData &b = m->GeneralData[0];
    EXPECT_EQ(b.SectionName, "BUTTON");
    EXPECT_EQ(b.Color, 0x123456);
    EXPECT_EQ(b.Bevel, cbRaisedHard);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(b.FontColor[i], i + 1);
    // The short list "1 2 3" is not taken over in part: entry 0 is 0 and entry 1 is -1, not 1 and
    // 2.
    EXPECT_EQ(b.HotFontColor[0], 0);
    EXPECT_EQ(b.HotFontColor[1], -1);
    EXPECT_EQ(b.GradientArray.size(), 1u);
    EXPECT_EQ(m->GeneralData[1].SectionName, "BAD");
    EXPECT_EQ(m->GeneralData[2].SectionName, "edit");

    const TsMaskData *border = Mask(*m, "BUTTON", "BORDERSMASK");
    ASSERT_TRUE(border);
    EXPECT_EQ(border->ImageCount, 3);
    EXPECT_EQ(border->MaskType, 1);
    // The test gives the item no border widths, so 10 and 6 are what the load works out for an
    // area of 96 by 40 with three states and a mask.
    EXPECT_EQ(border->WL, 10);
    EXPECT_EQ(border->WT, 6);
    const TsMaskData *texture = Mask(*m, "BUTTON", "PATTERN");
    ASSERT_TRUE(texture);
    // The property name PATTERN decides, not the item's own type: it was stored as itisaBorder and
    // comes out as a texture. Its stretch mode of 4 is dropped for the same mismatch.
    EXPECT_EQ(texture->ImgType, itisaTexture);
    EXPECT_EQ(texture->StretchMode, 0); // the item was no texture
    // The right edge of 500 is cut to the master's width, while the bottom edge of 10 lies inside
    // the master and stays.
    EXPECT_EQ(texture->R, TRect(0, 0, TestSkin::MasterWidth, 10));
}

TEST(StoredSkins, SectionPropertySetsCopyOneToAnother)
{
    auto m = NewManager();
    TsStoredSkin *a = AddStored(*m, "A", "");
    TsStoredSkin *b = AddStored(*m, "B", "");
    auto *g = static_cast<TsSkinGeneral *>(a->GeneralData()->Add());
    g->SetName("BUTTON");
    g->SetClassName("BUTTON");
    g->ParentClass = "PARENT";
    g->Color = 42;
    g->FontColor = "0 -1 -1 -1 -1";
    g->HotBevel = cbLoweredHard;
    g->FadingIterations = 9;
    g->ShowFocus = true;
    g->GradientData = "1;2;3;0;0";
    // The second set has a class name and nothing else; it shows that the copy goes on past the
    // first item and keeps the order.
    static_cast<TsSkinGeneral *>(a->GeneralData()->Add())->SetClassName("EDIT");

    b->SetGeneralData(a->GeneralData());
    ASSERT_EQ(b->GeneralData()->Count(), 2);
    const TsSkinGeneral *c = b->GeneralData()->GetItem(0);
    EXPECT_EQ(c->Name(), "BUTTON");
    EXPECT_EQ(c->SectionName(), "BUTTON");
    EXPECT_EQ(c->ParentClass, "PARENT");
    EXPECT_EQ(c->Color, 42);
    EXPECT_EQ(c->FontColor, "0 -1 -1 -1 -1");
    EXPECT_EQ(c->HotBevel, cbLoweredHard);
    EXPECT_EQ(c->FadingIterations, 9);
    EXPECT_TRUE(c->ShowFocus);
    EXPECT_EQ(c->GradientData, "1;2;3;0;0");
    EXPECT_EQ(b->GeneralData()->GetItem(1)->SectionName(), "EDIT");
}

TEST(StoredSkins, OptionsFillTheItemisedForm)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    TestSkin::WriteFolder(dir, TestSkin::Files(TestSkin::Sound()));
    auto m = NewManager();
    TsStoredSkin *s = AddStored(*m, "FromIni", "");
    TMemIniFile ini(dir + "\\Options.dat");
    // LoadSkin gets only the ini, so the master bitmap and the glyph files are found through the
    // path of Options.dat. An ini without a file name could not lead to them.
    s->LoadSkin(&ini);
    EXPECT_DOUBLE_EQ(s->Version, 5.2);
    EXPECT_EQ(s->Author, "Test author");
    EXPECT_EQ(s->Shadow1.Blur, 5);
    EXPECT_EQ(s->MasterBitmap()->Width(), TestSkin::MasterWidth);
    // one empty set first, then one per section
    ASSERT_EQ(s->GeneralData()->Count(), int(TestSkin::Sound().Sections.size()) + 1);
    const TsSkinGeneral *speed = nullptr;
    // The set is searched for by name because its index depends on the order of the test skin's
    // sections.
    for (int i = 0; i < s->GeneralData()->Count(); ++i)
        if (s->GeneralData()->GetItem(i)->SectionName() == "SPEEDBUTTON")
            speed = s->GeneralData()->GetItem(i);
    ASSERT_TRUE(speed);
    EXPECT_EQ(speed->ParentClass, "BUTTON");
    EXPECT_EQ(speed->FontColor, "0 8421504 -1 -1 4210752");
    EXPECT_EQ(speed->Bevel, cbLoweredHard);
    EXPECT_EQ(speed->ShadowBlur, 4);
    EXPECT_FALSE(speed->ShowFocus);
    // Each flag turns true only when the item exists and its values are right, so one check covers
    // a missing item and a wrong one.
    bool border = false, glyph = false;
    for (int i = 0; i < s->Images()->Count(); ++i) {
        const TsSkinImage *img = s->Images()->GetItem(i);
        if (img->SectionName() == "EDIT" && img->PropertyName() == "BORDERSMASK")
            border = img->Left == 129 && img->Bottom == 149 && img->ImageCount == 3;
        if (img->SectionName() == "CHECKBOX" && img->PropertyName() == "GLYPHMASK")
            glyph = img->Name() == "GLYPH.BMP" && img->Image()->Width() == 48 && img->ImgType == itisaGlyph;
    }
    EXPECT_TRUE(border);
    EXPECT_TRUE(glyph);
    // The itemised form keeps both JPEG files as patterns, while a manager that loads the same
    // skin ends up with one.
    EXPECT_EQ(s->Patterns()->Count(), 2); // FORMBG.JPG and small.jpg
}

TEST(StoredSkins, AnItemisedSkinWritesOutAsASkinFolder)
{
    const std::string source = TestSkin::ScratchDir(TestName());
    TestSkin::WriteFolder(source, TestSkin::Files(TestSkin::Sound()));
    const std::string dest = TestSkin::ScratchDir(TestName() + "-out");
    auto m = NewManager();
    TsStoredSkin *s = AddStored(*m, "Items", "");
    TMemIniFile ini(source + "\\Options.dat");
    s->LoadSkin(&ini);
    // The skin has no packed bytes, so the folder is written from the items that LoadSkin has just
    // filled. It goes into a subfolder of dest named after the skin with " extracted" added, the
    // name that the second manager loads below.
    m->ExtractByIndex(0, dest);

    // the folder reads back through the ordinary readers
    auto back = NewManager();
    back->SetSkinDirectory(dest);
    back->SetSkinName("Items extracted");
    ASSERT_TRUE(back->SkinData->Active);
    EXPECT_FALSE(back->IsPacked);
    ASSERT_TRUE(back->MasterBitmap);
    EXPECT_EQ(back->MasterBitmap->Width(), TestSkin::MasterWidth);
    const TsGeneralData *b = Section(*back, "BUTTON");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Color, 12632256);
    EXPECT_EQ(b->Bevel, cbRaisedSoft);
    EXPECT_EQ(b->FontColor[4], 4210752);
    EXPECT_TRUE(b->ShowFocus);
    EXPECT_EQ(b->GradientArray.size(), 2u);
    const TsGeneralData *e = Section(*back, "EDIT");
    ASSERT_TRUE(e);
    // A single space, not an empty string, stands for gradient data that was not given, and it has
    // to survive the way out and back.
    EXPECT_EQ(e->GradientData, " "); // written as missing, read as missing
    EXPECT_EQ(e->ShadowBlur, 6);
    // "#" for areas, "~" for textures, files for own bitmaps and JPEGs
    const TsMaskData *border = Mask(*back, "BUTTON", "BORDERSMASK");
    ASSERT_TRUE(border);
    // These are the coordinates of the area in the master bitmap, so the master has to be written
    // unchanged for them to still fit.
    EXPECT_EQ(border->R, TRect(0, 0, 96, 40));
    EXPECT_EQ(border->ImageCount, 3);
    EXPECT_EQ(border->MaskType, 1);
    const TsMaskData *texture = Mask(*back, "BUTTON", "HOTPATTERN");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->ImgType, itisaTexture);
    EXPECT_EQ(texture->R, TRect(32, 48, 64, 80));
    EXPECT_EQ(texture->StretchMode, 3);
    EXPECT_EQ(texture->MaskType, 1);
    const TsMaskData *glyph = Mask(*back, "CHECKBOX", "GLYPHMASK");
    // The glyph has a bitmap of its own, unlike the border above, which is an area of the master.
    // The pointer is tested before its width is read.
    ASSERT_TRUE(glyph && glyph->Bmp);
    EXPECT_EQ(glyph->Bmp->Width(), 48);
    ASSERT_EQ(back->Patterns.size(), 1u);
    EXPECT_EQ(back->Patterns[0].Image->Width(), 300);
}

TEST(StoredSkins, AFolderThatCannotBeMadeIsReported)
{
    auto m = NewManager();
    AddStored(*m, "Items", "");
    std::string shown;
    // The hook is global and this one refers to the local variable shown, so it must be replaced
    // before the test ends. NewManager would also replace it, so it is set after the manager has
    // been made.
    MessageBoxHook = [&](HWND, const String &Text, const String &, UINT) {
        shown = Text;
        return IDOK;
    };
    // Relies on there being no such path on drive Q. The failure arrives as a message box, not as
    // an exception, and its text names the full subfolder, with the ending " extracted" and the
    // closing backslash.
    m->ExtractByIndex(0, "Q:\\no\\such\\drive");
    MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
    EXPECT_EQ(shown, "Directory Q:\\no\\such\\drive\\Items extracted\\ creation error.");
}
