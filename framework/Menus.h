// Menus: main menus, popup menus and their items over native menus.
//
// Each item with sub-items owns the native popup menu that lists them
// (Handle); the native entries are rebuilt from the items whenever an item
// changes. A command of an item reaches its OnClick: WM_COMMAND of a form's
// main menu through the form, of a popup menu through the popup list window.
// Owner-drawn items are measured and drawn through OnMeasureItem and
// OnAdvancedDrawItem (or OnDrawItem); an owner-drawn menu bar draws its own
// items too.
//
// A main menu can show the items of another one in its bar (an MDI frame
// the menu of its maximized child): the other menu's items stand among its
// own by GroupIndex, and a command of such an item reaches that item.
#pragma once
#include <windows.h>
#include <memory>
#include <vector>
#include "ActnList.h"
#include "Classes.h"
#include "Graphics.h"
#include "ImgList.h"
#include "Controls.h"
#include "Messages.h"

class TMenu;
class TMenuItem;
class TMenuActionLink;

enum TOwnerDrawStateItem {
    odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight,
    odInactive, odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;
// The owner-draw state of a WM_DRAWITEM's itemState bits.
TOwnerDrawState OwnerDrawStateFromItemState(UINT ItemState);
// Answer a window's WM_MEASUREITEM / WM_DRAWITEM for an owner-drawn menu item;
// false when the item data names no live item.
bool MeasureMenuItem(HWND Wnd, MEASUREITEMSTRUCT *Mis);
// The item's drawing leaves the DC as it found it, but for what it clipped
// away: the system draws the arrow of an item with a submenu after the item,
// and an item that draws its own arrow keeps the system's away by clipping
// its place out (ExcludeClipRect), as a window procedure answering
// WM_DRAWITEM itself would.
bool DrawMenuItem(DRAWITEMSTRUCT *Dis, bool TopLevel);

// The items of a bar with Merged's items among Own's: before the first own
// item of a group, the merged items up to that group; an own group that the
// merged items also have gives way to them; the merged items of higher
// groups come last. Either list is taken in its own order.
std::vector<TMenuItem *> MergeByGroupIndex(const std::vector<TMenuItem *> &Own,
                                           const std::vector<TMenuItem *> &Merged);

enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
enum TFindItemKind { fkCommand, fkHandle, fkShortCut };
enum TPopupAlignment { paLeft, paRight, paCenter };
enum TMenuAnimations { maLeftToRight, maRightToLeft, maTopToBottom, maBottomToTop, maNone };
using TMenuAnimation = TSet<TMenuAnimations>;

class TMenuItem;
using TMenuMeasureItemEvent = TEvent<void(TObject *Sender, TCanvas *ACanvas, int &Width, int &Height)>;
using TMenuDrawItemEvent = TEvent<void(TObject *Sender, TCanvas *ACanvas, TRect ARect, bool Selected)>;
using TAdvancedMenuDrawItemEvent = TEvent<void(TObject *Sender, TCanvas *ACanvas, TRect ARect, TOwnerDrawState State)>;

class TMenuItem : public TComponent {
public:
    DECLARE_CLASSNAME(TMenuItem)
    explicit TMenuItem(TComponent *AOwner);
    ~TMenuItem() override;

