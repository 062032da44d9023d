#include "sListView.h"

#include "TypInfo.h"

namespace {
constexpr int ListViewCategory = 10;
}

TsListView::TsListView(TComponent *AOwner) : TsSkinnedControl(AOwner, ListViewCategory) {}

static const auto RegisteredTsListView =
    RegisterClassInfo<TsListView, TListView>("TsListView").Object("SkinData", &TsListView::SkinData, nullptr);
