/*
 * Wraps the native file, folder and message dialogs, and builds two small forms in code: a message
 * form and a one-line text prompt. File dialogs run through DoExecute, which fills the native
 * structure, calls the virtual RunDialog and turns the answer back into the component's own
 * fields. The native file, folder and shell calls go through replaceable hook variables, so a
 * caller can put its own function in place of the system's. The registrations at the end give the
 * dialog classes their published properties and depend on running in the order they are written.
 */
#include "Dialogs.h"
#include <algorithm>
#include <cderr.h>
#include <shlobj.h>
#include <shellapi.h>
#include "StdCtrls.h"
#include "TypInfo.h"

// ---- Seams ---------------------------------------------------------------------------------

TGetFileNameHook GetOpenFileNameHook = [](OPENFILENAMEA *Ofn) { return GetOpenFileNameA(Ofn); };
TGetFileNameHook GetSaveFileNameHook = [](OPENFILENAMEA *Ofn) { return GetSaveFileNameA(Ofn); };

namespace {

// Carries the start folder into BrowseCallback through the lParam of BROWSEINFOA. It holds its own
// copy of the path and lives on the stack of BrowseForFolder, which is long enough because the
// browser is modal.
struct BrowseState {
    String initial;
};

int CALLBACK BrowseCallback(HWND Wnd, UINT Msg, LPARAM, LPARAM Data)
{
    auto *state = reinterpret_cast<BrowseState *>(Data);
    // The start folder can only be selected once the browser window exists, hence the wait for
    // BFFM_INITIALIZED. TRUE in WParam says that LParam is a path string and not an item list.
    // With an empty start folder the browser keeps its own first selection.
    if (Msg == BFFM_INITIALIZED && state && !state->initial.empty())
        SendMessageA(Wnd, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(state->initial.c_str()));
    return 0;
}

// The shell's folder browser. COM is started for the call when the thread has
// not started it yet.
bool BrowseForFolder(HWND Owner, const String &Caption, const String &Root, String &Directory)
{
    // Succeeds with S_FALSE when the thread already has COM running, and that call too must be
    // balanced. It fails when the thread uses another threading model; then ComScope must not
    // uninitialize what it did not start.
    const HRESULT com = CoInitialize(nullptr);
    struct ComScope {
        HRESULT hr;
        ~ComScope()
        {
            if (SUCCEEDED(hr))
                CoUninitialize();
        }
    } scope{com};
    LPITEMIDLIST rootPidl = nullptr;
    // The browser takes its root as an item list, not as a path, so the desktop folder parses the
    // path. If that fails, rootPidl stays null and the browser starts from the desktop, as with an
    // empty Root.
    if (!Root.empty()) {
        IShellFolder *desktop = nullptr;
        if (SUCCEEDED(SHGetDesktopFolder(&desktop)) && desktop) {
            // A length of -1 makes the count include the closing NUL: "C:\x" gives 5. The max
            // keeps at least one character in the string when the conversion fails and n is 0.
            const int n = MultiByteToWideChar(CP_ACP, 0, Root.c_str(), -1, nullptr, 0);
            std::wstring wide(static_cast<size_t>(std::max(n, 1)), L'\0');
            MultiByteToWideChar(CP_ACP, 0, Root.c_str(), -1, wide.data(), n);
            ULONG eaten = 0;
            if (FAILED(desktop->ParseDisplayName(Owner, nullptr, wide.data(), &eaten, &rootPidl, nullptr)))
                rootPidl = nullptr;
            desktop->Release();
        }
    }
    BrowseState state{Directory};
    char display[MAX_PATH] = {};
    BROWSEINFOA bi{};
    bi.hwndOwner = Owner;
    bi.pidlRoot = rootPidl;
    bi.pszDisplayName = display;
    bi.lpszTitle = Caption.c_str();
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    bi.lpfn = BrowseCallback;
    bi.lParam = reinterpret_cast<LPARAM>(&state);
    LPITEMIDLIST chosen = SHBrowseForFolderA(&bi);
    bool ok = false;
    // A null answer means the user cancelled. Directory is written only when the chosen item has a
    // file system path, so in every other case the caller keeps the old value.
    if (chosen) {
        char path[MAX_PATH] = {};
        if (SHGetPathFromIDListA(chosen, path)) {
            Directory = path;
            ok = true;
        }
        // Item lists from the shell belong to the caller and come from the COM task allocator.
        // Both are freed here, before ComScope ends COM for this call on the way out.
        CoTaskMemFree(chosen);
    }
    if (rootPidl)
        CoTaskMemFree(rootPidl);
    return ok;
}

HWND ActiveOwner()
{
    // GetActiveWindow sees only windows of the calling thread and may give null; the application's
    // window then owns the dialog. Without an Application the result stays null and the dialog has
    // no owner.
    HWND owner = GetActiveWindow();
    if (!owner && Application)
        owner = Application->Handle();
    return owner;
}

} // namespace

