// Path, file and system helpers.
#include <gtest/gtest.h>
#include <windows.h>
#include "ekUtils.h"
#include "TempDir.h"

// Exercises path tidying, file name checks, Windows version tests, file and folder operations, and
// a wait that keeps messages moving. The path cases compare strings, while the file cases work on
// real files in a TempDir, where later checks depend on what earlier lines created. Failure is
// read from return values: -1 for a size, an empty string for a long name, false for a create,
// copy or remove.
TEST(ekUtilsPaths, NormalDir)
{
    struct Case { const char *in, *out; } cases[] = {
        {"C", "C:\\"}, {"c:\\x/", "c:\\x\\"}, {"", ""}, {"c:\\x\\", "c:\\x\\"}, {"c:\\x", "c:\\x\\"},
        {"/", "\\"}};
    for (const Case &c : cases)
        EXPECT_EQ(NormalDir(c.in), c.out) << c.in;
}

TEST(ekUtilsPaths, ValidFileName)
{
    EXPECT_TRUE(ValidFileName("c:name.txt")); // a colon is allowed
    EXPECT_FALSE(ValidFileName("a*b"));
    EXPECT_FALSE(ValidFileName(""));
    for (char c : String("<>\"|*?/"))
        EXPECT_FALSE(ValidFileName(String("a") + c)) << c;
}

TEST(ekUtilsSystem, NTFamilyStartsAtWindows51)
{
    // Both version numbers count: 5.0 is refused and 5.1 accepted, while 4.90 fails in spite of
    // its larger minor number.
    EXPECT_FALSE(IsNTFamilyVersion(5, 0));
    EXPECT_TRUE(IsNTFamilyVersion(5, 1));
    EXPECT_TRUE(IsNTFamilyVersion(6, 0));
    EXPECT_FALSE(IsNTFamilyVersion(4, 90));
    EXPECT_TRUE(IsNTFamily());
    EXPECT_FALSE(GetSystemDir().empty());
}

TEST(ekUtilsFiles, SizesNamesAndAttributes)
{
    TempDir dir;
    String file = dir.Path() + "LongFileName.data";
    dir.Write("LongFileName.data", String(1234, 'x'));
    EXPECT_EQ(GetFileSize(file), 1234);
    EXPECT_EQ(GetFileSize(dir.Path() + "missing"), -1);
    EXPECT_EQ(GetFileSize(dir.Path()), -1);
    EXPECT_EQ(ShortToLongFileName(file), "LongFileName.data");
    EXPECT_EQ(ShortToLongFileName(dir.Path() + "missing"), "");
    String shortPath = LongToShortPath(file);
    EXPECT_EQ(ShortToLongPath(shortPath), file);
    EXPECT_TRUE(DirExists(dir.Path()));
    EXPECT_FALSE(DirExists(file));
    EXPECT_TRUE(ekCreateDir(dir.Path() + "sub"));
    EXPECT_FALSE(ekCreateDir(dir.Path() + "sub"));
    EXPECT_TRUE(ekCopyFile(file, dir.Path() + "sub\\copy", true));
    // The last argument forbids overwriting, so the same call works once and fails once the copy
    // exists.
    EXPECT_FALSE(ekCopyFile(file, dir.Path() + "sub\\copy", true));
    EXPECT_EQ(ekFileSetAttr(dir.Path() + "sub\\copy", FILE_ATTRIBUTE_READONLY), 0u);
    EXPECT_TRUE(ekFileGetAttr(dir.Path() + "sub\\copy") & FILE_ATTRIBUTE_READONLY);
    EXPECT_NE(ekFileSetAttr(dir.Path() + "nothing", 0), 0u);
    EXPECT_EQ(ekFileGetAttr(dir.Path() + "nothing"), 0xFFFFFFFFu);
    // Windows refuses to delete a read-only file, so the attribute goes first; the folder can be
    // removed only when it is empty.
    ekFileSetAttr(dir.Path() + "sub\\copy", FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_TRUE(ekDeleteFile(dir.Path() + "sub\\copy"));
    EXPECT_TRUE(ekRemoveDir(dir.Path() + "sub"));
    EXPECT_FALSE(ekRemoveDir(dir.Path() + "sub"));
}

TEST(ekUtilsFiles, TheProgramItself)
{
    String path = GetAppPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), '\\');
    EXPECT_EQ(GetAppName(), "test_skin_core");
}

TEST(ekUtilsSystem, DelayWaitsAndProcessesMessages)
{
    PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
    DWORD start = GetTickCount();
    Delay(30);
    // Unsigned subtraction gives the right span even if the tick counter wraps to 0 during the
    // wait.
    EXPECT_GE(GetTickCount() - start, 30u);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)); // taken on the way
}
