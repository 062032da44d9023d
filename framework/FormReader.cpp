#include "FormReader.h"
#include <windows.h>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>

namespace {

// A reading error that already names the form, component, property and line.
class EFormReadError : public EReadError {
public:
    using EReadError::EReadError;
};

bool SameName(const String &a, const String &b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

String Upper(String s)
{
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool IsIdentStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::vector<TFindGlobalComponent> &GlobalFinders()
{
    static std::vector<TFindGlobalComponent> procs;
    return procs;
}

std::vector<TLoadedBracket> &LoadedBrackets()
{
    static std::vector<TLoadedBracket> procs;
    return procs;
}

// The components read so far, forgotten as soon as one of them is destroyed
// (a Loaded that frees another component must not leave a dangling entry).
class TLoadedList : public TComponent {
public:
    TLoadedList() : TComponent(nullptr) {}
    ~TLoadedList() override
    {
        for (TComponent *c : items)
            if (c)
                c->RemoveFreeNotification(this);
    }
    void Add(TComponent *c)
    {
        if (std::find(items.begin(), items.end(), c) != items.end())
            return;
        items.push_back(c);
        c->FreeNotification(this);
    }
    std::vector<TComponent *> items;

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove)
            std::replace(items.begin(), items.end(), AComponent, static_cast<TComponent *>(nullptr));
    }
};

enum class TokKind { End, Ident, Int, Float, Str, Bin, Sym };

struct Token {
    TokKind kind = TokKind::End;
    String text; // identifier, string value or binary bytes
    std::int64_t i = 0;
    double f = 0;
    char sym = 0;
    int line = 1;
};

} // namespace

// ---- The reading ------------------------------------------------------------------

struct TReader::Impl {
    TReader *reader = nullptr;
    TComponent *root = nullptr;
    const TClassInfo *rootInfo = nullptr;
    TComponent *parent = nullptr;
    TLoadedList loaded;

    struct Fixup {
        TObject *instance;
        const TPropInfo *prop;
        String ref;
        String component;
        String property;
        int line;
    };
    std::vector<Fixup> fixups;

    // Lexer state of the text being read.
    String text;
    size_t pos = 0;
    int line = 1;
    Token tok;

    // What messages name.
    String formName;
    String component;
    String property;

    [[noreturn]] void Fail(const String &Message, int AtLine) const
    {
        String where = "Error reading form " + formName + " (" + root->ClassName() + ")";
        where += ", line " + std::to_string(AtLine);
        if (!component.empty())
            where += ", component " + component;
        if (!property.empty())
            where += ", property " + property;
        throw EFormReadError(where + ": " + Message);
    }
    [[noreturn]] void Fail(const String &Message) const { Fail(Message, tok.line); }

    // Runs Fn; an exception of the framework raised by a setter, a constructor
    // or a stream becomes a reading error with the current context.
    template <typename F> auto Guard(int AtLine, F Fn) -> decltype(Fn())
    {
        try {
            return Fn();
        } catch (const EFormReadError &) {
            throw;
        } catch (const Exception &e) {
            Fail(e.Message(), AtLine);
        }
    }

    // ---- Lexer ----

    void Start(const String &Text)
    {
        text = Text;
        pos = 0;
        line = 1;
        // A byte order mark that an editor may have put in front is not text.
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            pos = 3;
        Next();
    }

    char At(size_t p) const { return p < text.size() ? text[p] : '\0'; }

    void Next()
    {
        for (;;) {
            if (pos >= text.size())
                break;
            const char c = text[pos];
            if (c == '\n')
                ++line;
            else if (!(c == ' ' || c == '\t' || c == '\r'))
                break;
            ++pos;
        }
        tok = Token();
        tok.line = line;
        if (pos >= text.size())
            return;
        const char c = text[pos];
        if (IsIdentStart(c)) {
            const size_t start = pos;
            while (pos < text.size() && IsIdentChar(text[pos]))
                ++pos;
            tok.kind = TokKind::Ident;
            tok.text = text.substr(start, pos - start);
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' ||
                   (c == '-' && (std::isdigit(static_cast<unsigned char>(At(pos + 1))) || At(pos + 1) == '$'))) {
            LexNumber();
        } else if (c == '\'' || c == '#') {
            LexString();
        } else if (c == '{') {
            LexBinary();
        } else if (std::strchr("=:.,[]()<>+", c)) {
            tok.kind = TokKind::Sym;
            tok.sym = c;
            ++pos;
        } else {
            const auto code = static_cast<unsigned char>(c);
            Fail("Invalid character " + (code >= 32 && code < 127 ? "'" + String(1, c) + "'"
                                                                   : "#" + std::to_string(code)),
                 line);
        }
    }

