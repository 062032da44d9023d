#include "sListView.h"

#include "TypInfo.h"

TsListView::TsListView(TComponent *AOwner) : TListView(AOwner) {}

static const auto RegisteredTsListView = RegisterClassInfo<TsListView, TListView>("TsListView");
