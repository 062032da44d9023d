// ekDials: the thread's CBT hook that skins the windows without a skin
// provider of their own: framework forms created without one, the system's
// dialog windows and popup-menu windows. The default skin manager installs it
// while its skin is applied and removes it with the skin (through DialogHook
// of sSkinManager, which this unit sets).
//
// The hook passes every event on unchanged for now; what it does with the
// windows it sees builds on the skin provider and the window wrappers.
#pragma once
#include <windows.h>
#include <memory>
#include <vector>
#include "Classes.h"
#include "sSkinManager.h"

class TekMnuWnd;

// What the hook made to skin one window. While it lives it has a slot in
// ekSupportedList; when it goes away its slot is set to nullptr.
class TekProvider : public TComponent {
public:
    DECLARE_CLASSNAME(TekProvider)
    explicit TekProvider(TComponent *AOwner);
    ~TekProvider() override;
};

// The hook; nullptr while it is not installed.
extern HHOOK HookCallback;
// Every provider the hook made; nullptr while the hook is not installed. A
// slot whose provider went away holds nullptr.
extern std::unique_ptr<std::vector<TekProvider *>> ekSupportedList;
// The popup-menu wrappers the hook made; each frees itself with its window,
// the array only forgets them.
extern std::vector<TekMnuWnd *> MnuArray;

// The hook procedure: passes every event on to the next hook and returns its
// answer, so no window is ever held back.
LRESULT CALLBACK SkinHookCBT(int Code, WPARAM WParam, LPARAM LParam);
// Forgets the popup-menu wrappers (they are not freed here).
void ClearMnuArray();

// Has the default skin manager install this hook. Each unit that includes
// this header sets it before the program starts (and so also brings this
// unit into the program).
bool InstallDialogHook();
inline const bool DialogHookInstalled = InstallDialogHook();
