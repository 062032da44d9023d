// Classes: persistent objects and components (ownership, names, free
// notifications and component state).
#include "Classes.h"
#include <algorithm>
#include <cctype>
#include "SysUtils.h"

// ---- TPersistent ----------------------------------------------------------

void TPersistent::Assign(TPersistent *Source)
{
    // Double dispatch: the base class can take nothing itself, so it asks Source, whose AssignTo
    // override may know this class. The base AssignTo only throws, which ends the exchange when
    // neither side can.
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent *Dest)
{
    // Here this object is the source, since Assign called it on Source with the target as Dest.
    const String source = ClassName();
    const String dest = Dest ? Dest->ClassName() : String("nil");
    throw EConvertError("Cannot assign a " + source + " to a " + dest);
}

// ---- TComponent -----------------------------------------------------------

namespace {
bool IsIdentifier(const String &s)
{
    if (s.empty())
        return false;
    // The cctype functions are undefined for negative values, which a plain char above 127 may be,
    // hence the cast.
    auto first = static_cast<unsigned char>(s[0]);
    if (!(std::isalpha(first) || first == '_'))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || u == '_';
    });
}

bool SameTextAscii(const String &a, const String &b)
{
    // Sizes must match first, because this form of std::equal reads b without checking its end.
    // "Edit1" and "EDIT1" match; "Edit1" and "Edit10" stop here.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}
} // namespace

TComponent::TComponent(TComponent *AOwner)
{
    // The name is still empty at this point, so InsertComponent skips its duplicate check.
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Repeated here for a component that isn't deleted, such as a local one, and so never passes
    // through BeforeDestruction.
    state_.Include(csDestroying);
    // Those that asked to be told learn that this component goes away.
    while (!freeNotifies_.empty()) {
        // The entry is popped before the handler runs, and the list is read afresh each time
        // round, so a handler may change it.
        TComponent *other = freeNotifies_.back();
        freeNotifies_.pop_back();
        // Links are held on both sides; dropping the other half keeps that component from later
        // reaching for this one when it is destroyed itself.
        auto &back = other->freeNotifies_;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
        other->Notification(this, opRemove);
    }
    DestroyComponents();
    // Tells the owner and the remaining siblings, and takes this pointer out of the owner's list
    // before the memory goes.
    if (owner_)
        owner_->RemoveComponent(this);
}

void TComponent::BeforeDestruction()
{
    state_.Include(csDestroying);
}

void TComponent::operator delete(TComponent *Component, std::destroying_delete_t) noexcept
{
    // The memory starts where the most derived object does.
    void *memory = dynamic_cast<void *>(Component);
    // This operator is noexcept, so an exception that escaped here would end the process.
    try {
        Component->BeforeDestruction();
    } catch (...) {
        HandleCallbackException(Component, std::current_exception());
    }
    // A destroying delete gets the object still alive and must run the destructor itself; the call
    // is virtual, so it starts at the final class.
    Component->~TComponent();
    ::operator delete(memory);
}

void *TComponent::operator new(std::size_t Size) { return ::operator new(Size); }

void TComponent::operator delete(void *Memory) noexcept { ::operator delete(Memory); }

