// The converter's six skins, as the build generates them, loaded by the skin
// manager the three ways a program can: from the skin folder, from the packed
// file and from the stored skins of the main form. Every skin must carry each
// section and image the library reads, with every image inside its bitmap.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BuildFiles.h"
#include "Convert.h"
#include "Forms.h"
#include "IniFiles.h"
#include "Mainform.h"
#include "PngSave.h"
#include "TempFolder.h"
#include "ToolRun.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sSkinMenus.h"

namespace {

std::string SkinsDir() { return WinePath(LUMETRA_SKINS_DIR); }

// The skins in the order the main form stores them (the last is the start-up skin).
std::vector<std::string> SkinNames()
{
    std::vector<std::string> names;
    std::istringstream in(ReadWholeFile(SkinsDir() + "\\skins.txt"));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            names.push_back(line);
    return names;
}

std::unique_ptr<TsSkinManager> NewManager()
{
    MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
    auto m = std::make_unique<TsSkinManager>(nullptr);
    m->AfterConstruction();
    return m;
}

// A manager with the packed skin Name loaded from the build's skins.
std::unique_ptr<TsSkinManager> LoadPacked(const std::string &Name)
{
    auto m = NewManager();
    m->SetSkinDirectory(SkinsDir() + "\\packed");
    m->SetSkinName(Name);
    return m;
}

const char *const RequiredSections[] = {
    "GLOBALINFO", "FORM", "FORMTITLE", "DIALOG", "MDIAREA", "BUTTON", "SPEEDBUTTON", "SPEEDBUTTON_SMALL",
    "TOOLBUTTON", "CHECKBOX", "RADIOBUTTON", "GROUPBOX", "PANEL", "PANEL_LOW", "EDIT", "COMBOBOX", "COMBOBTN",
    "COLHEADER", "SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT", "SCROLLSLIDERH",
    "SCROLLSLIDERV", "SCROLLBAR1H", "SCROLLBAR1V", "SCROLLBAR2H", "SCROLLBAR2V", "MAINMENU", "MENUITEM",
    "MENULINE", "ICOLINE", "EXTRALINE", "DIVIDER", "DIVIDERV", "HINT", "TOOLBAR", "BAR", "BARTITLE", "STATUSBAR",
    "GAUGE", "PROGRESSH", "PROGRESSV", "PAGECONTROL", "PAGECONTROLBOTTOM", "PAGECONTROLLEFT", "PAGECONTROLRIGHT",
    "TABTOP", "TABBOTTOM", "TABLEFT", "TABRIGHT", "TABSHEET", "SPLITTER", "DRAGBAR", "TRACKBAR", "UPDOWNBTN",
    "WEBBUTTON",
};

struct ImageKey {
    const char *Section;
    const char *Key;
};

// Images the painters look up (with the parent-section search where they use it).
const ImageKey RequiredImages[] = {
    {"GLOBALINFO", "BICONCLOSE"}, {"GLOBALINFO", "BICONMAX"}, {"GLOBALINFO", "BICONMIN"},
    {"GLOBALINFO", "BICONNORM"}, {"GLOBALINFO", "BICONHELP"}, {"GLOBALINFO", "SICONCLOSE"},
    {"GLOBALINFO", "SICONMAX"}, {"GLOBALINFO", "SICONMIN"}, {"GLOBALINFO", "SICONNORM"},
    {"GLOBALINFO", "SICONHELP"}, {"GLOBALINFO", "TITLEBUTTON"}, {"GLOBALINFO", "BOXCHECKED"},
    {"GLOBALINFO", "BOXUNCHECKED"}, {"GLOBALINFO", "BOXGRAYED"}, {"GLOBALINFO", "RADIOCHECKED"},
    {"GLOBALINFO", "RADIOUNCHECKED"}, {"GLOBALINFO", "RADIOGRAYED"}, {"GLOBALINFO", "SMALLCHECKED"},
    {"GLOBALINFO", "SMALLUNCHECKED"}, {"GLOBALINFO", "SMALLGRAYED"}, {"GLOBALINFO", "CHECK"},
    {"GLOBALINFO", "GRIPIMAGE"}, {"FORM", "BORDERSMASK"}, {"FORMTITLE", "BORDERSMASK"},
    {"DIALOG", "BORDERSMASK"}, {"BUTTON", "BORDERSMASK"}, {"SPEEDBUTTON", "BORDERSMASK"},
    {"SPEEDBUTTON_SMALL", "BORDERSMASK"}, {"TOOLBUTTON", "BORDERSMASK"}, {"UPDOWNBTN", "BORDERSMASK"},
    {"EDIT", "BORDERSMASK"}, {"COMBOBOX", "BORDERSMASK"}, {"COMBOBOX", "GLYPHMASK"},
    {"COMBOBTN", "BORDERSMASK"}, {"COLHEADER", "BORDERSMASK"}, {"SCROLLBTNTOP", "BORDERSMASK"},
    {"SCROLLBTNTOP", "GLYPHMASK"}, {"SCROLLBTNTOP", "PATTERN"}, {"SCROLLBTNTOP", "HOTPATTERN"},
    {"SCROLLBTNBOTTOM", "BORDERSMASK"}, {"SCROLLBTNBOTTOM", "GLYPHMASK"}, {"SCROLLBTNLEFT", "BORDERSMASK"},
    {"SCROLLBTNLEFT", "GLYPHMASK"}, {"SCROLLBTNRIGHT", "BORDERSMASK"}, {"SCROLLBTNRIGHT", "GLYPHMASK"},
    {"SCROLLSLIDERH", "BORDERSMASK"}, {"SCROLLSLIDERH", "GLYPHMASK"}, {"SCROLLSLIDERV", "BORDERSMASK"},
    {"SCROLLSLIDERV", "GLYPHMASK"}, {"SCROLLBAR1H", "BORDERSMASK"}, {"SCROLLBAR1H", "PATTERN"},
    {"SCROLLBAR1V", "BORDERSMASK"}, {"SCROLLBAR2H", "BORDERSMASK"}, {"SCROLLBAR2V", "BORDERSMASK"},
    {"MAINMENU", "BORDERSMASK"}, {"MENUITEM", "BORDERSMASK"}, {"MENULINE", "BORDERSMASK"},
    {"ICOLINE", "BORDERSMASK"}, {"DIVIDER", "BORDERSMASK"}, {"DIVIDERV", "BORDERSMASK"},
    {"HINT", "BORDERSMASK"}, {"PANEL", "BORDERSMASK"}, {"PANEL_LOW", "BORDERSMASK"},
    {"GROUPBOX", "BORDERSMASK"}, {"TOOLBAR", "BORDERSMASK"}, {"BAR", "BORDERSMASK"},
    {"STATUSBAR", "BORDERSMASK"}, {"STATUSBAR", "STATUSPANELMASK"}, {"GAUGE", "BORDERSMASK"},
    {"PROGRESSH", "BORDERSMASK"}, {"PROGRESSV", "BORDERSMASK"}, {"PAGECONTROL", "BORDERSMASK"},
    {"PAGECONTROLBOTTOM", "BORDERSMASK"}, {"PAGECONTROLLEFT", "BORDERSMASK"},
    {"PAGECONTROLRIGHT", "BORDERSMASK"}, {"TABTOP", "BORDERSMASK"}, {"TABBOTTOM", "BORDERSMASK"},
    {"TABLEFT", "BORDERSMASK"}, {"TABRIGHT", "BORDERSMASK"}, {"TRACKBAR", "SLIDERCHANNEL"},
};

int MaskOf(const TsSkinManager &M, const char *Section, const char *Key)
{
    return M.GetMaskIndex(M.GetSkinIndex(Section), Section, Key);
}

// One pixel of an image's bitmap as 0xRRGGBB.
unsigned Pixel(TBitmap *Bmp, int X, int Y)
{
    const auto *row = static_cast<const unsigned char *>(Bmp->ScanLine(Y));
    const int bytes = Bmp->PixelFormat() == pf32bit ? 4 : 3;
    const unsigned char *p = row + X * bytes;
    return unsigned(p[2]) << 16 | unsigned(p[1]) << 8 | p[0];
}

TBitmap *SourceOf(const TsSkinManager &M, const TsMaskData &D) { return D.Bmp ? D.Bmp.get() : M.MasterBitmap.get(); }

// Everything a loaded skin must hold, whatever it was loaded from.
void ExpectComplete(const TsSkinManager &M, const std::string &Name)
{
    SCOPED_TRACE(Name);
    ASSERT_TRUE(M.SkinData->Active);
    EXPECT_EQ(M.SkinName(), Name);
    EXPECT_GE(M.SkinData->Version, 5.0);
    EXPECT_FALSE(M.SkinData->Description.empty());
    for (const char *section : RequiredSections)
        EXPECT_GE(M.GetSkinIndex(section), 0) << "section " << section;
    for (const ImageKey &k : RequiredImages)
        EXPECT_GE(MaskOf(M, k.Section, k.Key), 0) << "image " << k.Section << "." << k.Key;
    // The indexes the scroll bars, check boxes and combo boxes keep per skin.
    EXPECT_GE(M.ScrollBtnTopGlyph, 0);
    EXPECT_GE(M.ScrollSliderVMask, 0);
    EXPECT_GE(M.ScrollBar1HMask, 0);
    EXPECT_GE(M.CheckBoxChecked, 0);
    EXPECT_GE(M.RadioButtonChecked, 0);
    EXPECT_GE(M.SmallBoxChecked, 0);
    EXPECT_GE(M.ComboBtnBorder, 0);
    EXPECT_GE(M.ComboGlyph, 0);
    EXPECT_GE(M.TabTopMask, 0);
    // Every image lies inside its bitmap and divides evenly into its states.
    ASSERT_TRUE(M.MasterBitmap);
    for (const TsMaskData &d : M.Masks) {
        SCOPED_TRACE(d.SectionName + "." + d.PropertyName);
        TBitmap *src = SourceOf(M, d);
        ASSERT_TRUE(src);
        EXPECT_GE(d.R.Left, 0);
        EXPECT_GE(d.R.Top, 0);
        EXPECT_LE(d.R.Right, src->Width());
        EXPECT_LE(d.R.Bottom, src->Height());
        ASSERT_GT(d.R.Right - d.R.Left, 0);
        ASSERT_GT(d.R.Bottom - d.R.Top, 0);
        ASSERT_GE(d.ImageCount, 1);
        EXPECT_EQ((d.R.Right - d.R.Left) % d.ImageCount, 0);
        EXPECT_EQ((d.R.Bottom - d.R.Top) % (d.MaskType + 1), 0);
        const int sw = (d.R.Right - d.R.Left) / d.ImageCount;
        const int sh = (d.R.Bottom - d.R.Top) / (d.MaskType + 1);
        EXPECT_LE(d.WL + d.WR, sw);
        EXPECT_LE(d.WT + d.WB, sh);
        if (d.Bmp && d.ImgType != itisaTexture) {
            // Bitmaps of their own are measured as three states over their mask.
            EXPECT_EQ(d.ImageCount, 3);
            EXPECT_EQ(d.MaskType, 1);
        }
    }
}

// The window frame's corners are cut by the key colour, in the picture and,
// being outside, fully transparent in the opacity picture below it; the
// middle of the frame's side is opaque.
void ExpectRoundedFrame(const TsSkinManager &M)
{
    const int i = MaskOf(M, "FORM", "BORDERSMASK");
    ASSERT_GE(i, 0);
    const TsMaskData &d = M.Masks[size_t(i)];
    TBitmap *src = SourceOf(M, d);
    const int sh = (d.R.Bottom - d.R.Top) / (d.MaskType + 1);
    EXPECT_EQ(Pixel(src, d.R.Left, d.R.Top), 0xFF00FFu);
    if (d.MaskType > 0) {
        EXPECT_EQ(Pixel(src, d.R.Left, d.R.Top + sh), 0xFFFFFFu);
        EXPECT_EQ(Pixel(src, d.R.Left, d.R.Top + sh + sh / 2), 0x000000u);
    }
    EXPECT_NE(Pixel(src, d.R.Left, d.R.Top + sh / 2), 0xFF00FFu);
}

// Hot and pressed states look different from the normal one.
void ExpectStatesDiffer(const TsSkinManager &M, const char *Section, const char *Key, int X, int Y)
{
    SCOPED_TRACE(std::string(Section) + "." + Key);
    const int i = MaskOf(M, Section, Key);
    ASSERT_GE(i, 0);
    const TsMaskData &d = M.Masks[size_t(i)];
    ASSERT_GE(d.ImageCount, 3);
    TBitmap *src = SourceOf(M, d);
    const int sw = (d.R.Right - d.R.Left) / d.ImageCount;
    const unsigned normal = Pixel(src, d.R.Left + X, d.R.Top + Y);
    EXPECT_NE(Pixel(src, d.R.Left + sw + X, d.R.Top + Y), normal);
    EXPECT_NE(Pixel(src, d.R.Left + 2 * sw + X, d.R.Top + Y), normal);
}

std::string Description(const std::string &Name)
{
    TMemIniFile ini(SkinsDir() + "\\folders\\" + Name + "\\Options.dat");
    return ini.ReadString("GLOBALINFO", "DESCRIPTION", "");
}

} // namespace

