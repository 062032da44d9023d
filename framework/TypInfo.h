// TypInfo: the class registry and the published properties and methods of each
// registered class, looked up by name at run time. The form reader builds forms
// with it; code that sets a property of a class it does not know ("FixedColor"
// of any grid) uses the run-time access routines at the end of this file.
//
// Registering a class
// -------------------
// Each class registers itself once, at namespace scope in its own .cpp, with a
// chain of builder calls: the class and its parent, the registered name (the
// same text as ClassName()), then its published properties in declaration
// order, its published methods (event handlers a form resource may name) and,
// for forms, the component fields the reader fills in.
//
//     static const auto registered = RegisterClassInfo<TFont, TPersistent>("TFont")
//         .Int("Color", &TFont::Color, &TFont::SetColor)
//         .Int("Height", &TFont::Height, &TFont::SetHeight)
//         .String("Name", &TFont::Name, &TFont::SetName)
//         .Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, fpDefault)
//         .Set("Style", &TFont::Style, &TFont::SetStyle, TFontStyles{})
//         .Event("OnChange", &TFont::OnChange);
//
//     static const auto enums = RegisterEnum<TFontPitch>("TFontPitch",
//         {"fpDefault", "fpVariable", "fpFixed"});
//
//     static const auto form = RegisterClassInfo<TMainForm, TForm>("TMainForm")
//         .Field("sButton1", &TMainForm::sButton1)
//         .Method("sButton1Click", &TMainForm::sButton1Click);
//
// An accessor is a member function (getter: no argument; setter: one), a data
// member (read or written directly), a lambda taking the object (getter) or the
// object and the value (setter), or nullptr for a setter of a read-only
// property. The optional last argument of the ordinal kinds is the stored
// default ("default 8"); without it the property has no default and is always
// stored. `.Stored(false)` or `.Stored(&C::IsFilterStored)` after a property
// gives its stored test. Kinds:
//   Int     integral or enumeration-typed integer (TColor); tkInteger / tkInt64.
//           `.Idents(&ColorIdents)` after it lets the form reader take
//           identifiers such as clBtnFace for it. `.Range(Min, Max)` after
//           it gives the values the property takes: a value outside is
//           refused (EPropertyConvertError naming the property and the
//           range), so a form description holding one fails to read. A size,
//           a margin or a count that code adds to others needs one; without
//           it the property takes its type's whole range.
//   Char    char; tkChar.
//   Bool    bool; tkEnumeration with the elements False and True.
//   Enum    an enumeration registered with RegisterEnum; tkEnumeration.
//   Set     TSet<E> of a registered enumeration E; tkSet.
//   Float   double (or float); tkFloat.
//   String  String; tkString.
//   Object  pointer to a class: a nested persistent owned by the object (Font,
//           SkinData; the form reader reads it in place) or a reference to
//           another component (PopupMenu; resolved after the whole form is read).
//   Strings a list of strings (TStrings' own "Strings"); tkStrings.
//   Event   a TEvent<...>: a closure; tkMethod. Setting checks the event type.
//   Binary  bytes read from / written to a stream (a packed skin's "Data");
//           accessors `void ReadData(TStream *)` and `void WriteData(TStream *)`.
//
// Enumerations are numbered from 0 in the order of their element names. The
// registry is case-insensitive for class, property, element and method names.
// Registration order across units does not matter: a class refers to its parent
// and to enumeration types through slots filled whenever their own
// registration runs. A class that registers nothing of its own (a form class
// without published members) publishes what its nearest registered ancestor
// publishes. Registering one class twice stops the program at start-up.
//
// Linking: the libraries are static, so a unit's registration runs only when
// the linker takes that unit in. A form's `.Field("sButton1", ...)` refers to
// the component class's constructor and virtual table, which live in the
// class's own unit when the class has a constructor or a virtual function
// defined in its .cpp (every component has), so the fields of a form pull in
// every class the form names. (Type information does not: MinGW copies it into
// every unit that uses it.) A class that only a form description names,
// without a field, needs some other reference to its unit.
#pragma once
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>
#include "Classes.h"

class TStream;
class TClassInfo;

enum TTypeKind {
    tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass,
    tkMethod, tkInt64, tkBinary, tkStrings
};

// The name of a kind ("tkInteger"), for messages.
String TypeKindName(TTypeKind Kind);

DECLARE_EXCEPTION(EPropertyError, Exception);
DECLARE_EXCEPTION(EPropertyConvertError, Exception);
DECLARE_EXCEPTION(EClassNotFound, Exception);

// ---- Enumerations ----------------------------------------------------------

