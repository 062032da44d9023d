#include <gtest/gtest.h>
#include <malloc.h>
#include "IniFiles.h"
#include "StringLines.h"
#include "SysUtils.h"
#include "TempFolder.h"

namespace {
using V = std::vector<std::string>;

// A memory ini object filled from text, as skin options are.
class MemIni {
public:
    explicit MemIni(const String &text) : ini("")
    {
        TStringList lines;
        lines.SetText(text);
        ini.SetStrings(&lines);
    }
    TMemIniFile ini;
};

std::string ReadFile(const std::string &name)
{
    TStringList s;
    s.LoadFromFile(name);
    return s.Text();
}

void WriteFile(const std::string &name, const std::string &text)
{
    TFileStream f(name, fmCreate);
    f.WriteBuffer(text.data(), std::int64_t(text.size()));
}

// Every value as "section|key|value", in the order they are visited.
std::vector<std::string> Visits(TCustomIniFile &ini)
{
    std::vector<std::string> r;
    ini.ForEachValue([&](std::string_view s, std::string_view k, std::string_view v) {
        r.push_back(String(s) + "|" + String(k) + "|" + String(v));
    });
    return r;
}

// The bytes of the C heap's blocks in use.
std::size_t HeapInUse()
{
    _HEAPINFO entry{};
    std::size_t used = 0;
    while (_heapwalk(&entry) == _HEAPOK)
        if (entry._useflag == _USEDENTRY)
            used += entry._size;
    return used;
}
} // namespace

TEST(MemIniFile, SectionsAndKeysMatchWithoutCaseAndKeepFileOrder)
{
    MemIni m("[GlobalInfo]\nVersion=5\n[Button]\nColor=red\nglyph = a.bmp \n[alpha]\nx=1\n");
    TStringList list;
    m.ini.ReadSections(&list);
    EXPECT_EQ(Lines(list), (V{"GlobalInfo", "Button", "alpha"}));
    EXPECT_EQ(m.ini.ReadString("GLOBALINFO", "version", "?"), "5");
    EXPECT_EQ(m.ini.ReadString("button", "GLYPH", "?"), "a.bmp"); // blanks around are not part
    EXPECT_EQ(m.ini.ReadString("button", "missing", "?"), "?");
    EXPECT_EQ(m.ini.ReadString("nosection", "x", "d"), "d");
    m.ini.ReadSection("BUTTON", &list);
    EXPECT_EQ(Lines(list), (V{"Color", "glyph"}));
    m.ini.ReadSectionValues("button", &list);
    EXPECT_EQ(Lines(list), (V{"Color=red", "glyph=a.bmp"}));
    EXPECT_TRUE(m.ini.SectionExists("ALPHA"));
    EXPECT_FALSE(m.ini.SectionExists("beta"));
    EXPECT_TRUE(m.ini.ValueExists("Alpha", "X"));
    EXPECT_FALSE(m.ini.ValueExists("Alpha", "y"));
}

TEST(MemIniFile, ValueIsEverythingAfterTheFirstEquals)
{
    MemIni m("[S]\nPath=C:\\a=b\nEq==\nEmpty=\n");
    EXPECT_EQ(m.ini.ReadString("s", "path", ""), "C:\\a=b");
    EXPECT_EQ(m.ini.ReadString("s", "eq", "?"), "=");
    EXPECT_EQ(m.ini.ReadString("s", "empty", "?"), "");
    EXPECT_TRUE(m.ini.ValueExists("s", "empty"));
}

TEST(MemIniFile, ReadIntegerTakesDecimalAndHexFormsAndFallsBackOnJunk)
{
    MemIni m("[N]\nhex=0x1F\ndollar=$1F\ndec=12\nneg=-3\nupper=0X10\njunk=12abc\nempty=\nonlyx=0x\nbig=99999999999\n");
    struct Case {
        const char *key;
        int value;
    } cases[] = {{"hex", 31}, {"dollar", 31}, {"dec", 12},   {"neg", -3},  {"upper", 16},
                 {"junk", -1}, {"empty", -1}, {"onlyx", -1}, {"big", -1}, {"missing", -1}};
    for (const Case &c : cases)
        EXPECT_EQ(m.ini.ReadInteger("n", c.key, -1), c.value) << c.key;
}

