// sSkinProvider: the component that skins one whole form. It stands on the
// form's messages (a hook on top of the form's WindowProc) and from then on
// draws the form's whole frame from the skin -- borders, title, icon, caption
// text and buttons, menu line, size grip -- answers the hit test for what it
// drew, drives the caption buttons, moving and sizing, shapes the window
// region from the key-coloured corners of the frame images, and keeps the
// form's cached face (its TsCommonData, section "FORM") that the skinned
// children take their background from.
//
// The implementation is split by concern:
//   sSkinProvider.cpp                life cycle, published properties
//   sSkinProvider_Dispatch.cpp       the dispatch of the form's messages
//   sSkinProvider_MDI.cpp            MDI frames and children, the form's menus
//   sSkinProvider_Adapter.cpp        the control adapter, the form's scroll bars
//   sSkinProvider_Metrics.cpp        frame metrics
//   sSkinProvider_Paint.cpp          the cached frame and its output
//   sSkinProvider_CaptionButtons.cpp the caption buttons painted
//   sSkinProvider_Caption.cpp        hit testing, caption buttons, moving, sizing
//   sSkinProvider_Sizing.cpp         what the window shows while its size changes
//   sSkinProvider_Regions.cpp        the window region
//   sSkinProvider_TitleButtons.cpp   user title buttons and the title icon
// sSkinProvider_Internal.h holds the small helpers these files share.
// The MDI support object of an MDI main form is in sMDIForm.
#pragma once
#include <windows.h>
#include <memory>
#include <vector>
#include "Classes.h"
#include "Controls.h"
#include "Forms.h"
#include "Graphics.h"
#include "StdCtrls.h"
#include "ekSBUtils_Scopes.h"
#include "sCommonData.h"
#include "sConst.h"
#include "sMessages.h"
#include "sSkinMenus.h"

class TsSkinManager;
class TsSkinProvider;
class TsSystemMenu;
class TsMDIForm;
class TekScrollWnd;
class TMainMenu;
class TMenuItem;

// One caption button of a skinned frame.
struct TsCaptionButton {
    int State = 0;       // 0 normal, 1 hot, 2 pressed
    int ImageIndex = -1; // the glyph image in the manager's images; -1 none
    TRect Rect{0, 0, 0, 0}; // window coordinates, set whenever it is painted
};

enum TsGripMode { gmNone, gmRightBottom };
enum TsResizeMode { rmStandard, rmBorder };

// Asked for every child control the adapter would wrap.
using TAddItemEvent = TEvent<void(TComponent *Item, bool &CanBeAdded, String &SkinSection)>;

// Hit codes of the skinned frame beyond the system's.
inline constexpr int HTMDICLOSE = 101;
inline constexpr int HTMDIMAX = 102;
inline constexpr int HTMDIMIN = 103;
inline constexpr int HTUDBTN = 1000; // + index of the user title button

// ---------------------------------------------------------------------------
// Title icon and title buttons
// ---------------------------------------------------------------------------

// The largest side of the form's icon in the title bar (the system's largest icon).
constexpr int MaxTitleIconSize = 256;

// The picture drawn in place of the form's icon, and the icon's size.
class TsTitleIcon : public TPersistent {
public:
    DECLARE_CLASSNAME(TsTitleIcon)
    explicit TsTitleIcon(TsSkinProvider *Provider = nullptr);
    ~TsTitleIcon() override;

    TBitmap *Glyph() const { return glyph_.get(); }
    void SetGlyph(TBitmap *Value);
    // 0: from the caption height.
    int Height() const { return height_; }
    void SetHeight(int Value);
    int Width() const { return width_; }
    void SetWidth(int Value);
    void Assign(TPersistent *Source) override;

private:
    // A changed size shows at once: the frame is drawn again.
    void Changed();
    TsSkinProvider *provider_;
    std::unique_ptr<TBitmap> glyph_;
    int height_ = 0;
    int width_ = 0;
};

// A button of the application's own in the title bar, left of the caption buttons.
class TsTitleButton : public TCollectionItem {
public:
    DECLARE_CLASSNAME(TsTitleButton)
    explicit TsTitleButton(TCollection *Collection);
    ~TsTitleButton() override;

