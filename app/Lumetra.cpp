// The converter program: starts the application, creates the main form and
// the about form from their form descriptions and runs the message loop until
// the main form closes.
#include <windows.h>

#include "Aboutform.h"
#include "Convert.h"
#include "Forms.h"
#include "Graphics.h"
#include "Mainform.h"
#include "StoHtmlHelp.h"
#include "ekDials.h"

int WINAPI WinMain(HINSTANCE Instance, HINSTANCE, LPSTR, int)
{
    ProgramInstance = Instance;
    StoHtmlHelpInitialization();
    try {
        Application->Initialize();
        // The program's icon (resources/lumetra.ico), for every form without its own.
        if (HANDLE icon = LoadImageA(Instance, "MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)) {
            TIcon programIcon;
            programIcon.SetHandle(static_cast<HICON>(icon));
            Application->SetIcon(&programIcon);
        }
        // Relative to the current folder, which the program's dialogs keep.
        Application->SetHelpFile(".\\qelmo.chm");
        Application->SetTitle("Lumetra");
        Application->CreateForm(MainForm);
        Application->CreateForm(AboutForm);
        Application->Run();
    } catch (const Exception &e) {
        Application->ShowException(&e);
    } catch (...) {
        Exception empty("");
        Application->ShowException(&empty);
    }
    StoHtmlHelpFinalization();
    return 0;
}
