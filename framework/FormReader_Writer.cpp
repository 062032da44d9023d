// FormReader: the writer, which puts a component and those it owns into the
// notation the reader reads.
#include "FormReader.h"
#include <algorithm>
#include <charconv>
#include <cstring>

// ---- The writer ----------------------------------------------------------------------

namespace {
// Turns a component tree into indented text, collected in one string that the methods append to.
// WriteComponent writes a component's properties, then calls itself for the root's components that
// belong inside it. WriteProps handles each property by kind and calls itself for collection items
// and nested objects, while a component held by a property is written only as a name. Nesting
// therefore comes from containers, but the set of components comes from what the root owns.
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
        // A parent that the root does not own is never written as an object, so its child moves up
        // to the root instead of being lost.
        if (p && (p == root_ || p->Owner() == root_))
            return p;
        return root_;
    }

    void WriteComponent(TComponent *c, int Indent)
    {
        out_ += Pad(Indent) + "object ";
        // A named component gives "object Button1: TButton", an unnamed one just "object TButton".
        out_ += c->Name().empty() ? c->ClassName() : c->Name() + ": " + c->ClassName();
        out_ += "\n";
        WriteProps(c, Indent + 2, String());
        // Scans the whole list at each level and keeps only direct children, so siblings keep the
        // order in which the root holds them.
        for (int i = 0; i < root_->ComponentCount(); ++i) {
            TComponent *child = root_->Components(i);
            if (child != c && ContainerOf(child) == c)
                WriteComponent(child, Indent + 2);
        }
        out_ += Pad(Indent) + "end\n";
    }

    String ReferenceName(TComponent *c) const
    {
        // Components outside the root get their owner's name in front, as in "Form2.Button1"; only
        // one level of owner is written.
        if (c == root_ || c->Owner() == root_ || !c->Owner())
            return c->Name();
        return c->Owner()->Name() + "." + c->Name();
    }

    // Control characters stand outside the quotes as # and their decimal code, and a quote is
    // doubled. The characters a, line feed, b become 'a'#10'b'.
    static String Quote(const String &s)
    {
        // The loop would produce nothing at all for an empty string, leaving no value after the
        // equals sign.
        if (s.empty())
            return "''";
        String out;
        bool inQuotes = false;
        for (char ch : s) {
            // Unsigned, so bytes above 127 do not compare as below 32 and are copied as they are.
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
        // Gives the shortest text that converts back to the same double, whatever the locale. 2.0
        // becomes "2", which is why the reader has to take an integer for a float property. No
        // terminator is written, hence the end pointer.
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
                // A value without a name in the table falls back to its number.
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
                // Turns "a,b,c" into "a, b, c"; the step of 2 passes the comma and the space just
                // inserted.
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
                // Each string goes on a line of its own, two columns deeper; an empty list gives
                // "()".
                for (const String &line : p->GetStrings(Instance))
                    out_ += "\n" + Pad(Indent + 2) + Quote(line);
                out_ += ")\n";
                break;
            }
            case tkMethod: {
                const String name = MethodName(root_, p->GetMethod(Instance));
                // A handler for which no name is found is left out entirely.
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
                    // Starts a new line before the first byte and after every 32 bytes, or 64
                    // digits; empty data gives "{}".
                    if (i % 32 == 0)
                        out_ += "\n" + Pad(Indent + 2);
                    // High half first: byte 0x2F gives "2F".
                    out_ += digits[bytes[i] >> 4];
                    out_ += digits[bytes[i] & 15];
                }
                out_ += "}\n";
                break;
            }
            case tkClass: {
                TObject *v = p->GetObject(Instance);
                // Tested before the general object case, so that a component is referred to by
                // name and its properties are not written out here.
                if (auto *c = dynamic_cast<TComponent *>(v)) {
                    out_ += head + ReferenceName(c) + "\n";
                } else if (auto *collection = dynamic_cast<TCollection *>(v)) {
                    // An empty collection is omitted altogether; the break leaves the switch.
                    if (collection->Count() == 0)
                        break;
                    out_ += head + "<";
                    for (int i = 0; i < collection->Count(); ++i) {
                        out_ += "\n" + Pad(Indent + 2) + "item\n";
                        // The prefix starts empty again, because paths inside an item are relative
                        // to that item.
                        WriteProps(collection->Items(i), Indent + 4, String());
                        out_ += Pad(Indent + 2) + "end";
                    }
                    out_ += ">\n";
                } else if (v) {
                    // Nested objects add no block or indentation, only a longer path such as
                    // "Font.Size = 8". A null object writes nothing.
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

// Root must not be null, as its name and class are read at once. Each call uses a new writer,
// because the collected text is never cleared.
String WriteComponentText(TComponent *Root)
{
    return TextWriter(Root).Write();
}
