/*
 * Keeps the skin state of a control: a section name resolved to indexes in the skin manager's
 * lists, a 24-bit cache bitmap with the control's face, and flags such as BGChanged that mark this
 * picture stale. Window messages enter through CommonWndProc, which passes SM_VORNICCMD to
 * CommonMessage; skin changes, moves and questions between parent and child travel as such
 * commands. Cache and colour questions are answered through the globals GlobalCacheInfo and
 * ParentCenterColor, so an asker resets the slot, sends, and reads it at once. Two nested counters
 * put work off until the outermost scope ends: print sessions cut enlarged caches back, repaint
 * batches join window redraws.
 */
#include "sCommonData.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>
#include "Forms.h"
#include "Graphics.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "sSkinManager.h"
#include "sStyleSimply.h"

// Shared by all controls. A new skin of the control's own manager, or a matching
// EK_SECTIONCHANGED, clears it.
bool RestrictDrawing = false;
// May stay null: CopyCacheAround tests it before the call and passes State 0.
void (*UpdateCornersHook)(TsCommonData *SkinData, int State) = nullptr;

namespace {

// The category that the skinned list box stores: it takes the section's
// colours like an edit.
constexpr int ListBoxCategory = 97;

// A null Control gives false, so code behind a true answer may use the pointer without a test of
// its own.
bool IsEdit(const TControl *Control) { return dynamic_cast<const TCustomEdit *>(Control) != nullptr; }


// Gives null both for a null control and for a graphic control, which has no window of its own.
TWinControl *Windowed(TControl *Control) { return Control ? Control->AsWinControl() : nullptr; }

// For these categories the mouse messages leave MouseAbove alone, and ControlIsActive ignores it.
bool ForbidsMouse(const TsCommonData *SkinData) { return sForbidMouse.Contains(SkinData->ControlCategory); }

// The manager a command's LParam names.
bool IsManager(LPARAM LParam, const TsSkinManager *Manager)
{
    // A control that follows another manager must not react to this one's news. Without any
    // manager a zero LParam matches too, which lets the EK_REMOVESKIN that TellOwner sends with a
    // null manager through.
    return LParam == reinterpret_cast<LPARAM>(Manager);
}

void Exclude(HDC DC, const TRect &R) { ExcludeClipRect(DC, R.Left, R.Top, R.Right, R.Bottom); }

} // namespace

// ---------------------------------------------------------------------------
// TsCommonData
// ---------------------------------------------------------------------------

TsCommonData::TsCommonData(TObject *Owner, bool CreateCacheBmp)
    : FOwnerControl(dynamic_cast<TControl *>(Owner)), FOwnerObject(Owner)
{
    // Without the flag the bitmap stays null until InitCacheBmp makes it, so other methods test
    // FCacheBmp before use.
    if (CreateCacheBmp)
        FCacheBmp = std::make_unique<TBitmap>(0, 0, pf24bit);
}

namespace {

// The open print sessions, and the skin states whose faces a print in them
// made larger than what shows.
int printSessions = 0;
// Holds plain pointers without owning them, so an object has to leave the list before it dies; the
// destructor sees to that. TsFacePrint enters an object once at most.
std::vector<TsCommonData *> grownFaces;

void ForgetGrownFace(TsCommonData *Data)
{
    grownFaces.erase(std::remove(grownFaces.begin(), grownFaces.end(), Data), grownFaces.end());
}

} // namespace

TsCommonData::~TsCommonData() { ForgetGrownFace(this); }

// Every Begin needs exactly one End or Leave. End is for the normal way out and may throw; Leave
// is for a destructor and may not.
void TsPrintSession::Begin() { ++printSessions; }

void TsPrintSession::Close()
{
    // The flag is cleared before End runs, so a second Close, even after End threw, does not count
    // the session down twice.
    if (std::exchange(open_, false))
        End();
}

