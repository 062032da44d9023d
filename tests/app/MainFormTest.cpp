// The main form and the about form built from their descriptions, with the
// framework's seams in place of the dialogs, the shell and HTML Help.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>

#include "AppTestSupport.h"
#include "Aboutform.h"
#include "sSkinManager.h"
#include "PngSave.h"
#include "Convert.h"
#include "GuiTest.h"
#include "HelpIntfs.h"
#include "PngSave.h"
#include "Mainform.h"
#include "PngSave.h"
#include "StoHtmlHelp.h"
#include "TestSeams.h"
#include "ekDials.h"
#include "ekPathDialog.h"
#include "ekShellCtrls.h"
#include "sSkinProvider.h"
#include "sCommonData.h"
#include "sVclUtils.h"

using namespace apptest;

namespace {

// Counts the times a control is disabled, seen in its own message handling
// (a short run disables and enables Start again within one pump).
class DisableWatch : public TObject {
public:
    explicit DisableWatch(TControl *Control) : control_(Control)
    {
        hook_.Install(Control, TWndMethod(this, &DisableWatch::Watch));
    }
    int Disabled = 0;

private:
    void Watch(TMessage &Message)
    {
        hook_.CallNext(Message);
        if (Message.Msg == CM_ENABLEDCHANGED && !control_->Enabled())
            ++Disabled;
    }
    TControl *control_;
    TControlHook hook_;
};

// A main form and an about form as WinMain makes them, freed at the end.
class MainFormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramInstance = GetModuleHandleA(nullptr);
        StoHtmlHelpInitialization();
        Application->SetHelpFile(".\\qelmo.chm");
        seams.Install();
        EncoderRunHook = [this](int Index, const TEncoderRun &Run) {
            std::lock_guard<std::mutex> lock(runsMutex);
            runs.push_back({Index, Run});
        };
        // The tasks of the run going that are done each time the folder opens.
        seams.OnShellExecute = [this] { completedAtOpen.push_back(CompletedTasks() - completedBeforeRun); };
        MainForm = new TMainForm(Application);
        MainForm->AfterConstruction();
        AboutForm = new TAboutForm(Application);
        AboutForm->AfterConstruction();
        MainForm->Show(); // starts the poll thread, as at start-up
    }
    void TearDown() override
    {
        // A run still going would touch the form, the seams and the hook: its
        // thread ends first (its last steps go through this thread).
        EXPECT_TRUE(PumpUntil([] { return ConversionRunsGoing() == 0; }, ThreeFileRunMs))
            << "a conversion run never ended";
        MainForm->Hide();
        delete AboutForm;
        delete MainForm;
        PumpFor(50);
        EncoderRunHook = nullptr;
        seams.Remove();
        StoHtmlHelpFinalization();
    }

    void AddFiles(const std::vector<std::string> &paths)
    {
        seams.OpenDialogFiles = paths;
        MainForm->sButton1Click(MainForm->sButton1);
    }
    std::string Caption(int index)
    {
        return MainForm->sListView1->Items()->Item(index)->Caption();
    }
    // The entries' task keys.
    std::vector<std::string> TaskKeysOfEntries()
    {
        std::vector<std::string> keys;
        for (int i = 0; i < MainForm->sListView1->Items()->Count(); ++i)
            keys.push_back(static_cast<CTaskRecord *>(MainForm->sListView1->Items()->Item(i)->Data())->TaskKey);
        return keys;
    }
    // Starts a run and waits until it has ended. What the last run saw is
    // cleared first, and what stood before it noted.
    void RunConversion()
    {
        {
            std::lock_guard<std::mutex> lock(runsMutex);
            runs.clear();
        }
        seams.ShellCalls.clear();
        completedAtOpen.clear();
        keysBeforeRun = TaskKeysOfEntries();
        tasksBeforeRun = SubKeys(ProductKey).size();
        completedBeforeRun = CompletedTasks();
        DisableWatch watch(MainForm->sButton4);
        MainForm->sButton4Click(MainForm->sButton4);
        ASSERT_TRUE(PumpUntil([&] { return watch.Disabled == 1 && MainForm->sButton4->Enabled(); },
                              ThreeFileRunMs));
        EXPECT_TRUE(MainForm->Startconversion1->Enabled());
    }

    // Each file's encoder run as the run thread saw it, and as the encoder
    // logged it (what it printed goes to a hidden console): the message of a
    // run expectation, so that a file not converted says why.
    std::string EncoderRuns()
    {
        std::ostringstream text;
        {
            std::lock_guard<std::mutex> lock(runsMutex);
            for (const auto &[index, run] : runs) {
                text << "\nfile " << index << ": ";
                if (run.Started)
                    text << "interpreter exit code " << run.ExitCode;
                else
                    text << "not started, error " << run.Error;
            }
        }
        std::string log;
        ReadFile(dir / "converter.log", log);
        return text.str() + "\nencoder log:\n" + log;
    }
    // The starts the platform refused in the last run (empty when none): an
    // interpreter CreateProcess failed with error 1359 (seen once in a
    // hundred-odd runs on a machine crowded by busy loops: the new process
    // ended before it had started), or the interpreter could not start the
    // encoder beside the test (exit code 9009). The program then shows that
    // file's entry without progress and goes on, as it should; what a test
    // checks of the encoder's runs cannot be seen in such a run. A refusal
    // counts only beside a run that went through: a command line the program
    // got wrong is refused every time, and fails the test.
    std::string StartsThePlatformRefused()
    {
        std::lock_guard<std::mutex> lock(runsMutex);
        std::string refused;
        bool oneWentThrough = false;
        for (const auto &[index, run] : runs) {
            if ((!run.Started && run.Error == ERROR_INTERNAL_ERROR) || (run.Started && run.ExitCode == 9009)) {
                if (refused.empty())
                    refused = "the platform refused to start file " + std::to_string(index) + "'s encoder (" +
                              (run.Started ? "interpreter exit code 9009" : "error 1359") + ")";
            } else if (run.Started && run.ExitCode == 0) {
                oneWentThrough = true;
            }
        }
        return oneWentThrough ? refused : std::string();
    }
    // Converts the list until a run goes through: a run in which the platform
    // refused to start an encoder is made again, up to three runs in all.
    // After each run CheckRun checks what needs no encoder (the tasks in list
    // order, the new keys, the folder opened). True once a run went through;
    // a failure when none of three did.
    bool ConvertUntilARunGoesThrough(const std::function<void()> &CheckRun)
    {
        for (int attempt = 1; attempt <= 3; ++attempt) {
            RunConversion();
            if (HasFatalFailure())
                return false;
            CheckRun();
            const std::string refused = StartsThePlatformRefused();
            if (refused.empty())
                return true;
            std::printf("run %d: %s; converting again%s\n", attempt, refused.c_str(), EncoderRuns().c_str());
        }
        ADD_FAILURE() << "the platform refused an encoder's start in each of three runs" << EncoderRuns();
        return false;
    }
    // Tasks an encoder took and has not completed.
    static int TasksUnderWay()
    {
        int underWay = 0;
        for (const std::string &task : SubKeys(ProductKey)) {
            DWORD started = 0, done = 0;
            const std::string key = std::string(ProductKey) + "\\" + task;
            underWay += ReadRegDword(key, "started", started) && started == 1 &&
                        !(ReadRegDword(key, "completed", done) && done == 1);
        }
        return underWay;
    }
    // Files whose task the encoder marked completed.
    static int CompletedTasks()
    {
        int completed = 0;
        for (const std::string &task : SubKeys(ProductKey)) {
            DWORD done = 0;
            if (ReadRegDword(std::string(ProductKey) + "\\" + task, "completed", done) && done == 1)
                ++completed;
        }
        return completed;
    }

    ProductKeySandbox sandbox;
    ScratchFolder dir;
    EnvironmentOverride converterLog{"CONVERTER_LOG", (dir / "converter.log").c_str()};
    TestSeams seams;
    std::mutex runsMutex;
    std::vector<std::pair<int, TEncoderRun>> runs;
    // Before the last run: the entries' task keys, the task keys under the
    // product key and the tasks completed.
    std::vector<std::string> keysBeforeRun;
    size_t tasksBeforeRun = 0;
    int completedBeforeRun = 0;
    // The last run's tasks completed each time it opened the folder.
    std::vector<int> completedAtOpen;
};

} // namespace

