// sComboBox: the skinned combo box.
// The native combo box keeps its window and its items; the skin composes the
// whole control in the cached image (the section's background and border,
// the drop-down button of the section "COMBOBTN" with the arrow glyph of
// "COMBOBOX", and the current text) and copies it over the native drawing.
// The drop-down list gets a skin wrapper only when it will scroll, that is
// when the box holds more items than DropDownCount; a list that shows all
// its items keeps the platform's own frame.
#pragma once
#include <windows.h>
#include <memory>
#include "StdCtrls.h"
#include "sBoundLabelHolder.h"
#include "sCommonData.h"
#include "sPaintedControl.h"

class TekComboListWnd;

// Where the drop-down button of a combo box Width x Height lies in its client
// area: ButtonWidth wide (0: no button), 3 pixels inside the top and bottom
// edges and inside the right edge, or the left edge for right-to-left
// alignment.
TRect ComboBoxButtonRect(int Width, int Height, int ButtonWidth, bool RightToLeft);

// ---- a read-only combo box (this unit's and the owner-drawn family's)
// Whether a read-only box refuses Message: the keys that would pick another
// item or open the list (also with Alt; characters typed with Alt pass, so
// the form's shortcuts keep working), a typed letter, and of the
// notifications the drop-down one, or with AllNotifications every one.
bool ComboRefusedWhileReadOnly(const TMessage &Message, bool AllNotifications);
// A press or double click on a read-only Box: it only takes the focus, and
// a double click fires OnDblClick.
void ComboReadOnlyClick(TWinControl *Box, const TMessage &Message);

// Whether a combo box of Style has its owner draw the items.
inline bool OwnerDrawStyle(TComboBoxStyle Style) { return Style == csOwnerDrawFixed || Style == csOwnerDrawVariable; }

class TsCustomComboBox : public TsPaintedControl<TCustomComboBox> {
public:
    DECLARE_CLASSNAME(TsCustomComboBox)
    explicit TsCustomComboBox(TComponent *AOwner);
    ~TsCustomComboBox() override;

    // ---- published
    // How PaintText aligns the text; a change repaints.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    // Kept for forms that set it; no layout reads it. A change repaints.
    int ButtonMargin() const { return buttonMargin_; }
    void SetButtonMargin(int Value);
    // The box refuses typing, pasting, the selection keys and the drop-down:
    // a click only focuses it.
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool Value) { readOnly_ = Value; }
    TsBoundLabel *BoundLabel() const { return boundLabel_.Get(); }

    // False removes the drop-down button (zero width); a change repaints.
    bool ShowButton() const { return showButton_; }
    void SetShowButton(bool Value);

    // The drop-down button in client coordinates (zero width for a simple box).
    TRect ButtonRect();
    // The height of one state of the skin's arrow glyph; 16 without one.
    int ButtonHeight();
    // The button into the cache: normal, hot (focused or under the mouse) or
    // pressed while the list is dropped down.
    void PaintButton();
    // The first item whose text is S exactly (case counts); -1 when none.
    int IndexOf(const String &S) const;
    // The box, its edit field or its simple list has the focus, or the skin
    // state says it has.
    bool Focused() override;
    void Invalidate() override;
    // The whole box is painted by the control itself (for boxes that draw
    // their own items); this one answers no.
    virtual bool FullPaint() { return false; }
    // The current text into the cache, aligned by Alignment.
    virtual void PaintText();

    // The skin wrapper of the drop-down list; nullptr while it has none.
    TekComboListWnd *ListWnd() const { return listWnd_.get(); }
    // The list is dropped down as the notifications told.
    bool DroppedFlag() const { return dropped_; }

    void Loaded() override;

protected:
    // A box made at run time (never loaded) takes its section's colours
    // with its window, as a loaded one does in Loaded.
    void CreateWnd() override;
    void DestroyWnd() override;
    void WndProc(TMessage &Message) override;
    bool SkinCommand(TMessage &Message) override;
    bool SkinnedWndProc(TMessage &Message) override;
    void SkinnedFollowUp(TMessage &Message) override;
    void PaintFace(const TCacheInfo &CI) override;
    void PaintContent() override;
    // The face goes to the client area (the window's own DC when the
    // handler is given none), only while the window is shown, rebuilt
    // whenever it is stale, its corners blended over the parent as it is now;
    // printed (WM_PRINT) whenever it is showing, its form's drawing held or not.
    painted_detail::TFaceTarget FaceTarget() const override { return painted_detail::TFaceTarget::Client; }
    bool CanPaintFace() override { return printing_ ? Showing() : IsWindowVisible(WindowHandle()) != FALSE; }
    bool CacheStale() override { return SkinData()->BGChanged; }
    void AfterCacheReady() override { UpdateCorners(SkinData(), 0); }
    // As much of the face as the style and state leave to the skin.
    void CopyFace(HDC DC, const TFacePaint &Paint) override;
    void ComboWndProc(TMessage &Message, HWND ComboWnd) override;
    void CNDrawItem(TMessage &Message) override;
    void DrawItem(int Index, const TRect &Rect, TOwnerDrawState State) override;
    // The text of the selection field into R of the cache.
    void DrawSkinItem(int Index, const TRect &R, TOwnerDrawState State);

private:
    // The first colour request of a list that will scroll wraps it.
    void WrapListOnce(HWND List);
    // Lets go of the list wrapper; with RestoreFrame the list's thin frame
    // comes back.
    void ReleaseList(bool RestoreFrame);
    // The box is owner-drawn by the program's handler.
    bool DrawnByHandler() const;
    // The selection field's state: the edit part, selected and focused while
    // a focused, enabled drop-down list shows it (or always, with AnyStyle).
    TOwnerDrawState FieldState(bool AnyStyle);
    // Item Index's text (or the program's handler) into Rect of the canvas.
    void DrawItemText(int Index, const TRect &Rect, TOwnerDrawState State);
    // The height of the cached face that shows: a simple box's selection
    // field (its item height and frame) at the face's top, the whole face
    // of any other.
    int CacheHeight();

    TAlignment alignment_ = taLeftJustify;
    int buttonMargin_ = 1;
    bool readOnly_ = false;
    TsBoundLabelHolder boundLabel_;
    bool showButton_ = true;
    HWND listHandle_ = nullptr;
    bool printing_ = false; // a WM_PRINT is being answered
    std::unique_ptr<TekComboListWnd> listWnd_;
    bool dropped_ = false;
};

class TsComboBox : public TsCustomComboBox {
public:
    DECLARE_CLASSNAME(TsComboBox)
    using TsCustomComboBox::TsCustomComboBox;
};
