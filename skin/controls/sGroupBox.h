// sGroupBox: the skinned group box and the radio group.
//
// TsGroupBox is the framework's group box with a skinned frame and caption
// ("GROUPBOX" unless another section is named): the frame is painted from
// half the caption's height down, so that its top edge runs through the
// caption; the band above it shows the parent's background; the caption
// sits on a small plate of its own section (CaptionSkin, "CHECKBOX" when
// that is empty), in the group box's own colours. It is a container
// (sContainerControl): its children hear the skin news, its windowless
// children are painted onto its face.
//
// TsRadioGroup is a group box that owns one radio button (TsGroupButton)
// per line of its Items, arranged in Columns, the checked one ItemIndex.
#pragma once
#include <vector>
#include "Classes.h"
#include "StdCtrls.h"
#include "sContainerControl.h"
#include "sRadioButton.h"

// Where a group box's caption goes (the group box's own; the bound label
// has another).
enum TsGroupCaptionLayout { clTopLeft, clTopCenter, clTopRight };

// The rectangle of a group box's caption plate for a caption TextWidth wide
// in a box Width wide: Top 0 (or CaptionYOffset when that is negative) to
// TextHeight + CaptionYOffset; Left 6 (left), centred, or right with 14
// pixels to spare; never left of 0; TextWidth + 8 wide, never past Width;
// widened by BevelWidth on both sides when narrower than two of them.
// Unskinned, the plate is TextHeight high from the top.
TRect GroupCaptionRect(int Width, int TextWidth, int TextHeight, TsGroupCaptionLayout Layout, int CaptionYOffset,
                       bool Skinned, int BevelWidth);

// Where button Index of Count goes in a radio group Width x Height whose
// caption plate is CaptionHeight high, in Columns columns, filled column by
// column.
TRect RadioGroupButtonRect(int Index, int Count, int Columns, int Width, int Height, int CaptionHeight);

class TsGroupBox : public TsContainerControl<TGroupBox> {
    using Inherited = TsContainerControl<TGroupBox>;

public:
    DECLARE_CLASSNAME(TsGroupBox)
    explicit TsGroupBox(TComponent *AOwner);

    // ---- published
    TsGroupCaptionLayout CaptionLayout() const { return captionLayout_; }
    void SetCaptionLayout(TsGroupCaptionLayout Value);
    // Moves the frame and the client area down (positive), or lets the
    // caption band grow upward (negative).
    int CaptionYOffset() const { return captionYOffset_; }
    void SetCaptionYOffset(int Value);
    // The section of the caption plate; empty: "CHECKBOX".
    const String &CaptionSkin() const { return captionSkin_; }
    void SetCaptionSkin(const String &Value);

    // The caption plate in control coordinates.
    TRect CaptionRect();
    // The height of a caption line: "W" on the cache canvas (at least 4), plus 2.
    int TextHeight();

    void AdjustClientRect(TRect &Rect) override;

protected:
    void PaintFace(const TCacheInfo &CI) override;
    void PaintContent() override;
    void CacheBuilt() override;
    bool CopyUpdatesCorners() override { return false; }
    bool SkinnedWndProc(TMessage &Message) override;
    void CMFontChanged(TMessage &Message) override;

private:
    // The caption's plate and text into R of the cache; CI the parent's image.
    void WriteText(const TRect &R, const TCacheInfo &CI);

    TsGroupCaptionLayout captionLayout_ = clTopLeft;
    int captionYOffset_ = 0;
    String captionSkin_;
    TCacheInfo lastParentCache_;
};

class TsRadioGroup;

// A radio button of a radio group: made and freed by the group.
class TsGroupButton : public TsRadioButton {
public:
    DECLARE_CLASSNAME(TsGroupButton)
    explicit TsGroupButton(TsRadioGroup *Group);
    ~TsGroupButton() override;

    TsRadioGroup *Group() const { return group_; }
    void KeyPress(char &Key) override;
    void KeyDown(Word &Key, TShiftState Shift) override;

protected:
    void CNCommand(TMessage &Message) override;
    // A click or space press of the skinned button: only a group that
    // allows changes takes it.
    void Complete() override;

private:
    TsRadioGroup *group_;
    bool inClick_ = false;
};

class TsRadioGroup : public TsGroupBox {
    using Inherited = TsGroupBox;

public:
    DECLARE_CLASSNAME(TsRadioGroup)
    explicit TsRadioGroup(TComponent *AOwner);
    ~TsRadioGroup() override;

    // ---- published
    // The captions, one button each.
    TStrings *Items() const { return items_.get(); }
    void SetItems(TStrings *Value) { items_->Assign(Value); }
    // The checked button; -1 none. A value at or past the number of buttons
    // checks the last; while read from a form description the value is
    // kept until the buttons exist (and refused, -1, when it names none).
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int Value);
    // Columns of buttons, 1 to 16.
    int Columns() const { return columns_; }
    void SetColumns(int Value);

    int ButtonCount() const { return int(buttons_.size()); }
    TsGroupButton *Buttons(int Index) const { return buttons_.at(std::size_t(Index)); }
    // Whether the user may change the choice (a descendant may refuse).
    virtual bool CanModify() { return true; }

    void Loaded() override;
    void ReadState(TReader *Reader) override;

protected:
    friend class TsGroupButton;
    bool SkinCommand(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;
    void CMEnabledChanged(TMessage &Message) override;
    void CMFontChanged(TMessage &Message) override;
    void WMSize(TMessage &Message) override;
    void CMBiDiModeChanged(TMessage &Message) override;

private:
    // Each button takes the group's manager and right-to-left mode and its
    // place (columns from the right edge for right-to-left alignment); the
    // windows move in one batch.
    void ArrangeButtons();
    void UpdateButtons();
    void ItemsChange(TObject *Sender);
    // A button's click: it becomes ItemIndex.
    void ButtonClick(TObject *Sender);
    // The button count made equal to Count: new buttons at the end, surplus
    // ones freed from the end (the focus on one of them moves to the group).
    void SetButtonCount(int Count);

    std::vector<TsGroupButton *> buttons_;
    std::unique_ptr<TStringList> items_;
    int itemIndex_ = -1;
    int columns_ = 1;
    bool reading_ = false;
    bool updating_ = false;
};
