#include "ShowcasePages.h"

#include "SysUtils.h"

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
