// sCommonData: the skin state of one skinned control or form (TsCommonData,
// published as SkinData), the handling that every skinned control shares for
// the library's message and for ordinary window messages, the default
// section of each kind of control, and the copy of a cached image to a device
// context around child controls.
#pragma once
#include <windows.h>
#include <memory>
#include <type_traits>
#include "Classes.h"
#include "Controls.h"
#include "Graphics.h"
#include "StdCtrls.h"
#include "sConst.h"
#include "sMessages.h"
#include "sVclUtils.h"

class TsSkinManager;
class TsCommonData;
struct TsGeneralData;

// Cleared by every receiver of EK_NEWSKIN and of a matching
// EK_SECTIONCHANGED; set by the skin manager while it sends a new skin.
extern bool RestrictDrawing;

// ---------------------------------------------------------------------------
// TsCommonData
// ---------------------------------------------------------------------------

class TsCommonData : public TPersistent {
public:
    DECLARE_CLASSNAME(TsCommonData)
    // Owner: the control (or skin provider, or other object) whose state this
    // is. CreateCacheBmp: make the empty 24-bit cache at once (graphic
    // controls pass false and get it at their first cache build).
    TsCommonData(TObject *Owner, bool CreateCacheBmp);
    ~TsCommonData() override;

    // ---- published
    // The section the control is drawn with: always upper case; an empty
    // assignment stores "UNKNOWN". A change looks the indexes up again and
    // tells a parented control EK_REFRESH (or EK_REMOVESKIN when the section
    // has no skin).
    const String &SkinSection() const { return skinSection_; }
    void SetSkinSection(const String &Value);
    // An edit keeps its own font colour / colour instead of the section's.
    bool CustomFont() const { return customFont_; }
    void SetCustomFont(bool Value);
    bool CustomColor() const { return customColor_; }
    void SetCustomColor(bool Value);
    // The manager set for this control; nullptr means DefaultManager (and
    // assigning DefaultManager stores nullptr, so a later default applies).
    TsSkinManager *SkinManager() const { return skinManager_; }
    void SetSkinManager(TsSkinManager *Value);
    bool ManagerStored() const { return skinManager_ != nullptr; }

    // ---- the state
    // Painting is on hold until the parent has painted (the stored flag; the
    // answer that counts is GetUpdating).
    bool FUpdating = false;
    // Indexes in the manager's arrays of the current skin; -1 none.
    int BorderIndex = -1; // the section's "BORDERSMASK" image
    int SkinIndex = -1;   // the section
    int Texture = -1;     // the section's "PATTERN" texture
    int HotTexture = -1;  // the section's "HOTPATTERN" texture
    // The graphic child repainting itself alone at the moment (EK_CHILDREPAINT).
    TControl *RepaintingChild = nullptr;
    // Set by EK_SETFORCEREPAINT: a move always rebuilds the image.
    bool ForceRepaint = false;
    // The cached image is stale and must be rebuilt before the next paint.
    bool BGChanged = true;
    // Not wholly inside the parent, or not visible when the parent last painted.
    bool Clipped = true;
    // The owner when it is a control, else nullptr; the owner itself.
    TControl *const FOwnerControl;
    TObject *const FOwnerObject;
    // The control's cached face: 24 bits per pixel, device-independent.
    std::unique_ptr<TBitmap> FCacheBmp;
    // The category of the owner's kind of control; picks the default section.
    int ControlCategory = 0;
    bool Focused = false;
    bool MouseAbove = false;

