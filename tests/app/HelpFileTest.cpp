// The compiled help file beside the program opens at the contexts the Help
// menu asks for.
#include <gtest/gtest.h>

#include "AppTestSupport.h"

using namespace apptest;

namespace {
using HtmlHelpFn = HWND(WINAPI *)(HWND, LPCSTR, UINT, DWORD_PTR);
constexpr UINT HH_HELP_CONTEXT_ = 0x0F;
constexpr UINT HH_CLOSE_ALL_ = 0x12;
} // namespace

TEST(HelpFile, OpensAtTheTopicsAndLicenseContextsOnly)
{
    const std::string chm = ProgramFolder() + "qelmo.chm";
    ASSERT_TRUE(FileExists(chm));
    HMODULE hh = LoadLibraryA("HHCtrl.ocx");
    // A missing help file fails the test above, while a machine lacking the HTML Help control only
    // skips it.
    if (!hh)
        GTEST_SKIP() << "no HTML Help on this machine";
    auto htmlHelp = reinterpret_cast<HtmlHelpFn>(GetProcAddress(hh, "HtmlHelpA"));
    ASSERT_NE(htmlHelp, nullptr);

    EXPECT_NE(htmlHelp(nullptr, chm.c_str(), HH_HELP_CONTEXT_, 1), nullptr);
    EXPECT_NE(htmlHelp(nullptr, chm.c_str(), HH_HELP_CONTEXT_, 7), nullptr);
    // Context 2 must be refused: without this check, a viewer that opened for any number would
    // pass.
    EXPECT_EQ(htmlHelp(nullptr, chm.c_str(), HH_HELP_CONTEXT_, 2), nullptr);
    // Help windows run on the control's code, so they close before the library is unloaded.
    htmlHelp(nullptr, nullptr, HH_CLOSE_ALL_, 0);
    FreeLibrary(hh);
}
