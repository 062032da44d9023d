// StdCtrls: the edit and the memo over the system's edit class, with the memo's
// lines.
#include "StdCtrls.h"
#include "StdCtrls_Internal.h"
#include "TypInfo.h"

// ---- TCustomEdit -------------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent *AOwner) : TWinControl(AOwner)
{
    // csFixedHeight suits a single line; TCustomMemo takes it out again in its constructor.
    controlStyle_ = {csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
    width_ = 121;
    height_ = 21;
    color_ = clWindow;
    parentColor_ = false;
    Brush()->SetColor(clWindow);
    SetTabStop(true);
}

// Turns the fields into window styles. Setters whose value is read here and can't be changed on a
// live window, such as CharCase and HideSelection, call RecreateWnd; ReadOnly has a message of its
// own and does not.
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

// Creating the window can make it report EN_CHANGE, which is no edit of the user's; creating_ lets
// CNCommand ignore it. The flag is also cleared when creation throws, or later changes would go
// unreported.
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
    // Sent even when maxLength_ is 0: zero asks for the largest limit the system allows, where a
    // new edit would otherwise keep its smaller built-in one.
    SendMessageA(h, EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    if (passwordChar_)
        SendMessageA(h, EM_SETPASSWORDCHAR, static_cast<unsigned char>(passwordChar_), 0);
    // Selection and modified flag come from the saved fields, which DestroyWnd or the setters
    // filled. The flag goes last, after the steps that set the window up.
    SendMessageA(h, EM_SETSEL, static_cast<WPARAM>(savedSelStart_),
                 static_cast<LPARAM>(savedSelStart_ + savedSelLength_));
    SendMessageA(h, EM_SETMODIFY, savedModified_ ? TRUE : FALSE, 0);
}

// Selection and modified flag live in the window, so they are copied out while it exists. With
// SetReadOnly and the other fields this lets RecreateWnd pass without the user losing their place.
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

// The message changes the character but doesn't repaint text already shown, hence the Invalidate.
// The cast through unsigned char keeps characters above 127 from being sign-extended into the wide
// argument.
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

// The saved copy is written as well, so that a window made later starts with this value.
void TCustomEdit::SetModified(bool Value)
{
    savedModified_ = Value;
    if (HandleAllocated())
        SendMessageA(WindowHandle(), EM_SETMODIFY, Value ? TRUE : FALSE, 0);
}

// The positions are fetched through pointers because the message's return value packs both into 16
// bits each and can't express positions in a long text.
int TCustomEdit::SelStart()
{
    if (!HandleAllocated())
        return savedSelStart_;
    DWORD start = 0, end = 0;
    SendMessageA(WindowHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

// Collapses the selection to a caret at Value, so a start has to be set before a length.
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

// Keeps the start and moves the end. After SetSelStart(3), a length of 4 selects positions 3 to 7,
// the end not included.
void TCustomEdit::SetSelLength(int Value)
{
    const int start = SelStart();
    savedSelLength_ = Value;
    if (HandleAllocated())
        SendMessageA(WindowHandle(), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + Value));
}

// Both values are clamped to the text, since the saved ones may have been set without regard to
// it. With the text "hello", start 3 and length 10 become 3 and 2, giving "lo"; a start past the
// end gives an empty string.
String TCustomEdit::SelText()
{
    const String text = Text();
    const int start = std::clamp(SelStart(), 0, static_cast<int>(text.size()));
    const int length = std::clamp(SelLength(), 0, static_cast<int>(text.size()) - start);
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(length));
}

// Needs a window, so one is made if necessary. With nothing selected the text goes in at the
// caret; TRUE lets the user undo it.
void TCustomEdit::SetSelText(const String &Value)
{
    HandleNeeded();
    SendMessageA(WindowHandle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TCustomEdit::SelectAll()
{
    // From 0 to -1 is the system's way of naming the whole text.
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

// Without a window there is no undo buffer, so the answer is false.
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

// Reports changes made in the window, except those that fall within CreateWnd's call to create it.
void TCustomEdit::CNCommand(TMessage &Message)
{
    if (HIWORD(Message.WParam) == EN_CHANGE && !creating_)
        Change();
}

// Selects the text when the focus arrives by keyboard or code. With the left button down the click
// is about to place the caret, so the selection is left to it. The style test excludes multi-line
// windows even if autoSelect_ is turned on.
void TCustomEdit::CMEnter(TMessage &Message)
{
    if (autoSelect_ && !controlState_.Contains(csLButtonDown) && HandleAllocated() &&
        !(GetWindowLongPtrA(WindowHandle(), GWL_STYLE) & ES_MULTILINE))
        SelectAll();
    TWinControl::CMEnter(Message);
}

// ---- TCustomMemo ------------------------------------------------------------------------------

namespace {

// Takes "\r\n", a lone "\r" and a lone "\n" each as one break. "a\r\n\r\nb" gives "a", "" and "b";
// a break at the very end starts no further line, so "a\r\n" gives just "a". An empty text has no
// lines.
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
        // Steps over the second half of a pair, which would otherwise count as a break of its own
        // and add an empty line.
        if (Text[end] == '\r' && end + 1 < Text.size() && Text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// Breaks go between the lines, so the last has none after it. TMemoStrings::Text differs: it ends
// each line with a break.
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

// The memo's text is the one store; no line list is kept. Every read splits the whole text anew,
// so a loop over Get costs a full split per line and is better run over one copy from Lines.
std::vector<String> TMemoStrings::Lines() const { return SplitLines(memo_->Text()); }

// Writing back replaces the memo's entire text, even for a change to one line.
void TMemoStrings::SetLines(const std::vector<String> &Lines) { memo_->SetText(JoinLines(Lines)); }

String TMemoStrings::Get(int Index) const
{
    std::vector<String> lines = Lines();
    // The access below relies on Error not returning, as the vector does no checking of its own.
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
    // Index may equal the number of lines, which appends; Put and Delete need an existing line and
    // refuse that value.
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
    // Entering a memo by keyboard should leave its text unselected, so the base class's automatic
    // selection is turned off.
    autoSelect_ = false;
    controlStyle_.Exclude(csFixedHeight);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CreateParams(TCreateParams &Params)
{
    TCustomEdit::CreateParams(Params);
    // The base class's ES_AUTOHSCROLL would stop a multi-line window from wrapping, so it is taken
    // out and added again further down where wrapping isn't wanted.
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
    // A horizontal bar overrules word wrap: with wordWrap_ true and ssBoth the lines still run on
    // past the edge, since wrapped lines would leave nothing to scroll to.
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
        // The inherited answer must be there first, because the lines below add or remove single
        // bits of it.
        TCustomEdit::Dispatch(Message);
        if (wantTabs_)
            Message.Result |= DLGC_WANTTAB;
        else
            Message.Result &= ~static_cast<LRESULT>(DLGC_WANTTAB);
        // Without this bit the memo no longer claims every key, so Return can go to the form's
        // default button.
        if (!wantReturns_)
            Message.Result &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS);
        return;
    }
    TCustomEdit::Dispatch(Message);
}

// ---- Published properties ---------------------------------------------------------------

namespace {

const auto enumEditCharCase = RegisterEnum<TEditCharCase>("TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"});
const auto enumScrollStyle = RegisterEnum<TScrollStyle>("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});

// Declared ahead of TEdit and TCustomMemo, which name this class as their base, so that the shared
// properties are stated once.
const auto registeredCustomEdit = RegisterClassInfo<TCustomEdit, TWinControl>("TCustomEdit")
    .Bool("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect, true)
    .Enum("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle, bsSingle)
    .Enum("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase, ecNormal)
    .Bool("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection, true)
    .Enum("ImeMode", &TCustomEdit::ImeMode, &TCustomEdit::SetImeMode, imDontCare)
    .String("ImeName", &TCustomEdit::ImeName, &TCustomEdit::SetImeName)
    .Int("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0)
    .Range(0, INT32_MAX)
    .Char("PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar, 0)
    .Bool("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false)
    .String("Text", [](TCustomEdit &e) { return e.Text(); }, [](TCustomEdit &e, const String &v) { e.SetText(v); })
    .Event("OnChange", &TCustomEdit::OnChange);
const auto registeredEdit = RegisterClassInfo<TEdit, TCustomEdit>("TEdit");

// Adds what the memo has beyond the edit. Lines is an object property: it hands out the
// TMemoStrings, whose changes go straight into the memo's text.
const auto registeredCustomMemo = RegisterClassInfo<TCustomMemo, TCustomEdit>("TCustomMemo")
    .Enum("Alignment", &TCustomMemo::Alignment, &TCustomMemo::SetAlignment, taLeftJustify)
    .Object("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines)
    .Enum("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars, ssNone)
    .Bool("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns, true)
    .Bool("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs, false)
    .Bool("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap, true);
const auto registeredMemo = RegisterClassInfo<TMemo, TCustomMemo>("TMemo");

const auto registeredMemoStrings = RegisterClassInfo<TMemoStrings, TStrings>("TMemoStrings");

} // namespace