    // ---- operations
    // After streaming: picks the default section, lets an unskinned control
    // under visual styles draw its own background, hands a skinned windowed
    // control to its form's adapter and gives an edit the section's colours.
    void Loaded();
    // BGChanged, then the section and its image indexes looked up again.
    void UpdateIndexes();
    // SkinManager, else DefaultManager (may be nullptr).
    TsSkinManager *GetSkinManager() const;
    void SetUpdating(bool Value) { FUpdating = Value; }
    // Whether painting must wait: without an active skin, while the flag is
    // set, without a parent, or while the parent answers EK_ISUPDATING.
    bool GetUpdating();
    // Marks the cache stale and invalidates a ready control.
    void Invalidate();
    // The size the control's face is kept at, the control's top-left at the
    // cache's: the part of the control that can show (FaceExtent), or what
    // a print of it takes while one is composed (TsFacePrint). Every face
    // of the control, whoever builds it, has this size; (0, 0) without a
    // control.
    TSize FaceSize() const;
    // Makes the cache 24-bit and device-independent, sized to FaceSize (a
    // state without a control keeps the size its owner gave the cache).
    void InitCacheBmp();
    // The cache holds less of the control than FaceSize now (its parent or
    // its window grew, it moved, a print wants all of it): the face must be
    // built again before it is copied.
    bool CacheShort() const;
    // The face must be built before it is copied: stale, or short.
    bool FaceStale() const { return BGChanged || CacheShort(); }
    // A valid section of a live manager (whose skin is active, with CheckActive).
    bool Skinned(bool CheckActive = false) const;
    // The parent's background is not plain (its answer to EK_ISTEXTURED).
    bool ParentTextured();
    // Whether a move or resize must rebuild the image.
    bool RepaintIfMoved();
    void BeginUpdate();
    void EndUpdate();

    // The section's data in the manager in force, nullptr without a valid section.
    const TsGeneralData *Section() const;
    // The control takes the section's colour and first font colour, each
    // unless it keeps its own (CustomColor, CustomFont) and only when it differs.
    void TakeSectionColors();
    // Drops the manager set for this control without telling anyone (its
    // manager is going away).
    void ForgetSkinManager() { skinManager_ = nullptr; }

private:
    friend class TsFacePrint;
    // EK_REFRESH when the section has a skin, else EK_REMOVESKIN, to a
    // parented control that is not being destroyed.
    void TellOwner(TsSkinManager *Manager);

    // What the print being composed takes of the control; (0, 0) outside a print.
    TSize printExtent_{0, 0};

    String skinSection_;
    bool customFont_ = false;
    bool customColor_ = false;
    TsSkinManager *skinManager_ = nullptr;
};

// One picture composed of prints (a control tree printed into one bitmap,
// or one WM_PRINT): while sessions are open, faces that a print built larger
// than what shows keep that size, for the prints of the windows inside them
// that take their background from them; when the outermost one is closed,
// each such face is cut back to the size of what shows (its part of the
// picture is kept), so that a print into a large bitmap leaves no face of
// that size behind. Cutting a face back makes a new bitmap: a session left
// without Close (a failure on the way) ends without one, its grown faces
// marked to be built again, at what shows, at their next paint. Sessions
// nest; UI thread only.
class TsPrintSession {
public:
    TsPrintSession() { Begin(); }
    ~TsPrintSession()
    {
        if (open_)
            Leave();
    }
    TsPrintSession(const TsPrintSession &) = delete;
    TsPrintSession &operator=(const TsPrintSession &) = delete;
    // The session ends (see End).
    void Close();

    static void Begin();
    // A session ends; the outermost cuts the grown faces back. One that
    // cannot be (no bitmap can be made) is built again at its next paint,
    // and the failure goes on once every face is done.
    static void End();
    // A session ends making nothing: the outermost marks the grown faces to
    // be built again at their next paint.
    static void Leave() noexcept;

private:
    bool open_ = true;
};

