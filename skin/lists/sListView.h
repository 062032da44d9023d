// sListView: the skinned list view.
// For now the framework's control itself; the skin comes with its own units.
#pragma once
#include "ComCtrls.h"

class TsListView : public TListView {
public:
    DECLARE_CLASSNAME(TsListView)
    explicit TsListView(TComponent *AOwner);
};
