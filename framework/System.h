// System: the root of the class tree, the text type, the exception family and
// the event closures that every other unit builds on.
#pragma once
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

// 8-bit ANSI text, as the A functions of Win32 take it.
using String = std::string;

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;
    // The class name that code recognising classes by name sees ("TButton").
    virtual String ClassName() const { return "TObject"; }
};

// Declares ClassName() for a class; put it in the public part of every class
// that code may recognise by name.
#define DECLARE_CLASSNAME(Name) \
    String ClassName() const override { return #Name; }

class Exception : public std::exception {
public:
    explicit Exception(String message) : message_(std::move(message)) {}
    virtual ~Exception() = default;
    const String &Message() const { return message_; }
    void SetMessage(String message) { message_ = std::move(message); }
    const char *what() const noexcept override { return message_.c_str(); }
    virtual String ClassName() const { return "Exception"; }

private:
    String message_;
};

#define DECLARE_EXCEPTION(Name, Base)                              \
    class Name : public Base {                                     \
    public:                                                        \
        using Base::Base;                                          \
        String ClassName() const override { return #Name; }        \
    }

DECLARE_EXCEPTION(EConvertError, Exception);
DECLARE_EXCEPTION(EInvalidOperation, Exception);
DECLARE_EXCEPTION(EListError, Exception);
DECLARE_EXCEPTION(EOutOfResources, Exception);
DECLARE_EXCEPTION(EInOutError, Exception);
DECLARE_EXCEPTION(EOSError, Exception);
DECLARE_EXCEPTION(EAbort, Exception);
DECLARE_EXCEPTION(EInvalidGraphic, Exception);
DECLARE_EXCEPTION(EInvalidPointer, Exception);

// A small set of enumeration values (up to 64 elements), the usual "set of".
template <typename E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items)
    {
        for (E e : items)
            bits_ |= Bit(e);
    }
    static constexpr TSet FromBits(std::uint64_t bits)
    {
        TSet s;
        s.bits_ = bits;
        return s;
    }
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr TSet &Include(E e) { bits_ |= Bit(e); return *this; }
    constexpr TSet &Exclude(E e) { bits_ &= ~Bit(e); return *this; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr std::uint64_t Bits() const { return bits_; }
    constexpr TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
    constexpr TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }
    constexpr TSet operator*(TSet o) const { return FromBits(bits_ & o.bits_); }
    constexpr bool operator==(const TSet &o) const = default;

private:
    static constexpr std::uint64_t Bit(E e) { return std::uint64_t(1) << static_cast<unsigned>(e); }
    std::uint64_t bits_ = 0;
};

// An event: an object and one of its member functions, empty by default.
// Events compare equal when they name the same object and the same member
// function, so library code can tell whether an installed handler is its own.
template <typename Sig> class TEvent;

template <typename R, typename... A> class TEvent<R(A...)> {
public:
    TEvent() = default;

    // The method may be declared in a base class of the object's class.
    template <typename C, typename M> TEvent(C *object, R (M::*method)(A...))
    {
        static_assert(std::is_base_of_v<M, C>, "method of another class");
        static_assert(sizeof(method) <= sizeof(code_), "member pointer too large");
        if (!object || !method)
            return;
        object_ = static_cast<M *>(object);
        std::memcpy(code_, &method, sizeof(method));
        call_ = &Invoke<M>;
    }

    explicit operator bool() const { return call_ != nullptr; }
    bool Assigned() const { return call_ != nullptr; }
    void *Data() const { return object_; }

    R operator()(A... args) const
    {
        if (!call_) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R();
        }
        return call_(object_, code_, std::forward<A>(args)...);
    }

    bool operator==(const TEvent &other) const
    {
        return object_ == other.object_ && call_ == other.call_ &&
               std::memcmp(code_, other.code_, sizeof(code_)) == 0;
    }

private:
    using Thunk = R (*)(void *, const unsigned char *, A...);

    template <typename C> static R Invoke(void *object, const unsigned char *code, A... args)
    {
        R (C::*method)(A...);
        std::memcpy(&method, code, sizeof(method));
        return (static_cast<C *>(object)->*method)(std::forward<A>(args)...);
    }

    void *object_ = nullptr;
    Thunk call_ = nullptr;
    unsigned char code_[2 * sizeof(void *)] = {};
};

using TNotifyEvent = TEvent<void(TObject *Sender)>;

// Frees an object and clears the pointer (FreeAndNil).
template <typename T> void FreeAndNil(T *&object)
{
    T *doomed = object;
    object = nullptr;
    delete doomed;
}

// ---- Exceptions caught at the edge of a callback ---------------------------------

// No exception may cross a window, hook or timer procedure or a thread entry:
// those catch it and hand it here. Sender is the object whose code raised it
// (or nullptr).
// A replaceable global callback that units may set while the program starts.
// It is constant-initialised (no constructor runs at start-up), so an
// assignment made by another unit's start-up code can never be wiped out by
// this one's, whatever order the units start in. The closure it holds is
// never freed: it may still be called while other globals are destroyed.
template <typename Sig> class TGlobalHook;

template <typename R, typename... A> class TGlobalHook<R(A...)> {
public:
    using Function = std::function<R(A...)>;

    constexpr TGlobalHook() = default;
    TGlobalHook(const TGlobalHook &) = delete;
    TGlobalHook &operator=(const TGlobalHook &) = delete;

    TGlobalHook &operator=(Function Fn)
    {
        if (!fn_)
            fn_ = new Function;
        *fn_ = std::move(Fn);
        return *this;
    }
    TGlobalHook &operator=(std::nullptr_t)
    {
        if (fn_)
            *fn_ = nullptr;
        return *this;
    }
    explicit operator bool() const { return fn_ && *fn_; }
    R operator()(A... Args) const { return (*fn_)(std::forward<A>(Args)...); }

private:
    Function *fn_ = nullptr;
};

using TExceptionHandler = TGlobalHook<void(TObject *Sender, std::exception_ptr E)>;

// The application points this at its own handler (which shows the message);
// while it is empty, HandleCallbackException writes the message to stderr and
// to the debugger output.
extern TExceptionHandler ApplicationHandleException;

// Calls ApplicationHandleException (or the default) and never throws itself.
void HandleCallbackException(TObject *Sender, std::exception_ptr E) noexcept;

// The text of an exception: Exception::Message, std::exception::what, or a
// fixed text for anything else.
String ExceptionMessage(std::exception_ptr E);
