/*
 * Splits a file filter into descriptions and masks, and offers the descriptions in a drop-down
 * list. BuildList fills the list and masks_ in the same order, so one index serves both. A new
 * filter rebuilds them and selects the first entry. Mask then turns the current index into the
 * file mask.
 */
#include "sFileCtrl.h"

#include "TypInfo.h"

void SplitFileFilter(const String &Filter, std::vector<String> &Descriptions, std::vector<String> &Masks)
{
    Descriptions.clear();
    Masks.clear();
    String rest = Filter;
    // "Text|*.txt|All|*.*" gives two pairs. Each pass adds one entry to both vectors, so their
    // sizes stay equal. A last description without a bar is dropped.
    for (std::size_t bar = rest.find('|'); bar != String::npos; bar = rest.find('|')) {
        Descriptions.push_back(rest.substr(0, bar));
        rest.erase(0, bar + 1);
        const std::size_t next = rest.find('|');
        if (next == String::npos) {
            Masks.push_back(rest);
            rest.clear();
        } else {
            Masks.push_back(rest.substr(0, next));
            rest.erase(0, next + 1);
        }
    }
}

TsFilterComboBox::TsFilterComboBox(TComponent *AOwner)
    : Inherited(AOwner), masks_(std::make_unique<TStringList>())
{
    SetStyle(csDropDownList);
    BuildList();
}

TsFilterComboBox::~TsFilterComboBox() = default;

void TsFilterComboBox::BuildList()
{
    std::vector<String> descriptions, masks;
    SplitFileFilter(filter_, descriptions, masks);
    TStrings *items = Items();
    // Both lists are emptied and filled inside one update.
    WithUpdate(items, [&] {
        items->Clear();
        masks_->Clear();
        for (std::size_t i = 0; i < descriptions.size(); ++i) {
            items->Add(descriptions[i]);
            masks_->Add(masks[i]);
        }
    });
    SetItemIndex(0);
}

void TsFilterComboBox::SetFilter(const String &Value)
{
    // Letter case counts: a description shows as it is written.
    if (Value == filter_)
        return;
    filter_ = Value;
    BuildList();
    // While the form is loading, no change is reported.
    if (!Loading(this))
        Change();
}

String TsFilterComboBox::Mask()
{
    // Without a selection the last entry's mask is used, and an empty list gives "*.*".
    int i = ItemIndex();
    if (i < 0)
        i = Items()->Count() - 1;
    if (i < 0 || i >= masks_->Count())
        return "*.*";
    return masks_->Strings(i);
}

void TsFilterComboBox::Click()
{
    Inherited::Click();
    Change();
}

bool TsFilterComboBox::FullPaint()
{
    return Style() == csDropDownList || !(SkinData()->Focused || Focused()) || Designing(this);
}

namespace {
const auto registeredFilterComboBox =
    RegisterClassInfo<TsFilterComboBox, TsCustomComboBox>("TsFilterComboBox")
        .String("Filter", &TsFilterComboBox::Filter, &TsFilterComboBox::SetFilter)
        .Stored([](TsFilterComboBox &c) { return c.Filter() != DefaultFileFilter; });
} // namespace
