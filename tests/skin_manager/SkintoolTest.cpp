// "skintool info" prints what the manager's readers made of a skin.
#include <windows.h>
#include <gtest/gtest.h>
#include <fstream>
#include "PngRead.h"
#include "PngSave.h"
#include "SkinFixture.h"
#include "WinePath.h"
#include "ToolRun.h"

using namespace SkinFixture;

namespace {

// Runs skintool.exe (beside the test program) with Args, its output into a file.
ToolRun Skintool(const std::string &Args, const std::string &Scratch)
{
    // The ToolRun keeps its own copy of the lines, so two runs that share one Scratch directory,
    // and with it out.txt, can still be compared afterwards.
    return RunBesideTest("skintool.exe", Args, Scratch + "\\out.txt");
}

// The tab is part of the prefix, so a line counts only when its whole first field is Kind, not
// when it merely begins with the same letters.
std::vector<std::string> Kind(const ToolRun &R, const std::string &Kind)
{
    std::vector<std::string> lines;
    for (const std::string &l : R.Lines)
        if (l.rfind(Kind + "\t", 0) == 0)
            lines.push_back(l);
    return lines;
}

// Whole lines are compared, so a test that uses this pins the order, spelling and number format of
// every field on the line.
bool Has(const ToolRun &R, const std::string &Line)
{
    return std::find(R.Lines.begin(), R.Lines.end(), Line) != R.Lines.end();
}

// A skin the build draws, as a folder and as a packed file.
std::string GeneratedSkin(const std::string &Name, bool Packed)
{
    return WinePath(LUMETRA_SKINS_DIR) + (Packed ? "\\packed\\" + Name + ".krp" : "\\folders\\" + Name);
}

// Quotes inside S are not escaped, so S must hold none. The quotes keep a path with spaces
// together as one argument.
std::string Quoted(const std::string &S) { return "\"" + S + "\""; }

// The FORM section's colour as "skintool info" prints it, as 0x00RRGGBB.
std::uint32_t FormColour(const ToolRun &Info)
{
    for (const std::string &l : Info.Lines) {
        // The tabs on both sides make this match the section named exactly FORM, not one whose
        // name only begins that way.
        if (l.find("\tSectionName=FORM\t") == std::string::npos)
            continue;
        // The leading tab keeps ShadowColor, HotColor and the like from matching.
        const std::size_t at = l.find("\tColor=");
        // Seven is the length of the tab and "Color=" together; stoul then stops by itself at the
        // tab before the next field.
        const std::uint32_t c = std::uint32_t(std::stoul(l.substr(at + 7)));
        // The tool prints a TColor, with red in the lowest byte, while the PNG pixels have red in
        // the highest of three. The outer bytes change places and green stays: 255, pure red,
        // becomes 0xFF0000.
        return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    // Recorded as a failure of the calling test, which still runs on with 0 (black) as the colour.
    ADD_FAILURE() << "no FORM section";
    return 0;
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
    // An entry left unset prints as -1 in the colour lists. GradientData is the text as stored,
    // five numbers to a stop, and Gradient is its parse with four numbers to a stop, so both the
    // reading and the parsing are pinned here.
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
    // Only the start is compared, since the path that follows depends on where the scratch
    // directory lies.
    EXPECT_EQ(r.Lines[0].rfind("skin\tName=Test\tSource=folder\tPath=", 0), 0u);
    // The same skin is loaded inside the test, so the tool's line counts are held against the
    // manager's own vectors and need no change when the test skin grows.
    auto m = LoadFolder(TestSkin::Sound(), TestName() + "-load");
    EXPECT_EQ(Kind(r, "section").size(), m->GeneralData.size());
    EXPECT_EQ(Kind(r, "image").size(), m->Masks.size());
    EXPECT_EQ(Kind(r, "texture").size(), m->Patterns.size());
    // The 3 stands for the single skin, global and master lines. Together with the counts above,
    // this shows that the tool prints no line of any other kind.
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
    // Asserted, not just expected, because the loop below indexes both lists by the length of the
    // first.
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
    // Status 2 means that the arguments themselves are wrong, here a missing SKIN; status 1 means
    // that they were understood but the skin could not be read.
    EXPECT_EQ(Skintool("info", dir).Status, 2u);
    EXPECT_EQ(Skintool("info \"" + dir + "\\Nothing\"", dir).Status, 1u);
}

// A button face over a plain parent: its rounded corner lets the parent show,
// its middle is the face. The packed file paints the same pixels.
TEST(Skintool, RenderPaintsAButtonOverItsParent)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    const std::string folderPng = dir + "\\button.png", packedPng = dir + "\\button-packed.png";
    ASSERT_EQ(Skintool("render " + Quoted(GeneratedSkin("Glacier", false)) + " BUTTON 120x36 0 " + Quoted(folderPng) +
                           " --parent 00FF00",
                       dir)
                  .Status,
              0u);
    // The option comes before the positional arguments here and after them in the run above, and
    // its hex digits are lower case, so the equal pixels checked below also show that neither
    // matters.
    ASSERT_EQ(Skintool("render --parent 00ff00 " + Quoted(GeneratedSkin("Glacier", true)) + " BUTTON 120x36 0 " +
                           Quoted(packedPng),
                       dir)
                  .Status,
              0u);
    PngImage img, packed;
    ASSERT_TRUE(ReadPngRgb(folderPng, img));
    ASSERT_TRUE(ReadPngRgb(packedPng, packed));
    EXPECT_EQ(img.Width, 120);
    EXPECT_EQ(img.Height, 36);
    // The point (60, 18) is the middle of a 120 by 36 picture, and the points (0, 0) and (119, 35)
    // are its first and last pixels, in opposite corners. An exact 0x00FF00 there means that the
    // parent colour came through without any blending.
    EXPECT_NE(img.At(60, 18), 0x00FF00u);
    EXPECT_EQ(img.At(0, 0), 0x00FF00u);
    EXPECT_EQ(img.At(119, 35), 0x00FF00u);
    EXPECT_EQ(img.Rgb, packed.Rgb);
    // Leaves the picture in the output directory for a person to look at. FALSE lets it replace
    // one from an earlier run, and the result is not checked, so a failed copy does not fail the
    // test.
    CopyFileA(folderPng.c_str(), (TestOutputDir() + "\\skintool-render-button.png").c_str(), FALSE);

    // Without --parent the face lies on the skin's FORM colour; the hot state
    // differs from the normal one.
    const std::string plainPng = dir + "\\plain.png", hotPng = dir + "\\hot.png";
    const std::string skin = Quoted(GeneratedSkin("Glacier", false));
    ASSERT_EQ(Skintool("render " + skin + " BUTTON 120x36 0 " + Quoted(plainPng), dir).Status, 0u);
    ASSERT_EQ(Skintool("render " + skin + " BUTTON 120x36 1 " + Quoted(hotPng), dir).Status, 0u);
    PngImage plain, hot;
    ASSERT_TRUE(ReadPngRgb(plainPng, plain));
    ASSERT_TRUE(ReadPngRgb(hotPng, hot));
    // The expected colour is read from the tool's own info output, so the test holds whatever
    // colour the generated skin gives its FORM section.
    EXPECT_EQ(plain.At(0, 0), FormColour(Skintool("info " + skin, dir)));
    EXPECT_NE(plain.Rgb, hot.Rgb);
}

TEST(Skintool, SheetShowsEverySectionInThreeStates)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    const std::string skin = Quoted(GeneratedSkin("Ember", true));
    const std::string png = dir + "\\sheet.png";
    ASSERT_EQ(Skintool("sheet " + skin + " " + Quoted(png), dir).Status, 0u);
    PngImage img;
    ASSERT_TRUE(ReadPngRgb(png, img));
    std::size_t sections = 0;
    // The comparison adds 1 for each line that starts with the section field and 0 for the others.
    for (const std::string &l : Skintool("info " + skin, dir).Lines)
        sections += l.rfind("section\t", 0) == 0;
    // Guards the checks below: with no sections their lower bounds would be close to nothing and
    // would prove little.
    ASSERT_GT(sections, 10u);
    // A row of three faces per section, beside a label column.
    EXPECT_GE(img.Height, int(sections) * 32);
    // With the bound above, a row may be 32 to 48 pixels high, plus 16 for the whole sheet: 20
    // sections allow a height of 640 to 976. The layout can change a little without breaking the
    // test.
    EXPECT_LE(img.Height, int(sections) * 48 + 16);
    EXPECT_GE(img.Width, 3 * 96 + 40);
    EXPECT_LE(img.Width, 3 * 96 + 600);
    // The label column is white with dark text in every row; the faces are
    // not the plain parent everywhere.
    const int labelW = img.Width - 3 * (96 + 8);
    const std::uint32_t parent = FormColour(Skintool("info " + skin, dir));
    // Each face takes 96 pixels and a gap of 8, so three take 312 and the rest of the width is the
    // label column: a sheet 400 wide would have labels in its first 88 pixels.
    int dark = 0, painted = 0;
    for (int y = 0; y < img.Height; ++y) {
        // Only the lowest byte, blue, is looked at. That is enough to tell dark text from a white
        // ground.
        for (int x = 0; x < labelW; ++x)
            dark += (img.At(x, y) & 0xFF) < 0x80;
        // Counts the pixels right of the labels that differ from the FORM colour, gaps between the
        // faces included.
        for (int x = labelW; x < img.Width; ++x)
            painted += img.At(x, y) != parent;
    }
    EXPECT_EQ(img.At(1, 1), 0xFFFFFFu);
    // Both limits are sums over the whole sheet, not checks of single rows. The first asks for an
    // average of more than 20 dark pixels a section; the second for more than the area of one
    // face, 96 by 32, out of the three in each row.
    EXPECT_GT(dark, int(sections) * 20);
    EXPECT_GT(painted, int(sections) * 96 * 32);
    CopyFileA(png.c_str(), (TestOutputDir() + "\\skintool-sheet-Ember.png").c_str(), FALSE);
}

