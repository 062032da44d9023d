// Convert: the encoding profiles and the conversion run. For each listed file
// the run writes a task into a new registry key under the product key, runs the
// encoder converter.exe from the program folder hidden through the command
// interpreter, waits for it and opens the output folder; a second thread shows
// the encoder's progress in the file list.
#pragma once
#include <windows.h>

#include <functional>
#include <vector>

#include "System.h"

// The product key under HKEY_CURRENT_USER: the output-folder setting and, one
// subkey per converted file, the encoder's tasks.
extern const char ProductKey[]; // "Software\\Zelkore\\Tapirel"

// The module instance of the program; WinMain stores it before anything else.
extern HINSTANCE ProgramInstance;

// One encoding profile: what one entry of the profile box stands for.
class CEncodingProfile : public TObject {
public:
    DECLARE_CLASSNAME(CEncodingProfile)
    String Name;         // the profile box's entry text
    String Extension;    // output file extension, without the dot
    String VideoCodec;   // task value "vcodec"
    String VideoBitrate; // task value "vbitrate"
    String AudioCodec;   // task value "acodec" ("copy" keeps the audio stream)
    String Size;         // task value "size", width "x" height
};

CEncodingProfile *NewEncodingProfile(const String &Name, const String &Extension,
                                     const String &VideoCodec, const String &VideoBitrate,
                                     const String &AudioCodec, const String &Size);

// The six profiles in the order of the profile box, entry 0 first.
struct TEncodingProfileRow {
    const char *Name, *Extension, *VideoCodec, *VideoBitrate, *AudioCodec, *Size;
};
extern const TEncodingProfileRow EncodingProfileTable[6];

// The audio bit rate written for every profile.
extern const char AudioBitrate[]; // "96000"

// ---- Names and paths -----------------------------------------------------------

// The part before the last "."; a name without "." comes back whole.
String RemoveExtension(const String &FileName);
// The path without its trailing "\" and "/" characters.
String ExcludeTrailingSeparators(const String &Path);
// The text after the last "\" or ":".
String FileNamePart(const String &Path);
// The output file of a source file: the folder, "\", the source's base name,
// "." and the profile's extension.
String OutputFileName(const String &Folder, const String &SourcePath, const String &Extension);

// The program folder with its trailing "\"; empty when there is no instance
// handle, the module name cannot be had or holds no separator.
String GetProgramFolder();
// A new UUID in its 36-character text form; empty when none could be made.
String NewGuidString();
// The registry path of the task key named Uuid: the product key, "\" and
// Uuid. Raises for an empty Uuid, so that nothing is ever written into the
// product key itself.
String TaskKeyPath(const String &Uuid);
// The path of a new task key (TaskKeyPath of a new UUID); raises when no
// UUID could be made.
String NewTaskKey();

// ---- The task ------------------------------------------------------------------

// One value the converter writes into a task key, in the protocol's order.
struct CTaskValue {
    String Name;
    bool IsInteger = false; // REG_DWORD Number, else REG_SZ Text
    String Text;
    DWORD Number = 0;
};

// The nine values of one task, in the order they are written.
std::vector<CTaskValue> TaskValues(const String &SourcePath, const String &OutputPath,
                                   const CEncodingProfile &Profile);

// ---- The encoder process ---------------------------------------------------------

// The command line that runs the encoder: the command interpreter (Comspec, or
// "CMD.EXE" when it is empty), " /c ", then, in one more pair of double quotes
// that the interpreter takes away, the encoder path in double quotes
// (QuotedForInterpreter), a blank and the arguments. Any length.
String EncoderCommandLine(const String &Comspec, const String &Path, const String &Arguments);
// Path in double quotes as the interpreter runs it from any folder: each "%"
// is followed by two quotes, which close the quoted text and open it again at
// once, so that no text between two "%" names a variable the interpreter would
// put in its place (no variable's name starts with two quotes). The
// interpreter drops every quote when it looks for the program file.
String QuotedForInterpreter(const String &Path);
// The value of the environment variable COMSPEC; empty when it is not set.
String CommandInterpreter();
// What one run of the encoder came to.
struct TEncoderRun {
    bool Started = false; // the command interpreter's process was made
    DWORD Error = 0;      // the system's error code when it was not
    DWORD ExitCode = 0;   // the interpreter's exit code (0 when it cannot be had)
};
// Runs the encoder hidden in a console of its own, through the command
// interpreter, and waits until the interpreter and the encoder it started
// have ended: an interpreter that ends before the encoder does must not let
// the next file begin while the encoder still looks for its task. What the
// encoder leaves running (a helper, an updater) is not waited for, and may
// start outside the group the interpreter runs in. Where the processes cannot
// be followed as a group (a program already held in a job the system cannot
// nest) it waits for the interpreter.
TEncoderRun RunEncoder(const String &Path, const String &Arguments);
// RunEncoder's exit code (0 when that cannot be had), or the system's error
// code when it could not be started.
DWORD RunHiddenAndWait(const String &Path, const String &Arguments);

// ---- The run ---------------------------------------------------------------------

// The conversion run, started by Start on a thread of its own (the parameter
// is not used): converts the entries of the main form's list one after
// another, with Start and "Start conversion" disabled meanwhile. A failed step
// ends the run silently. Returns 0.
int ConvertAllThread(void *Parameter);
// Converts list entry Index: a new task key, the task values, the encoder,
// then the output folder opened in the shell. Raises when a step fails or the
// index lies past the end of the list.
void ConvertOneFile(int Index);
// Called on the run thread after each file's encoder run with the entry's
// index and what the run came to; empty in the program (tests record the runs).
extern std::function<void(int Index, const TEncoderRun &Run)> EncoderRunHook;
// The conversion runs whose thread has not yet ended, counted from the
// thread's first step. A run's last steps go through the UI thread: tests
// dispatch until none is left before they free what a run reaches.
int ConversionRunsGoing();
// Refreshes the list's progress once a second while the main form it was
// started for exists (the parameter is not used).
int ProgressPollThread(void *Parameter);
