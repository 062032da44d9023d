#include "StdCtrls.h"
#include <algorithm>
#include "Forms.h"
#include "TypInfo.h"

namespace {

// Measures or draws with a control canvas on the screen's DC for one scope (a
// windowless control measured before its parent has a window).
class ScreenCanvasScope {
public:
    explicit ScreenCanvasScope(TCanvas *Canvas) : scope_(Canvas, screen_.Handle()) {}

private:
    TWindowDC screen_{nullptr};
    TCanvasDCScope scope_;
};

UINT AlignmentFlags(TAlignment a)
{
    switch (a) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    default: return DT_LEFT;
    }
}

} // namespace

// ---- TCustomLabel ------------------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent *AOwner) : TGraphicControl(AOwner)
{
    controlStyle_.Include(csOpaque);
    controlStyle_.Include(csReplicatable);
    width_ = 65;
    height_ = 17;
    TGraphicControl::SetAutoSize(true);
}

void TCustomLabel::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value)
{
    if (layout_ == Value)
        return;
    layout_ = Value;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value)
{
    if (wordWrap_ == Value)
        return;
    wordWrap_ = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetEllipsisPosition(TEllipsisPosition Value)
{
    if (ellipsisPosition_ == Value)
        return;
    ellipsisPosition_ = Value;
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value)
{
    if (Transparent() == Value)
        return;
    if (Value)
        controlStyle_.Exclude(csOpaque);
    else
        controlStyle_.Include(csOpaque);
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value)
{
    if (showAccelChar_ == Value)
        return;
    showAccelChar_ = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl *Value)
{
    if (focusControl_ == Value)
        return;
    if (focusControl_)
        RemoveFreeNotification(focusControl_);
    focusControl_ = Value;
    if (Value)
        FreeNotification(Value);
}

void TCustomLabel::Notification(TComponent *AComponent, TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == focusControl_)
        focusControl_ = nullptr;
}

void TCustomLabel::SetAutoSize(bool Value)
{
    TGraphicControl::SetAutoSize(Value);
    AdjustBounds();
}

String TCustomLabel::GetLabelText() { return Caption(); }

void TCustomLabel::DoDrawText(TRect &Rect, UINT Flags)
{
    String text = GetLabelText();
    if ((Flags & DT_CALCRECT) && (text.empty() || (showAccelChar_ && text == "&")))
        text += ' ';
    if (!showAccelChar_)
        Flags |= DT_NOPREFIX;
    Flags = DrawTextBiDiModeFlags(Flags);
    TCanvas *c = Canvas();
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(bsClear);
    RECT r = Rect;
    HDC dc = c->Handle();
    if (!Enabled() && !(Flags & DT_CALCRECT)) {
        OffsetRect(&r, 1, 1);
        c->Font()->SetColor(clBtnHighlight);
        dc = c->Handle();
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, Flags);
        OffsetRect(&r, -1, -1);
        c->Font()->SetColor(clBtnShadow);
        dc = c->Handle();
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, Flags);
    } else {
        c->TextRect(Rect, text, Flags);
        return;
    }
    Rect = r;
}

void TCustomLabel::Paint()
{
    TCanvas *c = Canvas();
    TRect r = ClientRect();
    if (!Transparent()) {
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(Color());
        c->FillRect(r);
    }
    UINT flags = DT_EXPANDTABS | AlignmentFlags(alignment_) | (wordWrap_ ? DT_WORDBREAK : 0);
    static const UINT ellipsisFlags[] = {0, DT_PATH_ELLIPSIS, DT_END_ELLIPSIS, DT_WORD_ELLIPSIS};
    const UINT ellipsis = ellipsisFlags[ellipsisPosition_];
    if (layout_ != tlTop) {
        TRect calc = r;
        DoDrawText(calc, flags | DT_CALCRECT);
        const int h = calc.Height();
        if (layout_ == tlBottom)
            r.Top = r.Bottom - h;
        else
            r.Top = (r.Top + r.Bottom - h) / 2;
        r.Bottom = r.Top + h;
    }
    DoDrawText(r, flags | ellipsis);
}

