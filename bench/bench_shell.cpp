// The skinned shell list view on a folder of many files, with the first skin
// the build made.
//
// Prints:
//   shell_list_10000_ms: T         from pointing a shown skinned shell list at
//                                  a folder of 10,000 files (SetRoot) to its
//                                  first complete paint, in milliseconds
//                                  (median of several rounds)
//   shell_list_10000_native_ms: T  the same folder listed into a native
//                                  owner-data list view ("SysListView32",
//                                  report view) of the same size, font and
//                                  columns: the folder bound and enumerated
//                                  by the shell as the skinned list does, the
//                                  count set, the rows that show fetched
//                                  (name, icon, the shell's details) and
//                                  painted
//   shell_list_vs_native: R        the first over the second
//   shell_list_vs_findfirst: R     the first over listing the same folder
//                                  with FindFirstFile / FindNextFile alone
// `bench_shell.exe N` takes N files instead of 10,000 for a quick look; a
// second argument "skinned" or "native" runs that half alone (for a
// profile). The folder is made under the temporary folder and removed
// afterwards.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "BenchSkins.h"
#include "BenchUtils.h"
#include "BuildFiles.h"
#include "Forms.h"
#include "SysUtils.h"
#include "ekShellCtrls.h"
#include "sSkinManager.h"

using bench::Median;
using bench::Seconds;

