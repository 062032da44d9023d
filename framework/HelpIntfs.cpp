/*
 * Routes help requests to registered viewers and supplies a built-in one that calls WinHelpA. The
 * manager is created on first use and registers the built-in viewer before any other, so that
 * viewer is asked first. A request that carries a file name stores it in the manager, then asks
 * the viewers in registration order; the WinHelp viewer reads the name back through its manager
 * pointer. Shutting down empties the viewer list but keeps the manager object.
 */
#include "HelpIntfs.h"
#include <algorithm>
#include <memory>
#include <vector>
#include "Forms.h"

IWinHelpTester *WinHelpTester = nullptr;
std::function<HWND(HWND, const char *, UINT, DWORD_PTR)> HtmlHelpHook;

HWND CallHtmlHelp(THtmlHelpA Entry, HWND Caller, const char *File, UINT Command, DWORD_PTR Data)
{
    // The hook wins even when Entry is null; with neither, the result is null.
    if (HtmlHelpHook)
        return HtmlHelpHook(Caller, File, Command, Data);
    return Entry ? Entry(Caller, File, Command, Data) : nullptr;
}

namespace {

bool EndsWithNoCase(const String &s, const char *tail)
{
    const size_t n = std::strlen(tail);
    // The length test comes first because the pointer arithmetic would otherwise start before the
    // text. For "GUIDE.HLP" and ".hlp" the sizes are 9 and 4, so the comparison starts at offset 5
    // and matches.
    return s.size() >= n && _stricmp(s.c_str() + s.size() - n, tail) == 0;
}

// The framework's own viewer: WinHelp files through WinHelpA.
class TWinHelpViewer : public ICustomHelpViewer, public IExtendedHelpViewer {
public:
    String GetViewerName() override { return "WinHelp"; }
    int UnderstandsKeyword(const String &HelpString) override
    {
        const String file = HelpFile();
        if (WinHelpTester)
            return WinHelpTester->CanShowALink(HelpString, file) ? 1 : 0;
        // Without a tester the keyword itself is not looked up: any keyword counts as one match as
        // long as the current file ends in ".hlp".
        return IsHlp(file) ? 1 : 0;
    }
    TStringList *GetHelpStrings(const String &HelpString) override
    {
        if (WinHelpTester)
            return WinHelpTester->GetHelpStrings(HelpString);
        auto *list = new TStringList();
        // The viewer name prefix lets a selector show who offers the entry; ShowHelp strips it
        // again.
        list->Add(GetViewerName() + ": " + HelpString);
        return list;
    }
    bool CanShowTableOfContents() override { return IsHlp(HelpFile()); }
    void ShowTableOfContents() override { Call(HELP_CONTENTS, 0); }
    void ShowHelp(const String &HelpString) override
    {
        // Takes back an entry built by GetHelpStrings: "WinHelp: Open file" is cut after the colon
        // to " Open file", then loses its leading blank. Text without a colon is kept whole, and
        // text of blanks only becomes empty.
        String keyword = HelpString;
        const size_t colon = keyword.find(':');
        if (colon != String::npos)
            keyword = keyword.substr(colon + 1);
        keyword.erase(0, keyword.find_first_not_of(' '));
        Call(HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(keyword.c_str()));
    }
    void NotifyID(int ViewerID) override { id_ = ViewerID; }
    void SoftShutDown() override
    {
        // HELP_QUIT is sent only if Call reached WinHelpA since the last shutdown, so a second
        // shutdown does nothing.
        if (used_)
            WinHelpA(Handle(), nullptr, HELP_QUIT, 0);
        used_ = false;
    }
    void ShutDown() override { SoftShutDown(); }

    bool UnderstandsTopic(const String &Topic) override
    {
        const String file = HelpFile();
        return WinHelpTester ? WinHelpTester->CanShowTopic(Topic, file) : IsHlp(file);
    }
    void DisplayTopic(const String &Topic) override
    {
        // Builds a WinHelp macro: topic "Intro" gives JumpID("","Intro"). The string is a local
        // variable because its buffer must outlive the call that receives its address.
        const String command = "JumpID(\"\",\"" + Topic + "\")";
        Call(HELP_COMMAND, reinterpret_cast<ULONG_PTR>(command.c_str()));
    }
    bool UnderstandsContext(int ContextID, const String &HelpFileName) override
    {
        // Judges the name passed in, without the tester's default that HelpFile would substitute
        // for an empty one.
        return WinHelpTester ? WinHelpTester->CanShowContext(ContextID, HelpFileName) : IsHlp(HelpFileName);
    }
    void DisplayHelpByContext(int ContextID, const String &) override
    {
        // The file name parameter is not needed: ShowContextHelp has already stored it in the
        // manager, where Call finds it through HelpFile.
        Call(HELP_CONTEXT, static_cast<ULONG_PTR>(ContextID));
    }