TSelectDirectoryHook SelectDirectoryHook = BrowseForFolder;

TShellExecuteHook ShellExecuteHook = [](HWND Wnd, const String &Operation, const String &File,
                                        const String &Parameters, const String &Directory, int ShowCmd) {
    // Empty strings become null because ShellExecuteA tells the two apart: a null operation, for
    // instance, asks for the default verb of the file type.
    return ShellExecuteA(Wnd, Operation.empty() ? nullptr : Operation.c_str(), File.c_str(),
                         Parameters.empty() ? nullptr : Parameters.c_str(),
                         Directory.empty() ? nullptr : Directory.c_str(), ShowCmd);
};

HINSTANCE CallShellExecute(HWND Wnd, const String &Operation, const String &File, const String &Parameters,
                       const String &Directory, int ShowCmd)
{
    // With the hook cleared the result is nullptr. ShellExecuteA reports success by values above
    // 32, so callers that test for that see a failure.
    return ShellExecuteHook ? ShellExecuteHook(Wnd, Operation, File, Parameters, Directory, ShowCmd) : nullptr;
}

// ---- TCommonDialog -----------------------------------------------------------------------

bool TCommonDialog::Execute() { return Execute(ActiveOwner()); }

// ---- TOpenDialog -------------------------------------------------------------------------

TOpenDialog::TOpenDialog(TComponent *AOwner)
    : TCommonDialog(AOwner), files_(std::make_unique<TStringList>()), historyList_(std::make_unique<TStringList>())
{
}

TOpenDialog::~TOpenDialog() = default;

// The one step in which opening and saving differ: DoExecute calls it through the virtual method,
// and TSaveDialog puts the save hook in its place. A cleared hook answers FALSE, as a cancelled
// dialog does.
BOOL TOpenDialog::RunDialog(OPENFILENAMEA *Ofn) { return GetOpenFileNameHook ? GetOpenFileNameHook(Ofn) : FALSE; }

BOOL TSaveDialog::RunDialog(OPENFILENAMEA *Ofn) { return GetSaveFileNameHook ? GetSaveFileNameHook(Ofn) : FALSE; }

bool TOpenDialog::Execute(HWND ParentWnd) { return DoExecute(ParentWnd); }