// While one is open, the face of SkinData's control is composed for a print
// into DC (a WM_PRINT's, or the DC a WM_PAINT of PaintTo brings), the
// control's top-left at the DC's origin: whole, as far as DC takes of it
// (PrintExtent of its clip box), and never smaller than what shows. A
// program that prints or exports a control its parents cut gets all of it,
// and a control whose text makes it huge costs no more than the picture it
// is printed into. Scopes nest (a wrapper's and its control's for one
// print); each gives back the size in force before it, and each is a print
// session: the face built meanwhile is cut back to what shows when the
// outermost session ends. Nothing without a DC or a control.
class TsFacePrint {
public:
    TsFacePrint(TsCommonData *SkinData, HDC DC);
    // Left without Close, the scope ends its session as TsPrintSession does.
    ~TsFacePrint();
    TsFacePrint(const TsFacePrint &) = delete;
    TsFacePrint &operator=(const TsFacePrint &) = delete;
    // The print is done: the size in force before comes back and the
    // session ends (TsPrintSession::End).
    void Close();

private:
    TsCommonData *data_ = nullptr;
    TSize saved_{0, 0};
};

// PaintTo of a skinned windowed control: its print (WM_PRINT, as SkinPaintTo
// prints it), frame, bars and face as its window shows them, where the
// framework's PaintTo would draw the system's edge around the client area;
// then its windowed children, each by its own PaintTo at its place in the
// client area. Control's top-left lands on (X, Y) of DC. False, with nothing
// painted, for a control that is not ready or not skinned now.
bool PrintSkinnedTo(TWinControl *Control, HDC DC, int X, int Y);

// The DC a message asks the control to print itself into: a WM_PRINT's, or
// the one a WM_PAINT brings while PaintTo paints the control (csPaintCopy);
// nullptr for anything else.
HDC PrintTargetOf(TControl *Control, const TMessage &Message);

// ---------------------------------------------------------------------------
// Objects that own a TsCommonData
// ---------------------------------------------------------------------------

// Implemented by every object that owns a TsCommonData (the skinned controls,
// the skin provider), so that the library reaches the skin state of any
// object without knowing its class.
class TsSkinDataOwner {
public:
    virtual TsCommonData *SkinData() const = 0;

protected:
    ~TsSkinDataOwner() = default;
};

// The skin state of an object, nullptr when it has none.
TsCommonData *SkinDataOf(TObject *Object);

// ---------------------------------------------------------------------------
// Unit routines
// ---------------------------------------------------------------------------

// The section a control of that category is drawn with when it names none;
// the upper-cased class name of Owner for categories without a section.
String DefaultSection(int ControlCategory, const TObject *Owner);
// An empty section takes the default of the control's category; any other
// has its indexes looked up again.
void UpdateData(TsCommonData *SkinData);
// Where the control lies in its parent's cached image (EK_GETCACHE to the
// parent); not ready without a parent or an answer.
TCacheInfo GetParentCache(TsCommonData *SkinData);
TCacheInfo GetParentCacheHwnd(HWND Wnd);
// The control is drawn in its active (hot) state: focused, or under the mouse
// for a category that takes the hot look from the mouse.
bool ControlIsActive(TsCommonData *SkinData);
// The section is partly transparent.
bool BgIsTransparent(TsCommonData *SkinData);

// The shared handling of SM_VORNICCMD; True where the command is answered.
bool CommonMessage(TMessage &Message, TsCommonData *SkinData);
// The shared handling of window messages; True means the caller must swallow
// the message.
bool CommonWndProc(TMessage &Message, TsCommonData *SkinData);

// ---- What a skinned container does for its children

// The skin news (EK_NEWSKIN, EK_REMOVESKIN, EK_REFRESH, whichever manager
// sent it) passed on to every control below Container (VornicBroadCast), a
// copy of Message each; any other message is left alone.
void RelaySkinNews(TWinControl *Container, const TMessage &Message);
// The answer to a child's EK_GETCACHE, given by the container's shared
// handling (the cache at 0, 0), moved to where the container's client area
// lies in its cache: Offset. Nothing when the answer is not the container's.
void OffsetChildCache(TsCommonData *SkinData, TPoint Offset);

