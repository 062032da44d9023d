// Number, word and string helpers.
#include <gtest/gtest.h>
#include "ekUtils.h"
#include "ImgList.h"
#include "sConst.h"

// Exercises small value helpers: clamping and rounding, text to number, splitting into words,
// trimming and replacing, and then the library's start-up constants and shared shell image lists.
// The text helpers count characters and words from 1, and bad input gives a plain value such as 0
// or an empty string. ExtractSubStr is the one that carries state between calls, through the
// position it moves on. The image list test depends on lists that outlive a single call.
TEST(ekUtilsNumbers, LimitsAndBytes)
{
    EXPECT_EQ(LimitIt(5, 0, 5), 5);
    EXPECT_EQ(LimitIt(-1, 0, 5), 0);
    EXPECT_EQ(LimitIt(7, 0, 5), 5);
    EXPECT_EQ(LimitIt(3, 0, 5), 3);
    EXPECT_EQ(IntToByte(300), 255);
    EXPECT_EQ(IntToByte(255), 255);
    EXPECT_EQ(IntToByte(254), 254);
    EXPECT_EQ(IntToByte(-3), 0);
    EXPECT_TRUE(Between(5, 5, 5));
    EXPECT_FALSE(Between(6, 0, 5));
}

TEST(ekUtilsNumbers, SumTransRoundsHalvesToEven)
{
    // The results fit a + b * (100 - a) / 100: for 50 and 50 that is 50 + 25 = 75, and for 1 and
    // 50 it is 1 + 49.5 = 50.5 before rounding.
    EXPECT_EQ(SumTrans(50, 50), 75);
    EXPECT_EQ(SumTrans(0, 30), 30);
    EXPECT_EQ(SumTrans(1, 50), 50); // 50.5 goes to the even 50
    EXPECT_EQ(SumTrans(3, 50), 52); // 51.5 goes to the even 52
}

TEST(ekUtilsNumbers, CurRoundKeepsHalfCentUp)
{
    // A half goes up here, while rounding halves to even, as SumTrans does, would give 2.34.
    EXPECT_DOUBLE_EQ(CurRound(2.345), 2.35);
    EXPECT_DOUBLE_EQ(CurRound(2.344), 2.34);
    // 12.34 has no exact binary form, so merely cutting off the fraction could give 33.
    EXPECT_EQ(GetCents(12.34L), 34);
}

TEST(ekUtilsNumbers, HexToInt)
{
    // One closing h is dropped, so "ffh" is 255, but "ffhh" still holds a letter that is no digit
    // and gives 0. DEADBEEF does not fit a signed 32-bit number, so the result has to be 64 bits
    // wide. A 0 may mean bad text as well as a real zero.
    struct Case { const char *text; std::int64_t value; } cases[] = {
        {"ffh", 255}, {"FF", 255}, {"1G", 0}, {"", 0}, {"H", 0}, {"7fffffffffffffff", INT64_MAX},
        {"ffhh", 0}, {"0x10", 0}, {"DEADBEEF", 0xDEADBEEF}};
    for (const Case &c : cases)
        EXPECT_EQ(ekUtils::HexToInt(c.text), c.value) << c.text;
}

TEST(ekUtilsNumbers, StringToFloat)
{
    // Comma and point both serve as the decimal mark, and outer spaces are dropped. The C
    // library's parser would accept "inf", "nan" and "0x10", so these need refusing separately.
    struct Case { const char *text; long double value; } cases[] = {
        {" 3,5 ", 3.5L}, {"3.5", 3.5L}, {"-2e2", -200.0L}, {"abc", 0}, {"", 0},
        {"1.2.3", 0}, {"inf", 0}, {"nan", 0}, {"0x10", 0}, {"+7", 7}};
    for (const Case &c : cases)
        EXPECT_EQ(StringToFloat(c.text), c.value) << c.text;
}

TEST(ekUtilsWords, SplittingAtDelimiters)
{
    // Neighbouring delimiters count as one gap, so "a,,b" has two words: word 2 is "b", and words
    // 0 and 3 do not exist.
    EXPECT_EQ(ExtractWord(2, "a,,b", ","), "b");
    EXPECT_EQ(ExtractWord(3, "a,,b", ","), "");
    EXPECT_EQ(ExtractWord(0, "a,,b", ","), "");
    EXPECT_EQ(WordCount("", ","), 0);
    EXPECT_EQ(WordCount(",,a, b ,", TekCharSet{',', ' '}), 2);
    // Counting characters from 1, "a" stands at 3 and "b" at 6; 0 means there is no such word.
    EXPECT_EQ(WordPosition(2, ",,a, b ,", TekCharSet{',', ' '}), 6);
    EXPECT_EQ(WordPosition(3, ",,a, b ,", TekCharSet{',', ' '}), 0);
    EXPECT_EQ(ExtractWord(1, "Close-Button-", "-"), "Close");
    // With repeated words the first one is reported, and the comparison minds case.
    EXPECT_EQ(GetWordNumber("b", "a b b", " "), 2);
    EXPECT_EQ(GetWordNumber("B", "a b b", " "), -1);
    EXPECT_TRUE(IsWordPresent("ab", "x ab", " "));
    EXPECT_FALSE(IsWordPresent("a", "x ab", " "));
    EXPECT_EQ(AnsiProperCase("hELLO wORLD-x", " -"), "Hello World-X");
}

