// sListView: the skinned list view.
// It owns its skin state (its category's section "EDIT" unless another is
// named) and answers the library's message; its skinned colours, scroll bars
// and header come with its painting.
#pragma once
#include "ComCtrls.h"
#include "sCommonData.h"

class TsListView : public TsSkinnedControl<TListView> {
public:
    DECLARE_CLASSNAME(TsListView)
    explicit TsListView(TComponent *AOwner);
};