// A skin of many sections is laid out in columns of 100 rows, 800 rows a
// picture, the rest going on in FILE-2.png and FILE-3.png, each named on
// output. (A skin of more than about 820 sections was refused: its one
// column would have been a bitmap too tall.)
TEST(Skintool, ASheetOfManySectionsTakesColumnsAndPictures)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    TestSkin::Options o = TestSkin::Sound();
    // The added sections continue the numbering from the skin's own count, so the total is exactly
    // 1750 however many sections the test skin has, and the names S<i> do not repeat. Each has
    // only a parent, BUTTON, and no values of its own.
    const std::size_t own = o.Sections.size();
    const std::size_t count = 1750;
    for (std::size_t i = own; i < count; ++i)
        o.Sections.push_back({"S" + std::to_string(i), {{"PARENTCLASS", "BUTTON"}}});
    TestSkin::WriteFolder(dir + "\\Many", TestSkin::Files(o));
    const std::string png = dir + "\\sheet.png";
    const ToolRun r = Skintool("sheet " + Quoted(dir + "\\Many") + " " + Quoted(png), dir);
    ASSERT_EQ(r.Status, 0u) << (r.ErrLines.empty() ? "" : r.ErrLines[0]);
    const std::string files[] = {png, dir + "\\sheet-2.png", dir + "\\sheet-3.png"};
    // Compares the complete output: the three paths in the order of the pictures, and no other
    // line.
    ASSERT_EQ(r.Lines, std::vector<std::string>(std::begin(files), std::end(files)));
    PngImage one, two, three;
    ASSERT_TRUE(ReadPngRgb(files[0], one));
    ASSERT_TRUE(ReadPngRgb(files[1], two));
    ASSERT_TRUE(ReadPngRgb(files[2], three));
    // 800, 800 and 150 rows: eight columns, eight, and two (of 100 and 50 rows).
    EXPECT_EQ(one.Height, 8 + 100 * 40);
    EXPECT_EQ(two.Height, one.Height);
    EXPECT_EQ(one.Width, two.Width);
    // The width has to divide by eight without a remainder, or the quarter taken below and the
    // column starts computed further down would be off by some pixels.
    EXPECT_EQ(one.Width % 8, 0);
    // Two of eight columns make a quarter of the width. The height is still that of a full
    // picture, because the first of these two columns holds 100 rows even though the second holds
    // only 50.
    EXPECT_EQ(three.Width, one.Width / 4);
    EXPECT_EQ(three.Height, one.Height);
    // Each column starts with its white label strip.
    const int column = one.Width / 8;
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(one.At(c * column + 1, 1), 0xFFFFFFu) << c;
    // 1750 rows end within the third picture, so a fourth must not appear, not even an empty one.
    EXPECT_EQ(GetFileAttributesA((dir + "\\sheet-4.png").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Skintool, RenderAndSheetRefuseWrongArguments)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    const std::string skin = Quoted(GeneratedSkin("Glacier", false));
    const std::string out = Quoted(dir + "\\x.png");
    // Status 2 belongs to arguments that are malformed, out of range or missing, such as a zero
    // width, a state of 3 or a parent colour of five digits. Status 1 belongs to well-formed
    // requests that cannot be carried out: an unknown section, a skin that is not there, or an
    // output path whose directories do not exist.
    const struct {
        std::string Args;
        DWORD Status;
    } cases[] = {
        {"render " + skin + " BUTTON 0x20 0 " + out, 2},
        {"render " + skin + " BUTTON 20 0 " + out, 2},
        {"render " + skin + " BUTTON 20x-5 0 " + out, 2},
        {"render " + skin + " BUTTON 99999x20 0 " + out, 2},
        {"render " + skin + " BUTTON 20x20 3 " + out, 2},
        {"render " + skin + " BUTTON 20x20 hot " + out, 2},
        {"render " + skin + " BUTTON 20x20 0 " + out + " --parent 12345", 2},
        {"render " + skin + " BUTTON 20x20 0 " + out + " --parent", 2},
        {"render " + skin + " BUTTON 20x20 0", 2},
        {"sheet " + skin, 2},
        {"render " + skin + " NOSUCHSECTION 20x20 0 " + out, 1},
        {"render " + Quoted(dir + "\\Nothing") + " BUTTON 20x20 0 " + out, 1},
        {"sheet " + Quoted(dir + "\\Nothing") + " " + out, 1},
        {"render " + skin + " BUTTON 20x20 0 " + Quoted(dir + "\\no\\such\\dir\\x.png"), 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Skintool(c.Args, dir).Status, c.Status) << c.Args;
    // All the cases that name a usable output share x.png, so one look at the end shows that none
    // of them left a file behind.
    EXPECT_EQ(GetFileAttributesA((dir + "\\x.png").c_str()), INVALID_FILE_ATTRIBUTES);
}

namespace {

// The names of the generated skins, in the order the main form stores them.
std::vector<std::string> GeneratedNames()
{
    // A list that cannot be opened gives no names instead of an error; the count asserted in the
    // test of the stored skins catches that.
    std::vector<std::string> names;
    std::ifstream in(std::string(LUMETRA_SKINS_DIR) + "/skins.txt");
    for (std::string line; std::getline(in, line);) {
        // Carriage returns and trailing spaces are cut off, and lines left empty by that are
        // skipped. The names go into command lines and are compared with the tool's messages, so a
        // stray character would make them miss.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            names.push_back(line);
    }
    return names;
}

} // namespace

// The test skin, and each skin stored in the converter by its name alone:
// the converter's main form is read from lumetra.exe beside the tool, and a
// stored skin paints exactly as the packed file it was made from.
TEST(Skintool, SheetPaintsTheTestSkinAndEachStoredSkinOfTheConverter)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    TestSkin::WriteFolder(dir + "\\Test", TestSkin::Files(TestSkin::Sound()));
    const std::string testPng = dir + "\\Test.png";
    ASSERT_EQ(Skintool("sheet " + Quoted(dir + "\\Test") + " " + Quoted(testPng), dir).Status, 0u);
    PngImage test;
    ASSERT_TRUE(ReadPngRgb(testPng, test));
    EXPECT_GT(test.Height, 10 * 32);
    CopyFileA(testPng.c_str(), (TestOutputDir() + "\\skintool-sheet-test-skin.png").c_str(), FALSE);

    const std::vector<std::string> names = GeneratedNames();
    // Asserted before the loop, which would pass without checking anything if the list were empty.
    // It has to change when a generated skin is added or removed.
    ASSERT_EQ(names.size(), 6u);
    for (const std::string &name : names) {
        const std::string storedPng = dir + "\\" + name + "-stored.png", packedPng = dir + "\\" + name + ".png";
        // A bare name stands for a stored skin, a path for a folder or packed file; the second run
        // below paints the same skin from its path.
        const ToolRun stored = Skintool("sheet " + name + " " + Quoted(storedPng), dir);
        ASSERT_EQ(stored.Status, 0u) << name << ": " << (stored.ErrLines.empty() ? "" : stored.ErrLines[0]);
        ASSERT_EQ(Skintool("sheet " + Quoted(GeneratedSkin(name, true)) + " " + Quoted(packedPng), dir).Status, 0u);
        PngImage fromStored, fromPacked;
        ASSERT_TRUE(ReadPngRgb(storedPng, fromStored));
        ASSERT_TRUE(ReadPngRgb(packedPng, fromPacked));
        // The sizes are checked on their own because the pixel data alone does not tell a picture
        // of 2 by 6 from one of 3 by 4.
        EXPECT_EQ(fromStored.Width, fromPacked.Width) << name;
        EXPECT_EQ(fromStored.Height, fromPacked.Height) << name;
        // Compared inside EXPECT_TRUE so that a difference is reported by the skin's name, without
        // pixel values in the message.
        EXPECT_TRUE(fromStored.Rgb == fromPacked.Rgb) << name;
        CopyFileA(storedPng.c_str(), (TestOutputDir() + "\\skintool-sheet-stored-" + name + ".png").c_str(), FALSE);
    }

    // A stored skin's name in any letter case; render takes it as well.
    const std::string lower = dir + "\\lower.png", exact = dir + "\\exact.png";
    ASSERT_EQ(Skintool("render glacier BUTTON 80x30 1 " + Quoted(lower), dir).Status, 0u);
    ASSERT_EQ(Skintool("render Glacier BUTTON 80x30 1 " + Quoted(exact), dir).Status, 0u);
    PngImage a, b;
    ASSERT_TRUE(ReadPngRgb(lower, a));
    ASSERT_TRUE(ReadPngRgb(exact, b));
    EXPECT_TRUE(a.Rgb == b.Rgb);
}

