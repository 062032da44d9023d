// The folder picker built from its description, on a temporary folder tree:
// its captions and buttons, what it enables, the Create button, and the
// folder dialog component's road through it while a skin is active. Every
// modal run is answered by PathPickerDriver, so nothing stays open.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "Forms.h"
#include "GuiTest.h"
#include "PathPickerDriver.h"
#include "PngSave.h"
#include "ScopedValue.h"
#include "SysUtils.h"
#include "TempFolder.h"
#include "WinePath.h"
#include "ekPathDialog.h"
#include "ekShellCtrls.h"
#include "sDialogs.h"
#include "sBitBtn.h"
#include "sEdit.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"

namespace {

bool IsDir(const std::string &Path)
{
    const DWORD a = GetFileAttributesA(Path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// A picker shown modeless on a temporary tree (root: the tree's folder),
// with the folders a and b, and every error box caught.
class PickerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDirectoryA(tmp.File("a").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(tmp.File("b").c_str(), nullptr));
        form = new TPathDialogForm(Application);
        form->AfterConstruction();
        form->InitLngCaptions();
        form->sShellTreeView1->SetRoot(tmp.Path());
        form->Show();
        PumpFor(20);
    }
    void TearDown() override
    {
        delete form;
        PumpFor(10);
    }
    void Select(const std::string &Path)
    {
        form->sShellTreeView1->SetPath(Path);
        PumpFor(10);
    }
    // The node of a folder the tree has shown, nullptr when none.
    TTreeNode *NodeOf(const std::string &Path) const
    {
        for (TTreeNode *n = form->sShellTreeView1->Items()->GetFirstNode(); n; n = n->GetNext()) {
            auto *item = static_cast<TekShellFolder *>(n->Data());
            if (item && SameText(item->PathName(), Path))
                return n;
        }
        return nullptr;
    }
    bool OkEnabled() const { return form->sBitBtn1->Enabled(); }
    bool CreateEnabled() const { return form->sBitBtn3->Enabled(); }

    TempFolder tmp;
    TPathDialogForm *form = nullptr;
    std::vector<std::string> errors;
    TScopedValue<TMessageBoxHook> boxes{MessageBoxHook, [this](HWND, const String &Text, const String &, UINT) {
                                            errors.push_back(Text);
                                            return IDOK;
                                        }};
};

} // namespace

TEST_F(PickerFixture, IsBuiltFromItsDescriptionWithTheStringTablesCaptions)
{
    EXPECT_EQ(form->Caption(), "Select directory");
    EXPECT_EQ(form->sBitBtn1->Caption(), "OK");
    EXPECT_EQ(form->sBitBtn2->Caption(), "Cancel");
    EXPECT_EQ(form->sBitBtn3->Caption(), "Create");
    EXPECT_EQ(form->BorderStyle(), bsSizeToolWin);
    EXPECT_EQ(form->sBitBtn1->ModalResult(), mrOk);
    EXPECT_TRUE(form->sBitBtn1->Default());
    EXPECT_TRUE(form->sBitBtn2->Cancel());
    EXPECT_FALSE(form->sEdit1->Visible());
    ASSERT_NE(form->sSkinProvider1, nullptr);
    EXPECT_EQ(form->sShellTreeView1->Anchors(), (TAnchors{akLeft, akTop, akRight, akBottom}));
    EXPECT_EQ(form->sBitBtn1->Anchors(), (TAnchors{akRight, akBottom}));
    EXPECT_EQ(form->sBitBtn3->Anchors(), (TAnchors{akLeft, akBottom}));
    // The program's face and the title alignment of every other window.
    EXPECT_EQ(form->Font()->Name(), "Tahoma");
    EXPECT_EQ(form->sSkinProvider1->CaptionAlignment(), taLeftJustify);
}

TEST_F(PickerFixture, OkAndCreateAreEnabledOnlyForAnExistingFolder)
{
    Select(tmp.File("a"));
    EXPECT_TRUE(OkEnabled());
    EXPECT_TRUE(CreateEnabled());
    // b's node is there, the folder is not any more.
    TTreeNode *b = NodeOf(tmp.File("b"));
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(RemoveDirectoryA(tmp.File("b").c_str()));
    b->SetSelected(true);
    PumpFor(10);
    EXPECT_FALSE(OkEnabled());
    EXPECT_FALSE(CreateEnabled());
    Select(tmp.File("a"));
    EXPECT_TRUE(OkEnabled());
    EXPECT_TRUE(CreateEnabled());
}

