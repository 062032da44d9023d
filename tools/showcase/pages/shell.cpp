// The page "shell": a shell combo box, a shell tree and a shell list view
// linked together on the repository's tests folder (the list in details, a
// disabled list of small icons below), and a button that shows the library's
// own open dialog form for an open-dialog component, as a program that uses
// the form sets it up, and lists the files it returns.
#include "ShowcasePages.h"

#include <memory>
#include "SysUtils.h"
#include "ekShellCtrls.h"
#include "ekUtils.h"
#include "sDialogs.h"
#include "sFileCtrl.h"
#include "sMemo.h"
#include "sOpenDialog.h"

namespace {

// The repository's tests folder beside the build folder, else the program's.
String ShowcaseFolder()
{
    const String tests = ExpandFileName(GetAppPath() + "..\\..\\tests");
    return DirectoryExists(tests) ? tests : ExcludeTrailingPathDelimiter(GetAppPath());
}

class TShellPage : public TShowcaseForm {
public:
    DECLARE_CLASSNAME(TShellPage)
    using TShowcaseForm::TShowcaseForm;

    void Prepare() override
    {
        const String folder = ShowcaseFolder();
        if (auto *tree = Find<TsShellTreeView>("ShellTree")) {
            tree->SetRoot(folder);
            if (DirectoryExists(folder + "\\skin_shellviews"))
                tree->SetPath(folder + "\\skin_shellviews");
        }
        String fixtures = folder;
        fixtures += "\\fixtures";
        if (auto *icons = Find<TsDlgShellListView>("IconList"))
            icons->SetRoot(DirectoryExists(fixtures) ? fixtures : folder);
    }

    // What a program does to show the form: the component, the filter, the
    // start folder, multiple selection and the caption; then the result.
    void OpenButtonClick(TObject *)
    {
        TsOpenDialog dialog(nullptr);
        dialog.SetFilter("Sources|*.cpp;*.h|Build files|*.txt|All files|*.*");
        dialog.SetOptions({ofAllowMultiSelect, ofFileMustExist, ofPathMustExist});
        dialog.SetTitle("Open source files");
        auto form = std::make_unique<TsOpenDialogForm>(Application);
        form->AfterConstruction();
        form->SetDialog(&dialog);
        form->FileTypeBox->SetFilter(dialog.Filter());
        form->FileListView->SetMultiSelect(dialog.Options().Contains(ofAllowMultiSelect));
        String start = ShowcaseFolder();
        if (auto *list = Find<TsShellListView>("ShellList"); list && list->ShownFolder())
            start = list->ShownFolder()->PathName();
        form->DriveComboBox->SetPath(start);
        if (TekShellFolder *shown = form->DriveComboBox->GetFolder(form->DriveComboBox->ItemIndex()))
            form->FileListView->TreeUpdate(shown->AbsoluteID());
        form->SetCaption(dialog.Title());
        auto *memo = Find<TsMemo>("ChosenMemo");
        if (form->ShowModal() != mrOk) {
            if (memo)
                memo->Lines()->SetText("Cancelled.");
            return;
        }
        if (dialog.Files()->Count() == 0) {
            dialog.Files()->Add(form->FileName());
            dialog.SetFileName(form->FileName());
        }
        if (memo)
            memo->Lines()->Assign(dialog.Files());
    }
};

const auto registered = RegisterShowcasePage<TShellPage>("shell", "TShellPage")
                            .Method("OpenButtonClick", &TShellPage::OpenButtonClick);

} // namespace
