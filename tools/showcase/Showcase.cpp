// showcase.exe PAGE [SKIN]: one window, captioned "Showcase: PAGE", that
// shows one family of the library's controls skinned, several times where
// their states differ, so that a person (or the gallery, scripts/gallery.sh)
// sees every control in every skin. It is a tool of the repository, like
// skintool, not a part of the converter.
//
// The window is built from the page's form description (pages/) and skinned
// like the converter's windows: a skin manager holding the converter's six
// stored skins and a skin provider on the form, so its frame, system menu and
// "Available skins" work as there. SKIN picks a stored skin by name (letter
// case aside), or names a skin folder (holding Options.dat) or a packed skin
// file (.krp), so that a skin's author sees it on every control; without it
// the converter's start-up skin shows.
//
// Exit code 0 when the window was closed, 2 for a wrong command line (the
// pages are listed on standard error).
#include <windows.h>

#include <cstdio>
#include <string>

#include "FormReader.h"
#include "Forms.h"
#include "ShowcasePages.h"
#include "SysUtils.h"
#include "ekUtils.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"

namespace {

int Usage(const std::string &Problem)
{
    std::fprintf(stderr, "showcase: %s\nusage: showcase.exe PAGE [SKIN]\npages:", Problem.c_str());
    for (const TShowcasePage &p : ShowcasePages())
        std::fprintf(stderr, " %s", p.Name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}

// Points the manager at the skin Arg names: a skin folder, a packed skin
// file, or one of its stored skins. An empty string when it took, else what
// is wrong.
std::string ChooseSkin(TsSkinManager &Manager, const std::string &Arg)
{
    const String path = ExcludeTrailingPathDelimiter(ExpandFileName(Arg));
    if (DirectoryExists(path) && FileExists(path + "\\Options.dat")) {
        Manager.SetSkinDirectory(ExtractFilePath(path));
        Manager.SetSkinName(ExtractFileName(path));
    } else if (FileExists(path) && SameText(ExtractFileExt(path), ".krp")) {
        Manager.SetSkinDirectory(ExtractFilePath(path));
        Manager.SetSkinName(ChangeFileExt(ExtractFileName(path), ""));
    } else {
        TsStoredSkins *stored = Manager.InternalSkins();
        String names;
        int found = -1;
        for (int i = 0; i < stored->Count(); ++i) {
            names += (i ? ", " : "") + stored->GetItem(i)->Name();
            if (found < 0 && SameText(stored->GetItem(i)->Name(), Arg))
                found = i;
        }
        if (found < 0)
            return Arg + " is neither a skin folder, a packed skin file nor a stored skin (" + names + ")";
        // No folder or file of that name may take the stored skin's place.
        Manager.SetSkinDirectory(GetAppPath() + "showcase.exe");
        Manager.SetSkinName(stored->GetItem(found)->Name());
    }
    return "";
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    if (__argc < 2 || __argc > 3)
        return Usage("name a page");
    const TShowcasePage *page = FindShowcasePage(__argv[1]);
    if (!page)
        return Usage(std::string("there is no page ") + __argv[1]);
    try {
        Application->Initialize();
        Application->SetTitle("Showcase");
        // The converter's stored skins, read switched off: the skin shown is
        // chosen before the first one loads.
        auto *manager = new TsSkinManager(Application);
        manager->AfterConstruction();
        manager->SetActive(false);
        ReadComponentRes("TSHOWCASESKINS", manager);
        if (__argc == 3) {
            if (const std::string problem = ChooseSkin(*manager, __argv[2]); !problem.empty())
                return Usage(problem);
        }
        manager->SetActive(true);
        if (!manager->Active() || !manager->SkinData->Active)
            return Usage(std::string("the skin ") + (__argc == 3 ? __argv[2] : manager->SkinName().c_str()) +
                         " could not be loaded");
        TCustomForm *form = nullptr;
        Application->CreateForm(page->FormClass, form);
        form->SetCaption("Showcase: " + page->Name);
        auto *showcase = dynamic_cast<TShowcaseForm *>(form);
        if (showcase) {
            showcase->Prepare();
            showcase->SkinChanged();
            manager->OnAfterChange = TNotifyEvent(showcase, &TShowcaseForm::AfterSkinChange);
        }
        Application->Run();
        manager->OnAfterChange = TNotifyEvent();
    } catch (const Exception &e) {
        Application->ShowException(&e);
        return 1;
    }
    return 0;
}
