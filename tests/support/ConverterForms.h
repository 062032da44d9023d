// The converter's two forms in the tests that make them as the program does:
// freeing them again and the names of the skins the main form stores.
#pragma once
#include <string>
#include <vector>

#include "Aboutform.h"
#include "GuiTest.h"
#include "Mainform.h"
#include "sSkinManager.h"

// Hides and frees the about form and the main form (either may be gone
// already) and lets the messages of their going pass.
inline void FreeConverterForms(int SettleMs = 50)
{
    if (AboutForm)
        AboutForm->Hide();
    if (MainForm)
        MainForm->Hide();
    delete AboutForm;
    delete MainForm;
    AboutForm = nullptr;
    MainForm = nullptr;
    PumpFor(SettleMs);
}

// The skins Manager stores, in the order its window menu lists them.
inline std::vector<std::string> StoredSkinNames(TsSkinManager *Manager)
{
    TStringList list;
    Manager->GetSkinNames(&list, stAllSkins);
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i)
        names.push_back(list.Strings(i));
    return names;
}