    bool UseSkinData() const { return useSkinData_; }
    void SetUseSkinData(bool Value) { useSkinData_ = Value; }
    const String &Name() const { return name_; }
    void SetName(const String &Value);
    TBitmap *Glyph() const { return glyph_.get(); }
    void SetGlyph(TBitmap *Value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value) { enabled_ = Value; }
    String GetDisplayName() const override { return name_; }
    void Assign(TPersistent *Source) override;

    TMouseEvent OnMouseUp;
    TMouseEvent OnMouseDown;
    // Its state, glyph image and place, as the caption buttons'.
    TsCaptionButton BtnData;

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    bool useSkinData_ = true;
    String name_;
    std::unique_ptr<TBitmap> glyph_;
    bool enabled_ = true;
};

class TsTitleButtons : public TCollection {
public:
    DECLARE_CLASSNAME(TsTitleButtons)
    explicit TsTitleButtons(TsSkinProvider *Provider);
    ~TsTitleButtons() override;
    TsTitleButton *Items(int Index) const { return static_cast<TsTitleButton *>(TCollection::Items(Index)); }
    TsTitleButton *Add() { return static_cast<TsTitleButton *>(TCollection::Add()); }
    TPersistent *GetOwner() override;

private:
    TsSkinProvider *provider_;
};

// ---------------------------------------------------------------------------
// The control adapter
// ---------------------------------------------------------------------------

// The adapter wraps the standard framework controls of a provider's form
// (buttons, check boxes, edits, lists, combo boxes, trees, list views, grids
// and a few known controls of other packages) in window wrappers, each with
// a skin state of its own, while the manager's rules allow third-party
// skinning; framework labels turn transparent in the skin's font colour.
// Everything it changed is given back when it goes (the skin's removal).
class TekCtrlAdapter;
class TekMainWnd;

// One wrapped control.
class TekAdapterItem : public TPersistent {
public:
    DECLARE_CLASSNAME(TekAdapterItem)
    // The skin state belongs to the item and names Ctrl as its control.
    TekAdapterItem(TekCtrlAdapter *Adapter, TWinControl *Ctrl);
    ~TekAdapterItem() override;
    // Makes the wrapper that fits Ctrl's class (none for other classes).
    virtual void DoHook(TWinControl *Ctrl);

    TWinControl *Ctrl = nullptr;
    std::unique_ptr<TsCommonData> SkinData;
    int Index = -1;
    TekCtrlAdapter *Adapter = nullptr;
    // The wrapper; nullptr when none was made.
    std::unique_ptr<TekMainWnd> ScrollWnd;
};

class TekCtrlAdapter : public TPersistent {
public:
    DECLARE_CLASSNAME(TekCtrlAdapter)
    explicit TekCtrlAdapter(TsSkinProvider *Provider);
    // Frees the wrappers and gives the labels back their own look.
    ~TekCtrlAdapter() override;

    virtual bool IsControlSupported(TComponent *Component);
    // nullptr outside 0 .. Count() - 1.
    virtual TekAdapterItem *GetItem(int Index);
    virtual TsCommonData *GetCommonData(int Index);
    void AddNewItem(TWinControl *Ctrl) { AddNewItem(Ctrl, DefaultSection); }
    // Wraps Ctrl in SkinSection (empty: the section that fits its class);
    // a control of this library or one refused by OnSkinItem is skipped.
    virtual void AddNewItem(TWinControl *Ctrl, const String &SkinSection);
    virtual void RemoveItem(int Index);
    // Wraps the supported controls under Ctrl (nullptr: the provider's form).
    void AddAllItems(TWinControl *Ctrl);
    // Sends Message to every live wrapped window.
    void WndProc(TMessage &Message);
    int Count() const { return int(Items.size()); }
    int IndexOf(const TWinControl *Ctrl) const;
    // Drops the items whose wrapper is missing or has left its window.
    void CleanItems();
    // Frees every item and gives the labels back their transparency and
    // font colour.
    void RemoveAllItems();
    // A component went away: its item or label record goes with it.
    void ComponentGone(TComponent *Component);
    // Whether the adapter made Label transparent (and will give it back).
    bool LabelAdapted(const TLabel *Label) const;

    String DefaultSection;
    std::vector<std::unique_ptr<TekAdapterItem>> Items;
    TsSkinProvider *Provider;

private:
    void Walk(TWinControl *Owner);
    void WalkOne(TComponent *Component);
    void AdaptLabel(TLabel *Label);
    // What a label looked like before the adapter changed it.
    struct TLabelState {
        TLabel *Label;
        bool Transparent;
        TColor FontColor;
    };
    std::vector<TLabelState> labels_;
    // A walk is under way: a walk asked for meanwhile (a child window made
    // while wrapping) is not started again.
    bool walking_ = false;
    bool removing_ = false;
};

