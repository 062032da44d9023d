// sSkinMenus: the menu painter that the skin manager owns, and the skinned
// system menus of forms and dialogs.
//
// While a skin is active the painter owner-draws the menus of every form: it
// installs its measuring and drawing handlers into the menu items (never over
// handlers the application assigned itself), measures the items in the menu
// font, builds the cached background of the open popup menu from the skin's
// "MAINMENU" section with the icon column and the optional extra line, shapes
// the popup window from that image and draws each item over it
// (sSkinMenus_Items.cpp). The system menus are in sSkinMenus_System.cpp.
#pragma once
#include <cstdint>
#include <vector>
#include "Classes.h"
#include "Graphics.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "sMessages.h"
#include "sSkinManager.h"

class TsSkinProvider;
class TCustomForm;

enum TsMenuItemType : std::uint8_t { smCaption, smDivider, smNormal, smTopLine };

// Called after the painter has drawn an item.
using TsMenuManagerDrawItemEvent =
    TEvent<void(TObject *Sender, TCanvas *ACanvas, TRect ARect, TOwnerDrawState State, TsMenuItemType ItemType)>;

// Set when a skinned menu item is measured: the popup-menu window that opens
// next belongs to a skinned menu (its wrapper paints only then, and clears it).
extern bool ekCanHookMenu;
// When assigned, the font of all menu text; otherwise the screen's menu font.
extern TFont *CustomMenuFont;
// The skin provider of the MDI main form, read by its children's providers
// and by the menu painter; nullptr when there is none.
extern TsSkinProvider *MDISkinProvider;
// The 24-bit background of the popup menu being shown, as large as its window
// (frame included); nullptr while no skinned popup menu is open.
extern TBitmap *MenuBGBmp;
// The popup-menu window whose face is being printed off screen (nullptr:
// none): the painter draws that window's items, and the frame strips around
// them, into the bitmap's DC it is handed, which addresses the client area.
extern HWND PrintedMenuWnd;
// Names the printed popup-menu window for a scope.
class TPrintedMenu {
public:
    explicit TPrintedMenu(HWND Wnd) : saved_(PrintedMenuWnd) { PrintedMenuWnd = Wnd; }
    ~TPrintedMenu() { PrintedMenuWnd = saved_; }
    TPrintedMenu(const TPrintedMenu &) = delete;
    TPrintedMenu &operator=(const TPrintedMenu &) = delete;

private:
    HWND saved_;
};

// Forgets the cached popup background and the extra-line state.
void ClearCache();
// Frees the popup background (at every new skin).
void DeleteUnusedBmps(bool);
// The glyph size of an item: Real, the size of its own bitmap (0 x 0 without
// one); otherwise that bitmap's size, else the size of its menu's images,
// else 16 x 16.
TSize GlyphSize(TMenuItem *Item, bool Real);
// The item lies in a column after the first of its popup (only known once the
// popup's extra-line data were asked).
bool Breaked(TMenuItem *Item);
// The first item of the item's parent; nullptr without one.
TMenuItem *GetFirstItem(TMenuItem *Item);
// A maximized MDI child with an icon shows it on the MDI main form's menu bar.
bool ChildIconPresent();
// Where the client area of the popup whose background is cached lies in its
// window: the frame the system draws around the items (3, 3 on Windows; Wine's
// popup menus have no non-client area and their items start at client 3, 3,
// so there it is 0, 0). Taken from the window when the background is built.
TPoint MenuClientOffset();
// The first item of the popup whose background is cached (nullptr: none).
TMenuItem *PopupFirstItem();
// The width of the icon column of that popup.
int IcoColumnWidth();
// The kind of item being measured or drawn.
TsMenuItemType CurrentMenuItemType();
void SetCurrentItemType(TsMenuItemType Value);

// The menu painter of a skin manager: every manager made while this unit is
// part of the program owns one (see MakeMenuPainter).
class TsSkinableMenus : public TsMenuPainter {
public:
    DECLARE_CLASSNAME(TsSkinableMenus)
    explicit TsSkinableMenus(TComponent *AOwner);
    ~TsSkinableMenus() override;

    void ForgetSkinMeasures() override { SkinBorderWidth = -1; }
    // Follows the manager: active while its skin is.
    void UpdateMenus() override;
    // MenuBGBmp.
    TBitmap *PopupBackground() const override;
    // Takes over the popup window Wnd and gives it the region of Bmp.
    void DrawWndBorder(HWND Wnd, TBitmap *Bmp) override;

