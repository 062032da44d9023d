// FormReader: the properties of a form description: property paths, values of
// each kind, sets, string lists and collections.
#include "FormReader_Internal.h"

// Assigns values from the token stream to an object's published properties through its type
// information. ReadProperty resolves a path to its last property and hands that to ReadValue,
// which chooses by token kind first and property kind second. ReadIdentValue, ReadSet,
// ReadStringList and ReadCollection take the longer forms, and ReadCollection calls ReadProperty
// again for what stands inside an item. They share the current token, the path in `property` and
// the `fixups` list, where references to components wait instead of being stored here. The code
// after a Fail relies on Fail not returning.
const TPropInfo *TReader::Impl::FindProp(TObject *Instance, const String &Name, int AtLine)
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
void TReader::Impl::ReadProperty(TObject *Instance, const String &Prefix)
{
    // Taken before any token is consumed, so that errors name the line where the path starts even
    // when the value spans several.
    const int propLine = tok.line;
    std::vector<String> segments{ExpectIdent("Property name")};
    String path = segments.back();
    while (IsSym('.')) {
        Next();
        segments.push_back(ExpectIdent("Property name"));
        path += "." + segments.back();
    }
    // Inside a collection item the full path includes the prefix: "Items[0]." and "Font.Name" give
    // "Items[0].Font.Name". The old path comes back only on success; an exception leaves the
    // failing one in place.
    const String savedProperty = property;
    property = Prefix + path;
    ExpectSym('=');
    TObject *target = Instance;
    // Visits all segments but the last: for Font.Name only Font is fetched, and for a plain Name
    // the loop does not run and the target stays Instance.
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

// Worded to follow "for" in an error message; enumerations and sets also name their type.
String TReader::Impl::KindText(const TPropInfo *p)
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

// Produces, for example, "Invalid property value: a float for an integer property".
void TReader::Impl::WrongKind(const TPropInfo *p, const String &What, int AtLine)
{
    Fail("Invalid property value: " + What + " for " + KindText(p), AtLine);
}

void TReader::Impl::ReadValue(TObject *Target, const TPropInfo *p, int AtLine)
{
    const TTypeKind kind = p->Kind();
    switch (tok.kind) {
    case TokKind::Int: {
        // Copied out first, because Next replaces the current token.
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
        // There is no conversion the other way: an integer literal suits a float property, but 1.5
        // for an integer property is refused rather than rounded.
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
            // An empty string is refused here too.
            if (s.size() != 1)
                Fail("Invalid property value: a character property takes one character", AtLine);
            // The cast keeps bytes above 127 positive: 0xE9 is stored as 233, not as a negative
            // number where char is signed.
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
            // Empty binary data skips the write, but the property still reads an empty stream and
            // so gets a value.
            if (!bytes.empty())
                data.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
            // Writing leaves the position at the end; ReadBinary has to start at the first byte.
            data.SetPosition(0);
            p->ReadBinary(Target, &data);
        });
        return;
    }
    case TokKind::Ident:
        ReadIdentValue(Target, p, AtLine);
        return;
    case TokKind::Sym:
        // An opening bracket counts only together with the matching property kind. A mismatch is
        // reported as the wrong kind below, and any other symbol as an invalid value.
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

void TReader::Impl::ReadIdentValue(TObject *Target, const TPropInfo *p, int AtLine)
{
    const String id = ReadDottedIdent();
    const bool isNil = SameName(id, "nil");
    switch (p->Kind()) {
    case tkEnumeration: {
        // A negative result means that the enumeration has no such name.
        const int v = p->EnumInfo()->ValueOf(id);
        if (v < 0)
            Fail("Invalid property value " + id + " for " + KindText(p), AtLine);
        Guard(AtLine, [&] { p->SetOrd(Target, v); });
        return;
    }
    case tkInteger: case tkInt64: {
        std::int64_t v = 0;
        // An integer property accepts a name only when it has an identifier table that knows it.
        if (!p->Idents() || !p->Idents()->IdentToInt(id, v))
            Fail("Invalid property value " + id + " for " + KindText(p), AtLine);
        Guard(AtLine, [&] { p->SetOrd(Target, v); });
        return;
    }
    case tkClass:
        // Checked before nil as well, since neither nil nor a reference could be stored.
        if (p->ReadOnly())
            Fail("Property " + p->Name() + " is read-only", AtLine);
        // Only nil is stored at once. A named component may not exist yet, so its name is queued
        // with the component, path and line being read.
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
        // Handlers are looked up in the root's class, not in Target's; without class information
        // for the root, every name but nil fails.
        const TMethodInfo *m = rootInfo ? rootInfo->FindMethod(id) : nullptr;
        if (!m)
            Fail("Method " + id + " not found in " + root->ClassName(), AtLine);
        if (m->EventType() != *p->EventType())
            Fail("Handler " + id + " is a " + TypeDisplayName(m->EventType()) + " but " + p->Name() +
                     " is a " + TypeDisplayName(*p->EventType()),
                 AtLine);
        // Bound to the root, so the handler runs on it whichever object fires the event.
        Guard(AtLine, [&] { p->SetMethod(Target, m->Bind(root)); });
        return;
    }
    default:
        WrongKind(p, "the identifier " + id, AtLine);
    }
}