class TEnumInfo {
public:
    const String &Name() const { return name_; }
    bool Registered() const { return !names_.empty(); }
    int Count() const { return static_cast<int>(names_.size()); }
    // Empty for a value outside the enumeration.
    String ElementName(std::int64_t Value) const;
    // The value of the element named Name (without case); -1 when none.
    int ValueOf(const String &Name) const;

    void Fill(const String &TypeName, std::initializer_list<const char *> Names);

private:
    String name_;
    std::vector<String> names_;
};

namespace typinfo_detail {
template <typename E> TEnumInfo &EnumSlot()
{
    static TEnumInfo info;
    return info;
}
template <typename C> TClassInfo &ClassSlot();
} // namespace typinfo_detail

// Registers the element names of E, in value order starting at 0.
template <typename E>
const TEnumInfo *RegisterEnum(const String &TypeName, std::initializer_list<const char *> Names)
{
    static_assert(std::is_enum_v<E> || std::is_same_v<E, bool>, "not an enumeration");
    TEnumInfo &info = typinfo_detail::EnumSlot<E>();
    info.Fill(TypeName, Names);
    return &info;
}

template <typename E> const TEnumInfo *EnumInfoOf() { return &typinfo_detail::EnumSlot<E>(); }

// Names of classes, properties, elements and components, equal when they
// differ at most in the case of their letters.
bool SameName(const String &a, const String &b);

// Delphi-style helpers: "" / -1 when out of range or unknown.
String GetEnumName(const TEnumInfo *Info, std::int64_t Value);
int GetEnumValue(const TEnumInfo *Info, const String &Name);
template <typename E> String GetEnumName(E Value)
{
    return GetEnumName(EnumInfoOf<E>(), static_cast<std::int64_t>(Value));
}

// The text form of a set: element names separated by commas, in value order,
// optionally in brackets ("[akLeft,akTop]").
String SetToString(const TEnumInfo *Info, std::uint64_t Bits, bool Brackets = true);
// Reads a text form with or without brackets; blanks around names are allowed.
// An unknown element raises EPropertyConvertError.
std::uint64_t StringToSet(const TEnumInfo *Info, const String &Text);

// Identifier forms of integer values (colours, cursors): both directions
// answer false for what they do not know.
struct TIdentMapInfo {
    bool (*IdentToInt)(const String &Ident, std::int64_t &Value);
    bool (*IntToIdent)(std::int64_t Value, String &Ident);
};

// ---- Events as values ---------------------------------------------------------

// An event of any TEvent type, as run-time property access passes it around.
// The empty method fits every event property; an assigned one only a property of
// its own event type.
class TMethod {
public:
    TMethod() = default;
    template <typename Sig> TMethod(const TEvent<Sig> &Event)
        : event_(Event), equal_(&EqualEvents<TEvent<Sig>>), assigned_(Event.Assigned()),
          data_(Event.Data())
    {
    }

    bool Assigned() const { return assigned_; }
    void *Data() const { return data_; }
    // The type of the event held (typeid of TEvent<...>); nullptr when empty.
    const std::type_info *Type() const { return event_.has_value() ? &event_.type() : nullptr; }

    // The event as Ev; an empty method gives an empty event, a method of another
    // event type raises EPropertyConvertError.
    template <typename Ev> Ev As() const
    {
        if (!assigned_)
            return Ev();
        if (const Ev *e = std::any_cast<Ev>(&event_))
            return *e;
        MismatchError(typeid(Ev));
    }

    bool operator==(const TMethod &Other) const
    {
        if (!assigned_ || !Other.assigned_)
            return assigned_ == Other.assigned_;
        return event_.type() == Other.event_.type() && equal_(event_, Other.event_);
    }

private:
    template <typename Ev> static bool EqualEvents(const std::any &a, const std::any &b)
    {
        return *std::any_cast<Ev>(&a) == *std::any_cast<Ev>(&b);
    }
    [[noreturn]] void MismatchError(const std::type_info &Wanted) const;

    std::any event_;
    bool (*equal_)(const std::any &, const std::any &) = nullptr;
    bool assigned_ = false;
    void *data_ = nullptr;
};

// A readable name of a C++ type ("TEvent<void (TObject*)>").
String TypeDisplayName(const std::type_info &Type);

// ---- Properties, methods, fields -------------------------------------------

using TPropValue = std::variant<std::monostate, std::int64_t, double, String, TObject *, TMethod,
                                std::vector<String>>;