// ---------------------------------------------------------------------------
// The provider
// ---------------------------------------------------------------------------

class TsSkinProvider : public TComponent, public TsSkinDataOwner {
public:
    DECLARE_CLASSNAME(TsSkinProvider)
    explicit TsSkinProvider(TComponent *AOwner);
    ~TsSkinProvider() override;
    void AfterConstruction() override;
    void Loaded() override;
    void Notification(TComponent *AComponent, TOperation Operation) override;

    // ---- published
    TAlignment CaptionAlignment() const { return captionAlignment_; }
    void SetCaptionAlignment(TAlignment Value);
    TsCommonData *SkinData() const override { return skinData_.get(); }
    TsGripMode GripMode() const { return gripMode_; }
    void SetGripMode(TsGripMode Value);
    bool MakeSkinMenu = true;
    const String &MenuLineSkin() const { return menuLineSkin_; }
    void SetMenuLineSkin(const String &Value);
    TsResizeMode ResizeMode = rmStandard;
    bool ScreenSnap = false;
    int SnapBuffer = 10;
    bool ShowAppIcon() const { return showAppIcon_; }
    void SetShowAppIcon(bool Value);
    TsTitleButtons *TitleButtons() const { return titleButtons_.get(); }
    void SetTitleButtons(TsTitleButtons *Value);
    TsTitleIcon *TitleIcon() const { return titleIcon_.get(); }
    void SetTitleIcon(TsTitleIcon *Value) { titleIcon_->Assign(Value); }
    const String &TitleSkin() const { return titleSkin_; }
    void SetTitleSkin(const String &Value);
    bool UseGlobalColor() const { return useGlobalColor_; }
    void SetUseGlobalColor(bool Value);
    TAddItemEvent OnSkinItem;

    // ---- state
    std::vector<TRect> ArOR;
    bool RgnChanged = true;
    int CurHT = 0;
    std::unique_ptr<TBitmap> TitleBtnsBG;
    bool RepaintChildren = false;
    bool FormPainted = false;
    // The form's whole look, its child windows' included, has gone onto its
    // window in one piece since the form was last shown (its first frame
    // paint puts it there, before the windows paint themselves one by one).
    bool LookShown = false;
    // How many times the whole look has gone on (ShowWholeLook): a frame
    // paint that finds the count moved during its own run (a paint nested in
    // it has put the look on, at the window's size) does not do it again.
    unsigned LookShows = 0;
    // The size type and client size of the last WM_SIZE, or of the first
    // whole look put on after the form shows: a WM_SIZE that repeats them
    // (the system sends one after showing the window) has nothing to repaint.
    WPARAM LastSizeType = WPARAM(-1);
    LPARAM LastSize = -1;
    int TitleButtonIndex = -1;
    bool NeedHookMDI = true;
    bool MenuInitialized = false;
    TsCaptionButton ButtonMin, ButtonMax, ButtonClose, ButtonHelp;
    TsCaptionButton MDIMin, MDIMax, MDIClose;
    bool InMenuLoop = false;
    bool ShowAnimating = false;
    // A top-level form being shown is held off the screen until its whole
    // look is painted (from the WM_WINDOWPOSCHANGING of the show to its
    // WM_WINDOWPOSCHANGED), so that its first picture is whole, in the size
    // and state it is shown in.
    ekScopes::TShowHold ShowHold;
    // The wrapper of the form's own scroll bars while a scrolling
    // (AutoScroll) form is skinned; nullptr otherwise.
    std::unique_ptr<TekScrollWnd> ListSW;
    std::unique_ptr<TekCtrlAdapter> Adapter;
    bool RgnUpdating = false;
    bool MenuChanged = true;
    // While UpdateMenu rebuilds the bar: the bar changes held back (each
    // would make the system work out and draw the frame anew), -1 otherwise.
    int HeldMenuChanges = -1;
    std::unique_ptr<TsMDIForm> MDIForm;
    bool FormActive = true;
    // The activation state (0 inactive, 1 active) whose frame WM_NCACTIVATE
    // has just painted, -1 when none: the WM_ACTIVATE the system sends next,
    // telling of the same state, has nothing new to show.
    int ActivationPainted = -1;
    std::unique_ptr<TBitmap> MenuLineBmp;
    // The window row where MenuLineBmp starts: where the bar's items start.
    int MenuLineTop = 0;
    // The owner form; nullptr when another provider is on it already.
    TCustomForm *Form = nullptr;
    int LinesCount = -1;
    TsSystemMenu *SystemMenu = nullptr;
    std::unique_ptr<TBitmap> TitleBG;

