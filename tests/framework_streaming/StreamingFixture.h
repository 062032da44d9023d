// Small components for the form reader's tests: a form, a control that sits in
// a parent, a non-visual component, a nested font and a collection of skins
// with binary data. Setters, SetName, SetParentComponent and Loaded append to
// Log, so tests see the order of everything the reader does.
#pragma once
#include <vector>
#include "Classes.h"
#include "FormReader.h"
#include "TypInfo.h"

namespace streaming_test {

// One log shared by all objects of the fixture, which only append to it. A test that compares its
// whole content has to clear it first.
extern std::vector<String> Log;

// The values count up from 0 and index the name list registered in the source file, so a new
// enumerator needs its name at the same position there.
enum TTestAlign { tlNone, tlTop, tlClient };
enum TTestAnchor { akLeft, akTop, akRight, akBottom };
using TTestAnchors = TSet<TTestAnchor>;
enum TTestFontStyle { fsBold, fsItalic, fsUnderline };
using TTestFontStyles = TSet<TTestFontStyle>;
using TTestKeyEvent = TEvent<void(TObject *Sender, unsigned short &Key, int Shift)>;

constexpr int clBlack = 0;
constexpr int clRed = 0xFF;
// This value and clWindow are negative, so colours must stay signed when they are widened to 64
// bits for the identifier lookup.
constexpr int clBtnFace = -16777201;
constexpr int clWindow = -16777211;

class TTestShadow : public TPersistent {
public:
    DECLARE_CLASSNAME(TTestShadow)
    int Offset = 0;
};

class TTestFont : public TPersistent {
public:
    DECLARE_CLASSNAME(TTestFont)
    void Assign(TPersistent *Source) override;
    String Name;
    // Repeats the default of 8 given at registration; a different number here would make an
    // untouched font look changed.
    int Size = 8;
    TTestFontStyles Style;
    // Points into this font, so the caller must not delete it and may use it no longer than the
    // font lives.
    TTestShadow *Shadow() { return &shadow_; }

private:
    TTestShadow shadow_;
};

class TTestSkin : public TCollectionItem {
public:
    DECLARE_CLASSNAME(TTestSkin)
    using TCollectionItem::TCollectionItem;
    const String &Name() const { return name_; }
    void SetName(const String &Value);
    double Version = 0;
    TMemoryStream Data;
    // ReadData and WriteData are the pair registered for the binary property Data, and they pass
    // the bytes through the memory stream unchanged.
    void ReadData(TStream *Stream) { Data.LoadFromStream(Stream); }
    void WriteData(TStream *Stream) { Data.SaveToStream(Stream); }
    TComponent *Link = nullptr;

private:
    String name_;
};

class TTestControl : public TComponent {
public:
    DECLARE_CLASSNAME(TTestControl)
    explicit TTestControl(TComponent *AOwner);
    ~TTestControl() override;

    void SetName(const String &NewName) override;
    // True even while parent_ is still null: it tells that this kind of component sits in a
    // parent, not that it has one now.
    bool HasParent() const override { return true; }
    TComponent *GetParentComponent() const override { return parent_; }
    void SetParentComponent(TComponent *Value) override;
    void Loaded() override;

    int Left() const { return left_; }
    // The value is stored before Record runs, as in the other logging setters.
    void SetLeft(int Value) { left_ = Value; Record("Left"); }
    int Width() const { return width_; }
    void SetWidth(int Value) { width_ = Value; Record("Width"); }
    const String &Caption() const { return caption_; }
    void SetCaption(const String &Value) { caption_ = Value; Record("Caption"); }
    TTestAlign Align = tlNone;
    TTestAnchors Anchors{akLeft, akTop};
    int Color = clWindow;
    double Ratio = 0;
    char Hot = 0;
    bool Enabled = true;
    // Holds 0 to 255, narrower than the Int property it is published as, so the limits come from
    // the field's type.
    unsigned char Small = 0;
    TTestFont *Font() const { return font_; }
    // Copies the values into the control's own font. The pointer font_ stays the same, so Value
    // remains the caller's to free.
    void SetFont(TTestFont *Value) { font_->Assign(Value); }
    TStringList *Lines() const { return lines_; }
    void SetLines(TStringList *Value) { lines_->Assign(Value); }
    TOwnedCollection *Skins() const { return skins_; }
    const String &SkinName() const { return skinName_; }
    void SetSkinName(const String &Value);
    TTestControl *Buddy() const { return buddy_; }
    void SetBuddy(TTestControl *Value);
    TNotifyEvent OnClick;
    TTestKeyEvent OnKeyDown;

    // What Loaded saw.
    int loadedCalls = 0;
    TComponentState stateAtLoaded;
    // A snapshot of buddy_ taken in Loaded, which shows whether the reference had been resolved by
    // then.
    TTestControl *buddyAtLoaded = nullptr;

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;

private:
    void Record(const char *Prop);
    // Not owned; set by SetParentComponent and cleared in Notification.
    TComponent *parent_ = nullptr;
    int left_ = 0;
    int width_ = 64;
    String caption_;
    // This font, the lines and the skins are created in the constructor and deleted in the
    // destructor.
    TTestFont *font_;
    TStringList *lines_;
    TOwnedCollection *skins_;
    String skinName_;
    TTestControl *buddy_ = nullptr;
};

// Leaves HasParent as the base has it, in contrast to TTestControl.
class TTestNonVisual : public TComponent {
public:
    DECLARE_CLASSNAME(TTestNonVisual)
    using TComponent::TComponent;
    int Interval = 1000;
};

class TTestForm : public TComponent {
public:
    DECLARE_CLASSNAME(TTestForm)
    explicit TTestForm(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
    void Loaded() override;

    String Caption;
    TNotifyEvent OnCreate;
    // Null until something assigns the component published under the same name.
    TTestControl *Button1 = nullptr;
    TTestControl *Button2 = nullptr;

    void FormCreate(TObject *) { ++created; }
    void Button1Click(TObject *) { ++clicks; }
    // Key is a reference, so a caller can see that the handler ran by finding 0 in its own
    // variable.
    void Button1KeyDown(TObject *, unsigned short &Key, int) { Key = 0; }

    int created = 0;
    int clicks = 0;
    int loadedCalls = 0;
    TComponentState stateAtLoaded;
};

// Forms embedded as resources: the base form's description and the derived
// one's, which changes a component of the base and adds one.
class TResourceBaseForm : public TTestForm {
public:
    DECLARE_CLASSNAME(TResourceBaseForm)
    using TTestForm::TTestForm;
};

class TResourceForm : public TResourceBaseForm {
public:
    DECLARE_CLASSNAME(TResourceForm)
    using TResourceBaseForm::TResourceBaseForm;
    // Declared in the derived form, so the base form does not publish it.
    TTestControl *Extra = nullptr;
};

} // namespace streaming_test
