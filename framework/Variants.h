// Variants: a value whose kind a program decides at run time, for the few
// places that take "any" value (a popup's value: a date given as a number or
// as text). Unassigned, null, a number or a text; read back through the Var*
// routines, which raise EConvertError where a value cannot be read so.
#pragma once
#include <variant>
#include "SysUtils.h"

class Variant {
public:
    Variant() = default;
    Variant(double Value) : value_(Value) {}
    Variant(int Value) : value_(double(Value)) {}
    Variant(const String &Value) : value_(Value) {}
    Variant(const char *Value) : value_(String(Value ? Value : "")) {}
    static Variant Null();

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsNull() const { return std::holds_alternative<TNull>(value_); }
    const double *AsNumber() const { return std::get_if<double>(&value_); }
    const String *AsString() const { return std::get_if<String>(&value_); }

private:
    struct TNull {};
    std::variant<std::monostate, TNull, double, String> value_;
};

inline bool VarIsEmpty(const Variant &V) { return V.IsEmpty(); }
inline bool VarIsNull(const Variant &V) { return V.IsNull(); }
// A number as FloatToStr writes it, a text as it is; empty for unassigned and null.
String VarToStr(const Variant &V);
// A number is the date itself; a text is read by StrToDate (raising its
// EConvertError when it is no date); unassigned and null raise EConvertError.
TDateTime VarToDateTime(const Variant &V);
