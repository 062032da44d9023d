// StoHtmlHelp: an HTML Help viewer for the framework's help manager. The
// program's help file is a compiled HTML Help file (".chm"); this viewer shows
// it through HtmlHelpA of HHCtrl.ocx, loaded at run time, and keeps the
// framework's WinHelp viewer from taking requests for it.
#pragma once
#include <windows.h>

#include <vector>

#include "HelpIntfs.h"
#include "System.h"

// The text rules of the viewer, free of any window or library.
namespace StoHtmlHelpRules {
// True when Name has a "." and the text from its last "." on is ".chm",
// ignoring case.
bool IsChmFile(const String &Name);
// Topic with DefaultExtension appended unless its extension is ".htm" or
// ".html" (any case).
String TopicFileName(const String &Topic, const String &DefaultExtension);
// The keyword of a help string: the text after its first ":", trimmed.
String KeywordOf(const String &HelpString);
// The index of the first entry whose text before its first ":" (the whole
// entry when it has none) equals ViewerName; 0 when none does.
int SelectKeyword(const std::vector<String> &Keywords, const String &ViewerName);
// The index of ViewerName in Names, -1 when absent.
int TableOfContents(const std::vector<String> &Names, const String &ViewerName);
// The help file to show: the manager's, else the application's; a name that
// is not rooted at a drive, a root folder or a server is taken relative to
// ProgramFolder (with its trailing "\"), not to the current folder.
String HelpFileName(const String &ManagerFile, const String &ApplicationFile,
                    const String &ProgramFolder);
} // namespace StoHtmlHelpRules

// HTML Help commands (values of the HTML Help API).
enum : UINT {
    HH_DISPLAY_TOPIC = 0x0000,
    HH_DISPLAY_TOC = 0x0001,
    HH_DISPLAY_INDEX = 0x0002,
    HH_HELP_CONTEXT = 0x000F,
    HH_CLOSE_ALL = 0x0012,
    HH_GET_LAST_ERROR = 0x0014,
};

// The viewer the help manager asks about ".chm" help files. It shows them
// through HtmlHelpA of HHCtrl.ocx; without that library every request does
// nothing.
class TStoHtmlHelpViewer : public TObject,
                           public ICustomHelpViewer,
                           public IExtendedHelpViewer,
                           public IHelpSelector {
public:
    DECLARE_CLASSNAME(TStoHtmlHelpViewer)
    TStoHtmlHelpViewer();
    ~TStoHtmlHelpViewer() override;

    // ICustomHelpViewer
    String GetViewerName() override;
    int UnderstandsKeyword(const String &HelpString) override;
    TStringList *GetHelpStrings(const String &HelpString) override;
    bool CanShowTableOfContents() override;
    void ShowTableOfContents() override;
    void ShowHelp(const String &HelpString) override;
    void NotifyID(int ViewerID) override;
    void SoftShutDown() override;
    void ShutDown() override;
    // IExtendedHelpViewer
    bool UnderstandsTopic(const String &Topic) override;
    void DisplayTopic(const String &Topic) override;
    bool UnderstandsContext(int ContextID, const String &HelpFileName) override;
    void DisplayHelpByContext(int ContextID, const String &HelpFileName) override;
    // IHelpSelector
    int SelectKeyword(TStrings *Keywords) override;
    int TableOfContents(TStrings *Contents) override;

    String GetHelpFileName();
    bool IsChmFile(const String &Name) const;
    void CallHtmlHelp(const String &HelpFile, UINT Command, DWORD_PTR Data);
    // Leaves the help manager (unit shutdown).
    void InternalShutdown();

    int ViewerID() const { return viewerID_; }
    // The help manager given at registration; nullptr after shutdown.
    IHelpManager *&HelpManager() { return helpManager_; }
    // HtmlHelpA of HHCtrl.ocx, nullptr when the library or entry is missing.
    THtmlHelpA HtmlHelpEntry() const { return htmlHelp_; }
    void SetHtmlHelpEntry(THtmlHelpA Entry) { htmlHelp_ = Entry; }

private:
    int viewerID_ = 0;
    String viewerName_;
    THtmlHelpA htmlHelp_ = nullptr;
    HMODULE library_ = nullptr;
    IHelpManager *helpManager_ = nullptr;
    String defaultExtension_;
};

// Tells the framework's WinHelp viewer to leave every request alone, so that
// requests for the help file reach the HTML Help viewer.
class TStoWinHelpTester : public TObject, public IWinHelpTester {
public:
    DECLARE_CLASSNAME(TStoWinHelpTester)
    bool CanShowALink(const String &ALink, const String &FileName) override;
    bool CanShowTopic(const String &Topic, const String &FileName) override;
    bool CanShowContext(int Context, const String &FileName) override;
    TStringList *GetHelpStrings(const String &ALink) override;
    String GetHelpPath() override;
    String GetDefaultHelpFile() override;
};

// The one viewer, registered when the unit starts; nullptr once it is gone.
TStoHtmlHelpViewer *HtmlHelpViewer();
// The unit's start-up and shutdown, each run once (the program runs them
// around its whole life).
void StoHtmlHelpInitialization();
void StoHtmlHelpFinalization();
