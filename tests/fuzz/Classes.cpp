// The registered classes as the harness makes them: the catalogue of the
// component classes a form description can name, the integer properties the
// sweep sets at the limits, and the form descriptions of both kinds: forms of
// a few registered components with values of every kind (Classes), and one
// component with one integer property at one value after another (Sweep).
// Every form carries a skin provider and a hint manager.
#include "Fuzz.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "Classes.h"
#include "TypInfo.h"

namespace fuzz {

namespace {

// Classes that are no part of a form's contents: forms themselves (the root
// of a description), and the skin manager, of which the program has one (a
// second one would take over the skin of the whole run).
bool Catalogued(const TClassInfo *C)
{
    return C->IsComponent() && C->CanCreate() && !C->InheritsFrom("TCustomForm") &&
           !C->InheritsFrom("TsSkinManager");
}

// The object property P of Object holds (nullptr where reading it fails).
TObject *ObjectOf(const TPropInfo *P, TObject *Object)
{
    try {
        return P->GetObject(Object);
    } catch (const Exception &) {
        return nullptr;
    }
}

// A new item of Collection (nullptr where the collection refuses one).
TCollectionItem *NewItem(TCollection *Collection)
{
    try {
        return Collection->Add();
    } catch (const Exception &) {
        return nullptr;
    }
}

void Walk(TObject *Object, const std::string &Class, const std::string &Prefix, int Depth,
          std::vector<SweptProperty> &Out)
{
    for (const TPropInfo *p : GetPropList(Object)) {
        if ((p->Kind() == tkInteger || p->Kind() == tkInt64) && !p->ReadOnly()) {
            Out.push_back({Class, Prefix + p->Name(), false, p->MinValue(), p->MaxValue()});
            continue;
        }
        if (p->Kind() != tkClass || Depth >= 2)
            continue;
        TObject *inner = ObjectOf(p, Object);
        if (!inner || dynamic_cast<TComponent *>(inner))
            continue;
        if (auto *collection = dynamic_cast<TCollection *>(inner)) {
            // The items' own integer properties, set on every item.
            TCollectionItem *item = NewItem(collection);
            if (!item)
                continue;
            for (const TPropInfo *q : GetPropList(item))
                if ((q->Kind() == tkInteger || q->Kind() == tkInt64) && !q->ReadOnly())
                    Out.push_back({Class, Prefix + p->Name() + "." + q->Name(), true, q->MinValue(), q->MaxValue()});
            continue;
        }
        Walk(inner, Class, Prefix + p->Name() + ".", Depth + 1, Out);
    }
}

struct Catalogue {
    std::vector<std::string> Classes;
    std::vector<SweptProperty> Swept;
};

const Catalogue &TheCatalogue()
{
    static const Catalogue catalogue = [] {
        Catalogue c;
        for (const TClassInfo *info : RegisteredClasses()) {
            if (!Catalogued(info))
                continue;
            c.Classes.push_back(info->Name());
            std::unique_ptr<TObject> instance;
            try {
                instance.reset(info->Create(nullptr));
            } catch (const Exception &) {
                continue;
            }
            Walk(instance.get(), info->Name(), "", 0, c.Swept);
        }
        return c;
    }();
    return catalogue;
}

std::string Quote(const std::string &S)
{
    std::string q = "'";
    for (char ch : S) {
        if (ch == '\'')
            q += "''";
        else if (static_cast<unsigned char>(ch) < 32)
            q += "'#" + std::to_string(static_cast<unsigned char>(ch)) + "'";
        else
            q += ch;
    }
    return q + "'";
}

bool Publishes(const TClassInfo *C, const char *Name) { return C && C->FindProp(Name); }

// The lines that put a component of class C on the form where it can be seen
// (its bounds, a caption or text, a hint).
std::string Placing(const TClassInfo *C, const std::string &Indent, int Index)
{
    std::string s;
    if (Publishes(C, "Left"))
        s += Indent + "Left = " + std::to_string(8 + 24 * (Index % 4)) + "\n" + Indent +
             "Top = " + std::to_string(8 + 30 * (Index % 5)) + "\n";
    if (Publishes(C, "Width"))
        s += Indent + "Width = 180\n" + Indent + "Height = 120\n";
    if (Publishes(C, "Caption"))
        s += Indent + "Caption = 'Fuzz &caption'\n";
    else if (Publishes(C, "Text"))
        s += Indent + "Text = 'Fuzz text'\n";
    if (Publishes(C, "Hint"))
        s += Indent + "Hint = '<B>Fuzz</B> hint<BR>of two rows'\n";
    if (Publishes(C, "ShowHint"))
        s += Indent + "ShowHint = True\n";
    if (const TPropInfo *items = C ? C->FindProp("Items") : nullptr;
        items && items->Kind() == tkClass && items->PropClass() && items->PropClass()->InheritsFrom("TStrings"))
        s += Indent + "Items.Strings = (\n" + Indent + "  'One'\n" + Indent + "  'Two'\n" + Indent + "  'Three')\n";
    return s;
}

std::string FormStart(bool Html)
{
    return std::string("object FuzzForm: TForm\n"
                       "  Left = 40\n  Top = 40\n  Width = 420\n  Height = 320\n"
                       "  Caption = 'Fuzz'\n  ShowHint = True\n"
                       "  object FuzzProvider: TsSkinProvider\n  end\n"
                       "  object FuzzHints: TsHintManager\n    Animated = False\n    HTMLMode = ") +
           (Html ? "True" : "False") + "\n  end\n";
}

const std::int64_t Limits[] = {INT_MIN, INT_MIN + 1LL, -16777217, -65536, -2, -1, 0, 1, 2,
                               65535,   16777217,     INT_MAX - 1LL, INT_MAX};

std::int64_t AnyInteger(Rng &R)
{
    switch (R.Below(4)) {
    case 0: return static_cast<std::int64_t>(R.Below(200)) - 100;
    case 1: return static_cast<std::int64_t>(R.Next() % 0x100000000ull) + INT_MIN;
    default: return Limits[R.Below(std::size(Limits))];
    }
}

const char *const Strings[] = {"", "x", "Fuzz &text", "<B>bold</B><FONT SIZE=999 FACE=\"Wingdings\">w</FONT>",
                               "&&&", "\t", "Tahoma", "MS Sans Serif", "line one\r\nline two"};

// A value of property P (of class C) as a form description writes it; empty
// when the harness gives this kind none.
std::string AnyValue(const TPropInfo *P, Rng &R, const std::vector<std::string> &Names)
{
    switch (P->Kind()) {
    case tkInteger:
    case tkInt64:
        if (R.OneIn(6)) {
            // Near the low end of the property's own range.
            const std::uint64_t span = std::uint64_t(P->MaxValue()) - std::uint64_t(P->MinValue());
            return std::to_string(P->MinValue() + std::int64_t(R.Next() % (std::min<std::uint64_t>(span, 1000) + 1)));
        }
        return std::to_string(AnyInteger(R));
    case tkChar: return R.OneIn(2) ? "'x'" : "#0";
    case tkEnumeration: {
        const TEnumInfo *e = P->EnumInfo();
        if (!e || e->Count() == 0)
            return "";
        return e->ElementName(std::int64_t(R.Below(std::size_t(e->Count()))));
    }
    case tkSet: {
        const TEnumInfo *e = P->EnumInfo();
        std::string s = "[";
        for (int i = 0; e && i < e->Count(); ++i)
            if (R.OneIn(2))
                s += (s.size() > 1 ? ", " : "") + e->ElementName(i);
        return s + "]";
    }
    case tkFloat: {
        static const char *const floats[] = {"0", "1.5", "-1", "1e300", "-1e300", "0.000001", "100"};
        return floats[R.Below(std::size(floats))];
    }
    case tkString: {
        std::string s = Strings[R.Below(std::size(Strings))];
        if (R.OneIn(8))
            s = std::string(1 + R.Below(3000), 'W');
        return Quote(s);
    }
    case tkStrings: return "(\n    'one'\n    'two')";
    case tkClass:
        // A reference to another component of the form, or to none.
        if (!P->PropClass() || !P->PropClass()->IsComponent() || Names.empty())
            return "";
        return R.OneIn(5) ? "nil" : Names[R.Below(Names.size())];
    default: return "";
    }
}

// Lines setting some published properties of Object (a live instance of the
// component's class, for its nested objects), one level of nested objects deep.
void AnyProperties(TObject *Object, const std::string &Prefix, const std::string &Indent, Rng &R,
                   const std::vector<std::string> &Names, int Depth, std::string &Out)
{
    const std::vector<const TPropInfo *> props = GetPropList(Object);
    if (props.empty())
        return;
    const std::size_t n = 1 + R.Below(Depth ? 3 : 8);
    for (std::size_t k = 0; k < n; ++k) {
        const TPropInfo *p = props[R.Below(props.size())];
        if (p->Kind() == tkClass && Depth == 0) {
            TObject *inner = ObjectOf(p, Object);
            if (inner && !dynamic_cast<TComponent *>(inner) && !dynamic_cast<TCollection *>(inner)) {
                AnyProperties(inner, Prefix + p->Name() + ".", Indent, R, Names, Depth + 1, Out);
                continue;
            }
            if (auto *collection = dynamic_cast<TCollection *>(inner)) {
                // A few items, each with a few values.
                TCollectionItem *item = NewItem(collection);
                if (!item)
                    continue;
                std::string items = Indent + Prefix + p->Name() + " = <";
                const std::size_t count = R.Below(5);
                for (std::size_t i = 0; i < count; ++i) {
                    items += "\n" + Indent + "  item\n";
                    std::string values;
                    AnyProperties(item, "", Indent + "    ", R, Names, 1, values);
                    items += values + Indent + "  end";
                }
                Out += items + ">\n";
                continue;
            }
        }
        if (p->ReadOnly() || p->Kind() == tkMethod || p->Kind() == tkBinary)
            continue;
        const std::string value = AnyValue(p, R, Names);
        if (!value.empty())
            Out += Indent + Prefix + p->Name() + " = " + value + "\n";
    }
}

} // namespace

const std::vector<std::string> &CatalogueClasses() { return TheCatalogue().Classes; }
const std::vector<SweptProperty> &SweptProperties() { return TheCatalogue().Swept; }

std::string MakeClassesForm(Rng &R)
{
    const std::vector<std::string> &classes = CatalogueClasses();
    std::string text = FormStart(R.OneIn(2));
    const std::size_t count = 1 + R.Below(4);
    std::vector<std::string> names = {"FuzzProvider", "FuzzHints"};
    for (std::size_t i = 0; i < count; ++i)
        names.push_back("C" + std::to_string(i));
    // Each component at the form's level, or inside the one before it (where
    // that one can hold controls, the reader makes it the parent).
    std::size_t open = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string &name = classes[R.Below(classes.size())];
        const TClassInfo *info = GetClass(name);
        const std::string indent(2 * (open + 2), ' ');
        text += std::string(2 * (open + 1), ' ') + "object C" + std::to_string(i) + ": " + name + "\n";
        text += Placing(info, indent, int(i));
        std::unique_ptr<TObject> live;
        try {
            live.reset(info->Create(nullptr));
        } catch (const Exception &) {
        }
        if (live)
            AnyProperties(live.get(), "", indent, R, names, 0, text);
        if (i + 1 < count && R.OneIn(3)) {
            ++open;
            continue;
        }
        text += std::string(2 * (open + 1), ' ') + "end\n";
    }
    for (; open > 0; --open)
        text += std::string(2 * open, ' ') + "end\n";
    return text + "end\n";
}