TEST(GeneratedSkins, SixDistinctSkins)
{
    const auto names = SkinNames();
    ASSERT_EQ(names.size(), 6u);
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j) {
            EXPECT_NE(names[i], names[j]);
            EXPECT_NE(Description(names[i]), Description(names[j]));
        }
}

TEST(GeneratedSkins, EachLoadsFromItsFolderAndItsPackedFile)
{
    struct Source {
        const char *Dir;
        bool Packed;
    };
    for (const Source &source : {Source{"folders", false}, Source{"packed", true}})
        for (const std::string &name : SkinNames()) {
            SCOPED_TRACE(source.Dir);
            auto m = NewManager();
            m->SetSkinDirectory(SkinsDir() + "\\" + source.Dir);
            m->SetSkinName(name);
            ExpectComplete(*m, name);
            EXPECT_EQ(m->IsPacked, source.Packed);
            EXPECT_EQ(m->SkinData->Description, Description(name));
        }
}

TEST(GeneratedSkins, FramesAreRoundedAndStatesDiffer)
{
    for (const std::string &name : SkinNames()) {
        SCOPED_TRACE(name);
        auto m = LoadPacked(name);
        ASSERT_TRUE(m->SkinData->Active);
        if (name != "Beacon") // the high-contrast skin keeps square corners
            ExpectRoundedFrame(*m);
        if (name == "Ember") { // bracket ornaments on the group frame's corners
            for (const char *corner : {"IMGTOPLEFT", "IMGTOPRIGHT", "IMGBTMLEFT", "IMGBTMRIGHT"})
                EXPECT_GE(MaskOf(*m, "GROUPBOX", corner), 0) << corner;
        }
        const int close = MaskOf(*m, "GLOBALINFO", "BICONCLOSE");
        ASSERT_GE(close, 0);
        const TsMaskData &c = m->Masks[size_t(close)];
        // Just inside the edge, beside the symbol: where the button's face shows.
        ExpectStatesDiffer(*m, "GLOBALINFO", "BICONCLOSE", 3, (c.R.Bottom - c.R.Top) / (c.MaskType + 1) / 2);
        ExpectStatesDiffer(*m, "GLOBALINFO", "BOXUNCHECKED", 0, 7);
        ExpectStatesDiffer(*m, "BUTTON", "BORDERSMASK", 0, 6);
        // The check mark shows in the checked box, not in the empty one.
        const TsMaskData &on = m->Masks[size_t(m->CheckBoxChecked)];
        const TsMaskData &off = m->Masks[size_t(m->CheckBoxUnchecked)];
        int differing = 0;
        const int bw = (on.R.Right - on.R.Left) / on.ImageCount, bh = (on.R.Bottom - on.R.Top) / (on.MaskType + 1);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x)
                differing += Pixel(SourceOf(*m, on), on.R.Left + x, on.R.Top + y) !=
                             Pixel(SourceOf(*m, off), off.R.Left + x, off.R.Top + y);
        EXPECT_GT(differing, bw * bh / 10);
        SaveBitmapPng(m->MasterBitmap.get(), "skins-master-" + name);
    }
}