    void LexNumber()
    {
        const size_t start = pos;
        bool negative = false;
        if (text[pos] == '-') {
            negative = true;
            ++pos;
        }
        if (At(pos) == '$') {
            const size_t digits = ++pos;
            while (HexValue(At(pos)) >= 0)
                ++pos;
            std::uint64_t v = 0;
            const auto r = std::from_chars(text.data() + digits, text.data() + pos, v, 16);
            const std::uint64_t limit =
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
            if (pos == digits || r.ec != std::errc() || v > limit)
                Fail("Invalid integer " + text.substr(start, pos - start), line);
            tok.kind = TokKind::Int;
            tok.i = negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
        } else {
            auto digit = [&](size_t p) { return std::isdigit(static_cast<unsigned char>(At(p))) != 0; };
            while (digit(pos))
                ++pos;
            bool isFloat = false;
            if (At(pos) == '.' && digit(pos + 1)) {
                isFloat = true;
                ++pos;
                while (digit(pos))
                    ++pos;
            }
            if ((At(pos) == 'e' || At(pos) == 'E') &&
                (digit(pos + 1) || ((At(pos + 1) == '+' || At(pos + 1) == '-') && digit(pos + 2)))) {
                isFloat = true;
                pos += 2;
                while (digit(pos))
                    ++pos;
            }
            const char *first = text.data() + start;
            const char *last = text.data() + pos;
            if (isFloat) {
                const auto r = std::from_chars(first, last, tok.f);
                if (r.ec != std::errc() || r.ptr != last)
                    Fail("Invalid number " + text.substr(start, pos - start), line);
                tok.kind = TokKind::Float;
            } else {
                const auto r = std::from_chars(first, last, tok.i);
                if (r.ec != std::errc() || r.ptr != last)
                    Fail("Invalid integer " + text.substr(start, pos - start), line);
                tok.kind = TokKind::Int;
            }
        }
        if (IsIdentChar(At(pos)) || At(pos) == '.')
            Fail("Invalid number " + text.substr(start, pos + 1 - start), line);
    }

    // Quoted parts and #nn character codes glued together make one string.
    void LexString()
    {
        String value;
        for (;;) {
            if (At(pos) == '\'') {
                ++pos;
                for (;;) {
                    if (pos >= text.size() || text[pos] == '\n' || text[pos] == '\r')
                        Fail("Unterminated string", line);
                    if (text[pos] == '\'') {
                        if (At(pos + 1) == '\'') {
                            value += '\'';
                            pos += 2;
                            continue;
                        }
                        ++pos;
                        break;
                    }
                    value += text[pos++];
                }
            } else if (At(pos) == '#') {
                const size_t start = ++pos;
                unsigned code = 0;
                std::from_chars_result r{};
                if (At(pos) == '$') {
                    ++pos;
                    while (HexValue(At(pos)) >= 0)
                        ++pos;
                    r = std::from_chars(text.data() + start + 1, text.data() + pos, code, 16);
                } else {
                    while (std::isdigit(static_cast<unsigned char>(At(pos))))
                        ++pos;
                    r = std::from_chars(text.data() + start, text.data() + pos, code);
                }
                if (r.ec != std::errc() || r.ptr != text.data() + pos || code > 255)
                    Fail("Invalid character code #" + text.substr(start, pos - start), line);
                value += static_cast<char>(static_cast<unsigned char>(code));
            } else {
                break;
            }
        }
        tok.kind = TokKind::Str;
        tok.text = std::move(value);
    }

    // { hex digits }, blanks and line breaks anywhere between the digits.
    void LexBinary()
    {
        const int startLine = line;
        ++pos;
        String bytes;
        int high = -1;
        for (;;) {
            if (pos >= text.size())
                Fail("Unterminated binary value", startLine);
            const char c = text[pos++];
            if (c == '}')
                break;
            if (c == '\n')
                ++line;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                continue;
            const int v = HexValue(c);
            if (v < 0)
                Fail("Invalid binary value", line);
            if (high < 0) {
                high = v;
            } else {
                bytes += static_cast<char>(high * 16 + v);
                high = -1;
            }
        }
        if (high >= 0)
            Fail("Invalid binary value: odd number of hex digits", startLine);
        tok.kind = TokKind::Bin;
        tok.line = startLine;
        tok.text = std::move(bytes);
    }

    // ---- Parser helpers ----