namespace {

struct OptionFlag {
    TOpenOption option;
    DWORD flag;
};
// Two options have no row here because DoExecute settles them itself: ofNoChangeDir, as
// OFN_NOCHANGEDIR is set on every call, and ofOldStyleDialog, which works the other way round by
// leaving out OFN_EXPLORER.
const OptionFlag kOptionFlags[] = {
    {ofReadOnly, OFN_READONLY}, {ofOverwritePrompt, OFN_OVERWRITEPROMPT}, {ofHideReadOnly, OFN_HIDEREADONLY},
    {ofShowHelp, OFN_SHOWHELP}, {ofNoValidate, OFN_NOVALIDATE}, {ofAllowMultiSelect, OFN_ALLOWMULTISELECT},
    {ofExtensionDifferent, OFN_EXTENSIONDIFFERENT}, {ofPathMustExist, OFN_PATHMUSTEXIST},
    {ofFileMustExist, OFN_FILEMUSTEXIST}, {ofCreatePrompt, OFN_CREATEPROMPT}, {ofShareAware, OFN_SHAREAWARE},
    {ofNoReadOnlyReturn, OFN_NOREADONLYRETURN}, {ofNoTestFileCreate, OFN_NOTESTFILECREATE},
    {ofNoNetworkButton, OFN_NONETWORKBUTTON}, {ofNoLongNames, OFN_NOLONGNAMES},
    {ofNoDereferenceLinks, OFN_NODEREFERENCELINKS}, {ofEnableIncludeNotify, OFN_ENABLEINCLUDENOTIFY},
    {ofEnableSizing, OFN_ENABLESIZING}, {ofDontAddToRecent, OFN_DONTADDTORECENT},
    {ofForceShowHidden, OFN_FORCESHOWHIDDEN},
};

// "Text|*.txt|All|*.*" as the dialog takes it: pieces ended by NUL, one more NUL.
std::vector<char> FilterBuffer(const String &Filter)
{
    std::vector<char> buffer;
    // The empty buffer is a signal to DoExecute, which then passes a null filter instead of an
    // empty list.
    if (Filter.empty())
        return buffer;
    for (char c : Filter)
        buffer.push_back(c == '|' ? '\0' : c);
    // The first NUL ends the last piece, the second ends the list: "Text|*.txt" becomes Text, NUL,
    // *.txt, NUL, NUL.
    buffer.push_back('\0');
    buffer.push_back('\0');
    return buffer;
}

// The largest answer the dialog may hand back (many selected files).
constexpr size_t kMaxFileBuffer = size_t(16) * 1024 * 1024;

} // namespace

