#include "ShowcasePages.h"

#include "SysUtils.h"
#include "sSkinManager.h"

namespace {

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
