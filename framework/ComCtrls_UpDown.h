// ComCtrls: the up-down control, the native "msctls_updown32" with its
// position, range and increment, an optional associated control (the buddy
// whose text shows the position) and its change and click events.
//
// The native control does the clicking, the auto-repeat while a button is
// held, the arrow keys of its buddy and the buddy's text; the framework keeps
// the settings while there is no window and hands them over when one is made.
#pragma once
#include <windows.h>
#include "Controls.h"

enum TUDAlignButton { udLeft, udRight };
enum TUDOrientation { udHorizontal, udVertical };
// The button that moved the position: btNext toward Max, btPrev toward Min.
enum TUDBtnType { btNext, btPrev };
enum TUpDownDirection { updNone, updUp, updDown };

using TUDClickEvent = TEvent<void(TObject *Sender, TUDBtnType Button)>;
using TUDChangingEvent = TEvent<void(TObject *Sender, bool &AllowChange)>;
// NewValue: the position the change leads to (it may lie outside Min..Max,
// where the native control stops or wraps it); Direction: updUp toward Max,
// updDown toward Min, updNone for a step that leaves the range.
using TUDChangingEventEx =
    TEvent<void(TObject *Sender, bool &AllowChange, int NewValue, TUpDownDirection Direction)>;

class TCustomUpDown : public TWinControl {
public:
    DECLARE_CLASSNAME(TCustomUpDown)
    explicit TCustomUpDown(TComponent *AOwner);
    ~TCustomUpDown() override;

    int Min() const { return min_; }
    void SetMin(int Value);
    int Max() const { return max_; }
    void SetMax(int Value);
    // The window's position while there is a window, else the one kept.
    int Position() const;
    void SetPosition(int Value);
    // The step of one click (and of each repeat while a button is held).
    int Increment() const { return increment_; }
    void SetIncrement(int Value);
    TUDOrientation Orientation() const { return orientation_; }
    void SetOrientation(TUDOrientation Value);
    // The control whose text shows the position (an edit); the up-down
    // places itself at its AlignButton side and the edit gives it room.
    TWinControl *Associate() const { return associate_; }
    void SetAssociate(TWinControl *Value);
    TUDAlignButton AlignButton() const { return alignButton_; }
    void SetAlignButton(TUDAlignButton Value);
    // The up and down arrow keys of the associated control step too.
    bool ArrowKeys() const { return arrowKeys_; }
    void SetArrowKeys(bool Value);
    // The associated control's text groups thousands.
    bool Thousands() const { return thousands_; }
    void SetThousands(bool Value);
    // A step past one end goes on at the other.
    bool Wrap() const { return wrap_; }
    void SetWrap(bool Value);

    TUDChangingEvent OnChanging;
    TUDChangingEventEx OnChangingEx;
    TUDClickEvent OnClick;

    void CreateParams(TCreateParams &Params) override;
    void CreateWnd() override;
    void DestroyWnd() override;
    void Dispatch(TMessage &Message) override;

protected:
    // Asked before each step (UDN_DELTAPOS): OnChanging, then OnChangingEx;
    // false refuses the step.
    virtual bool CanChange(int NewValue, int Delta);
    // After a step: OnClick with the button that made it.
    using TWinControl::Click;
    virtual void Click(TUDBtnType Button);
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    void CNNotify(TMessage &Message);
    void CNScroll(TMessage &Message);
    // Hands the range, position and step to the window.
    void ApplyRange();
    void ApplyIncrement();
    void ApplyBuddy();

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int increment_ = 1;
    TUDOrientation orientation_ = udVertical;
    TWinControl *associate_ = nullptr;
    TUDAlignButton alignButton_ = udRight;
    bool arrowKeys_ = true;
    bool thousands_ = true;
    bool wrap_ = false;
    // The direction of the step the window asked about last (UDN_DELTAPOS).
    int lastDelta_ = 0;
};

class TUpDown : public TCustomUpDown {
public:
    DECLARE_CLASSNAME(TUpDown)
    using TCustomUpDown::TCustomUpDown;
};