// A name that no skin is stored under is refused in one line that lists the
// stored names; info reads folders and packed files only.
TEST(Skintool, AnUnknownStoredSkinIsRefusedWithTheStoredNames)
{
    const std::string dir = TestSkin::ScratchDir(TestName());
    const std::string out = Quoted(dir + "\\x.png");
    // Joined with a comma and a space in the order of skins.txt; the message must hold this text
    // as one piece, so the order and the separator count as well as the names.
    std::string stored;
    for (const std::string &name : GeneratedNames())
        stored += (stored.empty() ? "" : ", ") + name;
    for (const std::string &args : {"sheet Nosuch " + out, "render Nosuch BUTTON 20x20 0 " + out,
                                   "sheet Glacier.krp " + out}) {
        const ToolRun r = Skintool(args, dir);
        EXPECT_EQ(r.Status, 1u) << args;
        // Asserted because the checks below read the first line of the error output.
        ASSERT_EQ(r.ErrLines.size(), 1u) << args;
        EXPECT_NE(r.ErrLines[0].find("lumetra.exe"), std::string::npos) << r.ErrLines[0];
        EXPECT_NE(r.ErrLines[0].find(stored), std::string::npos) << r.ErrLines[0];
    }
    // The same name that sheet and render take from the converter is refused by info, with the
    // status for a skin that is not found.
    EXPECT_EQ(Skintool("info Glacier", dir).Status, 1u);
    EXPECT_EQ(GetFileAttributesA((dir + "\\x.png").c_str()), INVALID_FILE_ATTRIBUTES);
}