bool TOpenDialog::DoExecute(HWND ParentWnd)
{
    // A cancelled dialog must not leave the previous choice behind.
    files_->Clear();
    const bool multi = options_.Contains(ofAllowMultiSelect);
    // The first try: 65536 bytes when several files may be chosen, otherwise 1040 (four times
    // MAX_PATH). The loop below enlarges it on demand.
    size_t size = multi ? size_t(64) * 1024 : size_t(MAX_PATH) * 4;
    std::vector<char> filter = FilterBuffer(filter_);
    // A copy, so the property keeps its leading dot while the dialog gets the bare extension:
    // ".txt" is passed as "txt". It stands outside the loop because ofn points into it on each
    // pass.
    String defaultExt = defaultExt_;
    if (!defaultExt.empty() && defaultExt[0] == '.')
        defaultExt.erase(0, 1);
    for (;;) {
        std::vector<char> file(size, '\0');
        // The name goes in as the dialog's first proposal. Leaving out the last two bytes keeps at
        // least two NULs behind it, even when a long name has to be cut.
        const size_t n = std::min(fileName_.size(), size - 2);
        std::memcpy(file.data(), fileName_.data(), n);
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof(ofn);
        ofn.hwndOwner = ParentWnd;
        ofn.hInstance = GetModuleHandleA(nullptr);
        ofn.lpstrFilter = filter.empty() ? nullptr : filter.data();
        // The index counts from 1, so it is not an offset into the filter pairs. Negative values
        // are raised to 0 before the cast, which would otherwise turn them into huge numbers.
        ofn.nFilterIndex = static_cast<DWORD>(std::max(filterIndex_, 0));
        ofn.lpstrFile = file.data();
        ofn.nMaxFile = static_cast<DWORD>(size);
        ofn.lpstrInitialDir = initialDir_.empty() ? nullptr : initialDir_.c_str();
        ofn.lpstrTitle = title_.empty() ? nullptr : title_.c_str();
        ofn.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
        // The current folder never changes, whatever the options say.
        ofn.Flags = OFN_NOCHANGEDIR;
        if (!options_.Contains(ofOldStyleDialog))
            ofn.Flags |= OFN_EXPLORER;
        for (const OptionFlag &o : kOptionFlags)
            if (options_.Contains(o.option))
                ofn.Flags |= o.flag;
        // Runs once the structure is filled and before the dialog opens. When the buffer proves
        // too small the whole pass repeats, so this call, OnShow and OnClose can each happen more
        // than once in one Execute.
        PrepareDialog(ofn);
        OnShow(this);
        BOOL ok = RunDialog(&ofn);
        OnClose(this);
        if (!ok) {
            // A selection too long for the buffer: ask again with room for it.
            if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL && size < kMaxFileBuffer) {
                // For several files the size goes 64 KB, 256 KB, 1 MB, 4 MB, 16 MB. The min makes
                // the last step land exactly on kMaxFileBuffer, where the test above fails and the
                // loop ends. The buffer is made anew, so the dialog opens again with the original
                // fileName_.
                size = std::min(kMaxFileBuffer, size * 4);
                continue;
            }
            // Only files_ has changed by now: the file name, filter index and options still hold
            // what they had before the dialog.
            return false;
        }
        // The answer: "folder\0name\0name\0\0" for several files (explorer
        // style), else one full path.
        file.back() = '\0';
        // Two closing NULs are forced so that the walk below ends inside the buffer whatever the
        // dialog, or a hook in its place, has written.
        file[file.size() - 2] = '\0';
        std::vector<String> parts;
        const char *p = file.data();
        const char *end = file.data() + file.size();
        while (p < end && *p) {
            const char *stop = static_cast<const char *>(std::memchr(p, '\0', static_cast<size_t>(end - p)));
            if (!stop)
                break;
            // Each piece is copied without its NUL, and p moves to the next one; an empty piece
            // ends the list. "C:\dir", "a.txt", "b.txt" gives three parts.
            parts.emplace_back(p, stop);
            p = stop + 1;
        }
        // The first part is the folder and the rest are bare names, so the example gives
        // C:\dir\a.txt and C:\dir\b.txt. A root such as "C:\" already ends in a backslash and gets
        // no second one. A single selection, even with multi-select on, comes as one full path and
        // takes the other branch.
        if (parts.size() > 1 && multi && (ofn.Flags & OFN_EXPLORER)) {
            String folder = parts[0];
            if (!folder.empty() && folder.back() != '\\')
                folder += '\\';
            for (size_t i = 1; i < parts.size(); ++i)
                files_->Add(folder + parts[i]);
        } else if (!parts.empty()) {
            files_->Add(parts[0]);
        }
        fileName_ = files_->Count() > 0 ? files_->Strings(0) : String();
        filterIndex_ = static_cast<int>(ofn.nFilterIndex);
        // The dialog writes its final state back into Flags. Both options are set or cleared from
        // it, so after a successful run they tell what the user did and also serve as input for
        // the next run.
        if (ofn.Flags & OFN_READONLY)
            options_.Include(ofReadOnly);
        else
            options_.Exclude(ofReadOnly);
        if (ofn.Flags & OFN_EXTENSIONDIFFERENT)
            options_.Include(ofExtensionDifferent);
        else
            options_.Exclude(ofExtensionDifferent);
        return true;
    }
}

bool SelectDirectory(const String &Caption, const String &Root, String &Directory)
{
    // A cleared hook counts as a cancelled dialog, and Directory stays as it is. Otherwise
    // Directory is both the start folder and the answer.
    if (!SelectDirectoryHook)
        return false;
    return SelectDirectoryHook(ActiveOwner(), Caption, Root, Directory);
}

// ---- Message dialogs ---------------------------------------------------------------------

String MessageDlgCaption(TMsgDlgType DlgType)
{
    // Indexed by DlgType, so the order must follow TMsgDlgType. The empty last entry makes
    // MessageDlg and CreateMessageDialog fall back to the application's title.
    static const char *const captions[] = {"Warning", "Error", "Information", "Confirm", ""};
    return captions[DlgType];
}

// Shows the system's message box, which offers only fixed sets of buttons, so the request is
// mapped to a set that holds the deciding button. The tests go in order of rank: mbYes or mbNo
// wins over mbAbort or mbIgnore, then comes mbRetry, then OK. Asking for mbYes alone therefore
// shows both Yes and No. Without an Application nothing is shown and the result is 0.
int MessageDlg(const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int)
{
    static const UINT icons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION, 0};
    UINT flags = icons[DlgType];
    if (Buttons.Contains(mbYes) || Buttons.Contains(mbNo))
        flags |= Buttons.Contains(mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
    else if (Buttons.Contains(mbAbort) || Buttons.Contains(mbIgnore))
        flags |= MB_ABORTRETRYIGNORE;
    else if (Buttons.Contains(mbRetry))
        flags |= MB_RETRYCANCEL;
    else
        flags |= Buttons.Contains(mbCancel) ? MB_OKCANCEL : MB_OK;
    if (Buttons.Contains(mbHelp))
        flags |= MB_HELP;
    String caption = MessageDlgCaption(DlgType);
    if (caption.empty() && Application)
        caption = Application->Title();
    return Application ? Application->MessageBox(Msg, caption, flags) : 0;
}