class TPropInfo {
public:
    const String &Name() const { return name_; }
    TTypeKind Kind() const { return kind_; }
    // The class that declares the property.
    const TClassInfo *Owner() const { return owner_; }
    // Element type of tkEnumeration and tkSet properties.
    const TEnumInfo *EnumInfo() const { return enum_; }
    // Declared class of tkClass properties.
    const TClassInfo *PropClass() const { return class_; }
    // TEvent type of tkMethod properties.
    const std::type_info *EventType() const { return eventType_; }
    const TIdentMapInfo *Idents() const { return idents_; }
    // The values an integer property takes (its type's range unless
    // registered with one).
    std::int64_t MinValue() const { return min_; }
    std::int64_t MaxValue() const { return max_; }
    bool HasDefault() const { return default_.has_value(); }
    std::int64_t Default() const { return default_.value_or(0); }
    bool ReadOnly() const { return !set_ && !readData_; }
    // The stored test alone (true when the property has none).
    bool IsStored(TObject *Instance) const { return !stored_ || stored_(Instance); }

    // Typed access; each raises EPropertyError when the kind does not fit and
    // EPropertyConvertError for a value out of the property's range.
    std::int64_t GetOrd(TObject *Instance) const;
    void SetOrd(TObject *Instance, std::int64_t Value) const;
    double GetFloat(TObject *Instance) const;
    void SetFloat(TObject *Instance, double Value) const;
    String GetStr(TObject *Instance) const;
    void SetStr(TObject *Instance, const String &Value) const;
    TObject *GetObject(TObject *Instance) const;
    // Raises EPropertyConvertError when Value is not of the declared class.
    void SetObject(TObject *Instance, TObject *Value) const;
    TMethod GetMethod(TObject *Instance) const;
    // Raises EPropertyConvertError when Value is of another event type.
    void SetMethod(TObject *Instance, const TMethod &Value) const;
    std::vector<String> GetStrings(TObject *Instance) const;
    void SetStrings(TObject *Instance, const std::vector<String> &Value) const;
    // tkBinary: the object reads its value from Stream / writes it to Stream.
    void ReadBinary(TObject *Instance, TStream *Stream) const;
    void WriteBinary(TObject *Instance, TStream *Stream) const;

    // Raises EPropertyError "Property X (tkKind) is not <What>" unless the
    // property is of one of Kinds.
    void Check(std::initializer_list<TTypeKind> Kinds, const char *What) const;

private:
    template <typename C> friend class TClassRegistrar;
    void CheckWritable() const;

    String name_;
    TTypeKind kind_ = tkUnknown;
    const TClassInfo *owner_ = nullptr;
    const TEnumInfo *enum_ = nullptr;
    const TClassInfo *class_ = nullptr;
    const std::type_info *eventType_ = nullptr;
    const TIdentMapInfo *idents_ = nullptr;
    std::int64_t min_ = std::numeric_limits<std::int64_t>::min();
    std::int64_t max_ = std::numeric_limits<std::int64_t>::max();
    std::optional<std::int64_t> default_;
    std::function<TPropValue(TObject *)> get_;
    std::function<void(TObject *, const TPropValue &)> set_;
    std::function<void(TObject *, TStream *)> readData_;
    std::function<void(TObject *, TStream *)> writeData_;
    std::function<bool(TObject *)> stored_;
};

// A published method: an event handler that a form resource names.
class TMethodInfo {
public:
    const String &Name() const { return name_; }
    const std::type_info &EventType() const { return *eventType_; }
    // The handler bound to Instance (which must be of the declaring class).
    TMethod Bind(TObject *Instance) const { return bind_(Instance); }

private:
    template <typename C> friend class TClassRegistrar;
    String name_;
    const std::type_info *eventType_ = nullptr;
    std::function<TMethod(TObject *)> bind_;
};

// A published component field of a form: the reader stores the component of
// that name there once it is created.
class TFieldInfo {
public:
    const String &Name() const { return name_; }
    const TClassInfo *FieldClass() const { return class_; }
    // False when Component is not of the field's class.
    bool Assign(TObject *Instance, TComponent *Component) const { return set_(Instance, Component); }

private:
    template <typename C> friend class TClassRegistrar;
    String name_;
    const TClassInfo *class_ = nullptr;
    std::function<bool(TObject *, TComponent *)> set_;
};

// ---- Classes ------------------------------------------------------------------

class TClassInfo {
public:
    TClassInfo() = default;
    TClassInfo(const TClassInfo &) = delete;
    TClassInfo &operator=(const TClassInfo &) = delete;

