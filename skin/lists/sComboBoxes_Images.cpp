// sComboBoxes: the image combo box (TsCustomComboBoxEx) and its items.
#include "sComboBoxes.h"

#include <algorithm>
#include "TypInfo.h"
#include "sGraphUtils.h"
#include "sPublished.h"
#include "sSkinManager.h"

namespace {

// Pixels of indent per level of a list item.
constexpr int IndentStep = 16;

} // namespace

// ---- the items ----------------------------------------------------------------------

void TsComboItem::SetCaption(const String &Value)
{
    // The text is stored before SetDisplayName, because ItemsChanged reads Caption() back when it
    // hears of the change.
    if (caption_ == Value)
        return;
    caption_ = Value;
    SetDisplayName(Value);
}

void TsComboItem::SetSelectedImageIndex(int Value)
{
    // An unchanged value returns early and spares the box a repaint; the other setters here do the
    // same.
    if (selectedImageIndex_ == Value)
        return;
    selectedImageIndex_ = Value;
    // False means that this one item changed, not the collection's make-up, so the box gets the
    // item itself in ItemsChanged.
    Changed(false);
}

void TsComboItem::SetImageIndex(int Value)
{
    if (imageIndex_ == Value)
        return;
    imageIndex_ = Value;
    Changed(false);
}

void TsComboItem::SetIndend(int Value)
{
    if (indend_ == Value)
        return;
    indend_ = Value;
    Changed(false);
}

String TsComboItem::GetDisplayName() const
{
    return caption_.empty() ? TCollectionItem::GetDisplayName() : caption_;
}

void TsComboItem::Assign(TPersistent *Source)
{
    // A source of another type, or null, is left to the base class.
    auto *other = dynamic_cast<TsComboItem *>(Source);
    if (!other) {
        TCollectionItem::Assign(Source);
        return;
    }
    // The fields are copied directly instead of through the setters, so the box hears one change
    // rather than one for each property. The data pointer is shared with the source and not
    // duplicated.
    caption_ = other->caption_;
    selectedImageIndex_ = other->selectedImageIndex_;
    imageIndex_ = other->imageIndex_;
    overlayImageIndex_ = other->overlayImageIndex_;
    indend_ = other->indend_;
    data_ = other->data_;
    Changed(false);
}

TsComboItems::TsComboItems(TsCustomComboBoxEx *Owner)
    : TCollection(CollectionItemClass<TsComboItem>()), owner_(Owner)
{
}

TsComboItems::~TsComboItems()
{
    // The box hears nothing of the items that go with the collection.
    owner_ = nullptr;
}

TsComboItem *TsComboItems::AddItem(const String &Caption, int ImageIndex, int SelectedImageIndex,
                                   int OverlayImageIndex, int Indent, void *Data)
{
    // The setters below would each notify the box. Inside the update they are held back, and
    // EndUpdate reports them as one change of the whole collection, which reaches ItemsChanged
    // with a null item.
    BeginUpdate();
    TsComboItem *item = nullptr;
    try {
        item = Add();
        item->SetCaption(Caption);
        item->SetImageIndex(ImageIndex);
        item->SetSelectedImageIndex(SelectedImageIndex);
        item->SetOverlayImageIndex(OverlayImageIndex);
        item->SetIndend(Indent);
        item->SetData(Data);
    } catch (...) {
        // The update count must be balanced on failure too, or the collection would stay silent
        // from then on.
        EndUpdate();
        throw;
    }
    EndUpdate();
    return item;
}

TPersistent *TsComboItems::GetOwner() { return owner_; }

void TsComboItems::Update(TCollectionItem *Item)
{
    // The owner is null once destruction has begun.
    if (owner_)
        owner_->ItemsChanged(Item);
}

// ---- the box --------------------------------------------------------------------------

