// The skinned edit, masked edit and memo in each state, in each skin the
// program ships, saved as pictures for a person to look at
// (test-output/edits_<skin>.png).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildFiles.h"
#include "ShippedSkinManager.h"
#include "Dialogs.h"
#include "EditTestSupport.h"
#include "ScopedValue.h"
#include "sEdit.h"
#include "sMaskEdit.h"
#include "sMemo.h"

using namespace edits;

namespace {

template <class T> T *Place(TForm *Form, int X, int Y, int W, int H, const char *Name)
{
    auto *c = new T(Form);
    c->SetName(Name);
    c->AfterConstruction();
    c->SetBounds(X, Y, W, H);
    c->SetParent(Form);
    return c;
}

} // namespace

TEST(EditGallery, EachShippedSkin)
{
    const auto skins = ReadLines(WinePath(LUMETRA_SKINS_DIR) + "\\skins.txt");
    ASSERT_FALSE(skins.empty());
    PrivateApplication app;
    for (const auto &name : skins) {
        SCOPED_TRACE(name);
        TScopedValue<TMessageBoxHook> boxes(MessageBoxHook,
                                            [](HWND, const String &, const String &, UINT) { return IDOK; });
        auto manager = LoadShippedSkin(name);
        ASSERT_TRUE(manager->SkinData->Active);
        TScopedValue<TsSkinManager *> def(DefaultManager, manager.get());

        auto form = state::NewForm();
        form->SetBounds(40, 40, 430, 260);
        // The form in its section's colour, as a skinned form shows it.
        const int formIndex = manager->GetSkinIndex("FORM");
        if (formIndex >= 0)
            form->SetColor(manager->GeneralData[std::size_t(formIndex)].Color);
        form->Show();
        ActivateWindow(form->Handle());
        MouseMoveToScreen(5, 5);

        auto *normal = Place<TsEdit>(form.get(), 90, 10, 140, 21, "Normal");
        normal->SetText("Normal edit");
        normal->BoundLabel()->SetActive(true);
        auto *focused = Place<TsEdit>(form.get(), 90, 40, 140, 21, "Focused");
        focused->SetText("Focused edit");
        focused->BoundLabel()->SetActive(true);
        auto *disabled = Place<TsEdit>(form.get(), 90, 70, 140, 21, "Disabled");
        disabled->SetText("Disabled edit");
        disabled->SetEnabled(false);
        disabled->BoundLabel()->SetActive(true);
        auto *secret = Place<TsEdit>(form.get(), 90, 100, 140, 21, "Password");
        secret->SetText("secret");
        secret->SetPasswordChar('*');
        secret->BoundLabel()->SetActive(true);
        auto *mask = Place<TsMaskEdit>(form.get(), 90, 130, 140, 21, "Masked");
        mask->SetEditMask("!99/99/9999;1;_");
        mask->SetText("12122026");
        mask->BoundLabel()->SetActive(true);
        auto *bare = Place<TsMaskEdit>(form.get(), 90, 160, 140, 21, "Borderless");
        bare->SetBorderStyle(bsNone);
        bare->SetText("No border");
        bare->BoundLabel()->SetActive(true);
        auto *memo = Place<TsMemo>(form.get(), 250, 30, 160, 150, "Memo");
        memo->SetScrollBars(ssVertical);
        String text;
        for (int i = 1; i <= 20; ++i)
            text += "Memo line " + std::to_string(i) + "\r\n";
        memo->SetText(text);
        memo->BoundLabel()->SetLayout(sclTopLeft);
        memo->BoundLabel()->SetActive(true);
        focused->SetFocus();
        PumpFor(50);
        RedrawWindow(form->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpFor(50);
        EXPECT_TRUE(memo->ScrollWnd());
        auto shot = WindowBmp(form->Handle());
        SaveBitmapPng(shot.get(), "edits_" + name);
        form.reset();
        PumpFor(10);
    }
}
