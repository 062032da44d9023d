/*
 * Reads a value whose kind is known only at run time back as text or as a date, trying the number
 * first, then the text, with unassigned and null left over.
 */
#include "Variants.h"

Variant Variant::Null()
{
    Variant v;
    v.value_ = TNull{};
    return v;
}

String VarToStr(const Variant &V)
{
    if (const double *n = V.AsNumber())
        return FloatToStr(*n);
    if (const String *s = V.AsString())
        return *s;
    return String();
}

TDateTime VarToDateTime(const Variant &V)
{
    if (const double *n = V.AsNumber())
        return *n;
    if (const String *s = V.AsString())
        return StrToDate(*s);
    throw EConvertError(V.IsNull() ? "Could not convert variant of type (Null) into type (Date)"
                                   : "Could not convert variant of type (Empty) into type (Date)");
}
