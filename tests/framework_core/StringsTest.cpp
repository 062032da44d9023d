/*
 * Covers the string list as text, as a sorted list, as name=value pairs and as comma text, then
 * its change events, its loading and saving, and the plain pointer list. Most tests fill a list,
 * change it and compare its lines through Lines(). Names and strings match without case unless
 * case sensitivity is switched on. Objects and event receivers are held by pointer, so the tests
 * declare them before the lists that refer to them, which makes them outlive those lists.
 */
#include <gtest/gtest.h>
#include "StringLines.h"
#include "Classes.h"
#include "SysUtils.h"
#include "TempFolder.h"

namespace {
using V = std::vector<std::string>;
} // namespace

TEST(StringList, TextSplitsOnCrLfCrOrLfAndJoinsWithCrLf)
{
    // A break ends a line and does not start another: "a\r\n" is one line, while "a\n\nb" has an
    // empty one in the middle. CR LF counts as one break.
    struct Case {
        const char *text;
        V lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\n\r", {"a", ""}}, // LF then a lone CR: two breaks
    };
    for (const Case &c : cases) {
        TStringList s;
        s.SetText(c.text);
        EXPECT_EQ(Lines(s), c.lines) << "text: " << c.text;
    }
    TStringList s;
    s.Add("x");
    s.Add("");
    s.Add("y");
    EXPECT_EQ(s.Text(), "x\r\n\r\ny\r\n");
}

TEST(StringList, ObjectsTravelWithTheirStrings)
{
    TObject a, b;
    TStringList s;
    s.AddObject("first", &a);
    s.Add("second");
    // Inserting at 0 moves the other strings along with their objects, giving zero, first, second.
    s.InsertObject(0, "zero", &b);
    EXPECT_EQ(s.Objects(0), &b);
    EXPECT_EQ(s.Objects(1), &a);
    EXPECT_EQ(s.Objects(2), nullptr);
    s.SetSorted(true); // "first", "second", "zero"
    EXPECT_EQ(s.Objects(0), &a);
    EXPECT_EQ(s.Objects(2), &b);
    EXPECT_EQ(s.IndexOfObject(&b), 2);

    TStringList copy;
    copy.Assign(&s);
    EXPECT_EQ(Lines(copy), Lines(s));
    EXPECT_EQ(copy.Objects(0), &a);
    EXPECT_THROW(s.Objects(3), EListError);
    EXPECT_THROW(s.Strings(-1), EListError);
}

TEST(StringList, SortsAndFindsWithoutCase)
{
    TStringList s;
    for (const char *t : {"beta", "Alpha", "gamma", "ALPHA2", "Beta"})
        s.Add(t);
    EXPECT_EQ(s.IndexOf("GAMMA"), 2);
    EXPECT_EQ(s.IndexOf("delta"), -1);
    s.Sort();
    ASSERT_EQ(s.Count(), 5);
    EXPECT_EQ(s[0], "Alpha");
    EXPECT_EQ(s[1], "ALPHA2");
    // The two are equal without case, so either may come first.
    EXPECT_TRUE(SameText(s[2], "beta") && SameText(s[3], "beta"));
    EXPECT_EQ(s[4], "gamma");

    TStringList sorted;
    sorted.SetSorted(true);
    sorted.Add("b");
    sorted.Add("C");
    sorted.Add("a");
    EXPECT_EQ(Lines(sorted), (V{"a", "b", "C"}));
    EXPECT_EQ(sorted.Add("B"), 1); // dupIgnore: the existing index
    EXPECT_EQ(sorted.Count(), 3);
    EXPECT_EQ(sorted.IndexOf("c"), 2);
    // A sorted list chooses the place itself, so a position from the caller is refused.
    EXPECT_THROW(sorted.Insert(0, "x"), EStringListError);
    sorted.SetDuplicates(dupError);
    // Duplicates are judged without case too: "A" clashes with "a".
    EXPECT_THROW(sorted.Add("A"), EStringListError);
    sorted.SetDuplicates(dupAccept);
    sorted.Add("A");
    EXPECT_EQ(sorted.Count(), 4);

    sorted.SetCaseSensitive(true);
    EXPECT_EQ(sorted.IndexOf("c"), -1);
    // The index depends on the order under the new comparison, so only being found is checked.
    EXPECT_GE(sorted.IndexOf("C"), 0);
}