    bool IsIdent(const char *Word) const { return tok.kind == TokKind::Ident && SameName(tok.text, Word); }
    bool IsSym(char c) const { return tok.kind == TokKind::Sym && tok.sym == c; }
    bool AtObject() const { return IsIdent("object") || IsIdent("inherited") || IsIdent("inline"); }

    String Describe() const
    {
        switch (tok.kind) {
        case TokKind::End: return "end of file";
        case TokKind::Ident: return "'" + tok.text + "'";
        case TokKind::Int: return "integer " + std::to_string(tok.i);
        case TokKind::Float: return "number";
        case TokKind::Str: return "string";
        case TokKind::Bin: return "binary value";
        case TokKind::Sym: return "'" + String(1, tok.sym) + "'";
        }
        return String();
    }

    void ExpectSym(char c)
    {
        if (!IsSym(c))
            Fail("'" + String(1, c) + "' expected but " + Describe() + " found");
        Next();
    }

    String ExpectIdent(const char *What)
    {
        if (tok.kind != TokKind::Ident)
            Fail(String(What) + " expected but " + Describe() + " found");
        String s = tok.text;
        Next();
        return s;
    }

    // 'one' + 'two' across lines.
    String ReadString()
    {
        String s = tok.text;
        Next();
        while (IsSym('+')) {
            Next();
            if (tok.kind != TokKind::Str)
                Fail("String expected after '+' but " + Describe() + " found");
            s += tok.text;
            Next();
        }
        return s;
    }

    String ReadDottedIdent()
    {
        String s = tok.text;
        Next();
        while (IsSym('.')) {
            Next();
            s += "." + ExpectIdent("Identifier");
        }
        return s;
    }

    // ---- Components ----

    void Track(TComponent *c)
    {
        c->SetLoading(true);
        c->SetReading(true);
        loaded.Add(c);
    }

    void ReadHeader(String &Name, String &ClassName)
    {
        const String first = ExpectIdent("Component name");
        if (IsSym(':')) {
            Next();
            Name = first;
            ClassName = ExpectIdent("Class name");
        } else {
            Name.clear();
            ClassName = first;
        }
    }

    bool ClassMatches(TComponent *c, const String &ClassName) const
    {
        if (SameName(c->ClassName(), ClassName))
            return true;
        const TClassInfo *info = ClassInfoOf(c);
        return info && info->InheritsFrom(ClassName);
    }

    void ReadRootText(const String &Text)
    {
        Start(Text);
        if (!AtObject())
            Fail("'object' expected but " + Describe() + " found");
        Next();
        String name, cls;
        const int headerLine = tok.line;
        ReadHeader(name, cls);
        if (formName.empty())
            formName = name.empty() ? cls : name;
        component = formName;
        property.clear();
        if (!ClassMatches(root, cls))
            Fail("The form is a " + root->ClassName() + ", not a " + cls, headerLine);
        if (!name.empty() && !SameName(root->Name(), name))
            Guard(headerLine, [&] { root->SetName(UniqueRootName(name)); });
        parent = nullptr;
        root->ReadState(reader);
        if (tok.kind != TokKind::End)
            Fail("End of file expected but " + Describe() + " found");
    }

    // A second instance of a form under the same owner takes Name_1, Name_2...
    String UniqueRootName(const String &Name) const
    {
        TComponent *owner = root->Owner();
        String candidate = Name;
        for (int n = 1; owner; ++n) {
            TComponent *other = owner->FindComponent(candidate);
            if (!other || other == root)
                break;
            candidate = Name + "_" + std::to_string(n);
        }
        return candidate;
    }

    void ReadData(TComponent *Instance)
    {
        const String savedComponent = component;
        TComponent *savedParent = parent;
        while (tok.kind == TokKind::Ident && !AtObject() && !IsIdent("end"))
            ReadProperty(Instance, String());
        parent = Instance->GetChildParent();
        while (AtObject())
            ReadComponent();
        parent = savedParent;
        component = savedComponent;
        property.clear();
        if (!IsIdent("end"))
            Fail("'end' expected but " + Describe() + " found");
        Next();
    }

    // Components (and collections) nested deeper than this are refused: each
    // level costs stack here and in every walk of a control tree after it.
    static constexpr int MaxNesting = 64;
    int nesting = 0;

