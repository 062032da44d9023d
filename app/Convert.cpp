#include "Convert.h"

#include <rpc.h>
#include <winternl.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "Classes.h"
#include "Mainform.h"
#include "Dialogs.h"
#include "SysUtils.h"

const char ProductKey[] = "Software\\Zelkore\\Tapirel";
const char AudioBitrate[] = "96000";
HINSTANCE ProgramInstance = nullptr;
std::function<void(int, const TEncoderRun &)> EncoderRunHook;

const TEncodingProfileRow EncodingProfileTable[6] = {
    {"Apple iPod 320x240 mp4", "mp4", "mpeg4", "600000", "libfaac", "320x240"},
    {"Apple iPod or iPhone 480x320 mp4", "mp4", "mpeg4", "600000", "libfaac", "480x320"},
    {"Extract audio to mp3 (recode)", "mp3", "mpeg4", "600000", "libmp3lame", "320x240"},
    {"Extract audio to aac (recode)", "aac", "mpeg4", "600000", "libfaac", "320x240"},
    {"Extract audio to mp3 (copy)", "mp3", "mpeg4", "600000", "copy", "320x240"},
    {"Extract audio to aac (copy)", "aac", "mpeg4", "600000", "copy", "320x240"},
};

CEncodingProfile *NewEncodingProfile(const String &Name, const String &Extension,
                                     const String &VideoCodec, const String &VideoBitrate,
                                     const String &AudioCodec, const String &Size)
{
    auto *profile = new CEncodingProfile;
    profile->Name = Name;
    profile->Extension = Extension;
    profile->VideoCodec = VideoCodec;
    profile->VideoBitrate = VideoBitrate;
    profile->AudioCodec = AudioCodec;
    profile->Size = Size;
    return profile;
}

String RemoveExtension(const String &FileName)
{
    String::size_type dot = FileName.rfind('.');
    return dot == String::npos ? FileName : FileName.substr(0, dot);
}

String ExcludeTrailingSeparators(const String &Path)
{
    String::size_type last = Path.find_last_not_of("\\/");
    return last == String::npos ? String() : Path.substr(0, last + 1);
}

String FileNamePart(const String &Path)
{
    String::size_type sep = Path.find_last_of("\\:");
    return sep == String::npos ? Path : Path.substr(sep + 1);
}

String OutputFileName(const String &Folder, const String &SourcePath, const String &Extension)
{
    return ExcludeTrailingSeparators(Folder) + "\\" + RemoveExtension(FileNamePart(SourcePath)) +
           "." + Extension;
}