TEST(MemIniFile, DuplicateSectionsMergeAndTheFirstDuplicateKeyWins)
{
    MemIni m("[A]\nx=1\n[B]\ny=2\n[a]\nz=3\nx=9\n");
    TStringList list;
    m.ini.ReadSections(&list);
    EXPECT_EQ(Lines(list), (V{"A", "B"}));
    EXPECT_EQ(m.ini.ReadString("A", "z", ""), "3");
    EXPECT_EQ(m.ini.ReadString("A", "x", ""), "1");
    m.ini.ReadSection("A", &list);
    EXPECT_EQ(Lines(list), (V{"x", "z"}));
    m.ini.WriteString("A", "X", "5");
    EXPECT_EQ(m.ini.ReadString("a", "x", ""), "5");
}

// Sections of every size (a few keys, and more keys than are compared one by
// one or searched line by line), keys of every length so that the "=" falls
// on every place of an eight-byte block: each key reads its first value in
// any case, a later duplicate in another case is no key of its own, and a key
// that shares length, first, middle and last letter with another stays apart.
TEST(MemIniFile, DuplicateKeysAreFoundInSectionsOfEverySize)
{
    for (int count : {3, 32, 33, 64, 65, 80}) {
        SCOPED_TRACE(count);
        auto key = [](int I) { return "K" + String(std::size_t(I % 17), 'x') + std::to_string(I); };
        String text = "[S]\n";
        for (int i = 0; i < count; ++i)
            text += key(i) + "=" + std::to_string(i) + "=v\n";
        text += "kx1=dup\n" + UpperCase(key(count - 1)) + "=dup\nKAY0=other\nKEY0=first\n";
        TMemIniFile ini("");
        ini.SetText(text);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(ini.ReadString("s", UpperCase(key(i)), "?"), std::to_string(i) + "=v") << key(i);
        EXPECT_EQ(ini.ReadString("S", "kay0", "?"), "other");
        EXPECT_EQ(ini.ReadString("S", "key0", "?"), "first");
        TStringList keys;
        ini.ReadSection("S", &keys);
        EXPECT_EQ(keys.Count(), count + 2);
        int visits = 0;
        ini.ForEachValue([&](std::string_view, std::string_view, std::string_view) { ++visits; });
        EXPECT_EQ(visits, count + 2);
        ini.WriteString("S", "KX1", "written");
        EXPECT_EQ(ini.ReadString("S", "kx1", "?"), "written");
        ini.WriteString("S", "new", "added");
        EXPECT_EQ(ini.ReadString("S", "NEW", "?"), "added");
        ini.ReadSection("S", &keys);
        EXPECT_EQ(keys.Count(), count + 3);
    }
}

TEST(MemIniFile, WritesKeepOrderCommentsAndBlankLines)
{
    MemIni m("; top comment\n[One]\na=1\n; note\nb=2\n\n[Two]\nc=3\n");
    m.ini.WriteString("one", "b", "20");
    m.ini.WriteString("One", "New", "x=y");
    m.ini.WriteString("Three", "d", "4");
    m.ini.DeleteKey("two", "C");
    TStringList out;
    m.ini.GetStrings(&out);
    EXPECT_EQ(Lines(out), (V{"; top comment", "[One]", "a=1", "; note", "b=20", "New=x=y", "", "[Two]", "",
                             "[Three]", "d=4"}));
    m.ini.EraseSection("TWO");
    EXPECT_FALSE(m.ini.SectionExists("Two"));
    // Names that would break the file are refused rather than written.
    EXPECT_THROW(m.ini.WriteString("One", "a=b", "1"), EIniFileException);
    EXPECT_THROW(m.ini.WriteString("x]y", "a", "1"), EIniFileException);
    m.ini.WriteString("One", "multi", "line1\r\nline2");
    EXPECT_EQ(m.ini.ReadString("one", "multi", ""), "line1  line2");
}