    // ---- hooking
    void SetActive(bool Value);
    void InitItems(bool AActive);
    void HookItem(TMenuItem *Item, bool AActive);
    void HookPopupMenu(TPopupMenu *PopupMenu, bool AActive);
    void InitItem(TMenuItem *Item, bool AActive);
    void InitMenuLine(TMainMenu *MainMenu, bool AActive);

    // ---- the handlers the items get (a descendant may override them)
    virtual void sMeasureItem(TObject *Sender, TCanvas *ACanvas, int &Width, int &Height);
    virtual void sMeasureLineItem(TObject *Sender, TCanvas *ACanvas, int &Width, int &Height);
    virtual void sAdvancedDrawItem(TObject *Sender, TCanvas *ACanvas, TRect ARect, TOwnerDrawState State);
    virtual void sAdvancedDrawLineItem(TObject *Sender, TCanvas *ACanvas, TRect ARect, TOwnerDrawState State);

    // ---- measures
    int GetItemHeight(TCanvas *ACanvas, TMenuItem *Item);
    int GetItemWidth(TCanvas *ACanvas, TMenuItem *Item);
    int ParentWidth(TCanvas *ACanvas, TMenuItem *Item);
    int ParentHeight(TCanvas *ACanvas, TMenuItem *Item);
    int GetSkinBorderWidth();
    int ExtraWidth(bool = false) const;
    int CursorMarginH() const { return borderWidth_; }
    int CursorMarginV() const { return 0; }
    TRect ItemRect(TMenuItem *Item, const TRect &R) const;

    // ---- the popup background and the item painters
    void PrepareMenuBG(TMenuItem *Item, int Width, int Height, HWND Wnd);
    void PaintDivider(TCanvas *ACanvas, const TRect &ARect, TMenuItem *Item, TBitmap *Bmp);
    void PaintCaption(TCanvas *ACanvas, const TRect &ARect, TMenuItem *Item);

    static bool IsDivText(TMenuItem *Item);
    static bool IsTopLine(TMenuItem *Item);
    static bool IsPopupItem(TMenuItem *Item);
    static bool LastItem(TMenuItem *) { return false; }

    // ---- published settings
    int Margin() const { return margin_; }
    void SetMargin(int Value) { margin_ = Value; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value) { alignment_ = Value; }
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int Value) { bevelWidth_ = Value; }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int Value) { borderWidth_ = Value; }
    int Spacing() const { return spacing_; }
    void SetSpacing(int Value) { spacing_ = Value; }
    TFont *CaptionFont() const { return captionFont_.get(); }
    void SetCaptionFont(TFont *Value) { captionFont_->Assign(Value); }
    TsMenuManagerDrawItemEvent OnDrawItem;

    // Border width of popup menus taken from the skin; -1 asks for it to be
    // taken again from the next skin.
    int SkinBorderWidth = 0;
    // Cut-outs of the popup window's region, in window coordinates.
    std::vector<TRect> ArOR;
    // The handlers are installed.
    bool Active = false;
    TsSkinManager *Owner = nullptr;
    // Keeps DrawWndBorder from re-entering through the messages it sends.
    bool BorderBusy = false;

private:
    // The popup handlers installed on (or removed from) one item.
    void SetPopupHandlers(TMenuItem *Item, bool AActive);
    // The extra-line data of the popup whose first item is First.
    void FetchExtraData(TMenuItem *First);
    void PaintExtraLine(const TCacheInfo &CI, int SBW);
    // The strips of the popup's background around an item: onto the window,
    // or into DC (addressing the client area) when one is given.
    void PaintFrameStrips(HWND Wnd, HDC DC, TMenuItem *Item, const TRect &ARect, int E);
    void FillColumnGaps(TCanvas *ACanvas, TMenuItem *Item, const TRect &ARect);
    void DrawCheckMark(TBitmap *ItemBmp, TMenuItem *Item, int Height, int State);
    // The item's glyph; right to left at the right side of an item ItemWidth wide.
    void DrawGlyph(TBitmap *ItemBmp, TMenuItem *Item, int ItemWidth);

    int margin_ = 3;
    TAlignment alignment_ = taLeftJustify;
    int bevelWidth_ = 0;
    int borderWidth_ = 3;
    int spacing_ = 6;
    std::unique_ptr<TFont> captionFont_;
};

