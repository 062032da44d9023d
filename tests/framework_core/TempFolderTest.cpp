// The tests' scratch folders leave nothing behind, even where what a test
// wrote lies deeper than the usual path length limit.
#include <gtest/gtest.h>
#include <string>
#include <windows.h>
#include "TempFolder.h"

TEST(TempFolder, RemovesFilesWhosePathsPassTheLengthLimit)
{
    std::string root;
    {
        TempFolder scratch("lumetra-temp");
        root = scratch.Path();
        const std::string sub = root + "\\Unpacked";
        ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
        // Written through a "\\?\" path, as a long name from a skin ends up.
        const std::wstring longFile = L"\\\\?\\" + std::wstring(sub.begin(), sub.end()) + L"\\" +
                                      std::wstring(240, L'A') + L".BMP";
        ASSERT_GT(longFile.size(), std::size_t(MAX_PATH));
        HANDLE f = CreateFileW(longFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_READONLY, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        CloseHandle(f);
    }
    EXPECT_EQ(GetFileAttributesA(root.c_str()), INVALID_FILE_ATTRIBUTES);
}
