// The captions of a shell list view's rows, top to bottom, and the row of one.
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

// The row whose caption is Text, -1 when none.
inline int RowOf(TekCustomShellListView *List, const String &Text)
{
    for (int i = 0; i < List->Items()->Count(); ++i)
        if (List->Items()->Item(i)->Caption() == Text)
            return i;
    return -1;
}
