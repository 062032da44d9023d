// sSkinTabs: what the skinned tab control and page control share of painting
// their tabs: the skin tab rectangle (the native one, enlarged for the
// selected tab so that it grows over the page border), the areas of the strip
// and of the page, the section and border image of a tab by style and
// position, the background of one tab, and its content: image and caption
// for each tab position (captions of left and right tabs rotated), the focus
// frame. Both controls lay their tabs out through the native tab control and
// compose them here.
#pragma once
#include "ComCtrls.h"
#include "Graphics.h"
#include "sConst.h"

class TsSkinManager;

// R, the native rectangle of a tab, made the skin tab rectangle: unchanged
// for the button styles and for an empty R; otherwise moved out by the
// amounts of the position (the selected tab grows over the page border and
// its neighbours; the others reach under the page border). TabControl: the
// tab control's top tabs reach one pixel further down.
TRect SkinTabAdjust(TRect R, TTabStyle Style, TTabPosition Position, bool Active, bool TabControl);

// The strip and the page of a tab control Client big whose display rectangle
// (TCM_ADJUSTRECT, its Top already 2 lower) is Display.
struct TTabAreas {
    TRect Tabs;
    TRect Page;
};
TTabAreas TabAreas(const TRect &Client, const TRect &Display, TTabPosition Position, bool HasTabs);

// Where a tab's image goes: centred in a tab TabHeight high, as wide as an
// image; empty without images.
TRect TabGlyphRect(TCustomImageList *Images, int TabHeight);

// The section and border image a tab is painted with.
struct TTabSection {
    String Name;
    int Index = -1;
    int Mask = -1;
    // A background is painted: the section and its border image exist.
    bool Paints() const { return Index >= 0 && Mask >= 0; }
};
// By style: tabs by their position ("TABTOP", "TABBOTTOM", "TABLEFT",
// "TABRIGHT"), buttons "BUTTON", flat buttons "TOOLBUTTON"; TabSkin, when
// not empty, names the section instead. Nothing without a manager or
// without the skin's "TABTOP".
TTabSection ChooseTabSection(const TsSkinManager *Manager, TTabStyle Style, TTabPosition Position,
                             const String &TabSkin = String());

// Paints the background of a tab (section Section in skin State) into Bmp,
// whose top-left lies at Offset of the image CI (transparent parts of the
// tab show that image). Nothing when the section does not paint.
void PaintTabBackground(const TTabSection &Section, TsSkinManager *Manager, const TCacheInfo &CI, int State,
                        TBitmap *Bmp, TPoint Offset);

// One tab's content: the image (when Images holds ImageIndex) and the
// caption, laid out for the position, in the section's colours (State 0
// normal, else hot); the focus frame when Focused and the tab is Active
// (a side tab with FrameLitSideTab: when drawn hot or selected).
struct TTabContent {
    TCanvas *Canvas = nullptr;
    // The tab's rectangle on Canvas.
    TRect R;
    String Caption;
    int ImageIndex = -1;
    TCustomImageList *Images = nullptr;
    TTabPosition Position = tpTop;
    int State = 0;
    bool Active = false;
    bool Enabled = true;
    bool Focused = false;
    // A left or right tab drawn in any state but normal takes the focus
    // frame too, a hot one as well as the selected one (the page control's
    // side tabs).
    bool FrameLitSideTab = false;
    // The tab's section (its colours) in Manager.
    int SectionIndex = -1;
    TsSkinManager *Manager = nullptr;
    TFont *Font = nullptr;
    // DrawText flags of a top or bottom caption.
    unsigned Flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
};
void DrawTabContent(const TTabContent &Tab);

// Puts the font of a rotated caption on Canvas: "Arial" at Font's height and
// normal weight, Font's other styles and character set, turned by Angle
// (tenths of a degree), in the colour of SectionIndex's state (normal for
// State 0, else hot), or Font's colour where the section is not valid.
void SetRotatedTabFont(TCanvas *Canvas, TFont *Font, int Angle, const TsSkinManager *Manager, int SectionIndex,
                       int State);

class TsUpDown;

// The skinned scroller of a tab strip: while the skin is on and the tabs of
// a one-row top or bottom strip do not fit, a horizontal TsUpDown at the
// strip's end stands in for the native up-down (which is taken away), and
// a click on it scrolls the native strip (WM_HSCROLL, SB_THUMBPOSITION).
// Owned by the tab control it serves; the up-down is the control's child.
class TsTabScroller {
public:
    explicit TsTabScroller(TCustomTabControl *Control) : control_(Control) {}
    ~TsTabScroller() { Free(); }
    TsTabScroller(const TsTabScroller &) = delete;
    TsTabScroller &operator=(const TsTabScroller &) = delete;

    TsUpDown *UpDown() const { return upDown_; }
    // Number of tabs not wholly in view: ending past the scroller, or
    // scrolled out to the left.
    int InvisibleCount() const;
    // Makes, places or frees the scroller: Skinned says the skin is on;
    // ButtonSkin is the section of its buttons (empty: scroll buttons).
    void Check(bool Skinned, const String &ButtonSkin);
    // Places the scroller at the strip's end and gives it the range and the
    // position of the strip.
    void Update();
    void Free();
    // Frees the scroller; true when the native one was taken away (a new
    // window brings it back).
    bool Release();
    // After the strip scrolled by a click on the scroller.
    TNotifyEvent OnScrolled;

private:
    void Click(TObject *Sender, TUDBtnType Button);
    TCustomTabControl *control_;
    TsUpDown *upDown_ = nullptr;
    bool nativeTaken_ = false;
};
