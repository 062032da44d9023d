// ekSBUtils, list wrappers: the geometry and native reads of the wrappers of
// list views (and their header windows) and tree views.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <exception>
#include <memory>
#include "Forms.h"
#include "System.h"
#include "Types.h"
#include "ekSBUtils_Edits.h"

// Runs Body; an exception goes to the application's handler instead of on
// through the window procedure (the header and list painting of the list
// wrapper and of the skinned list view).
template <class F> void Guarded(TObject *Sender, F &&Body)
{
    try {
        Body();
    } catch (...) {
        if (Application)
            Application->HandleException(Sender, std::current_exception());
    }
}

// ---- Header items -----------------------------------------------------------

// Where the parts of one skinned header item go inside the item's own bitmap.
struct THeaderItemLayout {
    TRect Text;          // the title's rectangle (empty: no room)
    TPoint Arrow{-1, -1}; // top-left of the sort arrow; (-1, -1) without one
    TPoint Image{-1, -1}; // top-left of the column image; (-1, -1) without one
    bool operator==(const THeaderItemLayout &) const = default;
};

// What a header item shows, for the layout.
struct THeaderItemContent {
    int Format = 0;        // the item's HDF_ format bits
    int TextWidth = 0;     // the title's width in pixels (0: no title)
    TSize Arrow;           // the sort arrow's size; (0, 0) without one
    TSize Image;           // the column image's size; (0, 0) without one
};

// Lays one header item out in an item bitmap of Size, pressed (moved one
// pixel right and down) or not. The title runs from 4 pixels inside the left
// edge, vertically inside 1 pixel of the edges; its alignment (HDF_LEFT,
// HDF_RIGHT, HDF_CENTER) places the image and the title side by side as one
// group, the image first with a gap of 4 pixels, the sort arrow 6 pixels
// after the title and centred vertically, the whole kept 8 pixels inside the
// right edge. A title that does not fit is cut at that edge (its rectangle
// shrinks) so that the arrow stays in the item.
THeaderItemLayout HeaderItemLayout(TSize Size, bool Pressed, const THeaderItemContent &Content);

// Item Index of a header (HDM_GETITEMA) with the fields of Mask; its title
// read whole into Text when Mask holds HDI_TEXT. False when the header does
// not answer.
bool HeaderItem(HWND Header, int Index, UINT Mask, HDITEMA &Item, String &Text);
// The rectangle of the item shown at position Index of a header: through its
// order array when the user can reorder the columns (HDS_DRAGDROP). Empty for
// a position the header does not have.
TRect HeaderColumnRect(HWND Header, int Index);

// The header item under a point of a header (client coordinates in the two
// signed words of Point); -1 off the items and on their dividers, where a
// press sizes a column instead of pressing a title.
int HeaderItemAt(HWND Header, LPARAM Point);

class TsSkinManager;
class TBitmap;

// The section header items are painted with: "COLHEADER", or "BUTTON" when
// the skin has none (Name receives which); -1 when neither exists.
int HeaderSection(TsSkinManager *Manager, String &Name);
// Draws what header item Item of the header of ListView shows onto Bmp, an
// item bitmap that holds its background already: its title in the colours
// of section SectionIndex (hot ones for a State other than 0) in the list's
// font, its sort arrow and its image from the list's small images (else
// the header's own), dimmed unless Enabled; laid out by HeaderItemLayout.
void PaintHeaderItemContent(TBitmap *Bmp, HWND ListView, HWND Header, int Item, int State, int SectionIndex,
                            TsSkinManager *Manager, bool Enabled);

// ---- List views -------------------------------------------------------------

// Moves DC's origin inside the frame of Wnd's window and clips it before
// the window's bars, to the window's client area (the caller saves and
// restores DC): where a printed header goes.
void ClipToClientArea(HDC DC, TekScrollWnd *Wnd);

// The view of a list view as the framework counts them: 0 icon, 1 small
// icon, 2 list, 3 report.
int ListViewStyle(HWND ListView);
// The sum of the widths of a list view's first Count columns; a width beyond
// 999999 either way ends the sum, which saturates at MaxControlExtent.
int ListViewColumnsWidth(HWND ListView, int Count);
// A thumb of a list view's skinned bar (Wnd's) dragged to the position in
// the high word of WParam, or to the whole position the dragged bar holds:
// the list scrolls by the difference to nLastSBPos, vertically in report
// view by whole items.
void ListViewThumbTrack(HWND ListView, TekScrollWnd *Wnd, WPARAM WParam, bool Vertical);