    // Counts one level of nesting for the life of a reading step.
    class TNestingLevel {
    public:
        TNestingLevel(Impl &R, int AtLine) : r_(R)
        {
            if (++r_.nesting > MaxNesting) {
                --r_.nesting;
                r_.Fail("Components nested more than " + std::to_string(MaxNesting) + " deep", AtLine);
            }
        }
        ~TNestingLevel() { --r_.nesting; }
        TNestingLevel(const TNestingLevel &) = delete;
        TNestingLevel &operator=(const TNestingLevel &) = delete;

    private:
        Impl &r_;
    };

    void ReadComponent()
    {
        const int headerLine = tok.line;
        const TNestingLevel level(*this, headerLine);
        const bool inherited = IsIdent("inherited");
        Next();
        String name, cls;
        ReadHeader(name, cls);
        component = name.empty() ? cls : name;
        property.clear();

        TComponent *c = nullptr;
        if (inherited && !name.empty()) {
            c = root->FindComponent(name);
            if (c && !ClassMatches(c, cls))
                Fail("The inherited component is a " + c->ClassName() + ", not a " + cls, headerLine);
            if (c)
                Track(c);
        }
        if (!c) {
            const TClassInfo *info = GetClass(cls);
            if (!info)
                Fail("Class " + cls + " not found", headerLine);
            if (!info->IsComponent())
                Fail("Class " + cls + " is not a component class", headerLine);
            if (!info->CanCreate())
                Fail("Class " + cls + " cannot be created", headerLine);
            c = Guard(headerLine, [&] { return dynamic_cast<TComponent *>(info->Create(root)); });
            Track(c);
            Guard(headerLine, [&] { c->SetName(name); });
            if (!name.empty() && rootInfo) {
                const TFieldInfo *field = rootInfo->FindField(name);
                if (field && !field->Assign(root, c))
                    Fail("The form's field " + name + " does not hold a " + cls, headerLine);
            }
        }
        if (c->HasParent())
            Guard(headerLine, [&] { c->SetParentComponent(parent); });
        c->ReadState(reader);
    }

    // ---- Properties ----

    const TPropInfo *FindProp(TObject *Instance, const String &Name, int AtLine)
    {
        const TClassInfo *info = ClassInfoOf(Instance);
        if (!info)
            Fail("Class " + Instance->ClassName() + " has no published properties", AtLine);
        const TPropInfo *p = info->FindProp(Name);
        if (!p)
            Fail("Property " + Name + " does not exist", AtLine);
        return p;
    }

    // Path = value, where the path may reach into nested objects (Font.Name).
    void ReadProperty(TObject *Instance, const String &Prefix)
    {
        const int propLine = tok.line;
        std::vector<String> segments{ExpectIdent("Property name")};
        String path = segments.back();
        while (IsSym('.')) {
            Next();
            segments.push_back(ExpectIdent("Property name"));
            path += "." + segments.back();
        }
        const String savedProperty = property;
        property = Prefix + path;
        ExpectSym('=');
        TObject *target = Instance;
        for (size_t i = 0; i + 1 < segments.size(); ++i) {
            const TPropInfo *p = FindProp(target, segments[i], propLine);
            if (p->Kind() != tkClass)
                Fail("Property " + segments[i] + " is not an object", propLine);
            TObject *next = Guard(propLine, [&] { return p->GetObject(target); });
            if (!next)
                Fail("Property " + segments[i] + " is nil", propLine);
            target = next;
        }
        const TPropInfo *p = FindProp(target, segments.back(), propLine);
        ReadValue(target, p, propLine);
        property = savedProperty;
    }

    static String KindText(const TPropInfo *p)
    {
        switch (p->Kind()) {
        case tkInteger: case tkInt64: return "an integer property";
        case tkChar: return "a character property";
        case tkEnumeration: return "an enumeration property of " + p->EnumInfo()->Name();
        case tkFloat: return "a float property";
        case tkString: return "a string property";
        case tkSet: return "a set property of " + p->EnumInfo()->Name();
        case tkClass: return "an object property";
        case tkMethod: return "an event property";
        case tkBinary: return "a binary property";
        case tkStrings: return "a string list property";
        case tkUnknown: break;
        }
        return "a property";
    }

    [[noreturn]] void WrongKind(const TPropInfo *p, const String &What, int AtLine)
    {
        Fail("Invalid property value: " + What + " for " + KindText(p), AtLine);
    }