    // ---- operations
    void PrepareForm();
    void NewWndProc(TMessage &Message);
    // "Old": the form's own handling below the provider.
    void OldWndProc(TMessage &Message) { hook_.CallNext(Message); }
    // The handler of a form being designed: there is no design environment
    // here, so it does nothing.
    void DsgnWndProc(TMessage &) {}

    // painting
    void PaintAll();
    void PaintForm(HDC DC, bool SendUpdated = true);
    void PaintCaption(HDC DC);
    void PaintBorderIcons();
    void RepaintButton(int HT);
    void RepaintMenu();
    // Item of the main menu draws itself (its OnAdvancedDrawItem with R and
    // State) into the cached window image, and R (window coordinates) is
    // copied to the window; nothing without a menu line or for an item of
    // another menu.
    void RepaintMenuItem(TMenuItem *Item, const TRect &R, TOwnerDrawState State);
    void OurPaintHandler(TMessage &Message);
    void UpdateIconsIndexes();
    void MakeTitleBG();
    void PrepareCaption(const TCacheInfo &CI, const TRect &R);
    void DrawAppIcon();

    // metrics
    int CaptionHeight() const;
    int CaptionWidth() const;
    int SysBorderWidth() const;
    int SysBorderHeight() const;
    int BorderWidth() const;
    int BorderHeight() const;
    int HeaderHeight() const;
    int MenuHeight() const;
    int OffsetX() const;
    int OffsetY() const;
    int ButtonHeight() const;
    // The first row of the title band that shows on screen: 0, or the top
    // border's height for a maximized window, whose frame the system lays
    // off the screen.
    int TitleBandTop() const;
    // The top row of the caption buttons: centred in the part of the title
    // band that shows.
    int ButtonTop() const;
    int SysButtonWidth(const TsCaptionButton &Btn) const;
    int SmallButtonWidth() const;
    int SmallButtonHeight() const;
    int SysButtonsCount() const;
    int TitleBtnsWidth() const;
    int UserButtonWidth(const TsTitleButton *Btn) const;
    int BarWidth(int MaskIndex) const;
    TSize IconSize() const;
    TRect IconRect() const;
    bool IconVisible() const;
    bool MenuPresent() const;
    int GetLinesCount();
    bool FormChanged() const;
    String TitleSkinSection() const;

    // hit testing, buttons, moving and sizing
    int HTProcess(TMessage &Message);
    void SetHotHT(int HT, bool Repaint = true);
    void SetPressedHT(int HT);
    TPoint CursorToPoint(int X, int Y) const;
    TPoint FormLeftTop() const;
    bool AboveBorder(TMessage &Message);
    // The window menu at (X, Y); for the keyboard with its first item highlighted.
    void DropSysMenu(int X, int Y, bool ByKeyboard = false);
    // The window menu dropped for the keyboard, below the form's icon.
    void DropSysMenuByKeyboard();
    void StartMove(int X, int Y);
    void StopMove(int X, int Y);
    void DrawFormBorder(int X, int Y);
    TPoint RBGripPoint(int MaskIndex) const;
    // The record of a hit code; nullptr for codes without a button.
    TsCaptionButton *ButtonOf(int HT);

    // MDI
    void HookMDI(bool Active);
    bool MDIButtonsNeeded() const;
    // OnPaint of the menu-loop icon form: the end of the menu line of the
    // provider in the icon form's Tag.
    void MdiIcoFormPaint(TObject *Sender);

    // menus
    void InitMenuItems(bool Active);
    // The bar's items take the owner-drawn state the skin asks for, and the
    // form is told that its bar changed (it lays its frame out anew).
    void UpdateMenu();
    // The same; without TellForm the form is not told of a change to the bar
    // it shows, for a caller whose own frame change follows at once (the
    // frame's menu line is marked for painting anew instead): true when such a
    // change is left to the caller.
    bool RebuildMenuBar(bool TellForm);

    // control adapter
    void AdapterCreate();
    void AdapterRemove();
    void SendToAdapter(TMessage &Message);

