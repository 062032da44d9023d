// Controls: the life of a control, its default handling of messages, and what
// it shows and says (visibility, text, colour, font, hints), with the published
// properties of the unit's classes; the other concerns lie in Controls_*.cpp.
#include "Controls.h"
#include <algorithm>
#include <cstring>
#include <utility>
#include "Controls_Internal.h"
#include "Forms.h"
#include "Menus.h"
#include "SysUtils.h"
#include "TypInfo.h"

using ControlsInternal::captureControl;
using ControlsInternal::mouseControl;

bool NewStyleControls() { return true; }

// ---- TControl -----------------------------------------------------------------------------

TControl::TControl(TComponent *AOwner)
    : TComponent(AOwner), font_(std::make_unique<TFont>()),
      constraints_(std::make_unique<TSizeConstraints>(this))
{
    // WindowProc is the replaceable entry for messages and starts out at WndProc. From there a
    // message goes to Dispatch, and to DefaultHandler if no case takes it.
    WindowProc = TWndMethod(this, &TControl::WndProc);
    controlStyle_ = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // A change made directly on the font object also arrives in FontChanged, so it turns
    // ParentFont off and sends CM_FONTCHANGED just as a newly assigned font does.
    font_->OnChange = TNotifyEvent(this, &TControl::FontChanged);
    constraints_->OnChange = TNotifyEvent(this, &TControl::ConstraintsChanged);
}

// Takes the control out of everything that may still point at it: its hooks, the application, the
// mouse, drag and capture state, and last its parent. For a windowed control this runs after
// ~TWinControl, when the window and the children are already gone.
TControl::~TControl()
{
    SetComponentStateItem(csDestroying, true);
    actionLink_.reset();
    DetachHooks();
    WindowProc = TWndMethod(this, &TControl::WndProc);
    if (Application)
        Application->ControlDestroyed(this);
    // mouseControl and captureControl are shared by the unit's files and do not own the control.
    // Left set, they would lead the next mouse message into freed memory.
    if (mouseControl == this)
        mouseControl = nullptr;
    ControlsInternal::DragControlGone(this);
    // The pointer is cleared before ReleaseCapture because Windows sends WM_CAPTURECHANGED from
    // within that call, and its handlers must no longer find this control.
    if (captureControl == this) {
        captureControl = nullptr;
        ReleaseCapture();
    }
    if (parent_)
        parent_->RemoveControl(this);
    // The font is a member and is destroyed only after this body. Without its handler it can no
    // longer call FontChanged on a control that is half gone.
    font_->OnChange = TNotifyEvent();
}

void TControl::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // The field is cleared directly. SetPopupMenu would call RemoveFreeNotification on a menu that
    // is just being destroyed.
    if (Operation == opRemove && AComponent && AComponent == popupMenu_)
        popupMenu_ = nullptr;
    if (Operation == opRemove && AComponent && AComponent == Action())
        SetAction(nullptr);
}

// Sends a message straight to the control, without the Windows queue, so it also works for a
// control with no window. It returns when the handlers are done; Result starts at 0 and stays so
// if no handler sets it.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage m{Msg, WParam, LParam, 0};
    PerformMessage(m);
    return m.Result;
}

void TControl::WndProc(TMessage &Message)
{
    // A left press of a control that drags itself begins the drag instead
    // of reaching the control.
    if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && dragMode_ == dmAutomatic &&
        !ComponentState().Contains(csDesigning)) {
        // The press ends here: WMLButtonDown does not see it. In the designer the test above
        // fails, and the press is dispatched like any other.
        BeginAutoDrag();
        return;
    }
    Dispatch(Message);
}

