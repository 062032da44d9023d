// Long and short path forms of folders that exist only in part: a new output
// folder typed by the user keeps every component.
#include <gtest/gtest.h>
#include <windows.h>
#include "ekUtils.h"
#include "TempDir.h"

TEST(ekUtilsPaths, MissingComponentsStayAsTyped)
{
    TempDir dir;
    ASSERT_TRUE(ekCreateDir(dir.Path() + "Existing Long Folder"));
    const String shortBase = LongToShortPath(dir.Path() + "Existing Long Folder");
    ASSERT_FALSE(shortBase.empty());

    struct Case {
        String in, out;
    } cases[] = {
        // The last part is new: it is not lost (the output would land in its parent).
        {dir.Path() + "Existing Long Folder\\new out", dir.Path() + "Existing Long Folder\\new out"},
        {shortBase + "\\new out\\deeper", dir.Path() + "Existing Long Folder\\new out\\deeper"},
        {dir.Path() + "Existing Long Folder\\", dir.Path() + "Existing Long Folder\\"},
        {dir.Path() + "absent\\x", dir.Path() + "absent\\x"},
        {"Q:\\no drive\\out", "Q:\\no drive\\out"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShortToLongPath(c.in), c.out) << c.in;
    // The short form keeps a missing tail as well.
    EXPECT_EQ(LongToShortPath(dir.Path() + "Existing Long Folder\\new out"), shortBase + "\\new out");
}