    void ReadValue(TObject *Target, const TPropInfo *p, int AtLine)
    {
        const TTypeKind kind = p->Kind();
        switch (tok.kind) {
        case TokKind::Int: {
            const std::int64_t v = tok.i;
            Next();
            if (kind == tkInteger || kind == tkInt64)
                Guard(AtLine, [&] { p->SetOrd(Target, v); });
            else if (kind == tkFloat)
                Guard(AtLine, [&] { p->SetFloat(Target, static_cast<double>(v)); });
            else
                WrongKind(p, "an integer", AtLine);
            return;
        }
        case TokKind::Float: {
            const double v = tok.f;
            Next();
            if (kind != tkFloat)
                WrongKind(p, "a float", AtLine);
            Guard(AtLine, [&] { p->SetFloat(Target, v); });
            return;
        }
        case TokKind::Str: {
            const String s = ReadString();
            if (kind == tkString) {
                Guard(AtLine, [&] { p->SetStr(Target, s); });
            } else if (kind == tkChar) {
                if (s.size() != 1)
                    Fail("Invalid property value: a character property takes one character", AtLine);
                Guard(AtLine, [&] { p->SetOrd(Target, static_cast<unsigned char>(s[0])); });
            } else {
                WrongKind(p, "a string", AtLine);
            }
            return;
        }
        case TokKind::Bin: {
            const String bytes = std::move(tok.text);
            Next();
            if (kind != tkBinary)
                WrongKind(p, "a binary value", AtLine);
            Guard(AtLine, [&] {
                TMemoryStream data;
                if (!bytes.empty())
                    data.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
                data.SetPosition(0);
                p->ReadBinary(Target, &data);
            });
            return;
        }
        case TokKind::Ident:
            ReadIdentValue(Target, p, AtLine);
            return;
        case TokKind::Sym:
            if (tok.sym == '[' && kind == tkSet)
                return ReadSet(Target, p, AtLine);
            if (tok.sym == '(' && kind == tkStrings)
                return ReadStringList(Target, p, AtLine);
            if (tok.sym == '<' && kind == tkClass)
                return ReadCollection(Target, p, AtLine);
            if (tok.sym == '[' || tok.sym == '(' || tok.sym == '<')
                WrongKind(p, tok.sym == '[' ? "a set" : tok.sym == '(' ? "a list" : "a collection", AtLine);
            break;
        case TokKind::End:
            break;
        }
        Fail("Invalid property value: " + Describe(), AtLine);
    }

    void ReadIdentValue(TObject *Target, const TPropInfo *p, int AtLine)
    {
        const String id = ReadDottedIdent();
        const bool isNil = SameName(id, "nil");
        switch (p->Kind()) {
        case tkEnumeration: {
            const int v = p->EnumInfo()->ValueOf(id);
            if (v < 0)
                Fail("Invalid property value " + id + " for " + KindText(p), AtLine);
            Guard(AtLine, [&] { p->SetOrd(Target, v); });
            return;
        }
        case tkInteger: case tkInt64: {
            std::int64_t v = 0;
            if (!p->Idents() || !p->Idents()->IdentToInt(id, v))
                Fail("Invalid property value " + id + " for " + KindText(p), AtLine);
            Guard(AtLine, [&] { p->SetOrd(Target, v); });
            return;
        }
        case tkClass:
            if (p->ReadOnly())
                Fail("Property " + p->Name() + " is read-only", AtLine);
            if (isNil)
                Guard(AtLine, [&] { p->SetObject(Target, nullptr); });
            else
                fixups.push_back({Target, p, id, component, property, AtLine});
            return;
        case tkMethod: {
            if (isNil) {
                Guard(AtLine, [&] { p->SetMethod(Target, TMethod()); });
                return;
            }
            const TMethodInfo *m = rootInfo ? rootInfo->FindMethod(id) : nullptr;
            if (!m)
                Fail("Method " + id + " not found in " + root->ClassName(), AtLine);
            if (m->EventType() != *p->EventType())
                Fail("Handler " + id + " is a " + TypeDisplayName(m->EventType()) + " but " + p->Name() +
                         " is a " + TypeDisplayName(*p->EventType()),
                     AtLine);
            Guard(AtLine, [&] { p->SetMethod(Target, m->Bind(root)); });
            return;
        }
        default:
            WrongKind(p, "the identifier " + id, AtLine);
        }
    }

    void ReadSet(TObject *Target, const TPropInfo *p, int AtLine)
    {
        Next();
        std::uint64_t bits = 0;
        if (!IsSym(']')) {
            for (;;) {
                const String element = ExpectIdent("Set element");
                const int v = p->EnumInfo()->ValueOf(element);
                if (v < 0 || v >= 64)
                    Fail("Invalid set element " + element + " for " + KindText(p), AtLine);
                bits |= std::uint64_t(1) << v;
                if (!IsSym(','))
                    break;
                Next();
            }
        }
        ExpectSym(']');
        Guard(AtLine, [&] { p->SetOrd(Target, static_cast<std::int64_t>(bits)); });
    }