TComponent *TComponent::Components(int Index) const
{
    if (Index < 0 || Index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return components_[static_cast<size_t>(Index)];
}

int TComponent::ComponentIndex() const
{
    if (!owner_)
        return -1;
    auto &list = owner_->components_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TComponent::SetName(const String &NewName)
{
    if (NewName == name_)
        return;
    if (!NewName.empty()) {
        if (!IsIdentifier(NewName))
            throw EComponentError("'" + NewName + "' is not a valid component name");
        if (owner_) {
            TComponent *other = owner_->FindComponent(NewName);
            // The search ignores case, so renaming "edit1" to "Edit1" finds this very component,
            // which must not count as a clash.
            if (other && other != this)
                throw EComponentError("A component named " + NewName + " already exists");
        }
    }
    // Stored only after every check has passed, so a refused name leaves the old one in place.
    name_ = NewName;
}

TComponent *TComponent::FindComponent(const String &AName) const
{
    // Unnamed components hold an empty name, and without this test a search for "" would return
    // the first of them.
    if (AName.empty())
        return nullptr;
    for (TComponent *c : components_)
        if (SameTextAscii(c->name_, AName))
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent *AComponent)
{
    if (!AComponent || AComponent->owner_ == this)
        return;
    // A component has one owner at a time; the former one announces opRemove and clears owner_
    // before the new link is made.
    if (AComponent->owner_)
        AComponent->owner_->RemoveComponent(AComponent);
    if (!AComponent->name_.empty()) {
        TComponent *other = FindComponent(AComponent->name_);
        if (other)
            throw EComponentError("A component named " + AComponent->name_ + " already exists");
    }
    components_.push_back(AComponent);
    // List and owner are both set before the announcement, so handlers see the component in its
    // new place.
    AComponent->owner_ = this;
    NotifyAll(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent *AComponent)
{
    if (!AComponent || AComponent->owner_ != this)
        return;
    // Announced first, while the component is still listed and still knows its owner, so handlers
    // can look it up.
    NotifyAll(AComponent, opRemove);
    components_.erase(std::remove(components_.begin(), components_.end(), AComponent),
                      components_.end());
    AComponent->owner_ = nullptr;
}

void TComponent::DestroyComponents()
{
    // Last created first, as each one's destructor removes it from this list.
    while (!components_.empty()) {
        // Nothing is popped here: the delete ends in RemoveComponent, which shortens the list and
        // lets the loop finish.
        TComponent *c = components_.back();
        c->state_.Include(csDestroying);
        delete c;
    }
}

// Registers the link on both sides, so whichever component is destroyed first tells the other.
// Repeated calls add no second entry, and one destruction gives one notice through this link.
void TComponent::FreeNotification(TComponent *AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end())
        freeNotifies_.push_back(AComponent);
    auto &back = AComponent->freeNotifies_;
    if (std::find(back.begin(), back.end(), this) == back.end())
        back.push_back(this);
    state_.Include(csFreeNotification);
}

// Links aren't counted: a single call ends the notices in both directions, however often
// FreeNotification was called.
void TComponent::RemoveFreeNotification(TComponent *AComponent)
{
    if (!AComponent)
        return;
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), AComponent),
                        freeNotifies_.end());
    auto &back = AComponent->freeNotifies_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

void TComponent::Loaded()
{
    state_.Exclude(csLoading);
}

void TComponent::SetComponentStateItem(TComponentStateItem Item, bool On)
{
    if (On)
        state_.Include(Item);
    else
        state_.Exclude(Item);
}

void TComponent::SetLoading(bool On) { SetComponentStateItem(csLoading, On); }
void TComponent::SetReading(bool On) { SetComponentStateItem(csReading, On); }
// Passes down through the whole tree of owned components; one inserted later doesn't pick up the
// state from here.
void TComponent::SetDesigning(bool On)
{
    SetComponentStateItem(csDesigning, On);
    for (TComponent *c : components_)
        c->SetDesigning(On);
}
void TComponent::SetInline(bool On) { SetComponentStateItem(csInline, On); }

void TComponent::Notification(TComponent *AComponent, TOperation Operation)
{
    // A component that goes away no longer needs to tell this one.
    if (Operation == opRemove && AComponent) {
        freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), AComponent),
                            freeNotifies_.end());
    }
}

void TComponent::AnnounceInsertion()
{
    if (owner_)
        owner_->NotifyAll(this, opInsert);
}

void TComponent::NotifyAll(TComponent *AComponent, TOperation Operation)
{
    // The owner itself hears first, then its direct children; grandchildren aren't told.
    Notification(AComponent, Operation);
    // A copy: a handler may insert or remove components.
    std::vector<TComponent *> children = components_;
    // During both insertion and removal AComponent is in this list, and it is skipped so that it
    // doesn't hear about itself.
    for (TComponent *c : children)
        if (c != AComponent)
            c->Notification(AComponent, Operation);
}

// ---- Helper windows -----------------------------------------------------------

HWND AllocateHWnd(const char *ClassName, WNDPROC Proc, bool MessageOnly)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = ClassName;
    // The result is ignored because a second registration of the same name simply fails and the
    // existing class is used. Proc therefore counts only in the first call for a given ClassName.
    RegisterClassA(&wc);
    // Without WS_VISIBLE the window stays hidden, and the tool window style keeps it off the
    // taskbar.
    return CreateWindowExA(WS_EX_TOOLWINDOW, ClassName, "", WS_POPUP, 0, 0, 0, 0,
                           MessageOnly ? HWND_MESSAGE : nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}
