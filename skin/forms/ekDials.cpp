#include "ekDials.h"

#include <algorithm>

HHOOK HookCallback = nullptr;
std::unique_ptr<std::vector<TekProvider *>> ekSupportedList;
std::vector<TekMnuWnd *> MnuArray;

TekProvider::TekProvider(TComponent *AOwner) : TComponent(AOwner) {}

TekProvider::~TekProvider()
{
    if (ekSupportedList)
        std::replace(ekSupportedList->begin(), ekSupportedList->end(), this, static_cast<TekProvider *>(nullptr));
}

LRESULT CALLBACK SkinHookCBT(int Code, WPARAM WParam, LPARAM LParam)
{
    return CallNextHookEx(HookCallback, Code, WParam, LParam);
}

void ClearMnuArray() { MnuArray.clear(); }

namespace {

void Install()
{
    if (!ekSupportedList)
        ekSupportedList = std::make_unique<std::vector<TekProvider *>>();
    HookCallback = SetWindowsHookExA(WH_CBT, SkinHookCBT, nullptr, GetCurrentThreadId());
}

void UnInstall()
{
    ClearMnuArray();
    if (HookCallback)
        UnhookWindowsHookEx(HookCallback);
    HookCallback = nullptr;
    // The list is taken out first: a provider that goes away looks for its
    // slot in ekSupportedList, which no longer holds it.
    if (auto list = std::move(ekSupportedList))
        for (TekProvider *provider : *list)
            delete provider;
}

} // namespace

bool InstallDialogHook()
{
    DialogHook.Install = &Install;
    DialogHook.UnInstall = &UnInstall;
    return true;
}
