/*
 * Wraps a common controls image list whose handle is made on first use, so size, mask and
 * background colour can be set before any system resource exists. Adding an image calls Handle()
 * to make the list, while drawing and reading work only with one that already exists. The
 * shareImages_ flag decides whether freeing the handle destroys the list or just forgets it. Code
 * that alters the list ends in Change(), which passes the news to the registered change links and
 * then to the list's own OnChange. Links and lists point at each other, so whichever is destroyed
 * first detaches itself from the other.
 */
#include "ImgList.h"
#include <windows.h>
#include <shellapi.h>
#include <algorithm>
#include <cstring>

// ---- TChangeLink --------------------------------------------------------------

TChangeLink::~TChangeLink()
{
    // Without this the list would keep a pointer to a destroyed link and call it at the next
    // change.
    if (sender_)
        sender_->UnRegisterChanges(this);
}

void TChangeLink::Change()
{
    // A link that is not registered has no sender and stays silent.
    if (sender_)
        OnChange(sender_);
}

// ---- TCustomImageList --------------------------------------------------------

TCustomImageList::TCustomImageList(TComponent *AOwner) : TComponent(AOwner) {}

// Sizes below 1 are raised to 1, so a request for 0 by -5 gives a list of 1 by 1 images.
TCustomImageList::TCustomImageList(TComponent *AOwner, int AWidth, int AHeight)
    : TComponent(AOwner), width_(std::max(AWidth, 1)), height_(std::max(AHeight, 1))
{
}

TCustomImageList::~TCustomImageList()
{
    // Links may outlive the list. Clearing their sender keeps their destructors from calling back
    // into an object that is gone.
    for (TChangeLink *link : links_)
        link->SetSender(nullptr);
    links_.clear();
    FreeHandle();
}

void TCustomImageList::FreeHandle()
{
    // A shared list is only forgotten, as its owner still uses it. The flag itself is left as it
    // was.
    if (handle_ && !shareImages_)
        ImageList_Destroy(handle_);
    handle_ = nullptr;
}

HIMAGELIST TCustomImageList::Handle()
{
    if (!handle_) {
        handle_ = ImageList_Create(width_, height_, ILC_COLOR32 | (masked_ ? ILC_MASK : 0), 4, 4);
        if (!handle_)
            throw EOutOfResources("Out of system resources (image list)");
        // A list made here belongs to this object, even if a shared one was held before, so
        // FreeHandle must destroy it.
        shareImages_ = false;
        // SetBkColor only stores the colour while there is no handle, so it is applied to the new
        // list now.
        ImageList_SetBkColor(handle_, bkColor_ == clNone ? CLR_NONE : COLORREF(ColorToRGB(bkColor_)));
    }
    return handle_;
}

void TCustomImageList::SetHandle(HIMAGELIST Value)
{
    // Adopting the handle already held must stop here: FreeHandle could destroy the very list that
    // is about to be stored.
    if (Value == handle_)
        return;
    FreeHandle();
    handle_ = Value;
    if (handle_) {
        int w = 0, h = 0;
        // The old size stays when the list cannot tell a usable one, so width_ and height_ remain
        // at least 1.
        if (ImageList_GetIconSize(handle_, &w, &h) && w > 0 && h > 0) {
            width_ = w;
            height_ = h;
        }
        const COLORREF bk = ImageList_GetBkColor(handle_);
        bkColor_ = bk == CLR_NONE ? clNone : TColor(bk);
    }
    Change();
}

void TCustomImageList::SetSize(int AWidth, int AHeight)
{
    // Raised before the comparison, so asking a 1 by 1 list for 0 by 0 counts as no change and
    // keeps its images.
    AWidth = std::max(AWidth, 1);
    AHeight = std::max(AHeight, 1);
    if (AWidth == width_ && AHeight == height_)
        return;
    width_ = AWidth;
    height_ = AHeight;
    if (handle_) {
        if (shareImages_)
            handle_ = nullptr; // someone else's list keeps its size
        else
            ImageList_SetIconSize(handle_, width_, height_); // also removes the images
    }
    Change();
}

int TCustomImageList::Count() { return handle_ ? ImageList_GetImageCount(handle_) : 0; }

void TCustomImageList::SetBkColor(TColor Value)
{
    if (Value == bkColor_)
        return;
    bkColor_ = Value;
    if (handle_)
        ImageList_SetBkColor(handle_, Value == clNone ? CLR_NONE : COLORREF(ColorToRGB(Value)));
    Change();
}

void TCustomImageList::SetMasked(bool Value)
{
    if (Value == masked_)
        return;
    masked_ = Value;
    if (handle_ && !shareImages_ && Count() == 0)
        FreeHandle(); // made again with the new flags on next use
    Change();
}

