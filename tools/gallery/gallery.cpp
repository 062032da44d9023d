// gallery.exe: shows the converter in each of its stored skins and keeps what
// the screen shows as PNG files. It starts lumetra.exe (lying beside it) with a
// few files in its list and a conversion under way, and drives it from outside
// as a user would: clicks posted to its buttons, its menus opened and walked
// with the keyboard, the skin chosen from the main form's window menu.
//
//   gallery.exe --out DIR SKIN...
//   gallery.exe --showcase DIR PAGE... -- SKIN...
//
// SKIN... are all the stored skins, in the order the pictures are taken; the
// window menu's "Available skins" lists them sorted by name. For each skin DIR
// gets SKIN_main.png, SKIN_menu.png (the File menu open), SKIN_addmenu.png
// (the Add button's menu), SKIN_about.png, SKIN_open.png (the open-file
// dialog), SKIN_folder.png (the folder picker), SKIN_message.png (the
// picker with the error box that its Create button shows when a file stands
// in the new folder's way), SKIN_dropped.png (the profile box's list open),
// SKIN_open2.png (the open dialog gone up one folder, in its details view)
// and SKIN_maximised.png (the main form maximised). Progress and failures go to DIR\gallery.log; the
// exit code is the number of pictures missing.
//
// With --showcase it starts showcase.exe (beside it) once for each page and
// skin and keeps each window as DIR\showcase_PAGE_SKIN.png (DIR\showcase.log
// says what it did); on the page "hints" also the window with each button's
// hint shown as DIR\showcase_hints_KIND_SKIN.png; the page "dialogs" also
// with each of its dialogs open over it, the page "forms" with a window
// maximised and with its popup menu open (DIR\showcase_PAGE_WHAT_SKIN.png,
// listed with what each shows in DIR\showcase-extras.txt).
//
// Started by the converter's shell call in place of the folder window
// (anything but --out on its command line), it ends at once.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "PngWrite.h"
#include "ProcessWindows.h"