// Derived classes override this, take their own messages and pass the rest on. A notice without a
// case, such as CM_CURSORCHANGED or CM_SHOWHINTCHANGED, ends in DefaultHandler, where TControl
// ignores it; a derived class that cares about one adds the case itself.
void TControl::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(Message); break;
    case WM_LBUTTONUP: WMLButtonUp(Message); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); break;
    case WM_RBUTTONDOWN: WMRButtonDown(Message); break;
    case WM_RBUTTONUP: WMRButtonUp(Message); break;
    case WM_MBUTTONDOWN: WMMButtonDown(Message); break;
    case WM_MBUTTONUP: WMMButtonUp(Message); break;
    case WM_MOUSEMOVE: WMMouseMove(Message); break;
    case WM_CANCELMODE: WMCancelMode(Message); break;
    case WM_CONTEXTMENU: WMContextMenu(Message); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_COLORCHANGED: CMColorChanged(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); break;
    case CM_BIDIMODECHANGED: CMBiDiModeChanged(Message); break;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(Message); break;
    case CM_TEXTCHANGED: CMTextChanged(Message); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CM_HITTEST: CMHitTest(Message); break;
    case CM_HINTSHOW: CMHintShow(Message); break;
    case CM_MOUSEWHEEL: CMMouseWheel(Message); break;
    default: DefaultHandler(Message); break;
    }
}

void TControl::DefaultHandler(TMessage &Message)
{
    // A windowless control keeps its text itself.
    switch (Message.Msg) {
    case WM_GETTEXT: {
        auto *buffer = reinterpret_cast<char *>(Message.LParam);
        const size_t capacity = Message.WParam;
        // With no room even for the terminator nothing is written. The test also keeps capacity -
        // 1 below from wrapping round to a huge size when the capacity is 0.
        if (!buffer || capacity == 0) {
            Message.Result = 0;
            break;
        }
        // One byte is kept for the terminator, which the returned length does not count: the text
        // "Button" with a capacity of 4 gives "But" and the result 3.
        const size_t n = std::min(text_.size(), capacity - 1);
        std::memcpy(buffer, text_.data(), n);
        buffer[n] = '\0';
        Message.Result = static_cast<LRESULT>(n);
        break;
    }
    case WM_GETTEXTLENGTH:
        Message.Result = static_cast<LRESULT>(text_.size());
        break;
    case WM_SETTEXT: {
        const char *text = reinterpret_cast<const char *>(Message.LParam);
        // A null pointer clears the text, since a std::string must not be assigned from null.
        text_ = text ? text : "";
        Message.Result = TRUE;
        break;
    }
    default:
        break;
    }
}

// -- visibility, enabling, text

void TControl::SetVisible(bool Value)
{
    if (visible_ == Value)
        return;
    // VisibleChanging runs while Visible still gives the old value, and CM_VISIBLECHANGED is sent
    // when it gives the new one. The handlers read the field, so the order must stay.
    VisibleChanging();
    visible_ = Value;
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
    RequestAlign();
}

// Shows the parents first, because a visible control inside a hidden parent still does not show.
void TControl::Show()
{
    if (parent_)
        parent_->Show();
    SetVisible(true);
}

// Unlike Visible, which is only the control's own flag, this also needs a parent that is itself
// showing. Without a parent the answer is false.
bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

void TControl::SetEnabled(bool Value)
{
    if (enabled_ == Value)
        return;
    // The field is set before the message, because the handlers ask Enabled() and are not given
    // the new value.
    enabled_ = Value;
    Perform(CM_ENABLEDCHANGED);
}