TsCustomComboBoxEx::TsCustomComboBoxEx(TComponent *AOwner)
    : Inherited(AOwner), imageLink_(std::make_unique<TChangeLink>()), itemsEx_(std::make_unique<TsComboItems>(this))
{
    SetStyle(csOwnerDrawFixed);
    imageLink_->OnChange = TNotifyEvent(this, &TsCustomComboBoxEx::ImageListChange);
    // There is no window yet, so this only marks the list as pending; FillNewWindow then fills it.
    UpdateList();
}

TsCustomComboBoxEx::~TsCustomComboBoxEx()
{
    // The image list holds a plain pointer to the link, so the link is unregistered before it is
    // freed. The items go last, while the box they report to still stands.
    if (images_)
        images_->UnRegisterChanges(imageLink_.get());
    imageLink_->OnChange = TNotifyEvent();
    imageLink_.reset();
    itemsEx_.reset();
}

void TsCustomComboBoxEx::CreateWnd()
{
    Inherited::CreateWnd();
    UpdateMargins();
}

void TsCustomComboBoxEx::FillNewWindow()
{
    // The inherited call fills the window from the plain strings; a pending update then replaces
    // them with the captions of itemsEx_.
    Inherited::FillNewWindow();
    if (updatePending_)
        UpdateList();
}

// Makes the plain list mirror itemsEx_, one caption per item at the same index. Drawing relies on
// this, since it takes the text from Items() and the images from itemsEx_.
void TsCustomComboBoxEx::UpdateList()
{
    if (!HandleAllocated()) {
        updatePending_ = true;
        return;
    }
    // Read before the list is cleared, because clearing drops the native selection.
    const int selected = ItemIndex();
    TStrings *items = Items();
    items->BeginUpdate();
    try {
        items->Clear();
        for (int i = 0; i < itemsEx_->Count(); ++i)
            items->Add(itemsEx_->Items(i)->Caption());
    } catch (...) {
        items->EndUpdate();
        throw;
    }
    items->EndUpdate();
    // The index is kept, not the item: 3 is selected again in a new list of five, but a list of
    // three is left without a selection.
    if (selected >= 0 && selected < items->Count())
        SendMessageA(WindowHandle(), CB_SETCURSEL, WPARAM(selected), 0);
    updatePending_ = false;
}

// Carries a change of the collection over to the plain list. A null Item means that the collection
// as a whole changed; otherwise only that row is brought up to date.
void TsCustomComboBoxEx::ItemsChanged(TCollectionItem *Item)
{
    if (!HandleAllocated()) {
        updatePending_ = true;
        return;
    }
    TStrings *items = Items();
    const int count = itemsEx_->Count();
    if (!Item) {
        // An item added at the end goes in alone; any other change of the
        // collection makes the list again.
        if (items->Count() + 1 == count)
            items->Add(itemsEx_->Items(count - 1)->Caption());
        else
            UpdateList();
    } else if (const int i = Item->Index(); i >= 0 && i < items->Count()) {
        const String caption = static_cast<TsComboItem *>(Item)->Caption();
        // A change of image or indent leaves the text alone, so the row need not be replaced.
        if (items->Strings(i) != caption) {
            const int selected = ItemIndex();
            items->Delete(i);
            items->Insert(i, caption);
            // Deleting the selected row cleared the native selection, so it is set again.
            if (selected == i)
                SendMessageA(WindowHandle(), CB_SETCURSEL, WPARAM(i), 0);
        }
    } else {
        UpdateList();
    }
    // A new image or indent shows too.
    Invalidate();
}

void TsCustomComboBoxEx::Clear()
{
    // The plain strings, the text and the saved index go first; clearing the collection then has
    // ItemsChanged find a list that is already empty.
    Inherited::Clear();
    itemsEx_->Clear();
}