TEST(GeneratedSkins, TexturesLoad)
{
    // Two skins carry a large JPEG (kept as a pattern), one a small JPEG (turned
    // into an image of the skin), two a texture of the master bitmap.
    struct Row {
        const char *Name;
        const char *Section;
        bool Pattern;
    };
    const Row rows[] = {{"Porcelain", "FORM", true},       {"Ember", "FORM", true},  {"Fern", "FORM", false},
                        {"Ironstone", "FORMTITLE", false}, {"Glacier", "MENULINE", false}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.Name);
        auto m = LoadPacked(r.Name);
        ASSERT_TRUE(m->SkinData->Active);
        const int s = m->GetSkinIndex(r.Section);
        if (r.Pattern) {
            const int p = m->GetPatternIndex(s, r.Section, "PATTERN");
            ASSERT_GE(p, 0);
            EXPECT_GE(m->Patterns[size_t(p)].Image->Width() * m->Patterns[size_t(p)].Image->Height(), 90000);
        } else {
            EXPECT_GE(m->GetTextureIndex(s, r.Section, "PATTERN"), 0);
        }
    }
}

TEST(GeneratedSkins, SkintoolListsAndUnpacksEachPackedFile)
{
    for (const std::string &name : SkinNames()) {
        SCOPED_TRACE(name);
        TempFolder scratch("skins-tool");
        const std::string packed = "\"" + SkinsDir() + "\\packed\\" + name + ".krp\"";
        const std::string folder = SkinsDir() + "\\folders\\" + name + "\\";
        const ToolRun list = RunBesideTest("skintool.exe", "list " + packed, scratch.File("list.txt"));
        EXPECT_EQ(list.Status, 0u);
        // The options first, then the master bitmap among the other images,
        // each with the size of its file in the folder.
        ASSERT_GE(list.Lines.size(), 2u);
        EXPECT_EQ(list.Lines[0].substr(0, list.Lines[0].find('\t')), "Options.dat");
        bool master = false;
        std::vector<std::string> files;
        for (const std::string &e : list.Lines) {
            const std::string file = e.substr(0, e.find('\t'));
            files.push_back(file);
            master |= file == "Master.bmp";
            EXPECT_EQ(e.substr(e.find('\t') + 1), std::to_string(ReadWholeFile(folder + file).size())) << file;
        }
        EXPECT_TRUE(master);
        // Unpacked, every entry is the folder's file byte for byte.
        const ToolRun unpack =
            RunBesideTest("skintool.exe", "unpack " + packed + " \"" + scratch.File("out") + "\"", scratch.File("u.txt"));
        EXPECT_EQ(unpack.Status, 0u);
        for (const std::string &file : files)
            EXPECT_EQ(ReadWholeFile(scratch.File("out\\" + file)), ReadWholeFile(folder + file)) << file;
    }
}

