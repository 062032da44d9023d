// sPanel: the skinned panel and its descendants.
//
// TsPanel is the framework's panel with a skinned face ("PANEL" unless
// another section is named): the section's background and border, the
// caption in the section's colours, centred in one line inside the bevels,
// and whatever the program draws on the face (OnPaint, given the cached
// image's canvas). It is a container (sContainerControl). Without a skin it
// is the framework's panel, or the program's own drawing when OnPaint is
// assigned.
//
// TsDragBar is a title strip that moves its form when dragged; TsGrip a
// 20 x 20 corner panel; TsContainer a plain panel; TsColorsPanel a grid of
// colour cells chosen with the mouse, TsStdColorsPanel a plain one of those.
#pragma once
#include <memory>
#include <vector>
#include "Classes.h"
#include "ExtCtrls.h"
#include "sContainerControl.h"

// The inset of a panel's caption from its edges: BorderWidth and one
// BevelWidth for each bevel that is drawn.
int PanelTextInset(int BorderWidth, int BevelWidth, TBevelCut Inner, TBevelCut Outer);

class TsPanel : public TsContainerControl<TPanel> {
    using Inherited = TsContainerControl<TPanel>;

public:
    DECLARE_CLASSNAME(TsPanel)
    explicit TsPanel(TComponent *AOwner);

    // The program's own drawing: on the cached face's canvas while skinned,
    // on the panel's canvas (in place of the framework's face) while not.
    TPaintEvent OnPaint;

    // The caption in one line, centred vertically in R of the cache.
    void WriteText(TRect R);
    void Paint() override;

protected:
    TsPanel(TComponent *AOwner, int Category);
    // The paint of a drag bar fills the border image's centre too.
    virtual bool FillsBorder() const { return false; }
    void PaintFace(const TCacheInfo &CI) override;
    void PaintContent() override;
    void SkinChanged(int Command) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;
    void WndProc(TMessage &Message) override;
    void CopyFace(HDC DC, const TFacePaint &Paint) override;
};

class TsDragBar : public TsPanel {
public:
    DECLARE_CLASSNAME(TsDragBar)
    explicit TsDragBar(TComponent *AOwner);

    // The window a drag moves (not owned): the bar's form unless a form
    // description names another.
    TControl *DraggedControl() const { return dragged_; }
    void SetDraggedControl(TControl *Value);

    void ReadState(TReader *Reader) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

protected:
    bool FillsBorder() const override { return true; }
    void Notification(TComponent *AComponent, TOperation Operation) override;
    void WndProc(TMessage &Message) override;

private:
    // The caption's colours follow the application's activation.
    void ApplicationActivated(bool Active);

    TControl *dragged_ = nullptr;
};

class TsGrip : public TsPanel {
public:
    DECLARE_CLASSNAME(TsGrip)
    explicit TsGrip(TComponent *AOwner);

    // A windowed control whose cached face's bottom-right corner the grip
    // shows (with Linked set); nothing in the library sets them.
    bool Linked() const { return linked_; }
    void SetLinked(bool Value) { linked_ = Value; }
    TWinControl *LinkedControl() const { return linkedControl_; }
    void SetLinkedControl(TWinControl *Value) { linkedControl_ = Value; }

    void Paint() override;

private:
    bool linked_ = false;
    TWinControl *linkedControl_ = nullptr;
};

// Where the grip's picture comes from in a linked control's cached image of
// CacheWidth x CacheHeight: its bottom-right Width x Height corner, moved
// by the client offset (X, Y); clipped to the image (empty when nothing of
// it lies inside).
TRect GripSourceRect(int CacheWidth, int CacheHeight, int Width, int Height, int X, int Y);

class TsContainer : public TsPanel {
public:
    DECLARE_CLASSNAME(TsContainer)
    using TsPanel::TsPanel;
};

// One cell of a colours panel.
struct TsColorCell {
    int Index = 0;
    TColor Color = 0;
    TRect R;
    bool Selected = false;
};

// The colour of a line of a colour list: its first word (up to a space or
// line end) in hexadecimal RRGGBB, as a colour value (red in the low byte).
// A word with any character other than hexadecimal digits (one trailing H
// aside) gives black.
TColor ColorOfLine(const String &Line);

// The most columns or rows a colours panel lays out (a form may ask for more;
// the grid stops there).
constexpr int MaxColorGridSide = 256;

class TsColorsPanel : public TsPanel {
    using Inherited = TsPanel;

public:
    DECLARE_CLASSNAME(TsColorsPanel)
    explicit TsColorsPanel(TComponent *AOwner);

    // ---- published
    // One colour per line, RRGGBB in hexadecimal.
    TStrings *Colors() const { return colors_.get(); }
    void SetColors(TStrings *Value);
    // The selected cell; -1 none.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int Value);
    int ItemWidth() const { return itemWidth_; }
    void SetItemWidth(int Value) { GridChange(itemWidth_, Value); }
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int Value) { GridChange(itemHeight_, Value); }
    int ItemMargin() const { return itemMargin_; }
    void SetItemMargin(int Value) { GridChange(itemMargin_, Value); }
    int ColCount() const { return colCount_; }
    void SetColCount(int Value) { GridChange(colCount_, Value); }
    int RowCount() const { return rowCount_; }
    void SetRowCount(int Value) { GridChange(rowCount_, Value); }
    TNotifyEvent OnChange;

    // The number of lines of Colors.
    int Count() const { return colors_->Count(); }
    // The colour of the selected cell; white without one.
    TColor ColorValue() const;
    // The cells, row by row.
    const std::vector<TsColorCell> &Cells() const { return cells_; }
    // The first cell (in index order, among those that have a colour line)
    // whose rectangle grown by ItemMargin holds P; -1 when none.
    int GetItemByCoord(TPoint P) const;
    // The cells made anew from the grid settings and Colors (missing lines
    // are added as white).
    void GenerateColors();

    void AfterConstruction() override;
    void Loaded() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

protected:
    void PaintFace(const TCacheInfo &CI) override;
    void PaintContent() override;
    void CopyFace(HDC DC, const TFacePaint &Paint) override;
    void WndProc(TMessage &Message) override;
    void Paint() override;

private:
    void GridChange(int &Field, int Value);
    // The selection's frames (and the focus rectangle) on DC.
    void PaintSelection(HDC DC);
    // Each cell filled with its colour on DC.
    void FillCells(HDC DC);
    // The number of cells that can be selected: those with a colour line.
    int Selectable() const;

    std::unique_ptr<TStringList> colors_;
    int itemIndex_ = -1;
    int itemWidth_ = 21;
    int itemHeight_ = 21;
    int itemMargin_ = 6;
    int colCount_ = 5;
    int rowCount_ = 2;
    int oldIndex_ = -1;
    std::vector<TsColorCell> cells_;
};

class TsStdColorsPanel : public TsColorsPanel {
public:
    DECLARE_CLASSNAME(TsStdColorsPanel)
    using TsColorsPanel::TsColorsPanel;
};