namespace {

int Files = 10000;

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

int ListWithFindFirst(const std::string &Folder)
{
    int count = 0;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((Folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do
        count += (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : 1;
    while (FindNextFileA(find, &data));
    FindClose(find);
    return count;
}

// Text of a shell string, the shell's copy freed.
std::string StrRetText(STRRET &Str, LPCITEMIDLIST Item)
{
    switch (Str.uType) {
    case STRRET_WSTR: {
        char text[MAX_PATH * 2] = {};
        WideCharToMultiByte(CP_ACP, 0, Str.pOleStr, -1, text, sizeof text - 1, nullptr, nullptr);
        CoTaskMemFree(Str.pOleStr);
        return text;
    }
    case STRRET_OFFSET:
        return reinterpret_cast<const char *>(Item) + Str.uOffset;
    case STRRET_CSTR:
        return std::string(Str.cStr, strnlen(Str.cStr, sizeof Str.cStr));
    default:
        return {};
    }
}

// The native list's folder and rows, as a plain program keeps them: the
// shell's item of each row, and nothing else.
struct TNativeRows {
    IShellFolder *Folder = nullptr;
    IShellFolder2 *Details = nullptr;
    LPITEMIDLIST FolderID = nullptr; // absolute
    std::vector<LPITEMIDLIST> Rows;  // relative to the folder

    void Clear()
    {
        for (LPITEMIDLIST row : Rows)
            CoTaskMemFree(row);
        Rows.clear();
        if (Details)
            Details->Release();
        if (Folder)
            Folder->Release();
        CoTaskMemFree(FolderID);
        Details = nullptr;
        Folder = nullptr;
        FolderID = nullptr;
    }
    // Binds Path and enumerates it as the skinned list does (folders and
    // files); false when the shell does not know it.
    bool List(const std::string &Path)
    {
        Clear();
        IShellFolder *desktop = nullptr;
        if (FAILED(SHGetDesktopFolder(&desktop)))
            return false;
        std::wstring wide(Path.begin(), Path.end());
        bool ok = SUCCEEDED(desktop->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &FolderID, nullptr)) &&
                  SUCCEEDED(desktop->BindToObject(FolderID, nullptr, IID_IShellFolder, reinterpret_cast<void **>(&Folder)));
        desktop->Release();
        if (!ok)
            return false;
        Folder->QueryInterface(IID_IShellFolder2, reinterpret_cast<void **>(&Details));
        IEnumIDList *items = nullptr;
        if (Folder->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &items) != S_OK || !items)
            return false;
        LPITEMIDLIST item = nullptr;
        ULONG fetched = 0;
        while (items->Next(1, &item, &fetched) == S_OK && fetched == 1)
            Rows.push_back(item);
        items->Release();
        return true;
    }
    // The list view asks for what a row shows.
    void Fill(LVITEMA &Item) const
    {
        if (Item.iItem < 0 || std::size_t(Item.iItem) >= Rows.size())
            return;
        LPCITEMIDLIST row = Rows[std::size_t(Item.iItem)];
        if ((Item.mask & LVIF_TEXT) && Item.pszText && Item.cchTextMax > 0) {
            STRRET str{};
            SHELLDETAILS details{};
            std::string text;
            if (Item.iSubItem == 0 && SUCCEEDED(Folder->GetDisplayNameOf(row, SHGDN_INFOLDER, &str)))
                text = StrRetText(str, row);
            else if (Item.iSubItem > 0 && Details &&
                     SUCCEEDED(Details->GetDetailsOf(row, UINT(Item.iSubItem), &details)))
                text = StrRetText(details.str, row);
            lstrcpynA(Item.pszText, text.c_str(), Item.cchTextMax);
        }
        if (Item.mask & LVIF_IMAGE) {
            LPITEMIDLIST whole = ILCombine(FolderID, row);
            SHFILEINFOA info{};
            SHGetFileInfoA(reinterpret_cast<LPCSTR>(whole), 0, &info, sizeof info,
                           SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
            ILFree(whole);
            Item.iImage = info.iIcon;
        }
    }
};

TNativeRows nativeRows;

// The native list's parent: answers the list's questions for its rows.
LRESULT CALLBACK HostProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (Msg == WM_NOTIFY && reinterpret_cast<NMHDR *>(LParam)->code == LVN_GETDISPINFOA) {
        nativeRows.Fill(reinterpret_cast<NMLVDISPINFOA *>(LParam)->item);
        return 0;
    }
    return DefWindowProcA(Wnd, Msg, WParam, LParam);
}

// A native owner-data report list with the columns of Model at Model's place
// and size, in a host window of its own on Model's parent.
HWND NativeList(TsShellListView *Model)
{
    bench::RegisterHostClass("ShellBenchHost", HostProc);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    HWND host = CreateWindowExA(0, "ShellBenchHost", "", WS_CHILD | WS_VISIBLE, Model->Left(), Model->Top(),
                                Model->Width(), Model->Height(), Model->Parent()->Handle(), nullptr, instance, nullptr);
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                                WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_SHAREIMAGELISTS, 0, 0,
                                Model->Width(), Model->Height(), host, nullptr, instance, nullptr);
    if (!list)
        return nullptr;
    SendMessageA(list, WM_SETFONT, WPARAM(Model->Font()->Handle()), 0);
    SHFILEINFOA info{};
    const auto images = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA("C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    for (int c = 0; c < Model->Columns()->Count(); ++c) {
        TListColumn *column = Model->Columns()->Items(c);
        std::string caption = column->Caption();
        LVCOLUMNA lvc{};
        lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        lvc.fmt = column->Alignment() == taRightJustify ? LVCFMT_RIGHT
                  : column->Alignment() == taCenter     ? LVCFMT_CENTER
                                                        : LVCFMT_LEFT;
        lvc.cx = column->Width();
        lvc.pszText = caption.data();
        SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(c), reinterpret_cast<LPARAM>(&lvc));
    }
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1)
        Files = std::max(atoi(argv[1]), 100);
    MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
    Application = new TApplication(nullptr);
    TsSkinManager manager(nullptr);
    if (!bench::LoadFirstSkin(manager, "bench_shell"))
        return 1;
    FadingForbidden = true;
    const bench::TScratchFolder folder("bench_shell", Files);
    char empty[MAX_PATH];
    GetTempPathA(MAX_PATH, empty);

    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBounds(50, 50, 520, 420);
    auto *shell = new TsShellListView(form.get());
    shell->AfterConstruction();
    shell->SetBounds(10, 10, 480, 360);
    shell->SetViewStyle(vsReport);
    shell->SetParent(form.get());
    form->Show();
    Pump();

    const std::string only = argc > 2 ? argv[2] : "";
    std::vector<double> ours, finds, natives;
    if (only.empty() || only == "skinned")
        for (int round = 0; round < 5; ++round) {
            // Away to a small folder, then timed back to the big one.
            shell->SetRoot(empty);
            Pump();
            ours.push_back(Seconds([&] {
                shell->SetRoot(folder.Path());
                UpdateWindow(shell->Handle());
                Pump();
            }));
            int found = 0;
            finds.push_back(Seconds([&] { found = ListWithFindFirst(folder.Path()); }));
            if (found != Files || shell->Items()->Count() != Files) {
                std::fprintf(stderr, "bench_shell: %d files found, %d listed, %d made\n", found,
                             shell->Items()->Count(), Files);
                return 1;
            }
        }
    if (only.empty() || only == "native") {
        // The columns the skinned list shows for the folder.
        shell->SetRoot(folder.Path());
        Pump();
        HWND list = NativeList(shell);
        shell->Hide();
        if (!list) {
            std::fprintf(stderr, "bench_shell: no native list view\n");
            return 1;
        }
        for (int round = 0; round < 5; ++round) {
            SendMessageA(list, LVM_SETITEMCOUNT, 0, 0);
            nativeRows.Clear();
            UpdateWindow(list);
            Pump();
            bool listed = false;
            natives.push_back(Seconds([&] {
                listed = nativeRows.List(folder.Path());
                SendMessageA(list, LVM_SETITEMCOUNT, WPARAM(nativeRows.Rows.size()), 0);
                UpdateWindow(list);
                Pump();
            }));
            if (!listed || nativeRows.Rows.size() != std::size_t(Files)) {
                std::fprintf(stderr, "bench_shell: the native list holds %zu files of %d\n", nativeRows.Rows.size(),
                             Files);
                return 1;
            }
        }
        DestroyWindow(GetParent(list));
        nativeRows.Clear();
    }
    if (!ours.empty())
        std::printf("shell_list_%d_ms: %.1f\n", Files, Median(ours) * 1e3);
    if (!natives.empty())
        std::printf("shell_list_%d_native_ms: %.1f\n", Files, Median(natives) * 1e3);
    if (!ours.empty() && !natives.empty())
        std::printf("shell_list_vs_native: %.2f\n", Median(ours) / Median(natives));
    if (!ours.empty())
        std::printf("shell_list_vs_findfirst: %.1f\n", Median(ours) / Median(finds));
    form.reset();
    return 0;
}