    const String &Caption() const { return caption_; }
    void SetCaption(const String &Value);
    // A caption of "-" makes a separator.
    bool IsLine() const { return caption_ == "-"; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    bool Checked() const { return checked_; }
    void SetChecked(bool Value);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool Value);
    bool Default() const { return default_; }
    void SetDefault(bool Value);
    bool AutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool Value) { autoCheck_ = Value; }
    Byte GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(Byte Value);
    TMenuBreak Break() const { return break_; }
    void SetBreak(TMenuBreak Value);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut Value);
    const String &Hint() const { return hint_; }
    void SetHint(const String &Value) { hint_ = Value; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int Value);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int Value) { helpContext_ = Value; }
    // The item's own glyph, drawn by owner-drawn menus (made on first use;
    // empty: none).
    TBitmap *Bitmap();
    void SetBitmap(TBitmap *Value);

    // -- the tree
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem *Items(int Index) const;
    TMenuItem *operator[](int Index) const { return Items(Index); }
    void Add(TMenuItem *Item);
    void Insert(int Index, TMenuItem *Item);
    // Removes the item at Index and frees it.
    void Delete(int Index);
    // Takes the item out without freeing it.
    void Remove(TMenuItem *Item);
    void Clear();
    int IndexOf(TMenuItem *Item) const;
    TMenuItem *Find(const String &ACaption) const;
    TMenuItem *Parent() const { return parent_; }
    int MenuIndex() const;
    void SetMenuIndex(int Value);
    TMenu *GetParentMenu() const;
    // The native menu listing the sub-items (made on first use).
    HMENU Handle();
    // The WM_COMMAND identifier of the item.
    UINT Command() const { return command_; }
    // Whether the item is drawn by its owner (the menu's OwnerDraw).
    bool IsOwnerDraw() const;

    // A disabled item does nothing. An item bound to an action runs the
    // action (unless it has an OnClick of its own), as a control does.
    virtual void Click();

    // -- the action the item is bound to
    // nullptr when none. The item shows the action's caption, checked and
    // enabled state, hint, image index, shortcut, visibility, help context,
    // AutoCheck and GroupIndex, and its click runs the action: when bound,
    // and again at every change of the action.
    TBasicAction *Action() const;
    void SetAction(TBasicAction *Value);
    TMenuActionLink *ActionLink() const { return actionLink_.get(); }
    // The action's update (its OnUpdate).
    void InitiateAction();
    // InitiateAction of every sub-item (their menu is about to show).
    void InitiateActions();
    virtual void ActionChange(TObject *Sender, bool CheckDefaults);

    // The measuring and drawing of an owner-drawn item.
    virtual void MeasureItem(TCanvas *ACanvas, int &Width, int &Height);
    virtual void AdvancedDrawItem(TCanvas *ACanvas, const TRect &ARect, TOwnerDrawState State, bool TopLevel);
    virtual void DrawItem(TCanvas *ACanvas, const TRect &ARect, bool Selected);

    TNotifyEvent OnClick;
    TMenuMeasureItemEvent OnMeasureItem;
    TMenuDrawItemEvent OnDrawItem;
    TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;

    // Finds a live item by its command, its submenu handle or the item
    // pointer a WM_DRAWITEM/WM_MEASUREITEM carries (nullptr when unknown).
    static TMenuItem *FromItemData(ULONG_PTR Data);

    // Streaming: an item is read inside its menu or its parent item.
    bool HasParent() const override { return true; }
    TComponent *GetParentComponent() const override;
    void SetParentComponent(TComponent *Value) override;

    // Rebuilds the native entries of this item's submenu (of a menu's root,
    // with the items of a merged menu in their places).
    void RebuildHandle();
    // An item changed: the native menus are rebuilt.
    void MenuChanged(bool Rebuild);

protected:
    friend class TMenu;
    void InsertInto(HMENU Menu, UINT Position);
    void Notification(TComponent *AComponent, TOperation Operation) override;
    String DisplayCaption() const;

private:
    String caption_;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
    bool radioItem_ = false;
    bool default_ = false;
    bool autoCheck_ = false;
    Byte groupIndex_ = 0;
    TMenuBreak break_ = mbNone;
    TShortCut shortCut_ = 0;
    String hint_;
    int imageIndex_ = -1;
    int helpContext_ = 0;
    UINT command_ = 0;
    HMENU handle_ = nullptr;
    TMenuItem *parent_ = nullptr;
    TMenu *menu_ = nullptr; // the menu whose root this is
    std::vector<TMenuItem *> items_;
    std::unique_ptr<TBitmap> bitmap_;
    std::unique_ptr<TMenuActionLink> actionLink_;
    void DoActionChange(TObject *Sender);
};

// Brings each new state of an action to the menu item bound to it while the
// item still shows the action's old value.
class TMenuActionLink : public TActionLink {
public:
    DECLARE_CLASSNAME(TMenuActionLink)
    explicit TMenuActionLink(TMenuItem *AClient) : TActionLink(AClient), client_(AClient) {}
    TMenuItem *Client() const { return client_; }

    bool IsAutoCheckLinked() const;
    bool IsCaptionLinked() const override;
    bool IsCheckedLinked() const override;
    bool IsEnabledLinked() const override;
    bool IsGroupIndexLinked() const override;
    bool IsHelpContextLinked() const override;
    bool IsHintLinked() const override;
    bool IsImageIndexLinked() const override;
    bool IsShortCutLinked() const override;
    bool IsVisibleLinked() const override;
    bool IsOnExecuteLinked() const override;
    void SetAutoCheck(bool Value) override;
    void SetCaption(const String &Value) override;
    void SetChecked(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetGroupIndex(int Value) override;
    void SetHelpContext(int Value) override;
    void SetHint(const String &Value) override;
    void SetImageIndex(int Value) override;
    void SetShortCut(TShortCut Value) override;
    void SetVisible(bool Value) override;
    void SetOnExecute(const TNotifyEvent &Value) override;

private:
    TMenuItem *client_;
};

class TMenu : public TComponent {
public:
    DECLARE_CLASSNAME(TMenu)
    explicit TMenu(TComponent *AOwner);
    ~TMenu() override;