void TReader::Impl::ReadSet(TObject *Target, const TPropInfo *p, int AtLine)
{
    Next();
    std::uint64_t bits = 0;
    if (!IsSym(']')) {
        for (;;) {
            const String element = ExpectIdent("Set element");
            const int v = p->EnumInfo()->ValueOf(element);
            // The set is a 64-bit mask, so only ordinals 0 to 63 fit; shifting by more would be
            // undefined.
            if (v < 0 || v >= 64)
                Fail("Invalid set element " + element + " for " + KindText(p), AtLine);
            // Ordinals 0 and 2 give 1 | 4 = 5. Repeating an element changes nothing.
            bits |= std::uint64_t(1) << v;
            // A comma must be followed by another element, so a trailing comma fails; "[]" stores
            // 0.
            if (!IsSym(','))
                break;
            Next();
        }
    }
    ExpectSym(']');
    Guard(AtLine, [&] { p->SetOrd(Target, static_cast<std::int64_t>(bits)); });
}

void TReader::Impl::ReadStringList(TObject *Target, const TPropInfo *p, int AtLine)
{
    Next();
    std::vector<String> lines;
    // Strings follow one another without commas. The end of the input is not a string, so an
    // unclosed list fails instead of looping.
    while (!IsSym(')')) {
        if (tok.kind != TokKind::Str)
            Fail("String expected in a string list but " + Describe() + " found");
        lines.push_back(ReadString());
    }
    Next();
    // Assigned in one step after the closing parenthesis, so a syntax error in the list leaves the
    // property as it was.
    Guard(AtLine, [&] { p->SetStrings(Target, lines); });
}

void TReader::Impl::ReadCollection(TObject *Target, const TPropInfo *p, int AtLine)
{
    // Held for the whole call, because an item may itself contain a collection and recurse through
    // ReadProperty.
    const TNestingLevel level(*this, AtLine);
    // The cast gives null both for a nil property and for an object of another class.
    auto *collection = dynamic_cast<TCollection *>(Guard(AtLine, [&] { return p->GetObject(Target); }));
    if (!collection)
        WrongKind(p, "a collection", AtLine);
    Next();
    const String base = property;
    collection->BeginUpdate();
    try {
        // "<>" leaves the existing items alone; only a list with content replaces them.
        if (!IsSym('>')) {
            // Items read earlier into this collection go away: so do the
            // references waiting to be stored in them.
            std::erase_if(fixups, [&](const Fixup &f) {
                auto *item = dynamic_cast<TCollectionItem *>(f.instance);
                return item && item->Collection() == collection;
            });
            // Must come after the fixups are dropped, as that test still calls methods on the old
            // items.
            Guard(AtLine, [&] { collection->Clear(); });
        }
        for (int index = 0; !IsSym('>'); ++index) {
            if (!IsIdent("item"))
                Fail("'item' expected but " + Describe() + " found");
            const int itemLine = tok.line;
            Next();
            // With base "Columns" the first item's properties get the prefix "Columns[0].";
            // `property` itself drops the dot while the item is being added.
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
        // Balances BeginUpdate before the error travels on.
        collection->EndUpdate();
        throw;
    }
    // Stands outside the try block, so that an exception from EndUpdate does not lead to a second
    // EndUpdate.
    Guard(AtLine, [&] { collection->EndUpdate(); });
}