namespace {

const char ProductKey[] = "Software\\Zelkore\\Tapirel";
// The shell opens folders through the program this names; while the gallery
// runs it names the gallery itself, so no folder window covers the pictures.
const char ExplorerKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\explorer";

FILE *Log = nullptr;

void Note(const std::string &Text)
{
    if (Log) {
        std::fprintf(Log, "%s\n", Text.c_str());
        std::fflush(Log);
    }
}

std::string ProgramFolder()
{
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameA(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n < buffer.size()) {
            std::string path(buffer.data(), n);
            return path.substr(0, path.find_last_of("\\/") + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Handles our own messages while waiting, so nothing of ours stalls.
bool WaitUntil(const std::function<bool()> &Condition, DWORD TimeoutMs)
{
    const DWORD start = GetTickCount();
    while (!Condition()) {
        if (GetTickCount() - start > TimeoutMs)
            return false;
        Sleep(40);
    }
    return true;
}

// ---- the converter's process and its windows ----------------------------------------------

class Program {
public:
    ~Program()
    {
        if (!info_.hProcess)
            return;
        if (WaitForSingleObject(info_.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(info_.hProcess, 1);
            WaitForSingleObject(info_.hProcess, 5000);
        }
        CloseHandle(info_.hThread);
        CloseHandle(info_.hProcess);
    }
    bool Start(const std::string &Folder)
    {
        std::string line = "\"" + Folder + "lumetra.exe\"";
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back('\0');
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        return CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, Folder.c_str(), &si,
                              &info_) != FALSE;
    }
    DWORD Id() const { return info_.dwProcessId; }
    bool WaitForExit(DWORD Ms) { return WaitForSingleObject(info_.hProcess, Ms) == WAIT_OBJECT_0; }

private:
    PROCESS_INFORMATION info_ = {};
};

// The first visible top-level window of a process with the class (and title,
// when given).
HWND FindTop(DWORD Process, const char *ClassName, const char *Title = nullptr)
{
    struct Find {
        DWORD process;
        const char *cls, *title;
        HWND found;
    } f{Process, ClassName, Title, nullptr};
    EnumWindows(
        [](HWND Wnd, LPARAM Param) -> BOOL {
            auto *f = reinterpret_cast<Find *>(Param);
            DWORD pid = 0;
            GetWindowThreadProcessId(Wnd, &pid);
            if (pid != f->process || !IsWindowVisible(Wnd))
                return TRUE;
            char cls[256] = {}, text[256] = {};
            GetClassNameA(Wnd, cls, sizeof(cls));
            GetWindowTextA(Wnd, text, sizeof(text));
            if (std::string(cls) == f->cls && (!f->title || std::string(text) == f->title)) {
                f->found = Wnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}

// A top-level window of the process that is neither of the two given.
HWND FindDialog(DWORD Process, HWND Main, HWND Except)
{
    for (const char *cls : {"#32770", "TPathDialogForm", "TMessageForm"})
        if (HWND w = FindTop(Process, cls); w && w != Main && w != Except)
            return w;
    return nullptr;
}

HWND FindChild(HWND Parent, const char *Text, const char *ClassName = nullptr)
{
    struct Find {
        const char *text, *cls;
        HWND found;
    } f{Text, ClassName, nullptr};
    EnumChildWindows(
        Parent,
        [](HWND Wnd, LPARAM Param) -> BOOL {
            auto *f = reinterpret_cast<Find *>(Param);
            char text[256] = {}, cls[256] = {};
            GetWindowTextA(Wnd, text, sizeof(text));
            GetClassNameA(Wnd, cls, sizeof(cls));
            if ((!f->text || std::string(text) == f->text) && (!f->cls || std::string(cls) == f->cls)) {
                f->found = Wnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}

// Keys as a user presses them, queued for the menu loop that runs in the
// converter's window thread.
void Keys(HWND Wnd, std::initializer_list<std::pair<WPARAM, int>> List)
{
    for (auto [key, times] : List)
        for (int i = 0; i < times; ++i)
            PostMessageA(Wnd, WM_KEYDOWN, key, 1);
}

// ---- pictures --------------------------------------------------------------------------------

// What the screen shows in a rectangle, as a PNG file.
bool SaveScreen(RECT R, const std::string &Path)
{
    R.left = std::max<LONG>(R.left, 0);
    R.top = std::max<LONG>(R.top, 0);
    R.right = std::min<LONG>(R.right, GetSystemMetrics(SM_CXSCREEN));
    R.bottom = std::min<LONG>(R.bottom, GetSystemMetrics(SM_CYSCREEN));
    const int w = R.right - R.left, h = R.bottom - R.top;
    if (w < 1 || h < 1)
        return false;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, R.left, R.top, SRCCOPY);
    const std::vector<std::uint8_t> rgb = ReadRgb(mem, screen, w, h);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return WritePngFile(Path, rgb, w, h);
}

RECT WindowRect(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    return r;
}

RECT Union(RECT A, RECT B)
{
    RECT r{};
    UnionRect(&r, &A, &B);
    return r;
}

RECT Grown(RECT R, int By)
{
    InflateRect(&R, By, By);
    return R;
}

// ---- the run -----------------------------------------------------------------------------

// Registry settings the gallery changes, put back when it ends.
class Sandbox {
public:
    Sandbox(const std::string &OutputFolder, const std::string &Self)
    {
        hadFolder_ = Read(ProductKey, "OutputFolder", folder_);
        tasksBefore_ = SubKeys();
        Write(HKEY_CURRENT_USER, ProductKey, "OutputFolder", OutputFolder);
        Write(HKEY_LOCAL_MACHINE, ExplorerKey, nullptr, Self);
    }
    ~Sandbox()
    {
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, ExplorerKey);
        if (hadFolder_)
            Write(HKEY_CURRENT_USER, ProductKey, "OutputFolder", folder_);
        else if (HKEY key; RegOpenKeyExA(HKEY_CURRENT_USER, ProductKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueA(key, "OutputFolder");
            RegCloseKey(key);
        }
        // The task keys of the gallery's conversions go too.
        for (const std::string &task : SubKeys()) {
            bool old = false;
            for (const std::string &t : tasksBefore_)
                old = old || t == task;
            if (!old)
                RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(ProductKey) + "\\" + task).c_str());
        }
    }

private:
    static bool Read(const char *Key, const char *Name, std::string &Value)
    {
        char buffer[1024] = {};
        DWORD size = sizeof(buffer) - 1, type = 0;
        if (RegGetValueA(HKEY_CURRENT_USER, Key, Name, RRF_RT_REG_SZ, &type, buffer, &size) != ERROR_SUCCESS)
            return false;
        Value = buffer;
        return true;
    }
    static void Write(HKEY Root, const char *Key, const char *Name, const std::string &Value)
    {
        HKEY key = nullptr;
        if (RegCreateKeyExA(Root, Key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS)
            return;
        RegSetValueExA(key, Name, 0, REG_SZ, reinterpret_cast<const BYTE *>(Value.c_str()), DWORD(Value.size() + 1));
        RegCloseKey(key);
    }
    static std::vector<std::string> SubKeys()
    {
        std::vector<std::string> names;
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, ProductKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return names;
        char name[256];
        for (DWORD i = 0;; ++i) {
            DWORD size = sizeof(name);
            if (RegEnumKeyExA(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            names.emplace_back(name, size);
        }
        RegCloseKey(key);
        return names;
    }
    bool hadFolder_ = false;
    std::string folder_;
    std::vector<std::string> tasksBefore_;
};

// Types Text into the file dialog's name box and presses Open.
void EnterInFileDialog(HWND Dialog, const std::string &Text)
{
    HWND name = GetDlgItem(Dialog, 0x47C); // the file name combo box
    if (name) {
        HWND edit = FindWindowExA(name, nullptr, "Edit", nullptr);
        SendMessageA(edit ? edit : name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text.c_str()));
    } else {
        SetDlgItemTextA(Dialog, 0x480, Text.c_str());
    }
    DWORD_PTR result = 0;
    SendMessageTimeoutA(Dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(Dialog, IDOK)), SMTO_NORMAL, 10000, &result);
}

class Gallery {
public:
    Gallery(const std::string &Out, std::vector<std::string> Skins) : out_(Out), skins_(std::move(Skins))
    {
        menuOrder_ = skins_;
        std::sort(menuOrder_.begin(), menuOrder_.end(),
                  [](const std::string &A, const std::string &B) { return lstrcmpiA(A.c_str(), B.c_str()) < 0; });
    }

    int Run()
    {
        const std::string folder = ProgramFolder();
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        const std::string scratch = std::string(temp) + "lumetra-gallery\\";
        CreateDirectoryA(scratch.c_str(), nullptr);
        const char *names[] = {"Holiday by the sea.avi", "Concert encore.avi", "Interview take 2.avi",
                               "Garden timelapse.avi", "Birthday party.avi", "Harbour at dusk.avi"};
        for (const char *name : names) {
            HANDLE f = CreateFileA((scratch + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (f != INVALID_HANDLE_VALUE) {
                const std::string bytes(64 * 1024, 'v');
                DWORD written = 0;
                WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr);
                CloseHandle(f);
            }
        }
        // The output folder holds a file named as the picker's first new
        // folder would be, so its Create button meets an error.
        const std::string output = scratch + "Converted";
        const std::string blocker = output + "\\New folder1";
        CreateDirectoryA(output.c_str(), nullptr);
        RemoveDirectoryA(blocker.c_str());
        if (HANDLE f = CreateFileA(blocker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            f != INVALID_HANDLE_VALUE)
            CloseHandle(f);
        Sandbox sandbox(output, folder + "gallery.exe");

        Program program;
        if (!program.Start(folder)) {
            Note("lumetra.exe did not start from " + folder);
            return 99;
        }
        pid_ = program.Id();
        if (!WaitUntil([&] { return (main_ = FindTop(pid_, "TMainForm", "Video converter")) != nullptr; }, 30000)) {
            Note("the main form did not appear");
            return 99;
        }
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        Sleep(1000);
        add_ = FindChild(main_, "Add");
        start_ = FindChild(main_, "Start");

        // The files go into the list through the open dialog, as a user adds them.
        bool first = true;
        int missing = 0;
        for (std::size_t i = 0; i < skins_.size(); ++i) {
            const std::string &skin = skins_[i];
            ChooseSkin(int(std::find(menuOrder_.begin(), menuOrder_.end(), skin) - menuOrder_.begin()));
            if (first) {
                AddFiles(scratch, names, sizeof(names) / sizeof(names[0]));
                first = false;
            }
            KeepConverting();
            missing += !Shot(skin + "_main", [&] { return WindowRect(main_); });
            Note(std::string("  Start is ") + (IsWindowEnabled(start_) ? "enabled" : "disabled"));
            missing += !MenuBarShot(skin);
            missing += !AddMenuShot(skin);
            missing += !AboutShot(skin);
            missing += !OpenDialogShot(skin);
            missing += !FolderShot(skin);
            missing += !MessageShot(skin);
            missing += !DroppedShot(skin);
            missing += !OpenDetailsShot(skin);
            missing += !MaximisedShot(skin);
        }
        PostMessageA(main_, WM_CLOSE, 0, 0);
        if (!program.WaitForExit(10000))
            Note("the converter did not end; it is stopped");
        // The encoder stand-in may still be copying the last file.
        Sleep(2500);
        for (const char *name : names)
            DeleteFileA((scratch + name).c_str());
        DeleteFileA(blocker.c_str());
        return missing;
    }

private:
    std::string Png(const std::string &Name) const { return out_ + "\\" + Name + ".png"; }

    bool Shot(const std::string &Name, const std::function<RECT()> &Area)
    {
        Sleep(400); // fades and the last paints settle
        const bool ok = SaveScreen(Area(), Png(Name));
        Note((ok ? "saved " : "MISSING ") + Name);
        return ok;
    }

    void Front()
    {
        SetForegroundWindow(main_);
        Sleep(150);
    }

    // Opens the main form's window menu as a click on its icon does and picks
    // the skin: "Available skins" is the menu's first item.
    void ChooseSkin(int Index)
    {
        Front();
        const RECT r = WindowRect(main_);
        PostMessageA(main_, WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(r.left + 10, r.top + 10));
        Keys(main_, {{VK_DOWN, 1}, {VK_RIGHT, 1}, {VK_DOWN, Index}, {VK_RETURN, 1}});
        WaitUntil([&] { return !FindTop(pid_, "#32768"); }, 5000);
        Sleep(1200);
    }

    void AddFiles(const std::string &Folder, const char *const *Names, int Count)
    {
        PostMessageA(add_, BM_CLICK, 0, 0);
        HWND dialog = nullptr;
        if (!WaitUntil([&] { return (dialog = FindTop(pid_, "#32770")) != nullptr; }, 10000) ||
            !WaitUntil([&] { return GetDlgItem(dialog, 0x47C) || GetDlgItem(dialog, 0x480); }, 10000)) {
            Note("the open dialog did not appear; the list stays empty");
            return;
        }
        EnterInFileDialog(dialog, Folder);
        std::string all;
        for (int i = 0; i < Count; ++i)
            all += std::string(i ? " " : "") + "\"" + Names[i] + "\"";
        EnterInFileDialog(dialog, all);
        WaitUntil([&] { return !IsWindow(dialog); }, 10000);
        Sleep(300);
    }

    // A conversion is under way whenever a main form is pictured: Start again
    // after the last run ended, and let the list show a first percentage.
    void KeepConverting()
    {
        if (start_ && IsWindowEnabled(start_)) {
            PostMessageA(start_, BM_CLICK, 0, 0);
            WaitUntil([&] { return !IsWindowEnabled(start_); }, 5000);
        }
        Sleep(1300);
        Front();
    }

    bool MenuBarShot(const std::string &Skin)
    {
        Front();
        PostMessageA(main_, WM_SYSCOMMAND, SC_KEYMENU, 0);
        Keys(main_, {{VK_DOWN, 1}});
        HWND menu = nullptr;
        bool ok = false;
        if (WaitUntil([&] { return (menu = FindTop(pid_, "#32768")) != nullptr; }, 3000))
            ok = Shot(Skin + "_menu", [&] { return Grown(Union(WindowRect(main_), WindowRect(menu)), 0); });
        else
            Note("MISSING " + Skin + "_menu: the File menu did not open");
        Keys(main_, {{VK_ESCAPE, 2}});
        WaitUntil([&] { return !FindTop(pid_, "#32768"); }, 3000);
        return ok;
    }

    bool AddMenuShot(const std::string &Skin)
    {
        Front();
        const RECT b = WindowRect(add_);
        PostMessageA(add_, WM_CONTEXTMENU, WPARAM(add_), MAKELPARAM(b.left + 20, b.top + 12));
        HWND menu = nullptr;
        bool ok = false;
        if (WaitUntil([&] { return (menu = FindTop(pid_, "#32768")) != nullptr; }, 3000))
            ok = Shot(Skin + "_addmenu", [&] { return Grown(Union(b, WindowRect(menu)), 24); });
        else
            Note("MISSING " + Skin + "_addmenu: the Add button's menu did not open");
        Keys(main_, {{VK_ESCAPE, 1}});
        WaitUntil([&] { return !FindTop(pid_, "#32768"); }, 3000);
        return ok;
    }

    // Help, About: the second menu of the bar, its last item.
    bool AboutShot(const std::string &Skin)
    {
        Front();
        PostMessageA(main_, WM_SYSCOMMAND, SC_KEYMENU, 0);
        Keys(main_, {{VK_RIGHT, 1}, {VK_DOWN, 1}, {VK_UP, 1}, {VK_RETURN, 1}});
        HWND about = nullptr;
        bool ok = false;
        if (WaitUntil([&] { return (about = FindTop(pid_, "TAboutForm")) != nullptr; }, 5000)) {
            ok = Shot(Skin + "_about", [&] { return WindowRect(about); });
            if (HWND button = FindChild(about, "OK"))
                PostMessageA(button, BM_CLICK, 0, 0);
            WaitUntil([&] { return !IsWindowVisible(about); }, 3000);
        } else {
            Note("MISSING " + Skin + "_about: the about box did not open");
            Keys(main_, {{VK_ESCAPE, 3}});
        }
        return ok;
    }

    HWND OpenFileDialog()
    {
        Front();
        PostMessageA(add_, BM_CLICK, 0, 0);
        HWND dialog = nullptr;
        if (!WaitUntil([&] { return (dialog = FindTop(pid_, "#32770")) != nullptr; }, 10000))
            return nullptr;
        WaitUntil([&] { return GetDlgItem(dialog, 0x47C) || GetDlgItem(dialog, 0x480); }, 10000);
        return dialog;
    }

    void CloseDialog(HWND Dialog)
    {
        PostMessageA(Dialog, WM_COMMAND, IDCANCEL, 0);
        if (!WaitUntil([&] { return !IsWindow(Dialog) || !IsWindowVisible(Dialog); }, 3000))
            PostMessageA(Dialog, WM_CLOSE, 0, 0);
        WaitUntil([&] { return !IsWindow(Dialog) || !IsWindowVisible(Dialog); }, 3000);
    }

    bool OpenDialogShot(const std::string &Skin)
    {
        HWND dialog = OpenFileDialog();
        if (!dialog) {
            Note("MISSING " + Skin + "_open: the open dialog did not appear");
            return false;
        }
        return DialogShot(Skin + "_open", dialog, 500);
    }

    // A dialog once it has filled itself, then closed again.
    bool DialogShot(const std::string &Name, HWND Dialog, DWORD SettleMs)
    {
        Sleep(SettleMs);
        const bool ok = Shot(Name, [&] { return WindowRect(Dialog); });
        CloseDialog(Dialog);
        return ok;
    }

    // The output-folder edit's button opens the folder picker; where the edit
    // has none yet, "Add folder" of the Add button's menu opens it.
    HWND OpenFolderPicker()
    {
        Front();
        HWND edit = FindChild(main_, nullptr, "TsDirectoryEdit");
        HWND dialog = nullptr;
        if (edit) {
            const RECT e = WindowRect(edit);
            SetCursorPos(e.right - 8, (e.top + e.bottom) / 2);
            mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
            mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
            WaitUntil([&] { return (dialog = FindDialog(pid_, main_, nullptr)) != nullptr; }, 2000);
            SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        }
        if (!dialog) {
            const RECT b = WindowRect(add_);
            PostMessageA(add_, WM_CONTEXTMENU, WPARAM(add_), MAKELPARAM(b.left + 20, b.top + 12));
            if (WaitUntil([&] { return FindTop(pid_, "#32768") != nullptr; }, 3000))
                Keys(main_, {{VK_DOWN, 1}, {VK_RETURN, 1}});
            WaitUntil([&] { return (dialog = FindDialog(pid_, main_, nullptr)) != nullptr; }, 5000);
        }
        return dialog;
    }

    bool FolderShot(const std::string &Skin)
    {
        HWND dialog = OpenFolderPicker();
        if (!dialog) {
            Note("MISSING " + Skin + "_folder: no folder picker appeared");
            return false;
        }
        return DialogShot(Skin + "_folder", dialog, 800);
    }

    // The folder picker opens on the output folder, where a file already
    // carries the name a new folder would take: its Create button answers
    // with the library's error box, shown over the picker.
    bool MessageShot(const std::string &Skin)
    {
        HWND picker = OpenFolderPicker();
        if (!picker) {
            Note("MISSING " + Skin + "_message: no folder picker appeared");
            return false;
        }
        HWND create = FindChild(picker, "Create");
        if (!create || !WaitUntil([&] { return IsWindowEnabled(create) != FALSE; }, 3000)) {
            Note("MISSING " + Skin + "_message: the folder picker's Create button is " +
                 (create ? "disabled" : "hidden"));
            CloseDialog(picker);
            return false;
        }
        Sleep(300);
        PostMessageA(create, BM_CLICK, 0, 0);
        HWND box = nullptr;
        bool ok = false;
        if (WaitUntil([&] { return (box = FindTop(pid_, "#32770")) != nullptr; }, 5000)) {
            ok = Shot(Skin + "_message", [&] { return Union(WindowRect(picker), WindowRect(box)); });
            PostMessageA(box, WM_COMMAND, IDOK, 0);
            WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 3000);
        } else {
            Note("MISSING " + Skin + "_message: Create showed no message box");
        }
        CloseDialog(picker);
        return ok;
    }

    // The profile box's list dropped down, over the main form. The list is a
    // window of the program's own ("ComboLBox"), found once it shows: asking
    // the box for it takes a pointer that does not cross processes.
    bool DroppedShot(const std::string &Skin)
    {
        Front();
        HWND box = FindChild(main_, nullptr, "TsComboBox");
        if (!box) {
            Note("MISSING " + Skin + "_dropped: no profile box");
            return false;
        }
        DWORD program = 0;
        GetWindowThreadProcessId(main_, &program);
        auto shownList = [program]() -> HWND {
            for (HWND w = FindWindowExA(nullptr, nullptr, "ComboLBox", nullptr); w;
                 w = FindWindowExA(nullptr, w, "ComboLBox", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (owner == program && IsWindowVisible(w))
                    return w;
            }
            return nullptr;
        };
        PostMessageA(box, CB_SHOWDROPDOWN, TRUE, 0);
        bool ok = false;
        if (WaitUntil([&] { return shownList() != nullptr; }, 3000)) {
            const HWND list = shownList();
            Sleep(200);
            ok = Shot(Skin + "_dropped", [&] { return Grown(Union(WindowRect(main_), WindowRect(list)), 0); });
        } else {
            Note("MISSING " + Skin + "_dropped: the list did not drop down");
        }
        PostMessageA(box, CB_SHOWDROPDOWN, FALSE, 0);
        WaitUntil([&] { return shownList() == nullptr; }, 3000);
        return ok;
    }

    // The open dialog after going up one folder, in its details view: the
    // dialog makes its file list anew for both.
    bool OpenDetailsShot(const std::string &Skin)
    {
        HWND dialog = OpenFileDialog();
        if (!dialog) {
            Note("MISSING " + Skin + "_open2: the open dialog did not appear");
            return false;
        }
        Sleep(400);
        constexpr WPARAM UpFolder = 0xA001, DetailsView = 0xA004; // the dialog's tool bar commands
        DWORD_PTR result = 0;
        SendMessageTimeoutA(dialog, WM_COMMAND, UpFolder, 0, SMTO_NORMAL, 10000, &result);
        Sleep(400);
        SendMessageTimeoutA(dialog, WM_COMMAND, DetailsView, 0, SMTO_NORMAL, 10000, &result);
        return DialogShot(Skin + "_open2", dialog, 600);
    }

    // The main form maximised: the whole screen.
    bool MaximisedShot(const std::string &Skin)
    {
        Front();
        PostMessageA(main_, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        bool ok = false;
        if (WaitUntil([&] { return IsZoomed(main_) != FALSE; }, 5000))
            ok = Shot(Skin + "_maximised", [] {
                return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            });
        else
            Note("MISSING " + Skin + "_maximised: the main form did not maximise");
        PostMessageA(main_, WM_SYSCOMMAND, SC_RESTORE, 0);
        WaitUntil([&] { return !IsZoomed(main_); }, 5000);
        Sleep(300);
        return ok;
    }

    std::string out_;
    std::vector<std::string> skins_;
    std::vector<std::string> menuOrder_; // as "Available skins" lists them
    DWORD pid_ = 0;
    HWND main_ = nullptr, add_ = nullptr, start_ = nullptr;
};

// ---- the showcase ------------------------------------------------------------------------------

// The first visible top-level window of a process with the title.
HWND FindTitled(DWORD Process, const std::string &Title)
{
    struct Find {
        DWORD process;
        const std::string *title;
        HWND found;
    } f{Process, &Title, nullptr};
    EnumWindows(
        [](HWND Wnd, LPARAM Param) -> BOOL {
            auto *f = reinterpret_cast<Find *>(Param);
            DWORD pid = 0;
            GetWindowThreadProcessId(Wnd, &pid);
            char text[256] = {};
            GetWindowTextA(Wnd, text, sizeof(text));
            if (pid != f->process || !IsWindowVisible(Wnd) || *f->title != text)
                return TRUE;
            f->found = Wnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}

// The buttons of the showcase page "hints" by caption, and the name each
// one's hint is kept under: showcase_hints_KIND_SKIN.png.
const struct {
    const char *Caption;
    const char *Kind;
} HintButtons[] = {
    {"Simple", "simple"},
    {"Comics", "comics"},
    {"Ellipse", "ellipse"},
    {"Balloon", "balloon"},
    {"From the skin", "skin"},
    {"Simple, markup", "simple_markup"},
    {"Comics, markup", "comics_markup"},
    {"Ellipse, markup", "ellipse_markup"},
    {"Balloon, markup", "balloon_markup"},
    {"From the skin, markup", "skin_markup"},
};

// A hint window the process shows.
HWND FindHint(DWORD Process)
{
    for (const char *cls : {"TsSimplyHintWindow", "TsComicsHintWindow", "TsEllipseHintWindow", "TsBalloonHintWindow"})
        if (HWND w = FindTop(Process, cls))
            return w;
    return nullptr;
}

// The pointer rests on each button of the hints page in turn: the window and
// the hint it shows, saved as showcase_hints_KIND_SKIN.png. Between two
// hints the pointer leaves the window and the hint goes. The number missing.
int HintShots(DWORD Process, HWND Wnd, const std::string &Out, const std::string &Skin)
{
    const POINT away{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1};
    int missing = 0;
    for (const auto &b : HintButtons) {
        const std::string name = std::string("showcase_hints_") + b.Kind + "_" + Skin;
        SetCursorPos(away.x, away.y);
        WaitUntil([&] { return !FindHint(Process); }, 3000);
        const HWND button = FindChild(Wnd, b.Caption);
        HWND hint = nullptr;
        if (button) {
            const RECT r = WindowRect(button);
            const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
            SetCursorPos(x, y);
            Sleep(60);
            SetCursorPos(x + 1, y + 1);
            WaitUntil([&] { return (hint = FindHint(Process)) != nullptr; }, 4000);
        }
        bool ok = false;
        if (hint) {
            Sleep(500); // the fade-in ends and the hint is painted
            ok = SaveScreen(Union(WindowRect(Wnd), WindowRect(hint)), Out + "\\" + name + ".png");
        }
        Note((ok ? "saved " : "MISSING ") + name + (!button ? ": no button captioned " + std::string(b.Caption)
                                                  : !hint ? ": no hint appeared" : ""));
        missing += ok ? 0 : 1;
    }
    SetCursorPos(away.x, away.y);
    return missing;
}

// ---- what some pages show beyond their window ----------------------------------------------

// The pictures of a page beyond its window, one line each in Out's
// showcase-extras.txt ("file<TAB>what it shows"), which the index reads.
FILE *Extras = nullptr;

// One picture of a page with more open than its window: Area, saved as
// showcase_PAGE_KEY_SKIN.png.
bool ExtraShot(const std::string &Out, const std::string &Page, const std::string &Key, const std::string &Skin,
               const std::string &What, RECT Area)
{
    const std::string file = "showcase_" + Page + "_" + Key + "_" + Skin + ".png";
    const bool ok = SaveScreen(Area, Out + "\\" + file);
    Note((ok ? "saved " : "MISSING ") + file);
    if (ok && Extras)
        std::fprintf(Extras, "%s\t%s\n", file.c_str(), What.c_str());
    return ok;
}

// Closes a dialog as its Cancel button would (a box without one by its No
// or OK button), else as its close button would.
void Dismiss(HWND Dialog)
{
    char cls[64] = {};
    GetClassNameA(Dialog, cls, sizeof(cls));
    if (std::string(cls) == "#32770") {
        for (int id : {IDCANCEL, IDNO, IDOK})
            if (GetDlgItem(Dialog, id)) {
                PostMessageA(Dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(Dialog, id)));
                break;
            }
    } else if (HWND cancel = FindChild(Dialog, "Cancel")) {
        PostMessageA(cancel, BM_CLICK, 0, 0);
    } else {
        PostMessageA(Dialog, WM_CLOSE, 0, 0);
    }
    if (!WaitUntil([&] { return !IsWindow(Dialog) || !IsWindowVisible(Dialog); }, 5000))
        PostMessageA(Dialog, WM_CLOSE, 0, 0);
    WaitUntil([&] { return !IsWindow(Dialog) || !IsWindowVisible(Dialog); }, 3000);
}

// The page "dialogs": each of its buttons pressed, the dialog it opens
// pictured over the page, then cancelled.
int DialogShots(const std::string &Out, const std::string &Skin, DWORD Process, HWND Page)
{
    static const struct {
        const char *key, *button, *what;
    } dialogs[] = {
        {"warning", "Warning: Abort, Retry, Ignore...", "a warning box: Abort, Retry, Ignore"},
        {"error", "Error: Retry, Cancel...", "an error box: Retry, Cancel"},
        {"information", "Information: OK, Help...", "an information box: OK, Help"},
        {"confirm", "Confirmation: Yes, No...", "a confirmation box: Yes, No"},
        {"confirmcancel", "Confirmation: Yes, No, Cancel...", "a confirmation box: Yes, No, Cancel"},
        {"custom", "No icon: OK, Cancel...", "a box without an icon: OK, Cancel"},
        {"message", "A plain message: OK...", "a plain message"},
        {"inputbox", "Input box...", "the input box"},
        {"inputquery", "Input query...", "the input query"},
        {"folder", "Folder picker...", "the library's folder picker"},
        {"colour", "Colour dialog...", "the library's colour dialog"},
        {"openform", "Open dialog form...", "the library's open dialog form"},
        {"openpicture", "Open a picture...", "the picture open dialog with its preview"},
        {"savepicture", "Save a picture...", "the picture save dialog with its preview"},
        {"fileopen", "Open a file...", "the platform's open dialog, skinned"},
        {"filesave", "Save a file...", "the platform's save dialog, skinned"},
        {"platformcolour", "Choose a colour...", "the platform's colour dialog, skinned"},
    };
    int missing = 0;
    for (const auto &d : dialogs) {
        HWND button = FindChild(Page, d.button);
        HWND dialog = nullptr;
        if (button) {
            SetForegroundWindow(Page);
            PostMessageA(button, BM_CLICK, 0, 0);
            WaitUntil([&] { return (dialog = FindOpenedDialog(Process, Page)) != nullptr; }, 10000);
        }
        if (!dialog) {
            Note(std::string("MISSING showcase_dialogs_") + d.key + "_" + Skin + ": " +
                 (button ? "no dialog opened" : "no button"));
            ++missing;
            continue;
        }
        Sleep(1200); // file lists, previews and fades settle
        missing += !ExtraShot(Out, "dialogs", d.key, Skin, d.what, Union(WindowRect(Page), WindowRect(dialog)));
        Dismiss(dialog);
        Sleep(200);
    }
    return missing;
}

// The page "forms": one of its windows maximised (its buttons on the page's
// menu line), and the page's popup menu open.
int FormsShots(const std::string &Out, const std::string &Skin, DWORD Process, HWND Page)
{
    int missing = 0;
    HWND client = nullptr; // the MDI client: the page's child of the system's class
    for (HWND w = GetWindow(Page, GW_CHILD); w && !client; w = GetWindow(w, GW_HWNDNEXT)) {
        char cls[64] = {};
        GetClassNameA(w, cls, sizeof(cls));
        if (lstrcmpiA(cls, "MDIClient") == 0)
            client = w;
    }
    auto anyZoomed = [&] {
        for (HWND w = client ? GetWindow(client, GW_CHILD) : nullptr; w; w = GetWindow(w, GW_HWNDNEXT))
            if (IsZoomed(w))
                return true;
        return false;
    };
    if (HWND maximise = FindChild(Page, "Maximise a window")) {
        PostMessageA(maximise, BM_CLICK, 0, 0);
        if (WaitUntil(anyZoomed, 5000)) {
            Sleep(800);
            missing += !ExtraShot(Out, "forms", "maximised", Skin, "a window maximised: its buttons on the menu line",
                                  WindowRect(Page));
        } else {
            Note("MISSING showcase_forms_maximised_" + Skin + ": no window maximised");
            ++missing;
        }
        if (HWND restore = FindChild(Page, "Restore"))
            PostMessageA(restore, BM_CLICK, 0, 0);
        WaitUntil([&] { return !anyZoomed(); }, 5000);
        Sleep(300);
    }
    const RECT page = WindowRect(Page);
    PostMessageA(Page, WM_CONTEXTMENU, WPARAM(Page), MAKELPARAM(page.left + 300, page.top + 90));
    HWND menu = nullptr;
    if (WaitUntil([&] { return (menu = FindTop(Process, "#32768")) != nullptr; }, 3000)) {
        Sleep(400);
        missing += !ExtraShot(Out, "forms", "popup", Skin, "the page's popup menu", Union(page, WindowRect(menu)));
        Keys(Page, {{VK_ESCAPE, 2}});
        WaitUntil([&] { return !FindTop(Process, "#32768"); }, 3000);
    } else {
        Note("MISSING showcase_forms_popup_" + Skin + ": the popup menu did not open");
        ++missing;
    }
    return missing;
}

// showcase.exe PAGE SKIN for each page and skin: the window it opens,
// captioned "Showcase: PAGE", as the screen shows it, saved as
// showcase_PAGE_SKIN.png in Out; on the page "hints" also each of its hints
// (HintShots), the pages "dialogs" and "forms" with their dialogs, a
// maximised window and the popup menu open besides; the window is closed
// again.
int ShowcaseShots(const std::string &Out, const std::vector<std::string> &Pages, const std::vector<std::string> &Skins)
{
    const std::string folder = ProgramFolder();
    int missing = 0;
    for (const std::string &page : Pages)
        for (const std::string &skin : Skins) {
            const std::string name = "showcase_" + page + "_" + skin;
            std::string line = "\"" + folder + "showcase.exe\" " + page + " " + skin;
            std::vector<char> buffer(line.begin(), line.end());
            buffer.push_back('\0');
            STARTUPINFOA si = {};
            si.cb = sizeof(si);
            PROCESS_INFORMATION pi = {};
            if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi)) {
                Note("MISSING " + name + ": showcase.exe did not start");
                ++missing;
                continue;
            }
            HWND wnd = nullptr;
            const bool shown = WaitUntil([&] { return (wnd = FindTitled(pi.dwProcessId, "Showcase: " + page)); }, 15000);
            bool ok = false;
            if (shown) {
                SetForegroundWindow(wnd);
                SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
                Sleep(800); // the last paints settle
                ok = SaveScreen(WindowRect(wnd), Out + "\\" + name + ".png");
                if (page == "hints")
                    missing += HintShots(pi.dwProcessId, wnd, Out, skin);
                else if (page == "dialogs")
                    missing += DialogShots(Out, skin, pi.dwProcessId, wnd);
                else if (page == "forms")
                    missing += FormsShots(Out, skin, pi.dwProcessId, wnd);
                PostMessageA(wnd, WM_CLOSE, 0, 0);
            }
            if (WaitForSingleObject(pi.hProcess, 5000) != WAIT_OBJECT_0) {
                TerminateProcess(pi.hProcess, 1);
                WaitForSingleObject(pi.hProcess, 5000);
            }
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
            Note((ok ? "saved " : "MISSING ") + name + (shown ? "" : ": no window appeared"));
            missing += ok ? 0 : 1;
        }
    return missing;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // gallery.exe --showcase DIR PAGE... -- SKIN...: the showcase's pages.
    if (__argc >= 5 && std::string(__argv[1]) == "--showcase") {
        const std::string out = __argv[2];
        CreateDirectoryA(out.c_str(), nullptr);
        Log = std::fopen((out + "\\showcase.log").c_str(), "w");
        std::vector<std::string> pages, skins;
        bool afterDashes = false;
        for (int i = 3; i < __argc; ++i) {
            const std::string arg = __argv[i];
            if (arg == "--")
                afterDashes = true;
            else
                (afterDashes ? skins : pages).push_back(arg);
        }
        Extras = std::fopen((out + "\\showcase-extras.txt").c_str(), "w");
        const int missing = ShowcaseShots(out, pages, skins);
        if (Extras)
            std::fclose(Extras);
        if (Log)
            std::fclose(Log);
        return missing;
    }
    if (__argc < 4 || std::string(__argv[1]) != "--out")
        return 0; // the converter's shell call: nothing to show
    const std::string out = __argv[2];
    CreateDirectoryA(out.c_str(), nullptr);
    Log = std::fopen((out + "\\gallery.log").c_str(), "w");
    std::vector<std::string> skins(__argv + 3, __argv + __argc);
    int missing = 0;
    try {
        missing = Gallery(out, skins).Run();
    } catch (...) {
        Note("the gallery stopped on an unexpected error");
        missing = 99;
    }
    if (Log)
        std::fclose(Log);
    return missing;
}