// The font of menu text on a canvas: CustomMenuFont, else the screen's menu
// font; with WithCharset the charset of the form that owns Item's menu.
void SetMenuFont(TCanvas *ACanvas, TMenuItem *Item, bool WithCharset);

// ---------------------------------------------------------------------------
// System menus
// ---------------------------------------------------------------------------

// The system menu of a form that carries a skin provider: while a skin is
// active it stands in for the platform's window menu. Its items send the
// window commands to the form; which of them show and which are enabled
// follows the form's border, icons and state (UpdateItems). The caption
// buttons of the skinned frame ask it the same questions.
class TsSystemMenu : public TPopupMenu {
public:
    DECLARE_CLASSNAME(TsSystemMenu)
    explicit TsSystemMenu(TComponent *AOwner);

    TsSkinProvider *Provider = nullptr;
    TCustomForm *Form = nullptr;
    TMenuItem *ItemRestore = nullptr, *ItemMove = nullptr, *ItemSize = nullptr;
    TMenuItem *ItemMinimize = nullptr, *ItemMaximize = nullptr, *ItemClose = nullptr;

    void UpdateItems();
    // The skin submenu ("SkinSelectItem") at the top, one item per available
    // skin, followed by a separator line.
    void MakeSkinItems();

    bool VisibleRestore() const;
    bool VisibleSize() const;
    bool VisibleMin() const;
    bool VisibleMax() const;
    bool VisibleClose() const;
    bool EnabledRestore() const;
    bool EnabledMove() const;
    bool EnabledSize() const;
    bool EnabledMin() const;
    bool EnabledMax() const;

    void RestoreClick(TObject *Sender);
    void MoveClick(TObject *Sender);
    void SizeClick(TObject *Sender);
    void MinClick(TObject *Sender);
    void MaxClick(TObject *Sender);
    void CloseClick(TObject *Sender);
    void SkinSelect(TObject *Sender);

private:
    TMenuItem *AddItem(const char *Name, const char *Caption, void (TsSystemMenu::*Click)(TObject *));
    void SendCommand(WPARAM Command);
    bool Iconic() const;
    // The real skin names of the skin items, by item: a caption may have lost
    // or gained "&" on its way through the menu.
    std::vector<std::pair<TMenuItem *, String>> skinNames_;
};

// Opens a window menu at the screen point (X, Y). Asked for by the keyboard
// it opens with its first item highlighted, as the system's own window menu
// does, so that Return and the arrow keys start from there; opened by the
// mouse it has none highlighted.
void PopupWindowMenu(TPopupMenu *Menu, int X, int Y, bool ByKeyboard);

// What the system menu of a platform dialog asks of the dialog's frame (the
// foreign dialog frame answers it).
class TekSystemMenuHost {
public:
    virtual ~TekSystemMenuHost() = default;
    virtual HWND DialogHandle() const = 0;
    // 0 and 2: a frame that cannot be sized; 1: sized only while not fixed.
    virtual int FrameKind() const = 0;
    virtual bool VisibleRestore() const = 0;
    virtual bool EnabledRestore() const = 0;
    virtual bool VisibleMin() const = 0;
    virtual bool EnabledMin() const = 0;
    virtual bool VisibleMax() const = 0;
    virtual bool EnabledMax() const = 0;
    virtual bool VisibleClose() const = 0;
};

// The system menu of a platform dialog wrapped by the foreign dialog frame;
// the frame sets Dialog and calls UpdateItems when the dialog's state changes.
class TekSystemMenu : public TPopupMenu {
public:
    DECLARE_CLASSNAME(TekSystemMenu)
    explicit TekSystemMenu(TComponent *AOwner);

    TekSystemMenuHost *Dialog = nullptr;
    TMenuItem *miRestore = nullptr, *miMove = nullptr, *miSize = nullptr;
    TMenuItem *miMinimize = nullptr, *miMaximize = nullptr, *miClose = nullptr;

    void UpdateItems();

    void RestoreClick(TObject *Sender);
    void MoveClick(TObject *Sender);
    void SizeClick(TObject *Sender);
    void MinClick(TObject *Sender);
    void MaxClick(TObject *Sender);
    void CloseClick(TObject *Sender);

private:
    void SendCommand(WPARAM Command);
};

// Makes every skin manager made from now on own a TsSkinableMenus. Each unit
// that includes this header installs it before the program starts (and so
// also brings this unit into the program).
bool InstallMenuPainter();
inline const bool MenuPainterInstalled = InstallMenuPainter();