TMessageForm::TMessageForm(TComponent *AOwner) : TForm(AOwner, 0)
{
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    if (Screen)
        Font()->Assign(Screen->MenuFont());
}

void TMessageForm::Paint()
{
    // Same order as the captions in MessageDlgCaption; the null entry means no icon. The position
    // 12, 12 belongs to the layout in CreateMessageDialog, which keeps that space free, so change
    // both together.
    static const LPCSTR icons[] = {IDI_WARNING, IDI_ERROR, IDI_INFORMATION, IDI_QUESTION, nullptr};
    if (icons[DlgType])
        DrawIcon(Canvas()->Handle(), 12, 12, LoadIcon(nullptr, icons[DlgType]));
    TForm::Paint();
}

TForm *CreateMessageDialog(const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    // This table and the next are indexed by TMsgDlgBtn from mbYes to mbHelp, eleven entries each.
    // A new button needs an entry in both, at its place in the enumeration.
    static const char *const captions[] = {"&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore",
                                           "&All", "N&o to All", "Yes to &All", "&Help"};
    static const TModalResult results[] = {mrYes, mrNo, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore,
                                           mrAll, mrNoToAll, mrYesToAll, mrNone};
    auto *form = new TMessageForm(Application);
    try {
        form->DlgType = DlgType;
        String caption = MessageDlgCaption(DlgType);
        if (caption.empty() && Application)
            caption = Application->Title();
        form->SetCaption(caption);
        // The left edge of the text: a margin, the icon and a gap. With a 32 pixel icon that is
        // 56; without an icon only the margin of 12 remains.
        const int iconSpace = DlgType == mtCustom ? 12 : 12 + GetSystemMetrics(SM_CXICON) + 12;
        auto *text = new TLabel(form);
        text->SetName("Message");
        text->SetParent(form);
        text->SetWordWrap(true);
        text->SetBounds(iconSpace, 14, 320, 13);
        text->SetCaption(Msg);
        text->SetAutoSize(false);
        text->SetAutoSize(true);
        const int buttonW = 75, buttonH = 25, gap = 8;
        std::vector<TButton *> buttons;
        for (int b = mbYes; b <= mbHelp; ++b) {
            if (!Buttons.Contains(static_cast<TMsgDlgBtn>(b)))
                continue;
            auto *button = new TButton(form);
            button->SetParent(form);
            button->SetCaption(captions[b]);
            button->SetModalResult(results[b]);
            // Exactly one button at most answers as Cancel: mbCancel if asked for, otherwise mbNo.
            if (b == mbCancel || (b == mbNo && !Buttons.Contains(mbCancel)))
                button->SetCancel(true);
            buttons.push_back(button);
        }
        // The buttons are made in the order of the enumeration, not that of the request, so the
        // default is the first of that order: with mbOK and mbCancel it is OK.
        if (!buttons.empty())
            buttons.front()->SetDefault(true);
        // The gap after the last button is taken off again: three buttons give 3 * 83 - 8 = 241.
        const int rowWidth = static_cast<int>(buttons.size()) * (buttonW + gap) - gap;
        // The buttons go below whichever reaches further down, the text or the icon, so a one-line
        // message does not pull them up into the icon.
        const int textBottom = std::max(text->Top() + text->Height(),
                                        DlgType == mtCustom ? 0 : 12 + GetSystemMetrics(SM_CYICON));
        const int clientW = std::max(iconSpace + text->Width() + 12, rowWidth + 24);
        const int top = textBottom + 16;
        // Centres the row. With an icon space of 56 and a label 320 wide, clientW is 388, and a
        // row of 241 starts at 73.
        int x = (clientW - rowWidth) / 2;
        for (TButton *button : buttons) {
            button->SetBounds(x, top, buttonW, buttonH);
            x += buttonW + gap;
        }
        form->SetClientWidth(clientW);
        form->SetClientHeight(top + buttonH + 12);
    } catch (...) {
        // The caller has no pointer to the form yet, so a failure halfway must free it here.
        delete form;
        throw;
    }
    return form;
}