    // Set by Manager() before registration. While it is null, the file name can come only from the
    // tester and the window handle is null.
    IHelpManager *manager = nullptr;

private:
    static bool IsHlp(const String &file) { return EndsWithNoCase(file, ".hlp"); }
    String HelpFile()
    {
        String file = manager ? manager->GetHelpFile() : String();
        if (file.empty() && WinHelpTester)
            file = WinHelpTester->GetDefaultHelpFile();
        return file;
    }
    HWND Handle() { return manager ? manager->GetHandle() : nullptr; }
    void Call(UINT command, ULONG_PTR data)
    {
        // With no file from either the manager or the tester, the request is dropped and used_
        // stays as it was.
        const String file = HelpFile();
        if (file.empty())
            return;
        used_ = true;
        WinHelpA(Handle(), file.c_str(), command, data);
    }
    int id_ = 0;
    bool used_ = false;
};

class THelpManager : public IHelpSystem, public IHelpManager {
public:
    struct Entry {
        int id;
        ICustomHelpViewer *viewer;
    };

    int Register(ICustomHelpViewer *viewer)
    {
        // Numbers start at 1 and are not reused, which leaves 0 free as RegisterViewer's result
        // for a null viewer.
        const int id = ++lastId_;
        viewers_.push_back({id, viewer});
        // The entry is already in the list here, so a viewer may call Release with this number
        // from within NotifyID.
        viewer->NotifyID(id);
        return id;
    }

    // -- IHelpManager
    HWND GetHandle() override { return Application ? Application->Handle() : nullptr; }
    String GetHelpFile() override { return helpFile_; }
    void Release(int ViewerID) override
    {
        // A number that is not in the list changes nothing.
        viewers_.erase(std::remove_if(viewers_.begin(), viewers_.end(),
                                      [ViewerID](const Entry &e) { return e.id == ViewerID; }),
                       viewers_.end());
    }

    // -- IHelpSystem
    void ShowHelp(const String &HelpKeyword, const String &HelpFileName) override
    {
        // Stored before any viewer is asked, because a viewer may read it through GetHelpFile
        // while deciding.
        helpFile_ = HelpFileName;
        // Every viewer's strings for the keyword, each remembering its viewer.
        TStringList strings;
        // Runs parallel to strings: owners[i] is the viewer that supplied entry i. If one viewer
        // offers two strings and the next offers one, index 2 leads to the second viewer.
        std::vector<ICustomHelpViewer *> owners;
        for (const Entry &e : Snapshot()) {
            if (e.viewer->UnderstandsKeyword(HelpKeyword) <= 0)
                continue;
            // The list belongs to the caller, so it is freed at the end of each pass; a null list
            // counts as no strings.
            std::unique_ptr<TStringList> list(e.viewer->GetHelpStrings(HelpKeyword));
            if (!list)
                continue;
            for (int i = 0; i < list->Count(); ++i) {
                strings.Add(list->Strings(i));
                owners.push_back(e.viewer);
            }
        }
        if (strings.Count() == 0)
            throw EHelpSystemException("No help found for " + HelpKeyword);
        // A single entry, or no selector, means the first entry is shown without asking.
        int index = 0;
        if (strings.Count() > 1 && selector_)
            index = selector_->SelectKeyword(&strings);
        // An index outside the list, such as -1, ends the request quietly; only a keyword with no
        // strings at all raises the exception.
        if (index < 0 || index >= strings.Count())
            return;
        owners[static_cast<size_t>(index)]->ShowHelp(strings.Strings(index));
    }

    void ShowContextHelp(int ContextID, const String &HelpFileName) override
    {
        helpFile_ = HelpFileName;
        // The first viewer that accepts takes the request. The two viewer interfaces are unrelated
        // types, so dynamic_cast finds those that implement both and the others are passed over.
        // If none accepts, nothing happens and no exception is raised.
        for (const Entry &e : Snapshot())
            if (auto *ext = dynamic_cast<IExtendedHelpViewer *>(e.viewer))
                if (ext->UnderstandsContext(ContextID, HelpFileName)) {
                    ext->DisplayHelpByContext(ContextID, HelpFileName);
                    return;
                }
    }

