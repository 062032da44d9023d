/*
 * Keeps a run-time catalogue of classes and enumerations, and reads and writes an object's
 * published properties and events by name. Registration fills one slot per C++ type and enters
 * each class in two maps, keyed by lower-case name and by type. A by-name call takes the class
 * record from the object's dynamic type, searches it and then its ancestors, and hands over to
 * TPropInfo, which checks kind and writability before running the closures built at registration.
 * Those closures convert the value and make the remaining checks. The two maps have no lock, so
 * registration must be over before threads start looking things up.
 */
#include "TypInfo.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

bool SameName(const String &a, const String &b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has. The casts to unsigned char are needed since tolower is undefined for negative char
    // values.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

namespace {

// Builds the keys of ClassesByName. It must fold letters the same way as SameName, or a class
// could match by one route and be missed by the other.
String Lower(String s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

String TrimSpace(const String &s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

// Registered classes by lower-case name and by C++ type. Function-local so that
// registrations running during static initialisation of any unit find them.
std::map<String, const TClassInfo *> &ClassesByName()
{
    static std::map<String, const TClassInfo *> map;
    return map;
}
std::unordered_map<std::type_index, const TClassInfo *> &ClassesByType()
{
    static std::unordered_map<std::type_index, const TClassInfo *> map;
    return map;
}

// Turns a failed lookup into an exception, so the by-name routines can use the result without a
// test. A null Instance has no class record and therefore ends in the same "does not exist" error.
const TPropInfo *RequireProp(const TObject *Instance, const String &PropName)
{
    const TPropInfo *p = GetPropInfo(Instance, PropName);
    if (!p)
        throw EPropertyError("Property " + PropName + " does not exist");
    return p;
}

// The framework's own classes, so that every registered class has a chain of
// registered ancestors and components can be created and named by a form.
const auto registeredObject = RegisterClassInfo<TObject>("TObject");
const auto registeredPersistent = RegisterClassInfo<TPersistent, TObject>("TPersistent");
// Stored and similar modifiers act on the property added last, so Stored(false) belongs to Name
// and has to stay ahead of Int("Tag"). Tag's default of 0 means IsStoredProp answers true for a
// Tag of 5 and false for 0.
const auto registeredComponent = RegisterClassInfo<TComponent, TPersistent>("TComponent")
    .String("Name", &TComponent::Name, &TComponent::SetName)
    .Stored(false)
    .Int("Tag", &TComponent::Tag, &TComponent::Tag, 0);
// The position in the list is the value: False is 0 and True is 1. Bool properties refer to this
// slot for their element names.
const auto registeredBoolean = RegisterEnum<bool>("Boolean", {"False", "True"});

std::vector<String> StringsLines(TStrings &Strings)
{
    std::vector<String> lines;
    lines.reserve(static_cast<size_t>(Strings.Count()));
    for (int i = 0; i < Strings.Count(); ++i)
        lines.push_back(Strings.Strings(i));
    return lines;
}

// Replaces the whole content; an empty Lines leaves an empty list. Lines is a separate vector and
// not a view of Strings, so clearing first does not lose the lines about to be added.
void SetStringsLines(TStrings &Strings, const std::vector<String> &Lines)
{
    WithUpdate(&Strings, [&] {
        Strings.Clear();
        for (const String &line : Lines)
            Strings.Add(line);
    });
}

// A string list's lines are its published "Strings" (a form writes
// `Items.Strings = ( ... )`).
const auto registeredStrings = RegisterClassInfo<TStrings, TPersistent>("TStrings")
    .Strings("Strings", &StringsLines, &SetStringsLines);
const auto registeredStringList = RegisterClassInfo<TStringList, TStrings>("TStringList");
const auto registeredCollection = RegisterClassInfo<TCollection, TPersistent>("TCollection");
const auto registeredOwnedCollection =
    RegisterClassInfo<TOwnedCollection, TCollection>("TOwnedCollection");
const auto registeredCollectionItem = RegisterClassInfo<TCollectionItem, TPersistent>("TCollectionItem");
} // namespace

// ---- Kinds, enumerations, sets ------------------------------------------------

String TypeKindName(TTypeKind Kind)
{
    // Indexed by the numeric value of TTypeKind, so the order must follow the enumeration. A new
    // kind needs its name at the same position.
    static const char *const names[] = {"tkUnknown", "tkInteger", "tkChar", "tkEnumeration",
                                        "tkFloat", "tkString", "tkSet", "tkClass", "tkMethod",
                                        "tkInt64", "tkBinary", "tkStrings"};
    // A negative value becomes a very large size_t here, so the single upper bound test below
    // covers both ends.
    const auto i = static_cast<size_t>(Kind);
    return i < std::size(names) ? names[i] : "tkUnknown";
}

void TEnumInfo::Fill(const String &TypeName, std::initializer_list<const char *> Names)
{
    name_ = TypeName;
    names_.assign(Names.begin(), Names.end());
}

String TEnumInfo::ElementName(std::int64_t Value) const
{
    // The test is made on the 64-bit value before it is narrowed to an index, so a large number
    // cannot wrap round to a valid element.
    if (Value < 0 || Value >= Count())
        return String();
    return names_[static_cast<size_t>(Value)];
}

int TEnumInfo::ValueOf(const String &Name) const
{
    for (size_t i = 0; i < names_.size(); ++i)
        if (SameName(names_[i], Name))
            return static_cast<int>(i);
    return -1;
}

String GetEnumName(const TEnumInfo *Info, std::int64_t Value)
{
    return Info ? Info->ElementName(Value) : String();
}

int GetEnumValue(const TEnumInfo *Info, const String &Name)
{
    return Info ? Info->ValueOf(Name) : -1;
}

// Walks the bits from 0 upwards, so names come out in value order whatever order they were set in.
// With the elements fpDefault, fpVariable, fpFixed, Bits 5 (binary 101) gives
// "[fpDefault,fpFixed]". Bits beyond the last element are left out silently, and a null Info gives
// "[]" or an empty string.
String SetToString(const TEnumInfo *Info, std::uint64_t Bits, bool Brackets)
{
    String s;
    for (int i = 0; i < 64 && Info && i < Info->Count(); ++i) {
        if (!(Bits & (std::uint64_t(1) << i)))
            continue;
        if (!s.empty())
            s += ',';
        s += Info->ElementName(i);
    }
    return Brackets ? "[" + s + "]" : s;
}

// Inverse of SetToString. "[fpDefault, fpFixed]" loses its brackets, is cut at the comma, and
// yields 1 | 4 = 5. Blank text and "[]" give 0. A repeated name sets the same bit again and does
// no harm.
std::uint64_t StringToSet(const TEnumInfo *Info, const String &Text)
{
    String body = TrimSpace(Text);
    if (!body.empty() && body.front() == '[') {
        // A lone "[" is refused here too, because its last character is not "]"; this keeps size()
        // - 2 below from wrapping around.
        if (body.back() != ']')
            throw EPropertyConvertError("Invalid property element: " + Text);
        body = TrimSpace(body.substr(1, body.size() - 2));
    }
    std::uint64_t bits = 0;
    size_t start = 0;
    // The bound is <= so that a trailing comma still yields one more, empty, name, which is then
    // refused: for "a," the second pass starts at 2, equal to the size. After the last name, start
    // is size + 1 and the loop ends.
    while (start <= body.size() && !body.empty()) {
        size_t comma = body.find(',', start);
        if (comma == String::npos)
            comma = body.size();
        const String name = TrimSpace(body.substr(start, comma - start));
        const int v = GetEnumValue(Info, name);
        // The set is held in 64 bits, so an element numbered 64 or higher cannot be represented,
        // and shifting by it would be undefined.
        if (v < 0 || v >= 64)
            throw EPropertyConvertError("Invalid property element: " + name);
        bits |= std::uint64_t(1) << v;
        start = comma + 1;
    }
    return bits;
}

// ---- Events -----------------------------------------------------------------------

String TypeDisplayName(const std::type_info &Type)
{
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. When demangling
    // fails, the raw type name is returned instead, so callers always get some text.
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> name(
        abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? String(name.get()) : String(Type.name());
}

// Called from As only when the method is assigned, so event_ holds a value and its type can be
// named.
void TMethod::MismatchError(const std::type_info &Wanted) const
{
    throw EPropertyConvertError("Incompatible types: a handler of type " +
                                TypeDisplayName(event_.type()) + " where " +
                                TypeDisplayName(Wanted) + " is expected");
}

// ---- TPropInfo ------------------------------------------------------------------

void TPropInfo::Check(std::initializer_list<TTypeKind> Kinds, const char *What) const
{
    // The accessors run this before touching get_ or set_. It makes sure that the closure exists
    // for the kind and that std::get asks for the alternative this kind stores. A wrong kind
    // reads, for example, "Property Name (tkString) is not an ordinal property".
    if (std::find(Kinds.begin(), Kinds.end(), kind_) == Kinds.end())
        throw EPropertyError("Property " + name_ + " (" + TypeKindName(kind_) + ") is not " + What);
}

void TPropInfo::CheckWritable() const
{
    // set_ is empty when the property was registered with nullptr as its setter. Binary properties
    // leave it empty as well, which is why ReadBinary does not come through here.
    if (!set_)
        throw EPropertyError("Property " + name_ + " is read-only");
}

std::int64_t TPropInfo::GetOrd(TObject *Instance) const
{
    Check({tkInteger, tkChar, tkEnumeration, tkSet, tkInt64}, "an ordinal property");
    // The five ordinal kinds share the int64 alternative. A set arrives as its bit pattern, so a
    // set holding element 63 reads as a negative number.
    return std::get<std::int64_t>(get_(Instance));
}

void TPropInfo::SetOrd(TObject *Instance, std::int64_t Value) const
{
    Check({tkInteger, tkChar, tkEnumeration, tkSet, tkInt64}, "an ordinal property");
    CheckWritable();
    // Only integer kinds use min_ and max_. Characters, enumerations and sets are checked inside
    // the closure made at registration: 0 to 255, below the element count, and no bit past the
    // last element.
    if ((kind_ == tkInteger || kind_ == tkInt64) && (Value < min_ || Value > max_))
        throw EPropertyConvertError(std::to_string(Value) + " is out of the range of property " + name_ + " (" +
                                    std::to_string(min_) + ".." + std::to_string(max_) + ")");
    set_(Instance, Value);
}

double TPropInfo::GetFloat(TObject *Instance) const
{
    Check({tkFloat}, "a float property");
    return std::get<double>(get_(Instance));
}

void TPropInfo::SetFloat(TObject *Instance, double Value) const
{
    Check({tkFloat}, "a float property");
    CheckWritable();
    // The closure converts to the accessor's own type, so a property declared as float loses
    // precision here without an error.
    set_(Instance, Value);
}

String TPropInfo::GetStr(TObject *Instance) const
{
    Check({tkString}, "a string property");
    return std::get<String>(get_(Instance));
}

void TPropInfo::SetStr(TObject *Instance, const String &Value) const
{
    Check({tkString}, "a string property");
    CheckWritable();
    set_(Instance, Value);
}

TObject *TPropInfo::GetObject(TObject *Instance) const
{
    Check({tkClass}, "a class property");
    return std::get<TObject *>(get_(Instance));
}

void TPropInfo::SetObject(TObject *Instance, TObject *Value) const
{
    Check({tkClass}, "a class property");
    CheckWritable();
    // The closure does the class check with dynamic_cast and raises through ClassMismatch. A null
    // Value passes and clears the reference.
    set_(Instance, Value);
}

TMethod TPropInfo::GetMethod(TObject *Instance) const
{
    Check({tkMethod}, "an event property");
    return std::get<TMethod>(get_(Instance));
}

void TPropInfo::SetMethod(TObject *Instance, const TMethod &Value) const
{
    Check({tkMethod}, "an event property");
    CheckWritable();
    // The closure unpacks the value with As, which refuses an assigned handler of another event
    // type and turns an empty method into an empty event.
    set_(Instance, Value);
}

std::vector<String> TPropInfo::GetStrings(TObject *Instance) const
{
    Check({tkStrings}, "a string list property");
    // Returns a copy, so changing the result does not touch the object; SetStrings writes it back.
    return std::get<std::vector<String>>(get_(Instance));
}

void TPropInfo::SetStrings(TObject *Instance, const std::vector<String> &Value) const
{
    Check({tkStrings}, "a string list property");
    CheckWritable();
    set_(Instance, Value);
}

// The object fills itself from Stream; no value passes through TPropValue. Binary registers both
// closures together, so checking the kind is enough.
void TPropInfo::ReadBinary(TObject *Instance, TStream *Stream) const
{
    Check({tkBinary}, "a binary property");
    readData_(Instance, Stream);
}

void TPropInfo::WriteBinary(TObject *Instance, TStream *Stream) const
{
    Check({tkBinary}, "a binary property");
    writeData_(Instance, Stream);
}

namespace typinfo_detail {
void CheckRange(const TPropInfo &Prop, std::int64_t Min, std::int64_t Max)
{
    // Min and Max may only narrow the type's range, and a default must lie inside them. For an
    // unsigned 32-bit property, whose range starts at 0, a Min of -1 stops the program. The
    // default is seen here because it is passed to Int, which runs before Range.
    if ((Prop.Kind() != tkInteger && Prop.Kind() != tkInt64) || Min > Max || Min < Prop.MinValue() ||
        Max > Prop.MaxValue() || (Prop.HasDefault() && (Prop.Default() < Min || Prop.Default() > Max))) {
        // A programming error found at start-up.
        std::fprintf(stderr, "Property %s: a range needs an integer property, and its default inside it\n",
                     Prop.Name().c_str());
        std::abort();
    }
}

void RangeError(std::int64_t Value, const char *TypeName)
{
    throw EPropertyConvertError(std::to_string(Value) + " is out of the range of " + TypeName);
}

// Value must not be null, since its class name goes into the message. Wanted may be a slot that no
// registration has filled; it has no name then, so a general wording is used.
void ClassMismatch(const TObject *Value, const TClassInfo *Wanted)
{
    const String wanted = Wanted && Wanted->Registered() ? Wanted->Name() : String("another class");
    throw EPropertyConvertError("Incompatible types: " + Value->ClassName() + " where " + wanted +
                                " is expected");
}

// The argument matters, not the body. Being defined here and not in the header keeps the calling
// unit from seeing that the pointer goes unused.
void KeepLinked(TComponent *(*)(TComponent *)) {}

// Has to run before SetName, because a class counts as registered as soon as its record has a
// name. Name is the one being registered now, which may differ from the one already in the record.
void CheckNotRegistered(const TClassInfo *Info, const char *Name)
{
    if (Info->Registered()) {
        // A second registration would publish every property twice.
        std::fprintf(stderr, "Class %s registered twice\n", Name);
        std::abort();
    }
}

// The name must already be set, since the key is made from it. CheckNotRegistered catches one
// class registered twice; this catches two different classes whose names differ at most in case,
// which would otherwise replace one another in the map.
void RegisterClassRecord(TClassInfo *Info, const std::type_info &Type)
{
    const String key = Lower(Info->Name());
    auto &byName = ClassesByName();
    auto it = byName.find(key);
    if (it != byName.end() && it->second != Info) {
        // Two classes under one name: a programming error found at start-up.
        std::fprintf(stderr, "Class %s registered twice\n", Info->Name().c_str());
        std::abort();
    }
    byName[key] = Info;
    ClassesByType()[std::type_index(Type)] = Info;
}
} // namespace typinfo_detail

// ---- TClassInfo ---------------------------------------------------------------

bool TClassInfo::InheritsFrom(const TClassInfo *Other) const
{
    // The walk starts at the class itself, so a class inherits from itself. A null Other gives
    // false, as the loop ends before null could be compared.
    for (const TClassInfo *c = this; c; c = c->parent_)
        if (c == Other)
            return true;
    return false;
}

bool TClassInfo::InheritsFrom(const String &ClassName) const
{
    for (const TClassInfo *c = this; c; c = c->parent_)
        if (SameName(c->name_, ClassName))
            return true;
    return false;
}

// Owner only matters to components; the factory for other classes ignores it, and the caller must
// then dispose of the object.
TObject *TClassInfo::Create(TComponent *Owner) const
{
    if (!create_)
        throw EClassNotFound("Class " + name_ + " cannot be created by name");
    return create_(Owner);
}

// The nearest class wins, so a property published again further down hides the ancestor's record.
// The pointer refers into a deque that grows only at its end, which leaves existing elements where
// they are.
const TPropInfo *TClassInfo::FindProp(const String &Name) const
{
    for (const TClassInfo *c = this; c; c = c->parent_)
        for (const TPropInfo &p : c->props_)
            if (SameName(p.Name(), Name))
                return &p;
    return nullptr;
}

const TMethodInfo *TClassInfo::FindMethod(const String &Name) const
{
    for (const TClassInfo *c = this; c; c = c->parent_)
        for (const TMethodInfo &m : c->methods_)
            if (SameName(m.Name(), Name))
                return &m;
    return nullptr;
}

const TFieldInfo *TClassInfo::FindField(const String &Name) const
{
    for (const TClassInfo *c = this; c; c = c->parent_)
        for (const TFieldInfo &f : c->fields_)
            if (SameName(f.Name(), Name))
                return &f;
    return nullptr;
}

// Collects the chain from the class up to the root, then goes through it backwards so ancestors
// come first. If a class derived from TComponent publishes Tag again, the list still has Name, Tag
// in that order, but the Tag entry now points to the derived record with its own default.
std::vector<const TPropInfo *> TClassInfo::PropList() const
{
    std::vector<const TClassInfo *> chain;
    for (const TClassInfo *c = this; c; c = c->parent_)
        chain.push_back(c);
    std::vector<const TPropInfo *> list;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const TPropInfo &p : (*it)->props_) {
            auto same = std::find_if(list.begin(), list.end(), [&](const TPropInfo *q) {
                return SameName(q->Name(), p.Name());
            });
            if (same != list.end())
                *same = &p;
            else
                list.push_back(&p);
        }
    }
    return list;
}

const TClassInfo *ClassInfoOf(const TObject *Instance)
{
    if (!Instance)
        return nullptr;
    // Dereferencing matters: typeid of the object gives its dynamic type, while typeid of the
    // pointer would give only the pointer's static type.
    const std::type_index type(typeid(*Instance));
    auto &byType = ClassesByType();
    auto it = byType.find(type);
    if (it != byType.end())
        return it->second;
    // An unregistered class: its nearest registered ancestor, found once per
    // type. (Registration happens before main; lookups may come from threads.)
    static std::mutex lock;
    // Holds the answers for unregistered types. Unlike the two registration maps it grows during
    // lookups, so it is read and written under the lock. An answer is never recomputed, so a class
    // registered after the first lookup would not be noticed.
    static std::unordered_map<std::type_index, const TClassInfo *> nearest;
    std::lock_guard<std::mutex> guard(lock);
    auto known = nearest.find(type);
    if (known != nearest.end())
        return known->second;
    const TClassInfo *best = nullptr;
    // Starts below zero so that a root class, whose depth is 0, can still be chosen.
    int bestDepth = -1;
    for (const auto &[name, info] : ClassesByName()) {
        if (!info->IsInstance(Instance))
            continue;
        // Depth is the number of ancestors, and the deepest match is the nearest one. An object of
        // an unregistered class derived from TStringList matches TObject (0), TPersistent (1),
        // TStrings (2) and TStringList (3), so TStringList is taken. Equal depths keep the first
        // in name order.
        int depth = 0;
        for (const TClassInfo *c = info->Parent(); c; c = c->Parent())
            ++depth;
        if (depth > bestDepth) {
            best = info;
            bestDepth = depth;
        }
    }
    nearest.emplace(type, best);
    return best;
}

// The order is that of the lower-case names, not of registration, so it does not depend on how
// units are linked.
std::vector<const TClassInfo *> RegisteredClasses()
{
    std::vector<const TClassInfo *> classes;
    for (const auto &[name, info] : ClassesByName())
        classes.push_back(info);
    return classes;
}

const TClassInfo *GetClass(const String &ClassName)
{
    auto &byName = ClassesByName();
    auto it = byName.find(Lower(ClassName));
    return it == byName.end() ? nullptr : it->second;
}

const TClassInfo *FindClass(const String &ClassName)
{
    // GetClass does the case-insensitive lookup; the message repeats the name as the caller wrote
    // it.
    const TClassInfo *c = GetClass(ClassName);
    if (!c)
        throw EClassNotFound("Class " + ClassName + " not found");
    return c;
}

// ---- Run-time access ---------------------------------------------------------------

const TPropInfo *GetPropInfo(const TClassInfo *Class, const String &PropName)
{
    return Class ? Class->FindProp(PropName) : nullptr;
}

const TPropInfo *GetPropInfo(const TObject *Instance, const String &PropName)
{
    return GetPropInfo(ClassInfoOf(Instance), PropName);
}

bool IsPublishedProp(const TObject *Instance, const String &PropName)
{
    return GetPropInfo(Instance, PropName) != nullptr;
}

std::vector<const TPropInfo *> GetPropList(const TObject *Instance)
{
    const TClassInfo *c = ClassInfoOf(Instance);
    return c ? c->PropList() : std::vector<const TPropInfo *>();
}

// This and the similar routines below look the property up on each call. Code that uses one
// property repeatedly can keep the result of GetPropInfo and call its accessors directly.
std::int64_t GetOrdProp(TObject *Instance, const String &PropName)
{
    return RequireProp(Instance, PropName)->GetOrd(Instance);
}

void SetOrdProp(TObject *Instance, const String &PropName, std::int64_t Value)
{
    RequireProp(Instance, PropName)->SetOrd(Instance, Value);
}

String GetEnumProp(TObject *Instance, const String &PropName)
{
    const TPropInfo *p = RequireProp(Instance, PropName);
    // GetOrd alone would accept any ordinal kind. Without this check an integer property, which
    // has no element names, would give an empty string and not an error.
    p->Check({tkEnumeration}, "an enumeration property");
    return GetEnumName(p->EnumInfo(), p->GetOrd(Instance));
}

void SetEnumProp(TObject *Instance, const String &PropName, const String &Value)
{
    const TPropInfo *p = RequireProp(Instance, PropName);
    p->Check({tkEnumeration}, "an enumeration property");
    const int v = GetEnumValue(p->EnumInfo(), Value);
    // -1 is the "not found" answer of GetEnumValue. Stopping here lets the message carry the
    // unknown name, which SetOrd would report only as a number.
    if (v < 0)
        throw EPropertyConvertError("Invalid property element: " + Value);
    p->SetOrd(Instance, v);
}

String GetSetProp(TObject *Instance, const String &PropName, bool Brackets)
{
    const TPropInfo *p = RequireProp(Instance, PropName);
    p->Check({tkSet}, "a set property");
    return SetToString(p->EnumInfo(), static_cast<std::uint64_t>(p->GetOrd(Instance)), Brackets);
}

void SetSetProp(TObject *Instance, const String &PropName, const String &Value)
{
    const TPropInfo *p = RequireProp(Instance, PropName);
    p->Check({tkSet}, "a set property");
    // The cast keeps the bit pattern, and the set's closure casts it back, so element 63 survives
    // the trip through a signed value.
    p->SetOrd(Instance, static_cast<std::int64_t>(StringToSet(p->EnumInfo(), Value)));
}

String GetStrProp(TObject *Instance, const String &PropName)
{
    return RequireProp(Instance, PropName)->GetStr(Instance);
}

void SetStrProp(TObject *Instance, const String &PropName, const String &Value)
{
    RequireProp(Instance, PropName)->SetStr(Instance, Value);
}

double GetFloatProp(TObject *Instance, const String &PropName)
{
    return RequireProp(Instance, PropName)->GetFloat(Instance);
}

void SetFloatProp(TObject *Instance, const String &PropName, double Value)
{
    RequireProp(Instance, PropName)->SetFloat(Instance, Value);
}

TObject *GetObjectProp(TObject *Instance, const String &PropName)
{
    return RequireProp(Instance, PropName)->GetObject(Instance);
}

void SetObjectProp(TObject *Instance, const String &PropName, TObject *Value)
{
    RequireProp(Instance, PropName)->SetObject(Instance, Value);
}

TMethod GetMethodProp(TObject *Instance, const String &PropName)
{
    return RequireProp(Instance, PropName)->GetMethod(Instance);
}

void SetMethodProp(TObject *Instance, const String &PropName, const TMethod &Value)
{
    RequireProp(Instance, PropName)->SetMethod(Instance, Value);
}

// The registered stored test comes first and can only veto: a passing test still leaves the value
// to be compared. Name of TComponent is therefore never reported as stored, whatever it holds.
bool IsStoredProp(TObject *Instance, const TPropInfo *Prop)
{
    if (!Prop || !Prop->IsStored(Instance))
        return false;
    switch (Prop->Kind()) {
    case tkInteger: case tkChar: case tkEnumeration: case tkSet: case tkInt64:
        // Without a default there is nothing to compare with, so even a value of 0 counts as
        // stored.
        return !Prop->HasDefault() || Prop->GetOrd(Instance) != Prop->Default();
    case tkFloat:
        return Prop->GetFloat(Instance) != 0.0;
    case tkString:
        return !Prop->GetStr(Instance).empty();
    case tkStrings:
        return !Prop->GetStrings(Instance).empty();
    case tkMethod:
        return Prop->GetMethod(Instance).Assigned();
    case tkClass:
        return Prop->GetObject(Instance) != nullptr;
    // The bytes are not inspected, so only the registered stored test can keep a binary property
    // out.
    case tkBinary:
        return true;
    case tkUnknown:
        break;
    }
    return false;
}

// The method is found through the object's own class chain, so the cast to the declaring class
// inside Bind is valid. A null Instance gives an empty method, not an error.
TMethod MethodAddress(TObject *Instance, const String &Name)
{
    const TClassInfo *c = ClassInfoOf(Instance);
    const TMethodInfo *m = c ? c->FindMethod(Name) : nullptr;
    return m ? m->Bind(Instance) : TMethod();
}

// Reverse of MethodAddress. A registered method has no event of its own to compare with, so each
// candidate is bound to Instance and the result compared with Method.
String MethodName(TObject *Instance, const TMethod &Method)
{
    // A handler without an object behind it cannot equal one bound to Instance, so the search is
    // skipped.
    if (!Method.Assigned() || Method.Data() == nullptr)
        return String();
    // Derived classes are searched before their ancestors, as in FindMethod. Comparing event types
    // first avoids building a binding for candidates that could not be equal.
    for (const TClassInfo *c = ClassInfoOf(Instance); c; c = c->Parent())
        for (const TMethodInfo &m : c->Methods())
            if (Method.Type() && m.EventType() == *Method.Type())
                if (m.Bind(Instance) == Method)
                    return m.Name();
    return String();
}
