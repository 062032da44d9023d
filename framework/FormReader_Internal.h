// FormReader: what the files of the reader share: the reading of one form
// (TReader::Impl) with its tokens, and the helpers of its parts.
#pragma once
#include <algorithm>
#include <cctype>
#include <vector>
#include "FormReader.h"

namespace FormReaderInternal {

// A reading error that already names the form, component, property and line.
class EFormReadError : public EReadError {
public:
    using EReadError::EReadError;
};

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

} // namespace FormReaderInternal

using FormReaderInternal::EFormReadError;
using FormReaderInternal::TLoadedList;
using FormReaderInternal::TokKind;
using FormReaderInternal::Token;

// The reading of one form: the text and the lexer's place in it, what
// messages name, the components read and the references left to resolve.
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

    [[noreturn]] void Fail(const String &Message, int AtLine) const;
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

    void Start(const String &Text);

    char At(size_t p) const { return p < text.size() ? text[p] : '\0'; }

    void Next();
    void LexNumber();
    void LexString();
    void LexBinary();

    // ---- Parser helpers ----

    bool IsIdent(const char *Word) const { return tok.kind == TokKind::Ident && SameName(tok.text, Word); }
    bool IsSym(char c) const { return tok.kind == TokKind::Sym && tok.sym == c; }
    bool AtObject() const { return IsIdent("object") || IsIdent("inherited") || IsIdent("inline"); }

    String Describe() const;
    void ExpectSym(char c);
    String ExpectIdent(const char *What);
    String ReadString();
    String ReadDottedIdent();

    // ---- Components ----

    void Track(TComponent *c);
    void ReadHeader(String &Name, String &ClassName);
    bool ClassMatches(TComponent *c, const String &ClassName) const;
    void ReadRootText(const String &Text);
    String UniqueRootName(const String &Name) const;
    void ReadData(TComponent *Instance);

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

    void ReadComponent();

    // ---- Properties ----

    const TPropInfo *FindProp(TObject *Instance, const String &Name, int AtLine);
    void ReadProperty(TObject *Instance, const String &Prefix);
    static String KindText(const TPropInfo *p);
    [[noreturn]] void WrongKind(const TPropInfo *p, const String &What, int AtLine);
    void ReadValue(TObject *Target, const TPropInfo *p, int AtLine);
    void ReadIdentValue(TObject *Target, const TPropInfo *p, int AtLine);
    void ReadSet(TObject *Target, const TPropInfo *p, int AtLine);
    void ReadStringList(TObject *Target, const TPropInfo *p, int AtLine);
    void ReadCollection(TObject *Target, const TPropInfo *p, int AtLine);

    // ---- References ----

    TComponent *FindReference(const String &Ref) const;
    void ResolveFixups();

    // ---- The whole form ----

    void ReadRoot(TComponent *Root, const std::vector<String> &Texts);
    void Bracket(bool Begin);
};