// Copies the part S of the control's cache to DC at D, leaving out the
// children that paint themselves there (opaque and graphic children);
// X and Y move the children's bounds into DC's coordinates.
void CopyWinControlCache(TWinControl *Control, TsCommonData *SkinData, const TRect &S, const TRect &D, HDC DC,
                         bool UpdateCorners, int X = 0, int Y = 0);
// The same for a window and its visible child windows; a group box is cut out
// only along its frame.
void CopyHwndCache(HWND Wnd, TsCommonData *SkinData, const TRect &S, const TRect &D, HDC DC,
                   bool UpdateCorners, int X = 0, int Y = 0);

// ---------------------------------------------------------------------------
// The repaints of a skin change
// ---------------------------------------------------------------------------

// While one of these is open (the skin manager opens one around its refresh
// of all forms), the repaints that controls ask for are gathered instead of
// being sent one by one: a control told of a new skin asks several times (its
// new colour, its new font, the refresh itself), and every request costs a
// trip to the window system. When the outermost batch ends, a form with
// several windows to repaint has its client area invalidated once, its child
// windows and their frames included; a lone window is invalidated alone.
// Nothing is painted here: each window paints once when the message loop
// (or the end of the forms' redraw lock) gets to it. Batches nest.
class TsRepaintBatch {
public:
    TsRepaintBatch();
    ~TsRepaintBatch();
    TsRepaintBatch(const TsRepaintBatch &) = delete;
    TsRepaintBatch &operator=(const TsRepaintBatch &) = delete;
};

// Invalidates Control with the RedrawWindow flags Flags (RDW_INVALIDATE,
// with RDW_ERASE, RDW_FRAME or RDW_ALLCHILDREN as the control needs): at once,
// or at the end of the open batch. A graphic control stands for the part of
// its parent it covers (the whole parent while a batch is open). Controls
// without a window to paint on are left alone.
void RequestRedraw(TControl *Control, UINT Flags);
// While a batch is open: records the repaint of Control and answers True;
// otherwise answers False and the caller invalidates as usual.
bool RedrawGathered(TControl *Control, UINT Flags);
// RequestRedraw for a window known by its handle (a window wrapper's): the
// window of a control is gathered while a batch is open; any other window,
// or outside a batch, is invalidated at once.
void RequestWindowRedraw(HWND Wnd, UINT Flags);
// A batch is open.
bool RepaintsGathered();

// Refreshes the key-coloured corner pixels of a control's cache from its
// parent's background (set by the painting unit that draws the corners;
// nullptr while none is linked in).
extern void (*UpdateCornersHook)(TsCommonData *SkinData, int State);

// ---------------------------------------------------------------------------
// The bound label
// ---------------------------------------------------------------------------

class TsBoundLabel;

// What a bound label asks of the label control it shows, besides what every
// framework label has: whether the label takes the skin's font colour.
class TsSkinColorLabel {
public:
    virtual bool UseSkinColor() const = 0;
    virtual void SetUseSkinColor(bool Value) = 0;

protected:
    ~TsSkinColorLabel() = default;
};

// Makes the label control of a bound label (a TsEditLabel of the labels
// unit, which sets it; the label must also be a TsSkinColorLabel). While it
// is nullptr no bound label can become active.
using TsMakeEditLabel = TCustomLabel *(*)(TComponent *Owner, TsBoundLabel *BoundLabel);
extern TsMakeEditLabel MakeEditLabel;


// Where a bound label of size LabelSize goes beside a control with the
// bounds Control: on its left, centred vertically and one pixel up (sclLeft,
// 4 + Indent pixels away), or above it, Indent pixels away, with left edges,
// centres or right edges aligned.
TPoint BoundLabelPosition(const TRect &Control, TSize LabelSize, TsCaptionLayout Layout, int Indent);

