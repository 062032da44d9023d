// The page "dialogs": a button for each dialog the library shows. The
// library's message boxes with every icon (warning, error, information,
// question, none) and every button set of the platform, the input box and the
// input query; the library's own folder picker, colour dialog and open
// dialog form; the picture open and save dialogs, which start on a picture of
// the repository so that their preview shows it; and the platform's own file
// and colour dialogs as the dialog hook skins them. The panel at the bottom
// says what the last dialog answered.
#include "ShowcasePages.h"

#include <functional>
#include <memory>
#include "Dialogs_Color.h"
#include "SysUtils.h"
#include "sDialogs.h"
#include "sPanel.h"

namespace {

// The name of the button a message box answered with.
String AnswerName(int Answer)
{
    // The answer itself is the index, so the order must follow the platform's button codes: OK is
    // 1, Cancel 2, and so on to No at 7.
    static const char *const names[] = {"no box", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    // Both ends are checked before indexing: 6 gives "Yes", while 8, one past the eight names,
    // gives "button 8".
    return Answer >= 0 && Answer < int(sizeof(names) / sizeof(names[0])) ? names[Answer]
                                                                          : "button " + IntToStr(Answer);
}

// A file dialog's answer: the file chosen, or that it was cancelled.
String FileAnswer(bool Confirmed, const String &FileName)
{
    return Confirmed ? FileName : String("cancelled");
}

// A colour dialog's answer: a hash sign and the text of the colour, or that it was cancelled, in
// which case Colour is ignored.
String ColourAnswer(bool Confirmed, TColor Colour)
{
    return Confirmed ? "#" + ColorDialogLine(Colour) : String("cancelled");
}

// One click handler serves a table of dialogs: it finds the row whose Button equals the sender's
// name, runs that row's function and puts the text it returns in the answer panel. A new dialog
// needs a row in Dialogs() and a button of the same name that calls the handler.
class TDialogsPage : public TShowcaseForm {
public:
    DECLARE_CLASSNAME(TDialogsPage)
    using TShowcaseForm::TShowcaseForm;

    // TColor keeps red in its low byte, so this start colour is red CC, green 66, blue 33.
    void Prepare() override { colour_ = TColor(0x3366CC); }

    // Every button of the page: the dialog of its name.
    void DialogButtonClick(TObject *Sender)
    {
        // TObject carries no name to look up, hence the cast; a null sender or one that is no
        // component ends the call here.
        auto *button = dynamic_cast<TComponent *>(Sender);
        if (!button)
            return;
        // A name without a row falls out of the loop: no dialog opens and the panel keeps its last
        // answer.
        for (const Dialog &d : Dialogs())
            if (button->Name() == d.Button) {
                // Show returns only when its dialog is done, so the previous answer stays in the
                // panel until then. A result reads like "Warning box: Retry".
                ShowAnswer(d.Title + ": " + d.Show(*this));
                return;
            }
    }

private:
    // One row of the table. Show is handed the page as an argument instead of capturing it,
    // because the table is static and can outlive the page that first used it.
    struct Dialog {
        const char *Button;
        String Title;
        std::function<String(TDialogsPage &)> Show;
    };

    // Turns the box's numeric answer into a name, so that a row supplies just the text, the kind
    // of icon and the buttons.
    static String Box(const String &Msg, TMsgDlgType Type, TMsgDlgButtons Buttons)
    {
        return AnswerName(sMessageDlg(Msg, Type, Buttons, 0));
    }

    // Built on the first call and shared by later ones. The rows hold no page state; what has to
    // last between clicks is kept in colour_.
    static const std::vector<Dialog> &Dialogs()
    {
        static const std::vector<Dialog> dialogs = {
            {"WarningButton", "Warning box",
             [](TDialogsPage &) {
                 return Box("The encoder stopped halfway through the file.", mtWarning, {mbAbort, mbRetry, mbIgnore});
             }},
            {"ErrorButton", "Error box",
             [](TDialogsPage &) {
                 return Box("The output folder cannot be written to.", mtError, {mbRetry, mbCancel});
             }},
            {"InformationButton", "Information box",
             [](TDialogsPage &) { return Box("Six files were converted.", mtInformation, {mbOK, mbHelp}); }},
            {"ConfirmButton", "Confirmation box",
             [](TDialogsPage &) { return Box("Remove the file from the list?", mtConfirmation, {mbYes, mbNo}); }},
            {"ConfirmCancelButton", "Confirmation box with Cancel",
             [](TDialogsPage &) {
                 return Box("Save the list before closing?", mtConfirmation, {mbYes, mbNo, mbCancel});
             }},
            {"CustomButton", "Box without an icon",
             [](TDialogsPage &) { return Box("Start the conversion now?", mtCustom, {mbOK, mbCancel}); }},
            {"MessageButton", "Plain message",
             [](TDialogsPage &) {
                 sShowMessage("A plain message: no icon, no caption, one button.");
                 // A fixed answer, since this row takes no result from the message call.
                 return String("OK");
             }},
            {"InputBoxButton", "Input box",
             [](TDialogsPage &) {
                 // The input box hands back text alone, so this row cannot report a cancel as the
                 // input query does. The quotes keep an empty answer visible.
                 return "\"" + sInputBox("Input box", "The name of the new profile:", "My profile") + "\"";
             }},
            {"InputQueryButton", "Input query",
             [](TDialogsPage &) {
                 String value = "output";
                 // The condition is evaluated before either branch, so value is read after the
                 // query has ended: accepting the proposed name gives OK, "output".
                 return sInputQuery("Input query", "The output file's name:", value) ? "OK, \"" + value + "\""
                                                                                     : String("cancelled");
             }},
            {"FolderButton", "Folder picker",
             [](TDialogsPage &) {
                 TsPathDialog dialog(nullptr);
                 dialog.Path = RepositoryFolder("resources");
                 dialog.Caption = "Choose a folder";
                 dialog.NoChangeDir = true;
                 // Path serves both ways: it holds the starting folder before Execute and is read
                 // as the answer once the user confirms.
                 return dialog.Execute() ? dialog.Path : String("cancelled");
             }},
            {"ColourButton", "Colour dialog",
             [](TDialogsPage &p) {
                 TsColorDialog dialog(nullptr);
                 dialog.SetColor(p.colour_);
                 const bool confirmed = dialog.Execute();
                 // The page's colour changes only on confirmation, so a cancelled choice does not
                 // become the next starting colour.
                 if (confirmed)
                     p.colour_ = dialog.Color();
                 return ColourAnswer(confirmed, dialog.Color());
             }},
            {"OpenFormButton", "Open dialog form",
             [](TDialogsPage &) {
                 TsOpenDialog dialog(nullptr);
                 // Descriptions and patterns alternate between the bars, so this text makes two
                 // entries: form descriptions (*.form) and all files (*.*).
                 dialog.SetFilter("Form descriptions|*.form|All files|*.*");
                 dialog.SetOptions({ofFileMustExist, ofPathMustExist});
                 dialog.SetTitle("Open a form description");
                 const bool confirmed = ShowOpenDialogForm(dialog, RepositoryFolder("resources"));
                 return FileAnswer(confirmed, dialog.FileName());
             }},
            {"OpenPictureButton", "Open picture dialog",
             [](TDialogsPage &) {
                 TsOpenPictureDialog dialog(nullptr);
                 dialog.SetTitle("Open a picture");
                 dialog.SetInitialDir(RepositoryFolder("resources"));
                 // If the resources folder is not found, RepositoryFolder gives the program's own
                 // folder, and the starting folder and this file name move there together.
                 dialog.SetFileName(RepositoryFolder("resources") + "\\lumetra.ico");
                 return FileAnswer(dialog.Execute(), dialog.FileName());
             }},
            {"SavePictureButton", "Save picture dialog",
             [](TDialogsPage &) {
                 TsSavePictureDialog dialog(nullptr);
                 dialog.SetTitle("Save a picture");
                 dialog.SetInitialDir(RepositoryFolder("resources"));
                 dialog.SetFileName(RepositoryFolder("resources") + "\\lumetra.ico");
                 // The proposed name can be that of an existing picture, so the overwrite prompt
                 // asks before it is accepted. The row itself writes no file; it just reports the
                 // name.
                 dialog.SetOptions({ofOverwritePrompt, ofHideReadOnly});
                 return FileAnswer(dialog.Execute(), dialog.FileName());
             }},
            {"FileOpenButton", "Platform's open dialog",
             [](TDialogsPage &) {
                 TsOpenDialog dialog(nullptr);
                 dialog.SetFilter("Form descriptions|*.form|All files|*.*");
                 dialog.SetInitialDir(RepositoryFolder("resources"));
                 // ofEnableSizing matters when a file dialog runs with a hook procedure or a
                 // template: the platform then makes it resizable only on request.
                 dialog.SetOptions({ofFileMustExist, ofPathMustExist, ofEnableSizing});
                 return FileAnswer(dialog.Execute(), dialog.FileName());
             }},
            {"FileSaveButton", "Platform's save dialog",
             [](TDialogsPage &) {
                 TsSaveDialog dialog(nullptr);
                 dialog.SetFilter("Text files|*.txt|All files|*.*");
                 // Added to a name typed without an extension: "notes" becomes "notes.txt".
                 dialog.SetDefaultExt("txt");
                 dialog.SetInitialDir(RepositoryFolder("resources"));
                 dialog.SetFileName("notes.txt");
                 dialog.SetOptions({ofOverwritePrompt, ofHideReadOnly, ofEnableSizing});
                 return FileAnswer(dialog.Execute(), dialog.FileName());
             }},
            {"PlatformColourButton", "Platform's colour dialog",
             [](TDialogsPage &p) {
                 // The framework's dialog: the platform's own, which the
                 // dialog hook skins (the library's component would bring
                 // its own form).
                 TColorDialog dialog(nullptr);
                 // Starts from the same colour_ as the library's dialog, so the two can be
                 // compared on one colour.
                 dialog.SetColor(p.colour_);
                 const bool confirmed = dialog.Execute();
                 if (confirmed)
                     p.colour_ = dialog.Color();
                 return ColourAnswer(confirmed, dialog.Color());
             }},
        };
        return dialogs;
    }

    // If the form has no TsPanel named AnswerPanel, the answer is dropped silently and the dialogs
    // still work.
    void ShowAnswer(const String &Text)
    {
        if (auto *panel = Find<TsPanel>("AnswerPanel"))
            panel->SetCaption(Text);
    }

    // The last colour confirmed in either colour dialog, so choosing in one sets where the other
    // opens. Black stands only until Prepare runs.
    TColor colour_ = clBlack;
};

// Runs during static initialisation, listing the page and registering its click handler under a
// text name. Renaming the method in C++ leaves that text unchanged, so the two must be kept in
// step by hand.
const auto registeredDialogsPage = RegisterShowcasePage<TDialogsPage>("dialogs", "TDialogsPage")
                            .Method("DialogButtonClick", &TDialogsPage::DialogButtonClick);

} // namespace