// ---- The wrappers -------------------------------------------------------------

// The wrapper of a standard list view ("SysListView32"): the skin's colours
// through the list-view messages, its own scrolling while a skinned thumb
// is dragged, and in report view the header window's painting (each column
// title a skinned button with its title, sort arrow and image).
class TekListViewWnd : public TekEditWnd {
public:
    DECLARE_CLASSNAME(TekListViewWnd)
    using TekEditWnd::TekEditWnd;
    ~TekListViewWnd() override;
    // The header hooked; the bars painted again after each paint of the
    // list (BarsSetInPaint).
    void AfterConstruction() override;

    // The owner's colours (the edit wrapper's) and the list view's own
    // background, text background and text colours, each kept as it was.
    void SaveStdParams() override;
    // The header let go, the colours given back.
    void RestoreStdParams() override;
    // The edit wrapper's colours, and the section's face and font colours as
    // the list view's own background, text background and text colours. The
    // list takes them again before each paint: its owner, or the system in
    // a dialog, may have given it others.
    void TakeSkinColors() override;
    void ekWndProc(TMessage &Message) override;

    // 0 icon, 1 small icon, 2 list, 3 report.
    int ViewStyle() const;
    // The header rectangle of the column shown at position Index.
    TRect GetHeaderColumnRect(int Index) const;
    void HeaderWndProc(TMessage &Message);
    // The whole header into DC (0: the header's own painting).
    void PaintHeader(HDC DC);
    // Header item Item at R of DC, or with Item −1 the empty area right of
    // the last one.
    void ColumnSkinPaint(const TRect &R, int Item, HDC DC);
    int AllColWidth() const;

    HWND HeaderHandle = nullptr;
    int PressedColumn = -1; // the header item held down by the left button
    int HotColumn = -1;     // the header item under the mouse

private:
    void HookHeader(HWND Header);
    void UnhookHeader();
    void HeaderDestroyed(TWindowSubclass *);
    void PrintHeader(HDC DC);

    // What the face is painted from, besides the skin (a new skin marks the
    // face stale itself): the window's size and its place on its parent's
    // window, the view, the section and its colour, the colour of the
    // owner's parent, and in a dialog the skin's border colour.
    struct TFaceSource {
        int Width = -1, Height = -1, X = 0, Y = 0;
        int View = -1, Section = -1;
        TColor Color = clNone, ParentColor = clNone, Border = clNone;
        bool operator==(const TFaceSource &) const = default;
    };
    TFaceSource FaceSource() const;
    // Before a paint: the face is marked stale when what it is painted from
    // changed since the last paint, and only then. (Each paint of the list,
    // each selection change, hover and scroll step, built the whole face.)
    void FollowFaceSource();

    TWindowSubclass header_;
    TFaceSource faceSource_;
    bool trackingLeave_ = false;
    // The list view's own colours before skinning (CLR_NONE kept as such).
    COLORREF savedBk_ = CLR_DEFAULT, savedTextBk_ = CLR_DEFAULT, savedText_ = CLR_DEFAULT;
    bool savedNative_ = false;
};

// The wrapper of a standard tree view ("SysTreeView32"): its background in
// the section's hot colour, painted by the wrapper as well; a tree of no
// control of ours takes the section's hot font colour for its text.
class TekTreeViewWnd : public TekEditWnd {
public:
    DECLARE_CLASSNAME(TekTreeViewWnd)
    using TekEditWnd::TekEditWnd;
    ~TekTreeViewWnd() override;
    // A tree sets its scroll information at every paint (BarsSetInPaint).
    void AfterConstruction() override;

    // The owner's colours and the tree's own background and text colours,
    // kept and given back when the skin goes.
    void SaveStdParams() override;
    void RestoreStdParams() override;
    void SetSkinParams() override;
    void ekWndProc(TMessage &Message) override;

private:
    // The window's background in section S's hot colour, and its text in
    // the hot font colour when no control of ours owns it.
    void SetWindowColors(const TsGeneralData &S);

    // The tree's own background and text colours before skinning.
    COLORREF savedBk_ = CLR_DEFAULT, savedText_ = CLR_DEFAULT;
    bool savedNative_ = false;
};

// The skinned tree view's wrapper made or freed to match its skin state (a
// TekTreeViewWnd of the section "EDIT" while skinned, none without a skin).
void RefreshTreeScrolls(TsCommonData *SkinData, std::unique_ptr<TekTreeViewWnd> &ScrollWnd);
