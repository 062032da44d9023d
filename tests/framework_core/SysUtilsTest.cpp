/*
 * Pins down the number, text, path, file and error helpers by their exact results and, for failed
 * conversions, their exact messages. Conversions are driven by tables whose loops print the input
 * with a failure, so one bad row does not hide the next. The number tests pass their separators in
 * explicitly instead of relying on the machine's regional settings. The file tests work on real
 * files inside a TempFolder, so they need no cleanup of their own and cannot meet each other's
 * files.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <set>
#include "SysUtils.h"
#include "TempFolder.h"

namespace {
// Builds the settings handed to the conversions, so a test can run the same value through two
// conventions, such as 1.5 as "1,5" and as "1.5".
TFormatSettings WithSeparators(char decimal, char thousands)
{
    TFormatSettings s;
    s.DecimalSeparator = decimal;
    s.ThousandSeparator = thousands;
    return s;
}
} // namespace

TEST(StrToInt, AcceptsDecimalAndHexFormsStrictly)
{
    // Leading blanks are skipped but trailing ones are refused. Hex may use all 32 bits, so
    // "$FFFFFFFF" is -1, while decimal 2147483648 is one past the top of int and fails. The
    // 18-digit row still fits 64 bits and the 20-digit row does not, so a range check made after a
    // 64-bit parse must catch both.
    struct Case {
        const char *text;
        bool ok;
        int value;
    } cases[] = {
        {"12", true, 12},          {"-12", true, -12},        {"+7", true, 7},
        {"  42", true, 42},        {"$1F", true, 31},         {"0x1F", true, 31},
        {"0X1f", true, 31},        {"-$10", true, -16},       {"$FFFFFFFF", true, -1},
        {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},  {"$100000000", false, 0},  {"", false, 0},
        {"12 ", false, 0},         {"1x", false, 0},          {"0x", false, 0},
        {"$", false, 0},           {"- 1", false, 0},         {"1.0", false, 0},
        {"abc", false, 0},         {"007", true, 7},          {"-0", true, 0},
        {"999999999999999999", false, 0}, {"99999999999999999999", false, 0}, {"1-", false, 0},
    };
    for (const Case &c : cases) {
        int v = 0;
        // The result flag is compared for every row, but v only for accepted text; what a refused
        // text leaves in v is not fixed here.
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
        // The default -99 is not the value of any row, so getting it back can only mean that the
        // text was refused.
        EXPECT_EQ(StrToIntDef(c.text, -99), c.ok ? c.value : -99) << c.text;
    }
    try {
        StrToInt("12a");
        FAIL() << "no EConvertError";
    } catch (const EConvertError &e) {
        // The message quotes the whole text, not just the part that could not be read.
        EXPECT_EQ(e.Message(), "'12a' is not a valid integer value");
    }
    // The lowest value has no positive counterpart in 64 bits: its magnitude is one more than
    // INT64_MAX, the same number that is refused without a sign below.
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(StrToInt64("123456789012345678"), 123456789012345678);
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    // The second argument is a minimum width. 255 is padded to four digits, but -1 keeps all eight
    // of its 32-bit digits although two were asked for.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
}

TEST(Floats, ConvertWithTheChosenDecimalSeparator)
{
    const TFormatSettings comma = WithSeparators(',', '.');
    const TFormatSettings point = WithSeparators('.', ',');
    EXPECT_DOUBLE_EQ(StrToFloat("1,5", comma), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloat("1.5", point), 1.5);
    // Unlike StrToInt, the float conversion accepts blanks on both sides. The exponent applies
    // after the comma is read: -2.25 times 100 is -225.
    EXPECT_DOUBLE_EQ(StrToFloat(" -2,25E2 ", comma), -225);
    EXPECT_DOUBLE_EQ(StrToFloat(",5", comma), 0.5);
    EXPECT_DOUBLE_EQ(StrToFloat("3.", point), 3);
    // The other separator is not a number, whatever the C library's locale.
    for (const char *bad : {"1.5", "1,000,5", "", "e5", "1e", "inf", "nan", "0x10", "1,5x", "--1"}) {
        // 7 is a marker: a refused text must leave the caller's variable as it was.
        double v = 7;
        EXPECT_FALSE(TryStrToFloat(bad, v, comma)) << bad;
        EXPECT_EQ(v, 7);
    }
    double huge = 0;
    // Too large for a double is an error, while too small for one is not: 1e-999 quietly becomes
    // 0.
    EXPECT_FALSE(TryStrToFloat("1e999", huge, point));
    EXPECT_DOUBLE_EQ(StrToFloat("1e-999", point), 0);
    // The comma is the thousands separator of these settings, yet it is not skipped on reading, so
    // "1,5" gives the default and not 15.
    EXPECT_DOUBLE_EQ(StrToFloatDef("1,5", -1, point), -1);
    try {
        StrToFloat("x", point);
        FAIL();
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), "'x' is not a valid floating point value");
    }

    EXPECT_EQ(FloatToStr(1.5, comma), "1,5");
    EXPECT_EQ(FloatToStr(1.5, point), "1.5");
    EXPECT_EQ(FloatToStr(-0.25, point), "-0.25");
    EXPECT_EQ(FloatToStr(100, point), "100");
    EXPECT_EQ(FloatToStr(0.1, point), "0.1");
    // At most 15 significant digits are written, which is also why 0.1 comes out short instead of
    // showing its binary remainder.
    EXPECT_EQ(FloatToStr(1.0 / 3, point), "0.333333333333333");
    // Large and very small values switch to an exponent without plus sign or padding; 0.0001 is
    // still written in full.
    EXPECT_EQ(FloatToStr(1e20, point), "1E20");
    EXPECT_EQ(FloatToStr(1.5e-7, comma), "1,5E-7");
    EXPECT_EQ(FloatToStr(0.0001, point), "0.0001");
    // Text written with one separator reads back with it.
    for (double v : {0.1, 123456.789, -1e-3, 2.5e15}) {
        // The round trip holds because these values need no more than 15 significant digits. A
        // value such as 1.0 / 3 would lose its last bits on the way through the text.
        EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(v, comma), comma), v);
        EXPECT_DOUBLE_EQ(StrToFloat(FloatToStr(v, point), point), v);
    }
}

TEST(Floats, FormatFloatPictures)
{
    const TFormatSettings p = WithSeparators('.', ',');
    const TFormatSettings c = WithSeparators(',', ' ');
    // In a picture "." and "," stand for the roles and the settings supply the characters, so
    // "#,##0.00" gives "1,234,567.89" or "1 234 567,89". Digits fill the places from the right and
    // any surplus goes in at the leftmost place: 1234 in "0-00" is "12-34". Sections split by ";"
    // serve positive, negative and zero values. A negative value that rounds to zero loses its
    // sign, as -0.01 does in "0.0".
    struct Case {
        const char *format;
        double value;
        const TFormatSettings *settings;
        const char *text;
    } cases[] = {
        {"0.00", 3.14159, &p, "3.14"},     {"0.00", 3.14159, &c, "3,14"},
        {"#,##0.00", 1234567.891, &p, "1,234,567.89"},
        {"#,##0.00", 1234567.891, &c, "1 234 567,89"},
        {"0.###", 2.5, &p, "2.5"},         {"0.###", 2, &p, "2"},
        {"#.##", 0.5, &p, ".5"},           {"000", 7, &p, "007"},
        {"0.00", -1.005, &p, "-1.00"},     {"0.0", -0.01, &p, "0.0"},
        {"0.00E+00", 1234.5, &p, "1.23E+03"}, {"0.0E-0", 0.00025, &p, "2.5E-4"},
        {"0 'MB'", 12.4, &p, "12 MB"},      {"0;(0);zero", -5, &p, "(5)"},
        {"0;(0);zero", 0, &p, "zero"},      {"0%", 45, &p, "45%"},
        {"", 2.5, &p, "2.5"},
        // Text between the integer digits stands only after a digit.
        {"### ### ##0.00", 1234567.5, &c, "1 234 567,50"},
        {"### ### ##0.00", 1234.5, &p, "1 234.50"},
        {"### ### ##0.00", 5.5, &p, "5.50"},
        {"### ### ##0.00", 0.25, &p, "0.25"},
        {"-### ### ##0.00", 987654321.0, &p, "-987 654 321.00"},
        {"### ### ##0.00", 12345678901.0, &p, "12345 678 901.00"},
        {"0-00", 1234, &p, "12-34"},
        {"0.00 'x'", 1.5, &p, "1.50 x"},
        // Exactly halfway: away from zero.
        {"0.00", 0.125, &p, "0.13"}, {"0", 2.5, &p, "3"},  {"0", -2.5, &p, "-3"},
        {"0.0", 9.95, &p, "9.9"},    {"0", 99.5, &p, "100"}, {"0.00", 0.375, &c, "0,38"},
    };
    // Rounding looks at the exact binary value. 0.125 is a true half and goes up to 0.13, but the
    // double nearest 9.95 lies just below it and gives 9.9, as -1.005 gives -1.00.
    for (const Case &k : cases)
        EXPECT_EQ(FormatFloat(k.format, k.value, *k.settings), k.text) << k.format << " " << k.value;
}

TEST(Floats, RoundHalvesToEvenAndTruncTowardsZero)
{
    // Only exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.5000001
    // gives 3. Doubles near 1e15 still have room for a half, so the last row is a real tie as
    // well. FormatFloat differs here, turning 2.5 into "3".
    struct Case {
        double value;
        std::int64_t rounded;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                 {2.4999999, 2}, {2.5000001, 3}, {-2.6, -3}, {1e15 + 0.5, 1000000000000000}};
    for (const Case &c : cases)
        EXPECT_EQ(Round(c.value), c.rounded) << c.value;
    EXPECT_EQ(Trunc(-2.9), -2);
    EXPECT_EQ(Trunc(2.9), 2);
    // Neither NaN nor 1e30 has a 64-bit integer to stand for it, so both calls must throw instead
    // of returning some number.
    EXPECT_THROW(Round(NAN), EInvalidOp);
    EXPECT_THROW(Trunc(1e30), EInvalidOp);
}

TEST(Format, FormatsTypedArguments)
{
    const TFormatSettings p = WithSeparators('.', ',');
    const TFormatSettings c = WithSeparators(',', '.');
    // An index moves the argument position: in "%1:s %0:s %s" the last part follows argument 0 and
    // so takes argument 1 again. A "*" takes the width from the arguments, before the value.
    // Precision means least digits for d and x, longest length for s, decimals for f, and
    // significant digits for e, so "%.3e" shows 1,23. With "%.1f" the tie 2.25 becomes 2,2, where
    // FormatFloat would round away from zero.
    struct Case {
        const char *fmt;
        std::vector<TVarRec> args;
        const TFormatSettings *settings;
        const char *text;
    } cases[] = {
        {"%d items", {42}, &p, "42 items"},
        {"%5d|%-5d|", {7, 7}, &p, "    7|7    |"},
        {"%.3d", {-7}, &p, "-007"},
        {"%s and %s", {"cats", String("dogs")}, &p, "cats and dogs"},
        {"%1:s %0:s %s", {"a", "b"}, &p, "b a b"},
        {"%x %.4x", {255, 10}, &p, "FF 000A"},
        {"%x", {-1}, &p, "FFFFFFFF"},
        {"%u", {4000000000u}, &p, "4000000000"},
        {"%f", {2.0}, &p, "2.00"},
        {"%.1f", {2.25}, &c, "2,2"},
        {"%.1f", {3}, &p, "3.0"},
        {"%n", {1234567.5}, &p, "1,234,567.50"},
        {"%e", {1234.5}, &p, "1.23450000000000E+003"},
        {"%.3e", {-0.00012345}, &c, "-1,23E-004"},
        {"%g", {0.5}, &p, "0.5"},
        {"%*d", {4, 1}, &p, "   1"},
        {"%.2s", {"abc"}, &p, "ab"},
        {"100%%", {}, &p, "100%"},
        {"%d%%", {size_t(5)}, &p, "5%"},
    };
    for (const Case &k : cases)
        EXPECT_EQ(Format(k.fmt, k.args, *k.settings), k.text) << k.fmt;

    // Arguments may be given one by one or as a braced list; both forms must reach the same
    // formatting.
    EXPECT_EQ(Format("%s: %d", String("n"), 3), "n: 3");
    EXPECT_EQ(Format("%s=%d", {"k", 9}), "k=9");
    // The bad formats are, in order, a type that does not fit the text argument, one argument too
    // few, an unknown type letter, and two that end before their type letter.
    for (const char *bad : {"%d", "%s %s", "%q", "%", "%5"})
        EXPECT_THROW(Format(bad, {"one"}), EConvertError) << bad;
    // Conversion goes one way only: an integer is accepted for "%f" in the table above, but a
    // float is refused for "%d" and not cut to 1.
    EXPECT_THROW(Format("%d", {1.5}), EConvertError);
    try {
        Format("%d", {"x"});
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), "Format '%d' invalid or incompatible with argument");
    }
}

TEST(Text, TrimReplacePosCopy)
{
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    // Without flags only the first match is replaced and case counts, so the capital X stays.
    EXPECT_EQ(StringReplace("aXbxc", "x", "-", {}), "aXb-c");
    EXPECT_EQ(StringReplace("aXbxc", "x", "-", {rfReplaceAll, rfIgnoreCase}), "a-b-c");
    // Replaced text is not searched again. If it were, putting "aa" for "a" would never come to an
    // end.
    EXPECT_EQ(StringReplace("aaa", "a", "aa", {rfReplaceAll}), "aaaaaa");
    // Positions count from 1, which leaves 0 free to mean not found.
    EXPECT_EQ(Pos("lo", "hello"), 4);
    EXPECT_EQ(Pos("z", "hello"), 0);
    EXPECT_EQ(Copy("hello", 2, 3), "ell");
    // A count beyond the end is cut to what is there, and a start beyond the end gives an empty
    // string instead of an error.
    EXPECT_EQ(Copy("hello", 4, 100), "lo");
    EXPECT_EQ(Copy("hello", 9, 1), "");
    EXPECT_TRUE(SameText("Skin", "SKIN"));
    // This holds only when case is ignored: by character codes "a" (97) sorts after "A" (65) and
    // the result would be positive.
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_EQ(UpperCase("abc1"), "ABC1");
    EXPECT_EQ(AnsiCompareText("alpha", "ALPHA"), 0);
}

TEST(Paths, PartsOfFileNames)
{
    // The path keeps its last delimiter and the dir drops it, except in "C:\", where dropping it
    // would turn the root into the drive's current folder. A slash and a drive colon also end the
    // path. The extension starts at the last dot of the file name, so "dir.d\file" has none.
    struct Case {
        const char *name, *path, *dir, *file, *ext;
    } cases[] = {
        {"C:\\a\\b.txt", "C:\\a\\", "C:\\a", "b.txt", ".txt"},
        {"C:\\b.tar.gz", "C:\\", "C:\\", "b.tar.gz", ".gz"},
        {"C:b", "C:", "C:", "b", ""},
        {"dir.d\\file", "dir.d\\", "dir.d", "file", ""},
        {"name", "", "", "name", ""},
        {"a/b.c", "a/", "a", "b.c", ".c"},
        {"\\\\srv\\share\\x.y", "\\\\srv\\share\\", "\\\\srv\\share", "x.y", ".y"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    }
    EXPECT_EQ(ChangeFileExt("C:\\a.b\\c.txt", ".ini"), "C:\\a.b\\c.ini");
    // The dot in the folder name must not be taken for the start of an extension, so ".ini" is
    // added at the end.
    EXPECT_EQ(ChangeFileExt("C:\\a.b\\c", ".ini"), "C:\\a.b\\c.ini");
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\x"), "C:\\x\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter("C:\\x\\"), "C:\\x\\");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("C:\\x\\"), "C:\\x");
    EXPECT_EQ(ExtractFileDrive("C:\\x"), "C:");
    EXPECT_EQ(ExpandFileName("C:\\a\\..\\b\\.\\c"), "C:\\b\\c");
}

TEST(Files, ForceDirectoriesCreatesEveryMissingLevel)
{
    TempFolder dir;
    // TempFolder has created only its own folder, so all three levels are missing here.
    const String deep = dir.File("one\\two\\three");
    EXPECT_FALSE(DirectoryExists(deep));
    EXPECT_TRUE(ForceDirectories(deep + "\\"));
    EXPECT_TRUE(DirectoryExists(deep));
    EXPECT_TRUE(ForceDirectories(deep)); // already there
    // An empty path is treated as a caller's error and throws, while a path that cannot be created
    // returns false, as further down.
    EXPECT_THROW(ForceDirectories(""), EInOutError);

    // A file in the way cannot become a folder.
    HANDLE h = CreateFileA(dir.File("blocker").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The file was opened without sharing, so the rename and the deletion below would fail while
    // this handle is open.
    CloseHandle(h);
    EXPECT_TRUE(FileExists(dir.File("blocker")));
    EXPECT_FALSE(DirectoryExists(dir.File("blocker")));
    EXPECT_FALSE(ForceDirectories(dir.File("blocker\\sub")));

    EXPECT_TRUE(RenameFile(dir.File("blocker"), dir.File("moved")));
    EXPECT_TRUE(FileExists(dir.File("moved")));
    EXPECT_TRUE(DeleteFile(dir.File("moved")));
    EXPECT_FALSE(FileExists(dir.File("moved")));
    // Removes the innermost folder only; "one\two" stays for TempFolder to clear.
    EXPECT_TRUE(RemoveDir(deep));
    EXPECT_FALSE(DirectoryExists(deep));
}

TEST(Files, FindFirstAndFindNextListAFolder)
{
    TempFolder dir;
    for (const char *name : {"a.txt", "b.txt", "c.dat"}) {
        HANDLE h = CreateFileA(dir.File(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written;
        WriteFile(h, "12345", 5, &written, nullptr);
        CloseHandle(h);
    }
    ASSERT_TRUE(CreateDir(dir.File("sub")));
    // Hidden last, after the file has been written and closed, so that the masks below can tell it
    // from the plain files.
    SetFileAttributesA(dir.File("c.dat").c_str(), FILE_ATTRIBUTE_HIDDEN);

    // Gathers the names in a set, since the order in which a folder is listed is not part of what
    // is tested. FindClose is called only after a successful FindFirst, which is when there is a
    // search to end.
    auto list = [&](const String &mask, int attr) {
        std::set<String> names;
        TSearchRec f;
        if (FindFirst(dir.File(mask), attr, f) == 0) {
            do {
                // A folder search for "*" also reports the folder itself and its parent, which
                // would spoil the comparison with the expected names.
                if (f.Name != "." && f.Name != "..")
                    names.insert(f.Name);
            } while (FindNext(f) == 0);
            FindClose(f);
        }
        return names;
    };
    EXPECT_EQ(list("*.txt", faAnyFile), (std::set<String>{"a.txt", "b.txt"}));
    // Plain files only: no folder, no hidden file.
    EXPECT_EQ(list("*", 0), (std::set<String>{"a.txt", "b.txt"}));
    // The attributes add kinds to the plain files and do not select by themselves: faHidden still
    // lists a.txt and b.txt, and faDirectory adds "sub" but not the hidden c.dat.
    EXPECT_EQ(list("*", faHidden), (std::set<String>{"a.txt", "b.txt", "c.dat"}));
    EXPECT_EQ(list("*", faDirectory), (std::set<String>{"a.txt", "b.txt", "sub"}));

    TSearchRec f;
    // An ASSERT, because the fields of f mean nothing if the file was not found.
    ASSERT_EQ(FindFirst(dir.File("a.txt"), faAnyFile, f), 0);
    EXPECT_EQ(f.Size, 5);
    EXPECT_NE(f.Time, 0);
    EXPECT_FALSE(f.Attr & faDirectory);
    FindClose(f);
    EXPECT_NE(FindFirst(dir.File("none*.x"), faAnyFile, f), 0);
}

TEST(Errors, SysErrorMessageAndRaiseLastOSError)
{
    EXPECT_FALSE(SysErrorMessage(ERROR_FILE_NOT_FOUND).empty());
    // Windows ends its message texts with a line break, which must be gone so that the text can be
    // put inside other messages.
    EXPECT_NE(SysErrorMessage(ERROR_FILE_NOT_FOUND).back(), '\n');
    try {
        RaiseLastOSError(ERROR_ACCESS_DENIED);
        FAIL();
    } catch (const EOSError &e) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. What follows the code is the system's own text, which depends on the Windows
        // language.
        EXPECT_EQ(e.Message().rfind("System Error.  Code: 5.\r\n", 0), 0u) << e.Message();
    }
}
