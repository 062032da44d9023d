// ekSBUtils_Grids: wrappers of controls of other component families whose
// colours the skin cannot reach through the control's Color and Font alone:
// grids, which are given the skin's colours through the colour properties
// they publish ("FixedColor", "TitleFont", "FooterColor" and the others), and
// virtual trees, whose texts are coloured through their "VETColors" object
// and whose column header the wrapper draws itself through two header
// events. Everything is reached by published property name, so controls of
// several families are served without being linked in. Each keeps the edit
// wrapper's frame, paint suppression and skinned scroll bars; a grid paints
// into a picture first, which goes onto its window in one copy.
#pragma once
#include <windows.h>
#include <cstdint>
#include "Classes.h"
#include "ekSBUtils.h"
#include "ekSBUtils_Edits.h"

class TCanvas;

// A framework grid or any control publishing grid-like colour properties.
class TekGridWnd : public TekEditWnd {
public:
    DECLARE_CLASSNAME(TekGridWnd)
    using TekEditWnd::TekEditWnd;
    // Leaves the control with its own colours given back.
    ~TekGridWnd() override;

    void SaveStdParams() override;
    void RestoreStdParams() override;
    void SetSkinParams() override;
    void ekWndProc(TMessage &Message) override;
    // What a cell its owner leaves unpainted shows: the window's pixels.
    bool LeavesPixelsUnpainted() const override { return true; }

    // The control's own colours, each kept only when it publishes the property.
    TColor SavedFixedColor = clNone;
    TColor SavedFooterColor = clNone;
    TColor SavedFooterCellColor = clNone;
    TColor SavedTitleFontColor = clNone;
    TColor SavedTitleColor = clNone;
    TColor SavedIndicatorColor = clNone;

protected:
    // The control the colours belong to (the skin state's owner).
    TControl *Grid() const;
};

// A grid publishing "OptionsEh": its window is made anew when the skin goes.
class TekGridEhWnd : public TekGridWnd {
public:
    DECLARE_CLASSNAME(TekGridEhWnd)
    using TekGridWnd::TekGridWnd;
    void ekWndProc(TMessage &Message) override;
};

// ---- The virtual tree's header events ---------------------------------------

// Parts of a header item the tree leaves to its header-drawing event.
enum THeaderPaintElement { hpeBackground, hpeDropMark, hpeHeaderGlyph, hpeSortGlyph, hpeText };
using THeaderPaintElements = TSet<THeaderPaintElement>;
// How a column shows where a dragged column would drop.
enum TDropMarkMode : std::uint8_t { dmmNone, dmmLeft, dmmRight };

// One header item being painted, as the tree hands it to its events. The
// record follows the platform's natural layout (pointers 8 bytes wide in a
// 64-bit program); tree and wrapper share this one declaration.
struct THeaderPaintInfo {
    TCanvas *Canvas = nullptr;   // the canvas to paint on
    TObject *Column = nullptr;   // the column; nullptr for the area right of the last one
    TRect PaintRect;             // the item on the canvas
    TRect TextRect;              // its title on the canvas
    bool IsHot = false;          // under the mouse
    bool IsDown = false;         // pressed
    bool IsEnabled = true;
    bool ShowHeaderGlyph = false;
    bool SortArrowShown = false; // the item shows a sort arrow
    bool ShowRightBorder = true;
    TDropMarkMode DropMark = dmmNone;
    TPoint GlyphPos;
    TPoint SortArrowPos;         // where the sort arrow goes, on the canvas
};

using TAdvancedHeaderPaintEvent =
    TEvent<void(TPersistent *Sender, THeaderPaintInfo &PaintInfo, const THeaderPaintElements &Elements)>;
using THeaderPaintQueryElementsEvent =
    TEvent<void(TPersistent *Sender, THeaderPaintInfo &PaintInfo, THeaderPaintElements &Elements)>;

// A virtual tree or list found by its published properties.
class TekVirtualTreeViewWnd : public TekEditWnd {
public:
    DECLARE_CLASSNAME(TekVirtualTreeViewWnd)
    using TekEditWnd::TekEditWnd;
    // Leaves the tree with its own colours and header events given back.
    ~TekVirtualTreeViewWnd() override;

    void SaveStdParams() override;
    void RestoreStdParams() override;
    void SetSkinParams() override;
    void ekWndProc(TMessage &Message) override;
    // A tree of another family paints on the window: nothing says it
    // paints into a DC it is given.
    bool PaintsInOneCopy() const override { return false; }

    // The header events the wrapper installs on the tree.
    void AdvancedHeaderDraw(TPersistent *Sender, THeaderPaintInfo &PaintInfo, const THeaderPaintElements &Elements);
    void HeaderDrawQueryElements(TPersistent *Sender, THeaderPaintInfo &PaintInfo, THeaderPaintElements &Elements);
    // The negative widths of the window's borders.
    TSize GetBorderDimensions() const;

    TColor SavedCompressedColor = clNone;
    TColor SavedFileColor = clNone;
    TColor SavedFolderColor = clNone;
    bool SavedOwnerDraw = false;

private:
    TControl *Tree() const;
    void NcPaint(TMessage &Message);
    void Print(TMessage &Message);
    // The header's height when the tree shows its header, else 0.
    int HeaderHeight() const;
};

// The elements the wrapper draws of every header item.
inline constexpr THeaderPaintElements ekHeaderElements = {hpeBackground, hpeDropMark, hpeSortGlyph, hpeText};