TEST(MemIniFile, TypedValues)
{
    TMemIniFile ini("");
    ini.WriteInteger("T", "i", -42);
    ini.WriteBool("T", "b", true);
    ini.WriteFloat("T", "f", 2.5);
    EXPECT_EQ(ini.ReadString("T", "i", ""), "-42");
    EXPECT_EQ(ini.ReadInteger("T", "i", 0), -42);
    EXPECT_EQ(ini.ReadString("T", "b", ""), "1");
    EXPECT_TRUE(ini.ReadBool("T", "b", false));
    EXPECT_EQ(ini.ReadString("T", "f", ""), "2.5"); // the same in every locale
    EXPECT_DOUBLE_EQ(ini.ReadFloat("T", "f", 0), 2.5);
    ini.WriteString("T", "word", "True");
    EXPECT_TRUE(ini.ReadBool("T", "word", false));
    ini.WriteString("T", "junk", "maybe");
    EXPECT_TRUE(ini.ReadBool("T", "junk", true));
    EXPECT_FALSE(ini.ReadBool("T", "junk", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("T", "junk", 1.25), 1.25);
}

TEST(MemIniFile, LoadsUpdatesAndIgnoresAMissingFile)
{
    TempFolder dir;
    const std::string name = dir.File("skin.ini");
    WriteFile(name, "\xEF\xBB\xBF[Main]\r\nkey=value\r\n");
    {
        TMemIniFile ini(name);
        EXPECT_EQ(ini.ReadString("main", "key", ""), "value"); // the UTF-8 signature is skipped
        ini.WriteString("Main", "other", "2");
        EXPECT_EQ(ReadFile(name).find("other"), std::string::npos); // only memory so far
        ini.UpdateFile();
    }
    TMemIniFile again(name);
    EXPECT_EQ(again.ReadString("MAIN", "OTHER", ""), "2");

    TMemIniFile missing(dir.File("none.ini"));
    TStringList list;
    missing.ReadSections(&list);
    EXPECT_EQ(list.Count(), 0);

    TMemIniFile unnamed("");
    unnamed.WriteString("a", "b", "c");
    unnamed.UpdateFile(); // nowhere to save: nothing happens
}

TEST(IniFile, WritesThroughAndReadsWhatIsOnDisk)
{
    TempFolder dir;
    const std::string name = dir.File("settings.ini");
    TIniFile ini(name);
    EXPECT_EQ(ini.ReadString("Form", "Left", "none"), "none");
    ini.WriteString("Form", "Left", "10");
    ini.WriteInteger("form", "Top", 20);
    EXPECT_EQ(ReadFile(name), "[Form]\r\nLeft=10\r\nTop=20\r\n");

    // A change made by someone else is seen at the next read.
    WriteFile(name, "[Form]\r\nleft=11\r\n; kept\r\n[Other]\r\nk=v=w\r\n");
    EXPECT_EQ(ini.ReadInteger("FORM", "LEFT", 0), 11);
    EXPECT_EQ(ini.ReadString("other", "k", ""), "v=w");
    ini.WriteString("Form", "Width", "300");
    EXPECT_EQ(ReadFile(name), "[Form]\r\nleft=11\r\nWidth=300\r\n; kept\r\n[Other]\r\nk=v=w\r\n");
    ini.DeleteKey("form", "left");
    ini.EraseSection("OTHER");
    EXPECT_EQ(ReadFile(name), "[Form]\r\nWidth=300\r\n; kept\r\n");

    // The same parser as TMemIniFile.
    TMemIniFile mem(name);
    TStringList a, b;
    ini.ReadSectionValues("form", &a);
    mem.ReadSectionValues("form", &b);
    EXPECT_EQ(Lines(a), Lines(b));

    TIniFile nowhere(dir.File("no\\such\\dir\\x.ini"));
    EXPECT_THROW(nowhere.WriteString("a", "b", "c"), EIniFileException);
}

// The awkward lines of a hand-written file: its signature, every kind of line
// end, blanks around names and values, section headers with text after them
// or without their end, comments holding "=", lines before the first section,
// keys without a name and a last line without an ending. Every reading of it
// (the lines written back, the sections, the values, and the visit of every
// value) agrees, whether the text came as one text or as lines, and whether
// it was read from memory or straight from the file.
TEST(MemIniFile, AwkwardLinesReadTheSameEveryWay)
{
    const String text = "\xEF\xBB\xBF; before\r\nloose=1\r"
                        "[ One ] trailing\nA = 1 \r\n;c=2\r\n=nokey\r\n  [two\r\nb=x=y\n\n"
                        "[]\r\nempty=section\r\n[One]\r\na=dup\r\nC=3\r\n\t[Two]\t\r\nd\t=\t4\r\n[ thr ee ]\r\nlast=end";
    TMemIniFile fromText("");
    fromText.SetText(text);
    MemIni fromLines(text);
    TempFolder dir;
    const std::string name = dir.File("awkward.ini");
    WriteFile(name, text);
    TIniFile onDisk(name);

    TStringList a, b;
    fromText.GetStrings(&a);
    fromLines.ini.GetStrings(&b);
    EXPECT_EQ(Lines(a), Lines(b));
    // The second "[One]" continues the first.
    EXPECT_EQ(Lines(a), (V{"; before", "loose=1", "[One]", "A=1", ";c=2", "=nokey", "  [two", "b=x=y", "",
                           "a=dup", "C=3", "[]", "empty=section", "[Two]", "d=4", "[thr ee]", "last=end"}));

    using Visits = std::vector<std::string>;
    auto visits = [](TCustomIniFile &ini) {
        Visits r;
        ini.ForEachValue([&](std::string_view s, std::string_view k, std::string_view v) {
            r.push_back(String(s) + "|" + String(k) + "|" + String(v));
        });
        return r;
    };
    const Visits expected{"One|A|1", "One|b|x=y", "One|C|3", "|empty|section", "Two|d|4", "thr ee|last|end"};
    EXPECT_EQ(visits(fromText), expected);
    EXPECT_EQ(visits(fromLines.ini), expected);
    EXPECT_EQ(visits(onDisk), expected);
    EXPECT_EQ(fromText.ReadString("one", "a", "?"), "1");
    EXPECT_EQ(fromText.ReadString("ONE", "=nokey", "?"), "?");
    EXPECT_EQ(fromText.ReadString("Thr Ee", "LAST", "?"), "end");
}

// Lines of every length up to two dozen bytes, so that each line end falls on
// every place of an eight-byte block, ended in turn by CR LF, LF and CR, with
// tabs, other control bytes and bytes above 127 inside the values: each value
// reads as written, the last line without an ending too.
TEST(MemIniFile, EveryLineEndIsFoundWhereverItFalls)
{
    const char *ends[] = {"\r\n", "\n", "\r"};
    String text = "[S]\n";
    std::vector<std::pair<String, String>> written;
    for (int n = 0; n < 24; ++n) {
        String value = "v";
        for (int i = 0; i < n; ++i)
            value += "a\t\x0B\x01\xFF\x80z"[i % 7];
        value += "e";
        const String key = "k" + std::to_string(n);
        written.emplace_back(key, value);
        text += key + "=" + value;
        if (n < 23)
            text += ends[n % 3];
    }
    TMemIniFile ini("");
    ini.SetText(text);
    for (const auto &[key, value] : written)
        EXPECT_EQ(ini.ReadString("S", key, "?"), value) << key;
    TStringList keys;
    ini.ReadSection("S", &keys);
    EXPECT_EQ(keys.Count(), 24);
}

// Texts of every shape: keys, values and section names longer than a short
// string holds, comments (some with "="), blank lines, lines before the first
// section, a key repeated in another case, and a section continued by a
// repeated header after another section (or several times over). The lines
// are written back as they were (a continued section's lines joined to it),
// each key is visited and read once with its first value, and a text written
// back reads the same.
TEST(MemIniFile, TextsOfEveryShapeReadAndWriteBack)
{
    const String longValue(200, 'v'), longKey = "AKeyLongerThanAShortStringHolds";
    struct Case {
        String text;
        V lines;
        V visits;
    } cases[] = {
        {"[A Section Name Longer Than Sixteen]\r\n" + longKey + " = " + longValue + " \r\nshort=1\r\n",
         {"[A Section Name Longer Than Sixteen]", longKey + "=" + longValue, "short=1"},
         {"A Section Name Longer Than Sixteen|" + longKey + "|" + longValue, "A Section Name Longer Than Sixteen|short|1"}},
        {"; first = not a key\n\nloose=1\n[S]\n; a note that is rather long\n\nk=v\n\n",
         {"; first = not a key", "", "loose=1", "[S]", "; a note that is rather long", "", "k=v", ""},
         {"S|k|v"}},
        {"[S]\n" + longKey + "=first\n" + UpperCase(longKey) + "=second\nKey=1\nKEY=2\n",
         {"[S]", longKey + "=first", UpperCase(longKey) + "=second", "Key=1", "KEY=2"},
         {"S|" + longKey + "|first", "S|Key|1"}},
        {"[A]\ra=" + longValue + "\r[B]\rb=2\r[a]\rc=3\r; tail\r[b]\rd=4",
         {"[A]", "a=" + longValue, "c=3", "; tail", "[B]", "b=2", "d=4"},
         {"A|a|" + longValue, "A|c|3", "B|b|2", "B|d|4"}},
        {"[A]\n1=1\n[B]\n2=2\n[a]\n3=3\n[C]\n4=4\n[b]\n5=5\n[A]\n6=6\n[c]\n",
         {"[A]", "1=1", "3=3", "6=6", "[B]", "2=2", "5=5", "[C]", "4=4"},
         {"A|1|1", "A|3|3", "A|6|6", "B|2|2", "B|5|5", "C|4|4"}},
        {"", {}, {}},
        {"[Empty]\n[Next]\nx=\n", {"[Empty]", "[Next]", "x="}, {"Next|x|"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TMemIniFile ini("");
        ini.SetText(c.text);
        TStringList out;
        ini.GetStrings(&out);
        EXPECT_EQ(Lines(out), c.lines);
        EXPECT_EQ(Visits(ini), c.visits);
        ini.ForEachValue([&](std::string_view s, std::string_view k, std::string_view v) {
            EXPECT_EQ(ini.ReadString(UpperCase(String(s)), LowerCase(String(k)), "?"), String(v));
        });
        TMemIniFile again("");
        again.SetText(out.Text());
        TStringList twice;
        again.GetStrings(&twice);
        EXPECT_EQ(Lines(twice), c.lines);
        EXPECT_EQ(Visits(again), c.visits);
    }
}

// Writes, key deletions and a section's erasure in sections before others
// (one of them continued by a repeated header) after long values were read:
// what was read stays as it was, the other sections' lines and values stay
// in place, and the file is written back with every change where it belongs.
TEST(MemIniFile, ChangesLeaveTheOtherSectionsInPlace)
{
    const String longValue(100, 'x'), otherLong(150, 'y');
    TMemIniFile ini("");
    ini.SetText("; head\n[A]\nlong=" + longValue + "\n[B]\nGone=1\nkeep=2\ngone=3\n\n[C]\nc=" + longValue +
                "\n[a]\nmore=" + longValue + "\n; end of a\n[D]\nd=4\n");
    const String read = ini.ReadString("a", "LONG", "?");
    ini.WriteString("A", "long", otherLong);
    EXPECT_EQ(read, longValue);
    EXPECT_EQ(ini.ReadString("a", "long", "?"), otherLong);
    ini.WriteString("a", "Added", "new");
    ini.WriteString("C", "C", otherLong + "\r\n");
    ini.DeleteKey("b", "GONE");
    EXPECT_EQ(Visits(ini), (V{"A|long|" + otherLong, "A|more|" + longValue, "A|Added|new", "B|keep|2",
                              "C|c|" + otherLong, "D|d|4"}));
    EXPECT_EQ(ini.ReadString("c", "c", "?"), otherLong);
    ini.EraseSection("c");
    ini.WriteString("E", "e", "5");
    EXPECT_EQ(ini.ReadString("A", "more", "?"), longValue);
    EXPECT_EQ(ini.ReadString("D", "d", "?"), "4");
    EXPECT_FALSE(ini.ValueExists("C", "c"));
    TStringList out;
    ini.GetStrings(&out);
    EXPECT_EQ(Lines(out), (V{"; head", "[A]", "long=" + otherLong, "more=" + longValue, "Added=new", "; end of a",
                             "[B]", "keep=2", "", "[D]", "d=4", "", "[E]", "e=5"}));
    ini.ReadSections(&out);
    EXPECT_EQ(Lines(out), (V{"A", "B", "D", "E"}));
}

// Settings saved at every move of a window: the same key written again and
// again, with values of changing length, keeps the file's memory as it was
// rather than growing with every write.
TEST(MemIniFile, AKeyWrittenManyTimesKeepsTheFileSmall)
{
    TMemIniFile ini("");
    ini.SetText("[Window]\nLeft=1\nTop=2\n[Other]\nx=y\n");
    const String shorter(1000, 'a'), longer(3000, 'b');
    ini.WriteString("window", "Place", longer);
    ini.WriteString("window", "left", longer);
    const std::size_t before = HeapInUse();
    for (int i = 0; i < 5000; ++i) {
        ini.WriteString("Window", "Place", i % 2 ? shorter : longer);
        ini.WriteString("Window", "Left", i % 2 ? longer : shorter);
    }
    const std::size_t after = HeapInUse();
    EXPECT_LT(after, before + 1024 * 1024) << before << " -> " << after; // not the 20 MB written
    EXPECT_EQ(ini.ReadString("WINDOW", "PLACE", "?"), shorter);
    EXPECT_EQ(ini.ReadString("window", "left", "?"), longer);
    EXPECT_EQ(Visits(ini), (V{"Window|Left|" + longer, "Window|Top|2", "Window|Place|" + shorter, "Other|x|y"}));
}