void TsCustomComboBoxEx::SetImages(TCustomImageList *Value)
{
    if (images_ == Value)
        return;
    // The old list must forget the link and the box before the new one takes its place, or its
    // changes would still repaint this box.
    if (images_) {
        images_->UnRegisterChanges(imageLink_.get());
        images_->RemoveFreeNotification(this);
    }
    images_ = Value;
    if (images_) {
        images_->RegisterChanges(imageLink_.get());
        // Asks to be told when the image list is destroyed; Notification then clears images_,
        // which is not owned here.
        images_->FreeNotification(this);
        // Rows only grow to fit the images. A smaller image list leaves the height as it is.
        if (GetItemHt() < images_->Height())
            SetItemHeight(images_->Height());
    } else if (HandleAllocated()) {
        RecreateWnd();
    }
    UpdateMargins();
}

void TsCustomComboBoxEx::ImageListChange(TObject *)
{
    if (HandleAllocated())
        Invalidate();
}

void TsCustomComboBoxEx::Notification(TComponent *AComponent, TOperation Operation)
{
    Inherited::Notification(AComponent, Operation);
    // The image list is going away, so the pointer is dropped without calling into it.
    if (Operation == opRemove && AComponent && AComponent == images_) {
        images_ = nullptr;
        if (HandleAllocated() && !Destroying(this))
            Invalidate();
    }
}

void TsCustomComboBoxEx::UpdateMargins()
{
    // Only a box with an edit child has margins to set.
    if (const HWND edit = EditHandle()) {
        // Room is kept for the picture only when an item is chosen: images 16 pixels wide push the
        // edit's text 16 pixels to the right, and no selection puts it back to 0.
        const int left = images_ && ItemIndex() >= 0 ? images_->Width() : 0;
        SendMessageA(edit, EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(left, 0));
    }
    if (HandleAllocated())
        Invalidate();
}

TsComboItem *TsCustomComboBoxEx::GetSelectedItem()
{
    const int i = ItemIndex();
    // An index without an item in itemsEx_ gives null, which CurrentImage and ImgRect both accept.
    return i >= 0 && i < itemsEx_->Count() ? itemsEx_->Items(i) : nullptr;
}

int TsCustomComboBoxEx::CurrentImage(TsComboItem *Item, TOwnerDrawState State) const
{
    if (!images_ || !Item)
        return -1;
    // The selected image is for highlighted list rows only. With ImageIndex 2 and
    // SelectedImageIndex 5 such a row shows 5, while other rows and the field show 2; a
    // SelectedImageIndex of -1 falls back to 2 everywhere.
    if (!State.Contains(odComboBoxEdit) && State.Contains(odSelected) && Item->SelectedImageIndex() >= 0)
        return Item->SelectedImageIndex();
    return Item->ImageIndex();
}

TRect TsCustomComboBoxEx::ImgRect(TsComboItem *Item, TOwnerDrawState State)
{
    if (!images_ || !Item)
        return TRect(0, 0, 0, 0);
    // The gap above the image also serves as the gap to its left. A Height of 22 and a 16 by 16
    // image give (3, 3, 19, 19); in the list an indent of 2 adds 32, so the image runs from 35 to
    // 51.
    const int top = (Height() - images_->Height()) / 2;
    TRect r(top, top, top + images_->Width(), top + images_->Height());
    // The field ignores the indent, and so does a row whose indent is 0 or the default -1.
    if (!State.Contains(odComboBoxEdit) && Item->Indend() >= 1) {
        r.Left += IndentStep * Item->Indend();
        r.Right += IndentStep * Item->Indend();
    }
    return r;
}

void TsCustomComboBoxEx::DrawCaption(int Index, const TRect &T)
{
    // The guard lets DrawItem pass -1 for an empty field and draw no text.
    if (Index >= 0 && Index < Items()->Count())
        CentredText(Canvas(), T, Items()->Strings(Index));
}

// ---- drawing -------------------------------------------------------------------------------

