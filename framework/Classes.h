// Classes: persistent objects and components. (String lists, streams,
// collections and threads join this unit as well.)
#pragma once
#include <vector>
#include "System.h"

class TPersistent : public TObject {
public:
    DECLARE_CLASSNAME(TPersistent)
    // Copies Source into this object; a class that cannot take it asks Source
    // (AssignTo), and when neither can, an EConvertError names both classes.
    virtual void Assign(TPersistent *Source);
    // The object that owns this one in the streaming sense (a collection item's
    // collection, a nested property's component), or nullptr.
    virtual TPersistent *GetOwner() { return nullptr; }

protected:
    virtual void AssignTo(TPersistent *Dest);
};

enum TComponentStateItem {
    csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor,
    csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance, csCreating
};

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

using TComponentState = TSet<TComponentStateItem>;

enum TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
public:
    DECLARE_CLASSNAME(TComponent)
    explicit TComponent(TComponent *AOwner);
    ~TComponent() override;

    TComponent *Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent *Components(int Index) const;
    // -1 when the component has no owner.
    int ComponentIndex() const;

    const String &Name() const { return name_; }
    // Raises EComponentError for a name that is not an identifier or that
    // another component of the same owner already has (names compare without case).
    virtual void SetName(const String &NewName);
    TComponent *FindComponent(const String &AName) const;

    TComponentState ComponentState() const { return state_; }
    std::intptr_t Tag = 0;

    void InsertComponent(TComponent *AComponent);
    void RemoveComponent(TComponent *AComponent);
    void DestroyComponents();

    // AComponent tells this one when it is destroyed (Notification opRemove).
    void FreeNotification(TComponent *AComponent);
    void RemoveFreeNotification(TComponent *AComponent);

    // Called by whoever creates a component (the form reader, CreateForm) once
    // the constructor has finished, so virtual calls reach the final class.
    virtual void AfterConstruction() {}
    virtual void BeforeDestruction();

    // Loading protocol of the form reader.
    virtual void Loaded();
    void SetLoading(bool On);
    void SetReading(bool On);
    void SetDesigning(bool On);
    void SetInline(bool On);

    TPersistent *GetOwner() override { return owner_; }

protected:
    virtual void Notification(TComponent *AComponent, TOperation Operation);
    void SetComponentStateItem(TComponentStateItem Item, bool On);
    // Sends Notification(AComponent, Operation) to this component and all it owns.
    void NotifyAll(TComponent *AComponent, TOperation Operation);

private:
    TComponent *owner_ = nullptr;
    String name_;
    std::vector<TComponent *> components_;
    std::vector<TComponent *> freeNotifies_;
    TComponentState state_;
};

DECLARE_EXCEPTION(EComponentError, Exception);