TEST_F(MainFormFixture, StartsWithItsControlsProfilesAndMenus)
{
    EXPECT_EQ(MainForm->Caption(), "Video converter");
    EXPECT_EQ(MainForm->ClientWidth(), 618);
    EXPECT_EQ(MainForm->ClientHeight(), 534);
    EXPECT_EQ(MainForm->sDirectoryEdit1->Text(), ""); // no stored folder yet
    std::string stored;
    EXPECT_FALSE(ReadRegString(ProductKey, "OutputFolder", stored)) << stored;
    EXPECT_EQ(MainForm->sDirectoryEdit1->MaxLength(), 255);

    TsComboBox *box = MainForm->sComboBox1;
    ASSERT_EQ(box->Items()->Count(), 6);
    EXPECT_EQ(box->ItemIndex(), 0);
    for (int i = 0; i < 6; ++i) {
        auto *profile = dynamic_cast<CEncodingProfile *>(box->Items()->Objects(i));
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(box->Items()->Strings(i), EncodingProfileTable[i].Name);
        EXPECT_EQ(profile->Extension, EncodingProfileTable[i].Extension);
    }
    // A drop-down list: a name can only be picked, never typed.
    EXPECT_EQ(GetWindowLongPtrA(box->Handle(), GWL_STYLE) & 3, CBS_DROPDOWNLIST);

    struct Bounds {
        TControl *control;
        int left, top, width, height;
    } bounds[] = {
        {MainForm->sListView1, 8, 27, 435, 422},   {MainForm->sComboBox1, 449, 27, 161, 21},
        {MainForm->sDirectoryEdit1, 8, 474, 433, 21}, {MainForm->sButton1, 8, 501, 75, 25},
        {MainForm->sButton2, 89, 501, 75, 25},     {MainForm->sButton4, 535, 501, 75, 25},
    };
    for (const Bounds &b : bounds) {
        SCOPED_TRACE(b.control->Name());
        EXPECT_EQ(b.control->Left(), b.left);
        EXPECT_EQ(b.control->Top(), b.top);
        EXPECT_EQ(b.control->Width(), b.width);
        if (b.control != MainForm->sComboBox1) {
            EXPECT_EQ(b.control->Height(), b.height);
        }
    }
    EXPECT_EQ(MainForm->sListView1->TabOrder(), 0);
    EXPECT_EQ(MainForm->sDirectoryEdit1->TabOrder(), 1);
    EXPECT_EQ(MainForm->sButton1->TabOrder(), 2);
    EXPECT_EQ(MainForm->sButton2->TabOrder(), 3);
    EXPECT_EQ(MainForm->sComboBox1->TabOrder(), 5);
    EXPECT_EQ(MainForm->sButton4->TabOrder(), 8);
    EXPECT_FALSE(MainForm->sButton5->Visible());
    EXPECT_FALSE(MainForm->sButton6->Visible());
    EXPECT_FALSE(MainForm->sMemo1->Visible());

    EXPECT_EQ(MainForm->File1->Caption(), "File");
    EXPECT_EQ(MainForm->Addfiles2->Caption(), "Add files");
    EXPECT_EQ(MainForm->Startconversion1->Caption(), "Start conversion");
    EXPECT_EQ(MainForm->Exit1->Caption(), "Exit");
    EXPECT_EQ(MainForm->opics1->Caption(), "Topics");
    EXPECT_EQ(MainForm->License1->Caption(), "License");
    EXPECT_EQ(MainForm->About1->Caption(), "About");
    EXPECT_EQ(MainForm->AddDirectory1->Caption(), "Add folder");
    EXPECT_EQ(MainForm->AddFiles1->Caption(), "Add file(s)");
    EXPECT_EQ(MainForm->sButton1->PopupMenu(), MainForm->addPopupMenu);
}

// The form's hint manager, read from its description, runs the application's hints.
TEST_F(MainFormFixture, TheHintManagerRunsTheApplicationsHints)
{
    TsHintManager *M = MainForm->sHintManager1;
    ASSERT_NE(M, nullptr);
    EXPECT_EQ(sHintManager::Manager, M);
    EXPECT_EQ(Application->OnShowHint, TShowHintEvent(M, &TsHintManager::OnShowHintApp));
    std::unique_ptr<THintWindow> Window(HintWindowClass(nullptr));
    EXPECT_STREQ(Window->ClassName().c_str(), "TsSimplyHintWindow");
    EXPECT_EQ(Application->HintPause(), 500);
    EXPECT_EQ(Application->HintShortPause(), 200);
    EXPECT_EQ(Application->HintHidePause(), 5000);
    const TsHintKind *K = M->HintKind();
    EXPECT_EQ(K->Style(), hsSimply);
    EXPECT_EQ(K->BevelWidth, 0);
    EXPECT_EQ(K->Color, 11992314);
    EXPECT_EQ(K->Transparency, 20);
    EXPECT_EQ(K->Shadow.Offset, 10);
    EXPECT_TRUE(K->ShadowOn());
    EXPECT_EQ(K->Font()->Name(), "Tahoma");
}

