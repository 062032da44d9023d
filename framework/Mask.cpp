/*
 * Parses an edit mask into one entry for each shown character and holds the text of an edit to it.
 * The mask object only computes: it fits text, tests single characters and finds input positions,
 * while the control turns keys, clipboard text and window messages into calls on it. An index into
 * a fitted text is also an index into the mask's positions, so selection offsets serve for both.
 * Changes refit the current text, alter single input positions and go through SetMaskedText; text
 * arriving as WM_SETTEXT is fitted in Dispatch. With an empty mask, keys and messages are left to
 * the base edit.
 */
#include "Mask.h"

#include <algorithm>
#include "SysUtils.h"
#include "TypInfo.h"

// ---- TEditMask ---------------------------------------------------------------------------------

namespace {

bool IsInputChar(char C)
{
    switch (C) {
    case 'L': case 'l': case 'A': case 'a': case 'C': case 'c': case '0': case '9': case '#': return true;
    default: return false;
    }
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// The field separators of a mask text: its ";" not escaped by "\".
std::vector<size_t> FieldSeparators(const String &Text)
{
    std::vector<size_t> at;
    for (size_t i = 0; i < Text.size(); ++i) {
        // A backslash takes the next character with it, so that one is not looked at: "a\;b;0" has
        // its only separator at index 4.
        if (Text[i] == '\\')
            ++i;
        else if (Text[i] == ';')
            at.push_back(i);
    }
    return at;
}

} // namespace

TEditMask::TEditMask(const String &Mask)
{
    const std::vector<size_t> separators = FieldSeparators(Mask);
    const String mask = separators.empty() ? Mask : Mask.substr(0, separators[0]);
    if (separators.size() >= 1) {
        // For "00;0;_" the separators are at 2 and 4, so the second field is index 3 and holds
        // "0": literals are not saved, and the blank is the "_" at 5. In "00;;_" start equals end
        // and the default stays.
        const size_t start = separators[0] + 1;
        const size_t end = separators.size() >= 2 ? separators[1] : Mask.size();
        saveLiterals_ = !(end > start && Mask[start] == '0');
    }
    if (separators.size() >= 2 && separators[1] + 1 < Mask.size())
        blank_ = Mask[separators[1] + 1];
    // Control characters cannot serve as blank. The cast keeps characters above 127, negative in a
    // signed char, from counting as such.
    if (static_cast<unsigned char>(blank_) < ' ')
        blank_ = ' ';

    TCase letterCase = mcNone;
    for (size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        TPosition p;
        switch (c) {
        case '!': leadingBlanks_ = true; continue;
        case '>':
            if (i + 1 < mask.size() && mask[i + 1] == '<') {
                letterCase = mcNone;
                ++i;
            } else {
                letterCase = mcUpper;
            }
            continue;
        case '<': letterCase = mcLower; continue;
        case '\\':
            // A backslash that ends the mask has nothing to escape and adds no position.
            if (i + 1 >= mask.size())
                continue;
            p.Char = mask[++i];
            break;
        case '_': p.Char = ' '; break;
        // The separator is read once, while parsing; a later change of FormatSettings does not
        // reach a mask already built.
        case '/': p.Char = FormatSettings.DateSeparator; break;
        case ':': p.Char = FormatSettings.TimeSeparator; break;
        default:
            if (IsInputChar(c)) {
                p.Kind = mkInput;
                p.Case = letterCase;
            }
            p.Char = c;
            break;
        }
        // Only cases left by break arrive here. The markers use continue: they change state for
        // what follows and take up no position in the text.
        positions_.push_back(p);
    }
}

char TEditMask::Accept(int Index, char C) const
{
    if (Index < 0 || Index >= Length())
        return 0;
    const TPosition &p = positions_[size_t(Index)];
    if (p.Kind != mkInput)
        return 0;
    bool ok = false;
    switch (p.Char) {
    // The system's character tables decide, so accented letters of the ANSI code page count too,
    // unlike IsDigit, which takes only "0" to "9".
    case 'L': case 'l': ok = IsCharAlphaA(C) != FALSE; break;
    case 'A': case 'a': ok = IsCharAlphaNumericA(C) != FALSE; break;
    case 'C': case 'c': ok = static_cast<unsigned char>(C) >= ' '; break;
    case '0': case '9': ok = IsDigit(C); break;
    case '#': ok = IsDigit(C) || C == '+' || C == '-'; break;
    default: break;
    }
    if (!ok)
        return 0;
    char buffer[2] = {C, 0};
    if (p.Case == mcUpper)
        CharUpperBuffA(buffer, 1);
    else if (p.Case == mcLower)
        CharLowerBuffA(buffer, 1);
    return buffer[0];
}

String TEditMask::EmptyText() const
{
    String text;
    for (const TPosition &p : positions_)
        text += p.Kind == mkInput ? blank_ : p.Char;
    return text;
}

String TEditMask::Apply(const String &Text) const
{
    // With the mask "00-00", both "1234" and "12-34" give "12-34": the literal is passed over in
    // Text only where it is there. A refused character still uses up its position, so "1x34" gives
    // "1 -34".
    String result = EmptyText();
    size_t j = 0;
    for (int i = 0; i < Length() && j < Text.size(); ++i) {
        const TPosition &p = positions_[size_t(i)];
        if (p.Kind == mkLiteral) {
            if (Text[j] == p.Char)
                ++j;
            continue;
        }
        const char c = Text[j++];
        // A space means an empty position even when the mask shows another blank.
        if (c == blank_ || c == ' ')
            continue;
        if (const char accepted = Accept(i, c))
            result[size_t(i)] = accepted;
    }
    return result;
}

int TEditMask::FirstInvalid(const String &EditText) const
{
    for (int i = 0; i < Length(); ++i) {
        const TPosition &p = positions_[size_t(i)];
        if (!p.Required())
            continue;
        // Positions past the end of a short text count as blank. The blank is tested apart from
        // Accept, since a "C" position would accept a space.
        const char c = size_t(i) < EditText.size() ? EditText[size_t(i)] : blank_;
        if (c == blank_ || Accept(i, c) == 0)
            return i;
    }
    return -1;
}

int TEditMask::NextInput(int Index) const
{
    for (int i = std::max(Index, 0); i < Length(); ++i)
        if (positions_[size_t(i)].Kind == mkInput)
            return i;
    return -1;
}

int TEditMask::PreviousInput(int Index) const
{
    // Index itself is left out, and Index may be Length(): a caret behind the last character finds
    // the last input position.
    for (int i = std::min(Index, Length()) - 1; i >= 0; --i)
        if (positions_[size_t(i)].Kind == mkInput)
            return i;
    return -1;
}

// ---- TCustomMaskEdit -------------------------------------------------------------------------

TCustomMaskEdit::TCustomMaskEdit(TComponent *AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::SetEditMask(const String &Value)
{
    if (Value == editMask_)
        return;
    // The text is read before the mask is replaced and fitted afterwards, when mask_ is already
    // the new one.
    const String text = Text();
    editMask_ = Value;
    mask_ = TEditMask(Value);
    if (IsMasked())
        SetText(mask_.Apply(text));
}

void TCustomMaskEdit::SelRange(int &Start, int &End)
{
    // Both ends are cut to the mask's length, so callers can index Positions() from Start up to
    // End without a further check.
    Start = std::clamp(SelStart(), 0, mask_.Length());
    End = std::clamp(Start + SelLength(), Start, mask_.Length());
}

void TCustomMaskEdit::SetMaskedText(const String &Value, int Caret)
{
    SetText(Value);
    // Setting the text of an edit control resets its caret and its modified flag, so both are set
    // after SetText.
    if (HandleAllocated())
        SendMessageA(WindowHandle(), EM_SETSEL, static_cast<WPARAM>(Caret), static_cast<LPARAM>(Caret));
    SetModified(true);
}

bool TCustomMaskEdit::TypeChar(char C)
{
    int start = 0, end = 0;
    SelRange(start, end);
    // A caret on a literal moves on to the next input: in "00-00", typing at 2 fills 3 and leaves
    // the caret at 4.
    const int at = mask_.NextInput(start);
    const char accepted = at >= 0 ? mask_.Accept(at, C) : 0;
    // Refusal is settled before anything is changed, so the text and the selection stay as they
    // were.
    if (!accepted) {
        Beep();
        return false;
    }
    String text = mask_.Apply(Text());
    // The selected inputs are emptied before the new character goes in, since its position may lie
    // among them. With all of "12-34" selected, typing 7 leaves "7 -  " and the caret at 1.
    for (int i = start; i < end; ++i)
        if (mask_.Positions()[size_t(i)].Kind == TEditMask::mkInput)
            text[size_t(i)] = mask_.Blank();
    text[size_t(at)] = accepted;
    const int next = mask_.NextInput(at + 1);
    SetMaskedText(text, next >= 0 ? next : mask_.Length());
    return true;
}

void TCustomMaskEdit::ClearInputs(bool Back)
{
    int start = 0, end = 0;
    SelRange(start, end);
    // Without a selection one input position is cleared, and literals are stepped over: in "00-00"
    // with the caret at 3, Back clears position 1 and the caret goes there.
    if (end == start) {
        const int at = Back ? mask_.PreviousInput(start) : mask_.NextInput(start);
        // Nothing to clear on that side: the text and the modified flag stay untouched.
        if (at < 0)
            return;
        start = at;
        end = at + 1;
    }
    String text = mask_.Apply(Text());
    for (int i = start; i < end; ++i)
        if (mask_.Positions()[size_t(i)].Kind == TEditMask::mkInput)
            text[size_t(i)] = mask_.Blank();
    SetMaskedText(text, start);
}

void TCustomMaskEdit::Paste()
{
    String clip;
    if (OpenClipboard(HandleAllocated() ? WindowHandle() : nullptr)) {
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            if (const char *p = static_cast<const char *>(GlobalLock(data))) {
                // The clipboard's block may be longer than its text, never shorter.
                clip.assign(p, strnlen(p, GlobalSize(data)));
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    // Each character is typed like a key, the first one over the selection. A control character,
    // such as a line break, or a refused one ends the paste; what was taken before it stays.
    for (char c : clip) {
        if (static_cast<unsigned char>(c) < ' ')
            break;
        if (!TypeChar(c))
            break;
    }
}

void TCustomMaskEdit::KeyDown(Word &Key, TShiftState Shift)
{
    TCustomEdit::KeyDown(Key, Shift);
    // The base class goes first, and a Key it has set to 0 is taken as handled.
    if (!IsMasked() || Key == 0)
        return;
    // Escape is used up only when there is a change to take back; otherwise the key goes on.
    if (Key == VK_ESCAPE && Modified()) {
        Reset();
        Key = 0;
    } else if (Key == VK_DELETE && !ReadOnly()) {
        if (Shift.Contains(ssShift))
            CopyToClipboard();
        ClearInputs(false);
        Key = 0;
    }
}

void TCustomMaskEdit::KeyPress(char &Key)
{
    TCustomEdit::KeyPress(Key);
    if (!IsMasked() || Key == 0 || ReadOnly())
        return;
    switch (Key) {
    case VK_BACK: ClearInputs(true); break;
    case 0x16: Paste(); break; // Ctrl+V
    case 0x18: // Ctrl+X
        CopyToClipboard();
        ClearInputs(false);
        break;
    default:
        if (static_cast<unsigned char>(Key) < ' ')
            return; // Ctrl+C, Tab, Enter and the like go on
        TypeChar(Key);
        break;
    }
    // Clearing the key keeps the edit control from inserting the character itself, past the mask.
    Key = 0;
}

void TCustomMaskEdit::Reset()
{
    SetText(textOnEnter_);
    // With the flag cleared, CMExit lets the user leave without a check.
    SetModified(false);
    SelectAll();
}

void TCustomMaskEdit::ValidateEdit()
{
    if (!IsMasked())
        return;
    const int bad = mask_.FirstInvalid(Text());
    if (bad < 0)
        return;
    // Focus and caret are set before the throw, as nothing after it runs.
    if (CanFocus() && !Focused())
        SetFocus();
    if (HandleAllocated())
        SendMessageA(WindowHandle(), EM_SETSEL, static_cast<WPARAM>(bad), static_cast<LPARAM>(bad));
    throw EDBEditError("Invalid input value.  Use escape key to abandon changes");
}

void TCustomMaskEdit::CMEnter(TMessage &Message)
{
    // The focus that comes back after a failed check keeps the text to go back to.
    if (!Modified())
        textOnEnter_ = Text();
    TCustomEdit::CMEnter(Message);
}

void TCustomMaskEdit::CMExit(TMessage &Message)
{
    // Text the user has not modified is not checked, so an incomplete field can be passed through.
    // When the check throws, the base class does not see the exit.
    if (IsMasked() && Modified())
        ValidateEdit();
    TCustomEdit::CMExit(Message);
}

void TCustomMaskEdit::Dispatch(TMessage &Message)
{
    if (!IsMasked()) {
        TCustomEdit::Dispatch(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_SETTEXT: {
        // Whatever text arrives is fitted to the mask first.
        const char *given = reinterpret_cast<const char *>(Message.LParam);
        const String fitted = mask_.Apply(given ? given : "");
        // The message points into fitted, which must live until the base class returns; the
        // sender's pointer is put back before fitted goes away.
        Message.LParam = reinterpret_cast<LPARAM>(fitted.c_str());
        TCustomEdit::Dispatch(Message);
        Message.LParam = reinterpret_cast<LPARAM>(given);
        break;
    }
    case WM_PASTE:
        // Paste, cut and clear do not reach the base class here, because the control's own
        // handling would shift characters across the literals.
        if (!ReadOnly())
            Paste();
        break;
    case WM_CUT:
        // Copying changes nothing, so a read-only edit still does that half of a cut.
        CopyToClipboard();
        if (!ReadOnly())
            ClearInputs(false);
        break;
    case WM_CLEAR:
        if (!ReadOnly())
            ClearInputs(false);
        break;
    default: TCustomEdit::Dispatch(Message); break;
    }
}

// ---- Published properties ---------------------------------------------------------------

namespace {
// The registration runs as these constants are initialised. TMaskEdit names TCustomMaskEdit as its
// base and adds no property of its own.
const auto registeredCustomMaskEdit = RegisterClassInfo<TCustomMaskEdit, TCustomEdit>("TCustomMaskEdit")
    .String("EditMask", &TCustomMaskEdit::EditMask, &TCustomMaskEdit::SetEditMask);
const auto registeredMaskEdit = RegisterClassInfo<TMaskEdit, TCustomMaskEdit>("TMaskEdit");
} // namespace