    TsSkinManager *Manager() const { return skinData_->GetSkinManager(); }
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    bool FormCreating() const;
    bool FormDestroying() const;

private:
    // Message handlers of the skinned state; each returns after deciding
    // whether the form's own handling runs.
    void SkinnedCommand(TMessage &Message);
    void SkinnedMessage(TMessage &Message);
    void UnskinnedMessage(TMessage &Message);
    void RemoveSkin(TMessage &Message);
    void WMNCPaint(TMessage &Message);
    void WMNCActivate(TMessage &Message);
    void WMPrint(TMessage &Message);
    void WMNCHitTest(TMessage &Message);
    void WMNCLButtonDown(TMessage &Message);
    void WMNCLButtonUp(TMessage &Message);
    void WMLButtonUp(TMessage &Message);
    void WMNCLButtonDblClk(TMessage &Message);
    void WMNCRButtonDown(TMessage &Message);
    void WMNCRButtonUp(TMessage &Message);
    void WMSysCommand(TMessage &Message);
    void MDIChildSysCommand(TMessage &Message, WPARAM Command);
    // Passes Message, a request that takes the window down to its minimised
    // strip (the window command, the program's WindowState, the
    // application's Minimize), on to the form with the window shaped to
    // nothing on its way (see sSkinProvider_Caption.cpp). While ShapedOff,
    // frame paints before the window has the strip's size paint nothing
    // (ShapedOffFrom: the size it left).
    void MinimiseShapedOff(TMessage &Message);
    bool ShapedOff = false;
    TSize ShapedOffFrom{0, 0};
    void WMMouseMove(TMessage &Message);
    void WMWindowPosChanging(TMessage &Message);
    void WMGetMinMaxInfo(TMessage &Message);
    void CMShowingChanged(TMessage &Message);
    void WMEnterMenuLoop(TMessage &Message);
    void WMExitMenuLoop(TMessage &Message);
    void WMMeasureItem(TMessage &Message);
    // WM_MDIACTIVATE and WM_MDIDESTROY of an MDI child.
    void WMMDIActivate(TMessage &Message);
    // The button release of WM_NCLBUTTONUP with its hit code.
    void ButtonRelease(TMessage &Message, int HT);
    // The scroll-bar routine: flat scroll bars off while skinned.
    void RefreshFormScrolls();
    // The frame strips of a borderless sizing form.
    void PaintBorderStrips(HDC DC);
    // Draws one caption button into the cache (PaintBorderIcons, RepaintButton).
    void DrawButton(TsCaptionButton &Btn, int Mask, bool Enabled, int &X, TsTitleButton *User);
    void DrawUserGlyph(TsTitleButton *Btn, bool Pressed);
    int ButtonMaskFor(int HT, bool &Enabled);
    void PaintMenuLine(const TCacheInfo &CI);
    // The form's whole look, its child windows' included, put on its window
    // at once (its children first realigned for the window's size when
    // Realign); WholeLookShown: the form paints that way.
    void ShowWholeLook(bool Realign);
    bool WholeLookShown() const;
    // While the window's size changes (see sSkinProvider_Sizing.cpp): the
    // form knows of the size its window has (its WM_WINDOWPOSCHANGED has
    // come); the look of a new size put on at once, its children placed for
    // it with the form's drawing held (WM_SIZE): the frame's image, the
    // window's shape and the look, in that order. WholeLookSize: the size of
    // the window when its whole look was last put on (SizeHeard asks the
    // window: the size it had when the window procedure last heard of it).
    bool SizeHeard() const;
    // (Shaped: the window took the shape of this size before it took it.)
    void ShowSizedLook(bool Shaped);
    TSize WholeLookSize{0, 0};
    // The window was maximised when its whole look was last put on: a
    // maximised frame differs from a restored one of the same size.
    bool WholeLookZoomed = false;
    // The window's size when its window procedure last heard of a change of
    // its place or size (WM_WINDOWPOSCHANGED): the size is heard then, also
    // by a form whose own window procedure keeps that message to itself.
    TSize HeardSize{0, 0};
    // The window's shape follows its size before the window takes it
    // (ShapeBeforeSize, on WM_WINDOWPOSCHANGING): ShapedSize is the size it
    // was made for, until the WM_SIZE of that size.
    void ShapeBeforeSize(const WINDOWPOS &Pos);
    TSize ShapedSize{0, 0};
    void PaintTitleText(const TRect &R);
    void PaintTitleBand(const TCacheInfo &CI, const TRect &Band);