TEST_F(MainFormFixture, AnchorsKeepTheLayoutWhenTheFormGrows)
{
    MainForm->SetClientWidth(718);
    MainForm->SetClientHeight(634);
    EXPECT_EQ(MainForm->sListView1->Width(), 535);
    EXPECT_EQ(MainForm->sListView1->Height(), 522);
    EXPECT_EQ(MainForm->sComboBox1->Left(), 549);
    EXPECT_EQ(MainForm->sButton4->Left(), 635);
    EXPECT_EQ(MainForm->sButton4->Top(), 601);
    EXPECT_EQ(MainForm->sButton1->Top(), 601);
    EXPECT_EQ(MainForm->sButton1->Left(), 8);
    EXPECT_EQ(MainForm->sDirectoryEdit1->Top(), 574);
}

TEST_F(MainFormFixture, TheOutputFolderIsStoredAtEveryChangeAndReadAtTheNextStart)
{
    for (const char *text : {"C", "C:", "C:\\o", "C:\\out"}) {
        MainForm->sDirectoryEdit1->SetText(text);
        std::string stored;
        EXPECT_TRUE(ReadRegString(ProductKey, "OutputFolder", stored));
        EXPECT_EQ(stored, text);
    }
    // Typed keys, one at a time.
    ActivateWindow(MainForm->Handle());
    MainForm->sDirectoryEdit1->SetFocus();
    SendMessageA(MainForm->sDirectoryEdit1->Handle(), EM_SETSEL, 0, -1);
    KeyPress(VK_DELETE);
    PumpFor(50);
    std::string stored;
    EXPECT_TRUE(ReadRegString(ProductKey, "OutputFolder", stored));
    EXPECT_EQ(stored, "");
    TypeText("d");
    EXPECT_TRUE(PumpUntil([&] { return ReadRegString(ProductKey, "OutputFolder", stored) && stored == "d"; }));
    TypeText("x");
    EXPECT_TRUE(PumpUntil([&] { return ReadRegString(ProductKey, "OutputFolder", stored) && stored == "dx"; }));

    MainForm->Hide();
    delete MainForm;
    MainForm = new TMainForm(Application);
    MainForm->AfterConstruction();
    EXPECT_EQ(MainForm->sDirectoryEdit1->Text(), "dx");
}

TEST_F(MainFormFixture, AddingRemovingAndTheDeleteKey)
{
    AddFiles({dir / "a.avi", dir / "b.avi", dir / "a.avi"});
    ASSERT_EQ(MainForm->sListView1->Items()->Count(), 3); // the same file twice is two entries
    EXPECT_EQ(Caption(0), dir / "a.avi");
    EXPECT_EQ(Caption(2), dir / "a.avi");
    auto *record = static_cast<CTaskRecord *>(MainForm->sListView1->Items()->Item(1)->Data());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->SourcePath, dir / "b.avi");
    EXPECT_EQ(record->FileName, "b.avi");
    EXPECT_EQ(record->TaskKey, "");

    // A cancelled dialog adds nothing.
    seams.OpenDialogCancels = true;
    MainForm->AddFiles1Click(nullptr);
    MainForm->Addfiles2Click(nullptr);
    EXPECT_EQ(MainForm->sListView1->Items()->Count(), 3);

    // Remove with nothing selected does nothing.
    MainForm->sButton2Click(nullptr);
    EXPECT_EQ(MainForm->sListView1->Items()->Count(), 3);

    // Other keys do nothing; Delete removes the selected entry.
    MainForm->sListView1->Items()->Item(1)->SetSelected(true);
    Word key = 'A';
    MainForm->sListView1KeyDown(MainForm->sListView1, key, TShiftState());
    EXPECT_EQ(MainForm->sListView1->Items()->Count(), 3);
    key = VK_DELETE;
    MainForm->sListView1KeyDown(MainForm->sListView1, key, TShiftState());
    ASSERT_EQ(MainForm->sListView1->Items()->Count(), 2);
    EXPECT_EQ(Caption(1), dir / "a.avi");

    // The real key reaches the handler through the list's OnKeyDown.
    MainForm->Show();
    ActivateWindow(MainForm->Handle());
    MainForm->sListView1->SetFocus();
    MainForm->sListView1->Items()->Item(0)->SetSelected(true);
    KeyPress(VK_DELETE);
    EXPECT_TRUE(PumpUntil([] { return MainForm->sListView1->Items()->Count() == 1; }));
    MainForm->sButton2Click(nullptr);
    EXPECT_EQ(MainForm->sListView1->Items()->Count(), 1); // nothing selected any more
}

TEST_F(MainFormFixture, ThreeEntriesGiveThreeTasksInListOrderAndOneEncoderRunEach)
{
    const std::string out = dir / "out";
    MainForm->sDirectoryEdit1->SetText(out + "\\"); // with its trailing separator
    for (const char *name : {"clip.avi", "clip", "my.clip.avi"})
        WriteFile(dir / name, name);
    AddFiles({dir / "clip.avi", dir / "clip", dir / "my.clip.avi"});
    MainForm->sComboBox1->SetItemIndex(2); // mp3

    // After every run: each entry has a new task key holding its own file's
    // task, and the folder was opened after each file.
    const char *outputs[] = {"clip.mp3", "clip.mp3", "my.clip.mp3"};
    auto checkTheTasks = [&] {
        ASSERT_EQ(seams.ShellCalls.size(), 3u);
        for (const TestSeams::ShellCall &call : seams.ShellCalls) {
            EXPECT_EQ(call.Owner, nullptr);
            EXPECT_EQ(call.Verb, "open");
            EXPECT_EQ(call.File, out + "\\");
            EXPECT_EQ(call.Directory, out + "\\");
            EXPECT_EQ(call.Parameters, "");
            EXPECT_EQ(call.Show, SW_SHOW);
        }
        EXPECT_EQ(SubKeys(ProductKey).size(), tasksBeforeRun + 3);
        const std::vector<std::string> keys = TaskKeysOfEntries();
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const std::string &key = keys[size_t(i)];
            ASSERT_EQ(key.rfind(std::string(ProductKey) + "\\", 0), 0u);
            EXPECT_NE(key, keysBeforeRun[size_t(i)]);
            EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 1);
            auto *record = static_cast<CTaskRecord *>(MainForm->sListView1->Items()->Item(i)->Data());
            std::string input, output, acodec;
            EXPECT_TRUE(ReadRegString(key, "inputfilename", input));
            EXPECT_TRUE(ReadRegString(key, "outputfilename", output));
            EXPECT_TRUE(ReadRegString(key, "acodec", acodec));
            EXPECT_EQ(input, record->SourcePath); // the plain source path, run after run
            EXPECT_EQ(output, out + "\\" + outputs[i]);
            EXPECT_EQ(acodec, "libmp3lame");
        }
    };
    if (!ConvertUntilARunGoesThrough(checkTheTasks))
        return;

    // The encoder runs one after the other: each time the folder is opened,
    // the files so far are converted.
    EXPECT_EQ(completedAtOpen, (std::vector<int>{1, 2, 3})) << EncoderRuns();
    for (const std::string &key : TaskKeysOfEntries())
        EXPECT_EQ(ValueNames(key).size(), 10u) << EncoderRuns(); // the nine values and the encoder's "percent"
    EXPECT_TRUE(apptest::FileExists(out + "\\my.clip.mp3"));
    // The progress shows in the list within the poll's second.
    EXPECT_TRUE(PumpUntil([&] { return Caption(2) == dir / "my.clip.avi" + " - 100"; }, 3000))
        << Caption(2);

    // A second run: new task keys, the plain source path again.
    RunConversion();
    checkTheTasks();
}

