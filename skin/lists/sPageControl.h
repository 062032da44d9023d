// sPageControl: the skinned page control, its tab sheets and the tab close
// buttons.
//
// TsPageControl is the framework's page control whose page frame, tab strip
// and tabs are painted from the skin while the native control keeps laying
// out and selecting the tabs. Its face is composed in its cache: the strip
// over the parent's background, the tabs that are not selected, the page
// frame ("PAGECONTROL", or "PAGECONTROLBOTTOM", "...LEFT", "...RIGHT" by the
// tab position), then the selected tab over the parent's background, grown
// over the page border. A tab under the mouse is repainted alone (hot
// tracking). TsTabSheet pages paint the page control's cached page area
// under them.
//
// Beyond the framework control it offers a section per tab (TabSkin), close
// buttons on the tabs (ShowCloseBtns, UseCloseBtn, OnCloseBtnClick: a sheet is
// freed or its tab hidden), and a skinned tab scroller (TsUpDown) in place of
// the native one. Without a skin the close buttons are small flat speed
// buttons (TsTabBtn) over the tabs.
#pragma once
#include <memory>
#include <vector>
#include "ComCtrls.h"
#include "sContainerControl.h"
#include "sSkinTabs.h"
#include "sSpeedButton.h"

class TsPageControl;
class TsTabSheet;

enum TekCloseAction { ekaHide, ekaFree };
using TekCloseBtnClick =
    TEvent<void(TComponent *Sender, int TabIndex, bool &CanClose, TekCloseAction &Action)>;

// A sheet's skin settings kept for form descriptions; nothing paints by them.
class TsTabSkinData : public TPersistent {
public:
    DECLARE_CLASSNAME(TsTabSkinData)
    bool CustomColor() const { return customColor_; }
    void SetCustomColor(bool Value) { customColor_ = Value; }
    bool CustomFont() const { return customFont_; }
    void SetCustomFont(bool Value) { customFont_ = Value; }
    const String &SkinSection() const { return skinSection_; }
    void SetSkinSection(const String &Value) { skinSection_ = Value; }

private:
    bool customColor_ = false;
    bool customFont_ = false;
    String skinSection_;
};

// The close button of a tab while the page control is not skinned: a flat
// speed button with a bold red "X".
class TsTabBtn : public TsSpeedButton {
public:
    DECLARE_CLASSNAME(TsTabBtn)
    explicit TsTabBtn(TComponent *AOwner);
    TsTabSheet *Page = nullptr;
};

class TsTabSheet : public TTabSheet {
public:
    DECLARE_CLASSNAME(TsTabSheet)
    explicit TsTabSheet(TComponent *AOwner);
    ~TsTabSheet() override;

    // ---- published
    TsTabSkinData *SkinData() const { return skinData_.get(); }
    // The section of this sheet's tab instead of the skin's tab section.
    const String &TabSkin() const { return tabSkin_; }
    void SetTabSkin(const String &Value);
    // Kept for form descriptions.
    const String &ButtonSkin() const { return buttonSkin_; }
    void SetButtonSkin(const String &Value);
    // The tab carries a close button when the page control shows them.
    bool UseCloseBtn() const { return useCloseBtn_; }
    void SetUseCloseBtn(bool Value);

    // The skinned page control this sheet belongs to, nullptr for none.
    TsPageControl *SkinnedControl() const;
    void CreateParams(TCreateParams &Params) override;
    void WndProc(TMessage &Message) override;

private:
    friend class TsPageControl;
    void PaintFromPageControl(HDC Given);
    void Changed();
    std::unique_ptr<TsTabSkinData> skinData_;
    String tabSkin_;
    String buttonSkin_;
    bool useCloseBtn_ = true;
    // The unskinned close button (owned by the page control).
    TsTabBtn *closeBtn_ = nullptr;
    // A paint came while the page control's face was not ready.
    bool waitsForParent_ = false;
};

class TsPageControl : public TsContainerControl<TPageControl> {
    using Inherited = TsContainerControl<TPageControl>;

public:
    DECLARE_CLASSNAME(TsPageControl)
    explicit TsPageControl(TComponent *AOwner);
    ~TsPageControl() override;

    // ---- published
    bool ShowCloseBtns() const { return showCloseBtns_; }
    void SetShowCloseBtns(bool Value);
    // The section that paints the close buttons; empty: the skin's close glyph.
    const String &CloseBtnSkin() const { return closeBtnSkin_; }
    void SetCloseBtnSkin(const String &Value);
    // Asked before a tab is closed from its button (the default frees the sheet).
    TekCloseBtnClick OnCloseBtnClick;

    // ---- the skin layout
    TsTabSheet *SkinSheet(int PageIndex) const;
    // The skin tab rectangle of tab TabIndex (empty for none); Active: as
    // the selected tab.
    TRect SkinTabRect(int TabIndex, bool Active);
    TRect TabsRect();
    TRect PageRect();
    // The section of the page frame for the tab position.
    String PageSection() const;
    // The page whose tab holds P (not the selected tab's enlargement), -1.
    int GetTabUnderMouse(TPoint P);
    int VisibleTabsCount() const;
    // The row of tab TabIndex, 1 at the outer edge.
    int TabRow(int TabIndex);
    // The page of the tab shown hot (or whose close button is), -1 for none.
    int HotTab() const { return hotTab_; }
    // The close button of page PageIndex's tab, control coordinates; empty
    // when the tab has none.
    TRect BtnRect(int PageIndex);
    TsUpDown *Scroller() const { return scroller_.UpDown(); }
    // Recomposes the tab strip in the face and shows it now: for a change
    // of the tabs alone (another tab selected, the strip scrolled); the rest
    // of the face is kept.
    void RepaintTabs();
    void CheckUpDown() { scroller_.Check(SkinData()->Skinned(), ScrollerSkin()); }

