// ekSBUtils, edit-like wrappers: the geometry and native reads of the wrappers
// of edits, combo boxes and their drop-down lists.
#pragma once
#include <windows.h>
#include "System.h"
#include "Types.h"
#include <memory>
#include "ekSBUtils.h"

// ---- Combo box geometry and text --------------------------------------------

// Where a combo box's drop-down button lies in its window (coordinates from
// the window's top-left corner) for a window Width x Height with these styles:
// ButtonWidth wide for the drop-down and drop-down-list styles (the CBS_DROPDOWN
// bit), 0 for a simple combo; 2 pixels inside the top and bottom edges and the
// right edge, or the left edge for right-to-left reading (WS_EX_RTLREADING).
TRect ComboButtonRect(int Width, int Height, DWORD Style, DWORD ExStyle, int ButtonWidth);

// The drop-down button of a combo box ControlHeight pixels high painted into
// Bmp at R in State (0 normal, 1 hot, 2 dropped down): the section
// "COMBOBTN" over what Bmp shows there, then the arrow glyph of the section
// "COMBOBOX" centred across R and on the control's whole height. Whatever
// the skin lacks of the two is left out.
void PaintComboButton(TBitmap *Bmp, TsSkinManager *Manager, const TRect &R, int State, int ControlHeight);
// The height of one state of the skin's combo-box arrow glyph; 16 without one.
int ComboGlyphHeight(TsSkinManager *Manager);

// The text of item Index of a combo box's list, read whole (its length asked
// first); empty for an index the combo box does not know.
String ComboItemText(HWND Combo, int Index);
// The text a combo box shows: its selected item's, else its window text.
String ComboShownText(HWND Combo);
// A window's text, read whole.
String WindowText(HWND Wnd);

// ---- The wrappers -------------------------------------------------------------

class TekComboListWnd;

// The wrapper of an edit, memo, list box or similar window: skinned scroll
// bars (TekBaseWnd), the section's colours given to the owner control, the
// window's border painted from the section's cached image, painting held
// while the skin state is updating, and the bars brought up to date after
// the operations that scroll the content. Section "EDIT" unless another is
// given.
class TekEditWnd : public TekBaseWnd {
public:
    DECLARE_CLASSNAME(TekEditWnd)
    TekEditWnd(HWND AHandle, TsCommonData *ASkinData, TsSkinManager *ASkinManager, const String &ASkinSection,
               bool Repaint = true);
    // Leaves the window (its own colours given back) when still attached.
    ~TekEditWnd() override;

    // The owner control's Color and Font.Color, kept and given back (unless
    // the owner is being destroyed).
    void SaveStdParams() override;
    void RestoreStdParams() override;
    // The section's colours (TakeSkinColors), and the face marked stale.
    void SetSkinParams() override;
    // The section's colours: the owner's Color (its parent's background for
    // a transparent section) and text colour (the section's hot font
    // colour), each unless the control keeps its own; without an owner the
    // fill and frame of the flat drop-down list cache. The face is left as
    // it is: it is painted from the section, not from these.
    virtual void TakeSkinColors();
    void ekWndProc(TMessage &Message) override;

    // The colours of the window's client face: the section's colour and the
    // text colour the wrapper gives edits (the hot font colour). Children of
    // a foreign dialog wear them too, so that its lists and edits look like
    // the program's own instead of white boxes in a dark skin. False without
    // a section.
    bool FaceColors(COLORREF &Face, COLORREF &Text) const;
    // The answer to a WM_CTLCOLOR message that the wrapped window sends its
    // parent: DC takes the face colours, and the face's brush, kept by the
    // wrapper, comes back; nullptr leaves the answer to the parent.
    HBRUSH CtlColor(HDC DC);
    // The window's drawing is held (WM_SETREDRAW FALSE); the bars are read
    // and painted again once it comes back on.
    bool RedrawHeld() const { return redrawHeld_; }

    // The window sets its scroll information as it paints (a list view lays
    // itself out at its first paint and after its font, columns or view
    // changed; a tree view at every paint), and the system draws its own
    // bars over the skinned ones as it does: the skinned bars are read and
    // painted again after each paint of the window.
    bool BarsSetInPaint = false;

    // Fill and frame of the flat cache of a wrapper without owner control.
    TColor FillColor = clWindow;
    TColor FrameColor = clBlack;

protected:
    // What every edit-like wrapper does with a message (the "edit handling").
    void EditWndProc(TMessage &Message);
    // The manager the wrapper paints with.
    TsSkinManager *Manager() const;
    // The border from the cached image and the bars, on the window's DC.
    LRESULT PaintFrame(const TMessage &Message);
    // The face built again: by the control under the wrapper when it
    // composes its own (a list box shows its focus in it), else here, in
    // state 0 (PrepareCache).
    void BuildFace();
    // The whole window into the DC of WM_PRINT.
    void Print(TMessage &Message);
    // The window's WM_PAINT is made in one copy (TClientPaint): its erase
    // and its paint into a picture of the client area, which then goes onto
    // the window whole. Yes for the windows that paint into a DC they are
    // given (the system's edits, lists and views, the framework's grids).
    virtual bool PaintsInOneCopy() const { return true; }
    // The window may leave pixels of its client area unpainted (a grid whose
    // owner leaves cells to the window's pixels, answering its erase without
    // drawing): its picture starts from what the window shows.
    virtual bool LeavesPixelsUnpainted() const { return false; }
    // A WM_ERASEBKGND on the window's own DC while it paints in one copy: it
    // is answered without drawing, the paint lays the background.
    bool ScreenEraseSkipped(TMessage &Message) const;