// The main form as the program creates it: its skin manager holds the six
// skins, byte for byte as packed, and starts with the last of them.
class MainFormSkins : public testing::Test {
protected:
    void SetUp() override
    {
        ProgramInstance = GetModuleHandleA(nullptr);
        MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
        MainForm = new TMainForm(Application);
        MainForm->AfterConstruction();
    }
    void TearDown() override
    {
        delete MainForm;
        MainForm = nullptr;
    }
};

TEST_F(MainFormSkins, StartsWithTheLastStoredSkin)
{
    TsSkinManager *m = MainForm->sSkinManager1;
    ASSERT_TRUE(m);
    const auto names = SkinNames();
    ASSERT_EQ(m->InternalSkins()->Count(), 6);
    for (int i = 0; i < 6; ++i) {
        TsStoredSkin *s = m->InternalSkins()->GetItem(i);
        EXPECT_EQ(s->Name(), names[size_t(i)]);
        const std::string packed = ReadWholeFile(SkinsDir() + "\\packed\\" + names[size_t(i)] + ".krp");
        ASSERT_EQ(s->PackedData()->Size(), std::int64_t(packed.size())) << s->Name();
        EXPECT_EQ(std::string(static_cast<const char *>(s->PackedData()->Memory()), packed.size()), packed);
    }
    EXPECT_EQ(m->SkinDirectory(), "c:\\Skins");
    EXPECT_EQ(m->MenuSupport()->IcoLineSkin(), "ICOLINE");
    EXPECT_TRUE(m->IsDefault());
    EXPECT_TRUE(m->Active());
    EXPECT_EQ(m->SkinName(), names.back());
    EXPECT_TRUE(m->IsPacked);
    ExpectComplete(*m, names.back());
    EXPECT_EQ(m->SkinData->Description, Description(names.back()));
}

