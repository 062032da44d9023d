// ImgList: lists of equally sized images over the common controls' image
// lists (HIMAGELIST), including the shell's system image lists.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "Classes.h"
#include "Graphics.h"

class TCustomImageList;

// Lets a control hear about changes of an image list it shows (an image
// added or removed, the size or the handle changed).
class TChangeLink : public TObject {
public:
    DECLARE_CLASSNAME(TChangeLink)
    ~TChangeLink() override;
    TCustomImageList *Sender() const { return sender_; }
    void SetSender(TCustomImageList *Value) { sender_ = Value; }
    virtual void Change();
    TNotifyEvent OnChange;

private:
    TCustomImageList *sender_ = nullptr;
};

class TCustomImageList : public TComponent {
public:
    DECLARE_CLASSNAME(TCustomImageList)
    explicit TCustomImageList(TComponent *AOwner);
    TCustomImageList(TComponent *AOwner, int AWidth, int AHeight);
    ~TCustomImageList() override;

    // The size of every image; changing it empties the list.
    int Width() const { return width_; }
    void SetWidth(int Value) { SetSize(Value, height_); }
    int Height() const { return height_; }
    void SetHeight(int Value) { SetSize(width_, Value); }
    void SetSize(int AWidth, int AHeight);
    int Count();
    // The colour behind the images when drawn; clNone draws them transparent.
    TColor BkColor() const { return bkColor_; }
    void SetBkColor(TColor Value);
    // Whether images carry a transparency mask (fixed once the handle exists).
    bool Masked() const { return masked_; }
    void SetMasked(bool Value);
    // A shared list belongs to someone else (the system image lists): the
    // list object never destroys it.
    bool ShareImages() const { return shareImages_; }
    void SetShareImages(bool Value) { shareImages_ = Value; }

    // The image list, made on first use.
    HIMAGELIST Handle();
    // Adopts a list (destroyed by this object unless ShareImages); the size
    // becomes the list's.
    void SetHandle(HIMAGELIST Value);
    bool HandleAllocated() const { return handle_ != nullptr; }

    // Adds the images of Image (a strip as wide as several images adds them
    // all) with an optional mask; returns the index of the first one.
    int Add(TBitmap *Image, TBitmap *Mask);
    // Adds with every pixel of MaskColor transparent (Image is not changed).
    int AddMasked(TBitmap *Image, TColor MaskColor);
    int AddIcon(TIcon *Image);
    void Replace(int Index, TBitmap *Image, TBitmap *Mask);
    void Delete(int Index);
    void Clear();

    // Draws image Index at (X, Y); a disabled image is drawn embossed in the
    // button shadow and highlight colours. An index outside the list draws nothing.
    void Draw(TCanvas *Canvas, int X, int Y, int Index, bool Enabled = true);
    // Image Index into Image (sized to the list's images, over BkColor).
    void GetBitmap(int Index, TBitmap *Image);
    void GetIcon(int Index, TIcon *Image);

    void RegisterChanges(TChangeLink *Value);
    void UnRegisterChanges(TChangeLink *Value);

    void Assign(TPersistent *Source) override;

    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    void FreeHandle();
    void CheckIndex(int Index);
    void DrawDisabled(HDC dc, int X, int Y, int Index);

    HIMAGELIST handle_ = nullptr;
    int width_ = 16;
    int height_ = 16;
    TColor bkColor_ = clNone;
    bool masked_ = true;
    bool shareImages_ = false;
    std::vector<TChangeLink *> links_;
};

class TImageList : public TCustomImageList {
public:
    DECLARE_CLASSNAME(TImageList)
    using TCustomImageList::TCustomImageList;
};

// The shell's system image list: SHGetFileInfoA with SHGFI_SYSICONINDEX and
// the size flag given (SHGFI_SMALLICON, SHGFI_LARGEICON, SHGFI_SHELLICONSIZE).
// The list belongs to the system: give it to an image list with ShareImages.
HIMAGELIST SystemImageList(UINT SizeFlags);