    TMenuItem *Items() const { return items_; }
    HMENU Handle() { return items_->Handle(); }
    // The window that receives the menu's commands.
    HWND WindowHandle() const { return windowHandle_; }
    void SetWindowHandle(HWND Value);
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool Value);
    // The images the items' ImageIndex refer to (not owned).
    TCustomImageList *Images() const { return images_; }
    void SetImages(TCustomImageList *Value);
    // The items' reading order: with ParentBiDiMode (the default) that of the
    // control that owns the menu (its form); setting BiDiMode turns it off.
    // Right to left takes effect on a right-to-left locale only.
    TBiDiMode BiDiMode() const;
    void SetBiDiMode(TBiDiMode Value);
    bool ParentBiDiMode() const { return parentBiDiMode_; }
    void SetParentBiDiMode(bool Value) { parentBiDiMode_ = Value; }

    TMenuItem *FindItem(UINT_PTR Value, TFindItemKind Kind) const;
    // The item a WM_MENUSELECT names (nullptr when it is none of this menu's).
    TMenuItem *FindSelectedItem(const TMessage &MenuSelect) const;
    // Runs the OnClick of the item with this command; False when none has it.
    bool DispatchCommand(UINT ACommand);
    // A submenu opens: its item's OnClick runs (so it can set up its items).
    bool DispatchPopup(HMENU AMenu);
    // A key down that matches an enabled item's shortcut clicks it.
    bool IsShortCut(TMessage &Message);

    // Shows Menu's items in this menu's bar by GroupIndex (nullptr: none
    // any more). A menu is merged into one menu at a time; the lookups above
    // find its items too. Each change rebuilds the bar.
    void Merge(TMenu *Menu);
    void Unmerge(TMenu *Menu);
    TMenu *Merged() const { return merged_; }
    TMenu *MergedInto() const { return mergedInto_; }
    // The top items in the order the bar shows them (the merged ones among
    // them); invisible ones included.
    std::vector<TMenuItem *> BarItems() const;

    TNotifyEvent OnChange;

protected:
    friend class TMenuItem;
    // Main menus make a menu bar, popup menus a popup menu.
    virtual bool IsPopup() const { return true; }
    virtual void Changed(TMenuItem *Item);
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    TMenuItem *items_;
    TMenu *merged_ = nullptr;
    TMenu *mergedInto_ = nullptr;
    TCustomImageList *images_ = nullptr;
    HWND windowHandle_ = nullptr;
    bool ownerDraw_ = false;
    TBiDiMode biDiMode_ = bdLeftToRight;
    bool parentBiDiMode_ = true;
};

class TMainMenu : public TMenu {
public:
    DECLARE_CLASSNAME(TMainMenu)
    using TMenu::TMenu;
    bool AutoMerge() const { return autoMerge_; }
    void SetAutoMerge(bool Value) { autoMerge_ = Value; }

protected:
    bool IsPopup() const override { return false; }
    void Changed(TMenuItem *Item) override;

private:
    bool autoMerge_ = false;
};

class TPopupMenu : public TMenu {
public:
    DECLARE_CLASSNAME(TPopupMenu)
    explicit TPopupMenu(TComponent *AOwner);
    ~TPopupMenu() override;

    // Shows the menu at a screen position; returns when it closes.
    virtual void Popup(int X, int Y);
    TComponent *PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TComponent *Value) { popupComponent_ = Value; }
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool Value) { autoPopup_ = Value; }
    TPopupAlignment Alignment() const { return alignment_; }
    void SetAlignment(TPopupAlignment Value) { alignment_ = Value; }
    TMenuAnimation MenuAnimation() const { return menuAnimation_; }
    void SetMenuAnimation(TMenuAnimation Value) { menuAnimation_ = Value; }
    TNotifyEvent OnPopup;

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    TComponent *popupComponent_ = nullptr;
    bool autoPopup_ = true;
    TPopupAlignment alignment_ = paLeft;
    TMenuAnimation menuAnimation_;
};

class TCustomForm;
// An MDI frame's bar shows the main menu of its active child while that
// child is maximized, and only then; called when a child is activated,
// sized or destroyed.
void UpdateMDIMenuMerge(TCustomForm *Frame);

// The hidden window that owns popup menus while they show and dispatches
// their commands, measuring and drawing.
HWND PopupListWindow();

TShortCut ShortCut(Word Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, Word &Key, TShiftState &Shift);
// "Ctrl+S", "Shift+F5", "Del"; empty for no shortcut.
String ShortCutToText(TShortCut ShortCut);
TShortCut TextToShortCut(const String &Text);
