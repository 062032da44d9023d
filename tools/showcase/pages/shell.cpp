// The page "shell": a shell combo box, a shell tree and a shell list view
// linked together on the repository's tests folder (the list in details, a
// disabled list of small icons below), and a button that shows the library's
// own open dialog form for an open-dialog component, as a program that uses
// the form sets it up, and lists the files it returns.
#include "ShowcasePages.h"

#include "SysUtils.h"
#include "ekShellCtrls.h"
#include "ekUtils.h"
#include "sDialogs.h"
#include "sMemo.h"

namespace {

class TShellPage : public TShowcaseForm {
public:
    DECLARE_CLASSNAME(TShellPage)
    using TShowcaseForm::TShowcaseForm;

    void Prepare() override
    {
        const String folder = RepositoryFolder("tests");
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
        String start = RepositoryFolder("tests");
        if (auto *list = Find<TsShellListView>("ShellList"); list && list->ShownFolder())
            start = list->ShownFolder()->PathName();
        auto *memo = Find<TsMemo>("ChosenMemo");
        if (!ShowOpenDialogForm(dialog, start)) {
            if (memo)
                memo->Lines()->SetText("Cancelled.");
            return;
        }
        if (memo)
            memo->Lines()->Assign(dialog.Files());
    }
};

const auto registeredShellPage = RegisterShowcasePage<TShellPage>("shell", "TShellPage")
                            .Method("OpenButtonClick", &TShellPage::OpenButtonClick);

} // namespace
