// sPublished: the published properties that the skinned controls share,
// registered in one place, so that every control publishes them under the
// same names, types and defaults and a form description sets them alike.
#pragma once
#include "TypInfo.h"
#include "sConst.h"

// Which of the shared properties a control publishes.
enum TsSharedProps : unsigned {
    // SkinData: the control's skin state (TsCommonData), read and streamed
    // as a nested object.
    spSkinData = 1,
    // AnimatEvents: the mouse events whose change of state cross-fades,
    // default [aeGlobalDef].
    spAnimatEvents = 2,
    // DisabledKind: how the face of a disabled control is dimmed, default
    // [dkBlended].
    spDisabledKind = 4,
};
// A control that composes and fades its own face publishes all three.
inline constexpr unsigned spPaintedControl = spSkinData | spAnimatEvents | spDisabledKind;

// Registers the class C under Name, a descendant of the registered class P
// whose published properties it inherits, with the shared properties Props;
// the control's own properties follow on the returned registrar.
template <class C, class P, unsigned Props = spSkinData> TClassRegistrar<C> RegisterSkinnedClass(const char *Name)
{
    TClassRegistrar<C> r = RegisterClassInfo<C, P>(Name);
    if constexpr ((Props & spSkinData) != 0)
        r.Object("SkinData", &C::SkinData, nullptr);
    if constexpr ((Props & spAnimatEvents) != 0)
        r.Set("AnimatEvents", &C::AnimatEvents, &C::SetAnimatEvents, TekAnimatEvents{aeGlobalDef});
    if constexpr ((Props & spDisabledKind) != 0)
        r.Set("DisabledKind", &C::DisabledKind, &C::SetDisabledKind, TsDisabledKind{dkBlended});
    return r;
}
