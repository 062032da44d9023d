// HelpIntfs: the help manager and the interfaces of help viewers.
//
// Viewers register with the help system and get the help manager back. A
// request (a context number, a keyword, a topic, the table of contents) goes
// to the first registered viewer that understands it; where several viewers
// offer help strings for a keyword, or several can show a table of contents,
// the help selector picks one. The framework registers a WinHelp viewer of
// its own first; a WinHelp tester decides what it accepts.
//
// Viewers and selectors are owned by whoever registers them: they stay alive
// until they release their viewer number (IHelpManager::Release) or until
// ShutDownHelpSystem.
#pragma once
#include <windows.h>
#include <functional>
#include "Classes.h"
#include "Messages.h"

class TStringList;

class ICustomHelpViewer {
public:
    virtual ~ICustomHelpViewer() = default;
    virtual String GetViewerName() = 0;
    // The number of help strings the viewer has for the keyword.
    virtual int UnderstandsKeyword(const String &HelpString) = 0;
    // A new list (the caller frees it) of the viewer's help strings for it.
    virtual TStringList *GetHelpStrings(const String &HelpString) = 0;
    virtual bool CanShowTableOfContents() = 0;
    virtual void ShowTableOfContents() = 0;
    virtual void ShowHelp(const String &HelpString) = 0;
    virtual void NotifyID(int ViewerID) = 0;
    virtual void SoftShutDown() = 0;
    virtual void ShutDown() = 0;
};

class IExtendedHelpViewer {
public:
    virtual ~IExtendedHelpViewer() = default;
    virtual bool UnderstandsTopic(const String &Topic) = 0;
    virtual void DisplayTopic(const String &Topic) = 0;
    virtual bool UnderstandsContext(int ContextID, const String &HelpFileName) = 0;
    virtual void DisplayHelpByContext(int ContextID, const String &HelpFileName) = 0;
};

class IHelpSelector {
public:
    virtual ~IHelpSelector() = default;
    // The index of the chosen entry ("viewer name: keyword" lines).
    virtual int SelectKeyword(TStrings *Keywords) = 0;
    // The index of the chosen viewer name.
    virtual int TableOfContents(TStrings *Contents) = 0;
};

class IHelpManager {
public:
    virtual ~IHelpManager() = default;
    // The window help windows belong to (the application's).
    virtual HWND GetHandle() = 0;
    // The help file of the request under way.
    virtual String GetHelpFile() = 0;
    // The viewer leaves the help system.
    virtual void Release(int ViewerID) = 0;
};

class IHelpSystem {
public:
    virtual ~IHelpSystem() = default;
    virtual void ShowHelp(const String &HelpKeyword, const String &HelpFileName) = 0;
    virtual void ShowContextHelp(int ContextID, const String &HelpFileName) = 0;
    virtual void ShowTableOfContents() = 0;
    virtual void ShowTopicHelp(const String &Topic, const String &HelpFileName) = 0;
    virtual void AssignHelpSelector(IHelpSelector *Selector) = 0;
    // True when some viewer handles the request.
    virtual bool Hook(std::intptr_t Handle, const String &HelpFile, Word Command, std::intptr_t Data) = 0;
};

// Adds a viewer (not owned) and returns its number; Manager receives the help
// manager the viewer talks back to.
int RegisterViewer(ICustomHelpViewer *NewViewer, IHelpManager *&Manager);
// The help system (made on first use).
IHelpSystem *GetHelpSystem();
// Tells every viewer to shut down and forgets them all.
void ShutDownHelpSystem();

DECLARE_EXCEPTION(EHelpSystemException, Exception);

// ---- WinHelp --------------------------------------------------------------------------

// What the framework's WinHelp viewer may show. Without a tester it accepts
// ".hlp" files only.
class IWinHelpTester {
public:
    virtual ~IWinHelpTester() = default;
    virtual bool CanShowALink(const String &ALink, const String &FileName) = 0;
    virtual bool CanShowTopic(const String &Topic, const String &FileName) = 0;
    virtual bool CanShowContext(int Context, const String &FileName) = 0;
    virtual TStringList *GetHelpStrings(const String &ALink) = 0;
    virtual String GetHelpPath() = 0;
    virtual String GetDefaultHelpFile() = 0;
};

// The tester of the WinHelp viewer (not owned; nullptr: none).
extern IWinHelpTester *WinHelpTester;

// ---- HTML Help -------------------------------------------------------------------------

using THtmlHelpA = HWND(WINAPI *)(HWND Caller, LPCSTR File, UINT Command, DWORD_PTR Data);

// HTML Help goes through this hook when it is set: tests set it so no help
// window opens; the program leaves it empty.
extern std::function<HWND(HWND Caller, const char *File, UINT Command, DWORD_PTR Data)> HtmlHelpHook;
// Calls HtmlHelpHook when set, else Entry (nothing happens without one).
HWND CallHtmlHelp(THtmlHelpA Entry, HWND Caller, const char *File, UINT Command, DWORD_PTR Data);