TEST(ekUtilsWords, ExtractSubStrMovesPastTheDelimiter)
{
    String s = "ab;cd;";
    // The position starts at 1. "ab;" fills 1 to 3, so it moves to 4, then past "cd;" to 7, one
    // beyond the text, where the next call finds nothing.
    int pos = 1;
    EXPECT_EQ(ExtractSubStr(s, pos, ";"), "ab");
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(ExtractSubStr(s, pos, ";"), "cd");
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(ExtractSubStr(s, pos, ";"), "");
    pos = 1;
    EXPECT_EQ(ExtractSubStr("xyz", pos, ";"), "xyz");
    EXPECT_EQ(pos, 4);
}

TEST(ekUtilsStrings, PaddingTrimmingAndReplacing)
{
    EXPECT_EQ(MakeStr('x', 3), "xxx");
    EXPECT_EQ(MakeStr('x', 0), "");
    EXPECT_EQ(MakeStr('x', -2), "");
    EXPECT_EQ(AddChar('0', "7", 3), "007");
    EXPECT_EQ(AddChar('0', "1234", 3), "1234");
    EXPECT_EQ(AddCharR('.', "ab", 4), "ab..");
    EXPECT_EQ(DelBSpace("  a b \t "), "a b \t ");
    EXPECT_EQ(DelESpace("\t a b  "), "\t a b");
    EXPECT_EQ(DelRSpace("  a  "), "a");
    EXPECT_EQ(DelRSpace("   "), "");
    EXPECT_EQ(DelChars("a-b-c", '-'), "abc");
    EXPECT_EQ(ReplaceStr("aaa", "a", "aa"), "aaaaaa"); // inserted text is not scanned again
    EXPECT_EQ(ReplaceStr("abcabc", "bc", ""), "aa");
    EXPECT_EQ(ReplaceStr("abc", "", "x"), "abc");
    EXPECT_TRUE(IsEmptyStr("", " "));
    EXPECT_TRUE(IsEmptyStr("  \t", TekCharSet{' ', '\t'}));
    EXPECT_FALSE(IsEmptyStr(" x", " "));
    EXPECT_TRUE(SubStrInclude("bC", "abcd", true));
    EXPECT_FALSE(SubStrInclude("bC", "abcd", false));
    // The outer spaces go, the apostrophe becomes a backquote, the carriage return and line feed
    // become one space each, and the byte A1 becomes "I".
    EXPECT_EQ(CorrectString(" it's\r\nok\xA1 "), "it`s  okI");
    EXPECT_TRUE(ekSameText("Options.DAT", "options.dat"));
    EXPECT_FALSE(ekSameText("Options.dat", "Options.da"));
    EXPECT_EQ(ekUtils::BoolToStr(true), "True");
    EXPECT_EQ(iff(false, "a", "b"), "b");
    EXPECT_EQ(iffi(true, 1, 2), 1);
}

TEST(sConstGlobals, StartUpValues)
{
    EXPECT_FALSE(EmptyCI.Ready);
    EXPECT_EQ(EmptyCI.Bmp, nullptr);
    EXPECT_EQ(EmptyCI.X, -99);
    EXPECT_EQ(EmptyCI.Y, -99);
    EXPECT_EQ(sFuchsia, (TsColor{0xFF, 0x00, 0xFF, 0x00}));
    std::uint32_t asColor;
    // The bytes FF 00 FF 00 read as a little-endian number give 0x00FF00FF, so the field order of
    // TsColor matters wherever it is viewed as a colour value.
    std::memcpy(&asColor, &sFuchsia, 4);
    EXPECT_EQ(asColor, 0xFF00FFu);
    EXPECT_GT(ekScrollBtnLength, 0);
    EXPECT_TRUE(sForbidMouse.Contains(51));
    EXPECT_TRUE(sForbidMouse.Contains(74));
    EXPECT_FALSE(sForbidMouse.Contains(75));
    EXPECT_TRUE(sForbidMouse.Contains(110));
    EXPECT_FALSE(sForbidMouse.Contains(140));
    EXPECT_TRUE(sForbidMouse.Contains(161));
    EXPECT_FALSE(sForbidMouse.Contains(162));
    EXPECT_TRUE(GlobalAnimateEvents.Contains(aeMouseUp));
    EXPECT_FALSE(GlobalAnimateEvents.Contains(aeGlobalDef));
    EXPECT_TRUE(DrawSkinnedMDIWall);
}

TEST(sConstShellLists, SharedAndNamed)
{
    InitShellImageLists(false, false);
    ASSERT_NE(LargeShellImages, nullptr);
    ASSERT_NE(SmallShellImages, nullptr);
    EXPECT_TRUE(LargeShellImages->ShareImages());
    EXPECT_EQ(LargeShellImages->Name(), "sShellLargeImages");
    EXPECT_EQ(SmallShellImages->Name(), "sShellSmallImages");
    // Adding 1 turns "less than" into "not wider than", so equal widths pass as well.
    EXPECT_LT(SmallShellImages->Width(), LargeShellImages->Width() + 1);
    // Other arguments on the second call must not replace the list, or pointers taken earlier
    // would no longer match the global one.
    TImageList *before = LargeShellImages;
    InitShellImageLists(true, true); // made once
    EXPECT_EQ(LargeShellImages, before);
}
