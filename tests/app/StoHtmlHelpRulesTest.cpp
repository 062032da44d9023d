// The text rules of the HTML Help viewer.
#include <gtest/gtest.h>

#include "StoHtmlHelp.h"

using namespace StoHtmlHelpRules;

TEST(HtmlHelpRules, ChmFilesByTheirLastExtension)
{
    EXPECT_TRUE(IsChmFile(".\\qelmo.chm"));
    EXPECT_TRUE(IsChmFile("C:\\HELP\\QELMO.CHM"));
    // A ".chm" inside the name does not count: after the last dot stands "bak".
    EXPECT_FALSE(IsChmFile("qelmo.chm.bak"));
    EXPECT_FALSE(IsChmFile("qelmo.hlp"));
    // Without a dot there is no extension, though the letters match.
    EXPECT_FALSE(IsChmFile("chm"));
    EXPECT_FALSE(IsChmFile(""));
}

TEST(HtmlHelpRules, TopicsGetTheDefaultExtensionUnlessTheyAreHtml)
{
    EXPECT_EQ(TopicFileName("intro", ".htm"), "intro.htm");
    EXPECT_EQ(TopicFileName("a.html", ".htm"), "a.html");
    EXPECT_EQ(TopicFileName("A.HTM", ".htm"), "A.HTM");
    // An extension that is not HTML stays part of the name, and the default one is added after it,
    // not put in its place.
    EXPECT_EQ(TopicFileName("notes.txt", ".htm"), "notes.txt.htm");
    // The dot belongs to the folder, so the topic itself still lacks an extension.
    EXPECT_EQ(TopicFileName("v1.2\\intro", ".htm"), "v1.2\\intro.htm");
}

TEST(HtmlHelpRules, KeywordsAndSelection)
{
    EXPECT_EQ(KeywordOf("StoHtmlHelp:  profiles "), "profiles");
    // The first colon ends the prefix; later ones stay in the keyword.
    EXPECT_EQ(KeywordOf("a: b: c"), "b: c");
    EXPECT_EQ(KeywordOf(" plain "), "plain");
    EXPECT_EQ(SelectKeyword({"StoHtmlHelp: profiles", "Other: x"}, "StoHtmlHelp"), 0);
    EXPECT_EQ(SelectKeyword({"Other: x", "StoHtmlHelp: profiles"}, "StoHtmlHelp"), 1);
    EXPECT_EQ(SelectKeyword({"Other: x", "StoHtmlHelp"}, "StoHtmlHelp"), 1);
    // No match falls back to the first entry. An empty list gives 0 too, so 0 does not prove that
    // an entry exists.
    EXPECT_EQ(SelectKeyword({"Other: x", "Third: y"}, "StoHtmlHelp"), 0);
    EXPECT_EQ(SelectKeyword({}, "StoHtmlHelp"), 0);
    EXPECT_EQ(TableOfContents({"WinHelp", "StoHtmlHelp"}, "StoHtmlHelp"), 1);
    // Unlike SelectKeyword, no match gives -1 here, which must be checked before use as an index.
    EXPECT_EQ(TableOfContents({"WinHelp"}, "StoHtmlHelp"), -1);
}

TEST(HtmlHelpRules, HelpFileFromManagerOrApplicationWithTheProgramFolder)
{
    const struct {
        const char *Manager, *Application, *Expected;
    } cases[] = {
        // Named relative to the current folder, found beside the program.
        {"", ".\\qelmo.chm", "C:\\prog\\qelmo.chm"},
        {"", "qelmo.chm", "C:\\prog\\qelmo.chm"},
        {"", "help\\qelmo.chm", "C:\\prog\\help\\qelmo.chm"},
        {"", "..\\docs\\qelmo.chm", "C:\\docs\\qelmo.chm"},
        // Rooted names stand.
        {"D:\\other.chm", ".\\qelmo.chm", "D:\\other.chm"},
        {"", "\\\\server\\help\\qelmo.chm", "\\\\server\\help\\qelmo.chm"},
        {"", "\\help\\qelmo.chm", "\\help\\qelmo.chm"},
        {"", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HelpFileName(c.Manager, c.Application, "C:\\prog\\"), c.Expected) << c.Application;
    // Without the program's folder the name is left as it is.
    EXPECT_EQ(HelpFileName("", ".\\qelmo.chm", ""), ".\\qelmo.chm");
}