void TCustomLabel::AdjustBounds()
{
    if (ComponentState().Contains(csLoading) || !AutoSize())
        return;
    TRect r = ClientRect();
    {
        ScreenCanvasScope scope(Canvas());
        DoDrawText(r, DT_EXPANDTABS | DT_CALCRECT | (wordWrap_ ? DT_WORDBREAK : 0));
    }
    int x = Left();
    if (alignment_ == taRightJustify)
        x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TCustomLabel::Dispatch(TMessage &Message)
{
    if (Message.Msg == CM_DIALOGCHAR)
        CMDialogChar(Message);
    else
        TGraphicControl::Dispatch(Message);
}

void TCustomLabel::CMTextChanged(TMessage &Message)
{
    TGraphicControl::CMTextChanged(Message);
    AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage &Message)
{
    TGraphicControl::CMFontChanged(Message);
    AdjustBounds();
}

void TCustomLabel::CMDialogChar(TMessage &Message)
{
    if (focusControl_ && Enabled() && showAccelChar_ && IsAccel(static_cast<Word>(Message.WParam), Caption()) &&
        focusControl_->CanFocus()) {
        focusControl_->SetFocus();
        Message.Result = 1;
    }
}

// ---- TButtonControl and TButton ------------------------------------------------------------

TButtonControl::TButtonControl(TComponent *AOwner) : TWinControl(AOwner)
{
    controlStyle_ = {csSetCaption, csDoubleClicks};
    SetTabStop(true);
}

void TButtonControl::SetWordWrap(bool Value)
{
    if (wordWrap_ == Value)
        return;
    wordWrap_ = Value;
    RecreateWnd();
}

void TButtonControl::Dispatch(TMessage &Message)
{
    if (Message.Msg == CN_COMMAND) {
        CNCommand(Message);
        return;
    }
    TWinControl::Dispatch(Message);
}

void TButtonControl::CNCommand(TMessage &Message) { TWinControl::Dispatch(Message); }

void TButtonControl::CreateCheckParams(TCreateParams &Params, DWORD ButtonStyle, TAlignment Alignment)
{
    CreateSubClass(Params, "BUTTON");
    Params.Style |= ButtonStyle;
    if (Alignment == taLeftJustify)
        Params.Style |= BS_LEFTTEXT;
    if (wordWrap_)
        Params.Style |= BS_MULTILINE;
}

TButton::TButton(TComponent *AOwner) : TButtonControl(AOwner)
{
    width_ = 75;
    height_ = 25;
    color_ = clBtnFace;
    parentColor_ = false;
    Brush()->SetColor(clBtnFace);
}

void TButton::CreateParams(TCreateParams &Params)
{
    TButtonControl::CreateParams(Params);
    CreateSubClass(Params, "BUTTON");
    Params.Style |= (active_ || default_) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if (wordWrap_)
        Params.Style |= BS_MULTILINE;
}

void TButton::CreateWnd()
{
    TButtonControl::CreateWnd();
    active_ = default_;
}

void TButton::SetButtonStyle(bool ADefault)
{
    if (!HandleAllocated())
        return;
    const LONG_PTR style = ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((GetWindowLongPtrA(WindowHandle(), GWL_STYLE) & 0xF) != style)
        SendMessageA(WindowHandle(), BM_SETSTYLE, static_cast<WPARAM>(style), 1);
}

void TButton::SetDefault(bool Value)
{
    default_ = Value;
    if (!HandleAllocated())
        return;
    if (TCustomForm *form = GetParentForm(this))
        form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
    else
        SetButtonStyle(Value);
}

void TButton::Click()
{
    if (TCustomForm *form = GetParentForm(this); form && modalResult_ != mrNone)
        form->SetModalResult(modalResult_);
    TButtonControl::Click();
}

void TButton::CNCommand(TMessage &Message)
{
    if (HIWORD(Message.WParam) == BN_CLICKED)
        Click();
}

void TButton::CMDialogKey(TMessage &Message)
{
    const Word key = static_cast<Word>(Message.WParam);
    if (((key == VK_RETURN && active_) || (key == VK_ESCAPE && cancel_)) &&
        KeyDataToShiftState(Message.LParam).Empty() && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    TButtonControl::CMDialogKey(Message);
}

void TButton::CMDialogChar(TMessage &Message)
{
    if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    TButtonControl::CMDialogChar(Message);
}

void TButton::CMFocusChanged(TMessage &Message)
{
    auto *sender = reinterpret_cast<TWinControl *>(Message.LParam);
    if (sender && dynamic_cast<TButton *>(sender))
        active_ = sender == this;
    else
        active_ = default_;
    SetButtonStyle(active_);
    TButtonControl::CMFocusChanged(Message);
}

// ---- Check boxes and radio buttons -------------------------------------------------------

TCustomCheckBox::TCustomCheckBox(TComponent *AOwner) : TButtonControl(AOwner)
{
    width_ = 97;
    height_ = 17;
}

void TCustomCheckBox::CreateParams(TCreateParams &Params)
{
    TButtonControl::CreateParams(Params);
    CreateCheckParams(Params, BS_3STATE, alignment_);
}

void TCustomCheckBox::CreateWnd()
{
    TButtonControl::CreateWnd();
    SendMessageA(WindowHandle(), BM_SETCHECK, static_cast<WPARAM>(state_), 0);
}

void TCustomCheckBox::SetState(TCheckBoxState Value)
{
    if (state_ == Value)
        return;
    state_ = Value;
    if (HandleAllocated())
        SendMessageA(WindowHandle(), BM_SETCHECK, static_cast<WPARAM>(state_), 0);
    if (!clicksDisabled_)
        Click();
}

void TCustomCheckBox::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    RecreateWnd();
}

void TCustomCheckBox::Toggle()
{
    switch (state_) {
    case cbUnchecked: SetState(allowGrayed_ ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
    }
}

void TCustomCheckBox::CNCommand(TMessage &Message)
{
    if (HIWORD(Message.WParam) == BN_CLICKED)
        Toggle();
}

void TCustomCheckBox::CMDialogChar(TMessage &Message)
{
    if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
        SetFocus();
        if (Focused())
            Toggle();
        Message.Result = 1;
        return;
    }
    TButtonControl::CMDialogChar(Message);
}

TRadioButton::TRadioButton(TComponent *AOwner) : TButtonControl(AOwner)
{
    width_ = 113;
    height_ = 17;
    SetTabStop(false);
}

void TRadioButton::CreateParams(TCreateParams &Params)
{
    TButtonControl::CreateParams(Params);
    CreateCheckParams(Params, BS_RADIOBUTTON, alignment_);
}

void TRadioButton::CreateWnd()
{
    TButtonControl::CreateWnd();
    SendMessageA(WindowHandle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool Value)
{
    if (checked_ == Value)
        return;
    checked_ = Value;
    SetTabStop(Value);
    if (HandleAllocated())
        SendMessageA(WindowHandle(), BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
    if (!Value)
        return;
    if (Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto *r = dynamic_cast<TRadioButton *>(Parent()->Controls(i)); r && r != this)
                r->SetChecked(false);
    Click();
}

void TRadioButton::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    RecreateWnd();
}

void TRadioButton::CNCommand(TMessage &Message)
{
    if (HIWORD(Message.WParam) == BN_CLICKED)
        SetChecked(true);
}

void TRadioButton::CMDialogChar(TMessage &Message)
{
    if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
        SetFocus();
        SetChecked(true);
        Message.Result = 1;
        return;
    }
    TButtonControl::CMDialogChar(Message);
}

// ---- TGroupBox -------------------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent *AOwner) : TCustomControl(AOwner)
{
    controlStyle_ = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable};
    width_ = 185;
    height_ = 105;
}