    // Empty for a class nobody registered (a slot only referred to).
    const String &Name() const { return name_; }
    bool Registered() const { return !name_.empty(); }
    const TClassInfo *Parent() const { return parent_; }
    // True for the class itself and every class derived from Other.
    bool InheritsFrom(const TClassInfo *Other) const;
    bool InheritsFrom(const String &ClassName) const;
    bool IsComponent() const { return isComponent_; }
    // Whether Instance is of this class or of a class derived from it.
    bool IsInstance(const TObject *Instance) const { return isInstance_ && isInstance_(Instance); }

    // Whether Create can make an instance: components (given their owner) and
    // classes with a default constructor; not abstract classes nor collection
    // items (their collection makes them).
    bool CanCreate() const { return static_cast<bool>(create_); }
    // A new instance; a component is owned by Owner and has had its
    // AfterConstruction. Raises EClassNotFound when the class cannot be created.
    TObject *Create(TComponent *Owner = nullptr) const;

    // The class's own published properties, methods and fields, in declaration order.
    const std::deque<TPropInfo> &Props() const { return props_; }
    const std::deque<TMethodInfo> &Methods() const { return methods_; }
    const std::deque<TFieldInfo> &Fields() const { return fields_; }
    // Looked up in this class first, then in its ancestors.
    const TPropInfo *FindProp(const String &Name) const;
    const TMethodInfo *FindMethod(const String &Name) const;
    const TFieldInfo *FindField(const String &Name) const;
    // All published properties, the ancestors' first; a property that a class
    // publishes again (with another default) keeps its place.
    std::vector<const TPropInfo *> PropList() const;

private:
    template <typename C> friend class TClassRegistrar;
    String name_;
    const TClassInfo *parent_ = nullptr;
    bool isComponent_ = false;
    bool (*isInstance_)(const TObject *) = nullptr;
    std::function<TObject *(TComponent *)> create_;
    std::deque<TPropInfo> props_;
    std::deque<TMethodInfo> methods_;
    std::deque<TFieldInfo> fields_;
};

namespace typinfo_detail {
template <typename C> TClassInfo &ClassSlot()
{
    static TClassInfo info;
    return info;
}

void CheckNotRegistered(const TClassInfo *Info, const char *Name);
void RegisterClassRecord(TClassInfo *Info, const std::type_info &Type);

template <typename T> struct IsTSet : std::false_type {};
template <typename E> struct IsTSet<TSet<E>> : std::true_type { using Element = E; };
template <typename T> struct IsTEvent : std::false_type {};
template <typename S> struct IsTEvent<TEvent<S>> : std::true_type {};

template <typename M> struct MethodTraits;
template <typename R, typename B, typename... A> struct MethodTraits<R (B::*)(A...)> {
    using Class = B;
    using Event = TEvent<R(A...)>;
};

// The value type a getter yields for an object of class C.
template <typename C, typename G>
using GetterType = std::remove_cvref_t<std::invoke_result_t<const G &, C &>>;

template <typename C, typename G> decltype(auto) CallGet(const G &Get, TObject *Instance)
{
    return std::invoke(Get, *static_cast<C *>(Instance));
}

template <typename C, typename S, typename V> void CallSet(const S &Set, TObject *Instance, V &&Value)
{
    C &object = *static_cast<C *>(Instance);
    if constexpr (std::is_member_object_pointer_v<S>)
        object.*Set = std::forward<V>(Value);
    else
        std::invoke(Set, object, std::forward<V>(Value));
}

[[noreturn]] void RangeError(std::int64_t Value, const char *TypeName);
// Stops the program at start-up when a range is given to a property that is
// no integer or lies outside its type's.
void CheckRange(const TPropInfo &Prop, std::int64_t Min, std::int64_t Max);

// Taking the address of Construct<T> makes the program refer to T's
// constructor and virtual table, and so links T's unit (and its registration).
template <typename T> TComponent *Construct(TComponent *Owner) { return new T(Owner); }
void KeepLinked(TComponent *(*Constructor)(TComponent *));
[[noreturn]] void ClassMismatch(const TObject *Value, const TClassInfo *Wanted);
} // namespace typinfo_detail

// The class info of C (empty until C registers).
template <typename C> const TClassInfo *ClassInfoOf() { return &typinfo_detail::ClassSlot<C>(); }
// The class info of an object's dynamic class: its exact C++ type when that is
// registered, else its nearest registered ancestor (a form class that registers
// nothing of its own publishes what TForm publishes); nullptr for nullptr.
const TClassInfo *ClassInfoOf(const TObject *Instance);

