// ekSBUtils: the pure geometry and the native reads of the edit-like and list
// wrappers. Nothing here keeps state; the wrappers and the tests call it.
#include <algorithm>
#include <cstring>
#include <vector>
#include "ekSBUtils_Edits.h"
#include "ekSBUtils_Lists.h"

// ---- Combo boxes -------------------------------------------------------------

TRect ComboButtonRect(int Width, int Height, DWORD Style, DWORD ExStyle, int ButtonWidth)
{
    // CBS_DROPDOWN is the bit the drop-down and the drop-down-list styles share.
    const int b = (Style & CBS_DROPDOWN) ? ButtonWidth : 0;
    const int left = (ExStyle & WS_EX_RTLREADING) ? 2 : Width - b - 2;
    return TRect(left, 2, left + b, Height - 2);
}

namespace {

// Text a window put into Buffer, up to the first zero or the buffer's end.
String TextOf(const std::vector<char> &Buffer)
{
    return String(Buffer.data(), strnlen(Buffer.data(), Buffer.size()));
}

} // namespace

String ComboItemText(HWND Combo, int Index)
{
    if (Index < 0)
        return String();
    const LRESULT length = SendMessageA(Combo, CB_GETLBTEXTLEN, WPARAM(Index), 0);
    if (length < 0) // CB_ERR
        return String();
    // An owner-drawn list without strings copies its item data: the length
    // it reports covers that as well.
    std::vector<char> buffer(std::size_t(length) + 1, '\0');
    if (SendMessageA(Combo, CB_GETLBTEXT, WPARAM(Index), reinterpret_cast<LPARAM>(buffer.data())) < 0)
        return String();
    buffer.back() = '\0';
    return TextOf(buffer);
}

String ComboShownText(HWND Combo)
{
    const LRESULT index = SendMessageA(Combo, CB_GETCURSEL, 0, 0);
    return index >= 0 ? ComboItemText(Combo, int(index)) : WindowText(Combo);
}

String WindowText(HWND Wnd)
{
    const LRESULT length = SendMessageA(Wnd, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0)
        return String();
    std::vector<char> buffer(std::size_t(length) + 1, '\0');
    SendMessageA(Wnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.back() = '\0';
    return TextOf(buffer);
}

// ---- Header items --------------------------------------------------------------

THeaderItemLayout HeaderItemLayout(TSize Size, bool Pressed, const THeaderItemContent &Content)
{
    const int p = Pressed ? 1 : 0;
    // The room for the title: 1 pixel inside the top and bottom, 4 from the
    // left, 8 from the right; pressed, it moves one pixel right and down.
    TRect t(4 + p, 1 + p, Size.cx - 8, Size.cy - 1 + p);
    const int arrowRoom = Content.Arrow.cx > 0 ? Content.Arrow.cx + 6 : 0;
    const int titleWidth = Content.TextWidth + 5;
    const int imageRoom = Content.Image.cx > 0 ? Content.Image.cx + 4 : 0;
    const int group = imageRoom + titleWidth;

    int left;
    switch (Content.Format & HDF_JUSTIFYMASK) {
    case HDF_RIGHT:
        left = t.Right - arrowRoom - group;
        break;
    case HDF_CENTER:
        left = t.Left + (t.Width() - group - arrowRoom) / 2;
        break;
    default:
        left = t.Left;
    }
    // A group wider than the item starts at the left all the same.
    left = std::max<int>(left, t.Left);

    THeaderItemLayout result;
    if (Content.Image.cx > 0)
        result.Image = TPoint(left, t.Top + (t.Height() - Content.Image.cy) / 2);
    result.Text = TRect(left + imageRoom, t.Top, left + imageRoom + titleWidth, t.Bottom);
    // The title gives way to the arrow at the right edge.
    const int limit = t.Right - arrowRoom;
    if (result.Text.Right > limit)
        result.Text.Right = std::max<int>(limit, result.Text.Left);
    if (Content.Arrow.cx > 0)
        result.Arrow = TPoint(result.Text.Right + 6, t.Top + (t.Height() - Content.Arrow.cy) / 2);
    return result;
}

bool HeaderItem(HWND Header, int Index, UINT Mask, HDITEMA &Item, String &Text)
{
    Text.clear();
    // A title of any length: the buffer grows until the title ends inside it.
    std::vector<char> buffer((Mask & HDI_TEXT) ? 256 : 0);
    for (;;) {
        Item = HDITEMA{};
        Item.mask = Mask;
        if (!buffer.empty()) {
            std::fill(buffer.begin(), buffer.end(), '\0');
            Item.pszText = buffer.data();
            Item.cchTextMax = int(buffer.size());
        }
        if (!SendMessageA(Header, HDM_GETITEMA, WPARAM(Index), reinterpret_cast<LPARAM>(&Item)))
            return false;
        if (buffer.empty())
            return true;
        // The header may hand back a text of its own instead of filling ours.
        const char *text = Item.pszText ? Item.pszText : "";
        if (text != buffer.data()) {
            Text = text == LPSTR_TEXTCALLBACKA ? String() : String(text);
            break;
        }
        const std::size_t length = strnlen(buffer.data(), buffer.size());
        if (length + 1 < buffer.size() || buffer.size() >= (std::size_t(1) << 24)) {
            Text = String(buffer.data(), length);
            break;
        }
        buffer.resize(buffer.size() * 4);
    }
    Item.pszText = nullptr;
    Item.cchTextMax = 0;
    return true;
}

TRect HeaderColumnRect(HWND Header, int Index)
{
    const LRESULT count = SendMessageA(Header, HDM_GETITEMCOUNT, 0, 0);
    if (Index < 0 || Index >= count)
        return TRect();
    int item = Index;
    if (GetWindowLongPtrA(Header, GWL_STYLE) & HDS_DRAGDROP) {
        std::vector<int> order(std::size_t(count), 0);
        if (SendMessageA(Header, HDM_GETORDERARRAY, WPARAM(count), reinterpret_cast<LPARAM>(order.data())) &&
            order[std::size_t(Index)] >= 0 && order[std::size_t(Index)] < count)
            item = order[std::size_t(Index)];
    }
    RECT r{};
    if (!SendMessageA(Header, HDM_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&r)))
        return TRect();
    return TRect(r);
}

// ---- List views -------------------------------------------------------------------

int ListViewStyle(HWND ListView)
{
    switch (SendMessageA(ListView, LVM_GETVIEW, 0, 0)) {
    case LV_VIEW_ICON:
        return 0;
    case LV_VIEW_DETAILS:
        return 3;
    case LV_VIEW_SMALLICON:
        return 1;
    default:
        return 2;
    }
}