    // The form went away before the provider.
    void FormGone(TControlHook *Hook);

    TControlHook hook_;
    std::unique_ptr<TsCommonData> skinData_;
    TAlignment captionAlignment_ = taLeftJustify;
    TsGripMode gripMode_ = gmNone;
    String menuLineSkin_;
    bool showAppIcon_ = true;
    std::unique_ptr<TsTitleButtons> titleButtons_;
    std::unique_ptr<TsTitleIcon> titleIcon_;
    String titleSkin_;
    bool useGlobalColor_ = true;
};

// ---------------------------------------------------------------------------
// Unit state and routines
// ---------------------------------------------------------------------------

// The frame-only move or size (ResizeMode rmBorder); one at a time.
extern bool bInProcess;
extern bool bCapture;
extern bool bMode; // True moving, False sizing
extern HWND deskwnd;
extern HDC formDC;
extern int nDC;
extern int nleft, ntop, nright, nbottom, nX, nY, nDirection, nMinWidth, nMinHeight;
// A caption button has been pressed and not yet released or left.
extern bool BtnPressed;
extern bool ChildMaxPending;
extern TsSkinProvider *MaxChildProvider;
extern TForm *MDIIconsForm;
// Frees the menu-loop icon form when there is one (only when it shows
// Provider's menu line, unless Provider is nullptr).
void FreeMDIIconsForm(const TsSkinProvider *Provider = nullptr);

// A provider that is alive and whose form is not going away.
bool ProviderUsable(const TsSkinProvider *P);
// The provider of the form that owns Component; nullptr none.
TsSkinProvider *GetSkinProvider(TComponent *Component);
bool HaveBorder(const TsSkinProvider *Provider);
void ForbidDrawing(TsSkinProvider *Provider, bool MDIChildToo = false);
// (With MainDraws false the MDI main form's drawing stays held: the caller
// puts its look on and lets it draw.)
void PermitDrawing(TsSkinProvider *Provider, bool MDIChildToo = false, bool MainDraws = true);
// ForbidDrawing for a scope: PermitDrawing when it ends (or at Permit),
// whichever way it is left; left by an exception, the windows whose drawing
// it held are marked for a whole repaint as well.
class TForbiddenDrawing {
public:
    TForbiddenDrawing(TsSkinProvider *Provider, bool MDIChildToo);
    ~TForbiddenDrawing();
    TForbiddenDrawing(const TForbiddenDrawing &) = delete;
    TForbiddenDrawing &operator=(const TForbiddenDrawing &) = delete;
    void Permit(bool MainDraws = true);

private:
    TsSkinProvider *provider_;
    bool mdiChildToo_;
    int exceptions_;
};
void UpdateSkinCaption(TsSkinProvider *Provider);
void FillArOR(TsSkinProvider *Provider);
// Gives the form's window the shape of its frame; true when it was set.
bool UpdateRgn(TsSkinProvider *Provider, bool Repaint);
// Gives the form's window, when it has a shape, the shape of its frame at
// the size Width x Height it is about to take, with the whole rectangle of
// the size Keep (none: 0 x 0) in it; true when it was set.
bool ShapeForSize(TsSkinProvider *Provider, int Width, int Height, TSize Keep = TSize{0, 0});
// A new region; the caller owns it.
HRGN GetRgnFromArOR(TsSkinProvider *Provider, int X = 0, int Y = 0);
int GetWindowWidth(HWND Handle);
int GetClientWidth(HWND Handle);
int GetWindowHeight(HWND Handle);
int GetClientHeight(HWND Handle);
// S(h) of the icon sizes: 0 for 0..8, 8 for 9..16, 16 for 17..27, 32 above.
int IconSizeFor(int Height);
// The size of one state of a frame's image (a title or caption button's
// glyph), for the form's frame and a skinned dialog's alike: the width shared
// among its ImageCount states side by side, the height among its states one
// under another (two in a bitmap of its own, MaskType + 1 in the skin's
// master bitmap).
int MaskGlyphWidth(const TsMaskData &M);
int MaskGlyphHeight(const TsMaskData &M);
// Snaps a moving window's position to the edges of the work area W.
void SnapToWorkArea(int &X, int &Y, int Width, int Height, const TRect &W, int Buffer);