void TsCustomComboBoxEx::DrawItem(int Index, const TRect &Rect, TOwnerDrawState State)
{
    TCanvas *canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    // May be null when the index has no item; the image helpers then answer with -1 and an empty
    // rectangle.
    TsComboItem *item = Index >= 0 && Index < itemsEx_->Count() ? itemsEx_->Items(Index) : nullptr;
    if (State.Contains(odComboBoxEdit)) {
        TRect r = Rect;
        r.Right -= 1;
        const bool focused = SkinData()->Focused || Focused() || State.Contains(odFocused);
        // The field is highlighted only while the list is closed; once it opens, the highlight
        // belongs to the list.
        canvas->Brush()->SetColor(focused && !DroppedDown() ? TColor(clHighlight) : Color());
        canvas->FillRect(r);
        if (Index > -1) {
            // The rectangle is kept even when the item has no image, so captions line up with
            // those that have one. Without an image list it is empty, and the text starts at 0 +
            // 5.
            r = ImgRect(GetSelectedItem(), State);
            const int image = CurrentImage(item, State);
            if (image > -1)
                images_->Draw(canvas, r.Left, r.Top, image, Enabled());
            else
                r.Bottom = Rect.Bottom;
        }
        TRect t = r;
        t.Left = r.Right + 5;
        // The text stops short of the button, with three more pixels of space when the button is
        // shown.
        t.Right = Width() - ButtonRect().Width() - 3 * (ShowButton() ? 1 : 0);
        canvas->Brush()->SetStyle(bsClear);
        painted_detail::TakeFont(canvas, Font());
        if (State.Contains(odFocused))
            canvas->Font()->SetColor(clHighlightText);
        DrawCaption(Index, t);
        return;
    }
    if (State.Contains(odSelected)) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
        canvas->FillRect(Rect);
        canvas->DrawFocusRect(Rect);
    } else {
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(Rect);
        canvas->Font()->SetColor(Font()->Color());
    }
    TRect r = ImgRect(item, State);
    // ImgRect measures from the top of the box, so only its left and right fit a list row; top and
    // bottom come from the row itself.
    r.Top = Rect.Top;
    r.Bottom = Rect.Bottom;
    if (r.Width() > 0)
        if (const int image = CurrentImage(item, State); image > -1)
            images_->Draw(canvas, r.Left, r.Top, image, true);
    canvas->Brush()->SetStyle(bsClear);
    DrawCaption(Index, TRect(r.Right + 5, Rect.Top, Rect.Right, Rect.Bottom));
}

void TsCustomComboBoxEx::DrawSkinItem(int Index, const TRect &Rect, TOwnerDrawState State)
{
    TCanvas *canvas = Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    TsCommonData *sd = SkinData();
    const TsGeneralData *section = sd->Section();
    if (State.Contains(odComboBoxEdit)) {
        // Checked against the plain strings, since the text comes from there; the item, looked up
        // separately, may still be missing.
        if (Index < 0 || Index >= Items()->Count())
            return;
        painted_detail::TakeFont(canvas, Font());
        TsComboItem *item = Index < itemsEx_->Count() ? itemsEx_->Items(Index) : nullptr;
        TRect r = Rect;
        if (const int image = CurrentImage(item, State); image > -1) {
            r = ImgRect(GetSelectedItem(), State);
            images_->Draw(canvas, r.Left, r.Top, image, Enabled());
        } else {
            // Cancels the 3 added below, so that text without an image starts exactly at
            // Rect.Left.
            r.Right = Rect.Left - 3;
        }
        TRect t = r;
        t.Left = r.Right + 3;
        DrawFieldText(t, Items()->Strings(Index), State);
        return;
    }
    // List rows need an item, unlike the field above, which can show its text without one.
    if (Index < 0 || Index >= itemsEx_->Count())
        return;
    TsComboItem *item = itemsEx_->Items(Index);
    // The skin's section supplies the colours when there is one; otherwise the control's own are
    // used.
    canvas->Brush()->SetColor(section ? section->Color : Color());
    canvas->FillRect(Rect);
    canvas->Font()->SetColor(section ? section->FontColor[0] : Font()->Color());
    TRect r = ImgRect(item, State);
    r.Top = Rect.Top;
    r.Bottom = Rect.Bottom;
    if (r.Width() > 0)
        if (const int image = CurrentImage(item, State); image > -1)
            images_->Draw(canvas, r.Left, r.Top, image, true);
    TRect t = Rect;
    t.Left = r.Right + 5;
    const String text = Items()->Strings(Index);
    if (State.Contains(odSelected)) {
        // The highlight covers the caption only, never more than the row.
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
        // With a left edge of 24 and a caption 40 wide, the right edge is 70 or the row's end,
        // whichever comes first. The fill then starts at 22, and the edge goes back to 24 so that
        // the text does not shift when the row is selected.
        t.Right = std::min(t.Left + canvas->TextWidth(text) + 6, Rect.Right);
        t.Left -= 2;
        canvas->FillRect(t);
        canvas->DrawFocusRect(t);
        t.Left += 2;
    }
    canvas->Brush()->SetStyle(bsClear);
    CentredText(canvas, t, text);
}