// Asks by message and does not read text_, so whoever answers WM_GETTEXT, be it a window or a
// handler in WindowProc, decides what the text is.
String TControl::GetText()
{
    const LRESULT len = Perform(WM_GETTEXTLENGTH);
    if (len <= 0)
        return String();
    // The extra character is for the terminator that WM_GETTEXT writes. For "Save" the length is
    // 4, the buffer 5, and the 4 characters copied set the final size.
    String buffer(static_cast<size_t>(len) + 1, '\0');
    const LRESULT got = Perform(WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    // The reply to WM_GETTEXT may be shorter than the length announced before. The clamp also
    // keeps a negative or too large reply from giving a wrong size.
    buffer.resize(static_cast<size_t>(std::clamp<LRESULT>(got, 0, len)));
    return buffer;
}

void TControl::SetText(const String &Value)
{
    // Equal text sends nothing, so CM_TEXTCHANGED and the repaint it causes come only with a real
    // change. SetTextBuf itself sends without comparing.
    if (GetText() != Value)
        SetTextBuf(Value);
}

void TControl::SetTextBuf(const String &Value)
{
    // WM_SETTEXT stores the text and CM_TEXTCHANGED announces it. The second must follow, since
    // its handlers may read the new text.
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
    Perform(CM_TEXTCHANGED);
}

// -- colour and font

void TControl::SetColor(TColor Value)
{
    if (color_ == Value)
        return;
    color_ = Value;
    // A colour of its own detaches the control from its parent's. This comes before the message,
    // so the handlers already see ParentColor off. Setting the colour the control already has
    // returns above and leaves ParentColor as it was.
    parentColor_ = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value)
{
    if (parentColor_ == Value)
        return;
    parentColor_ = Value;
    // Turning the flag on takes the parent's colour at once; turning it off keeps the present one.
    // While a form is being read nothing is sent, because ReadState does it once the control's
    // properties are complete.
    if (Value && parent_ && !ComponentState().Contains(csReading))
        Perform(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentFont(bool Value)
{
    if (parentFont_ == Value)
        return;
    parentFont_ = Value;
    if (Value && parent_ && !ComponentState().Contains(csReading))
        Perform(CM_PARENTFONTCHANGED);
}

void TControl::FontChanged(TObject *)
{
    // fontFromParent_ is true only while CMParentFontChanged copies the parent's font. A change at
    // any other time is the control's own and ends its following of the parent.
    if (!fontFromParent_)
        parentFont_ = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetShowHint(bool Value)
{
    // An equal value still goes on while ParentShowHint is set, because setting ShowHint outright
    // must detach the control from its parent even if the value stays the same.
    if (showHint_ == Value && !parentShowHint_)
        return;
    showHint_ = Value;
    parentShowHint_ = false;
    Perform(CM_SHOWHINTCHANGED);
}

void TControl::SetParentShowHint(bool Value)
{
    if (parentShowHint_ == Value)
        return;
    parentShowHint_ = Value;
    if (Value && parent_)
        Perform(CM_PARENTSHOWHINTCHANGED);
}

// Climbs while a control follows its parent and stops at the first one with a setting of its own,
// or at the top. If a button and its panel both follow a form with ShowHint on, the button gets
// true from the form.
bool TControl::EffectiveShowHint() const
{
    const TControl *c = this;
    while (c->parentShowHint_ && c->parent_)
        c = c->parent_;
    return c->showHint_;
}

void TControl::SetPopupMenu(TPopupMenu *Value)
{
    if (popupMenu_ == Value)
        return;
    // The free notification moves from the old menu to the new one. It brings opRemove to
    // Notification, which clears popupMenu_ before the pointer can go stale.
    if (popupMenu_)
        RemoveFreeNotification(popupMenu_);
    popupMenu_ = Value;
    if (Value)
        FreeNotification(Value);
}

void TControl::SetCursor(TCursor Value)
{
    if (cursor_ == Value)
        return;
    cursor_ = Value;
    Perform(CM_CURSORCHANGED);
}

// -- CM_ handlers

void TControl::CMEnabledChanged(TMessage &) { Invalidate(); }

void TControl::CMVisibleChanged(TMessage &) { InvalidateControl(true, visible_ && controlStyle_.Contains(csOpaque)); }

void TControl::CMFontChanged(TMessage &) { Invalidate(); }

void TControl::CMColorChanged(TMessage &) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage &Message)
{
    if (!parentFont_)
        return;
    // A nonzero WParam means that the sender passes the font in LParam; otherwise the parent's
    // font is used. With neither there is nothing to take.
    TFont *source = Message.WParam ? reinterpret_cast<TFont *>(Message.LParam)
                                   : (parent_ ? parent_->Font() : nullptr);
    if (!source)
        return;
    // Assign leads through OnChange to FontChanged, which would take the copy for the control's
    // own change and turn ParentFont off. The flag prevents that.
    fontFromParent_ = true;
    try {
        font_->Assign(source);
    } catch (...) {
        // The flag must be reset on failure too. Left on, it would make later changes of the
        // control's own font pass for the parent's.
        fontFromParent_ = false;
        throw;
    }
    fontFromParent_ = false;
    // CM_FONTCHANGED has run handlers meanwhile, and one that touches the font can have cleared
    // ParentFont. The control goes on following its parent.
    parentFont_ = true;
}

// Takes the colour from LParam if WParam is nonzero, else from the parent.
void TControl::CMParentColorChanged(TMessage &Message)
{
    if (!parentColor_)
        return;
    const TColor c = Message.WParam ? static_cast<TColor>(Message.LParam)
                                    : (parent_ ? parent_->Color() : color_);
    if (c != color_) {
        // The field is written directly because SetColor would turn ParentColor off. An equal
        // colour sends nothing, so the passing on to children stops where nothing changes.
        color_ = c;
        Perform(CM_COLORCHANGED);
    }
    parentColor_ = true;
}

void TControl::CMParentShowHintChanged(TMessage &)
{
    // EffectiveShowHint is asked instead of the parent's own field, which may not be up to date if
    // the parent follows its parent in turn.
    if (parentShowHint_ && parent_)
        showHint_ = parent_->EffectiveShowHint();
}

void TControl::CMTextChanged(TMessage &) { Invalidate(); }

void TControl::CMHintShow(TMessage &Message) { Message.Result = 0; }

// -- reading from a form description

void TControl::ReadState(TReader *Reader)
{
    TComponent::ReadState(Reader);
    // The parent's colour, font and hint setting are taken as soon as the
    // control's own properties are read (the reader gives every control its
    // parent before them), not in Loaded: components read earlier get Loaded
    // first, and a skin manager among them reaches this control with a new
    // skin before its own Loaded. The section colour that skin writes into
    // the font would otherwise turn ParentFont off while the font still has
    // its default face, and the control would never take the form's. A
    // parent that takes its own font later tells its children then.
    if (parent_) {
        if (parentColor_) Perform(CM_PARENTCOLORCHANGED);
        if (parentFont_) Perform(CM_PARENTFONTCHANGED);
        if (parentShowHint_) Perform(CM_PARENTSHOWHINTCHANGED);
        if (parentBiDiMode_) Perform(CM_PARENTBIDIMODECHANGED);
        // Only windowed controls have Ctl3D, hence the cast; for others the step is skipped.
        if (auto *w = dynamic_cast<TWinControl *>(this); w && w->parentCtl3D_) Perform(CM_PARENTCTL3DCHANGED);
    }
}

void TControl::Loaded()
{
    TComponent::Loaded();
    UpdateAnchorRules();
    if (autoSize_)
        AdjustSize();
}

// ---- TWinControl ---------------------------------------------------------------------------

TWinControl::TWinControl(TComponent *AOwner) : TControl(AOwner), brush_(std::make_unique<TBrush>())
{
    // Gives the brush the control's starting colour. CMColorChanged keeps the two in step from
    // then on.
    brush_->SetColor(Color());
}

TWinControl::~TWinControl()
{
    // From here on messages reach only this level's handlers: the derived
    // parts and any handler installed in WindowProc may be gone already, and
    // the hooks are told and taken off.
    SetComponentStateItem(csDestroying, true);
    DetachHooks();
    WindowProc = TWndMethod(static_cast<TControl *>(this), &TControl::WndProc);
    // GetParentForm can return the control itself when that is the form; a form need not be told
    // of its own removal.
    if (TCustomForm *form = ::GetParentForm(this); form && form != this)
        form->ControlRemoving(this);
    // Out of the parent's tab order now, while this is still a TWinControl:
    // the parent lets go of the rest in ~TControl, where the control no
    // longer answers as a windowed one, and a place left in the tab list
    // would lead the next walk of the tab order (a form's first focus, a
    // Tab) into freed memory.
    if (TWinControl *parent = Parent())
        std::erase(parent->tabList_, this);
    // Children first: each takes its window with it.
    while (!controls_.empty()) {
        // The child is taken off the list before it is deleted. This shortens controls_ and ends
        // the loop, and no deleted child is left in the list while the others go.
        TControl *child = controls_.back();
        RemoveControl(child);
        delete child;
    }
    if (handle_) {
        // The object is half destroyed: the window goes on without it, straight
        // to its native procedure (subclasses others put on it stay and see
        // it go), and is destroyed from there.
        HWND wnd = handle_;
        // The handle was copied above because the control gives up its own here, while
        // DestroyWindow still needs it.
        DetachHandle();
        DestroyWindow(wnd);
    }
}

void TWinControl::SetCtl3D(bool Value)
{
    if (ctl3D_ == Value)
        return;
    ctl3D_ = Value;
    // Ctl3D follows the pattern of the colour: a value of its own ends following the parent,
    // before the message goes out.
    parentCtl3D_ = false;
    Perform(CM_CTL3DCHANGED);
}

void TWinControl::SetParentCtl3D(bool Value)
{
    if (parentCtl3D_ == Value)
        return;
    parentCtl3D_ = Value;
    if (Value && Parent() && !ComponentState().Contains(csReading))
        Perform(CM_PARENTCTL3DCHANGED);
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    // Tab orders read from a form resource: now that every sibling exists,
    // order the parent's tab list by them (unasked ones keep their place).
    if (tabOrderRequest_ >= 0 && Parent()) {
        // Every loaded control with a request sorts the whole list again, so the result does not
        // depend on which sibling is loaded last.
        auto &list = Parent()->tabList_;
        std::vector<std::pair<int, TWinControl *>> keyed;
        for (size_t i = 0; i < list.size(); ++i)
            keyed.emplace_back(list[i]->tabOrderRequest_ >= 0 ? list[i]->tabOrderRequest_ : static_cast<int>(i), list[i]);
        // The sort must be stable so that equal keys keep their order. With A asking for 2, B for
        // 0 and C in third place asking for nothing, the keys are 2, 0 and 2, and the order
        // becomes B, A, C.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (size_t i = 0; i < list.size(); ++i)
            list[i] = keyed[i].second;
    }
    if (Parent() && Parent()->HandleAllocated())
        UpdateShowing();
    Realign();
}

// -- message handlers

void TWinControl::WMSetText(TMessage &Message)
{
    // The default handling comes first and passes the text on. With a window, text_ is then set to
    // the same text, and null again means empty.
    DefaultHandler(Message);
    if (!handle_)
        return;
    const char *text = reinterpret_cast<const char *>(Message.LParam);
    text_ = text ? text : "";
}

// -- CM_ handlers

void TWinControl::CMEnabledChanged(TMessage &Message)
{
    // The form takes the focus away before the window is disabled. EnableWindow does not move the
    // focus, and a disabled window that kept it would leave the keyboard without effect.
    if (!Enabled() && Parent())
        if (TCustomForm *form = ::GetParentForm(this))
            form->DefocusControl(this, false);
    if (handle_)
        EnableWindow(handle_, Enabled());
    TControl::CMEnabledChanged(Message);
}

void TWinControl::CMVisibleChanged(TMessage &)
{
    if (!Visible() && Parent())
        if (TCustomForm *form = ::GetParentForm(this))
            form->DefocusControl(this, false);
    // SW_SHOWNOACTIVATE shows the window without activating it. A control without a parent, such
    // as a top-level form, is not shown or hidden here; UpdateShowing below runs in either case.
    if (handle_ && Parent())
        ShowWindow(handle_, Visible() ? SW_SHOWNOACTIVATE : SW_HIDE);
    UpdateShowing();
}

void TWinControl::CMFontChanged(TMessage &Message)
{
    if (handle_) {
        // A change of colour alone keeps the GDI font, which the window holds
        // already; given again, a combo box lays out its edit and list anew.
        // The window is not asked which font it holds (a round of its whole
        // procedure chain, on every control of a skin change): every font
        // given through the window marks the one the control gave as unknown.
        HFONT font = Font()->Handle();
        const unsigned serial = Font()->HandleSerial();
        // The serial stands for the GDI font. If the one sent has serial 5 and only the colour
        // changes, the serial is still 5 and no WM_SETFONT goes out.
        if (serial != sentFontSerial_)
            Perform(WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        // Recorded only after the sending: the WM_SETFONT above is itself a font given through the
        // window and marks the known one as unknown. Recorded earlier, the serial would be lost at
        // once.
        sentFontSerial_ = serial;
    }
    // Children with ParentFont on copy the font, and their own CM_FONTCHANGED passes it to their
    // children, so a change travels down until it meets controls with their own font.
    NotifyControls(CM_PARENTFONTCHANGED);
    TControl::CMFontChanged(Message);
}

void TWinControl::CMColorChanged(TMessage &Message)
{
    // The brush gets the colour before the children are told and the control is invalidated, so
    // painting that follows uses the new one.
    brush_->SetColor(Color());
    NotifyControls(CM_PARENTCOLORCHANGED);
    TControl::CMColorChanged(Message);
}

void TWinControl::CMCtl3DChanged(TMessage &) { NotifyControls(CM_PARENTCTL3DCHANGED); }

// SetCtl3D is used here, unlike the direct write for the colour. It turns parentCtl3D_ off, which
// is why the flag is set again at the end.
void TWinControl::CMParentCtl3DChanged(TMessage &Message)
{
    if (!parentCtl3D_)
        return;
    if (Message.WParam)
        SetCtl3D(Message.LParam != 0);
    else if (Parent())
        SetCtl3D(Parent()->Ctl3D());
    parentCtl3D_ = true;
}

// ---- Published properties ---------------------------------------------------------------

namespace {

// One table serves both directions of the conversion. A cursor without a row here has no name:
// IdentToCursor and CursorToIdent return false for it.
const std::pair<TCursor, const char *> cursorNames[] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},         {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},       {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"}, {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},       {crNo, "crNo"},             {crAppStart, "crAppStart"},
    {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"},
};

// The comparison ignores case. If no name fits, Value is left untouched and the caller must go by
// the result.
bool IdentToCursor(const String &Ident, std::int64_t &Value)
{
    for (const auto &[cursor, name] : cursorNames)
        if (SameText(Ident, name)) {
            Value = cursor;
            return true;
        }
    return false;
}

bool CursorToIdent(std::int64_t Value, String &Ident)
{
    for (const auto &[cursor, name] : cursorNames)
        if (cursor == Value) {
            Ident = name;
            return true;
        }
    return false;
}

} // namespace

// The Cursor and DragCursor properties below are registered with this pair, so that a cursor can
// be given by name as well as by number.
const TIdentMapInfo CursorIdents = {IdentToCursor, CursorToIdent};

namespace {

// These constants exist for their initialisation, which registers the names at program start. The
// names carry no values and count by position, so a value inserted into an enumeration needs its
// name at the same place here. Within a file initialisation runs from top to bottom, so the
// enumerations are registered before the classes that use them.
const auto enumDragMode = RegisterEnum<TDragMode>("TDragMode", {"dmManual", "dmAutomatic"});
const auto enumDragKind = RegisterEnum<TDragKind>("TDragKind", {"dkDrag", "dkDock"});
const auto enumImeMode = RegisterEnum<TImeMode>(
    "TImeMode", {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira", "imSKata", "imKata",
                 "imChinese", "imSHanguel", "imHanguel"});
const auto enumBiDiMode = RegisterEnum<TBiDiMode>(
    "TBiDiMode", {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"});
const auto enumAlign = RegisterEnum<TAlign>("TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom"});
const auto enumAnchorKind = RegisterEnum<TAnchorKind>("TAnchorKind", {"akLeft", "akTop", "akRight", "akBottom"});
const auto enumBorderStyle = RegisterEnum<TFormBorderStyle>(
    "TFormBorderStyle", {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
const auto enumBevelCut = RegisterEnum<TBevelCut>("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
const auto enumBevelKind = RegisterEnum<TBevelKind>("TBevelKind", {"bkNone", "bkTile", "bkSoft", "bkFlat"});
const auto enumBevelEdge = RegisterEnum<TBevelEdge>("TBevelEdge", {"beLeft", "beTop", "beRight", "beBottom"});

// Range applies to the property named just before it, so a new property must not be put between
// the two.
const auto registeredConstraints = RegisterClassInfo<TSizeConstraints, TPersistent>("TSizeConstraints")
    .Int("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight, 0)
    .Range(0, MaxControlExtent)
    .Int("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth, 0)
    .Range(0, MaxControlExtent)
    .Int("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight, 0)
    .Range(0, MaxControlExtent)
    .Int("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth, 0)
    .Range(0, MaxControlExtent);

// The value after the setter is the property's default. Stored and Idents, like Range, belong to
// the property before them: BiDiMode counts as stored only while ParentBiDiMode is off, since
// otherwise the parent supplies it. Left and Top may be negative.
const auto registeredControl = RegisterClassInfo<TControl, TComponent>("TControl")
    .Object("Action", &TControl::Action, &TControl::SetAction)
    .Int("Left", &TControl::Left, &TControl::SetLeft)
    .Range(-MaxControlExtent, MaxControlExtent)
    .Int("Top", &TControl::Top, &TControl::SetTop)
    .Range(-MaxControlExtent, MaxControlExtent)
    .Int("Width", &TControl::Width, &TControl::SetWidth)
    .Range(-MaxControlExtent, MaxControlExtent)
    .Int("Height", &TControl::Height, &TControl::SetHeight)
    .Range(-MaxControlExtent, MaxControlExtent)
    .Enum("Align", &TControl::Align, &TControl::SetAlign, alNone)
    .Set("Anchors", &TControl::Anchors, &TControl::SetAnchors, TAnchors{akLeft, akTop})
    .Bool("AutoSize", &TControl::AutoSize, &TControl::SetAutoSize, false)
    .Enum("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode, bdLeftToRight)
    .Stored([](TControl &c) { return !c.ParentBiDiMode(); })
    .Int("Color", &TControl::Color, &TControl::SetColor).Idents(&ColorIdents)
    .Object("Constraints", &TControl::Constraints, &TControl::SetConstraints)
    .Int("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault).Idents(&CursorIdents)
    .Int("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, crDrag).Idents(&CursorIdents)
    .Enum("DragKind", &TControl::DragKind, &TControl::SetDragKind, dkDrag)
    .Enum("DragMode", &TControl::DragMode, &TControl::SetDragMode, dmManual)
    .Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
    .Object("Font", &TControl::Font, &TControl::SetFont)
    .Int("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext, 0)
    .String("Hint", [](TControl &c) { return c.Hint(); }, &TControl::SetHint)
    .Bool("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode, true)
    .Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
    .Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont)
    .Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
    .Object("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
    .Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
    .Bool("Visible", &TControl::Visible, &TControl::SetVisible, true)
    .Event("OnClick", &TControl::OnClick)
    .Event("OnContextPopup", &TControl::OnContextPopup)
    .Event("OnDblClick", &TControl::OnDblClick)
    .Event("OnDragDrop", &TControl::OnDragDrop)
    .Event("OnDragOver", &TControl::OnDragOver)
    .Event("OnEndDrag", &TControl::OnEndDrag)
    .Event("OnMouseDown", &TControl::OnMouseDown)
    .Event("OnMouseEnter", &TControl::OnMouseEnter)
    .Event("OnMouseLeave", &TControl::OnMouseLeave)
    .Event("OnMouseMove", &TControl::OnMouseMove)
    .Event("OnMouseUp", &TControl::OnMouseUp)
    .Event("OnMouseWheel", &TControl::OnMouseWheel)
    .Event("OnResize", &TControl::OnResize)
    .Event("OnStartDrag", &TControl::OnStartDrag)
    .Event("OnCanResize", &TControl::OnCanResize)
    .Event("OnConstrainedResize", &TControl::OnConstrainedResize);

// Adds what only windowed controls have; the second template argument names TControl as the base,
// whose properties are not repeated here. BevelWidth starts at 1, while BorderWidth may be 0.
const auto registeredWinControl = RegisterClassInfo<TWinControl, TControl>("TWinControl")
    .Set("BevelEdges", &TWinControl::BevelEdges, &TWinControl::SetBevelEdges,
         TBevelEdges{beLeft, beTop, beRight, beBottom})
    .Enum("BevelInner", &TWinControl::BevelInner, &TWinControl::SetBevelInner, bvRaised)
    .Enum("BevelKind", &TWinControl::BevelKind, &TWinControl::SetBevelKind, bkNone)
    .Enum("BevelOuter", &TWinControl::BevelOuter, &TWinControl::SetBevelOuter, bvLowered)
    .Int("BevelWidth", &TWinControl::BevelWidth, &TWinControl::SetBevelWidth, 1)
    .Range(1, MaxControlExtent)
    .Int("BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth, 0)
    .Range(0, MaxControlExtent)
    .Bool("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D, true)
    .Bool("DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered, false)
    .Bool("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D, true)
    .Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
    .Event("OnEnter", &TWinControl::OnEnter)
    .Event("OnExit", &TWinControl::OnExit)
    .Event("OnKeyDown", &TWinControl::OnKeyDown)
    .Event("OnKeyPress", &TWinControl::OnKeyPress)
    .Event("OnKeyUp", &TWinControl::OnKeyUp);

// Neither class adds properties. They are registered so that they are known by name and linked to
// their base classes.
const auto registeredGraphicControl = RegisterClassInfo<TGraphicControl, TControl>("TGraphicControl");
const auto registeredCustomControl = RegisterClassInfo<TCustomControl, TWinControl>("TCustomControl");

} // namespace