TEST(StringList, NamesAndValuesSplitAtTheFirstEquals)
{
    TStringList s;
    s.SetText("Path=C:\\a=b\r\nEmpty=\r\nnoequals\r\nKey=1");
    EXPECT_EQ(s.Values("path"), "C:\\a=b");
    EXPECT_EQ(s.Names(0), "Path");
    EXPECT_EQ(s.ValueFromIndex(0), "C:\\a=b");
    EXPECT_EQ(s.Names(2), "");
    EXPECT_EQ(s.IndexOfName("KEY"), 3);
    EXPECT_EQ(s.IndexOfName("noequals"), -1);
    // The name is found without case, but the whole line is rewritten with the caller's spelling:
    // "Key=1" becomes "key=x=y".
    s.SetValues("key", "x=y");
    EXPECT_EQ(s[3], "key=x=y");
    s.SetValues("New", "v");
    EXPECT_EQ(s[4], "New=v");
    s.SetValues("Path", ""); // an empty value removes the line
    EXPECT_EQ(s.IndexOfName("Path"), -1);
}

TEST(StringList, CommaTextQuotesWhatNeedsIt)
{
    TStringList s;
    s.Add("plain");
    s.Add("two words");
    s.Add("say \"hi\"");
    s.Add("a,b");
    // Blanks, quotes and commas call for quoting, and a quote inside is doubled.
    EXPECT_EQ(s.CommaText(), "plain,\"two words\",\"say \"\"hi\"\"\",\"a,b\"");
    TStringList t;
    t.SetCommaText(s.CommaText());
    EXPECT_EQ(Lines(t), Lines(s));
    // Blanks outside quotes separate items as commas do, and a blank after a comma adds no empty
    // item.
    t.SetCommaText("a b, c,\"d e\"");
    EXPECT_EQ(Lines(t), (V{"a", "b", "c", "d e"}));
    t.Clear();
    t.Add("");
    t.Add("x");
    t.Add("");
    // Empty strings are written as a pair of quotes, so that they survive the way back.
    EXPECT_EQ(t.CommaText(), "\"\",x,\"\"");
    TStringList u;
    u.SetCommaText(t.CommaText());
    EXPECT_EQ(Lines(u), (V{"", "x", ""}));
}

namespace {
struct ChangeCounter : TObject {
    int changes = 0, changings = 0;
    void Change(TObject *) { ++changes; }
    void Changing(TObject *) { ++changings; }
};
} // namespace

TEST(StringList, ChangeEventsFireOncePerUpdate)
{
    ChangeCounter c;
    TStringList s;
    s.OnChange = TNotifyEvent(&c, &ChangeCounter::Change);
    s.OnChanging = TNotifyEvent(&c, &ChangeCounter::Changing);
    s.Add("a");
    EXPECT_EQ(c.changes, 1);
    EXPECT_EQ(c.changings, 1);
    // Updates nest: the inner EndUpdate leaves one level open and stays silent, the outer one
    // fires a single OnChange for both the Add and the Delete.
    s.BeginUpdate();
    s.Add("b");
    s.BeginUpdate();
    s.Delete(0);
    s.EndUpdate();
    EXPECT_EQ(c.changes, 1);
    s.EndUpdate();
    EXPECT_EQ(c.changes, 2);
    s.SetText("x\ny");
    EXPECT_EQ(c.changes, 3);
}

TEST(StringList, SavesAndLoadsFilesAndStreams)
{
    TempFolder dir;
    TStringList s;
    s.Add("one");
    s.Add("two=2");
    s.SaveToFile(dir.File("list.txt"));
    TStringList t;
    t.LoadFromFile(dir.File("list.txt"));
    EXPECT_EQ(Lines(t), Lines(s));

    TMemoryStream m;
    // The first five bytes, "skip|", lie before the loading position; the other three give the two
    // lines.
    m.WriteBuffer("skip|a\nb", 8);
    m.SetPosition(5); // loading starts at the stream's position
    t.LoadFromStream(&m);
    EXPECT_EQ(Lines(t), (V{"a", "b"}));
}

TEST(List, KeepsPointersAndChecksIndexes)
{
    int a, b, c;
    TList l;
    l.Add(&a);
    l.Add(&b);
    // The order is now c, a, b, and Move(0, 2) makes it a, b, c. Remove returns the index the
    // pointer had, 0, and leaves two items, so index 2 is out of range.
    l.Insert(0, &c);
    EXPECT_EQ(l.IndexOf(&a), 1);
    l.Move(0, 2);
    EXPECT_EQ(l[2], &c);
    EXPECT_EQ(l.Remove(&a), 0);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_THROW(l.Items(2), EListError);
    EXPECT_THROW(l.Delete(-1), EListError);
}