void TsPrintSession::End()
{
    // With two nested prints the counter runs 1, 2, 1, 0, and the faces are cut at 0. Cutting
    // earlier would shrink a cache that the outer print may still need.
    if (--printSessions > 0)
        return;
    // Taken out first: cutting a face back changes no list, but a handler of
    // the bitmap's change could start a print of its own.
    std::vector<TsCommonData *> grown;
    grown.swap(grownFaces);
    // A bitmap that fails to resize must not keep the others from being cut. The first failure is
    // kept and thrown again after the loop.
    std::exception_ptr failure;
    for (TsCommonData *d : grown) {
        TBitmap *cache = d->FCacheBmp.get();
        // FaceSize includes printExtent_, so a print has to restore that field before it ends its
        // session; otherwise the enlarged size would still count as the right one here.
        const TSize size = d->FaceSize();
        if (!cache || size.cx <= 0 || size.cy <= 0)
            continue;
        if (cache->Width() <= size.cx && cache->Height() <= size.cy)
            continue;
        try {
            // Takes the smaller value on each axis, so this step shrinks but does not grow. A
            // cache of 200x2000 for a face of 300x800 becomes 200x800; the missing width is left
            // for InitCacheBmp, as a larger bitmap would hold an unpainted part.
            cache->SetSize(std::min<int>(cache->Width(), int(size.cx)), std::min<int>(cache->Height(), int(size.cy)));
        } catch (...) {
            // After a failed resize the content can't be relied on, so the face is marked for
            // rebuilding.
            d->BGChanged = true;
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TsPrintSession::Leave() noexcept
{
    // Runs from a destructor, possibly while an exception is under way, so it does no resizing,
    // which could throw. The outermost session just marks the grown faces stale; InitCacheBmp
    // gives them their proper size later.
    if (--printSessions > 0)
        return;
    std::vector<TsCommonData *> grown;
    grown.swap(grownFaces);
    for (TsCommonData *d : grown)
        d->BGChanged = true;
}

// The control's own manager goes before the default one. The result is null when neither exists.
TsSkinManager *TsCommonData::GetSkinManager() const { return skinManager_ ? skinManager_ : DefaultManager; }

const TsGeneralData *TsCommonData::Section() const
{
    TsSkinManager *m = GetSkinManager();
    // Null stands for no manager or an index outside its list, so callers test it. The pointer
    // leads into the manager's list and should not be kept across a change of skin.
    if (!m || !m->IsValidSkinIndex(SkinIndex))
        return nullptr;
    return &m->GeneralData[std::size_t(SkinIndex)];
}

void TsCommonData::UpdateIndexes()
{
    // Set before the lookup, so the cache counts as stale even when the section is not found.
    BGChanged = true;
    TsSkinManager *m = GetSkinManager();
    SkinIndex = m ? m->GetSkinIndex(skinSection_) : -1;
    // Past this test m is not null, since without a manager the index is -1. The other indexes are
    // reset along with SkinIndex so that none from an earlier skin stays behind.
    if (SkinIndex < 0) {
        BorderIndex = Texture = HotTexture = -1;
        return;
    }
    BorderIndex = m->GetMaskIndex(SkinIndex, skinSection_, "BORDERSMASK");
    Texture = m->GetTextureIndex(SkinIndex, skinSection_, "PATTERN");
    HotTexture = m->GetTextureIndex(SkinIndex, skinSection_, "HOTPATTERN");
}

void TsCommonData::TellOwner(TsSkinManager *Manager)
{
    // Without a parent there is nothing to refresh yet, and a control being destroyed must not get
    // further messages.
    if (!FOwnerControl || !FOwnerControl->Parent() || Destroying(FOwnerControl))
        return;
    const bool hasSkin = Manager && !Manager->GeneralData.empty() && Manager->IsValidSkinIndex(SkinIndex);
    // CommonMessage compares this LParam with GetSkinManager() and drops the command on a
    // difference, so Manager has to be that same manager.
    FOwnerControl->Perform(SM_VORNICCMD, VornicWParam(hasSkin ? EK_REFRESH : EK_REMOVESKIN),
                           reinterpret_cast<LPARAM>(Manager));
}

void TsCommonData::SetSkinSection(const String &Value)
{
    // Compares before the name is put in upper case: setting "edit" over a stored "EDIT" runs the
    // whole update again.
    if (Value == skinSection_)
        return;
    // An empty value becomes a real name, so UpdateData later looks that name up and does not
    // replace it with the default of the category.
    skinSection_ = Value.empty() ? String("UNKNOWN") : UpperCase(Value);
    TsSkinManager *m = GetSkinManager();
    if (m && !m->GeneralData.empty())
        UpdateIndexes();
    else
        SkinIndex = BorderIndex = Texture = HotTexture = -1;
    TellOwner(m);
}

void TsCommonData::SetSkinManager(TsSkinManager *Value)
{
    if (Value == skinManager_)
        return;
    // The default manager is stored as null, so the control goes on following DefaultManager when
    // that variable changes.
    skinManager_ = Value == DefaultManager ? nullptr : Value;
    // While the form is being read only the pointer is kept. Loaded resolves the indexes
    // afterwards through UpdateData.
    if (Loading(FOwnerControl))
        return;
    // Without a manager of its own the control follows the default one.
    TsSkinManager *m = GetSkinManager();
    if (!m || m->GeneralData.empty())
        SkinIndex = BorderIndex = Texture = HotTexture = -1;
    else
        UpdateIndexes();
    TellOwner(m);
}

void TsCommonData::TakeSectionColors()
{
    const TsGeneralData *s = Section();
    if (!s || !FOwnerControl)
        return;
    // Colours the user has claimed through CustomColor or CustomFont stay untouched. The rest is
    // written on a difference only, so a repeated call sets nothing.
    if (!customColor_ && FOwnerControl->Color() != s->Color)
        FOwnerControl->SetColor(s->Color);
    if (!customFont_ && FOwnerControl->Font()->Color() != s->FontColor[0])
        FOwnerControl->Font()->SetColor(s->FontColor[0]);
}

void TsCommonData::SetCustomColor(bool Value)
{
    if (Value == customColor_)
        return;
    customColor_ = Value;
    // Turning the property off gives an edit the section's colour back. Turning it on leaves the
    // present colour, since TakeSectionColors skips Color then.
    if (Skinned() && IsEdit(FOwnerControl) && !Loading(FOwnerControl)) {
        TakeSectionColors();
        Invalidate();
    }
}

void TsCommonData::SetCustomFont(bool Value)
{
    if (Value == customFont_)
        return;
    customFont_ = Value;
    // No font colour is set here. An edit takes the section's one at the next TakeSectionColors,
    // for example on EK_REFRESH.
    Invalidate();
}

void TsCommonData::Loaded()
{
    // Has to come first: it resolves the section, and the Skinned() tests below depend on the
    // resulting index.
    UpdateData(this);
    if (FOwnerControl && !Skinned() && ThemesEnabled()) {
        TControlStyle style = FOwnerControl->ControlStyle();
        // An unskinned control under system themes would otherwise have its background drawn from
        // its parent.
        style.Exclude(csParentBackground);
        FOwnerControl->SetControlStyle(style);
    }
    if (Skinned() && FOwnerControl && FOwnerControl->Parent() && !Loading(FOwnerControl)) {
        if (TWinControl *w = Windowed(FOwnerControl))
            AddToAdapter(w);
        if (IsEdit(FOwnerControl) || ControlCategory == ListBoxCategory)
            TakeSectionColors();
    }
}

bool TsCommonData::GetUpdating()
{
    // True here means "do not paint now". It is also the answer while no active skin exists, as
    // there is nothing to paint with.
    TsSkinManager *m = GetSkinManager();
    if (!m || !m->SkinData || !m->SkinData->Active)
        return true;
    // Without a usable owner there is no parent to ask, so the object's own flag decides.
    if (!FOwnerControl || Destroying(FOwnerControl))
        return FUpdating;
    if (FUpdating || !FOwnerControl->Parent())
        return true;
    // The parent answers EK_ISUPDATING through its own GetUpdating, so the question climbs until
    // an ancestor says yes or the chain ends. A parent with a stale background answers yes as
    // well, which makes children wait for it.
    return GetBoolMsg(FOwnerControl->Parent(), EK_ISUPDATING);
}

void TsCommonData::Invalidate()
{
    if (!FOwnerControl || Destroying(FOwnerControl) || Loading(FOwnerControl))
        return;
    // Set even if the control is not ready to be repainted, so that its first painting does not
    // use an old cache.
    BGChanged = true;
    if (ControlIsReady(FOwnerControl))
        FOwnerControl->Invalidate();
}

void TsCommonData::InitCacheBmp()
{
    if (!FCacheBmp)
        FCacheBmp = std::make_unique<TBitmap>(0, 0, pf24bit);
    if (FCacheBmp->PixelFormat() != pf24bit)
        FCacheBmp->SetPixelFormat(pf24bit);
    if (!FOwnerControl)
        return;
    // Includes the extent of a running print. Inside a TsFacePrint the bitmap may thus grow beyond
    // what the screen shows, and the end of the session cuts it back.
    const TSize size = FaceSize();
    if (FCacheBmp->Width() != size.cx || FCacheBmp->Height() != size.cy)
        FCacheBmp->SetSize(size.cx, size.cy);
}

TSize TsCommonData::FaceSize() const
{
    if (!FOwnerControl)
        return TSize(0, 0);
    // What is painted for the screen is bounded by what can show, whatever
    // the control's font, size or borders make it.
    const TSize shown = FaceExtent(FOwnerControl);
    // Taken for each axis apart: with 300x200 shown and a print extent of 250x900 the face is
    // 300x900.
    return TSize(std::max(shown.cx, printExtent_.cx), std::max(shown.cy, printExtent_.cy));
}

bool TsCommonData::CacheShort() const
{
    if (!FCacheBmp || !FOwnerControl)
        return false;
    // Only a cache smaller than the face counts. A larger one, as a print leaves it until its
    // session ends, still holds all that is needed.
    const TSize size = FaceSize();
    return FCacheBmp->Width() < size.cx || FCacheBmp->Height() < size.cy;
}

// ---------------------------------------------------------------------------
// TsFacePrint
// ---------------------------------------------------------------------------

TsFacePrint::TsFacePrint(TsCommonData *SkinData, HDC DC)
{
    // On each early return data_ stays null and no session has begun, so Close and the destructor
    // then do nothing.
    if (!SkinData || !SkinData->FOwnerControl || !DC)
        return;
    RECT clip{};
    const int kind = GetClipBox(DC, &clip);
    // With an empty clip region nothing can reach the DC, so no larger face is asked for.
    if (kind == ERROR || kind == NULLREGION)
        return;
    TControl *c = SkinData->FOwnerControl;
    const TSize wanted =
        PrintExtent(TSize(c->Width(), c->Height()), TRect(clip.left, clip.top, clip.right, clip.bottom));
    // A print nested in another print of the same control may enlarge the extent but not reduce
    // it, as the outer one still relies on its size.
    const TSize extent(std::max(SkinData->printExtent_.cx, wanted.cx), std::max(SkinData->printExtent_.cy, wanted.cy));
    // A face this print may build larger than what shows is cut back when
    // the picture is done.
    const TSize shown = FaceExtent(c);
    // Entered before the extent is changed and the session begun. If push_back throws, neither is
    // touched, which matters because the destructor of a half-built object does not run.
    if ((extent.cx > shown.cx || extent.cy > shown.cy) &&
        std::find(grownFaces.begin(), grownFaces.end(), SkinData) == grownFaces.end())
        grownFaces.push_back(SkinData);
    data_ = SkinData;
    saved_ = SkinData->printExtent_;
    SkinData->printExtent_ = extent;
    TsPrintSession::Begin();
}

TsFacePrint::~TsFacePrint()
{
    if (!data_)
        return;
    // Reached with data_ set when Close was not called, for example during an exception. Nested
    // prints end in reverse order, so each puts back the extent it found.
    data_->printExtent_ = saved_;
    TsPrintSession::Leave();
}

void TsFacePrint::Close()
{
    // Emptied first, so the destructor does not restore and count down a second time, even if End
    // throws below.
    TsCommonData *data = std::exchange(data_, nullptr);
    if (!data)
        return;
    // Must come before End, which measures the faces with FaceSize and would otherwise find the
    // enlarged one correct.
    data->printExtent_ = saved_;
    TsPrintSession::End();
}

bool PrintSkinnedTo(TWinControl *Control, HDC DC, int X, int Y)
{
    auto *owner = dynamic_cast<TsSkinDataOwner *>(Control);
    TsCommonData *sd = owner ? owner->SkinData() : nullptr;
    // False means that nothing was drawn, and the caller may print the control in some other way.
    if (!DC || !sd || !ControlIsReady(Control) || !sd->Skinned(true))
        return false;
    Control->HandleNeeded();
    const HWND wnd = Control->WindowHandle();
    // One picture with the children's prints (see TsPrintSession).
    TsPrintSession session;
    TSavedDC saved(DC);
    POINT org{};
    GetWindowOrgEx(DC, &org);
    // Moves the origin so that the control's corner lands at X, Y: with an origin of 0 and X = 20
    // it becomes -20, and logical 0 falls on 20. The clip set next is given in these new
    // coordinates.
    SetWindowOrgEx(DC, org.x - X, org.y - Y, nullptr);
    IntersectClipRect(DC, 0, 0, Control->Width(), Control->Height());
    {
        // The WM_PRINT handler may change clip and origin. This inner save undoes that before the
        // children are drawn.
        TSavedDC printing(DC);
        SendMessageA(wnd, WM_PRINT, reinterpret_cast<WPARAM>(DC), 0);
    }
    const TRect client = EKClientRect(wnd);
    GetWindowOrgEx(DC, &org);
    // A child's Left and Top count from the client area. With the origin at -20 and client.Left =
    // 2 it becomes -22, so a child at 0 is drawn at 22, inside the border.
    SetWindowOrgEx(DC, org.x - client.Left, org.y - client.Top, nullptr);
    IntersectClipRect(DC, 0, 0, client.Width(), client.Height());
    // Bottom first, so that a child lying higher covers its lower siblings as it does on the
    // screen.
    for (TWinControl *child : Control->WindowedChildrenBottomFirst())
        child->PaintTo(DC, child->Left(), child->Top());
    // Closed here and not left to the end of the scope, so that a failure while the faces are cut
    // back reaches the caller.
    session.Close();
    return true;
}

HDC PrintTargetOf(TControl *Control, const TMessage &Message)
{
    if (!Message.WParam)
        return nullptr;
    // WM_PRINT carries its DC in WParam. WM_PAINT counts as a print only under csPaintCopy, the
    // state a control has during PaintTo; other paints are meant for the screen.
    if (Message.Msg == WM_PRINT ||
        (Message.Msg == WM_PAINT && Control && Control->ControlState().Contains(csPaintCopy)))
        return reinterpret_cast<HDC>(Message.WParam);
    return nullptr;
}

bool TsCommonData::Skinned(bool CheckActive) const
{
    // Asked at every message and paint: a control is its own component,
    // only other owners are looked at closer.
    const TComponent *owner = FOwnerControl ? FOwnerControl : dynamic_cast<const TComponent *>(FOwnerObject);
    // A dying owner or manager counts as unskinned, so messages that arrive during teardown do not
    // touch skin data.
    if (owner && Destroying(owner))
        return false;
    TsSkinManager *m = GetSkinManager();
    if (!m || Destroying(m))
        return false;
    // Without CheckActive a valid index is enough, even if the manager's skin is switched off.
    if (CheckActive && !(m->SkinData && m->SkinData->Active))
        return false;
    return m->IsValidSkinIndex(SkinIndex);
}

bool TsCommonData::ParentTextured()
{
    if (!FOwnerControl)
        return false;
    TWinControl *parent = FOwnerControl->Parent();
    if (!parent || !parent->HandleAllocated())
        return false;
    return GetBoolMsg(parent->WindowHandle(), EK_ISTEXTURED);
}

bool TsCommonData::RepaintIfMoved()
{
    // The result tells whether the cached face becomes wrong when the control moves. A forced
    // repaint or a control without a skin always says yes.
    if (ForceRepaint || !Skinned())
        return true;
    if (!FOwnerControl || IsKindOf(FOwnerControl, "TsTabSheet") ||
        FOwnerControl->ControlState().Contains(csControlCreating) || !FOwnerControl->Visible())
        return true;
    const TsGeneralData *s = Section();
    if (!s)
        return false;
    // A disabled or transparent control shows something of its parent. Its face then depends on
    // its position only if the parent is textured; over a plain colour it looks the same
    // everywhere. Without a parent window to ask, a repaint is assumed.
    if (!FOwnerControl->Enabled() || s->Transparency > 0) {
        TWinControl *parent = FOwnerControl->Parent();
        if (parent && parent->HandleAllocated())
            return GetBoolMsg(parent->WindowHandle(), EK_ISTEXTURED);
        return true;
    }
    // An enabled, opaque face does not depend on where it stands, so the cache can be kept.
    return false;
}

namespace {

// Where BeginUpdate and EndUpdate tell their news: the control itself, or
// the form of a skin provider.
void TellUpdate(TsCommonData *SkinData, int Command)
{
    if (SkinData->FOwnerControl) {
        SkinData->FOwnerControl->Perform(SM_VORNICCMD, VornicWParam(Command), 0);
    } else if (auto *owner = dynamic_cast<TComponent *>(SkinData->FOwnerObject)) {
        if (TCustomForm *form = GetOwnerForm(owner))
            SendAMessage(form, Command, 0);
    }
}

} // namespace

void TsCommonData::BeginUpdate()
{
    // A flag and not a counter: one EndUpdate ends any number of BeginUpdate calls. It is set
    // before the news goes out, so a child that asks back with EK_ISUPDATING already gets the new
    // state.
    FUpdating = true;
    TellUpdate(this, EK_BEGINUPDATE);
}

void TsCommonData::EndUpdate()
{
    FUpdating = false;
    TellUpdate(this, EK_ENDUPDATE);
}

TsCommonData *SkinDataOf(TObject *Object)
{
    auto *owner = dynamic_cast<TsSkinDataOwner *>(Object);
    return owner ? owner->SkinData() : nullptr;
}

// ---------------------------------------------------------------------------
// Default sections
// ---------------------------------------------------------------------------

String DefaultSection(int ControlCategory, const TObject *Owner)
{
    // Used when no section name is set. Category 97, the list box, gives "EDIT"; a category not
    // listed gives the owner's class name in upper case.
    switch (ControlCategory) {
    case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 10: case 41: case 76: case 78:
    case 83: case 84: case 96: case 97: case 131: case 140: case 227:
        return "EDIT";
    case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 81: case 82:
        return "COMBOBOX";
    case 19: return "BAR";
    case 20: return "BARTITLE";
    case 32: case 152: return "CHECKBOX";
    case 33: return "RADIOBUTTON";
    case 51: case 59: case 68: case 73: return "PANEL";
    case 52: case 58: return "PANEL_LOW";
    case 53: case 54: case 60: return "TOOLBAR";
    case 56: return "DRAGBAR";
    case 57: return "TABSHEET";
    case 74: case 226: return "GROUPBOX";
    case 75: return "SPLITTER";
    case 92: case 95: return "SPEEDBUTTON";
    case 93: case 94: return "BUTTON";
    case 98: return "TOOLBUTTON";
    case 141: case 143: return "PAGECONTROL";
    case 151: return "STATUSBAR";
    case 161: return "GAUGE";
    case 165: return "TRACKBAR";
    default:
        return Owner ? UpperCase(Owner->ClassName()) : String();
    }
}

void UpdateData(TsCommonData *SkinData)
{
    if (!SkinData)
        return;
    // Both ways resolve the indexes, but SetSkinSection also tells the owner through TellOwner,
    // while UpdateIndexes sends nothing.
    if (SkinData->SkinSection().empty())
        SkinData->SetSkinSection(DefaultSection(SkinData->ControlCategory, SkinData->FOwnerObject));
    else
        SkinData->UpdateIndexes();
}

// ---------------------------------------------------------------------------
// Unit routines
// ---------------------------------------------------------------------------

TCacheInfo GetParentCache(TsCommonData *SkinData)
{
    // Cleared before the question, so a parent that does not answer leaves Ready false and an
    // older answer is not taken for its own. The bitmap in the result still belongs to the parent.
    GlobalCacheInfo.Ready = false;
    if (!SkinData || !SkinData->FOwnerControl || !SkinData->FOwnerControl->Parent())
        return TCacheInfo{};
    SendAMessage(SkinData->FOwnerControl->Parent(), EK_GETCACHE, 0);
    return GlobalCacheInfo;
}

TCacheInfo GetParentCacheHwnd(HWND Wnd)
{
    GlobalCacheInfo.Ready = false;
    HWND parent = Wnd ? GetParent(Wnd) : nullptr;
    if (!parent)
        return TCacheInfo{};
    SendAMessage(parent, EK_GETCACHE, 0);
    return GlobalCacheInfo;
}

bool ControlIsActive(TsCommonData *SkinData)
{
    TControl *c = SkinData ? SkinData->FOwnerControl : nullptr;
    if (!c || Destroying(c) || !c->Enabled() || Designing(c))
        return false;
    if (SkinData->Focused)
        return true;
    // Asks the window as well, because CommonWndProc sets the Focused flag just for controls with
    // a TabStop.
    if (TWinControl *w = Windowed(c); w && w->Focused())
        return true;
    return SkinData->MouseAbove && !ForbidsMouse(SkinData);
}

bool BgIsTransparent(TsCommonData *SkinData)
{
    const TsGeneralData *s = SkinData && SkinData->SkinIndex >= 0 ? SkinData->Section() : nullptr;
    return s && s->Transparency > 0;
}

// ---------------------------------------------------------------------------
// CommonMessage
// ---------------------------------------------------------------------------

namespace {

// The colour behind Owner: its parent's answer to EK_GETBGCOLOR (the slot is
// reset before the question, so an old answer is never taken), else the
// parent's Color; without a parent the owner's own Color. As RGB values.
TColor ParentBackground(TControl *Owner)
{
    if (!Owner)
        return clFuchsia;
    TWinControl *parent = Owner->Parent();
    if (!parent)
        return ColorToRGB(Owner->Color());
    ParentCenterColor = clFuchsia;
    SendAMessage(parent, EK_GETBGCOLOR, 0);
    // clFuchsia stands for "no answer", so a parent that really reports this colour is also read
    // through its Color.
    if (ParentCenterColor == clFuchsia)
        return ColorToRGB(parent->Color());
    return ColorToRGB(ParentCenterColor);
}

// Each of red, green and blue: (T * (parent - section) + section * 256) shr 8,
// T the transparency in percent as it stands; the top byte is the parent's.
TColor MixTransparent(TColor Parent, TColor Section, int T)
{
    TColor result = Parent & 0xFF000000;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::int64_t p = (Parent >> shift) & 0xFF;
        const std::int64_t s = (Section >> shift) & 0xFF;
        // Example with T = 50, parent byte 200 and section byte 100: (50 * 100 + 25600) >> 8 =
        // 119. For T from 0 to 100 the value lies between the two bytes, so the clamp matters only
        // for a T beyond that. The difference may be negative, hence the signed type.
        const std::int64_t v = (T * (p - s) + s * 256) >> 8;
        result |= TColor(std::clamp<std::int64_t>(v, 0, 255)) << shift;
    }
    return result;
}

void AnswerBackgroundColor(TsCommonData *SkinData)
{
    TControl *owner = SkinData->FOwnerControl;
    const TsGeneralData *s = SkinData->Skinned() ? SkinData->Section() : nullptr;
    // Without a section the owner's own Color is the answer. With no owner either, the slot keeps
    // clFuchsia and the asker falls back by itself.
    if (!s) {
        if (owner)
            ParentCenterColor = ColorToRGB(owner->Color());
        return;
    }
    const int t = s->Transparency;
    if (t == 0) {
        ParentCenterColor = ColorToRGB(SkinData->CustomColor() && owner ? owner->Color() : s->Color);
        return;
    }
    if (!owner)
        return;
    // Asking the parent writes to the same global slot, so its colour is held in a local and the
    // slot filled last. A transparent parent asks its own parent in turn.
    const TColor parent = ParentBackground(owner);
    // 100 needs its own case: the mix would give 139 for a parent byte of 200 and a section byte
    // of 100, not the parent's 200.
    ParentCenterColor = t == 100 ? parent : MixTransparent(parent, ColorToRGB(s->Color), t);
}

bool Answer(TMessage &Message, bool Value)
{
    // The answer goes back in LParam. EK_ISSKINNED and EK_ISTEXTURED set Result too, since a
    // changed LParam does not return to the sender of a window message.
    Message.LParam = Value ? 1 : 0;
    return true;
}

} // namespace

bool CommonMessage(TMessage &Message, TsCommonData *SkinData)
{
    if (!SkinData || Message.Msg != SM_VORNICCMD)
        return false;
    const int command = VornicCommand(Message.WParam);
    // True tells the caller that the message is fully answered; false lets its own handling go on,
    // also after a command that changed state here. Commands above EK_LASTCOMMAND are left to
    // others.
    if (command > EK_LASTCOMMAND)
        return false;
    TControl *owner = SkinData->FOwnerControl;
    TsSkinManager *manager = SkinData->GetSkinManager();
    switch (command) {
    case EK_NEWSKIN:
        if (IsManager(Message.LParam, manager)) {
            // Painting is held back from here until EK_REFRESH clears the flag, so no control
            // paints while others still have old indexes.
            SkinData->FUpdating = true;
            SkinData->UpdateIndexes();
            RestrictDrawing = false;
        }
        return false;
    case EK_REMOVESKIN:
        if (IsManager(Message.LParam, manager)) {
            // The pointer has to be dropped now, as later calls of GetSkinManager would return a
            // destroyed object.
            if (Destroying(manager))
                SkinData->ForgetSkinManager();
            SkinData->SkinIndex = SkinData->BorderIndex = SkinData->Texture = SkinData->HotTexture = -1;
            SkinData->FUpdating = true;
            // The bitmap object stays, emptied, so its pixels are released and InitCacheBmp can
            // size it again for a later skin.
            if (SkinData->FCacheBmp)
                SkinData->FCacheBmp->SetSize(0, 0);
            // Edits had their colours overwritten by TakeSectionColors, so they go back to the
            // system's, except where the user chose custom ones.
            if (IsEdit(owner)) {
                if (!SkinData->CustomColor())
                    owner->SetColor(clWindow);
                if (!SkinData->CustomFont())
                    owner->Font()->SetColor(clWindowText);
            }
        }
        return false;
    case EK_REFRESH:
        if (IsManager(Message.LParam, manager)) {
            SkinData->BGChanged = true;
            SkinData->FUpdating = false;
            if (SkinData->Skinned() && owner) {
                if (IsEdit(owner))
                    SkinData->TakeSectionColors();
                if (TWinControl *w = Windowed(owner))
                    AddToAdapter(w);
            }
        }
        return false;
    case EK_GETCACHE:
        GlobalCacheInfo.Ready = false;
        if (SkinData->FCacheBmp)
            GlobalCacheInfo = TCacheInfo{SkinData->FCacheBmp.get(), 0, 0, true};
        return false;
    case EK_ISSKINNED:
        Message.Result = 1;
        return Answer(Message, true);
    case EK_SETUPDATING:
        SkinData->FUpdating = VornicArg(Message.WParam) == 1;
        return false;
    case EK_SETFORCEREPAINT:
        SkinData->ForceRepaint = VornicArg(Message.WParam) == 1;
        return false;
    case EK_ISUPDATING:
        // A stale background counts as updating: a child that copied this cache now would get an
        // old picture.
        return Answer(Message, SkinData->BGChanged || SkinData->GetUpdating());
    case EK_ISCLIPPED:
        return Answer(Message, SkinData->Clipped);
    case EK_TRANSPBGCHANGED:
        if (BgIsTransparent(SkinData) && VornicArg(Message.WParam) == 1)
            SkinData->BGChanged = true;
        return false;
    case EK_SECTIONCHANGED:
        // Only the control's name is put in upper case here, so GlobalSectionName has to be in
        // upper case already.
        if (UpperCase(SkinData->SkinSection()) == GlobalSectionName) {
            RestrictDrawing = false;
            SkinData->Invalidate();
        }
        return false;
    case EK_CHILDREPAINT:
        SkinData->RepaintingChild = reinterpret_cast<TControl *>(Message.LParam);
        return false;
    case EK_BGCHANGED:
        SkinData->BGChanged = true;
        return false;
    case EK_ISTEXTURED: {
        if (SkinData->SkinIndex < 0)
            return false;
        const TsGeneralData *s = SkinData->Section();
        if (!s)
            return false;
        bool answer;
        // A fully transparent control shows nothing but its parent, so the parent's answer is its
        // own.
        if (s->Transparency == 100 && owner && owner->Parent())
            answer = SkinData->ParentTextured();
        else
            answer = s->GradientPercent + s->ImagePercent > 0 || SkinData->RepaintIfMoved();
        Message.Result = answer ? 1 : 0;
        return Answer(Message, answer);
    }
    case EK_POSCHANGED: {
        const bool must = SkinData->RepaintIfMoved();
        // An earlier stale mark is kept; a move that needs no repaint must not clear it.
        SkinData->BGChanged = SkinData->BGChanged || must;
        if (TWinControl *w = Windowed(owner)) {
            // The argument 1 comes from WM_MOVE and from a parent's resize. RDW_ALLCHILDREN
            // already covers the windows below, so the children are told next without that
            // argument.
            if (VornicArg(Message.WParam) == 1 && w->HandleAllocated())
                RedrawWindow(w->WindowHandle(), nullptr, nullptr,
                             RDW_INVALIDATE | RDW_NOINTERNALPAINT | RDW_NOERASE | RDW_ALLCHILDREN);
            // The news goes further down only while this control's own face depends on its
            // position; otherwise what its children see behind them has not changed.
            if (must)
                for (int i = 0; i < w->ControlCount(); ++i)
                    if (TControl *child = w->Controls(i); !Destroying(child))
                        SendAMessage(child, EK_POSCHANGED, 0);
        }
        return false;
    }
    case EK_GETBGCOLOR:
        AnswerBackgroundColor(SkinData);
        return true;
    case EK_SETCLIPPED:
        SkinData->Clipped = true;
        return false;
    case EK_GETAPPLICATION:
        Message.Result = reinterpret_cast<LRESULT>(Application);
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// CommonWndProc
// ---------------------------------------------------------------------------

namespace {

// The mouse entered the owner (or, with LParam, one of its children): speed
// buttons among its children that still show their hot look are told that
// the mouse left them, and the owner becomes the manager's control under the
// mouse.
void MouseEntered(TMessage &Message, TsCommonData *SkinData)
{
    TControl *owner = SkinData->FOwnerControl;
    TWinControl *w = Windowed(owner);
    if (w && DefaultManager) {
        auto *entered = reinterpret_cast<TControl *>(Message.LParam);
        for (int i = 0; i < w->ControlCount(); ++i) {
            TControl *child = w->Controls(i);
            if (child == owner || child == entered || !IsKindOf(child, "TsSpeedButton"))
                continue;
            // MouseAbove is tested first, so buttons that are not hot get no message.
            if (TsCommonData *d = SkinDataOf(child); d && d->MouseAbove)
                child->Perform(CM_MOUSELEAVE, 0, 0);
        }
        if (!ForbidsMouse(SkinData))
            SkinData->MouseAbove = true;
        if (w->HandleAllocated())
            DefaultManager->SetActiveControl(w->WindowHandle());
        return;
    }
    if (!ForbidsMouse(SkinData))
        SkinData->MouseAbove = true;
}

void Resized(TsCommonData *SkinData)
{
    if (!SkinData->Skinned())
        return;
    SkinData->BGChanged = true;
    TWinControl *w = Windowed(SkinData->FOwnerControl);
    const TsGeneralData *s = SkinData->Section();
    // A gradient is stretched over the section's area, so a new size changes what lies behind a
    // child that did not move. Without a gradient the children need no news.
    if (!w || !s || s->GradientPercent <= 0)
        return;
    // Children anchored right or bottom receive their own WM_MOVE.
    for (int i = 0; i < w->ControlCount(); ++i) {
        TControl *child = w->Controls(i);
        if (Destroying(child) || child->Anchors().Contains(akRight) || child->Anchors().Contains(akBottom))
            continue;
        child->Perform(SM_VORNICCMD, VornicWParam(EK_POSCHANGED, 1), 0);
    }
}

} // namespace

bool CommonWndProc(TMessage &Message, TsCommonData *SkinData)
{
    if (!SkinData)
        return false;
    TControl *owner = SkinData->FOwnerControl;
    switch (Message.Msg) {
    case SM_VORNICCMD:
        return CommonMessage(Message, SkinData);
    case WM_UPDATEUISTATE:
        // Answered as handled, which keeps the default processing from drawing the native look
        // over the skin.
        if (SkinData->Skinned())
            return true;
        if (TWinControl *w = Windowed(owner); w && w->HandleAllocated() && Ek_SetWindowTheme && ThemesEnabled())
            Ek_SetWindowTheme(w->WindowHandle(), nullptr, nullptr);
        return false;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Controls outside the tab order do not get this flag; ControlIsActive asks their window.
        // If a focused control is disabled, CanFocus may fail on WM_KILLFOCUS, and
        // CM_ENABLEDCHANGED below clears the flag.
        if (TWinControl *w = Windowed(owner); w && w->CanFocus() && w->TabStop()) {
            SkinData->BGChanged = true;
            SkinData->Focused = Message.Msg == WM_SETFOCUS;
        }
        return false;
    case WM_FONTCHANGE:
    case CM_ENABLEDCHANGED:
        SkinData->MouseAbove = false;
        SkinData->Focused = false;
        return false;
    case WM_PARENTNOTIFY:
        // The notification also reports other events, such as destroyed children; only a newly
        // created child window needs the adapter.
        if (LOWORD(Message.WParam) == WM_CREATE)
            if (TWinControl *w = Windowed(owner))
                AddToAdapter(w);
        return false;
    case CM_MOUSEENTER:
        if (!Designing(owner))
            MouseEntered(Message, SkinData);
        return false;
    case CM_MOUSELEAVE:
        if (!Designing(owner) && !ForbidsMouse(SkinData))
            SkinData->MouseAbove = false;
        return false;
    case WM_SIZE:
        Resized(SkinData);
        return false;
    case WM_MOVE:
        // Sent through the owner and not straight to CommonMessage, so that the owner's own
        // message handling sees the move as well.
        if (owner && SkinData->RepaintIfMoved())
            owner->Perform(SM_VORNICCMD, VornicWParam(EK_POSCHANGED, 1), 0);
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Copying the cache around the children
// ---------------------------------------------------------------------------

namespace {

// Copies the part S of the cache to DC at D with the corners repaired first
// when asked; CutOut leaves the children out of DC's clip beforehand.
template <typename F>
void CopyCacheAround(TsCommonData *SkinData, const TRect &S, const TRect &D, HDC DC, bool UpdateCorners, F CutOut)
{
    // Runs before the copy because it repairs the corners in the cache itself.
    if (UpdateCorners && UpdateCornersHook)
        UpdateCornersHook(SkinData, 0);
    TSavedDC saved(DC);
    IntersectClipRect(DC, D.Left, D.Top, D.Right, D.Bottom);
    CutOut();
    // Only the left top corner of S counts; the size comes from D, so nothing is stretched. The
    // clip has to be complete by now, or the children would be painted over.
    BitBlt(DC, D.Left, D.Top, D.Width(), D.Height(), SkinData->FCacheBmp->Canvas()->Handle(), S.Left, S.Top,
           SRCCOPY);
}

} // namespace

void RelaySkinNews(TWinControl *Container, const TMessage &Message)
{
    if (!Container || Message.Msg != SM_VORNICCMD)
        return;
    switch (VornicCommand(Message.WParam)) {
    case EK_NEWSKIN:
    case EK_REMOVESKIN:
    case EK_REFRESH: {
        // A copy is sent round, so whatever the receivers write into it does not change the
        // caller's message.
        TMessage relay = Message;
        VornicBroadCast(Container, relay);
        break;
    }
    default:
        break;
    }
}

void OffsetChildCache(TsCommonData *SkinData, TPoint Offset)
{
    // Applies just while the global slot holds this control's own bitmap. EK_GETCACHE answers with
    // an offset of 0, 0, so this has to follow that command before another control fills the slot.
    if (!SkinData || !GlobalCacheInfo.Ready || GlobalCacheInfo.Bmp != SkinData->FCacheBmp.get())
        return;
    GlobalCacheInfo.X = Offset.X;
    GlobalCacheInfo.Y = Offset.Y;
}

void CopyWinControlCache(TWinControl *Control, TsCommonData *SkinData, const TRect &S, const TRect &D, HDC DC,
                         bool UpdateCorners, int X, int Y)
{
    if (!Control || !SkinData || !SkinData->FCacheBmp || !DC)
        return;
    CopyCacheAround(SkinData, S, D, DC, UpdateCorners, [&] {
        for (int i = 0; i < Control->ControlCount(); ++i) {
            TControl *child = Control->Controls(i);
            const bool graphic = child->AsWinControl() == nullptr;
            // Hidden children cover nothing. Under StdTransparency graphic children are not cut
            // out, so the background reaches the area beneath them.
            if ((graphic && StdTransparency) || !child->Visible())
                continue;
            // A windowed child that is not opaque stays in the clip and gets the background under
            // it, except at design time.
            if (graphic || child->ControlStyle().Contains(csOpaque) || Designing(Control)) {
                const TRect r = child->BoundsRect();
                // X and Y are added here, from client to DC coordinates: a child at Left 10 with X
                // = 2 is cut out at 12. CopyHwndCache subtracts its X and Y.
                Exclude(DC, TRect(r.Left + X, r.Top + Y, r.Right + X, r.Bottom + Y));
            }
        }
    });
}

namespace {

// A group box window whose inside shows the cache: only its frame is cut out.
// The style alone does not tell one: other classes use the same low bits (a
// tree view with buttons and lines, a list view), and their windows paint
// all of themselves.
bool IsGroupBoxFrame(HWND Wnd)
{
    if ((GetWindowLongPtrA(Wnd, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX ||
        (GetWindowLongPtrA(Wnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
        return false;
    // A longer class name is cut to 15 characters, which still can't equal "Button".
    char name[16] = {};
    return GetClassNameA(Wnd, name, int(sizeof(name))) > 0 && lstrcmpiA(name, "Button") == 0;
}

void ExcludeGroupBoxFrame(HDC DC, HWND Wnd, const TRect &R)
{
    if (!DefaultManager)
        return;
    TsSkinManager *m = DefaultManager;
    const int mask = m->GetMaskIndex(m->GetSkinIndex("GROUPBOX"), "GROUPBOX", "BORDERSMASK");
    const int caption = int(SendAMessage(Wnd, EK_GETCAPTIONHEIGHT, 0));
    // Four strips leave the inside open for the copy. For R = (10, 10, 110, 60), a caption of 15
    // and borders of 2, they are the rows 10 to 25, the columns 10 to 12 and 108 to 110, and the
    // rows 58 to 60.
    Exclude(DC, TRect(R.Left, R.Top, R.Right, R.Top + caption));
    Exclude(DC, TRect(R.Left, R.Top, R.Left + m->MaskWidthLeft(mask), R.Bottom));
    Exclude(DC, TRect(R.Right - m->MaskWidthRight(mask), R.Top, R.Right, R.Bottom));
    Exclude(DC, TRect(R.Left, R.Bottom - m->MaskWidthBottom(mask), R.Right, R.Bottom));
}

} // namespace

void CopyHwndCache(HWND Wnd, TsCommonData *SkinData, const TRect &S, const TRect &D, HDC DC, bool UpdateCorners,
                   int X, int Y)
{
    if (!Wnd || !SkinData || !SkinData->FCacheBmp || !DC)
        return;
    CopyCacheAround(SkinData, S, D, DC, UpdateCorners, [&] {
        RECT parentRect;
        GetWindowRect(Wnd, &parentRect);
        for (HWND child = GetWindow(Wnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (!IsWindowVisible(child))
                continue;
            RECT wr;
            GetWindowRect(child, &wr);
            // Screen coordinates become window coordinates, less the offset: a child at 130 in a
            // parent at 100 with X = 4 gives 26.
            const TRect r(wr.left - parentRect.left - X, wr.top - parentRect.top - Y, wr.right - parentRect.left - X,
                          wr.bottom - parentRect.top - Y);
            if (IsGroupBoxFrame(child))
                ExcludeGroupBoxFrame(DC, child, r);
            else
                Exclude(DC, r);
        }
    });
}

// ---------------------------------------------------------------------------
// The repaints of a skin change
// ---------------------------------------------------------------------------

namespace {

struct TGatheredRedraw {
    HWND Form; // the window of the control's form, nullptr without one
    HWND Wnd;
    UINT Flags;
};

int batchDepth = 0;
// Made on the heap and not freed, so a batch that ends while static objects are being destroyed
// still finds it.
std::vector<TGatheredRedraw> &gathered = *new std::vector<TGatheredRedraw>;

// The window that paints Control: its own, or its parent's for a graphic
// control; nullptr while there is none.
TWinControl *PaintingWindow(TControl *Control)
{
    TWinControl *w = Windowed(Control);
    if (!w)
        w = Control->Parent();
    return w && w->HandleAllocated() && !Destroying(w) ? w : nullptr;
}

void FlushGathered()
{
    // Taken out first, as a redraw may run paint code that opens a batch of its own and adds to
    // the list.
    std::vector<TGatheredRedraw> redraws;
    redraws.swap(gathered);
    for (std::size_t i = 0; i < redraws.size(); ++i) {
        const TGatheredRedraw r = redraws[i];
        // A null Wnd marks a request that an earlier redraw has covered.
        if (!r.Wnd)
            continue;
        // The flags of every request of the same form (or, without a form,
        // of the same window) are joined; are there several windows?
        UINT flags = r.Flags;
        bool several = false;
        for (std::size_t j = i + 1; j < redraws.size(); ++j) {
            const TGatheredRedraw &other = redraws[j];
            if (other.Wnd && (other.Wnd == r.Wnd || (r.Form && other.Form == r.Form))) {
                flags |= other.Flags;
                several = several || other.Wnd != r.Wnd;
            }
        }
        // Requests for windows A, B and A of one form give one redraw of the form with all flags
        // joined. Requests for A alone redraw just A. If the form's window is gone, A is redrawn
        // here and B in its own turn.
        const bool wholeForm = several && IsWindow(r.Form);
        if (wholeForm) {
            // The form's client area with every child window in it, frames
            // included; the form's own frame lies outside the area.
            RECT client;
            GetClientRect(r.Form, &client);
            RedrawWindow(r.Form, &client, nullptr, flags | RDW_ALLCHILDREN);
        } else if (IsWindow(r.Wnd)) {
            RedrawWindow(r.Wnd, nullptr, nullptr, flags);
        }
        for (std::size_t j = i + 1; j < redraws.size(); ++j)
            if (redraws[j].Wnd == r.Wnd || (wholeForm && redraws[j].Form == r.Form))
                redraws[j].Wnd = nullptr;
    }
}

} // namespace

TsRepaintBatch::TsRepaintBatch() { ++batchDepth; }

TsRepaintBatch::~TsRepaintBatch()
{
    // Inner batches only lower the counter, so requests of nested changes are joined with the
    // outer ones.
    if (--batchDepth == 0)
        FlushGathered();
}

bool RepaintsGathered() { return batchDepth > 0; }

bool RedrawGathered(TControl *Control, UINT Flags)
{
    // False means that the caller has to redraw by itself; true means that the request is stored
    // or not needed.
    if (batchDepth == 0 || !Control)
        return false;
    TWinControl *w = PaintingWindow(Control);
    if (!w || !w->Visible())
        return true; // nothing shown to repaint: the window paints when it is shown
    TCustomForm *form = GetParentForm(w);
    // A request for the form itself is stored without a form, so it is joined with requests for
    // the same window only.
    HWND formWnd = form && form != w && form->HandleAllocated() ? form->WindowHandle() : nullptr;
    // For a graphic control the parent's window is stored. The caller's flags were meant for the
    // control, so that window gets a plain invalidation with erasing.
    gathered.push_back(TGatheredRedraw{formWnd, w->WindowHandle(), w == Control ? Flags : UINT(RDW_INVALIDATE | RDW_ERASE)});
    return true;
}

void RequestWindowRedraw(HWND Wnd, UINT Flags)
{
    // The control is used only if Wnd is its own window. Any other handle, such as one inside a
    // control, is redrawn directly below.
    if (TWinControl *control = RepaintsGathered() ? FindControl(Wnd) : nullptr; control && control->WindowHandle() == Wnd)
        if (RedrawGathered(control, Flags))
            return;
    RedrawWindow(Wnd, nullptr, nullptr, Flags);
}

void RequestRedraw(TControl *Control, UINT Flags)
{
    if (!Control || RedrawGathered(Control, Flags))
        return;
    if (Windowed(Control)) {
        // A control without a window handle needs nothing, as there is no window to repaint yet.
        if (TWinControl *w = PaintingWindow(Control))
            RedrawWindow(w->WindowHandle(), nullptr, nullptr, Flags);
    } else {
        Control->Invalidate();
    }
}

// ---------------------------------------------------------------------------
// Published properties
// ---------------------------------------------------------------------------

namespace {

// Values pass through the setters, so reading them from a form has the same effects as setting
// them in code. ManagerStored decides whether SkinManager is written out.
const auto commonDataClass =
    RegisterClassInfo<TsCommonData, TPersistent>("TsCommonData")
        .String("SkinSection", &TsCommonData::SkinSection, &TsCommonData::SetSkinSection)
        .Bool("CustomFont", &TsCommonData::CustomFont, &TsCommonData::SetCustomFont, false)
        .Bool("CustomColor", &TsCommonData::CustomColor, &TsCommonData::SetCustomColor, false)
        .Object("SkinManager", &TsCommonData::SkinManager, &TsCommonData::SetSkinManager)
        .Stored(&TsCommonData::ManagerStored);

} // namespace