// The interpreter ends as soon as it has started the encoder: the next file
// still waits until the encoder has ended. A run that went on at once wrote the
// second task while the first encoder was still starting, and that encoder,
// taking the newest task waiting, took the second file's. And the run waits
// for the encoder alone: when each file's encoder leaves a helper running,
// each next file still waits for the encoder, and the run ends with the last
// encoder while the helpers go on (a run that waited for them took two
// minutes a file, the start controls disabled all the while).
TEST_F(MainFormFixture, TheNextFileWaitsForTheEncoderWhenTheInterpreterEndsFirst)
{
    for (const char *name : {"a.avi", "b.avi"})
        WriteFile(dir / name, name);
    MainForm->sDirectoryEdit1->SetText(dir / "out");
    AddFiles({dir / "a.avi", dir / "b.avi"});
    const struct Row {
        const char *interpreter; // nullptr: the system's, from COMSPEC
        const char *helper;      // CONVERTER_HELPER: a helper each encoder leaves running
    } rows[] = {{"nowaitshell.exe", nullptr}, {nullptr, "linger"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.interpreter ? row.interpreter : "COMSPEC") + ", helper " +
                     (row.helper ? row.helper : "none"));
        std::unique_ptr<EnvironmentOverride> shell, helper;
        if (row.interpreter)
            shell = std::make_unique<EnvironmentOverride>("COMSPEC", (ProgramFolder() + row.interpreter).c_str());
        if (row.helper)
            helper = std::make_unique<EnvironmentOverride>("CONVERTER_HELPER", row.helper);
        DeleteFileA((dir / "converter.log").c_str());
        HelperReaper reaper(dir / "converter.log");

        auto checkTheTasks = [&] {
            EXPECT_EQ(seams.ShellCalls.size(), 2u);
            const std::vector<std::string> keys = TaskKeysOfEntries();
            for (int i = 0; i < 2; ++i) {
                std::string input, output;
                EXPECT_NE(keys[size_t(i)], keysBeforeRun[size_t(i)]);
                EXPECT_TRUE(ReadRegString(keys[size_t(i)], "inputfilename", input));
                EXPECT_TRUE(ReadRegString(keys[size_t(i)], "outputfilename", output));
                EXPECT_EQ(input, dir / (i == 0 ? "a.avi" : "b.avi"));
                EXPECT_EQ(output, dir / (i == 0 ? "out\\a.mp4" : "out\\b.mp4"));
            }
        };
        if (!ConvertUntilARunGoesThrough(checkTheTasks))
            continue;
        EXPECT_EQ(completedAtOpen, (std::vector<int>{1, 2})) << EncoderRuns();
        const std::vector<std::string> keys = TaskKeysOfEntries();
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            std::string percent, output;
            EXPECT_TRUE(ReadRegString(keys[size_t(i)], "percent", percent));
            EXPECT_EQ(percent, "100") << EncoderRuns();
            EXPECT_TRUE(ReadFile(dir / (i == 0 ? "out\\a.mp4" : "out\\b.mp4"), output));
            EXPECT_EQ(output, i == 0 ? "a.avi" : "b.avi");
            DeleteFileA((dir / (i == 0 ? "out\\a.mp4" : "out\\b.mp4")).c_str());
        }
        const std::vector<DWORD> helpers = HelpersLeftRunning(dir / "converter.log");
        EXPECT_EQ(helpers.size(), row.helper ? 2u : 0u) << EncoderRuns();
        for (DWORD id : helpers)
            EXPECT_TRUE(ProcessRunning(id)) << "the run waited for helper " << id;
    }
    // An encoder left running would take the next test's tasks.
    EXPECT_TRUE(PumpUntil([] { return TasksUnderWay() == 0; }, ThreeFileRunMs)) << EncoderRuns();
}