String GetProgramFolder()
{
    if (!ProgramInstance)
        return String();
    // Module names can be longer than MAX_PATH: grow until the name fits.
    std::vector<char> buffer(MAX_PATH + 1);
    for (;;) {
        DWORD n = GetModuleFileNameA(ProgramInstance, buffer.data(),
                                     static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return String();
        if (n < buffer.size() - 1)
            break;
        if (buffer.size() > 65536)
            return String();
        buffer.resize(buffer.size() * 2);
    }
    String name(buffer.data());
    String::size_type sep = name.find_last_of("\\/");
    return sep == String::npos ? String() : name.substr(0, sep + 1);
}

String NewGuidString()
{
    try {
        UUID uuid;
        RPC_STATUS status = UuidCreate(&uuid);
        if (status != RPC_S_OK && status != RPC_S_UUID_LOCAL_ONLY)
            return String();
        RPC_CSTR text = nullptr;
        if (UuidToStringA(&uuid, &text) != RPC_S_OK || !text)
            return String();
        String result(reinterpret_cast<const char *>(text));
        RpcStringFreeA(&text);
        return result;
    } catch (...) {
        return String();
    }
}

String TaskKeyPath(const String &Uuid)
{
    if (Uuid.empty())
        throw Exception("No task key could be made");
    String Path = ProductKey;
    Path += '\\';
    return Path + Uuid;
}

String NewTaskKey() { return TaskKeyPath(NewGuidString()); }

std::vector<CTaskValue> TaskValues(const String &SourcePath, const String &OutputPath,
                                   const CEncodingProfile &Profile)
{
    auto text = [](const char *name, const String &value) {
        CTaskValue v;
        v.Name = name;
        v.Text = value;
        return v;
    };
    auto number = [](const char *name, DWORD value) {
        CTaskValue v;
        v.Name = name;
        v.IsInteger = true;
        v.Number = value;
        return v;
    };
    return {
        text("inputfilename", SourcePath),
        text("vcodec", Profile.VideoCodec),
        text("acodec", Profile.AudioCodec),
        text("size", Profile.Size),
        text("vbitrate", Profile.VideoBitrate),
        text("abitrate", AudioBitrate),
        text("outputfilename", OutputPath),
        number("completed", 0),
        number("started", 0),
    };
}

String QuotedForInterpreter(const String &Path)
{
    String quoted = "\"";
    for (char c : Path) {
        quoted += c;
        if (c == '%')
            quoted += "\"\"";
    }
    return quoted + "\"";
}

String EncoderCommandLine(const String &Comspec, const String &Path, const String &Arguments)
{
    // The interpreter keeps the quotes of the text after "/c" only when there
    // are exactly two, around a program's name that holds a blank and none of
    // &<>()@^|; otherwise it takes away the first quote and the last one and
    // runs what is left. The quoted path, the blank and the arguments are given
    // in one more pair of quotes, so it always does the latter and runs exactly
    // them, whatever the folder is called.
    return (Comspec.empty() ? String("CMD.EXE") : Comspec) + " /c \"" + QuotedForInterpreter(Path) + " " +
           Arguments + "\"";
}

String CommandInterpreter()
{
    DWORD size = GetEnvironmentVariableA("COMSPEC", nullptr, 0);
    if (size == 0)
        return String();
    std::vector<char> buffer(size + 1, '\0');
    DWORD n = GetEnvironmentVariableA("COMSPEC", buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0 || n >= buffer.size())
        return String();
    return String(buffer.data(), n);
}

namespace {
struct HandleCloser {
    void operator()(HANDLE h) const
    {
        if (h)
            CloseHandle(h);
    }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;
} // namespace

namespace {
// The id of the process that started Process; 0 when it cannot be had.
DWORD ParentOf(HANDLE Process)
{
    PROCESS_BASIC_INFORMATION basic = {};
    ULONG size = 0;
    if (!NT_SUCCESS(NtQueryInformationProcess(Process, ProcessBasicInformation, &basic, sizeof(basic), &size)))
        return 0;
    return static_cast<DWORD>(basic.InheritedFromUniqueProcessId);
}

// The name of the program file a process runs, without its folder; empty
// when it cannot be had.
String ProgramFileName(HANDLE Process)
{
    std::vector<char> name(MAX_PATH + 1);
    for (;;) {
        DWORD size = static_cast<DWORD>(name.size());
        if (QueryFullProcessImageNameA(Process, 0, name.data(), &size)) {
            const String path(name.data(), size);
            return path.substr(path.find_last_of("\\/:") + 1);
        }
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || name.size() > 65536)
            return String();
        name.resize(name.size() * 2);
    }
}

// A process the interpreter started itself, followed until it is known to
// run some other program than the encoder, or has ended.
struct TInterpreterChild {
    DWORD Id = 0;
    UniqueHandle Process; // held: while it is open, Id names no other process
    bool Encoder = false; // named as the encoder
};

// Follows the processes of Job on its completion port until the interpreter
// (InterpreterId) and each encoder it started have ended. An encoder is a
// process the interpreter started itself that runs a program file named
// EncoderName; what else the interpreter starts (the host of its console,
// which lives as long as anything in the console does) and whatever an encoder
// starts in turn (a helper it leaves running) is not waited for. The system
// posts a process's start to the port before anything its parent does
// afterwards, its own end included: once the interpreter's end has come,
// every process it started is known.
//
// Only the port tells when a process has ended: Wine shows a process that
// has been made but not yet begun to run as ended to a wait on its handle,
// and names its program file only once it runs, so a process not yet named is
// asked again every few milliseconds until it is named or ends.
void WaitForTheInterpreterAndItsEncoder(HANDLE Port, HANDLE Job, HANDLE Interpreter, DWORD InterpreterId,
                                        const String &EncoderName)
{
    std::vector<TInterpreterChild> children;
    bool interpreterRunning = true;
    for (;;) {
        bool naming = false;
        for (auto child = children.begin(); child != children.end();) {
            if (!child->Encoder) {
                const String name = ProgramFileName(child->Process.get());
                if (!name.empty() && lstrcmpiA(name.c_str(), EncoderName.c_str()) != 0) {
                    child = children.erase(child);
                    continue;
                }
                child->Encoder = !name.empty();
                naming |= name.empty();
            }
            ++child;
        }
        if (!interpreterRunning && children.empty())
            return;

        DWORD message = 0;
        ULONG_PTR key = 0;
        LPOVERLAPPED data = nullptr;
        if (!GetQueuedCompletionStatus(Port, &message, &key, &data, naming ? 10 : INFINITE)) {
            if (!data && GetLastError() == WAIT_TIMEOUT)
                continue;
            // The port failed: the processes' handles are all that is left.
            WaitForSingleObject(Interpreter, INFINITE);
            for (const TInterpreterChild &child : children)
                if (child.Encoder)
                    WaitForSingleObject(child.Process.get(), INFINITE);
            return;
        }
        if (key != reinterpret_cast<ULONG_PTR>(Job))
            continue;
        const DWORD pid = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(data));
        switch (message) {
        case JOB_OBJECT_MSG_NEW_PROCESS:
            if (interpreterRunning && pid != InterpreterId) {
                UniqueHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
                if (process && ParentOf(process.get()) == InterpreterId)
                    children.push_back({pid, std::move(process), false});
            }
            break;
        case JOB_OBJECT_MSG_EXIT_PROCESS:
        case JOB_OBJECT_MSG_ABNORMAL_EXIT_PROCESS:
            if (pid == InterpreterId)
                interpreterRunning = false;
            children.erase(std::remove_if(children.begin(), children.end(),
                                          [pid](const TInterpreterChild &child) { return child.Id == pid; }),
                           children.end());
            break;
        case JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO:
            return;
        default:
            break;
        }
    }
}
} // namespace