// The caption label that edits, memos, lists and combo boxes can carry beside
// them (published as BoundLabel). It keeps caption, font, layout and indent;
// while Active it owns a label control (owned by the bound control, on the
// bound control's parent) and places it beside the control. The control
// calls AlignLabel again when it moves or changes size, and keeps the
// label's Visible and Enabled equal to its own.
class TsBoundLabel : public TPersistent {
public:
    DECLARE_CLASSNAME(TsBoundLabel)
    // CommonData: the bound control's skin state (its owner control is the
    // bound control).
    TsBoundLabel(TObject *Owner, TsCommonData *CommonData);
    ~TsBoundLabel() override;

    // ---- published
    bool Active() const { return active_; }
    void SetActive(bool Value);
    const String &Caption() const { return caption_; }
    void SetText(const String &Value);
    // The label's font while there is a label, else the font it will get.
    TFont *GetFont() const;
    void SetFont(TFont *Value);
    int Indent() const { return indent_; }
    void SetIndent(int Value);
    TsCaptionLayout Layout() const { return layout_; }
    void SetLayout(TsCaptionLayout Value);
    // 0: the label sizes itself; otherwise its width, with word wrap.
    int MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int Value);
    // The label takes the skin's font colour (True while there is no label).
    bool GetUseSkin() const;
    void SetUseSkin(bool Value);

    // ---- operations
    // The label control; nullptr while inactive.
    TCustomLabel *TheLabel() const { return label_; }
    // Places a visible label beside its control.
    void AlignLabel();
    // The label's text alignment from the layout.
    void UpdateAlignment();
    // Told by the label control when it is destroyed by someone else (its
    // owner): the bound label is inactive from then on.
    void LabelDestroyed(TCustomLabel *Label);

private:
    TControl *BoundControl() const;
    void FontChanged(TObject *Sender);
    // The control's name + "Label", numbered when the label's owner already
    // has a component of that name; empty for a control without a name.
    String LabelName(TComponent *LabelOwner) const;

    TsCommonData *commonData_;
    int maxWidth_ = 0;
    String caption_;
    TsCaptionLayout layout_ = sclLeft;
    std::unique_ptr<TFont> font_;
    // The font was set while there was no label: the label takes it.
    bool fontSet_ = false;
    int indent_ = 0;
    bool active_ = false;
    TCustomLabel *label_ = nullptr;
};

// ---------------------------------------------------------------------------
// The shared base of the skinned controls
// ---------------------------------------------------------------------------

// What every skinned control does whatever its framework base: it owns its
// TsCommonData (made in the constructor, freed in the destructor), resolves
// its section after construction and after loading, and takes each message
// in this order: the library's commands that act whether or not it is
// skinned (SkinCommand); then, unskinned, the base's handling alone;
// skinned, the control's own handling (SkinnedWndProc), the shared handling
// (CommonWndProc) and the base's handling (together: PassOn), and last the
// control's follow-up of what the base did (SkinnedFollowUp).
//
// The painted half of the pattern (the cached face, the paint handler,
// fading) needs the painting units, which lie above this folder: it is
// TsPaintedControl in skin/controls/sPaintedControl.h.
// A windowed framework control whose PaintTo is its print while it is
// skinned (PrintSkinnedTo), the framework's own otherwise.
template <class TBase> class TsPrintedWinControl : public TBase {
public:
    using TBase::TBase;
    void PaintTo(HDC DC, int X, int Y) override
    {
        if (!PrintSkinnedTo(this, DC, X, Y))
            TBase::PaintTo(DC, X, Y);
    }
};

// The base a skinned control of the framework class TBase stands on: TBase,
// with the printing PaintTo above for a windowed one.
template <class TBase>
using TsSkinnedBase = std::conditional_t<std::is_base_of_v<TWinControl, TBase>, TsPrintedWinControl<TBase>, TBase>;