// The encoder runs from a program folder of any name the system allows. The
// interpreter kept the quotes around the encoder's path only when it held
// none of &<>()@^|, and put a variable's value in place of "%NAME%": in
// "Program Files (x86)" or "Tools & Media" no encoder ever ran, and each entry
// ended at " - ". Each row puts a copy of the program, with the encoder beside
// it, into a folder of that name, and the run takes the program folder from
// that copy's instance.
TEST_F(MainFormFixture, ConvertsWithTheProgramInAFolderOfAnyName)
{
    const char *folders[] = {"Program Files", "Program Files (x86)", "Tools & Media", "Up ^ Down",
                             "Me @ Home",     "%OS% 100%",           "Wow! Media"};
    // The interpreter would put its value in place of "%OS%".
    ASSERT_GT(GetEnvironmentVariableA("OS", nullptr, 0), 0u);
    EnvironmentOverride quick("CONVERTER_STEP_MS", "0"); // the progress is not looked at here
    WriteFile(dir / "clip.avi", "clip");
    AddFiles({dir / "clip.avi"});
    const HINSTANCE own = ProgramInstance;
    for (size_t row = 0; row < std::size(folders); ++row) {
        SCOPED_TRACE(folders[row]);
        const std::string folder = dir / (std::string(folders[row]) + "\\Lumetra\\");
        ASSERT_TRUE(ForceDirectories(folder));
        for (const char *program : {"lumetra.exe", "converter.exe"})
            ASSERT_TRUE(CopyFileA((ProgramFolder() + program).c_str(), (folder + program).c_str(), FALSE)) << program;
        const HMODULE copy = LoadLibraryExA((folder + "lumetra.exe").c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
        ASSERT_NE(copy, nullptr) << GetLastError();
        ProgramInstance = copy;
        EXPECT_EQ(GetProgramFolder(), folder);
        const std::string out = dir / ("out" + std::to_string(row));
        MainForm->sDirectoryEdit1->SetText(out);

        auto checkTheTask = [&] {
            EXPECT_EQ(seams.ShellCalls.size(), 1u);
            std::string input, output;
            EXPECT_TRUE(ReadRegString(TaskKeysOfEntries()[0], "inputfilename", input));
            EXPECT_TRUE(ReadRegString(TaskKeysOfEntries()[0], "outputfilename", output));
            EXPECT_EQ(input, dir / "clip.avi");
            EXPECT_EQ(output, out + "\\clip.mp4");
        };
        const bool through = ConvertUntilARunGoesThrough(checkTheTask);
        ProgramInstance = own;
        FreeLibrary(copy);
        if (!through)
            continue;
        // The encoder beside the copy took the task and wrote the output.
        const std::string key = TaskKeysOfEntries()[0];
        DWORD started = 0, completed = 0;
        std::string percent, converted;
        EXPECT_TRUE(ReadRegDword(key, "started", started));
        EXPECT_TRUE(ReadRegDword(key, "completed", completed));
        EXPECT_EQ(started, 1u) << EncoderRuns();
        EXPECT_EQ(completed, 1u);
        EXPECT_TRUE(ReadRegString(key, "percent", percent));
        EXPECT_EQ(percent, "100");
        EXPECT_TRUE(ReadFile(out + "\\clip.mp4", converted));
        EXPECT_EQ(converted, "clip");
    }
}

// An encoder that could not be started leaves its file's entry showing the
// path and " - " with no progress, never as converted, and the run goes on.
TEST_F(MainFormFixture, AnEncoderThatDoesNotStartLeavesTheEntryWithoutProgress)
{
    EnvironmentOverride missing("COMSPEC", (dir / "no-such-shell.exe").c_str());
    WriteFile(dir / "a.avi", "a");
    MainForm->sDirectoryEdit1->SetText(dir / "out");
    AddFiles({dir / "a.avi", dir / "a.avi"});
    RunConversion();
    {
        std::lock_guard<std::mutex> lock(runsMutex);
        ASSERT_EQ(runs.size(), 2u);
        for (const auto &[index, run] : runs) {
            EXPECT_FALSE(run.Started) << index;
            EXPECT_EQ(run.Error, DWORD(ERROR_FILE_NOT_FOUND)) << index;
        }
    }
    EXPECT_EQ(seams.ShellCalls.size(), 2u);
    EXPECT_TRUE(PumpUntil([&] { return Caption(0) == dir / "a.avi" + " - " && Caption(1) == Caption(0); }, 3000))
        << Caption(0) << " | " << Caption(1);
    auto *record = static_cast<CTaskRecord *>(MainForm->sListView1->Items()->Item(0)->Data());
    EXPECT_EQ(ValueNames(record->TaskKey).size(), 9u);
}

TEST_F(MainFormFixture, AnEmptyOutputFolderEndsTheRunSilently)
{
    WriteFile(dir / "a.avi", "a");
    AddFiles({dir / "a.avi", dir / "a.avi"});
    MainForm->sDirectoryEdit1->SetText("");
    RunConversion();
    EXPECT_TRUE(seams.ShellCalls.empty());
    EXPECT_EQ(seams.MessageBoxes, 0);
    // Nothing was written; the first entry got its key, the second none.
    EXPECT_TRUE(SubKeys(ProductKey).empty());
    auto *first = static_cast<CTaskRecord *>(MainForm->sListView1->Items()->Item(0)->Data());
    auto *second = static_cast<CTaskRecord *>(MainForm->sListView1->Items()->Item(1)->Data());
    EXPECT_FALSE(first->TaskKey.empty());
    EXPECT_TRUE(second->TaskKey.empty());
    EXPECT_TRUE(PumpUntil([&] { return Caption(0) == dir / "a.avi" + " - "; }, 3000)) << Caption(0);
    EXPECT_EQ(Caption(1), dir / "a.avi");
}

TEST_F(MainFormFixture, EntriesRemovedDuringARunEndItAtTheEndOfTheList)
{
    for (const char *name : {"a.avi", "b.avi", "c.avi"})
        WriteFile(dir / name, name);
    MainForm->sDirectoryEdit1->SetText(dir / "out");
    AddFiles({dir / "a.avi", dir / "b.avi", dir / "c.avi"});
    MainForm->sButton4Click(nullptr);
    // While the first file converts, the two behind it go.
    ASSERT_TRUE(PumpUntil([] { return SubKeys(ProductKey).size() == 1; }, 10000));
    MainForm->sListView1->Items()->Delete(2);
    MainForm->sListView1->Items()->Delete(1);
    ASSERT_TRUE(PumpUntil([] { return MainForm->sButton4->Enabled(); }, ThreeFileRunMs));
    EXPECT_EQ(SubKeys(ProductKey).size(), 1u);
    EXPECT_EQ(seams.ShellCalls.size(), 1u);
    EXPECT_TRUE(apptest::FileExists(dir / "out\\a.mp4"));
    EXPECT_FALSE(apptest::FileExists(dir / "out\\b.mp4"));
}

TEST_F(MainFormFixture, NoProfileLeavesTheEntryWithItsKeyAndNothingWritten)
{
    WriteFile(dir / "a.avi", "a");
    MainForm->sDirectoryEdit1->SetText(dir / "out");
    AddFiles({dir / "a.avi"});
    MainForm->sComboBox1->SetItemIndex(-1);
    RunConversion();
    auto *record = static_cast<CTaskRecord *>(MainForm->sListView1->Items()->Item(0)->Data());
    EXPECT_FALSE(record->TaskKey.empty());
    EXPECT_TRUE(SubKeys(ProductKey).empty());
    EXPECT_TRUE(seams.ShellCalls.empty());
}

TEST_F(MainFormFixture, TopicsAndLicenseOpenHelpContextsOneAndSeven)
{
    MainForm->opics1Click(nullptr);
    MainForm->License1Click(nullptr);
    ASSERT_EQ(seams.HelpCalls.size(), 2u);
    const std::string chm = ProgramFolder() + "qelmo.chm";
    EXPECT_EQ(seams.HelpCalls[0].File, chm);
    EXPECT_EQ(seams.HelpCalls[0].Command, HH_HELP_CONTEXT);
    EXPECT_EQ(seams.HelpCalls[0].Data, 1u);
    EXPECT_EQ(seams.HelpCalls[1].Command, HH_HELP_CONTEXT);
    EXPECT_EQ(seams.HelpCalls[1].Data, 7u);
    // The viewer's other requests go to the same file.
    HtmlHelpViewer()->DisplayTopic("intro");
    ASSERT_EQ(seams.HelpCalls.size(), 3u);
    EXPECT_EQ(seams.HelpCalls[2].File, chm + "::/intro.htm");
    EXPECT_EQ(seams.HelpCalls[2].Command, HH_DISPLAY_TOPIC);
    HtmlHelpViewer()->DisplayTopic("a.html");
    EXPECT_EQ(seams.HelpCalls[3].File, chm + "::/a.html");

    // Without HHCtrl.ocx nothing happens.
    THtmlHelpA entry = HtmlHelpViewer()->HtmlHelpEntry();
    HtmlHelpViewer()->SetHtmlHelpEntry(nullptr);
    MainForm->opics1Click(nullptr);
    EXPECT_EQ(seams.HelpCalls.size(), 4u);
    HtmlHelpViewer()->SetHtmlHelpEntry(entry);
    EXPECT_EQ(seams.MessageBoxes, 0);
}

TEST_F(MainFormFixture, LibraryControlsCarryTheirSkinSectionsAndAnswerAsLibraryControls)
{
    const struct {
        TWinControl *control;
        const char *section;
    } table[] = {
        {MainForm->sListView1, "EDIT"},      {MainForm->sComboBox1, "COMBOBOX"}, {MainForm->sComboBox2, "COMBOBOX"},
        {MainForm->sComboBox3, "COMBOBOX"},  {MainForm->sDirectoryEdit1, "EDIT"}, {MainForm->sMemo1, "EDIT"},
        {MainForm->sButton1, "BUTTON"},      {MainForm->sButton2, "BUTTON"},     {MainForm->sButton4, "BUTTON"},
        {MainForm->sButton5, "BUTTON"},      {MainForm->sButton6, "BUTTON"},     {AboutForm->sButton1, "BUTTON"},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.control->Name());
        TsCommonData *data = SkinDataOf(row.control);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->SkinSection(), row.section);
        EXPECT_TRUE(GetBoolMsg(row.control, EK_ISSKINNED));
    }
}

