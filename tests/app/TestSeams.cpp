#include "TestSeams.h"

#include "Forms.h"
#include "HelpIntfs.h"

void TestSeams::Install()
{
    MessageBoxHook = [this](HWND, const String &, const String &, UINT) {
        ++MessageBoxes;
        return IDOK;
    };
    HtmlHelpHook = [this](HWND, const char *File, UINT Command, DWORD_PTR Data) -> HWND {
        HelpCalls.push_back({File ? File : "", Command, Data});
        return nullptr;
    };
}

void TestSeams::Remove()
{
    MessageBoxHook = nullptr;
    HtmlHelpHook = nullptr;
}