TEST_F(MainFormSkins, EachStoredSkinLoads)
{
    TsSkinManager *m = MainForm->sSkinManager1;
    ASSERT_TRUE(m);
    for (const std::string &name : SkinNames()) {
        m->SetSkinName(name);
        ExpectComplete(*m, name);
        EXPECT_EQ(m->SkinData->Description, Description(name));
    }
}

// Every section of every skin painted in its three states over a checkered
// parent image: a sheet per skin a person can look at. Over a parent without
// the key colour, the key colour of a skin image never reaches a face.
TEST(GeneratedSkins, EverySectionPaintsInEachStateOverItsParent)
{
    constexpr int CellW = 90, CellH = 30, LabelW = 150, Gap = 6;
    for (const std::string &name : SkinNames()) {
        SCOPED_TRACE(name);
        auto m = LoadPacked(name);
        ASSERT_TRUE(m->SkinData->Active);
        const int count = int(m->GeneralData.size());
        std::unique_ptr<TBitmap> sheet(CreateBmp24(LabelW + 3 * (CellW + Gap), count * (CellH + Gap) + Gap));
        for (int y = 0; y < sheet->Height(); ++y) {
            auto *row = static_cast<unsigned char *>(sheet->ScanLine(y));
            for (int x = 0; x < sheet->Width() * 3; ++x)
                row[x] = ((x / 3 / 8 + y / 8) % 2) ? 0xE0 : 0x90;
        }
        std::unique_ptr<TBitmap> parent(CreateBmpLike(sheet.get()));
        BitBlt(parent->Canvas()->Handle(), 0, 0, sheet->Width(), sheet->Height(), sheet->Canvas()->Handle(), 0, 0,
               SRCCOPY);
        std::unique_ptr<TBitmap> cell(CreateBmp24(CellW, CellH));
        for (int i = 0; i < count; ++i) {
            const String section = m->GeneralData[size_t(i)].SectionName;
            const int top = Gap + i * (CellH + Gap);
            sheet->Canvas()->TextOut(4, top + 8, section);
            for (int state = 0; state < 3; ++state) {
                const int left = LabelW + state * (CellW + Gap);
                TCacheInfo ci;
                InitCI(ci, parent.get(), left, top);
                PaintItem(i, section, ci, true, state, TRect(0, 0, CellW, CellH), TPoint(0, 0), cell.get(), m.get());
                int keyed = 0;
                for (int y = 0; y < CellH; ++y)
                    for (int x = 0; x < CellW; ++x)
                        keyed += Pixel(cell.get(), x, y) == 0xFF00FF;
                EXPECT_EQ(keyed, 0) << section << " in state " << state;
                BitBlt(sheet->Canvas()->Handle(), left, top, CellW, CellH, cell->Canvas()->Handle(), 0, 0, SRCCOPY);
            }
        }
        SaveBitmapPng(sheet.get(), "skins-sections-" + name);
    }
}