TEST_F(MainFormFixture, TheButtonsDrawTheSkinsFaces)
{
    PumpFor(100);
    for (TsButton *b : {MainForm->sButton1, MainForm->sButton2, MainForm->sButton4, MainForm->sButton5,
                        MainForm->sButton6}) {
        SCOPED_TRACE(b->Name());
        ASSERT_TRUE(b->SkinData()->Skinned(true));
        if (!b->Visible())
            continue;
        b->Repaint();
        // Painted from the face composed in its cache, which has its size.
        EXPECT_FALSE(b->SkinData()->BGChanged);
        EXPECT_EQ(b->SkinData()->FCacheBmp->Width(), b->Width());
        EXPECT_EQ(b->SkinData()->FCacheBmp->Height(), b->Height());
        HDC dc = GetWindowDC(b->Handle());
        const TColor centre = TColor(GetPixel(dc, 3, b->Height() / 2));
        ReleaseDC(b->Handle(), dc);
        EXPECT_EQ(centre, TColor(GetPixel(b->SkinData()->FCacheBmp->Canvas()->Handle(), 3, b->Height() / 2)));
        // A corner the window region cut away shows the form, not stale pixels.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        if (GetWindowRgn(b->Handle(), region) != ERROR && !PtInRegion(region, 0, 0)) {
            HDC form = GetDC(MainForm->Handle());
            EXPECT_EQ(GetPixel(form, b->Left(), b->Top()), GetPixel(form, b->Left() - 1, b->Top()));
            ReleaseDC(MainForm->Handle(), form);
        }
        DeleteObject(region);
    }
    SaveWindowPng(MainForm->Handle(), "main_form_skinned_buttons");
}

TEST_F(MainFormFixture, TheMemoIsDrawnByTheSkin)
{
    TsMemo *memo = MainForm->sMemo1;
    ASSERT_TRUE(memo->SkinData()->Skinned(true));
    ASSERT_TRUE(memo->ScrollWnd()) << "frame and scroll bars through the edit wrapper";
    const TsGeneralData *edit = memo->SkinData()->Section();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(memo->Color(), edit->Color);
    // Shown, its frame is the section's image.
    memo->SetVisible(true);
    memo->Lines()->Add("Skinned memo");
    PumpFor(50);
    RedrawWindow(memo->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    TBitmap *cache = memo->SkinData()->FCacheBmp.get();
    ASSERT_TRUE(cache);
    HDC dc = GetWindowDC(memo->Handle());
    EXPECT_EQ(GetPixel(dc, 0, memo->Height() / 2), GetPixel(cache->Canvas()->Handle(), 0, memo->Height() / 2));
    ReleaseDC(memo->Handle(), dc);
    SaveWindowPng(memo->Handle(), "main_form_memo");
    memo->SetVisible(false);
    memo->Lines()->Clear();
}

TEST_F(MainFormFixture, TheAboutBoxCarriesASkinnedFrame)
{
    TsSkinProvider *provider = AboutForm->sSkinProvider1;
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->SkinData()->SkinSection(), "FORM");
    EXPECT_EQ(provider->TitleButtons()->Count(), 0);
    EXPECT_EQ(provider->Form, AboutForm);
    ASSERT_TRUE(DefaultManager && DefaultManager->SkinData->Active);
    MainForm->About1Click(nullptr);
    PumpFor(50);
    ASSERT_TRUE(AboutForm->Visible());
    EXPECT_EQ(GetSkinProvider(AboutForm->sButton1), provider);
    HWND wnd = AboutForm->WindowHandle();
    EXPECT_EQ(GetWindowLongPtrA(wnd, GWL_STYLE) & WS_SYSMENU, 0) << "the system draws its own buttons";
    ASSERT_FALSE(provider->SkinData()->BGChanged);
    // The frame on screen is the skin's: title, close button and borders.
    HDC dc = GetWindowDC(wnd);
    HDC cache = provider->SkinData()->FCacheBmp->Canvas()->Handle();
    const TRect close = provider->ButtonClose.Rect;
    ASSERT_GT(close.Width(), 0);
    const POINT points[] = {{(close.Left + close.Right) / 2, (close.Top + close.Bottom) / 2},
                            {40, provider->CaptionHeight() / 2},
                            {1, 100},
                            {100, AboutForm->Height() - 1}};
    for (POINT p : points)
        EXPECT_EQ(GetPixel(dc, p.x, p.y), GetPixel(cache, p.x, p.y)) << p.x << "," << p.y;
    ReleaseDC(wnd, dc);
    SaveWindowPng(wnd, "about_box_skinned");
    SaveBitmapPng(provider->SkinData()->FCacheBmp.get(), "about_box_cache");
    AboutForm->sButton1Click(AboutForm->sButton1);
}

TEST_F(MainFormFixture, TheAboutBoxShowsOnceAndHidesOnOk)
{
    MainForm->Show();
    MainForm->About1Click(nullptr);
    MainForm->About1Click(nullptr);
    PumpFor(50);
    EXPECT_TRUE(AboutForm->Visible());
    int boxes = 0;
    for (HWND w = FindWindowExA(nullptr, nullptr, "TAboutForm", nullptr); w;
         w = FindWindowExA(nullptr, w, "TAboutForm", nullptr))
        if (IsWindowVisible(w))
            ++boxes;
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(AboutForm->Caption(), "About converter");
    EXPECT_EQ(AboutForm->ClientWidth(), 295);
    EXPECT_EQ(AboutForm->ClientHeight(), 177);
    EXPECT_EQ(AboutForm->sLabel2->Caption(), "Lumetra Version 2.0");
    EXPECT_TRUE(MainForm->Enabled()); // modeless: the main form stays usable
    AboutForm->sButton1Click(AboutForm->sButton1);
    EXPECT_FALSE(AboutForm->Visible());
    MainForm->About1Click(nullptr);
    EXPECT_TRUE(AboutForm->Visible());
    AboutForm->Hide();
}

