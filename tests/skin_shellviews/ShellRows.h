// The captions of a shell list view's rows, top to bottom.
#pragma once
#include <vector>
#include "ekShellCtrls.h"

inline std::vector<String> RowTexts(TekCustomShellListView *List)
{
    std::vector<String> texts;
    for (int i = 0; i < List->Items()->Count(); ++i)
        texts.push_back(List->Items()->Item(i)->Caption());
    return texts;
}