// Finds a registered class by name (without case): FindClass raises
// EClassNotFound "Class X not found", GetClass answers nullptr.
const TClassInfo *FindClass(const String &ClassName);
const TClassInfo *GetClass(const String &ClassName);
// Every registered class (of the units linked into the program), by name.
std::vector<const TClassInfo *> RegisteredClasses();

// ---- The builder ------------------------------------------------------------

template <typename C> class TClassRegistrar {
public:
    explicit TClassRegistrar(TClassInfo *Info) : info_(Info) {}

    // Integral types, and enumeration types used as integers (TColor).
    template <typename G, typename S, typename D = std::nullptr_t>
    TClassRegistrar &Int(const char *Name, G Get, S Set, D Default = nullptr)
    {
        using T = typinfo_detail::GetterType<C, G>;
        static_assert((std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>,
                      "Int needs an integral type");
        using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                              std::type_identity<T>>::type;
        TPropInfo &p = Add(Name, sizeof(U) > 4 ? tkInt64 : tkInteger);
        SetDefault(p, Default);
        p.min_ = static_cast<std::int64_t>(std::numeric_limits<U>::min());
        if constexpr (std::is_unsigned_v<U> && sizeof(U) >= 8)
            p.max_ = std::numeric_limits<std::int64_t>::max();
        else
            p.max_ = static_cast<std::int64_t>(std::numeric_limits<U>::max());
        p.get_ = [Get](TObject *o) -> TPropValue {
            return static_cast<std::int64_t>(typinfo_detail::CallGet<C>(Get, o));
        };
        p.set_ = Setter<std::int64_t>(Set, [](std::int64_t v) {
            if (!InRange<U>(v))
                typinfo_detail::RangeError(v, "an integer property");
            return static_cast<T>(static_cast<U>(v));
        });
        return *this;
    }

    template <typename G, typename S, typename D = std::nullptr_t>
    TClassRegistrar &Char(const char *Name, G Get, S Set, D Default = nullptr)
    {
        using T = typinfo_detail::GetterType<C, G>;
        static_assert(std::is_same_v<T, char>, "Char needs a char");
        TPropInfo &p = Add(Name, tkChar);
        SetDefault(p, Default);
        p.get_ = [Get](TObject *o) -> TPropValue {
            return static_cast<std::int64_t>(
                static_cast<unsigned char>(typinfo_detail::CallGet<C>(Get, o)));
        };
        p.set_ = Setter<std::int64_t>(Set, [](std::int64_t v) {
            if (v < 0 || v > 255)
                typinfo_detail::RangeError(v, "a character property");
            return static_cast<char>(static_cast<unsigned char>(v));
        });
        return *this;
    }

    template <typename G, typename S, typename D = std::nullptr_t>
    TClassRegistrar &Bool(const char *Name, G Get, S Set, D Default = nullptr)
    {
        static_assert(std::is_same_v<typinfo_detail::GetterType<C, G>, bool>, "Bool needs a bool");
        return EnumOf<bool>(Name, Get, Set, Default);
    }

    template <typename G, typename S, typename D = std::nullptr_t>
    TClassRegistrar &Enum(const char *Name, G Get, S Set, D Default = nullptr)
    {
        using T = typinfo_detail::GetterType<C, G>;
        static_assert(std::is_enum_v<T>, "Enum needs an enumeration");
        return EnumOf<T>(Name, Get, Set, Default);
    }

    template <typename G, typename S, typename D = std::nullptr_t>
    TClassRegistrar &Set(const char *Name, G Get, S Set, D Default = nullptr)
    {
        using T = typinfo_detail::GetterType<C, G>;
        static_assert(typinfo_detail::IsTSet<T>::value, "Set needs a TSet");
        using E = typename typinfo_detail::IsTSet<T>::Element;
        TPropInfo &p = Add(Name, tkSet);
        p.enum_ = EnumInfoOf<E>();
        if constexpr (!std::is_null_pointer_v<D>)
            p.default_ = static_cast<std::int64_t>(T(Default).Bits());
        p.get_ = [Get](TObject *o) -> TPropValue {
            return static_cast<std::int64_t>(typinfo_detail::CallGet<C>(Get, o).Bits());
        };
        const TEnumInfo *info = p.enum_;
        p.set_ = Setter<std::int64_t>(Set, [info](std::int64_t v) {
            const auto bits = static_cast<std::uint64_t>(v);
            const int n = info->Count();
            if (n < 64 && (bits >> n) != 0)
                typinfo_detail::RangeError(v, "a set property");
            return T::FromBits(bits);
        });
        return *this;
    }

    template <typename G, typename S> TClassRegistrar &Float(const char *Name, G Get, S Set)
    {
        using T = typinfo_detail::GetterType<C, G>;
        static_assert(std::is_floating_point_v<T>, "Float needs a floating-point type");
        TPropInfo &p = Add(Name, tkFloat);
        p.get_ = [Get](TObject *o) -> TPropValue {
            return static_cast<double>(typinfo_detail::CallGet<C>(Get, o));
        };
        p.set_ = Setter<double>(Set, [](double v) { return static_cast<T>(v); });
        return *this;
    }

    template <typename G, typename S> TClassRegistrar &String(const char *Name, G Get, S Set)
    {
        using T = typinfo_detail::GetterType<C, G>;
        static_assert(std::is_same_v<T, ::String>, "String needs a String");
        TPropInfo &p = Add(Name, tkString);
        p.get_ = [Get](TObject *o) -> TPropValue { return ::String(typinfo_detail::CallGet<C>(Get, o)); };
        p.set_ = Setter<::String>(Set, [](const ::String &v) -> const ::String & { return v; });
        return *this;
    }

    template <typename G, typename S> TClassRegistrar &Object(const char *Name, G Get, S Set)
    {
        using P = typinfo_detail::GetterType<C, G>;
        static_assert(std::is_pointer_v<P>, "Object needs a pointer to a class");
        using T = std::remove_cv_t<std::remove_pointer_t<P>>;
        static_assert(std::is_base_of_v<TObject, T>, "Object needs a TObject class");
        TPropInfo &p = Add(Name, tkClass);
        p.class_ = ClassInfoOf<T>();
        p.get_ = [Get](TObject *o) -> TPropValue {
            return static_cast<TObject *>(const_cast<T *>(typinfo_detail::CallGet<C>(Get, o)));
        };
        const TClassInfo *cls = p.class_;
        p.set_ = Setter<TObject *>(Set, [cls](TObject *v) {
            T *t = dynamic_cast<T *>(v);
            if (v && !t)
                typinfo_detail::ClassMismatch(v, cls);
            return t;
        });
        return *this;
    }

    template <typename G, typename S> TClassRegistrar &Strings(const char *Name, G Get, S Set)
    {
        using T = typinfo_detail::GetterType<C, G>;
        static_assert(std::is_same_v<T, std::vector<::String>>, "Strings needs a vector of String");
        TPropInfo &p = Add(Name, tkStrings);
        p.get_ = [Get](TObject *o) -> TPropValue {
            return std::vector<::String>(typinfo_detail::CallGet<C>(Get, o));
        };
        p.set_ = Setter<std::vector<::String>>(Set, [](const std::vector<::String> &v) -> const std::vector<::String> & {
            return v;
        });
        return *this;
    }

    // An event held in a data member (`TNotifyEvent OnClick;`) ...
    template <typename M> TClassRegistrar &Event(const char *Name, M Member)
    {
        static_assert(std::is_member_object_pointer_v<M>, "Event needs a data member");
        return Event(Name, Member, Member);
    }
    // ... or read and written through accessors.
    template <typename G, typename S> TClassRegistrar &Event(const char *Name, G Get, S Set)
    {
        using Ev = typinfo_detail::GetterType<C, G>;
        static_assert(typinfo_detail::IsTEvent<Ev>::value, "Event needs a TEvent");
        TPropInfo &p = Add(Name, tkMethod);
        p.eventType_ = &typeid(Ev);
        p.get_ = [Get](TObject *o) -> TPropValue { return TMethod(Ev(typinfo_detail::CallGet<C>(Get, o))); };
        p.set_ = Setter<TMethod>(Set, [](const TMethod &m) { return m.template As<Ev>(); });
        return *this;
    }

    // Read: `void ReadData(TStream *)` fills the object from the stream;
    // Write: `void WriteData(TStream *)` writes its bytes.
    template <typename R, typename W> TClassRegistrar &Binary(const char *Name, R Read, W Write)
    {
        TPropInfo &p = Add(Name, tkBinary);
        p.readData_ = [Read](TObject *o, TStream *s) { StreamCall(Read, o, s); };
        p.writeData_ = [Write](TObject *o, TStream *s) { StreamCall(Write, o, s); };
        return *this;
    }

    // The stored test of the property registered last.
    TClassRegistrar &Stored(bool Value)
    {
        Last().stored_ = [Value](TObject *) { return Value; };
        return *this;
    }
    template <typename F> TClassRegistrar &Stored(F Test)
    {
        Last().stored_ = [Test](TObject *o) -> bool { return std::invoke(Test, *static_cast<C *>(o)); };
        return *this;
    }
    // Identifier forms of the integer property registered last.
    TClassRegistrar &Idents(const TIdentMapInfo *Map)
    {
        Last().idents_ = Map;
        return *this;
    }
    // The values the integer property registered last takes (inside its type's).
    TClassRegistrar &Range(std::int64_t Min, std::int64_t Max)
    {
        typinfo_detail::CheckRange(Last(), Min, Max);
        Last().min_ = Min;
        Last().max_ = Max;
        return *this;
    }

    // A published method: `void FormCreate(TObject *Sender)` and the like.
    template <typename M> TClassRegistrar &Method(const char *Name, M Method)
    {
        static_assert(std::is_member_function_pointer_v<M>, "Method needs a member function");
        using Traits = typinfo_detail::MethodTraits<M>;
        using Ev = typename Traits::Event;
        static_assert(std::is_base_of_v<typename Traits::Class, C>, "method of another class");
        TMethodInfo &m = info_->methods_.emplace_back();
        m.name_ = Name;
        m.eventType_ = &typeid(Ev);
        m.bind_ = [Method](TObject *o) { return TMethod(Ev(static_cast<C *>(o), Method)); };
        return *this;
    }

    // A component field of a form: `TsButton *sButton1;`.
    template <typename M> TClassRegistrar &Field(const char *Name, M Member)
    {
        static_assert(std::is_member_object_pointer_v<M>, "Field needs a data member");
        using P = std::remove_cvref_t<decltype(std::declval<C &>().*Member)>;
        static_assert(std::is_pointer_v<P>, "Field needs a pointer member");
        using T = std::remove_pointer_t<P>;
        static_assert(std::is_base_of_v<TComponent, T>, "Field needs a component class");
        if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, TComponent *>)
            typinfo_detail::KeepLinked(&typinfo_detail::Construct<T>);
        TFieldInfo &f = info_->fields_.emplace_back();
        f.name_ = Name;
        f.class_ = ClassInfoOf<T>();
        f.set_ = [Member](TObject *o, TComponent *c) {
            T *t = dynamic_cast<T *>(c);
            if (c && !t)
                return false;
            static_cast<C *>(o)->*Member = t;
            return true;
        };
        return *this;
    }

    const TClassInfo *Info() const { return info_; }

    // Used by RegisterClassInfo.
    void SetName(const char *Name) { info_->name_ = Name; }
    void SetParent(const TClassInfo *Parent) { info_->parent_ = Parent; }
    void SetComponent() { info_->isComponent_ = true; }
    void SetFactory(std::function<TObject *(TComponent *)> Factory) { info_->create_ = std::move(Factory); }
    void SetInstanceTest(bool (*Test)(const TObject *)) { info_->isInstance_ = Test; }

private:
    template <typename U> static bool InRange(std::int64_t v)
    {
        if constexpr (std::is_unsigned_v<U>) {
            if (v < 0)
                return false;
            if constexpr (sizeof(U) < 8)
                return static_cast<std::uint64_t>(v) <= std::numeric_limits<U>::max();
            return true;
        } else {
            return v >= std::numeric_limits<U>::min() && v <= std::numeric_limits<U>::max();
        }
    }

    template <typename E, typename G, typename S, typename D>
    TClassRegistrar &EnumOf(const char *Name, G Get, S Set, D Default)
    {
        TPropInfo &p = Add(Name, tkEnumeration);
        p.enum_ = EnumInfoOf<E>();
        SetDefault(p, Default);
        p.get_ = [Get](TObject *o) -> TPropValue {
            return static_cast<std::int64_t>(typinfo_detail::CallGet<C>(Get, o));
        };
        const TEnumInfo *info = p.enum_;
        p.set_ = Setter<std::int64_t>(Set, [info](std::int64_t v) {
            if (v < 0 || v >= info->Count())
                typinfo_detail::RangeError(v, info->Name().empty() ? "an enumeration" : info->Name().c_str());
            return static_cast<E>(v);
        });
        return *this;
    }

    template <typename D> static void SetDefault(TPropInfo &p, D Default)
    {
        if constexpr (!std::is_null_pointer_v<D>)
            p.default_ = static_cast<std::int64_t>(Default);
    }

    // A setter closure taking the variant's alternative V: Convert turns it into
    // the value the accessor takes. nullptr as Set makes the property read-only.
    template <typename V, typename S, typename Conv>
    static std::function<void(TObject *, const TPropValue &)> Setter(S Set, Conv Convert)
    {
        if constexpr (std::is_null_pointer_v<S>) {
            return {};
        } else {
            return [Set, Convert](TObject *o, const TPropValue &v) {
                typinfo_detail::CallSet<C>(Set, o, Convert(std::get<V>(v)));
            };
        }
    }

    template <typename F> static void StreamCall(const F &Fn, TObject *o, TStream *s)
    {
        C &object = *static_cast<C *>(o);
        if constexpr (std::is_invocable_v<const F &, C &, TStream *>)
            std::invoke(Fn, object, s);
        else
            std::invoke(Fn, object, *s);
    }

    TPropInfo &Add(const char *Name, TTypeKind Kind)
    {
        TPropInfo &p = info_->props_.emplace_back();
        p.name_ = Name;
        p.kind_ = Kind;
        p.owner_ = info_;
        return p;
    }
    TPropInfo &Last() { return info_->props_.back(); }

    TClassInfo *info_;
};