TEST_F(MainFormFixture, TheDialogsKeepTheCurrentFolderThatTheHelpFileNameNeeds)
{
    char before[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(sizeof(before), before);
    WriteFile(dir / "a.avi", "a");
    AddFiles({dir / "a.avi"});
    EXPECT_TRUE(seams.OpenDialogFlags & OFN_ALLOWMULTISELECT);
    EXPECT_TRUE(seams.OpenDialogFlags & OFN_NOCHANGEDIR);
    EXPECT_TRUE(seams.OpenDialogFlags & OFN_ENABLESIZING);
    // "Add folder" twice: the second time starts at the first choice.
    ASSERT_TRUE(CreateDirectoryA((dir / "videos").c_str(), nullptr));
    seams.ChosenFolder = dir / "videos";
    MainForm->AddDirectory1Click(nullptr);
    MainForm->AddDirectory1Click(nullptr);
    char after[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(sizeof(after), after);
    EXPECT_STREQ(after, before);
}

TEST_F(MainFormFixture, AddFolderAddsTheFilesDirectlyInIt)
{
    ASSERT_TRUE(CreateDirectoryA((dir / "videos").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((dir / "videos\\sub").c_str(), nullptr));
    WriteFile(dir / "videos\\b.avi", "b");
    WriteFile(dir / "videos\\a.mpg", "a");
    WriteFile(dir / "videos\\sub\\c.avi", "c");
    seams.ChosenFolder = dir / "videos";
    MainForm->AddDirectory1Click(nullptr);
    ASSERT_EQ(MainForm->sListView1->Items()->Count(), 2);
    EXPECT_EQ(Caption(0), dir / "videos\\a.mpg");
    EXPECT_EQ(Caption(1), dir / "videos\\b.avi");
    seams.ChosenFolder.clear(); // cancelled
    MainForm->AddDirectory1Click(nullptr);
    EXPECT_EQ(MainForm->sListView1->Items()->Count(), 2);
}

namespace {
// What the source list's window hears while a folder is added: its drawing
// held and let go, the items inserted (and the cursor when the first came),
// the paints it got while its drawing was held, of its client area and of
// its skinned bars (each bar paint asks for the window's cached image).
class ListWatch {
public:
    explicit ListWatch(HWND List) { sub_.Install(List, TWndMethod(this, &ListWatch::Watch)); }
    std::vector<int> Held; // 0: drawing held, 1: let go; in order
    int Inserted = 0, InsertedHeld = 0, PaintsHeld = 0, BarPaintsHeld = 0;
    TCursor CursorAtFirst = crDefault;

private:
    void Watch(TMessage &Message)
    {
        switch (Message.Msg) {
        case WM_SETREDRAW:
            Held.push_back(Message.WParam ? 1 : 0);
            held_ = !Message.WParam;
            break;
        case LVM_INSERTITEMA:
        case LVM_INSERTITEMW:
            if (Inserted++ == 0)
                CursorAtFirst = Screen->Cursor();
            InsertedHeld += held_;
            break;
        case WM_PAINT: PaintsHeld += held_; break;
        case SM_VORNICCMD: BarPaintsHeld += held_ && VornicCommand(Message.WParam) == EK_GETCACHE; break;
        default: break;
        }
        sub_.CallNext(Message);
    }
    TWindowSubclass sub_;
    bool held_ = false;
};
} // namespace

// A folder's files arrive in one batch under the wait cursor: the list's
// drawing is held before the first and let go once after the last, and
// nothing paints in between, neither the list nor its scroll bar (which
// shows already, for the files added before).
TEST_F(MainFormFixture, AddFolderAddsItsFilesInOneBatchUnderTheWaitCursor)
{
    ASSERT_TRUE(CreateDirectoryA((dir / "many").c_str(), nullptr));
    for (int i = 0; i < 60; ++i)
        WriteFile(dir / ("many\\clip" + std::to_string(100 + i) + ".avi"), "v");
    std::vector<std::string> before;
    for (int i = 0; i < 40; ++i)
        before.push_back(dir / ("before" + std::to_string(i) + ".avi"));
    AddFiles(before);
    PumpFor(30);
    TekEditWnd *wrapper = MainForm->sListView1->ScrollWnd();
    ASSERT_TRUE(wrapper && wrapper->VertBar && wrapper->VertBar->Visible) << "the list's bar shows";
    ListWatch watch(MainForm->sListView1->Handle());
    seams.ChosenFolder = dir / "many";
    MainForm->AddDirectory1Click(nullptr);
    ASSERT_EQ(MainForm->sListView1->Items()->Count(), 100);
    EXPECT_EQ(Caption(99), dir / "many\\clip159.avi");
    EXPECT_EQ(watch.Inserted, 60);
    EXPECT_EQ(watch.InsertedHeld, 60) << "every file arrives while the list's drawing is held";
    EXPECT_EQ(watch.Held, (std::vector<int>{0, 1})) << "held once, let go once";
    EXPECT_EQ(watch.PaintsHeld, 0);
    EXPECT_EQ(watch.BarPaintsHeld, 0) << "the bar is painted once the batch has ended";
    EXPECT_EQ(watch.CursorAtFirst, crHourGlass);
    EXPECT_EQ(Screen->Cursor(), crDefault) << "the cursor is back after the batch";
}

TEST_F(MainFormFixture, LabelsAreDrawnInTheSkinsFontColour)
{
    TsSkinManager *manager = MainForm->sSkinManager1;
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->SkinData->Active);
    const TColor skinFont = manager->GetGlobalFontColor();
    ASSERT_NE(skinFont, clFuchsia);
    MainForm->Update();
    SaveWindowPng(MainForm->Handle(), "main_form_labels");
    for (TsLabel *label : {MainForm->sLabel1, MainForm->sLabel2, MainForm->sLabel5}) {
        EXPECT_EQ(ColorToRGB(label->Font()->Color()), skinFont) << label->Name();
        HDC dc = GetDC(MainForm->Handle());
        int drawn = 0;
        const TRect r = label->BoundsRect();
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                drawn += GetPixel(dc, x, y) == COLORREF(skinFont);
        ReleaseDC(MainForm->Handle(), dc);
        EXPECT_GT(drawn, 5) << label->Name();
    }
}

TEST_F(MainFormFixture, TheMenuBarIsDrawnByTheSkinsMenuPainter)
{
    // The dialog hook gives the activated main form its provider.
    ActivateWindow(MainForm->Handle());
    PumpFor(50);
    TekProvider *hooked = FindFormInList(MainForm->WindowHandle());
    ASSERT_NE(hooked, nullptr) << "the hook did not skin the main form";
    TsSkinProvider *provider = hooked->SkinProvider;
    ASSERT_NE(provider, nullptr);
    ASSERT_FALSE(provider->SkinData()->BGChanged);
    HWND wnd = MainForm->WindowHandle();
    HMENU bar = GetMenu(wnd);
    ASSERT_NE(bar, nullptr);
    RECT wr{};
    GetWindowRect(wnd, &wr);
    TBitmap *cache = provider->SkinData()->FCacheBmp.get();
    TBitmap *line = provider->MenuLineBmp.get();
    HDC dc = GetWindowDC(wnd);
    for (TMenuItem *item : {MainForm->File1, MainForm->Help1}) {
        SCOPED_TRACE(item->Caption());
        EXPECT_TRUE(item->OnAdvancedDrawItem.Assigned());
        int pos = -1;
        for (int i = 0; i < GetMenuItemCount(bar); ++i) {
            MENUITEMINFOA mii{};
            mii.cbSize = sizeof(mii);
            mii.fMask = MIIM_DATA | MIIM_FTYPE;
            if (GetMenuItemInfoA(bar, UINT(i), TRUE, &mii) && mii.dwItemData == reinterpret_cast<ULONG_PTR>(item)) {
                EXPECT_TRUE(mii.fType & MFT_OWNERDRAW);
                pos = i;
            }
        }
        RECT sr{};
        ASSERT_TRUE(pos >= 0 && GetMenuItemRect(wnd, bar, UINT(pos), &sr));
        const TRect r(sr.left - wr.left, sr.top - wr.top, sr.right - wr.left, sr.bottom - wr.top);
        ASSERT_GE(r.Top, provider->MenuLineTop);
        ASSERT_LE(r.Bottom, provider->MenuLineTop + line->Height());
        // The caption is drawn over the skin's line, and the window shows it.
        int drawn = 0, shown = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x) {
                const COLORREF c = GetPixel(cache->Canvas()->Handle(), x, y);
                drawn += c != GetPixel(line->Canvas()->Handle(), x, y - provider->MenuLineTop);
                shown += c == GetPixel(dc, x, y);
            }
        EXPECT_GT(drawn, 10);
        EXPECT_EQ(shown, r.Width() * r.Height());
    }
    ReleaseDC(wnd, dc);
    SaveWindowPng(wnd, "main_form_menu_line");
}

TEST_F(MainFormFixture, TheOutputFolderButtonOpensTheSkinnedPickerAndHelpStillOpensAfterwards)
{
    ASSERT_TRUE(DefaultManager && DefaultManager->SkinData->Active);
    // Started from its own folder.
    const std::string started = ProgramFolder();
    char before[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(sizeof(before), before);
    ASSERT_TRUE(SetCurrentDirectoryA(started.c_str()));
    ASSERT_TRUE(CreateDirectoryA((dir / "start").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((dir / "out").c_str(), nullptr));
    MainForm->sDirectoryEdit1->SetText(dir / "start");

    std::string pickerClass, startedAt;
    bool framed = false;
    seams.OnPicker = [&](TPathDialogForm *Form) {
        pickerClass = Form->ClassName();
        startedAt = Form->sShellTreeView1->Path();
        framed = Form->sSkinProvider1 && Form->sSkinProvider1->SkinData()->Skinned(true);
        SaveWindowPng(Form->Handle(), "app_output_folder_picker");
    };
    seams.ChosenFolder = dir / "out";
    ActivateWindow(MainForm->Handle());
    TControl *button = MainForm->sDirectoryEdit1->Button();
    MouseClick(button, button->Width() / 2, button->Height() / 2);
    ASSERT_TRUE(PumpUntil([&] { return seams.PickersShown() == 1 && !PathDialogForm; }, 10000));

    EXPECT_EQ(pickerClass, "TPathDialogForm");
    EXPECT_TRUE(framed) << "the picker is not drawn by the skin";
    EXPECT_EQ(startedAt, dir / "start");
    EXPECT_EQ(MainForm->sDirectoryEdit1->Text(), dir / "out");
    std::string stored;
    EXPECT_TRUE(ReadRegString(ProductKey, "OutputFolder", stored));
    EXPECT_EQ(stored, dir / "out");

    // Browsing left the current folder alone, so Help still finds its file.
    char after[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(sizeof(after), after);
    const std::string current = after;
    SetCurrentDirectoryA(before);
    EXPECT_TRUE(SameText(IncludeTrailingPathDelimiter(current), started));
    EXPECT_TRUE(apptest::FileExists(IncludeTrailingPathDelimiter(current) + "qelmo.chm"));
    MainForm->opics1Click(nullptr);
    ASSERT_EQ(seams.HelpCalls.size(), 1u);
    EXPECT_TRUE(SameText(seams.HelpCalls[0].File, started + "qelmo.chm"));
    EXPECT_EQ(seams.HelpCalls[0].Data, 1u);
}

TEST_F(MainFormFixture, HelpOpensWhenTheProgramWasStartedFromAnotherFolder)
{
    // A shortcut's "Start in" or a console elsewhere: the current folder
    // holds no help file; the one beside the program is opened.
    char before[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(sizeof(before), before);
    ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));
    ASSERT_FALSE(apptest::FileExists(dir / "qelmo.chm"));
    MainForm->opics1Click(nullptr);
    MainForm->License1Click(nullptr);
    SetCurrentDirectoryA(before);
    ASSERT_EQ(seams.HelpCalls.size(), 2u);
    for (const auto &call : seams.HelpCalls) {
        EXPECT_EQ(call.File, ProgramFolder() + "qelmo.chm");
        EXPECT_EQ(call.Command, HH_HELP_CONTEXT);
    }
    EXPECT_EQ(seams.HelpCalls[0].Data, 1u);
    EXPECT_EQ(seams.HelpCalls[1].Data, 7u);
    EXPECT_TRUE(apptest::FileExists(seams.HelpCalls[0].File)) << "no help file beside the program";
}
TEST_F(MainFormFixture, EveryWindowShowsTheFormsFont)
{
    // The skin's colours reach the edits and boxes while the form is read;
    // their windows still hold the form's face and height.
    for (TWinControl *c : std::initializer_list<TWinControl *>{
             MainForm->sComboBox1, MainForm->sDirectoryEdit1, MainForm->sListView1, MainForm->sButton1}) {
        SCOPED_TRACE(c->Name());
        LOGFONTA lf{};
        const auto font = reinterpret_cast<HFONT>(SendMessageA(c->Handle(), WM_GETFONT, 0, 0));
        ASSERT_TRUE(font && GetObjectA(font, sizeof(lf), &lf));
        EXPECT_STREQ(lf.lfFaceName, "Tahoma");
        EXPECT_EQ(lf.lfHeight, -11);
    }
}