TEST_F(PickerFixture, CreateMakesNewFolder1ThenNewFolder2SelectedAndOpenForRenaming)
{
    Select(tmp.File("a"));
    form->sBitBtn3Click(form->sBitBtn3);
    EXPECT_TRUE(IsDir(tmp.File("a\\New folder1")));
    EXPECT_EQ(form->sShellTreeView1->Path(), tmp.File("a\\New folder1"));
    EXPECT_TRUE(form->sShellTreeView1->IsEditing());
    // OK while editing ends the edit and keeps the picker open.
    form->SetModalResult(mrNone);
    form->sBitBtn1Click(form->sBitBtn1);
    EXPECT_EQ(form->ModalResult(), mrNone);
    EXPECT_FALSE(form->sShellTreeView1->IsEditing());

    Select(tmp.File("a"));
    form->sBitBtn3Click(form->sBitBtn3);
    EXPECT_TRUE(IsDir(tmp.File("a\\New folder2")));
    EXPECT_EQ(form->sShellTreeView1->Path(), tmp.File("a\\New folder2"));
    // Cancel while editing stays open too.
    form->sBitBtn2Click(form->sBitBtn2);
    EXPECT_EQ(form->ModalResult(), mrNone);
    EXPECT_TRUE(errors.empty());
}