    void ReadStringList(TObject *Target, const TPropInfo *p, int AtLine)
    {
        Next();
        std::vector<String> lines;
        while (!IsSym(')')) {
            if (tok.kind != TokKind::Str)
                Fail("String expected in a string list but " + Describe() + " found");
            lines.push_back(ReadString());
        }
        Next();
        Guard(AtLine, [&] { p->SetStrings(Target, lines); });
    }

    void ReadCollection(TObject *Target, const TPropInfo *p, int AtLine)
    {
        const TNestingLevel level(*this, AtLine);
        auto *collection = dynamic_cast<TCollection *>(Guard(AtLine, [&] { return p->GetObject(Target); }));
        if (!collection)
            WrongKind(p, "a collection", AtLine);
        Next();
        const String base = property;
        collection->BeginUpdate();
        try {
            if (!IsSym('>')) {
                // Items read earlier into this collection go away: so do the
                // references waiting to be stored in them.
                std::erase_if(fixups, [&](const Fixup &f) {
                    auto *item = dynamic_cast<TCollectionItem *>(f.instance);
                    return item && item->Collection() == collection;
                });
                Guard(AtLine, [&] { collection->Clear(); });
            }
            for (int index = 0; !IsSym('>'); ++index) {
                if (!IsIdent("item"))
                    Fail("'item' expected but " + Describe() + " found");
                const int itemLine = tok.line;
                Next();
                const String prefix = base + "[" + std::to_string(index) + "].";
                property = prefix;
                property.pop_back();
                TCollectionItem *item = Guard(itemLine, [&] { return collection->Add(); });
                while (!IsIdent("end")) {
                    if (tok.kind != TokKind::Ident)
                        Fail("Property name or 'end' expected but " + Describe() + " found");
                    ReadProperty(item, prefix);
                }
                Next();
            }
            property = base;
            Next();
        } catch (...) {
            collection->EndUpdate();
            throw;
        }
        Guard(AtLine, [&] { collection->EndUpdate(); });
    }

    // ---- References ----

    TComponent *FindReference(const String &Ref) const
    {
        std::vector<String> parts;
        for (size_t start = 0;;) {
            const size_t dot = Ref.find('.', start);
            parts.push_back(Ref.substr(start, dot == String::npos ? String::npos : dot - start));
            if (dot == String::npos)
                break;
            start = dot + 1;
        }
        TComponent *c = SameName(parts[0], root->Name()) ? root : root->FindComponent(parts[0]);
        if (!c && parts.size() > 1)
            for (TFindGlobalComponent find : GlobalFinders())
                if ((c = find(parts[0])) != nullptr)
                    break;
        for (size_t i = 1; c && i < parts.size(); ++i)
            c = c->FindComponent(parts[i]);
        return c;
    }

    void ResolveFixups()
    {
        for (const Fixup &f : fixups) {
            component = f.component;
            property = f.property;
            TComponent *target = FindReference(f.ref);
            if (!target)
                Fail("Component " + f.ref + " not found", f.line);
            Guard(f.line, [&] { f.prop->SetObject(f.instance, target); });
        }
        fixups.clear();
    }

    // ---- The whole form ----

    void ReadRoot(TComponent *Root, const std::vector<String> &Texts)
    {
        root = Root;
        rootInfo = ClassInfoOf(Root);
        formName = Root->Name();
        Track(root);
        try {
            for (const String &t : Texts)
                ReadRootText(t);
            ResolveFixups();
        } catch (...) {
            for (TComponent *c : loaded.items)
                if (c) {
                    c->SetReading(false);
                    c->SetLoading(false);
                }
            throw;
        }
        for (TComponent *c : loaded.items)
            if (c)
                c->SetReading(false);
        Bracket(true);
        // Entries may turn null while this runs: Loaded may free a component.
        for (size_t i = 0; i < loaded.items.size(); ++i) {
            TComponent *c = loaded.items[i];
            if (!c)
                continue;
            try {
                c->Loaded();
            } catch (...) {
                for (size_t j = i; j < loaded.items.size(); ++j)
                    if (loaded.items[j])
                        loaded.items[j]->SetLoading(false);
                try {
                    Bracket(false);
                } catch (...) {
                    // The first failure is the one reported.
                }
                throw;
            }
            if (loaded.items[i])
                loaded.items[i]->SetLoading(false);
        }
        Bracket(false);
    }

