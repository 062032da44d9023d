// ComCtrls: the list view's owner-data mode and its in-place label editing.
//
// An owner-data list view keeps no items: the window is told only how many
// there are (LVM_SETITEMCOUNT) and asks for each one while it paints
// (LVN_GETDISPINFO) or looks for one typed by its first letters
// (LVN_ODFINDITEM). Both questions arrive inside the window's own painting and
// keyboard handling, so an exception of the program's answer must not travel
// back through the native control: it goes to the application and the window
// gets an empty answer.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include "ComCtrls.h"
#include "Forms.h"

// ---- the stand-in item ----------------------------------------------------------------------

void TListItem::ResetForFetch(int Index)
{
    ownerIndex_ = Index;
    caption_.clear();
    data_ = nullptr;
    imageIndex_ = -1;
    subItems_->Clear();
}

int TListItems::Count() const
{
    return owner_->OwnerData() ? ownerCount_ : static_cast<int>(items_.size());
}

void TListItems::SetCount(int Value)
{
    if (!owner_->OwnerData())
        return;
    ownerCount_ = std::max(Value, 0);
    if (owner_->HandleAllocated())
        SendMessageA(owner_->WindowHandle(), LVM_SETITEMCOUNT, static_cast<WPARAM>(ownerCount_), 0);
}

TListItem *TListItems::FetchedItem(int Index) const
{
    if (!standIn_)
        standIn_ = std::make_unique<TListItem>(const_cast<TListItems *>(this));
    standIn_->ResetForFetch(Index);
    owner_->OwnerDataFetch(standIn_.get(), TItemRequests{irText, irImage});
    return standIn_.get();
}

// ---- owner data -----------------------------------------------------------------------------

void TCustomListView::SetOwnerData(bool Value)
{
    if (ownerData_ == Value)
        return;
    // The kept items go; an owner-data list starts with none.
    items_->Clear();
    ownerData_ = Value;
    items_->ownerCount_ = 0;
    RecreateWnd();
}

bool TCustomListView::OwnerDataFetch(TListItem *Item, TItemRequests)
{
    if (!OnData.Assigned())
        return false;
    OnData(this, Item);
    return true;
}

int TCustomListView::OwnerDataFind(TItemFind Find, const String &FindString, const TPoint &FindPosition,
                                   void *FindData, int StartIndex, TSearchDirection Direction, bool Wrap)
{
    int index = -1;
    OnDataFind(this, Find, FindString, FindPosition, FindData, StartIndex, Direction, Wrap, index);
    return index;
}

void TCustomListView::SetAllItemsState(UINT Mask, bool Value)
{
    if (!HandleAllocated())
        return;
    LVITEMA item{};
    item.stateMask = Mask;
    item.state = Value ? Mask : 0;
    SendMessageA(WindowHandle(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
}

void TCustomListView::OwnerDataDispInfo(NMLVDISPINFOA &Info)
{
    LVITEMA &lv = Info.item;
    if (lv.iItem < 0 || lv.iItem >= items_->Count())
        return;
    TItemRequests request;
    if (lv.mask & LVIF_TEXT)
        request.Include(irText);
    if (lv.mask & LVIF_IMAGE)
        request.Include(irImage);
    if (lv.mask & LVIF_PARAM)
        request.Include(irParam);
    if (lv.mask & LVIF_STATE)
        request.Include(irState);
    if (lv.mask & LVIF_INDENT)
        request.Include(irIndent);
    if (!items_->standIn_)
        items_->standIn_ = std::make_unique<TListItem>(items_.get());
    TListItem *item = items_->standIn_.get();
    item->ResetForFetch(lv.iItem);
    try {
        if (!OwnerDataFetch(item, request))
            return;
    } catch (...) {
        // The window asked in the middle of its painting: it shows the item
        // empty and the program hears of the failure.
        item->ResetForFetch(lv.iItem);
        if (Application)
            Application->HandleException(this, std::current_exception());
    }
    if ((lv.mask & LVIF_TEXT) && lv.pszText && lv.cchTextMax > 0) {
        const String &text = lv.iSubItem == 0 ? item->Caption()
                             : lv.iSubItem - 1 < item->SubItems()->Count()
                                 ? item->SubItems()->Strings(lv.iSubItem - 1)
                                 : String();
        const size_t n = std::min(text.size(), static_cast<size_t>(lv.cchTextMax - 1));
        std::memcpy(lv.pszText, text.data(), n);
        lv.pszText[n] = '\0';
    }
    if (lv.mask & LVIF_IMAGE)
        lv.iImage = item->ImageIndex();
    if (lv.mask & LVIF_PARAM)
        lv.lParam = reinterpret_cast<LPARAM>(item->Data());
}

namespace {

// The text of a search: an ANSI notification carries 8-bit text, the wide one
// (Wine sends it to an ANSI parent too) UTF-16.
String FindText(const char *Text, bool Wide)
{
    if (!Text)
        return String();
    if (!Wide)
        return Text;
    const auto *wide = reinterpret_cast<const wchar_t *>(Text);
    const int length = static_cast<int>(wcsnlen(wide, MAX_PATH));
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    String narrow(static_cast<size_t>(std::max(bytes, 0)), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_ACP, 0, wide, length, narrow.data(), bytes, nullptr, nullptr);
    return narrow;
}

} // namespace

LRESULT TCustomListView::OwnerDataFindItem(const NMLVFINDITEMA &Info, bool Wide)
{
    const LVFINDINFOA &f = Info.lvfi;
    TItemFind find = ifData;
    if (f.flags & LVFI_STRING)
        find = ifExactString;
    if (f.flags & LVFI_PARTIAL)
        find = ifPartialString;
    if (f.flags & LVFI_NEARESTXY)
        find = ifNearest;
    TSearchDirection direction = sdAll;
    switch (f.vkDirection) {
    case VK_LEFT:
        direction = sdLeft;
        break;
    case VK_RIGHT:
        direction = sdRight;
        break;
    case VK_UP:
        direction = sdAbove;
        break;
    case VK_DOWN:
        direction = sdBelow;
        break;
    default:
        break;
    }
    const String text = (f.flags & (LVFI_STRING | LVFI_PARTIAL)) ? FindText(f.psz, Wide) : String();
    try {
        const int index = OwnerDataFind(find, text, TPoint{f.pt.x, f.pt.y}, reinterpret_cast<void *>(f.lParam),
                                        std::max(Info.iStart, 0), direction, (f.flags & LVFI_WRAP) != 0);
        return index >= 0 && index < items_->Count() ? index : -1;
    } catch (...) {
        if (Application)
            Application->HandleException(this, std::current_exception());
        return -1;
    }
}

// ---- label editing --------------------------------------------------------------------------

bool TCustomListView::IsEditing() const
{
    return HandleAllocated() && SendMessageA(WindowHandle(), LVM_GETEDITCONTROL, 0, 0) != 0;
}

bool TCustomListView::CanEdit(TListItem *Item)
{
    bool allow = true;
    OnEditing(this, Item, allow);
    return allow;
}

void TCustomListView::Edit(const LVITEMA &Item)
{
    if (!Item.pszText || Item.iItem < 0 || Item.iItem >= items_->Count())
        return;
    TListItem *item = items_->Item(Item.iItem);
    String text = Item.pszText;
    OnEdited(this, item, text);
    if (!ownerData_)
        item->SetCaption(text);
}