void TGroupBox::AdjustClientRect(TRect &Rect)
{
    TCustomControl::AdjustClientRect(Rect);
    ScreenCanvasScope scope(Canvas());
    Canvas()->Font()->Assign(Font());
    Rect.Top += Canvas()->TextHeight("0");
    InflateRect(Rect, -1, -1);
}

void TGroupBox::Paint()
{
    TCanvas *c = Canvas();
    c->Font()->Assign(Font());
    const int h = c->TextHeight("0");
    RECT frame{0, h / 2 - 1, Width(), Height()};
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    DrawEdge(c->Handle(), &frame, EDGE_ETCHED, BF_RECT);
    const String text = Caption();
    if (!text.empty()) {
        TRect r(8, 0, 8 + c->TextWidth(text) + 4, h);
        c->Brush()->SetColor(Color());
        c->FillRect(r);
        c->Brush()->SetStyle(bsClear);
        TRect tr = r;
        tr.Left += 2;
        c->TextRect(tr, text, DT_LEFT | DT_SINGLELINE);
    }
}

void TGroupBox::Dispatch(TMessage &Message)
{
    if (Message.Msg == CM_DIALOGCHAR) {
        if (IsAccel(static_cast<Word>(Message.WParam), Caption()) && CanFocus()) {
            SelectFirst();
            Message.Result = 1;
            return;
        }
    } else if (Message.Msg == CM_TEXTCHANGED || Message.Msg == CM_FONTCHANGED) {
        TCustomControl::Dispatch(Message);
        Realign();
        Invalidate();
        return;
    }
    TCustomControl::Dispatch(Message);
}

// ---- TCustomEdit -------------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent *AOwner) : TWinControl(AOwner)
{
    controlStyle_ = {csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    width_ = 121;
    height_ = 21;
    color_ = clWindow;
    parentColor_ = false;
    Brush()->SetColor(clWindow);
    SetTabStop(true);
}

void TCustomEdit::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, "EDIT");
    Params.Style |= ES_AUTOHSCROLL | ES_LEFT;
    if (borderStyle_ == bsSingle) {
        if (Ctl3D())
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    if (readOnly_)
        Params.Style |= ES_READONLY;
    if (!hideSelection_)
        Params.Style |= ES_NOHIDESEL;
    if (charCase_ == ecUpperCase)
        Params.Style |= ES_UPPERCASE;
    else if (charCase_ == ecLowerCase)
        Params.Style |= ES_LOWERCASE;
}

