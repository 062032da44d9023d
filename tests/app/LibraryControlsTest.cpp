// The library classes the converter's forms name, where they have behaviour
// of their own.
#include <gtest/gtest.h>

#include <memory>

#include "AppTestSupport.h"
#include "Forms.h"
#include "sTooledit.h"

using namespace apptest;

namespace {
// Zero means the call failed, and a count not below the buffer's size means the result did not
// fit; both give the path back unchanged.
std::string ShortPath(const std::string &path)
{
    std::vector<char> buffer(32768);
    DWORD n = GetShortPathNameA(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    return n && n < buffer.size() ? std::string(buffer.data(), n) : path;
}
} // namespace

TEST(DirectoryEdit, LongNameOfTheTextWithNewFoldersKept)
{
    ScratchFolder dir;
    const std::string existing = dir / "Existing Output Folder";
    ASSERT_TRUE(CreateDirectoryA(existing.c_str(), nullptr));
    std::unique_ptr<TForm> form(new TForm(Application, 0));
    auto *edit = new TsDirectoryEdit(form.get());
    edit->SetParent(form.get());
    EXPECT_EQ(edit->Root, "rfDesktop");
    EXPECT_FALSE(edit->MultipleDirs);

    EXPECT_EQ(edit->GetLongName(), "");
    // The new part is appended after shortening, since a short name can be had only for a path
    // that exists.
    edit->SetText(ShortPath(existing) + "\\new part");
    EXPECT_EQ(edit->GetLongName(), existing + "\\new part");

    edit->MultipleDirs = true;
    // The slash binds tighter than the plus, so the text is two paths around an empty entry, which
    // the long name drops.
    edit->SetText(ShortPath(existing) + ";;" + dir / "other");
    EXPECT_EQ(edit->GetLongName(), existing + ";" + dir / "other");
}