TEncoderRun RunEncoder(const String &Path, const String &Arguments)
{
    // CreateProcessA may write into the command line, so it gets a copy of
    // exactly the needed size.
    String line = EncoderCommandLine(CommandInterpreter(), Path, Arguments);
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');

    // The interpreter runs in a job of its own, and whatever it starts runs in
    // the same job: the job's completion port names each process as it starts
    // and ends. A program may still start one of its own outside the job.
    UniqueHandle job(CreateJobObjectA(nullptr, nullptr));
    UniqueHandle port(job ? CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1) : nullptr);
    bool grouped = false;
    if (job && port) {
        JOBOBJECT_ASSOCIATE_COMPLETION_PORT association = {job.get(), port.get()};
        grouped = SetInformationJobObject(job.get(), JobObjectAssociateCompletionPortInformation,
                                          &association, sizeof(association)) != FALSE;
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_BREAKAWAY_OK;
        SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof(limits));
    }

    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION info = {};
    TEncoderRun run;
    // Made suspended, so that it is in the job before it can start anything.
    const DWORD flags = CREATE_NEW_CONSOLE | (grouped ? CREATE_SUSPENDED : 0);
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                        &startup, &info)) {
        run.Error = GetLastError();
        return run;
    }
    run.Started = true;
    UniqueHandle process(info.hProcess), thread(info.hThread);
    if (grouped && !AssignProcessToJobObject(job.get(), process.get()))
        grouped = false;
    if (flags & CREATE_SUSPENDED)
        ResumeThread(thread.get());
    if (grouped)
        WaitForTheInterpreterAndItsEncoder(port.get(), job.get(), process.get(), info.dwProcessId,
                                           Path.substr(Path.find_last_of("\\/:") + 1));
    WaitForSingleObject(process.get(), INFINITE);
    if (!GetExitCodeProcess(process.get(), &run.ExitCode))
        run.ExitCode = 0;
    return run;
}