// A new folder renamed in place stays selected, and is what OK takes, however
// the edit ends: the tree's refresh after the rename (the only one: the
// picker watches no folder for changes) finds it under its new name.
TEST_F(PickerFixture, ANewFolderRenamedInPlaceStaysSelectedAndIsTheChoice)
{
    struct Case {
        const char *Ending;
        const char *Typed; // nullptr: the offered name kept
    };
    const Case cases[] = {{"OK", "Clips"}, {"Enter", "Holidays"}, {"OK", nullptr}, {"Enter", nullptr}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Ending) + " " + (c.Typed ? c.Typed : "(kept)"));
        Select(tmp.File("a"));
        form->sBitBtn3Click(form->sBitBtn3);
        ++n;
        const std::string offered = tmp.File("a\\New folder" + std::to_string(n));
        ASSERT_TRUE(IsDir(offered));
        ASSERT_TRUE(form->sShellTreeView1->IsEditing());
        HWND edit = TreeView_GetEditControl(form->sShellTreeView1->Handle());
        ASSERT_NE(edit, nullptr);
        if (c.Typed)
            SetWindowTextA(edit, c.Typed);
        if (std::string(c.Ending) == "OK") {
            form->SetModalResult(mrNone);
            form->sBitBtn1Click(form->sBitBtn1);
            EXPECT_EQ(form->ModalResult(), mrNone);
        } else {
            SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
            SendMessageA(edit, WM_CHAR, VK_RETURN, 0);
        }
        // The tree refreshes its folder after a rename: from a posted message.
        PumpFor(60);
        EXPECT_FALSE(form->sShellTreeView1->IsEditing());
        const std::string wanted = c.Typed ? tmp.File(std::string("a\\") + c.Typed) : offered;
        EXPECT_TRUE(IsDir(wanted));
        EXPECT_EQ(form->sShellTreeView1->Path(), wanted);
        ASSERT_NE(form->sShellTreeView1->Selected(), nullptr);
        EXPECT_EQ(form->sShellTreeView1->Selected()->Text(), c.Typed ? c.Typed : "New folder" + std::to_string(n));
        EXPECT_TRUE(OkEnabled());
        if (c.Typed)
            n = 0; // the offered name is free again
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PickerFixture, AFolderThatCannotBeCreatedIsReported)
{
    Select(tmp.File("a"));
    TempFolder::RemoveTree(tmp.File("a"));
    form->sBitBtn3Click(form->sBitBtn3);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Directory " + tmp.File("a") + "\\New folder1 can`t be created!");
    EXPECT_FALSE(IsDir(tmp.File("a")));
}

// ---- Through the folder dialog component, with a skin -----------------------------

namespace {

class SkinnedDialogFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        manager_ = new TsSkinManager(nullptr);
        manager_->AfterConstruction();
        manager_->SetSkinDirectory(WinePath(LUMETRA_SKINS_DIR) + "\\folders");
        manager_->SetSkinName("Ironstone");
    }
    static void TearDownTestSuite()
    {
        delete manager_;
        manager_ = nullptr;
        PumpFor(20);
    }
    void SetUp() override
    {
        ASSERT_TRUE(manager_->SkinData->Active);
        ASSERT_TRUE(CreateDirectoryA(tmp.File("a").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(tmp.File("b").c_str(), nullptr));
        dialog.Root = tmp.Path();
        dialog.NoChangeDir = true;
    }
    static inline TsSkinManager *manager_ = nullptr;
    TempFolder tmp;
    TsPathDialog dialog{nullptr};
    PathPickerDriver driver;
};

} // namespace

TEST_F(SkinnedDialogFixture, OkStoresTheSelectedFolderAndThePickerGoesAgain)
{
    dialog.Path = tmp.File("a");
    dialog.Caption = "Select output folder";
    std::string startedAt, prompt;
    driver.Act = [&](TPathDialogForm *Form) {
        startedAt = Form->sShellTreeView1->Path();
        prompt = Form->sShellTreeView1->BoundLabel()->Caption();
        SaveWindowPng(Form->Handle(), "skin_pathdialog_picker");
        Form->sShellTreeView1->SetPath(tmp.File("b"));
    };
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(driver.Shown, 1);
    EXPECT_EQ(startedAt, tmp.File("a"));
    EXPECT_EQ(prompt, "Select output folder");
    EXPECT_EQ(dialog.Path, tmp.File("b"));
    EXPECT_EQ(PathDialogForm, nullptr);
}

TEST_F(SkinnedDialogFixture, CancelAndAFolderGoneMeanwhileStoreNothingAndAnswerFalse)
{
    dialog.Path = tmp.File("a");
    driver.PressOk = false;
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Path, tmp.File("a"));

    driver.PressOk = true;
    driver.Act = [&](TPathDialogForm *Form) {
        Form->sShellTreeView1->SetPath(tmp.File("b"));
        RemoveDirectoryA(tmp.File("b").c_str());
    };
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Path, tmp.File("a"));
    EXPECT_EQ(driver.Shown, 2);
    EXPECT_EQ(PathDialogForm, nullptr);
}

TEST_F(SkinnedDialogFixture, TheCreateButtonFollowsTheOptionsAndTheOfferedFolderBecomesCurrent)
{
    char before[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(sizeof(before), before);
    bool createShown = true;
    std::string currentWhileShown;
    driver.Act = [&](TPathDialogForm *Form) {
        createShown = Form->sBitBtn3->Visible();
        char dir[MAX_PATH + 1] = {};
        GetCurrentDirectoryA(sizeof(dir), dir);
        currentWhileShown = dir;
    };
    dialog.Path = tmp.File("a");
    dialog.NoChangeDir = false;
    dialog.DialogOptions = {sdPrompt};
    EXPECT_TRUE(dialog.Execute());
    SetCurrentDirectoryA(before);
    EXPECT_FALSE(createShown);
    EXPECT_TRUE(SameText(currentWhileShown, tmp.File("a")));
}

// ---- The roads that once ended on a folder the user never chose ---------------------

namespace {

// Counts the tree's end-of-edit events (what OnEdited is told).
struct EditCounter {
    int Edited = 0;
    void OnEdited(TObject *, TTreeNode *, String &) { ++Edited; }
};

} // namespace

// A new folder renamed in place and moved away by another program before the
// tree shows the new name: the tree selects the folder it was in, never a
// folder beside that one, and OK takes that folder.
TEST_F(PickerFixture, AFolderMovedAwayMidRenameLeavesItsParentSelected)
{
    ASSERT_TRUE(CreateDirectoryA(tmp.File("elsewhere").c_str(), nullptr));
    Select(tmp.File("a"));
    form->sBitBtn3Click(form->sBitBtn3);
    ASSERT_TRUE(form->sShellTreeView1->IsEditing());
    SetWindowTextA(TreeView_GetEditControl(form->sShellTreeView1->Handle()), "Clips");
    form->SetModalResult(mrNone);
    form->sBitBtn1Click(form->sBitBtn1);
    ASSERT_TRUE(IsDir(tmp.File("a\\Clips")));
    // The other program, before the tree has built the folder again.
    ASSERT_TRUE(MoveFileA(tmp.File("a\\Clips").c_str(), tmp.File("elsewhere\\Clips").c_str()));
    // The tree builds the folder again from a posted message.
    PumpUntil([&] { return form->sShellTreeView1->Path() == tmp.File("a"); });
    EXPECT_EQ(form->sShellTreeView1->Path(), tmp.File("a"));
    EXPECT_TRUE(OkEnabled());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Enter on a name being edited reaches the default button, which ends the
// edit; the tree then ends it once more while it hides the edit box. The
// folder is renamed once and the tree rebuilt once.
TEST_F(PickerFixture, EnterOnANewNameEndsTheEditOnce)
{
    EditCounter counter;
    form->sShellTreeView1->OnEdited = TTVEditedEvent(&counter, &EditCounter::OnEdited);
    Select(tmp.File("a"));
    ActivateWindow(form->Handle());
    form->sBitBtn3Click(form->sBitBtn3);
    ASSERT_TRUE(form->sShellTreeView1->IsEditing());
    HWND edit = TreeView_GetEditControl(form->sShellTreeView1->Handle());
    ASSERT_EQ(GetFocus(), edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    TypeText("Clips");
    KeyPress(VK_RETURN);
    PumpUntil([&] { return form->sShellTreeView1->Path() == tmp.File("a\\Clips"); });
    EXPECT_FALSE(form->sShellTreeView1->IsEditing());
    EXPECT_EQ(counter.Edited, 1);
    EXPECT_EQ(form->sShellTreeView1->Path(), tmp.File("a\\Clips"));
    EXPECT_EQ(form->ModalResult(), mrNone);
    EXPECT_TRUE(errors.empty()) << errors.front();

    // A name left as offered renames nothing and rebuilds nothing.
    Select(tmp.File("a"));
    form->sBitBtn3Click(form->sBitBtn3);
    ASSERT_TRUE(form->sShellTreeView1->IsEditing());
    TTreeNode *parentBefore = NodeOf(tmp.File("a"));
    KeyPress(VK_RETURN);
    PumpUntil([&] { return !form->sShellTreeView1->IsEditing(); });
    EXPECT_FALSE(form->sShellTreeView1->IsEditing());
    EXPECT_EQ(NodeOf(tmp.File("a")), parentBefore);
    EXPECT_EQ(form->sShellTreeView1->Path(), tmp.File("a\\New folder1"));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Create double-clicked makes one folder, whose name stays open for typing:
// what the user types names it, and OK takes it.
TEST_F(PickerFixture, CreateDoubleClickedMakesOneFolderNamedAsTyped)
{
    Select(tmp.File("a"));
    ActivateWindow(form->Handle());
    TsBitBtn *create = form->sBitBtn3;
    MouseMoveTo(create, create->Width() / 2, create->Height() / 2);
    MouseLeft(true);
    MouseLeft(false);
    MouseLeft(true);
    MouseLeft(false);
    ASSERT_TRUE(PumpUntil([&] { return form->sShellTreeView1->IsEditing(); }));
    SendMessageA(TreeView_GetEditControl(form->sShellTreeView1->Handle()), EM_SETSEL, 0, -1);
    TypeText("Clips");
    KeyPress(VK_RETURN);
    PumpUntil([&] { return form->sShellTreeView1->Path() == tmp.File("a\\Clips"); });
    EXPECT_FALSE(form->sShellTreeView1->IsEditing());
    EXPECT_TRUE(IsDir(tmp.File("a\\Clips")));
    EXPECT_FALSE(IsDir(tmp.File("a\\New folder1")));
    EXPECT_FALSE(IsDir(tmp.File("a\\Clips\\New folder1")));
    EXPECT_EQ(form->sShellTreeView1->Path(), tmp.File("a\\Clips"));
    form->SetModalResult(mrNone);
    form->sBitBtn1Click(form->sBitBtn1);
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Create pressed while a name is being edited (by a program; a press of the
// mouse takes the focus from the name first) ends that edit first, keeping
// the name typed, and makes the new folder in the renamed one.
TEST_F(PickerFixture, CreatePressedWhileANameIsEditedEndsTheEditFirst)
{
    Select(tmp.File("a"));
    form->sBitBtn3Click(form->sBitBtn3);
    ASSERT_TRUE(form->sShellTreeView1->IsEditing());
    SetWindowTextA(TreeView_GetEditControl(form->sShellTreeView1->Handle()), "Clips");
    form->sBitBtn3Click(form->sBitBtn3);
    EXPECT_TRUE(form->sShellTreeView1->IsEditing());
    PumpFor(10);
    EXPECT_TRUE(IsDir(tmp.File("a\\Clips\\New folder1")));
    EXPECT_FALSE(IsDir(tmp.File("a\\New folder1")));
    EXPECT_EQ(form->sShellTreeView1->Path(), tmp.File("a\\Clips\\New folder1"));
    EXPECT_TRUE(form->sShellTreeView1->IsEditing());
    EXPECT_TRUE(errors.empty()) << errors.front();
}