// Registers C under Name with parent class P (void for a root class) and returns
// the builder for its published members.
template <typename C, typename P = void> TClassRegistrar<C> RegisterClassInfo(const char *Name)
{
    static_assert(std::is_base_of_v<TObject, C>, "only TObject classes are registered");
    TClassInfo &info = typinfo_detail::ClassSlot<C>();
    typinfo_detail::CheckNotRegistered(&info, Name);
    TClassRegistrar<C> reg(&info);
    if constexpr (!std::is_void_v<P>) {
        static_assert(std::is_base_of_v<P, C>, "the parent must be a base class");
        reg.SetParent(ClassInfoOf<P>());
    }
    reg.SetName(Name);
    reg.SetInstanceTest([](const TObject *o) { return dynamic_cast<const C *>(o) != nullptr; });
    if constexpr (std::is_base_of_v<TComponent, C>) {
        reg.SetComponent();
        if constexpr (!std::is_abstract_v<C> && std::is_constructible_v<C, TComponent *>)
            reg.SetFactory([](TComponent *Owner) -> TObject * {
                C *c = new C(Owner);
                try {
                    c->AfterConstruction();
                } catch (...) {
                    delete c;
                    throw;
                }
                return c;
            });
    } else if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
        reg.SetFactory([](TComponent *) -> TObject * { return new C(); });
    }
    typinfo_detail::RegisterClassRecord(&info, typeid(C));
    return reg;
}