    void ShowTableOfContents() override
    {
        // able and names grow together, so the selector's index into the names also picks the
        // viewer. No file name is passed in; viewers see the one stored last.
        std::vector<ICustomHelpViewer *> able;
        TStringList names;
        for (const Entry &e : Snapshot())
            if (e.viewer->CanShowTableOfContents()) {
                able.push_back(e.viewer);
                names.Add(e.viewer->GetViewerName());
            }
        if (able.empty())
            return;
        int index = 0;
        if (able.size() > 1 && selector_)
            index = selector_->TableOfContents(&names);
        if (index < 0 || index >= static_cast<int>(able.size()))
            return;
        able[static_cast<size_t>(index)]->ShowTableOfContents();
    }

    void ShowTopicHelp(const String &Topic, const String &HelpFileName) override
    {
        helpFile_ = HelpFileName;
        for (const Entry &e : Snapshot())
            if (auto *ext = dynamic_cast<IExtendedHelpViewer *>(e.viewer))
                if (ext->UnderstandsTopic(Topic)) {
                    ext->DisplayTopic(Topic);
                    return;
                }
    }

    void AssignHelpSelector(IHelpSelector *Selector) override { selector_ = Selector; }

    bool Hook(std::intptr_t, const String &HelpFile, Word Command, std::intptr_t Data) override
    {
        switch (Command) {
        case HELP_CONTEXT:
        case HELP_CONTEXTPOPUP:
            ShowContextHelp(static_cast<int>(Data), HelpFile);
            return true;
        case HELP_CONTENTS:
        case HELP_FINDER:
            // ShowTableOfContents takes no file name, so it has to be stored here first.
            helpFile_ = HelpFile;
            ShowTableOfContents();
            return true;
        case HELP_KEY:
        case HELP_PARTIALKEY:
            // For these two commands Data must be the address of zero-terminated text.
            ShowHelp(reinterpret_cast<const char *>(Data), HelpFile);
            return true;
        default:
            return false;
        }
    }

    void ShutDownAll()
    {
        // The list is moved aside and emptied first, so a viewer that calls Release from its
        // ShutDown cannot disturb the loop.
        std::vector<Entry> list = viewers_;
        viewers_.clear();
        for (const Entry &e : list)
            e.viewer->ShutDown();
        selector_ = nullptr;
    }

    bool HasViewers() const { return !viewers_.empty(); }

private:
    // A copy: a viewer may release itself while it is asked.
    std::vector<Entry> Snapshot() const { return viewers_; }

    std::vector<Entry> viewers_;
    IHelpSelector *selector_ = nullptr;
    String helpFile_;
    int lastId_ = 0;
};

// Returns a reference to the pointer, so Manager() can fill it in while ShutDownHelpSystem can
// look at it without creating a manager.
THelpManager *&ManagerInstance()
{
    static THelpManager *manager = nullptr;
    return manager;
}

TWinHelpViewer *&WinHelpViewerInstance()
{
    static TWinHelpViewer *viewer = nullptr;
    return viewer;
}

THelpManager *Manager()
{
    THelpManager *&manager = ManagerInstance();
    if (!manager) {
        manager = new THelpManager();
        // The framework's WinHelp viewer comes first, as it always has.
        TWinHelpViewer *&winHelp = WinHelpViewerInstance();
        winHelp = new TWinHelpViewer();
        winHelp->manager = manager;
        manager->Register(winHelp);
    }
    return manager;
}

} // namespace

int RegisterViewer(ICustomHelpViewer *NewViewer, IHelpManager *&Manager)
{
    // The parameter named Manager hides the function, hence the leading scope operator.
    THelpManager *m = ::Manager();
    // Filled in before the null test, so a caller can pass a null viewer just to obtain the
    // manager.
    Manager = m;
    if (!NewViewer)
        return 0;
    return m->Register(NewViewer);
}

IHelpSystem *GetHelpSystem() { return Manager(); }

void ShutDownHelpSystem()
{
    // Asks ManagerInstance rather than Manager(), so shutting down an unused help system does not
    // create one.
    if (THelpManager *m = ManagerInstance())
        m->ShutDownAll();
}
