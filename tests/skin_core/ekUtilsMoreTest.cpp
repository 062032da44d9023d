// Rectangles, records, numbers in the user's format, ini lists, folders,
// icons and published properties by name.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>
#include <memory>
#include "Classes.h"
#include "Graphics.h"
#include "TypInfo.h"
#include "ekUtils.h"
#include "TempDir.h"

// Exercises helpers that work on shared or structured data: rectangles, number text under a chosen
// format, ini lines split into sections, folder trees, file icons, and properties reached by name.
// The number tests change the global FormatSettings through a guard object that puts it back. The
// ini tests first build a section index and then pass it to each read. The property tests depend
// on a small class registered in this file before the tests run.
TEST(ekUtilsRects, Geometry)
{
    const TRect r(0, 0, 10, 10);
    EXPECT_EQ(WidthOf(TRect(2, 3, 12, 5)), 10);
    EXPECT_EQ(HeightOf(TRect(2, 3, 12, 5)), 2);
    EXPECT_TRUE(RectInRect(r, r)); // edges included
    EXPECT_TRUE(RectInRect(r, TRect(2, 2, 10, 10)));
    EXPECT_FALSE(RectInRect(r, TRect(2, 2, 11, 10)));
    EXPECT_FALSE(RectInRect(r, TRect(-1, 2, 5, 5)));
    EXPECT_TRUE(RectIsVisible(r, TRect(9, 9, 20, 20)));
    EXPECT_FALSE(RectIsVisible(r, TRect(10, 0, 20, 10))); // only touches
    EXPECT_FALSE(RectIsVisible(r, TRect(5, 5, 5, 8)));    // empty
    // The axes change places: left 1 and top 2 become left 2 and top 1, and right 3 and bottom 4
    // become right 4 and bottom 3.
    EXPECT_EQ(RotateRect(TRect(1, 2, 3, 4)), TRect(2, 1, 4, 3));
    EXPECT_EQ(OffsetPoint(TPoint(1, 2), 3, -4), TPoint(4, -2));
    TMessage m = MakeMessage(0xA100, 7, 9, 11);
    EXPECT_EQ(m.Msg, 0xA100u);
    EXPECT_EQ(m.WParam, 7u);
    EXPECT_EQ(m.LParam, 9);
    EXPECT_EQ(m.Result, 11);
    TCacheInfo ci = MakeCacheInfo(nullptr, 3, 4);
    EXPECT_TRUE(ci.Ready);
    EXPECT_EQ(ci.X, 3);
    EXPECT_EQ(ci.Y, 4);
}

namespace {
// The user's number format, set for one test.
class UserFormat {
public:
    // The copy in the initialiser list is taken before either separator changes, so the destructor
    // can put back the whole former format, even when a test ends early.
    UserFormat(char Decimal, char Thousands) : saved_(FormatSettings)
    {
        FormatSettings.DecimalSeparator = Decimal;
        FormatSettings.ThousandSeparator = Thousands;
    }
    ~UserFormat() { FormatSettings = saved_; }

private:
    TFormatSettings saved_;
};
} // namespace

