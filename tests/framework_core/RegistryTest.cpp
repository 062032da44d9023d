/*
 * Runs TRegistry against the real registry of the current user. The fixture gives a test its own
 * key path, the test opens that path and works through the open key, and TearDown deletes the
 * branch. A path without a leading backslash is taken from the open key, or from the root key when
 * none is open; one with a backslash starts at the root.
 */
#include <gtest/gtest.h>
#include "Registry.h"

namespace {
// A key of its own under HKCU\Software\LumetraTests, removed at the end.
class RegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps runs at the same time apart, the tick count later runs that get the
        // same id. Two tests within one tick may share a name, since TearDown removes the key in
        // between.
        path = "Software\\LumetraTests\\core-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(GetTickCount());
    }
    void TearDown() override
    {
        TRegistry reg;
        reg.DeleteKey("\\" + path);
        EXPECT_FALSE(reg.KeyExists("\\" + path));
    }
    std::string path;
};
} // namespace

TEST_F(RegistryTest, RoundTripOfStringsAndIntegers)
{
    {
        TRegistry reg;
        EXPECT_EQ(reg.RootKey(), HKEY_CURRENT_USER);
        // Has to come before the creating call: with false, a missing key is reported by the
        // result and not made.
        EXPECT_FALSE(reg.OpenKey(path + "\\Settings", false));
        ASSERT_TRUE(reg.OpenKey(path + "\\Settings", true)); // creates the missing parents
        EXPECT_EQ(reg.CurrentPath(), path + "\\Settings");
        reg.WriteString("percent", "42");
        reg.WriteString("empty", "");
        reg.WriteInteger("count", -7);
        reg.CloseKey();
        EXPECT_EQ(reg.CurrentKey(), nullptr);
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(path + "\\Settings"));
    EXPECT_EQ(reg.ReadString("percent"), "42");
    EXPECT_EQ(reg.ReadString("empty"), "");
    EXPECT_EQ(reg.ReadString("missing"), ""); // a missing value reads as empty
    EXPECT_EQ(reg.ReadInteger("count"), -7);
    EXPECT_EQ(reg.GetDataType("count"), rdInteger);
    EXPECT_TRUE(reg.ValueExists("percent"));
    EXPECT_FALSE(reg.ValueExists("missing"));
    // No integer can stand for "missing", so this throws where ReadString gives an empty text.
    EXPECT_THROW(reg.ReadInteger("missing"), ERegistryException);
    try {
        reg.ReadString("count");
        FAIL() << "read a number as text";
    } catch (const ERegistryException &e) {
        EXPECT_EQ(e.Message(), "Invalid data type for 'count'");
    }
    // Read-only: writing fails with the registry's error.
    try {
        reg.WriteString("percent", "1");
        FAIL() << "wrote through a read-only key";
    } catch (const ERegistryException &e) {
        EXPECT_EQ(e.Message(), "Failed to set data for 'percent'");
    }
    TStringList names;
    reg.GetValueNames(&names);
    // The registry promises no order of names, so they are sorted before comparing.
    names.Sort();
    EXPECT_EQ(names.CommaText(), "count,empty,percent");
}

TEST_F(RegistryTest, RelativePathsKeysAndDeletion)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(path, true));
    EXPECT_TRUE(reg.CreateKey("A\\B"));
    EXPECT_TRUE(reg.CreateKey("C"));
    EXPECT_TRUE(reg.KeyExists("A\\B"));
    EXPECT_TRUE(reg.HasSubKeys());
    TStringList keys;
    reg.GetKeyNames(&keys);
    keys.Sort();
    EXPECT_EQ(keys.CommaText(), "A,C");

    ASSERT_TRUE(reg.OpenKey("A", false)); // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), path + "\\A");
    ASSERT_TRUE(reg.OpenKey("\\" + path, false)); // from the root
    EXPECT_EQ(reg.CurrentPath(), path);

    // Needs the return to the test's own path above: with A still open, "A" would mean A\A.
    EXPECT_TRUE(reg.DeleteKey("A")); // with B below it
    EXPECT_FALSE(reg.KeyExists("A"));
    EXPECT_TRUE(reg.KeyExists("C"));
    EXPECT_FALSE(reg.DeleteKey("A"));
}

TEST_F(RegistryTest, StringsWithoutTerminatorAreReadSafely)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(path, true));
    // Data written by another program without the closing zero byte.
    ASSERT_EQ(RegSetValueExA(reg.CurrentKey(), "raw", 0, REG_SZ, reinterpret_cast<const BYTE *>("abc"), 3),
              ERROR_SUCCESS);
    EXPECT_EQ(reg.ReadString("raw"), "abc");
    // The type is right but two bytes are too few for a REG_DWORD, so the size must be checked as
    // well.
    ASSERT_EQ(RegSetValueExA(reg.CurrentKey(), "short", 0, REG_DWORD, reinterpret_cast<const BYTE *>("ab"), 2),
              ERROR_SUCCESS);
    EXPECT_THROW(reg.ReadInteger("short"), ERegistryException);
    std::string big(100000, 'x');
    reg.WriteString("big", big);
    EXPECT_EQ(reg.ReadString("big"), big);
}