bool InputQuery(const String &ACaption, const String &APrompt, String &Value)
{
    // The form lives only for this call, and the label, edit and buttons are made with it as
    // owner. The answer must be read from the edit before the function returns.
    std::unique_ptr<TForm> form(new TForm(Application, 0));
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetCaption(ACaption);
    auto *prompt = new TLabel(form.get());
    prompt->SetParent(form.get());
    prompt->SetBounds(8, 8, 240, 13);
    prompt->SetCaption(APrompt);
    auto *edit = new TEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(8, 28, 240, 21);
    edit->SetText(Value);
    prompt->SetFocusControl(edit);
    auto *ok = new TButton(form.get());
    ok->SetParent(form.get());
    ok->SetBounds(92, 60, 75, 25);
    ok->SetCaption("OK");
    ok->SetModalResult(mrOk);
    ok->SetDefault(true);
    auto *cancel = new TButton(form.get());
    cancel->SetParent(form.get());
    cancel->SetBounds(173, 60, 75, 25);
    cancel->SetCaption("Cancel");
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    // Fits the fixed places above with a margin of 8: 8 + 240 + 8 = 256 across, and 60 + 25 + 8 =
    // 93 down.
    form->SetClientWidth(256);
    form->SetClientHeight(93);
    // The edit, first in the tab order, takes the focus when the form shows
    // (before that it cannot: the form is not visible yet).
    if (form->ShowModal() != mrOk)
        return false;
    // Value is written only after OK, so a cancelled prompt leaves the caller's text alone.
    Value = edit->Text();
    return true;
}

// ---- Published properties ---------------------------------------------------------------

namespace {
// The names come without values, so their order has to match TOpenOption. Objects in one source
// file are initialized from top to bottom: the enumeration is registered before the Options set
// that uses it, and each dialog class before the one derived from it.
const auto enumOpenOption = RegisterEnum<TOpenOption>(
    "TOpenOption",
    {"ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp", "ofNoValidate",
     "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist", "ofCreatePrompt",
     "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton", "ofNoLongNames",
     "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing",
     "ofDontAddToRecent", "ofForceShowHidden"});

const auto registeredCommonDialog = RegisterClassInfo<TCommonDialog, TComponent>("TCommonDialog")
    .Bool("Ctl3D", &TCommonDialog::Ctl3D, &TCommonDialog::SetCtl3D, true)
    .Int("HelpContext", &TCommonDialog::HelpContext, &TCommonDialog::SetHelpContext, 0)
    .Event("OnClose", &TCommonDialog::OnClose)
    .Event("OnShow", &TCommonDialog::OnShow);

const auto registeredOpenDialog = RegisterClassInfo<TOpenDialog, TCommonDialog>("TOpenDialog")
    .String("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt)
    .String("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName)
    .String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter)
    .Int("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex, 1)
    .String("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir)
    .Set("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions, TOpenOptions{ofHideReadOnly, ofEnableSizing})
    .String("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle)
    .Object("HistoryList", &TOpenDialog::HistoryList, &TOpenDialog::SetHistoryList)
    .Event("OnCanClose", &TOpenDialog::OnCanClose)
    .Event("OnFolderChange", &TOpenDialog::OnFolderChange)
    .Event("OnSelectionChange", &TOpenDialog::OnSelectionChange)
    .Event("OnTypeChange", &TOpenDialog::OnTypeChange);

// Adds no properties of its own; TOpenDialog is named as the base class.
const auto registeredSaveDialog = RegisterClassInfo<TSaveDialog, TOpenDialog>("TSaveDialog");
} // namespace