TEST(ekUtilsNumbers, FormatFloatStrUsesTheUsersSeparators)
{
    UserFormat format('.', ' ');
    // Grouping counts digits in threes from the right of the integer part, after any sign: 1234567
    // gives 1 234 567, and 123 stays as it is. Fraction and exponent digits are left ungrouped, as
    // in 1234.5E1234, and an empty string or a lone sign passes through unchanged.
    struct Case { const char *in; bool thousands; const char *out; } cases[] = {
        {"-1234567.5", true, "-1 234 567.5"},
        {"-1234567.5", false, "-1234567.5"},
        {"123", true, "123"},
        {"1234", true, "1 234"},
        {"+123456", true, "+123 456"},
        {"12345E10", true, "12 345E10"},
        {"1234.5E1234", true, "1 234.5E1234"},
        {"1234e5.5", true, "1 234e5.5"},
        {"", true, ""},
        {"-", true, "-"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatFloatStr(c.in, c.thousands), c.out) << c.in;
}

TEST(ekUtilsNumbers, IsValidFloatInTheUsersFormat)
{
    // The point is the thousands separator here, so refusing "3.25" below shows that it is not
    // taken as a decimal mark either.
    UserFormat format(',', '.');
    long double v = 0;
    EXPECT_TRUE(IsValidFloat("3,25", v));
    EXPECT_DOUBLE_EQ(static_cast<double>(v), 3.25);
    EXPECT_FALSE(IsValidFloat("3.25", v)); // not the user's separator
    // Spaces are not trimmed here, unlike in StringToFloat, which accepts " 3,5 ".
    EXPECT_FALSE(IsValidFloat(" 3", v));
    EXPECT_TRUE(IsValidFloat("-1e3", v));
    EXPECT_DOUBLE_EQ(static_cast<double>(v), -1000.0);
    EXPECT_FALSE(IsValidFloat("1-", v));
    EXPECT_FALSE(IsValidFloat("", v));
}

TEST(ekUtilsIni, SectionsAndValues)
{
    TStringList lines;
    // The first two lines stand before any header and open no section, so three sections result.
    // [B] is empty, and Colors holds the awkward entries: a prefix without digits, a space before
    // the equals sign and a repeated key.
    for (const char *l : {"dropped=1", ";x", "[A]", "k=1", "", "[B]", "[Colors]", "Hex=0x1F",
                          "BAD=0x", "Text = spaced", "num=-12", "word=ab", "k=first", "k=second"})
        lines.Add(l);
    TStringList sections;
    GetIniSections(&lines, &sections);
    ASSERT_EQ(sections.Count(), 3);
    EXPECT_EQ(sections[0], "A");
    // Each section name carries its own TStringList of lines as its object. The blank line after
    // "k=1" is not stored, so A counts 1.
    EXPECT_EQ(dynamic_cast<TStringList *>(sections.Objects(0))->Count(), 1);
    EXPECT_EQ(dynamic_cast<TStringList *>(sections.Objects(1))->Count(), 0);
    // Section and key names match without regard to case, and for a repeated key the first line
    // wins.
    EXPECT_EQ(ReadIniString(&lines, &sections, "colors", "HEX", "d"), "0x1F");
    EXPECT_EQ(ReadIniString(&lines, &sections, "Colors", "k", "d"), "first");
    EXPECT_EQ(ReadIniString(&lines, &sections, "Colors", "Text", "d"), "d"); // name is "Text "
    EXPECT_EQ(ReadIniString(&lines, &sections, "None", "k", "d"), "d");
    // 0x1F is 1 * 16 + 15 = 31. "0x" has no digits and "ab" no prefix, so both fall back to the
    // default, as a missing key does.
    EXPECT_EQ(ReadIniInteger(&lines, &sections, "Colors", "Hex", 5), 31);
    EXPECT_EQ(ReadIniInteger(&lines, &sections, "Colors", "Bad", 5), 5);
    EXPECT_EQ(ReadIniInteger(&lines, &sections, "Colors", "num", 5), -12);
    EXPECT_EQ(ReadIniInteger(&lines, &sections, "Colors", "word", 5), 5);
    EXPECT_EQ(ReadIniInteger(&lines, &sections, "Colors", "missing", 5), 5);
    TStringList a;
    // The leftover line shows that the target list is emptied before it is filled, and also when
    // the section does not exist.
    a.Add("stale");
    GetIniSection("a", &sections, &a);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(a[0], "k=1");
    GetIniSection("nothing", &sections, &a);
    EXPECT_EQ(a.Count(), 0);
    // The caller owns the per-section lists made by GetIniSections, so they are deleted here,
    // after the last read that uses them.
    for (int i = 0; i < sections.Count(); ++i)
        delete sections.Objects(i);
}

TEST(ekUtilsFolders, CopyListAndClear)
{
    TempDir dir;
    const String src = dir.Path() + "src\\";
    ASSERT_TRUE(ekCreateDir(src));
    ASSERT_TRUE(ekCreateDir(src + "one"));
    ASSERT_TRUE(ekCreateDir(src + "two"));
    ASSERT_TRUE(ekCreateDir(src + "one\\deep"));
    dir.Write("src\\a.bmp", "a");
    dir.Write("src\\b.bmp", "b");
    dir.Write("src\\c.txt", "c");
    dir.Write("src\\one\\deep\\locked.txt", "x");
    // A read-only file two levels down means ClearDir has to lift the attribute and descend
    // through the sub-folders to succeed.
    ekFileSetAttr(src + "one\\deep\\locked.txt", FILE_ATTRIBUTE_READONLY);

    TStringList dirs;
    dirs.Add("stale");
    GetDirs(dir.Path() + "src", &dirs);
    // The order in which a file system lists folders is not fixed, so the names are sorted before
    // they are compared by index.
    dirs.Sort();
    ASSERT_EQ(dirs.Count(), 2);
    EXPECT_EQ(dirs[0], "one");
    EXPECT_EQ(dirs[1], "two");
    GetDirs(dir.Path() + "missing", &dirs);
    EXPECT_EQ(dirs.Count(), 0);

    dir.Write("stale.bmp", "old");
    // The target folder does not exist yet and is given without a closing backslash; the copy has
    // to create it.
    CopyFiles("*.bmp", src, dir.Path() + "dst");
    EXPECT_EQ(dir.Read("dst\\a.bmp"), "a");
    EXPECT_EQ(dir.Read("dst\\b.bmp"), "b");
    EXPECT_FALSE(dir.Exists("dst\\c.txt"));

    EXPECT_FALSE(ClearDir(dir.Path() + "missing", true));
    // Keeping the folder keeps its sub-folders too, emptied.
    EXPECT_TRUE(ClearDir(src, false));
    EXPECT_TRUE(DirExists(src));
    EXPECT_TRUE(DirExists(src + "one\\deep"));
    EXPECT_TRUE(DirExists(src + "two"));
    EXPECT_FALSE(dir.Exists("src\\one\\deep\\locked.txt"));
    EXPECT_FALSE(dir.Exists("src\\a.bmp"));
    EXPECT_TRUE(ClearDir(src, true));
    EXPECT_FALSE(DirExists(src));
    EXPECT_TRUE(ClearDir(dir.Path() + "dst", true));
    EXPECT_FALSE(DirExists(dir.Path() + "dst"));
}

TEST(ekUtilsFiles, IconForFile)
{
    TempDir dir;
    dir.Write("doc.txt", "text");
    // The caller owns the returned icon, hence the smart pointer; a missing file gives a null
    // pointer instead of a general icon.
    std::unique_ptr<TIcon> icon(GetIconForFile(dir.Path() + "doc.txt", SHGFI_SMALLICON));
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->Empty());
    EXPECT_EQ(GetIconForFile(dir.Path() + "missing.txt", SHGFI_SMALLICON), nullptr);
}