// ---- Run-time access by property name -------------------------------------
// Each raises EPropertyError "Property X does not exist" when the object's class
// does not publish PropName, and EPropertyError as well when the property is of
// another kind than the routine handles.

const TPropInfo *GetPropInfo(const TObject *Instance, const String &PropName);
const TPropInfo *GetPropInfo(const TClassInfo *Class, const String &PropName);
bool IsPublishedProp(const TObject *Instance, const String &PropName);
// The published properties of the object's class, the ancestors' first.
std::vector<const TPropInfo *> GetPropList(const TObject *Instance);

// Integer, char, enumeration, set (its bits) and Int64 properties.
std::int64_t GetOrdProp(TObject *Instance, const String &PropName);
void SetOrdProp(TObject *Instance, const String &PropName, std::int64_t Value);
String GetEnumProp(TObject *Instance, const String &PropName);
// Raises EPropertyConvertError "Invalid property element: X" for an unknown name.
void SetEnumProp(TObject *Instance, const String &PropName, const String &Value);
// The set's element names separated by commas, in brackets when asked.
String GetSetProp(TObject *Instance, const String &PropName, bool Brackets = false);
void SetSetProp(TObject *Instance, const String &PropName, const String &Value);
String GetStrProp(TObject *Instance, const String &PropName);
void SetStrProp(TObject *Instance, const String &PropName, const String &Value);
double GetFloatProp(TObject *Instance, const String &PropName);
void SetFloatProp(TObject *Instance, const String &PropName, double Value);
TObject *GetObjectProp(TObject *Instance, const String &PropName);
void SetObjectProp(TObject *Instance, const String &PropName, TObject *Value);
TMethod GetMethodProp(TObject *Instance, const String &PropName);
void SetMethodProp(TObject *Instance, const String &PropName, const TMethod &Value);

// Whether the property would be written: its stored test passes and its value
// differs from its default (ordinals and sets with a default), is not empty
// (strings, string lists, assigned events, objects) or not zero (floats).
bool IsStoredProp(TObject *Instance, const TPropInfo *Prop);

// Published methods of the object's class by name, bound to the object; an
// empty method when there is none.
TMethod MethodAddress(TObject *Instance, const String &MethodName);
// The name of the object's published method that Method is bound to, or "".
String MethodName(TObject *Instance, const TMethod &Method);