namespace {
// The image list reads bitmaps by selecting them into its own DC, which fails
// while they sit in their canvas's DC: a copy goes in their place.
HBITMAP LooseCopy(TBitmap *bitmap)
{
    if (!bitmap || bitmap->Empty())
        return nullptr;
    // Detaching the canvas takes the copy out of its DC, and ReleaseHandle passes the handle to
    // the caller, who must delete it.
    TBitmap copy;
    copy.Assign(bitmap);
    copy.FreeCanvas();
    return copy.ReleaseHandle();
}

// Deletes a temporary copy at the end of the scope, also when an exception is thrown. The image
// list stores its own copy of the pixels, so the bitmap is not needed after the call. A missing
// mask gives a null handle, which is skipped.
struct BitmapHandle {
    HBITMAP h;
    ~BitmapHandle()
    {
        if (h)
            DeleteObject(h);
    }
};
} // namespace

int TCustomImageList::Add(TBitmap *Image, TBitmap *Mask)
{
    if (!Image || Image->Empty())
        return -1;
    BitmapHandle image{LooseCopy(Image)}, mask{LooseCopy(Mask)};
    const int index = ImageList_Add(Handle(), image.h, mask.h);
    if (index < 0)
        throw EInvalidOperation("Failed to add an image to the image list");
    Change();
    return index;
}

int TCustomImageList::AddMasked(TBitmap *Image, TColor MaskColor)
{
    if (!Image || Image->Empty())
        return -1;
    // The list blackens the masked pixels of the bitmap it is given: it gets a copy.
    BitmapHandle image{LooseCopy(Image)};
    const int index = ImageList_AddMasked(Handle(), image.h, COLORREF(ColorToRGB(MaskColor)));
    if (index < 0)
        throw EInvalidOperation("Failed to add an image to the image list");
    Change();
    return index;
}

int TCustomImageList::AddIcon(TIcon *Image)
{
    if (!Image || Image->Empty())
        return -1;
    // Index -1 appends the icon instead of replacing an image.
    const int index = ImageList_ReplaceIcon(Handle(), -1, Image->Handle());
    if (index < 0)
        throw EInvalidOperation("Failed to add an icon to the image list");
    Change();
    return index;
}

void TCustomImageList::CheckIndex(int Index)
{
    // Count() is 0 without a handle, so every index fails then. Callers that get past this check
    // can use handle_ directly.
    if (Index < 0 || Index >= Count())
        throw EInvalidOperation("Image list index out of bounds (" + std::to_string(Index) + ")");
}

void TCustomImageList::Replace(int Index, TBitmap *Image, TBitmap *Mask)
{
    CheckIndex(Index);
    BitmapHandle image{LooseCopy(Image)}, mask{LooseCopy(Mask)};
    if (!ImageList_Replace(handle_, Index, image.h, mask.h))
        throw EInvalidOperation("Failed to replace an image of the image list");
    Change();
}

void TCustomImageList::Delete(int Index)
{
    CheckIndex(Index);
    ImageList_Remove(handle_, Index);
    Change();
}

void TCustomImageList::Clear()
{
    // Index -1 removes all images and keeps the handle. A shared list is left untouched and merely
    // let go; the next Handle() call makes an own one.
    if (handle_ && !shareImages_)
        ImageList_Remove(handle_, -1);
    else
        handle_ = nullptr;
    Change();
}

