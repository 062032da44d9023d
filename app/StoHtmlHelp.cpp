/*
 * Answers the framework's help requests by showing a compiled HTML Help file through a function
 * looked up in HHCtrl.ocx at run time. Free functions hold the text rules. The viewer's display
 * methods resolve the help file afresh, give up unless it ends in ".chm", and pass a command to
 * the member CallHtmlHelp, which does nothing without the library. Start-up registers one viewer
 * and installs the WinHelp tester. Shutdown undoes both, and calls to the two must be paired
 * because a shared counter decides which of them act.
 */
#include "StoHtmlHelp.h"

#include <cctype>
#include <memory>

#include "Convert.h" // GetProgramFolder
#include "Forms.h"
#include "SysUtils.h"

namespace StoHtmlHelpRules {

namespace {
String Lower(String s)
{
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // signed char gives for bytes above 127.
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

String Trim(const String &s)
{
    String::size_type first = s.find_first_not_of(" \t\r\n");
    if (first == String::npos)
        return String();
    String::size_type last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// The extension of a file name: from the last "." that follows the last
// folder or drive separator.
String Extension(const String &Name)
{
    String::size_type dot = Name.rfind('.');
    String::size_type sep = Name.find_last_of("\\/:");
    // A dot before the last separator belongs to a folder, so "v1.2\intro" has no extension.
    if (dot == String::npos || (sep != String::npos && sep > dot))
        return String();
    return Name.substr(dot);
}
} // namespace

bool IsChmFile(const String &Name)
{
    // No separator check is needed here: in "a.chm\readme" the text from the last dot is
    // ".chm\readme", which does not match.
    String::size_type dot = Name.rfind('.');
    return dot != String::npos && Lower(Name.substr(dot)) == ".chm";
}

String TopicFileName(const String &Topic, const String &DefaultExtension)
{
    // Only the copy used for comparing is lowered, so "Intro.HTML" comes back unchanged. Any other
    // extension counts as part of the name: with ".htm" as the default, "v1.2" becomes "v1.2.htm".
    String ext = Lower(Extension(Topic));
    return ext == ".htm" || ext == ".html" ? Topic : Topic + DefaultExtension;
}

String KeywordOf(const String &HelpString)
{
    String::size_type colon = HelpString.find(':');
    // Only the first colon separates, so "StoHtmlHelp: a: b" gives "a: b".
    return Trim(colon == String::npos ? HelpString : HelpString.substr(colon + 1));
}

int SelectKeyword(const std::vector<String> &Keywords, const String &ViewerName)
{
    for (size_t i = 0; i < Keywords.size(); ++i) {
        const String &entry = Keywords[i];
        // Without a colon, find gives npos and substr takes the whole entry. The comparison is
        // case-sensitive.
        if (entry.substr(0, entry.find(':')) == ViewerName)
            return static_cast<int>(i);
    }
    return 0;
}

int TableOfContents(const std::vector<String> &Names, const String &ViewerName)
{
    for (size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == ViewerName)
            return static_cast<int>(i);
    return -1;
}

String HelpFileName(const String &ManagerFile, const String &ApplicationFile,
                    const String &ProgramFolder)
{
    const String name = ManagerFile.empty() ? ApplicationFile : ManagerFile;
    // A name from a drive, a root or a server stands as it is. Any other --
    // "qelmo.chm" or ".\qelmo.chm" -- belongs beside the program, wherever the
    // program was started from (a shortcut's "Start in", a console elsewhere).
    const bool rooted = !name.empty() && (name[0] == '\\' || name[0] == '/' || (name.size() > 1 && name[1] == ':'));
    // The drive test looks only at the second character, so "C:qelmo.chm" also counts as rooted
    // and is returned unexpanded.
    if (name.empty() || rooted || ProgramFolder.empty())
        return name;
    // The two parts are joined with no separator added. Expanding also folds dot segments:
    // "C:\App\" and ".\qelmo.chm" give "C:\App\qelmo.chm".
    return ExpandFileName(ProgramFolder + name);
}

} // namespace StoHtmlHelpRules

// ---- The viewer ---------------------------------------------------------------

namespace {
TStoHtmlHelpViewer *Viewer = nullptr;
std::unique_ptr<TStoWinHelpTester> Tester;
// Start-ups not yet matched by a shutdown; the viewer and the tester exist from the first start-up
// to the last shutdown.
int StartCount = 0;
} // namespace

TStoHtmlHelpViewer *HtmlHelpViewer() { return Viewer; }

TStoHtmlHelpViewer::TStoHtmlHelpViewer() : viewerName_("StoHtmlHelp"), defaultExtension_(".htm")
{
    library_ = LoadLibraryA("HHCtrl.ocx");
    if (library_)
        htmlHelp_ = reinterpret_cast<THtmlHelpA>(
            reinterpret_cast<void *>(GetProcAddress(library_, "HtmlHelpA")));
}

TStoHtmlHelpViewer::~TStoHtmlHelpViewer()
{
    // Keeps HtmlHelpViewer() from handing out a destroyed object.
    if (Viewer == this)
        Viewer = nullptr;
    // The entry point lies inside the library, so it is dropped before the library is freed.
    htmlHelp_ = nullptr;
    if (library_)
        FreeLibrary(library_);
}

String TStoHtmlHelpViewer::GetViewerName() { return viewerName_; }

void TStoHtmlHelpViewer::NotifyID(int ViewerID) { viewerID_ = ViewerID; }

String TStoHtmlHelpViewer::GetHelpFileName()
{
    String managerFile = helpManager_ ? helpManager_->GetHelpFile() : String();
    String applicationFile = Application ? Application->CurrentHelpFile() : String();
    return StoHtmlHelpRules::HelpFileName(managerFile, applicationFile, GetProgramFolder());
}

bool TStoHtmlHelpViewer::IsChmFile(const String &Name) const
{
    return StoHtmlHelpRules::IsChmFile(Name);
}

int TStoHtmlHelpViewer::UnderstandsKeyword(const String &)
{
    // The keyword itself is not looked up; 1 only says that the current help file is one this
    // viewer can show.
    return IsChmFile(GetHelpFileName()) ? 1 : 0;
}

bool TStoHtmlHelpViewer::UnderstandsTopic(const String &) { return IsChmFile(GetHelpFileName()); }

bool TStoHtmlHelpViewer::UnderstandsContext(int, const String &HelpFileName)
{
    return IsChmFile(HelpFileName);
}

bool TStoHtmlHelpViewer::CanShowTableOfContents() { return true; }

TStringList *TStoHtmlHelpViewer::GetHelpStrings(const String &HelpString)
{
    auto *list = new TStringList();
    // The viewer's name in front is what SelectKeyword later matches and KeywordOf strips off
    // again. The list is not kept here, so it passes to the caller.
    list->Add(viewerName_ + ": " + HelpString);
    return list;
}

void TStoHtmlHelpViewer::ShowHelp(const String &HelpString)
{
    String file = GetHelpFileName();
    if (!IsChmFile(file))
        return;
    // Held in a local because only a pointer to its characters is passed on, and they must outlive
    // the call.
    String keyword = StoHtmlHelpRules::KeywordOf(HelpString);
    CallHtmlHelp(file, HH_DISPLAY_INDEX, reinterpret_cast<DWORD_PTR>(keyword.c_str()));
}

void TStoHtmlHelpViewer::ShowTableOfContents()
{
    String file = GetHelpFileName();
    if (IsChmFile(file))
        CallHtmlHelp(file, HH_DISPLAY_TOC, 0);
}

void TStoHtmlHelpViewer::DisplayTopic(const String &Topic)
{
    String file = GetHelpFileName();
    if (!IsChmFile(file))
        return;
    // HTML Help addresses a page inside the file as "file::/page", for example
    // "C:\App\qelmo.chm::/intro.htm".
    CallHtmlHelp(file + "::/" + StoHtmlHelpRules::TopicFileName(Topic, defaultExtension_),
                 HH_DISPLAY_TOPIC, 0);
}

void TStoHtmlHelpViewer::DisplayHelpByContext(int ContextID, const String &)
{
    String file = GetHelpFileName();
    if (IsChmFile(file))
        CallHtmlHelp(file, HH_HELP_CONTEXT, static_cast<DWORD_PTR>(ContextID));
}

void TStoHtmlHelpViewer::SoftShutDown() { CallHtmlHelp(String(), HH_CLOSE_ALL, 0); }

void TStoHtmlHelpViewer::ShutDown()
{
    SoftShutDown();
    // With the pointer cleared, a later InternalShutdown does not call Release on the manager.
    helpManager_ = nullptr;
}

void TStoHtmlHelpViewer::InternalShutdown()
{
    if (helpManager_) {
        // The manager knows this viewer by the number it gave through NotifyID.
        helpManager_->Release(viewerID_);
        helpManager_ = nullptr;
    }
}

int TStoHtmlHelpViewer::SelectKeyword(TStrings *Keywords)
{
    std::vector<String> entries;
    // A null list is treated as an empty one, which makes the answer 0; TableOfContents below
    // answers -1 in that case.
    for (int i = 0; Keywords && i < Keywords->Count(); ++i)
        entries.push_back(Keywords->Strings(i));
    return StoHtmlHelpRules::SelectKeyword(entries, viewerName_);
}

int TStoHtmlHelpViewer::TableOfContents(TStrings *Contents)
{
    std::vector<String> names;
    for (int i = 0; Contents && i < Contents->Count(); ++i)
        names.push_back(Contents->Strings(i));
    return StoHtmlHelpRules::TableOfContents(names, viewerName_);
}

void TStoHtmlHelpViewer::CallHtmlHelp(const String &HelpFile, UINT Command, DWORD_PTR Data)
{
    if (!htmlHelp_)
        return;
    // Closing concerns all help windows, so it passes neither owner nor file. The other commands
    // use the manager's window as owner, or none once the manager is gone. The leading "::" is
    // required, since the plain name would find this member instead of the global function.
    switch (Command) {
    case HH_CLOSE_ALL:
        ::CallHtmlHelp(htmlHelp_, nullptr, nullptr, HH_CLOSE_ALL, Data);
        break;
    case HH_GET_LAST_ERROR:
        break;
    default:
        ::CallHtmlHelp(htmlHelp_, helpManager_ ? helpManager_->GetHandle() : nullptr,
                       HelpFile.c_str(), Command, Data);
        break;
    }
}

// ---- The WinHelp tester ----------------------------------------------------------

bool TStoWinHelpTester::CanShowALink(const String &, const String &) { return false; }
bool TStoWinHelpTester::CanShowTopic(const String &, const String &) { return false; }
bool TStoWinHelpTester::CanShowContext(int, const String &) { return false; }
String TStoWinHelpTester::GetHelpPath() { return String(); }
String TStoWinHelpTester::GetDefaultHelpFile() { return String(); }

TStringList *TStoWinHelpTester::GetHelpStrings(const String &ALink)
{
    auto *list = new TStringList();
    list->Add(": " + ALink);
    return list;
}

// ---- Unit start-up and shutdown -----------------------------------------------------

void StoHtmlHelpInitialization()
{
    if (StartCount++ != 0)
        return;
    Viewer = new TStoHtmlHelpViewer();
    // HelpManager() returns a reference to the viewer's own field, so registration can store the
    // manager there.
    RegisterViewer(Viewer, Viewer->HelpManager());
    GetHelpSystem()->AssignHelpSelector(Viewer);
    Tester = std::make_unique<TStoWinHelpTester>();
    WinHelpTester = Tester.get();
}

void StoHtmlHelpFinalization()
{
    // Two start-ups need two shutdowns; only the one that brings the count back to zero goes on.
    if (--StartCount != 0)
        return;
    if (Viewer) {
        // The viewer leaves the manager and stops being the selector before it is deleted, so
        // neither is left holding a dead pointer. Its destructor then resets Viewer.
        Viewer->InternalShutdown();
        if (auto *system = GetHelpSystem())
            system->AssignHelpSelector(nullptr);
        delete Viewer;
    }
    // A tester that someone else has installed since stays in place. The comparison must come
    // before the reset, which destroys ours.
    if (WinHelpTester == Tester.get())
        WinHelpTester = nullptr;
    Tester.reset();
}
