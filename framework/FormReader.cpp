// FormReader: the reading of a form (its components, the references resolved
// after them and the Loaded calls) and the entry points that read a description
// from text, a stream or the program's resources; the lexer, the properties and
// the writer lie in FormReader_*.cpp.
#include "FormReader.h"
#include <windows.h>
#include "FormReader_Internal.h"

namespace {

// Builds a live component tree from parsed descriptions and drives the calls that finish it. The
// entry points gather one or more texts and hand them to ReadRoot, which runs ReadRootText on
// each; from there ReadState, ReadData and ReadComponent call one another down the nesting.
// ResolveFixups follows once, after the last text, and then the Loaded calls between two Bracket
// calls. The steps share the current token, the parent for new children, the names used in
// messages and the list of tracked components.
String Upper(String s)
{
    // The cast keeps bytes above 127 from reaching toupper as negative values, which it does not
    // accept.
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The list is built on the first call, so a unit may register from a static initialiser whatever
// order the units start in.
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

} // namespace

// ---- The reading ------------------------------------------------------------------

void TReader::Impl::Fail(const String &Message, int AtLine) const
{
    // Needs root to be set. Throwing EFormReadError rather than its base lets an enclosing Guard
    // pass the message on unchanged instead of adding the place a second time.
    String where = "Error reading form " + formName + " (" + root->ClassName() + ")";
    where += ", line " + std::to_string(AtLine);
    if (!component.empty())
        where += ", component " + component;
    if (!property.empty())
        where += ", property " + property;
    throw EFormReadError(where + ": " + Message);
}

// ---- Components -----------------------------------------------------------------

void TReader::Impl::Track(TComponent *c)
{
    // The flags go on before any property is assigned. Add ignores a component already listed, so
    // one met again in a descendant's text keeps its first place in the Loaded order.
    c->SetLoading(true);
    c->SetReading(true);
    loaded.Add(c);
}

// The first identifier is a name only if a colon follows: "Button1: TButton" gives both, a bare
// "TButton" gives an empty name.
void TReader::Impl::ReadHeader(String &Name, String &ClassName)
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

// An ancestor class is accepted too, because an ancestor form's text names the ancestor while the
// root is of the descendant class.
bool TReader::Impl::ClassMatches(TComponent *c, const String &ClassName) const
{
    if (SameName(c->ClassName(), ClassName))
        return true;
    const TClassInfo *info = ClassInfoOf(c);
    return info && info->InheritsFrom(ClassName);
}

void TReader::Impl::ReadRootText(const String &Text)
{
    Start(Text);
    if (!AtObject())
        Fail("'object' expected but " + Describe() + " found");
    Next();
    String name, cls;
    const int headerLine = tok.line;
    ReadHeader(name, cls);
    // A name the root already had stays in messages; otherwise the first text's header supplies
    // it, and later texts leave it alone.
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
    // ReadData has consumed the closing "end" by now, so a further token means text after the root
    // object.
    if (tok.kind != TokKind::End)
        Fail("End of file expected but " + Describe() + " found");
}

// A second instance of a form under the same owner takes Name_1, Name_2...
String TReader::Impl::UniqueRootName(const String &Name) const
{
    TComponent *owner = root->Owner();
    String candidate = Name;
    // Without an owner the loop is never entered and Name is kept. With MainForm and MainForm_1
    // taken by others, n = 1 and n = 2 move the candidate on and MainForm_2 is returned.
    for (int n = 1; owner; ++n) {
        TComponent *other = owner->FindComponent(candidate);
        if (!other || other == root)
            break;
        candidate = Name + "_" + std::to_string(n);
    }
    return candidate;
}

void TReader::Impl::ReadData(TComponent *Instance)
{
    // ReadComponent overwrites this with the child's name and does not put it back, so it is
    // restored below for errors that concern the encloser.
    const String savedComponent = component;
    TComponent *savedParent = parent;
    // Properties must all precede the children: one that follows a child object is met by the
    // check for "end" and refused.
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

void TReader::Impl::ReadComponent()
{
    const int headerLine = tok.line;
    // Released on every way out, exceptions included. The root is not counted; depth 64 still
    // passes and the object that would make it 65 fails.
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
    // Also reached by an "inherited" object whose name the root does not know; it is then created
    // like any other.
    if (!c) {
        const TClassInfo *info = GetClass(cls);
        if (!info)
            Fail("Class " + cls + " not found", headerLine);
        if (!info->IsComponent())
            Fail("Class " + cls + " is not a component class", headerLine);
        if (!info->CanCreate())
            Fail("Class " + cls + " cannot be created", headerLine);
        c = Guard(headerLine, [&] { return dynamic_cast<TComponent *>(info->Create(root)); });
        // Tracked before SetName and the properties, so both run with the loading flags set and a
        // failure in them finds the component in the list to clear.
        Track(c);
        Guard(headerLine, [&] { c->SetName(name); });
        // An object named sButton1 is stored in the root's field sButton1 if there is one. A
        // missing field is fine, one that refuses the component is an error.
        if (!name.empty() && rootInfo) {
            const TFieldInfo *field = rootInfo->FindField(name);
            if (field && !field->Assign(root, c))
                Fail("The form's field " + name + " does not hold a " + cls, headerLine);
        }
    }
    // Runs for reused inherited components as well, which moves them to the parent their latest
    // description gives.
    if (c->HasParent())
        Guard(headerLine, [&] { c->SetParentComponent(parent); });
    c->ReadState(reader);
}

// ---- References -----------------------------------------------------------------

TComponent *TReader::Impl::FindReference(const String &Ref) const
{
    std::vector<String> parts;
    for (size_t start = 0;;) {
        const size_t dot = Ref.find('.', start);
        parts.push_back(Ref.substr(start, dot == String::npos ? String::npos : dot - start));
        if (dot == String::npos)
            break;
        start = dot + 1;
    }
    // The root's own name wins over its components. The registered finders are asked only for
    // dotted references, so a plain "Table1" cannot match outside this root, while
    // "DataForm.Table1" can.
    TComponent *c = SameName(parts[0], root->Name()) ? root : root->FindComponent(parts[0]);
    if (!c && parts.size() > 1)
        for (TFindGlobalComponent find : GlobalFinders())
            if ((c = find(parts[0])) != nullptr)
                break;
    for (size_t i = 1; c && i < parts.size(); ++i)
        c = c->FindComponent(parts[i]);
    return c;
}

void TReader::Impl::ResolveFixups()
{
    for (const Fixup &f : fixups) {
        // Puts back the place where the reference was written; otherwise an error would name
        // whatever was read last.
        component = f.component;
        property = f.property;
        TComponent *target = FindReference(f.ref);
        if (!target)
            Fail("Component " + f.ref + " not found", f.line);
        Guard(f.line, [&] { f.prop->SetObject(f.instance, target); });
    }
    fixups.clear();
}

// ---- The whole form -------------------------------------------------------------

void TReader::Impl::ReadRoot(TComponent *Root, const std::vector<String> &Texts)
{
    root = Root;
    rootInfo = ClassInfoOf(Root);
    formName = Root->Name();
    Track(root);
    try {
        for (const String &t : Texts)
            ReadRootText(t);
        // Waits for all texts, so a reference in an ancestor's text may name a component that a
        // descendant's text creates.
        ResolveFixups();
    } catch (...) {
        for (TComponent *c : loaded.items)
            if (c) {
                c->SetReading(false);
                c->SetLoading(false);
            }
        throw;
    }
    // Cleared on every component before the first Loaded, whereas the loading flag goes one by
    // one: during a Loaded call the components later in the list still have it set.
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
            // Starts at i because the entries before it have already had their flag cleared.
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
        // Looks in the list again instead of using c, since a component may have freed itself in
        // Loaded and its entry is then null.
        if (loaded.items[i])
            loaded.items[i]->SetLoading(false);
    }
    Bracket(false);
}

// The registered brackets around the Loaded calls, given the components
// still alive.
void TReader::Impl::Bracket(bool Begin)
{
    // Collected anew on each call, so the closing call may get fewer components than the opening
    // one.
    std::vector<TComponent *> alive;
    for (TComponent *c : loaded.items)
        if (c)
            alive.push_back(c);
    for (TLoadedBracket proc : LoadedBrackets())
        proc(alive, Begin);
}

TReader::TReader() : impl_(std::make_unique<Impl>())
{
    impl_->reader = this;
}

// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares that type.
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
    // Counts from the current position; a position beyond the end gives a negative size, which
    // becomes an empty text.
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
        // For TChildForm, TBaseForm, TForm with TForm as RootAncestor this collects TCHILDFORM and
        // TBASEFORM; the reversal puts TBASEFORM first, so the descendant's values are assigned
        // last.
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
    // Returns before a reader exists, so the instance gets no loading flags and no Loaded call.
    if (texts.empty())
        return false;
    TReader reader;
    reader.ReadRootComponent(Instance, texts);
    return true;
}

void RegisterFindGlobalComponentProc(TFindGlobalComponent Proc)
{
    auto &procs = GlobalFinders();
    // Null and repeated registrations are ignored, so one unregistration is enough. Finders are
    // asked in the order they were registered.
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
