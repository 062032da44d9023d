// sListView: the skinned list view.
//
// The body stays the native list view's own drawing: the skin only gives it
// the section's colours (taken again at each pre-paint of the control's
// custom drawing), its frame and scroll bars come from an edit wrapper, and
// its column header (the "SysHeader32" child the list view makes in report
// view) is subclassed and painted here column by column from "COLHEADER"
// (or "BUTTON" when the skin has none) in three states: normal, hot under
// the mouse, pressed while held. The control's cached image is never shown:
// it lies under the header items as their parent's background.
#pragma once
#include <memory>
#include "ComCtrls.h"
#include "ekSBUtils_Edits.h"
#include "sBoundLabelHolder.h"
#include "sCommonData.h"

class TsCustomListView : public TsSkinnedControl<TCustomListView> {
    using Inherited = TsSkinnedControl<TCustomListView>;

public:
    DECLARE_CLASSNAME(TsCustomListView)
    explicit TsCustomListView(TComponent *AOwner);
    ~TsCustomListView() override;

    // ---- published
    TsBoundLabel *BoundLabel() const { return boundLabel_.Get(); }
    // Hot tracking of the header's columns.
    bool HighlightHeaders() const { return highlightHeaders_; }
    void SetHighlightHeaders(bool Value) { highlightHeaders_ = Value; }

    void AfterConstruction() override;
    void Loaded() override;
    void WndProc(TMessage &Message) override;

    // ---- the header
    // The subclassed header window; nullptr when none.
    HWND SkinnedHeader() const { return header_; }
    // The header item held down by the left button (-1 none, also after a
    // press on a divider) and the one under the mouse (-2 none).
    int PressedColumn() const { return pressedColumn_; }
    int HotColumn() const { return hotColumn_; }
    // The rectangle (header coordinates) of the column shown at position
    // Index: in display order when the columns can be dragged.
    TRect GetHeaderColumnRect(int Index) const;
    // The sum of the columns' widths.
    int AllColWidth() const;
    // Paints the whole header: each column, then the strip after the last
    // one. Into DC, or into the header's own DC when DC is nullptr.
    void PaintHeader(HDC DC = nullptr);
    // Header item Index (-1: the strip after the last column) at R of the
    // header, into DC.
    void ColumnSkinPaint(const TRect &R, int Index, HDC DC);
    // The cached image: the section over the parent's image.
    void PrepareCache();

    // True from construction until the control is loaded from a form, or
    // until its window exists when it was made at run time; while it holds,
    // a refresh leaves the colours and the scroll bars alone.
    bool LoadingFlag() const { return loading_; }
    // The wrapper that skins the frame and the scroll bars (nullptr unskinned).
    TekEditWnd *ScrollWnd() const { return scroll_.Wnd.get(); }

protected:
    void CreateWnd() override;
    // The library's own pre-paint work first, then the program's handler.
    bool CustomDraw(const TRect &ARect, TCustomDrawStage Stage) override;

    bool SkinCommand(TMessage &Message) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;
    // Whenever the parent has painted, the header paints over it.
    bool WaitsForParent() override { return true; }
    void ParentUpdated() override { PaintHeader(); }

private:
    // At each pre-paint: the cache made when stale, and the list's colour
    // taken from the centre of its section.
    void NewAdvancedCustomDraw(const TRect &ARect, TCustomDrawStage Stage, bool &DefaultDraw);
    void WMParentNotify(const TMessage &Message);
    void HookHeader(HWND Header);
    void UnhookHeader();
    void HeaderDestroyed(TWindowSubclass *);
    void HeaderWndProc(TMessage &Message);
    // The header item under a screen point (the two signed words of Point);
    // -2 when none.
    int ColumnAtScreen(LPARAM Point) const;
    // The hot column goes (the mouse left the header) and the header repaints.
    void ForgetHotColumn();
    // The header is painted by the skin now.
    bool HeaderSkinned() const;
    void RefreshScrollWnd();
    void PrintHeader(HDC DC);
    // The header's top-left corner in the control's window (and so in its cache).
    TPoint HeaderOrigin() const;

    TsBoundLabelHolder boundLabel_;
    TekOwnedScrollWnd<TekEditWnd> scroll_;
    TWindowSubclass headerHook_;
    HWND header_ = nullptr;
    int pressedColumn_ = -1;
    int hotColumn_ = -2;
    bool highlightHeaders_ = true;
    bool headerButtonDown_ = false;
    bool loading_ = true;
};

class TsListView : public TsCustomListView {
public:
    DECLARE_CLASSNAME(TsListView)
    using TsCustomListView::TsCustomListView;
};
