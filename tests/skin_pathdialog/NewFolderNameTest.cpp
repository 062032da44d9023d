// The pieces of the picker's Create button that need no window.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "ekPathDialog.h"

TEST(NewFolderName, JoinsWithExactlyOneBackslash)
{
    // A parent that already ends in a backslash gets no second one, and an empty parent yields the
    // bare name rather than a rooted \x.
    const struct {
        const char *Parent, *Name, *Joined;
    } cases[] = {
        {"C:\\", "New folder1", "C:\\New folder1"},
        {"C:\\work", "New folder1", "C:\\work\\New folder1"},
        {"C:\\work\\", "New folder1", "C:\\work\\New folder1"},
        {"\\\\server\\share\\", "x", "\\\\server\\share\\x"},
        {"", "x", "x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JoinPath(c.Parent, c.Name), c.Joined) << c.Parent;
}

TEST(NewFolderName, TakesTheFirstFreeNumberAndNothingWhenAllAreTaken)
{
    std::set<std::string> taken;
    // Captures by reference, so each reassignment of taken below changes what this same lambda
    // answers. It is asked about full joined paths, which is why the set holds those and not bare
    // names.
    const auto exists = [&](const String &S) { return taken.count(S) > 0; };
    EXPECT_EQ(NewFolderName("C:\\", exists), "C:\\New folder1");
    taken = {"D:\\a\\New folder1", "D:\\a\\New folder2", "D:\\a\\New folder4"};
    // 1 and 2 are taken, so the gap at 3 wins although 4 exists.
    EXPECT_EQ(NewFolderName("D:\\a", exists), "D:\\a\\New folder3");
    // With every number below the limit taken the search gives up with nothing.
    taken = {"D:\\a\\New folder1", "D:\\a\\New folder2", "D:\\a\\New folder3"};
    EXPECT_EQ(NewFolderName("D:\\a", exists, 4), "");
    // The limit is exclusive: 5 admits number 4, which a limit of 4 shut out.
    EXPECT_EQ(NewFolderName("D:\\a", exists, 5), "D:\\a\\New folder4");
}

TEST(NewFolderName, TheErrorNamesTheFolder)
{
    // The backtick in can`t is part of the compared text.
    EXPECT_EQ(CannotCreateMessage("C:\\x\\New folder1"), "Directory C:\\x\\New folder1 can`t be created!");
}