void TCustomEdit::CreateWnd()
{
    creating_ = true;
    try {
        TWinControl::CreateWnd();
    } catch (...) {
        creating_ = false;
        throw;
    }
    creating_ = false;
    HWND h = WindowHandle();
    SendMessageA(h, EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    if (passwordChar_)
        SendMessageA(h, EM_SETPASSWORDCHAR, static_cast<unsigned char>(passwordChar_), 0);
    SendMessageA(h, EM_SETSEL, static_cast<WPARAM>(savedSelStart_),
                 static_cast<LPARAM>(savedSelStart_ + savedSelLength_));
    SendMessageA(h, EM_SETMODIFY, savedModified_ ? TRUE : FALSE, 0);
}

void TCustomEdit::DestroyWnd()
{
    if (HandleAllocated()) {
        savedSelStart_ = SelStart();
        savedSelLength_ = SelLength();
        savedModified_ = Modified();
    }
    TWinControl::DestroyWnd();
}

void TCustomEdit::SetMaxLength(int Value)
{
    maxLength_ = std::max(Value, 0);
    if (HandleAllocated())
        SendMessageA(WindowHandle(), EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

void TCustomEdit::SetReadOnly(bool Value)
{
    readOnly_ = Value;
    if (HandleAllocated())
        SendMessageA(WindowHandle(), EM_SETREADONLY, Value ? TRUE : FALSE, 0);
}

void TCustomEdit::SetPasswordChar(char Value)
{
    if (passwordChar_ == Value)
        return;
    passwordChar_ = Value;
    if (HandleAllocated()) {
        SendMessageA(WindowHandle(), EM_SETPASSWORDCHAR, static_cast<unsigned char>(Value), 0);
        Invalidate();
    }
}

void TCustomEdit::SetCharCase(TEditCharCase Value)
{
    if (charCase_ == Value)
        return;
    charCase_ = Value;
    RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool Value)
{
    if (hideSelection_ == Value)
        return;
    hideSelection_ = Value;
    RecreateWnd();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value)
{
    if (borderStyle_ == Value)
        return;
    borderStyle_ = Value;
    RecreateWnd();
}

bool TCustomEdit::Modified()
{
    if (HandleAllocated())
        return SendMessageA(WindowHandle(), EM_GETMODIFY, 0, 0) != 0;
    return savedModified_;
}

void TCustomEdit::SetModified(bool Value)
{
    savedModified_ = Value;
    if (HandleAllocated())
        SendMessageA(WindowHandle(), EM_SETMODIFY, Value ? TRUE : FALSE, 0);
}

int TCustomEdit::SelStart()
{
    if (!HandleAllocated())
        return savedSelStart_;
    DWORD start = 0, end = 0;
    SendMessageA(WindowHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int Value)
{
    savedSelStart_ = Value;
    savedSelLength_ = 0;
    if (HandleAllocated())
        SendMessageA(WindowHandle(), EM_SETSEL, static_cast<WPARAM>(Value), static_cast<LPARAM>(Value));
}

int TCustomEdit::SelLength()
{
    if (!HandleAllocated())
        return savedSelLength_;
    DWORD start = 0, end = 0;
    SendMessageA(WindowHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end - start);
}

void TCustomEdit::SetSelLength(int Value)
{
    const int start = SelStart();
    savedSelLength_ = Value;
    if (HandleAllocated())
        SendMessageA(WindowHandle(), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + Value));
}

String TCustomEdit::SelText()
{
    const String text = Text();
    const int start = std::clamp(SelStart(), 0, static_cast<int>(text.size()));
    const int length = std::clamp(SelLength(), 0, static_cast<int>(text.size()) - start);
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(length));
}

void TCustomEdit::SetSelText(const String &Value)
{
    HandleNeeded();
    SendMessageA(WindowHandle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TCustomEdit::SelectAll()
{
    if (HandleAllocated())
        SendMessageA(WindowHandle(), EM_SETSEL, 0, -1);
}

void TCustomEdit::Clear() { SetText(String()); }

void TCustomEdit::ClearSelection()
{
    if (HandleAllocated())
        SendMessageA(WindowHandle(), WM_CLEAR, 0, 0);
}

void TCustomEdit::CopyToClipboard()
{
    if (HandleAllocated())
        SendMessageA(WindowHandle(), WM_COPY, 0, 0);
}

void TCustomEdit::CutToClipboard()
{
    if (HandleAllocated())
        SendMessageA(WindowHandle(), WM_CUT, 0, 0);
}

void TCustomEdit::PasteFromClipboard()
{
    if (HandleAllocated())
        SendMessageA(WindowHandle(), WM_PASTE, 0, 0);
}

void TCustomEdit::Undo()
{
    if (HandleAllocated())
        SendMessageA(WindowHandle(), WM_UNDO, 0, 0);
}

bool TCustomEdit::CanUndo() { return HandleAllocated() && SendMessageA(WindowHandle(), EM_CANUNDO, 0, 0) != 0; }

void TCustomEdit::Change() { OnChange(this); }

void TCustomEdit::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case CN_COMMAND: CNCommand(Message); break;
    case CM_TEXTCHANGED:
        // Without a window no EN_CHANGE comes: a text set then is a change too.
        if (!HandleAllocated() && !ComponentState().Contains(csLoading))
            Change();
        TWinControl::Dispatch(Message);
        break;
    case CM_CTL3DCHANGED:
        // The 3-D look is the window's border style: the window is made again.
        if (HandleAllocated())
            RecreateWnd();
        TWinControl::Dispatch(Message);
        break;
    default: TWinControl::Dispatch(Message); break;
    }
}

void TCustomEdit::CNCommand(TMessage &Message)
{
    if (HIWORD(Message.WParam) == EN_CHANGE && !creating_)
        Change();
}

void TCustomEdit::CMEnter(TMessage &Message)
{
    if (autoSelect_ && !controlState_.Contains(csLButtonDown) && HandleAllocated() &&
        !(GetWindowLongPtrA(WindowHandle(), GWL_STYLE) & ES_MULTILINE))
        SelectAll();
    TWinControl::CMEnter(Message);
}

// ---- TCustomMemo ------------------------------------------------------------------------------

namespace {
std::vector<String> SplitLines(const String &Text)
{
    std::vector<String> lines;
    size_t start = 0;
    while (start < Text.size()) {
        size_t end = Text.find_first_of("\r\n", start);
        if (end == String::npos) {
            lines.push_back(Text.substr(start));
            break;
        }
        lines.push_back(Text.substr(start, end - start));
        if (Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

String JoinLines(const std::vector<String> &Lines)
{
    String text;
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (i)
            text += "\r\n";
        text += Lines[i];
    }
    return text;
}
} // namespace

std::vector<String> TMemoStrings::Lines() const { return SplitLines(memo_->Text()); }

void TMemoStrings::SetLines(const std::vector<String> &Lines) { memo_->SetText(JoinLines(Lines)); }

String TMemoStrings::Get(int Index) const
{
    std::vector<String> lines = Lines();
    if (Index < 0 || Index >= static_cast<int>(lines.size()))
        Error("List index out of bounds (%d)", Index);
    return lines[static_cast<size_t>(Index)];
}

int TMemoStrings::GetCount() const { return static_cast<int>(Lines().size()); }

void TMemoStrings::Put(int Index, const String &S)
{
    std::vector<String> lines = Lines();
    if (Index < 0 || Index >= static_cast<int>(lines.size()))
        Error("List index out of bounds (%d)", Index);
    lines[static_cast<size_t>(Index)] = S;
    SetLines(lines);
}

void TMemoStrings::Insert(int Index, const String &S)
{
    std::vector<String> lines = Lines();
    if (Index < 0 || Index > static_cast<int>(lines.size()))
        Error("List index out of bounds (%d)", Index);
    lines.insert(lines.begin() + Index, S);
    SetLines(lines);
}

void TMemoStrings::Delete(int Index)
{
    std::vector<String> lines = Lines();
    if (Index < 0 || Index >= static_cast<int>(lines.size()))
        Error("List index out of bounds (%d)", Index);
    lines.erase(lines.begin() + Index);
    SetLines(lines);
}

void TMemoStrings::Clear() { memo_->SetText(String()); }

String TMemoStrings::Text() const
{
    String text;
    for (const String &line : Lines())
        text += line + "\r\n";
    return text;
}

void TMemoStrings::SetText(const String &Value) { memo_->SetText(Value); }

TCustomMemo::TCustomMemo(TComponent *AOwner) : TCustomEdit(AOwner), lines_(std::make_unique<TMemoStrings>(this))
{
    width_ = 185;
    height_ = 89;
    autoSelect_ = false;
    controlStyle_.Exclude(csFixedHeight);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CreateParams(TCreateParams &Params)
{
    TCustomEdit::CreateParams(Params);
    Params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL | ES_LEFT);
    Params.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
    if (alignment_ == taRightJustify)
        Params.Style |= ES_RIGHT;
    else if (alignment_ == taCenter)
        Params.Style |= ES_CENTER;
    if (scrollBars_ == ssVertical || scrollBars_ == ssBoth)
        Params.Style |= WS_VSCROLL;
    if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth)
        Params.Style |= WS_HSCROLL;
    if (!wordWrap_ || scrollBars_ == ssHorizontal || scrollBars_ == ssBoth)
        Params.Style |= ES_AUTOHSCROLL;
}

void TCustomMemo::SetScrollBars(TScrollStyle Value)
{
    if (scrollBars_ == Value)
        return;
    scrollBars_ = Value;
    RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool Value)
{
    if (wordWrap_ == Value)
        return;
    wordWrap_ = Value;
    RecreateWnd();
}

void TCustomMemo::SetAlignment(TAlignment Value)
{
    if (alignment_ == Value)
        return;
    alignment_ = Value;
    RecreateWnd();
}

TPoint TCustomMemo::CaretPos()
{
    if (!HandleAllocated())
        return TPoint();
    const int start = SelStart();
    const int line = static_cast<int>(SendMessageA(WindowHandle(), EM_LINEFROMCHAR, static_cast<WPARAM>(start), 0));
    const int lineStart = static_cast<int>(SendMessageA(WindowHandle(), EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    return TPoint(start - lineStart, line);
}

void TCustomMemo::Dispatch(TMessage &Message)
{
    if (Message.Msg == WM_GETDLGCODE) {
        TCustomEdit::Dispatch(Message);
        if (wantTabs_)
            Message.Result |= DLGC_WANTTAB;
        else
            Message.Result &= ~static_cast<LRESULT>(DLGC_WANTTAB);
        if (!wantReturns_)
            Message.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
        return;
    }
    TCustomEdit::Dispatch(Message);
}

// ---- TCustomComboBox -------------------------------------------------------------------------

void TComboBoxStrings::InsertItem(int Index, const String &S, TObject *AObject)
{
    TStringList::InsertItem(Index, S, AObject);
    if (combo_->HandleAllocated()) {
        HWND h = combo_->WindowHandle();
        const LRESULT at = SendMessageA(h, CB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.c_str()));
        if (at >= 0)
            SendMessageA(h, CB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(AObject));
    }
}

void TComboBoxStrings::Put(int Index, const String &S)
{
    TStringList::Put(Index, S);
    if (combo_->HandleAllocated()) {
        HWND h = combo_->WindowHandle();
        const LRESULT selected = SendMessageA(h, CB_GETCURSEL, 0, 0);
        SendMessageA(h, CB_DELETESTRING, static_cast<WPARAM>(Index), 0);
        SendMessageA(h, CB_INSERTSTRING, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.c_str()));
        SendMessageA(h, CB_SETITEMDATA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(Objects(Index)));
        if (selected == Index)
            SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(Index), 0);
    }
}

void TComboBoxStrings::PutObject(int Index, TObject *AObject)
{
    TStringList::PutObject(Index, AObject);
    if (combo_->HandleAllocated())
        SendMessageA(combo_->WindowHandle(), CB_SETITEMDATA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(AObject));
}

void TComboBoxStrings::Delete(int Index)
{
    TStringList::Delete(Index);
    if (combo_->HandleAllocated())
        SendMessageA(combo_->WindowHandle(), CB_DELETESTRING, static_cast<WPARAM>(Index), 0);
    if (combo_->itemIndex_ >= Count() && !combo_->ComponentState().Contains(csLoading))
        combo_->itemIndex_ = -1;
}

void TComboBoxStrings::Clear()
{
    TStringList::Clear();
    if (!combo_->ComponentState().Contains(csLoading))
        combo_->itemIndex_ = -1;
    if (combo_->HandleAllocated())
        SendMessageA(combo_->WindowHandle(), CB_RESETCONTENT, 0, 0);
}

void TComboBoxStrings::Exchange(int Index1, int Index2)
{
    TStringList::Exchange(Index1, Index2);
    if (combo_->HandleAllocated()) {
        for (int i : {Index1, Index2}) {
            HWND h = combo_->WindowHandle();
            const String s = Strings(i);
            SendMessageA(h, CB_DELETESTRING, static_cast<WPARAM>(i), 0);
            SendMessageA(h, CB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.c_str()));
            SendMessageA(h, CB_SETITEMDATA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(Objects(i)));
        }
    }
}

TCustomComboBox::TCustomComboBox(TComponent *AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TComboBoxStrings>(this)),
      canvas_(std::make_unique<TControlCanvas>())
{
    canvas_->SetControl(this);
    controlStyle_ = {csSetCaption, csDoubleClicks, csFixedHeight};
    width_ = 145;
    height_ = 21;
    color_ = clWindow;
    parentColor_ = false;
    Brush()->SetColor(clWindow);
    SetTabStop(true);
}

TCustomComboBox::~TCustomComboBox() = default;

int TCustomComboBox::NativeHeight(int AHeight) const
{
    if (style_ == csSimple)
        return AHeight;
    return AHeight + itemHeight_ * std::max(dropDownCount_, 1) + 2;
}

void TCustomComboBox::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, "COMBOBOX");
    Params.Style |= WS_VSCROLL | CBS_AUTOHSCROLL;
    switch (style_) {
    case csDropDown: Params.Style |= CBS_DROPDOWN; break;
    case csSimple: Params.Style |= CBS_SIMPLE; break;
    case csDropDownList: Params.Style |= CBS_DROPDOWNLIST; break;
    case csOwnerDrawFixed: Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS; break;
    case csOwnerDrawVariable: Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS; break;
    }
}