    // The registered brackets around the Loaded calls, given the components
    // still alive.
    void Bracket(bool Begin)
    {
        std::vector<TComponent *> alive;
        for (TComponent *c : loaded.items)
            if (c)
                alive.push_back(c);
        for (TLoadedBracket proc : LoadedBrackets())
            proc(alive, Begin);
    }
};

TReader::TReader() : impl_(std::make_unique<Impl>())
{
    impl_->reader = this;
}

TReader::~TReader() = default;

TComponent *TReader::Root() const { return impl_->root; }
TComponent *TReader::Owner() const { return impl_->root; }
TComponent *TReader::Parent() const { return impl_->parent; }

void TReader::ReadData(TComponent *Instance)
{
    impl_->ReadData(Instance);
}

void TReader::ReadRootComponent(TComponent *Root, const std::vector<String> &Texts)
{
    impl_->ReadRoot(Root, Texts);
}

void TComponent::ReadState(TReader *Reader)
{
    Reader->ReadData(this);
}

// ---- Entry points ----------------------------------------------------------------

void ReadComponentText(TComponent *Root, const String &Text)
{
    TReader reader;
    reader.ReadRootComponent(Root, {Text});
}

namespace {
String StreamText(TStream *Stream)
{
    const std::int64_t size = Stream->Size() - Stream->Position();
    String text(static_cast<size_t>(std::max<std::int64_t>(size, 0)), '\0');
    if (!text.empty())
        Stream->ReadBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    return text;
}
} // namespace

void ReadComponentStream(TComponent *Root, TStream *Stream)
{
    ReadComponentText(Root, StreamText(Stream));
}

void ReadComponentRes(const String &ResName, TComponent *Instance)
{
    TResourceStream resource(GetModuleHandleA(nullptr), ResName, RT_RCDATA);
    ReadComponentStream(Instance, &resource);
}

bool InitInheritedComponent(TComponent *Instance, const TClassInfo *RootAncestor)
{
    std::vector<String> names;
    const TClassInfo *info = ClassInfoOf(Instance);
    if (info) {
        for (const TClassInfo *c = info; c && c != RootAncestor; c = c->Parent())
            names.push_back(Upper(c->Name()));
        std::reverse(names.begin(), names.end());
    } else {
        names.push_back(Upper(Instance->ClassName()));
    }
    HMODULE module = GetModuleHandleA(nullptr);
    std::vector<String> texts;
    for (const String &name : names) {
        if (!FindResourceA(module, name.c_str(), RT_RCDATA))
            continue;
        TResourceStream resource(module, name, RT_RCDATA);
        texts.push_back(StreamText(&resource));
    }
    if (texts.empty())
        return false;
    TReader reader;
    reader.ReadRootComponent(Instance, texts);
    return true;
}

void RegisterFindGlobalComponentProc(TFindGlobalComponent Proc)
{
    auto &procs = GlobalFinders();
    if (Proc && std::find(procs.begin(), procs.end(), Proc) == procs.end())
        procs.push_back(Proc);
}

void UnregisterFindGlobalComponentProc(TFindGlobalComponent Proc)
{
    auto &procs = GlobalFinders();
    procs.erase(std::remove(procs.begin(), procs.end(), Proc), procs.end());
}

void RegisterLoadedBracket(TLoadedBracket Proc)
{
    auto &procs = LoadedBrackets();
    if (Proc && std::find(procs.begin(), procs.end(), Proc) == procs.end())
        procs.push_back(Proc);
}

// ---- The writer ----------------------------------------------------------------------

namespace {
class TextWriter {
public:
    explicit TextWriter(TComponent *Root) : root_(Root) {}

    String Write()
    {
        WriteComponent(root_, 0);
        return out_;
    }

private:
    TComponent *root_;
    String out_;

    static String Pad(int Indent) { return String(static_cast<size_t>(Indent), ' '); }

    // The component written inside `Container`: its parent when that is the
    // root or one of the root's components, else the root.
    TComponent *ContainerOf(TComponent *c) const
    {
        TComponent *p = c->HasParent() ? c->GetParentComponent() : nullptr;
        if (p && (p == root_ || p->Owner() == root_))
            return p;
        return root_;
    }

    void WriteComponent(TComponent *c, int Indent)
    {
        out_ += Pad(Indent) + "object ";
        out_ += c->Name().empty() ? c->ClassName() : c->Name() + ": " + c->ClassName();
        out_ += "\n";
        WriteProps(c, Indent + 2, String());
        for (int i = 0; i < root_->ComponentCount(); ++i) {
            TComponent *child = root_->Components(i);
            if (child != c && ContainerOf(child) == c)
                WriteComponent(child, Indent + 2);
        }
        out_ += Pad(Indent) + "end\n";
    }