namespace {

// psBold is also the beginning of psBoldItalic, which lets the set tests tell a whole-name match
// from a plain text search.
enum TPropStyle { psBold, psBoldItalic, psItalic, psUnder };
using TPropStyles = TSet<TPropStyle>;

// Offers one property of each kind the helpers must tell apart: number, enumeration, set, object
// and string. "Height" is left unregistered, so it serves as the unknown name.
class TPropHolder : public TPersistent {
public:
    DECLARE_CLASSNAME(TPropHolder)
    int Width = 5;
    TPropStyle Kind = psItalic;
    TPropStyles Styles;
    TPropHolder *Buddy = nullptr;
    String Caption;
};

// The names follow the order of the enumerators, so a name's position equals its value: psItalic
// is 2 in both. Keep the two lists in step.
const auto styleNames =
    RegisterEnum<TPropStyle>("TPropStyle", {"psBold", "psBoldItalic", "psItalic", "psUnder"});
const auto holderClass = RegisterClassInfo<TPropHolder, TPersistent>("TPropHolder")
    .Int("Width", &TPropHolder::Width, &TPropHolder::Width)
    .Enum("Kind", &TPropHolder::Kind, &TPropHolder::Kind)
    .Set("Styles", &TPropHolder::Styles, &TPropHolder::Styles)
    .Object("Buddy", &TPropHolder::Buddy, &TPropHolder::Buddy)
    .String("Caption", &TPropHolder::Caption, &TPropHolder::Caption);

} // namespace

