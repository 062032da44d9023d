// ekShellCtrls: the small scoped guards the shell controls and the library's
// shell forms share, and the linking of two shell controls.
#pragma once
#include "Classes.h"
#include "Forms.h"
#include "ekShellCtrls.h"

namespace ekShellDetail {

// Sets a flag for the length of a scope and puts the old value back.
class FlagScope {
public:
    explicit FlagScope(bool &Flag) : flag_(Flag), old_(Flag) { Flag = true; }
    ~FlagScope() { flag_ = old_; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &flag_;
    bool old_;
};

// The hourglass while the shell lists a folder.
using BusyCursor = TScreenCursorScope;

// Links Self with Value through Link (Self's field) and Value's back link
// (read by Back, set by SetBack): the old partner lets go of Self, the new one
// takes Root and points back; both are told when the other goes.
template <class S, class P>
void LinkShellPartner(S *Self, P *&Link, P *Value, S *(P::*Back)() const, void (P::*SetBack)(S *), const TekRoot &Root)
{
    if (Link == Value)
        return;
    P *old = Link;
    Link = Value;
    if (old) {
        Self->RemoveFreeNotification(old);
        if ((old->*Back)() == Self)
            (old->*SetBack)(nullptr);
    }
    if (Value) {
        Self->FreeNotification(Value);
        Value->SetRoot(Root);
        (Value->*SetBack)(Self);
    }
}

} // namespace ekShellDetail
