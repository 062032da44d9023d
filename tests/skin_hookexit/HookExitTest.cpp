// A program's main form owns its skin manager and gets its provider from the
// dialog hook when it is activated. The form goes either with the program's
// own teardown (the application frees its forms while the program's globals
// are being destroyed: a crash there fails this executable's exit code) or
// deleted by hand, after which neither the hook nor anything it made remains.
#include <windows.h>
#include <gtest/gtest.h>
#include "Forms.h"
#include "GuiTest.h"
#include "WinePath.h"
#include "ekDials.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"

namespace {

TsSkinProvider *ProviderOf(TCustomForm *Form)
{
    for (int i = 0; i < Form->ComponentCount(); ++i)
        if (auto *p = dynamic_cast<TsSkinProvider *>(Form->Components(i)))
            return p;
    return nullptr;
}

// A shown, activated form of the application that owns a skin manager with
// an applied skin, as the converter's main form does.
TForm *MakeSkinnedMainForm(const char *Caption)
{
    MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
    auto *form = new TForm(Application, 0);
    form->AfterConstruction();
    auto *manager = new TsSkinManager(form);
    manager->AfterConstruction();
    manager->SetSkinDirectory(WinePath(LUMETRA_SKINS_DIR) + "\\folders");
    manager->SetSkinName("Ironstone");
    form->SetPosition(poDesigned);
    form->SetBounds(100, 100, 320, 200);
    form->SetCaption(Caption);
    form->Show();
    ActivateWindow(form->WindowHandle());
    PumpFor(40);
    return form;
}

TEST(HookTeardown, TheManagerTakesTheHookAndItsProvidersWithIt)
{
    TForm *form = MakeSkinnedMainForm("Freed by hand");
    ASSERT_NE(DefaultManager, nullptr);
    ASSERT_TRUE(DefaultManager->Active());
    ASSERT_NE(HookCallback, nullptr);
    ASSERT_NE(ProviderOf(form), nullptr) << "the hook gave the activated form no provider";
    ASSERT_NE(FindFormInList(form->WindowHandle()), nullptr);
    delete form;
    PumpFor(20);
    EXPECT_EQ(DefaultManager, nullptr);
    EXPECT_EQ(HookCallback, nullptr) << "the hook outlived its manager";
    EXPECT_EQ(ekSupportedList, nullptr);
    EXPECT_TRUE(MnuArray.empty());
    // Windows made now meet no hook.
    TForm *later = new TForm(Application, 0);
    later->AfterConstruction();
    later->Show();
    ActivateWindow(later->WindowHandle());
    PumpFor(20);
    EXPECT_EQ(ProviderOf(later), nullptr);
    delete later;
    PumpFor(10);
}

// Runs last (by name order within the file): the form stays for the
// application to free at exit, after the program's other globals.
TEST(HookTeardown, ZLastAFormLeftToTheApplicationGoesCleanlyAtExit)
{
    TForm *form = MakeSkinnedMainForm("Freed at exit");
    ASSERT_NE(HookCallback, nullptr);
    ASSERT_NE(ProviderOf(form), nullptr);
    EXPECT_EQ(Application->ComponentCount() > 0, true);
}

} // namespace