// ---- published properties --------------------------------------------------------------------

namespace {

// The published names are tied to the accessors here, including the spelling Indend, so renaming
// an accessor need not change the name under which the property is known.
const auto registeredComboItem = RegisterClassInfo<TsComboItem, TCollectionItem>("TsComboItem")
                                     .String("Caption", &TsComboItem::Caption, &TsComboItem::SetCaption)
                                     .Int("ImageIndex", &TsComboItem::ImageIndex, &TsComboItem::SetImageIndex, -1)
                                     .Int("SelectedImageIndex", &TsComboItem::SelectedImageIndex,
                                          &TsComboItem::SetSelectedImageIndex, -1)
                                     .Int("OverlayImageIndex", &TsComboItem::OverlayImageIndex,
                                          &TsComboItem::SetOverlayImageIndex, -1)
                                     .Int("Indend", &TsComboItem::Indend, &TsComboItem::SetIndend, -1);
const auto registeredComboItems = RegisterClassInfo<TsComboItems, TCollection>("TsComboItems");
const auto registeredCustomComboBoxEx =
    RegisterClassInfo<TsCustomComboBoxEx, TsCommonComboBox>("TsCustomComboBoxEx");
// The concrete box publishes its own set of properties and events on top of what its parent class
// registers. Text goes through lambdas that call Text and SetText on the box.
const auto registeredComboBoxEx =
    RegisterClassInfo<TsComboBoxEx, TsCustomComboBoxEx>("TsComboBoxEx")
        .Set("DisabledKind", &TsComboBoxEx::DisabledKind, &TsComboBoxEx::SetDisabledKind, TsDisabledKind{dkBlended})
        .Int("DropDownCount", &TsComboBoxEx::DropDownCount, &TsComboBoxEx::SetDropDownCount, 14)
        .Enum("ImeMode", &TsComboBoxEx::ImeMode, &TsComboBoxEx::SetImeMode, imDontCare)
        .String("ImeName", &TsComboBoxEx::ImeName, &TsComboBoxEx::SetImeName)
        .Object("Images", &TsComboBoxEx::Images, &TsComboBoxEx::SetImages)
        .Int("ItemHeight", &TsComboBoxEx::ItemHeight, &TsComboBoxEx::SetItemHeight, 16)
        .Object("ItemsEx", &TsComboBoxEx::ItemsEx, &TsComboBoxEx::SetItemsEx)
        .Int("MaxLength", &TsComboBoxEx::MaxLength, &TsComboBoxEx::SetMaxLength, 0)
        .Bool("ReadOnly", &TsComboBoxEx::ReadOnly, &TsComboBoxEx::SetReadOnly, false)
        .String("Text", [](TsComboBoxEx &c) { return c.Text(); },
                [](TsComboBoxEx &c, const String &v) { c.SetText(v); })
        .Event("OnChange", &TsComboBoxEx::OnChange)
        .Event("OnCloseUp", &TsComboBoxEx::OnCloseUp)
        .Event("OnDrawItem", &TsComboBoxEx::OnDrawItem)
        .Event("OnDropDown", &TsComboBoxEx::OnDropDown)
        .Event("OnSelect", &TsComboBoxEx::OnSelect);

} // namespace