DWORD RunHiddenAndWait(const String &Path, const String &Arguments)
{
    const TEncoderRun run = RunEncoder(Path, Arguments);
    return run.Started ? run.ExitCode : run.Error;
}

// ---- The run ---------------------------------------------------------------------

namespace {
// What one file's conversion reads of the form, read on the UI thread.
struct TFileJob {
    bool HasProfile = false;
    CEncodingProfile Profile;
    String SourcePath;
    String Folder;
};
} // namespace

void ConvertOneFile(int Index)
{
    // Made first: without a UUID the run ends here, before anything is written.
    const String key = NewTaskKey();
    TFileJob job;
    TThread::Synchronize(nullptr, [&] {
        TMainForm *form = MainForm;
        if (!form)
            throw EInvalidOperation("The main form is gone");
        TListItems *items = form->sListView1->Items();
        if (Index < 0 || Index >= items->Count())
            throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
        auto *record = static_cast<CTaskRecord *>(items->Item(Index)->Data());
        if (!record)
            throw EListError("The entry has no record");
        record->TaskKey = key;
        job.SourcePath = record->SourcePath;
        const int i = form->sComboBox1->ItemIndex();
        if (i >= 0) {
            if (auto *profile =
                    dynamic_cast<CEncodingProfile *>(form->sComboBox1->Items()->Objects(i))) {
                job.HasProfile = true;
                job.Profile.Name = profile->Name;
                job.Profile.Extension = profile->Extension;
                job.Profile.VideoCodec = profile->VideoCodec;
                job.Profile.VideoBitrate = profile->VideoBitrate;
                job.Profile.AudioCodec = profile->AudioCodec;
                job.Profile.Size = profile->Size;
            }
        }
        job.Folder = form->sDirectoryEdit1->GetLongName();
    });
    if (!job.HasProfile)
        return; // the entry keeps its task key and shows its path and " - "

    ForceDirectories(job.Folder); // an empty folder name raises and ends the run
    const String output = OutputFileName(job.Folder, job.SourcePath, job.Profile.Extension);
    for (const CTaskValue &value : TaskValues(job.SourcePath, output, job.Profile)) {
        if (value.IsInteger)
            RegWriteInteger(key, value.Name, static_cast<int>(value.Number));
        else
            RegWriteString(key, value.Name, value.Text);
    }
    const TEncoderRun run = RunEncoder(GetProgramFolder() + "converter.exe", String());
    if (EncoderRunHook)
        EncoderRunHook(Index, run);
    CallShellExecute(nullptr, "open", job.Folder, String(), job.Folder, SW_SHOW);
}

namespace {
std::atomic<int> RunsGoing{0};
// Counts a run from its thread's first step to its last.
struct TRunCount {
    TRunCount() { ++RunsGoing; }
    ~TRunCount() { --RunsGoing; }
    TRunCount(const TRunCount &) = delete;
    TRunCount &operator=(const TRunCount &) = delete;
};
} // namespace

int ConversionRunsGoing() { return RunsGoing; }

int ConvertAllThread(void *)
{
    const TRunCount counted;
    int count = 0;
    TThread::Synchronize(nullptr, [&] {
        if (!MainForm)
            return;
        count = MainForm->sListView1->Items()->Count();
        MainForm->SetStartControlsEnabled(false);
    });
    try {
        for (int index = 0; index < count; ++index)
            ConvertOneFile(index);
    } catch (...) {
        // A failed step ends the run; nothing is reported.
    }
    TThread::Synchronize(nullptr, [] {
        if (MainForm)
            MainForm->SetStartControlsEnabled(true);
    });
    return 0;
}

int ProgressPollThread(void *)
{
    unsigned serial = 0;
    TThread::Synchronize(nullptr, [&] { serial = MainForm ? MainForm->Serial() : 0; });
    if (serial == 0)
        return 0;
    for (;;) {
        Sleep(1000);
        // updateInfo checks on the UI thread that the form still exists.
        if (!TMainForm::updateInfo(serial))
            return 0;
    }
}