std::vector<std::string> MakeSweepForms(const SweptProperty &P, const std::vector<std::int64_t> &Values, bool Html)
{
    const TClassInfo *info = GetClass(P.ClassName);
    std::vector<std::string> forms;
    for (const std::int64_t v : Values) {
        std::string text = FormStart(Html) + "  object Target: " + P.ClassName + "\n" + Placing(info, "    ", 0);
        if (P.InCollection) {
            const std::size_t dot = P.Path.rfind('.');
            text += "    " + P.Path.substr(0, dot) + " = <";
            for (int i = 0; i < 3; ++i)
                text += "\n      item\n        " + P.Path.substr(dot + 1) + " = " + std::to_string(v) + "\n      end";
            text += ">\n";
        } else {
            text += "    " + P.Path + " = " + std::to_string(v) + "\n";
        }
        forms.push_back(text + "  end\nend\n");
    }
    return forms;
}

std::vector<std::int64_t> SweepValues(Rng &R, bool All)
{
    std::vector<std::int64_t> values(std::begin(Limits), std::end(Limits));
    if (All)
        return values;
    std::vector<std::int64_t> some;
    const std::size_t n = 2 + R.Below(4);
    for (std::size_t i = 0; i < n; ++i)
        some.push_back(R.OneIn(3) ? values[R.Below(values.size())] : AnyInteger(R));
    return some;
}

} // namespace fuzz
