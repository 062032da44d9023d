// The folder dialog component without a skin: the platform's folder browser
// (through the framework's seam) and what Execute makes of its answer.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "Dialogs.h"
#include "ScopedValue.h"
#include "SysUtils.h"
#include "TempFolder.h"
#include "sDialogs.h"
#include "sSkinManager.h"

namespace {

std::string CurrentDir()
{
    // With no buffer the call returns the size including the closing zero, with one the length
    // without it. For "C:\Temp" n is 8, the second call returns 7, and resize drops the spare
    // character.
    const DWORD n = GetCurrentDirectoryA(0, nullptr);
    std::string s(n, '\0');
    s.resize(GetCurrentDirectoryA(n, s.data()));
    return s;
}

// What the browser was given, and what it answers.
struct Browser {
    bool Answer = true;
    std::string Chooses;
    int Calls = 0;
    std::string StartFolder, Root, Caption, CurrentDirWhileShown;

    // The lambda keeps a pointer to this Browser, so the object must stay in place and outlive the
    // hook. Tests can change Answer and Chooses after the hook is installed.
    TSelectDirectoryHook Hook()
    {
        return [this](HWND, const String &Caption, const String &Root, String &Directory) {
            ++Calls;
            this->Caption = Caption;
            this->Root = Root;
            // Directory carries the offered folder in and the chosen one out, so it is read before
            // it is overwritten.
            StartFolder = Directory;
            CurrentDirWhileShown = CurrentDir();
            // The choice is written even when Answer is false, so the cancelled case shows that
            // Execute goes by the answer and not by the text.
            Directory = Chooses;
            return Answer;
        };
    }
};

class PathDialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(DefaultManager, nullptr) << "these cases are for the platform's browser";
        start_ = CurrentDir();
        ASSERT_TRUE(CreateDirectoryA(tmp.File("offered").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(tmp.File("chosen").c_str(), nullptr));
    }
    // The current folder belongs to the whole process. It is put back here, before tmp is
    // destroyed, because Windows will not remove a folder that is still current.
    void TearDown() override { SetCurrentDirectoryA(start_.c_str()); }

    TempFolder tmp;
    Browser browser;
    // This is declared after browser because its initializer calls browser.Hook(); members are
    // destroyed in reverse, so it also goes before the object its lambda points to.
    TScopedValue<TSelectDirectoryHook> seam{SelectDirectoryHook, browser.Hook()};
    TsPathDialog dialog{nullptr};
    std::string start_;
};

} // namespace

TEST_F(PathDialogFixture, StartsWithItsDefaults)
{
    EXPECT_EQ(dialog.Root, "rfDesktop");
    EXPECT_FALSE(dialog.NoChangeDir);
    EXPECT_EQ(dialog.DialogOptions, (TSelectDirOpts{sdAllowCreate, sdPerformCreate, sdPrompt}));
}

TEST_F(PathDialogFixture, AChosenFolderIsStoredAndTheOfferedOneBecameCurrentFirst)
{
    dialog.Path = tmp.File("offered");
    dialog.Caption = "Pick one";
    browser.Chooses = tmp.File("chosen");
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Path, tmp.File("chosen"));
    EXPECT_EQ(browser.StartFolder, tmp.File("offered"));
    EXPECT_EQ(browser.Caption, "Pick one");
    EXPECT_EQ(browser.Root, "") << "a root-folder name is no path for the browser";
    EXPECT_TRUE(SameText(browser.CurrentDirWhileShown, tmp.File("offered")));
}

TEST_F(PathDialogFixture, NoChangeDirKeepsTheCurrentFolder)
{
    dialog.NoChangeDir = true;
    dialog.Path = tmp.File("offered");
    // A root that is a real path reaches the browser unchanged, unlike the default "rfDesktop",
    // which arrives as an empty string.
    dialog.Root = tmp.Path();
    browser.Chooses = tmp.File("chosen");
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(browser.CurrentDirWhileShown, start_);
    EXPECT_EQ(browser.Root, tmp.Path());
    EXPECT_EQ(CurrentDir(), start_);
}

TEST_F(PathDialogFixture, AnswersFalseAndKeepsPathWhenNothingUsableWasChosen)
{
    const struct {
        const char *Name;
        bool Answer;
        std::string Chooses;
    } cases[] = {
        {"cancelled", false, tmp.File("chosen")},
        {"confirmed a folder that is not there", true, tmp.File("gone")},
        {"confirmed nothing", true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Path is set anew in each round, so every case starts from the offered folder whatever
        // the one before did.
        dialog.Path = tmp.File("offered");
        browser.Answer = c.Answer;
        browser.Chooses = c.Chooses;
        EXPECT_FALSE(dialog.Execute());
        EXPECT_EQ(dialog.Path, tmp.File("offered"));
    }
}

TEST_F(PathDialogFixture, APathThatIsNoFolderOffersNothingAndChangesNoFolder)
{
    // "." does name an existing folder, yet it is treated like a missing or empty path: the
    // browser gets no start folder and the current one stays.
    for (const std::string &path : {std::string("."), tmp.File("missing"), std::string()}) {
        SCOPED_TRACE(path);
        dialog.Path = path;
        browser.Chooses = tmp.File("chosen");
        EXPECT_TRUE(dialog.Execute());
        EXPECT_EQ(browser.StartFolder, "");
        EXPECT_EQ(browser.CurrentDirWhileShown, start_);
    }
}