template <class TBase> class TsSkinnedControl : public TsSkinnedBase<TBase>, public TsSkinDataOwner {
public:
    // Category: the control's category code; Section: the section set when
    // none is named ("" lets the category decide).
    TsSkinnedControl(TComponent *AOwner, int Category, const char *Section = "", bool CreateCacheBmp = true)
        : TsSkinnedBase<TBase>(AOwner), skinData_(std::make_unique<TsCommonData>(static_cast<TControl *>(this), CreateCacheBmp))
    {
        skinData_->ControlCategory = Category;
        if (Section && *Section)
            skinData_->SetSkinSection(Section);
    }

    TsCommonData *SkinData() const override { return skinData_.get(); }

    // During a skin change the control's invalidations join the others of
    // its form (TsRepaintBatch).
    void Invalidate() override
    {
        if (!RedrawGathered(this, RDW_INVALIDATE | RDW_ERASE))
            TBase::Invalidate();
    }

    void AfterConstruction() override
    {
        TBase::AfterConstruction();
        skinData_->Loaded();
    }
    void Loaded() override
    {
        TBase::Loaded();
        skinData_->Loaded();
    }

    void WndProc(TMessage &Message) override
    {
        if (Message.Msg == SM_VORNICCMD && SkinCommand(Message))
            return;
        TsFacePrint print(skinData_.get(), PrintTargetOf(this, Message));
        if (!ControlIsReady(this) || !skinData_->Skinned(true))
            TBase::WndProc(Message);
        else if (!SkinnedWndProc(Message) && PassOn(Message))
            SkinnedFollowUp(Message);
        print.Close();
    }

protected:
    // The library's commands that act whether or not the control is skinned:
    // EK_ISSKINNED and EK_GETAPPLICATION are answered; EK_NEWSKIN,
    // EK_REMOVESKIN and EK_REFRESH of the control's own manager go through
    // the shared handling and repaint it. True when the command is done.
    virtual bool SkinCommand(TMessage &Message)
    {
        switch (VornicCommand(Message.WParam)) {
        case EK_ISSKINNED:
            Message.LParam = 1;
            Message.Result = 1;
            return true;
        case EK_GETAPPLICATION:
            CommonMessage(Message, skinData_.get());
            return true;
        case EK_NEWSKIN:
        case EK_REMOVESKIN:
        case EK_REFRESH:
            if (Message.LParam != reinterpret_cast<LPARAM>(skinData_->GetSkinManager()))
                return false;
            CommonWndProc(Message, skinData_.get());
            if (VornicCommand(Message.WParam) != EK_NEWSKIN && ControlIsReady(this))
                this->Invalidate();
            return true;
        case EK_PARENTUPDATED:
            // The one place where a skinned control hears that its parent
            // has painted: a control that held its painting paints now.
            if (!ControlIsReady(this) || !skinData_->Skinned(true) || !WaitsForParent())
                return false;
            skinData_->FUpdating = false;
            ParentUpdated();
            return true;
        default:
            return false;
        }
    }
    // Whether the control held its painting until its parent has painted
    // (asked when EK_PARENTUPDATED arrives); no by default: the command
    // then takes the shared road.
    virtual bool WaitsForParent() { return false; }
    // The parent has painted and the control waited for it: Updating is
    // clear, the control paints its face.
    virtual void ParentUpdated() {}
    // The control's own handling of painting and state while skinned; True
    // when the message is finished.
    virtual bool SkinnedWndProc(TMessage &) { return false; }
    // What a skinned control does with a message after its own handling: the
    // shared handling, then the base's handling unless the shared handling
    // swallowed the message. True when the base's handling ran.
    bool PassOn(TMessage &Message)
    {
        if (CommonWndProc(Message, skinData_.get()))
            return false;
        TBase::WndProc(Message);
        return true;
    }
    // Runs after the base's handling of a message while skinned, for what
    // must be repainted once the base has done its part (a new font, a
    // change of visibility or enabling).
    virtual void SkinnedFollowUp(TMessage &) {}

private:
    std::unique_ptr<TsCommonData> skinData_;
};