    String ReferenceName(TComponent *c) const
    {
        if (c == root_ || c->Owner() == root_ || !c->Owner())
            return c->Name();
        return c->Owner()->Name() + "." + c->Name();
    }

    static String Quote(const String &s)
    {
        if (s.empty())
            return "''";
        String out;
        bool inQuotes = false;
        for (char ch : s) {
            const auto u = static_cast<unsigned char>(ch);
            if (u < 32) {
                if (inQuotes)
                    out += '\'';
                inQuotes = false;
                out += "#" + std::to_string(u);
            } else {
                if (!inQuotes)
                    out += '\'';
                inQuotes = true;
                out += ch;
                if (ch == '\'')
                    out += '\'';
            }
        }
        if (inQuotes)
            out += '\'';
        return out;
    }

    static String FloatText(double v)
    {
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof(buffer), v);
        return String(buffer, r.ptr);
    }

    void WriteProps(TObject *Instance, int Indent, const String &Prefix)
    {
        for (const TPropInfo *p : GetPropList(Instance)) {
            if (!IsStoredProp(Instance, p))
                continue;
            const String head = Pad(Indent) + Prefix + p->Name() + " = ";
            switch (p->Kind()) {
            case tkInteger: case tkInt64: {
                const std::int64_t v = p->GetOrd(Instance);
                String ident;
                if (p->Idents() && p->Idents()->IntToIdent(v, ident))
                    out_ += head + ident + "\n";
                else
                    out_ += head + std::to_string(v) + "\n";
                break;
            }
            case tkChar:
                out_ += head + Quote(String(1, static_cast<char>(p->GetOrd(Instance)))) + "\n";
                break;
            case tkEnumeration:
                out_ += head + GetEnumName(p->EnumInfo(), p->GetOrd(Instance)) + "\n";
                break;
            case tkSet: {
                String s = SetToString(p->EnumInfo(), static_cast<std::uint64_t>(p->GetOrd(Instance)), false);
                for (size_t i = 0; (i = s.find(',', i)) != String::npos; i += 2)
                    s.insert(i + 1, " ");
                out_ += head + "[" + s + "]\n";
                break;
            }
            case tkFloat:
                out_ += head + FloatText(p->GetFloat(Instance)) + "\n";
                break;
            case tkString:
                out_ += head + Quote(p->GetStr(Instance)) + "\n";
                break;
            case tkStrings: {
                out_ += head + "(";
                for (const String &line : p->GetStrings(Instance))
                    out_ += "\n" + Pad(Indent + 2) + Quote(line);
                out_ += ")\n";
                break;
            }
            case tkMethod: {
                const String name = MethodName(root_, p->GetMethod(Instance));
                if (!name.empty())
                    out_ += head + name + "\n";
                break;
            }
            case tkBinary: {
                TMemoryStream data;
                p->WriteBinary(Instance, &data);
                const auto *bytes = static_cast<const unsigned char *>(data.Memory());
                const auto size = static_cast<size_t>(data.Size());
                out_ += head + "{";
                static const char digits[] = "0123456789ABCDEF";
                for (size_t i = 0; i < size; ++i) {
                    if (i % 32 == 0)
                        out_ += "\n" + Pad(Indent + 2);
                    out_ += digits[bytes[i] >> 4];
                    out_ += digits[bytes[i] & 15];
                }
                out_ += "}\n";
                break;
            }
            case tkClass: {
                TObject *v = p->GetObject(Instance);
                if (auto *c = dynamic_cast<TComponent *>(v)) {
                    out_ += head + ReferenceName(c) + "\n";
                } else if (auto *collection = dynamic_cast<TCollection *>(v)) {
                    if (collection->Count() == 0)
                        break;
                    out_ += head + "<";
                    for (int i = 0; i < collection->Count(); ++i) {
                        out_ += "\n" + Pad(Indent + 2) + "item\n";
                        WriteProps(collection->Items(i), Indent + 4, String());
                        out_ += Pad(Indent + 2) + "end";
                    }
                    out_ += ">\n";
                } else if (v) {
                    WriteProps(v, Indent, Prefix + p->Name() + ".");
                }
                break;
            }
            case tkUnknown:
                break;
            }
        }
    }
};
} // namespace

String WriteComponentText(TComponent *Root)
{
    return TextWriter(Root).Write();
}