TEST(ekUtilsProps, ByName)
{
    TPropHolder h, other;
    EXPECT_TRUE(HasProperty(&h, "Width"));
    EXPECT_FALSE(HasProperty(&h, "Height"));
    EXPECT_FALSE(HasProperty(nullptr, "Width"));
    EXPECT_EQ(GetIntProp(&h, "Width"), 5);
    EXPECT_EQ(GetIntProp(&h, "Height"), -1); // not published
    EXPECT_EQ(GetIntProp(&h, "Caption"), -1); // not ordinal
    // An enumeration is read as its ordinal, so psItalic comes back as 2.
    EXPECT_EQ(GetIntProp(&h, "Kind"), psItalic);
    SetIntProp(&h, "Width", 12);
    // Writing an unknown name is ignored, and Width keeps the 12 set just before.
    SetIntProp(&h, "Height", 12);
    EXPECT_EQ(h.Width, 12);
    EXPECT_EQ(GetObjProp(&h, "Buddy"), nullptr);
    SetObjProp(&h, "Buddy", &other);
    EXPECT_EQ(GetObjProp(&h, "Buddy"), &other);
    // A number is not handed back as a pointer: a property of another kind gives null, as an
    // unknown name does.
    EXPECT_EQ(GetObjProp(&h, "Width"), nullptr);
    EXPECT_EQ(GetObjProp(&h, "Nothing"), nullptr);
}

TEST(ekUtilsProps, SetElementsByWholeName)
{
    TPropHolder h;
    h.Styles = {psBoldItalic};
    EXPECT_TRUE(CheckSetProp(&h, "Styles", "psBoldItalic"));
    EXPECT_FALSE(CheckSetProp(&h, "Styles", "psBold")); // a valid name, not in the value
    EXPECT_FALSE(CheckSetProp(&h, "Styles", "psbolditalic"));
    EXPECT_FALSE(CheckSetProp(&h, "Width", "psBold"));

    // "psBold" occurs inside "psBoldItalic" as text, but is not in the set.
    SetSetPropValue(&h, "Styles", "psBold", true);
    EXPECT_EQ(h.Styles, (TPropStyles{psBold, psBoldItalic}));
    SetSetPropValue(&h, "Styles", "psBold", true);
    EXPECT_EQ(h.Styles, (TPropStyles{psBold, psBoldItalic}));
    SetSetPropValue(&h, "Styles", "psBold", false);
    EXPECT_EQ(h.Styles, TPropStyles{psBoldItalic});
    SetSetPropValue(&h, "Styles", "psBold", false); // absent: nothing happens
    EXPECT_EQ(h.Styles, TPropStyles{psBoldItalic});
    // Adding psItalic gives {psBoldItalic, psItalic}; taking out psBoldItalic must then leave
    // psItalic whole, although its name resembles the end of the other.
    SetSetPropValue(&h, "Styles", "psItalic", true);
    SetSetPropValue(&h, "Styles", "psBoldItalic", false);
    EXPECT_EQ(h.Styles, TPropStyles{psItalic});
    SetSetPropValue(&h, "Styles", "psItalic", false);
    EXPECT_TRUE(h.Styles.Empty());
    SetSetPropValue(&h, "Styles", "psUnder", true); // added to an empty set
    EXPECT_EQ(h.Styles, TPropStyles{psUnder});
    // There is nothing to compare here: the call passes if it returns without an exception for a
    // property that does not exist.
    SetSetPropValue(&h, "Missing", "psUnder", true);
}