void TCustomImageList::Draw(TCanvas *Canvas, int X, int Y, int Index, bool Enabled)
{
    if (!Canvas || !handle_ || Index < 0 || Index >= Count())
        return;
    HDC dc = Canvas->Handle();
    if (!dc)
        return;
    if (Enabled) {
        const UINT style = bkColor_ == clNone ? ILD_TRANSPARENT : ILD_NORMAL;
        ImageList_DrawEx(handle_, Index, dc, X, Y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
    } else {
        DrawDisabled(dc, X, Y, Index);
    }
}

// The embossed look of a disabled image: its visible dark pixels drawn in the
// button highlight colour one pixel down and right, then in the button shadow
// colour in place.
void TCustomImageList::DrawDisabled(HDC dc, int X, int Y, int Index)
{
    const int w = width_, h = height_;
    // The area is one pixel wider and higher than the image to hold the highlight, which is
    // shifted by one.
    TBitmap image(w, h, pf32bit), mask(w, h, pf32bit), area(w + 1, h + 1, pf32bit);
    ImageList_DrawEx(handle_, Index, image.Canvas()->Handle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL);
    mask.Canvas()->Brush()->SetColor(clWhite);
    mask.Canvas()->FillRect(Rect(0, 0, w, h));
    if (masked_)
        ImageList_DrawEx(handle_, Index, mask.Canvas()->Handle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_MASK);
    // The present background is fetched first, so pixels that neither pass paints go back to the
    // screen unchanged.
    BitBlt(area.Canvas()->Handle(), 0, 0, w + 1, h + 1, dc, X, Y, SRCCOPY);

    std::vector<bool> shape(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto *ip = static_cast<const std::uint8_t *>(image.ScanLine(y));
        const auto *mp = static_cast<const std::uint8_t *>(mask.ScanLine(y));
        for (int x = 0; x < w; ++x) {
            // In the mask, black marks the opaque pixels and white the transparent ones. Pixels
            // take four bytes, so the first byte of each is enough to tell.
            const bool opaque = !masked_ || mp[4 * x] < 128;
            // The bytes lie in the order blue, green, red. Pure red gives 255 * 30 / 100 = 76 and
            // belongs to the shape; white gives 255 and, like anything from 192 up, is left out.
            const int luminance = (ip[4 * x] * 11 + ip[4 * x + 1] * 59 + ip[4 * x + 2] * 30) / 100;
            shape[std::size_t(y) * std::size_t(w) + std::size_t(x)] = opaque && luminance < 192;
        }
    }
    auto paint = [&](int dx, int dy, TColor color) {
        const TColor rgb = ColorToRGB(color);
        for (int y = 0; y < h; ++y) {
            auto *row = static_cast<std::uint8_t *>(area.ScanLine(y + dy));
            for (int x = 0; x < w; ++x)
                if (shape[std::size_t(y) * std::size_t(w) + std::size_t(x)]) {
                    std::uint8_t *p = row + 4 * (x + dx);
                    p[0] = GetBValue(rgb);
                    p[1] = GetGValue(rgb);
                    p[2] = GetRValue(rgb);
                }
        }
    };
    // The highlight goes first: where the two overlap, the shadow must cover it, leaving only a
    // light edge at the lower right.
    paint(1, 1, clBtnHighlight);
    paint(0, 0, clBtnShadow);
    BitBlt(dc, X, Y, w + 1, h + 1, area.Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TCustomImageList::GetBitmap(int Index, TBitmap *Image)
{
    if (!Image || !handle_ || Index < 0 || Index >= Count())
        return;
    Image->SetSize(width_, height_);
    TCanvas *c = Image->Canvas();
    if (bkColor_ != clNone) {
        c->Brush()->SetColor(bkColor_);
        c->FillRect(Rect(0, 0, width_, height_));
    }
    ImageList_DrawEx(handle_, Index, c->Handle(), 0, 0, 0, 0, CLR_DEFAULT, CLR_DEFAULT, ILD_NORMAL);
    Image->SetModified(true);
}

void TCustomImageList::GetIcon(int Index, TIcon *Image)
{
    if (!Image || !handle_ || Index < 0 || Index >= Count())
        return;
    // This makes a new icon, separate from the list, which is then handed to Image.
    HICON icon = ImageList_GetIcon(handle_, Index, ILD_NORMAL);
    if (!icon)
        throw EOutOfResources("Out of system resources (icon)");
    Image->SetHandle(icon);
}

void TCustomImageList::RegisterChanges(TChangeLink *Value)
{
    // A link already registered is not added again, so it hears each change once.
    if (!Value || std::find(links_.begin(), links_.end(), Value) != links_.end())
        return;
    // A link has one sender at a time. The old list must let go before SetSender, because
    // UnRegisterChanges resets the sender to null.
    if (Value->Sender() && Value->Sender() != this)
        Value->Sender()->UnRegisterChanges(Value);
    Value->SetSender(this);
    links_.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink *Value)
{
    auto it = std::find(links_.begin(), links_.end(), Value);
    if (it == links_.end())
        return;
    links_.erase(it);
    Value->SetSender(nullptr);
}

void TCustomImageList::Change()
{
    // A link may unregister itself while it hears the change.
    const std::vector<TChangeLink *> links = links_;
    // The loop runs over a copy, and each link is looked up again in the live list before its
    // call. One that was unregistered or destroyed by an earlier handler is therefore skipped, and
    // one registered meanwhile waits for the next change.
    for (TChangeLink *link : links)
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            link->Change();
    OnChange(this);
}

void TCustomImageList::Assign(TPersistent *Source)
{
    auto *other = dynamic_cast<TCustomImageList *>(Source);
    if (!other) {
        TComponent::Assign(Source);
        return;
    }
    if (other == this)
        return;
    // The old list is freed while shareImages_ still describes it; the flag is overwritten below.
    FreeHandle();
    width_ = other->width_;
    height_ = other->height_;
    bkColor_ = other->bkColor_;
    masked_ = other->masked_;
    // A shared list is shared further, an owned one is duplicated so that each object destroys its
    // own. If the source has no handle yet, this object has none either and makes one when needed.
    // Links and OnChange are not copied.
    if (other->shareImages_) {
        shareImages_ = true;
        handle_ = other->handle_;
    } else if (other->handle_) {
        shareImages_ = false;
        handle_ = ImageList_Duplicate(other->handle_);
        if (!handle_)
            throw EOutOfResources("Out of system resources (image list)");
    }
    Change();
}

HIMAGELIST SystemImageList(UINT SizeFlags)
{
    // The call has to be given this structure, but the list handle comes back as the return value.
    SHFILEINFOA info = {};
    return reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA("", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SizeFlags));
}