void TCustomComboBox::CreateWnd()
{
    // The caption of a drop-down list is its selection: the items come first.
    const String text = text_;
    text_.clear();
    TWinControl::CreateWnd();
    HWND h = WindowHandle();
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    if (GetComboBoxInfo(h, &info)) {
        editHandle_ = info.hwndItem;
        listHandle_ = info.hwndList;
    }
    if (style_ == csDropDownList || style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable)
        editHandle_ = nullptr;
    if (editHandle_)
        editSub_.Install(editHandle_, TWndMethod(this, &TCustomComboBox::EditWndProc));
    if (style_ == csSimple && listHandle_)
        listSub_.Install(listHandle_, TWndMethod(this, &TCustomComboBox::ListWndProc));
    for (int i = 0; i < items_->Count(); ++i) {
        const String s = items_->Strings(i);
        SendMessageA(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
        SendMessageA(h, CB_SETITEMDATA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(items_->Objects(i)));
    }
    if (maxLength_ > 0)
        SendMessageA(h, CB_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    if (itemIndex_ >= 0 && itemIndex_ < items_->Count())
        SendMessageA(h, CB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
    else if (!text.empty() && editHandle_)
        SetWindowTextA(h, text.c_str());
    const LRESULT ih = SendMessageA(h, CB_GETITEMHEIGHT, 0, 0);
    if (ih > 0 && style_ != csOwnerDrawFixed && style_ != csOwnerDrawVariable)
        itemHeight_ = static_cast<int>(ih);
}

void TCustomComboBox::DestroyWnd()
{
    if (HandleAllocated())
        itemIndex_ = static_cast<int>(SendMessageA(WindowHandle(), CB_GETCURSEL, 0, 0));
    editSub_.Remove();
    listSub_.Remove();
    editHandle_ = listHandle_ = nullptr;
    TWinControl::DestroyWnd();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    if (style_ == Value)
        return;
    style_ = Value;
    RecreateWnd();
}

void TCustomComboBox::AddItem(const String &Item, TObject *AObject) { items_->AddObject(Item, AObject); }

void TCustomComboBox::Clear()
{
    items_->Clear();
    SetText(String());
}

int TCustomComboBox::ItemIndex()
{
    if (HandleAllocated())
        return static_cast<int>(SendMessageA(WindowHandle(), CB_GETCURSEL, 0, 0));
    return itemIndex_;
}

void TCustomComboBox::Loaded()
{
    TWinControl::Loaded();
    SetItemIndex(itemIndex_);
}

void TCustomComboBox::SetItemIndex(int Value)
{
    // A form resource may name the index before the items: kept until Loaded.
    if (ComponentState().Contains(csLoading)) {
        itemIndex_ = Value;
        return;
    }
    if (Value < -1 || Value >= items_->Count())
        Value = -1;
    itemIndex_ = Value;
    if (HandleAllocated())
        SendMessageA(WindowHandle(), CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
    else if (Value >= 0)
        text_ = items_->Strings(Value);
}

void TCustomComboBox::SetDropDownCount(int Value)
{
    dropDownCount_ = Value;
    if (HandleAllocated())
        SetNativeBounds(Left(), Top(), Width(), Height(), SWP_NOMOVE);
}

int TCustomComboBox::ItemHeight()
{
    if (HandleAllocated() && style_ != csOwnerDrawFixed && style_ != csOwnerDrawVariable) {
        const LRESULT h = SendMessageA(WindowHandle(), CB_GETITEMHEIGHT, 0, 0);
        if (h > 0)
            return static_cast<int>(h);
    }
    return itemHeight_;
}

void TCustomComboBox::SetItemHeight(int Value)
{
    if (Value <= 0)
        return;
    itemHeight_ = Value;
    if (HandleAllocated() && (style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable))
        SendMessageA(WindowHandle(), CB_SETITEMHEIGHT, 0, Value);
}

void TCustomComboBox::SetSorted(bool Value)
{
    if (sorted_ == Value)
        return;
    sorted_ = Value;
    items_->SetSorted(Value);
    if (HandleAllocated())
        RecreateWnd();
}

void TCustomComboBox::SetMaxLength(int Value)
{
    maxLength_ = std::max(Value, 0);
    if (HandleAllocated())
        SendMessageA(WindowHandle(), CB_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

bool TCustomComboBox::DroppedDown()
{
    return HandleAllocated() && SendMessageA(WindowHandle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool Value)
{
    HandleNeeded();
    SendMessageA(WindowHandle(), CB_SHOWDROPDOWN, Value ? TRUE : FALSE, 0);
}

void TCustomComboBox::SelectAll()
{
    if (HandleAllocated())
        SendMessageA(WindowHandle(), CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void TCustomComboBox::Change() { OnChange(this); }

void TCustomComboBox::Select()
{
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::DropDown() { OnDropDown(this); }
void TCustomComboBox::CloseUp() { OnCloseUp(this); }

void TCustomComboBox::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    case CN_COMMAND: CNCommand(Message); break;
    case CN_MEASUREITEM: CNMeasureItem(Message); break;
    case CN_DRAWITEM: CNDrawItem(Message); break;
    default: TWinControl::Dispatch(Message); break;
    }
}

void TCustomComboBox::ComboWndProc(TMessage &Message, HWND ComboWnd)
{
    // The field's keys raise the control's own key events first; a handler
    // that clears the key keeps it from the field.
    bool handled = false;
    if (ComboWnd == editHandle_) {
        switch (Message.Msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: handled = DoKeyDown(Message); break;
        case WM_KEYUP:
        case WM_SYSKEYUP: handled = DoKeyUp(Message); break;
        case WM_CHAR: handled = DoKeyPress(Message); break;
        default: break;
        }
    }
    if (!handled)
        CallComboProc(Message, ComboWnd);
}

void TCustomComboBox::CallComboProc(TMessage &Message, HWND ComboWnd)
{
    if (ComboWnd && ComboWnd == editSub_.Window())
        editSub_.CallNext(Message);
    else if (ComboWnd && ComboWnd == listSub_.Window())
        listSub_.CallNext(Message);
}

namespace {

// A canvas bound to an item's DC for one item: the DC's state and the
// canvas's handle come back when the scope ends.
class TItemCanvas {
public:
    TItemCanvas(TCanvas *Canvas, HDC DC) : canvas_(Canvas), dc_(DC), saved_(SaveDC(DC)) { canvas_->SetHandle(DC); }
    ~TItemCanvas()
    {
        canvas_->SetHandle(nullptr);
        RestoreDC(dc_, saved_);
    }
    TItemCanvas(const TItemCanvas &) = delete;
    TItemCanvas &operator=(const TItemCanvas &) = delete;

private:
    TCanvas *canvas_;
    HDC dc_;
    int saved_;
};

} // namespace

void TCustomComboBox::CNDrawItem(TMessage &Message)
{
    const DRAWITEMSTRUCT *dis = TWMDrawItem{Message}.DrawItemStruct();
    if (!dis || !dis->hDC)
        return;
    const TOwnerDrawState state = OwnerDrawStateFromItemState(dis->itemState);
    const TRect r(dis->rcItem.left, dis->rcItem.top, dis->rcItem.right, dis->rcItem.bottom);
    TItemCanvas bound(canvas_.get(), dis->hDC);
    canvas_->SetFont(Font());
    canvas_->SetBrush(Brush());
    if (state.Contains(odSelected)) {
        canvas_->Brush()->SetColor(clHighlight);
        canvas_->Font()->SetColor(clHighlightText);
    }
    if (static_cast<int>(dis->itemID) >= 0 && static_cast<int>(dis->itemID) < items_->Count())
        DrawItem(static_cast<int>(dis->itemID), r, state);
    else
        canvas_->FillRect(r);
    if (state.Contains(odFocused))
        DrawFocusRect(dis->hDC, &dis->rcItem);
    Message.Result = 1;
}

void TCustomComboBox::DrawItem(int Index, const TRect &Rect, TOwnerDrawState State)
{
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    canvas_->FillRect(Rect);
    if (Index >= 0 && Index < items_->Count())
        canvas_->TextOut(Rect.Left + 2, Rect.Top, items_->Strings(Index));
}

void TCustomComboBox::CNCommand(TMessage &Message)
{
    switch (HIWORD(Message.WParam)) {
    case CBN_SELCHANGE:
        itemIndex_ = ItemIndex();
        Click();
        Select();
        break;
    case CBN_EDITCHANGE:
        Change();
        break;
    case CBN_DROPDOWN:
        DropDown();
        break;
    case CBN_CLOSEUP:
        CloseUp();
        break;
    case CBN_DBLCLK:
        DblClick();
        break;
    default:
        break;
    }
}

void TCustomComboBox::CNMeasureItem(TMessage &Message)
{
    MEASUREITEMSTRUCT *mis = TWMMeasureItem{Message}.MeasureItemStruct();
    if (!mis)
        return;
    int h = itemHeight_;
    if (style_ == csOwnerDrawVariable && static_cast<int>(mis->itemID) >= 0)
        OnMeasureItem(this, static_cast<int>(mis->itemID), h);
    mis->itemHeight = static_cast<UINT>(std::max(h, 1));
    Message.Result = TRUE;
}

// ---- Published properties ---------------------------------------------------------------

namespace {
const auto enumAlignment = RegisterEnum<TAlignment>("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});
const auto enumTextLayout = RegisterEnum<TTextLayout>("TTextLayout", {"tlTop", "tlCenter", "tlBottom"});
const auto enumEllipsisPosition = RegisterEnum<TEllipsisPosition>(
    "TEllipsisPosition", {"epNone", "epPathEllipsis", "epEndEllipsis", "epWordEllipsis"});
const auto enumEditCharCase = RegisterEnum<TEditCharCase>("TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"});
const auto enumScrollStyle = RegisterEnum<TScrollStyle>("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
const auto enumComboBoxStyle = RegisterEnum<TComboBoxStyle>(
    "TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed", "csOwnerDrawVariable"});
const auto enumCheckBoxState = RegisterEnum<TCheckBoxState>("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});

auto CaptionGet = [](TControl &c) { return c.Caption(); };
auto CaptionSet = [](TControl &c, const String &v) { c.SetCaption(v); };

const auto registeredCustomLabel = RegisterClassInfo<TCustomLabel, TGraphicControl>("TCustomLabel")
    .Enum("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment, taLeftJustify)
    .Bool("AutoSize", [](TCustomLabel &l) { return l.AutoSize(); }, [](TCustomLabel &l, bool v) { l.SetAutoSize(v); }, true)
    .String("Caption", CaptionGet, CaptionSet)
    .Enum("EllipsisPosition", &TCustomLabel::EllipsisPosition, &TCustomLabel::SetEllipsisPosition, epNone)
    .Object("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl)
    .Enum("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout, tlTop)
    .Bool("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar, true)
    .Bool("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent, false)
    .Bool("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap, false);
const auto registeredLabel = RegisterClassInfo<TLabel, TCustomLabel>("TLabel");

const auto registeredButtonControl = RegisterClassInfo<TButtonControl, TWinControl>("TButtonControl")
    .Bool("WordWrap", &TButtonControl::WordWrap, &TButtonControl::SetWordWrap, false);

const auto registeredButton = RegisterClassInfo<TButton, TButtonControl>("TButton")
    .Bool("Cancel", &TButton::Cancel, &TButton::SetCancel, false)
    .String("Caption", CaptionGet, CaptionSet)
    .Bool("Default", &TButton::Default, &TButton::SetDefault, false)
    .Int("ModalResult", &TButton::ModalResult, &TButton::SetModalResult, mrNone);

const auto registeredCustomCheckBox = RegisterClassInfo<TCustomCheckBox, TButtonControl>("TCustomCheckBox")
    .Enum("Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment, taRightJustify)
    .Bool("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed, false)
    .String("Caption", CaptionGet, CaptionSet)
    .Bool("Checked", &TCustomCheckBox::Checked, [](TCustomCheckBox &c, bool v) { c.SetChecked(v); }, false)
    .Enum("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState, cbUnchecked).Stored(false);
const auto registeredCheckBox = RegisterClassInfo<TCheckBox, TCustomCheckBox>("TCheckBox");

const auto registeredRadioButton = RegisterClassInfo<TRadioButton, TButtonControl>("TRadioButton")
    .Enum("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment, taRightJustify)
    .String("Caption", CaptionGet, CaptionSet)
    .Bool("Checked", &TRadioButton::Checked, [](TRadioButton &r, bool v) { r.SetChecked(v); }, false);

const auto registeredGroupBox = RegisterClassInfo<TGroupBox, TCustomControl>("TGroupBox")
    .String("Caption", CaptionGet, CaptionSet);

const auto registeredCustomEdit = RegisterClassInfo<TCustomEdit, TWinControl>("TCustomEdit")
    .Bool("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect, true)
    .Enum("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle, bsSingle)
    .Enum("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase, ecNormal)
    .Bool("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection, true)
    .Int("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0)
    .Char("PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar, 0)
    .Bool("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false)
    .String("Text", [](TCustomEdit &e) { return e.Text(); }, [](TCustomEdit &e, const String &v) { e.SetText(v); })
    .Event("OnChange", &TCustomEdit::OnChange);
const auto registeredEdit = RegisterClassInfo<TEdit, TCustomEdit>("TEdit");

const auto registeredCustomMemo = RegisterClassInfo<TCustomMemo, TCustomEdit>("TCustomMemo")
    .Enum("Alignment", &TCustomMemo::Alignment, &TCustomMemo::SetAlignment, taLeftJustify)
    .Object("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines)
    .Enum("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars, ssNone)
    .Bool("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns, true)
    .Bool("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs, false)
    .Bool("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap, true);
const auto registeredMemo = RegisterClassInfo<TMemo, TCustomMemo>("TMemo");

const auto registeredComboBoxStrings = RegisterClassInfo<TComboBoxStrings, TStringList>("TComboBoxStrings");
const auto registeredMemoStrings = RegisterClassInfo<TMemoStrings, TStrings>("TMemoStrings");

const auto registeredCustomComboBox = RegisterClassInfo<TCustomComboBox, TWinControl>("TCustomComboBox")
    .Enum("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle, csDropDown)
    .Int("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount, 8)
    .Int("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight)
    .Int("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength, 0)
    .Bool("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted, false)
    .Object("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems)
    .Int("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex, -1)
    .String("Text", [](TCustomComboBox &c) { return c.Text(); }, [](TCustomComboBox &c, const String &v) { c.SetText(v); })
    .Event("OnChange", &TCustomComboBox::OnChange)
    .Event("OnCloseUp", &TCustomComboBox::OnCloseUp)
    .Event("OnDrawItem", &TCustomComboBox::OnDrawItem)
    .Event("OnDropDown", &TCustomComboBox::OnDropDown)
    .Event("OnMeasureItem", &TCustomComboBox::OnMeasureItem)
    .Event("OnSelect", &TCustomComboBox::OnSelect);
const auto registeredComboBox = RegisterClassInfo<TComboBox, TCustomComboBox>("TComboBox");
} // namespace
