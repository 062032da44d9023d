/*
 * Keeps the list of showcase pages, filled during static initialisation as the page sources
 * register themselves, and gives those pages shared help with skin colours, folders and the open
 * dialog form. Registration appends to one list, and lookup scans it from the front, so the first
 * of two equal names wins. The helpers keep no state: they read the default skin manager, the disk
 * or the dialog they are handed.
 */
#include "ShowcasePages.h"

#include <memory>
#include "SysUtils.h"
#include "ekShellCtrls.h"
#include "ekUtils.h"
#include "sDialogs.h"
#include "sFileCtrl.h"
#include "sOpenDialog.h"
#include "sSkinManager.h"

namespace {

// A local static is built on the first call, so a page registering from another source file's
// static initialiser finds it ready, whatever order the files initialise in.
std::vector<TShowcasePage> &Pages()
{
    static std::vector<TShowcasePage> pages;
    return pages;
}

const auto registeredShowcaseForm = RegisterClassInfo<TShowcaseForm, TForm>("TShowcaseForm");

} // namespace

const std::vector<TShowcasePage> &ShowcasePages() { return Pages(); }

const TShowcasePage *FindShowcasePage(const std::string &Name)
{
    for (const TShowcasePage &p : Pages())
        if (SameText(p.Name, Name))
            return &p;
    return nullptr;
}

// Growing the vector can move its elements, so a pointer from FindShowcasePage holds only until
// the next page is added.
void AddShowcasePage(const std::string &Name, const TClassInfo *FormClass) { Pages().push_back({Name, FormClass}); }

bool SectionColours(const char *Section, TSectionColours &Colours)
{
    TsSkinManager *m = DefaultManager;
    if (!m || !m->SkinData || !m->SkinData->Active)
        return false;
    const int i = m->GetSkinIndex(Section);
    if (!m->IsValidSkinIndex(i))
        return false;
    const TsGeneralData &g = m->GeneralData[static_cast<std::size_t>(i)];
    Colours = {g.FontColor[0], g.HotFontColor[0], g.Color};
    return true;
}

String RepositoryFolder(const String &Sub)
{
    const String folder = ExpandFileName(GetAppPath() + "..\\..\\" + Sub);
    return DirectoryExists(folder) ? folder : ExcludeTrailingPathDelimiter(GetAppPath());
}

bool ShowOpenDialogForm(TsOpenDialog &Dialog, const String &Folder)
{
    auto form = std::make_unique<TsOpenDialogForm>(Application);
    form->AfterConstruction();
    form->SetDialog(&Dialog);
    form->FileTypeBox->SetFilter(Dialog.Filter());
    form->FileListView->SetMultiSelect(Dialog.Options().Contains(ofAllowMultiSelect));
    form->DriveComboBox->SetPath(Folder);
    if (TekShellFolder *shown = form->DriveComboBox->GetFolder(form->DriveComboBox->ItemIndex()))
        form->FileListView->TreeUpdate(shown->AbsoluteID());
    form->SetCaption(Dialog.Title());
    if (form->ShowModal() != mrOk)
        return false;
    if (Dialog.Files()->Count() == 0) {
        Dialog.Files()->Add(form->FileName());
        Dialog.SetFileName(form->FileName());
    }
    return true;
}