    void SetActivePage(TTabSheet *Page) override;
    void Loaded() override;
    // A new window has the native padding again.
    void CreateWnd() override
    {
        Inherited::CreateWnd();
        paddingExtra_ = 0;
        UpdatePadding();
    }

protected:
    void PaintFace(const TCacheInfo &CI) override;
    bool CacheStale() override;
    void CopyFace(HDC DC, const TFacePaint &Paint) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;
    void SkinChanged(int Command) override;
    void TabsChanged() override;
    void WndProc(TMessage &Message) override;
    // A page change asked for by the native control (a click on a tab, the
    // arrow keys) fades the new face in over a snapshot of the old one when
    // the manager's AnimEffects.PageChange says so.
    LRESULT SelChanging() override;
    void SelChanged() override;
    // Paints a close button in State (0 normal, 1 hot, 2 pressed) onto the
    // tab bitmap Tab at R (Tab coordinates).
    virtual void PaintButton(TBitmap *Tab, const TRect &R, int State);

private:
    friend class TsTabSheet;
    // The tab of page PageIndex composed in a bitmap of its skin tab
    // rectangle (Where receives it): TabState 0 normal, 1 hot, 2 selected;
    // its close button in BtnState. Nullptr when the tab is not painted.
    std::unique_ptr<TBitmap> ComposeTab(int PageIndex, int TabState, int BtnState, TRect &Where);
    // The face and the open page painted into DC (a WM_PAINT that brings a
    // device context, LParam 1), as the window shows them.
    void PaintInto(HDC DC);
    void DrawSkinTabs(const TCacheInfo &CI);
    // What lies over the page frame: the close buttons of the other tabs,
    // then the selected tab.
    void PaintOverPage();
    // The band of the page frame along the strip that tabs and close
    // buttons may cover, control coordinates.
    TRect PageBand(const TRect &Page) const;
    // The strip recomposed in the cache over the page frame kept from the
    // last whole build; false (nothing done) when that build no longer fits.
    bool RebuildStrip();
    // Marks the strip stale and invalidates it (the whole face when the
    // strip cannot be rebuilt alone).
    void InvalidateTabs();
    // Paints one tab onto DC (the control's window): a tab of the strip
    // behind the selected tab and the page, its close button whole.
    void PaintTabOn(HDC DC, int PageIndex, int TabState, int BtnState);
    // Repaints one tab on the window now (hot tracking, close buttons).
    void RepaintTab(int PageIndex, int TabState, int BtnState);
    void UpdateBtnData();
    void ArrangeButtons();
    void FreeButtons();
    // Deletes a close button, or hides and keeps it while one of them is being clicked.
    void DropButton(TsTabBtn *Button);
    // Room on the tabs for their close buttons while skinned (TCM_SETPADDING).
    void UpdatePadding();
    void CloseClick(TObject *Sender);
    // Frees the page or hides its tab, as OnCloseBtnClick decides.
    void ClosePage(TsTabSheet *Page);
    bool MouseMove(TPoint P);
    bool MouseButton(TPoint P, bool Down);
    void MouseLeft();
    String ScrollerSkin() const;
    void Scrolled(TObject *Sender);
    bool UsesCloseBtn(const TsTabSheet *Sheet) const;
    // The length of the page-change fade now, 0 for none.
    int PageFadeTime() const;
    // Ends a prepared fade that shows no frames: the snapshot window goes,
    // the control draws again.
    void DropPageFade();

    bool showCloseBtns_ = false;
    String closeBtnSkin_;
    // The close glyph's mask, or CloseBtnSkin's section; -1 none.
    int closeBtnIndex_ = -1;
    int closeBtnWidth_ = 0;
    int closeBtnHeight_ = 0;
    // The tab shown hot (or whose close button is), and how.
    int hotTab_ = -1;
    int hotTabState_ = 0;
    int hotBtnState_ = 0;
    // The page whose close button the left button went down on, -1 none.
    int pressedBtn_ = -1;
    TsTabScroller scroller_{this};
    // The unskinned close buttons (owned as components), and those taken
    // away while one of them was being clicked, freed at the next arrangement.
    std::vector<TsTabBtn *> buttons_;
    std::vector<TsTabBtn *> retired_;
    bool inClose_ = false;
    bool arranging_ = false;
    // What the tabs were widened by for the close buttons.
    int paddingExtra_ = 0;
    // The strip alone is stale (RebuildStrip), and the page frame's band
    // under it as the last whole build painted it, with the page rectangle
    // and tab position it was painted for.
    bool stripStale_ = false;
    // Whether the face was stale before a change of the focus.
    bool staleBeforeFocus_ = false;
    std::unique_ptr<TBitmap> pageBand_;
    TRect bandRect_;
    TRect bandPage_;
    TTabPosition bandPosition_ = tpTop;
    // The fade prepared at the native control's question before a page
    // change (its length), 0 for none.
    int pageFade_ = 0;
};
