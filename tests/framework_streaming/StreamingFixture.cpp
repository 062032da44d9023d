/*
 * Defines a set of small streaming components and publishes their properties, events, fields and
 * methods by name, so a form reader can fill them from a description. Setters, renames and Loaded
 * append text to the shared Log, which makes the order of the calls observable. The registrations
 * at the end are namespace-scope constants, so they run during static initialization, from top to
 * bottom. Registered default values repeat the initial values in the class definitions, and the
 * two have to be changed together.
 */
#include "StreamingFixture.h"

namespace streaming_test {

std::vector<String> Log;

void TTestFont::Assign(TPersistent *Source)
{
    // Copies the values one by one, so this font keeps its own shadow_ object and pointers from
    // Shadow() stay valid. A null or foreign Source fails the cast and goes to
    // TPersistent::Assign.
    if (auto *f = dynamic_cast<TTestFont *>(Source)) {
        Name = f->Name;
        Size = f->Size;
        Style = f->Style;
        shadow_.Offset = f->shadow_.Offset;
        return;
    }
    TPersistent::Assign(Source);
}

void TTestSkin::SetName(const String &Value)
{
    name_ = Value;
    Log.push_back("item " + Value);
}

TTestControl::TTestControl(TComponent *AOwner)
    : TComponent(AOwner), font_(new TTestFont), lines_(new TStringList),
      skins_(new TOwnedCollection(this, CollectionItemClass<TTestSkin>()))
{
}

TTestControl::~TTestControl()
{
    // The control made these three helpers in its constructor and owns them. The collection goes
    // first, while the rest of the control still exists.
    delete skins_;
    delete lines_;
    delete font_;
}

void TTestControl::Record(const char *Prop)
{
    // The entry is built from the name at the moment of the call, so a property set before the
    // name would be logged with an empty prefix.
    String entry = Name() + "." + Prop;
    // Both csLoading and csReading must be set for a plain entry. If either is absent, the entry
    // reads for example "Button1.Left (not reading)", so a setter called outside the reading phase
    // shows up in the log.
    if (!ComponentState().Contains(csLoading) || !ComponentState().Contains(csReading))
        entry += " (not reading)";
    Log.push_back(entry);
}

void TTestControl::SetName(const String &NewName)
{
    // The base stores the name first, so nothing is logged if it throws.
    TComponent::SetName(NewName);
    Log.push_back("name " + NewName);
}

void TTestControl::SetParentComponent(TComponent *Value)
{
    parent_ = Value;
    Record("Parent");
}

void TTestControl::SetSkinName(const String &Value)
{
    // The log entry ends in "found" or "missing", depending on whether the collection already
    // holds a skin of this name. That exposes reading order: if SkinName is set before Skins is
    // filled, the entry ends in "missing".
    skinName_ = Value;
    bool stored = false;
    for (int i = 0; i < skins_->Count(); ++i)
        stored = stored || static_cast<TTestSkin *>(skins_->Items(i))->Name() == Value;
    Log.push_back(Name() + ".SkinName " + Value + (stored ? " found" : " missing"));
}

void TTestControl::SetBuddy(TTestControl *Value)
{
    // The old buddy is released before the new one is registered. Setting the same buddy again
    // therefore still ends with a notification in place.
    if (buddy_)
        buddy_->RemoveFreeNotification(this);
    buddy_ = Value;
    if (buddy_)
        buddy_->FreeNotification(this);
    Record("Buddy");
}

void TTestControl::Notification(TComponent *AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // The pointer is not owned, so it is dropped when the component it points to goes away.
    if (Operation == opRemove && AComponent == buddy_)
        buddy_ = nullptr;
    if (Operation == opRemove && AComponent == parent_)
        parent_ = nullptr;
}

void TTestControl::Loaded()
{
    ++loadedCalls;
    // The state and the buddy are captured before TComponent::Loaded runs, because the base call
    // is the one expected to end the loading state.
    stateAtLoaded = ComponentState();
    buddyAtLoaded = buddy_;
    Log.push_back("loaded " + Name());
    TComponent::Loaded();
}

void TTestForm::Loaded()
{
    ++loadedCalls;
    stateAtLoaded = ComponentState();
    Log.push_back("loaded " + Name());
    TComponent::Loaded();
}

namespace {
// Returns false and leaves Value untouched for an unlisted name, so the caller can tell an unknown
// identifier from clBlack, whose value is 0.
bool ColorToInt(const String &Ident, std::int64_t &Value)
{
    static const std::pair<const char *, int> map[] = {
        {"clBlack", clBlack}, {"clRed", clRed}, {"clBtnFace", clBtnFace}, {"clWindow", clWindow}};
    for (const auto &[name, v] : map)
        if (Ident == name) {
            Value = v;
            return true;
        }
    return false;
}

// The reverse lookup over the same four pairs: 0xFF gives "clRed", while an unlisted number
// returns false and leaves Ident alone. A colour added to one table belongs in the other too.
bool IntToColor(std::int64_t Value, String &Ident)
{
    static const std::pair<const char *, int> map[] = {
        {"clBlack", clBlack}, {"clRed", clRed}, {"clBtnFace", clBtnFace}, {"clWindow", clWindow}};
    for (const auto &[name, v] : map)
        if (Value == v) {
            Ident = name;
            return true;
        }
    return false;
}

const TIdentMapInfo colorIdents{&ColorToInt, &IntToColor};

// The comma operator runs three registrations in order, and the constant keeps the result of the
// last. Names stand in the order of the enumerators, so "tlTop" at position 1 matches tlTop = 1.
const auto enums = (RegisterEnum<TTestAlign>("TTestAlign", {"tlNone", "tlTop", "tlClient"}),
                    RegisterEnum<TTestAnchor>("TTestAnchor", {"akLeft", "akTop", "akRight", "akBottom"}),
                    RegisterEnum<TTestFontStyle>("TTestFontStyle", {"fsBold", "fsItalic", "fsUnderline"}));

const auto shadow = RegisterClassInfo<TTestShadow, TPersistent>("TTestShadow")
    .Int("Offset", &TTestShadow::Offset, &TTestShadow::Offset, 0);

// Shadow has no setter, so it is read-only as a reference and the nested object is filled in
// place.
const auto font = RegisterClassInfo<TTestFont, TPersistent>("TTestFont")
    .String("Name", &TTestFont::Name, &TTestFont::Name)
    .Int("Size", &TTestFont::Size, &TTestFont::Size, 8)
    .Set("Style", &TTestFont::Style, &TTestFont::Style, TTestFontStyles{})
    .Object("Shadow", &TTestFont::Shadow, nullptr);

// Name goes through SetName and so leaves an "item" entry in Log, while Version and Link are plain
// fields and leave none.
const auto skin = RegisterClassInfo<TTestSkin, TCollectionItem>("TTestSkin")
    .String("Name", &TTestSkin::Name, &TTestSkin::SetName)
    .Float("Version", &TTestSkin::Version, &TTestSkin::Version)
    .Binary("Data", &TTestSkin::ReadData, &TTestSkin::WriteData)
    .Object("Link", &TTestSkin::Link, &TTestSkin::Link);

// Skins is registered ahead of SkinName. Idents belongs to the Int before it, so it gives Color
// its symbolic names. Properties bound straight to a field, such as Align or Enabled, change
// without a log entry.
const auto control = RegisterClassInfo<TTestControl, TComponent>("TTestControl")
    .Int("Left", &TTestControl::Left, &TTestControl::SetLeft, 0)
    .Int("Width", &TTestControl::Width, &TTestControl::SetWidth, 64)
    .String("Caption", &TTestControl::Caption, &TTestControl::SetCaption)
    .Enum("Align", &TTestControl::Align, &TTestControl::Align, tlNone)
    .Set("Anchors", &TTestControl::Anchors, &TTestControl::Anchors, TTestAnchors{akLeft, akTop})
    .Int("Color", &TTestControl::Color, &TTestControl::Color, clWindow)
    .Idents(&colorIdents)
    .Float("Ratio", &TTestControl::Ratio, &TTestControl::Ratio)
    .Char("Hot", &TTestControl::Hot, &TTestControl::Hot, 0)
    .Bool("Enabled", &TTestControl::Enabled, &TTestControl::Enabled, true)
    .Int("Small", &TTestControl::Small, &TTestControl::Small, 0)
    .Object("Font", &TTestControl::Font, &TTestControl::SetFont)
    .Object("Lines", &TTestControl::Lines, &TTestControl::SetLines)
    .Object("Skins", &TTestControl::Skins, nullptr)
    .String("SkinName", &TTestControl::SkinName, &TTestControl::SetSkinName)
    .Object("Buddy", &TTestControl::Buddy, &TTestControl::SetBuddy)
    .Event("OnClick", &TTestControl::OnClick)
    .Event("OnKeyDown", &TTestControl::OnKeyDown);

const auto nonVisual = RegisterClassInfo<TTestNonVisual, TComponent>("TTestNonVisual")
    .Int("Interval", &TTestNonVisual::Interval, &TTestNonVisual::Interval, 1000);

// Fields and methods are published by name next to the properties, which lets a description refer
// to Button1 or Button1Click as text.
const auto form = RegisterClassInfo<TTestForm, TComponent>("TTestForm")
    .String("Caption", &TTestForm::Caption, &TTestForm::Caption)
    .Event("OnCreate", &TTestForm::OnCreate)
    .Field("Button1", &TTestForm::Button1)
    .Field("Button2", &TTestForm::Button2)
    .Method("FormCreate", &TTestForm::FormCreate)
    .Method("Button1Click", &TTestForm::Button1Click)
    .Method("Button1KeyDown", &TTestForm::Button1KeyDown);

const auto baseForm = RegisterClassInfo<TResourceBaseForm, TTestForm>("TResourceBaseForm");
// Adds just Extra; the rest comes from the parent class named in the template arguments.
const auto derivedForm = RegisterClassInfo<TResourceForm, TResourceBaseForm>("TResourceForm")
    .Field("Extra", &TResourceForm::Extra);
} // namespace

} // namespace streaming_test