    // The text colour of the face in section S.
    virtual TColor FaceTextColor(const TsGeneralData &S) const;

private:
    void PaintInOneCopy();

    // The one brush of the face, and its colour.
    HBRUSH faceBrush_ = nullptr;
    COLORREF faceBrushColor_ = 0;
    // The window's drawing is off (WM_SETREDRAW FALSE): items added
    // meanwhile leave the bars alone until it comes back on.
    bool redrawHeld_ = false;
};

// A foreign dialog's (or a nested pane's) answer to WM_CTLCOLOREDIT,
// WM_CTLCOLORLISTBOX and WM_CTLCOLORSTATIC: the colours of the edit-like
// wrapper on the window that asks (LParam), when it has one; false leaves
// the message to the dialog. Statics, buttons and unwrapped windows keep
// the dialog's answer.
bool AnswerChildColor(TMessage &Message);

// The frame of a flat drop-down list around a Fill: black, or on a dark fill
// halfway to the Text colour, so that the list stands out from what it covers.
TColor ListFrameColor(TColor Fill, TColor Text);

// After a skin change of a skinned memo, list box or list view: while its
// skin state is skinned, a TekEditWnd (section "EDIT") on the control's
// window when it has none (one that left its window is freed first);
// unskinned, the wrapper freed.
void RefreshEditScrolls(TsCommonData *SkinData, std::unique_ptr<TekEditWnd> &ScrollWnd);

// The wrapper of a standard combo box: its border and drop-down button, and
// at the first WM_CTLCOLORLISTBOX the wrapper of its list window.
class TekComboBoxWnd : public TekEditWnd {
public:
    DECLARE_CLASSNAME(TekComboBoxWnd)
    using TekEditWnd::TekEditWnd;
    ~TekComboBoxWnd() override;
    void ekWndProc(TMessage &Message) override;

    // The button's rectangle in the window; its glyph's height (16 without one).
    TRect ButtonRect() const;
    int ButtonHeight() const;
    // The list is dropped down now.
    bool DroppedDown() const;
    // The button into DC (normal, hot, or pressed while the list shows).
    void PaintButton(HDC DC);
    void RepaintButton();
    // The combo's text into the cached image.
    void PaintText();
    // The cache of a simple combo box: its selection field above the list.
    void PrepareSimple();

    HWND ListHandle = nullptr;
    std::unique_ptr<TekComboListWnd> ListWnd;

private:
    void Paint(TMessage &Message);
    void PrintCombo(TMessage &Message);
    void ColorList(TMessage &Message);
};

// The wrapper of a combo box's list window: the drop-down list (a flat cache
// in the section's colour, framed to stand out from what it covers, as wide
// as its widest item) or the always shown list of a simple combo box.
class TekComboListWnd : public TekEditWnd {
public:
    DECLARE_CLASSNAME(TekComboListWnd)
    // The wrapper always has a skin state of its own.
    TekComboListWnd(HWND AHandle, TsCommonData *ASkinData, TsSkinManager *ASkinManager, const String &ASkinSection,
                    bool Repaint = true);
    void ekWndProc(TMessage &Message) override;
    bool KeepsCaptureOnRelease() const override;
    // A drop-down list erases on its own (it opens over other windows) and
    // paints as the system paints it.
    bool PaintsInOneCopy() const override { return false; }

    bool Tracking = false;    // the combo box tracks the mouse in the list
    bool SimpleCombo = false; // the list of a CBS_SIMPLE combo box

protected:
    // A list's text takes the section's font colour.
    TColor FaceTextColor(const TsGeneralData &S) const override;

    // The width a drop-down list needs to show its widest item whole: the
    // item's text in the list's font, its margins, the frame and, for a
    // list that scrolls at that Height (-1: its present one), the bar; 0 for
    // a list without texts of its own.
    int WidthForItems(int Height = -1) const;

private:
    // A drop-down list about to be placed opens at least WidthForItems()
    // wide, within the screen.
    void WidenToItems(WINDOWPOS &Pos) const;
    void PrepareListCache();
    void PaintListFrame(TMessage &Message);
    void PrintList(TMessage &Message);
    // The strip of a simple combo box below its list, from the parent's image.
    void PaintSimpleGap();
};
