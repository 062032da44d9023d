// StdCtrls: what the files of the unit's implementation share: the names of
// TAlignment and the Caption accessors of the published properties.
#pragma once
#include "StdCtrls.h"
#include "TypInfo.h"

namespace StdCtrlsInternal {

// Every file of the unit includes this header, so the names are registered
// (once) whenever any of its controls is linked in.
inline const auto enumAlignment = RegisterEnum<TAlignment>("TAlignment", {"taLeftJustify", "taRightJustify", "taCenter"});

inline auto CaptionGet = [](TControl &c) { return c.Caption(); };
inline auto CaptionSet = [](TControl &c, const String &v) { c.SetCaption(v); };

} // namespace StdCtrlsInternal
