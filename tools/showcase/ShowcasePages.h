// The showcase's pages: one page a control family, each a form of its own
// built from its form description (pages/T<Name>Page.form) and, where the
// description cannot say everything (images, list items made in code), a
// Prepare step of its own (pages/<name>.cpp). A page joins the showcase by
// registering itself in its .cpp:
//
//     class TChecksPage : public TShowcaseForm { ... };
//     const auto registeredChecksPage = RegisterShowcasePage<TChecksPage>("checks", "TChecksPage");
//
// The page's name is what `showcase.exe PAGE` takes and must be its file's
// name; its form description is named after its class.
#pragma once
#include <string>
#include <vector>
#include "Forms.h"
#include "TypInfo.h"

class TsOpenDialog;

// The form of one page. Its description sets the controls; Prepare adds what
// a description cannot hold, once the form has been read.
class TShowcaseForm : public TForm {
public:
    DECLARE_CLASSNAME(TShowcaseForm)
    explicit TShowcaseForm(TComponent *AOwner) : TForm(AOwner) {}
    virtual void Prepare() {}
    // Called once the page is prepared and after each change of skin: what
    // the page itself colours after the skin takes the skin's colours again.
    virtual void SkinChanged() {}
    // The skin manager's OnAfterChange while the page shows.
    void AfterSkinChange(TObject *) { SkinChanged(); }
    // The component of the form named Name, of class T; nullptr when there
    // is none of that name and class.
    template <class T> T *Find(const char *Name) { return dynamic_cast<T *>(FindComponent(Name)); }
};

// The colours of a section of the skin in force: its font colour, normal
// and hot, and its face colour; false when no skin with that section is in force.
struct TSectionColours {
    TColor Font = 0;
    TColor HotFont = 0;
    TColor Face = 0;
};
bool SectionColours(const char *Section, TSectionColours &Colours);

struct TShowcasePage {
    std::string Name;
    const TClassInfo *FormClass;
};

// The pages in the order they registered.
const std::vector<TShowcasePage> &ShowcasePages();
// The page of that name (letter case aside); nullptr when there is none.
const TShowcasePage *FindShowcasePage(const std::string &Name);
void AddShowcasePage(const std::string &Name, const TClassInfo *FormClass);

// The repository's folder Sub (such as "tests") beside the build folder
// that holds the program, else the program's own folder.
String RepositoryFolder(const String &Sub);

// Shows the library's own open dialog form for Dialog as a program that uses
// the form sets it up: the component's filter, multiple selection and title,
// the form starting in Folder. True when the user confirmed; Dialog's Files
// (and FileName) then hold what was chosen.
bool ShowOpenDialogForm(TsOpenDialog &Dialog, const String &Folder);

template <class TPage> TClassRegistrar<TPage> RegisterShowcasePage(const char *Name, const char *ClassName)
{
    TClassRegistrar<TPage> r = RegisterClassInfo<TPage, TShowcaseForm>(ClassName);
    AddShowcasePage(Name, r.Info());
    return r;
}
