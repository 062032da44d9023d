// Published properties and methods by name.
#include <gtest/gtest.h>
#include <algorithm>
#include "TypInfo.h"

namespace {
enum TInfoAlign { taLeftSide, taCenterPart, taRightSide };
// The enumerators double as bit positions in a set: tsUnderline = 2 is bit 2, or 0b100.
enum TTestStyle { tsBold, tsItalic, tsUnderline };
using TTestStyles = TSet<TTestStyle>;
using TKeyEvent = TEvent<void(TObject *Sender, unsigned short &Key, int Shift)>;

class TGauge : public TPersistent {
public:
    DECLARE_CLASSNAME(TGauge)
    int Level() const { return level_; }
    void SetLevel(int v) { level_ = v; }
    // Starts at the default registered for Level, so a new gauge counts as unchanged.
    int level_ = 3;
};

class TWidget : public TComponent {
public:
    DECLARE_CLASSNAME(TWidget)
    explicit TWidget(TComponent *AOwner) : TComponent(AOwner) {}
    // The gauge belongs to the widget. It is published without a setter, so it cannot be replaced
    // through its property.
    ~TWidget() override { delete gauge_; }

    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }
    TInfoAlign Align() const { return align_; }
    void SetAlign(TInfoAlign v) { align_ = v; }
    TTestStyles Style() const { return style_; }
    void SetStyle(TTestStyles v) { style_ = v; }
    const String &Caption() const { return caption_; }
    void SetCaption(const String &v) { caption_ = v; }
    double Ratio = 0.5;
    char Hot = 'a';
    bool Visible = true;
    unsigned char Small = 0;
    TGauge *Gauge() const { return gauge_; }
    // Not owned by the widget, and writable as a property because it is registered with the field
    // as its setter.
    TWidget *Buddy = nullptr;
    TNotifyEvent OnClick;
    TKeyEvent OnKeyDown;

    int clicks = 0;
    void WidgetClick(TObject *) { ++clicks; }
    void WidgetKeyDown(TObject *, unsigned short &Key, int) { Key = 0; }

private:
    int width_ = 10;
    TInfoAlign align_ = taLeftSide;
    TTestStyles style_;
    String caption_;
    TGauge *gauge_ = new TGauge;
};

class TBigWidget : public TWidget {
public:
    DECLARE_CLASSNAME(TBigWidget)
    using TWidget::TWidget;
    int Depth = 0;
};

const auto alignNames = RegisterEnum<TInfoAlign>("TTestAlign", {"taLeftSide", "taCenterPart", "taRightSide"});
const auto styleNames = RegisterEnum<TTestStyle>("TTestStyle", {"tsBold", "tsItalic", "tsUnderline"});

const auto gaugeClass = RegisterClassInfo<TGauge, TPersistent>("TGauge")
    .Int("Level", &TGauge::Level, &TGauge::SetLevel, 3);

// Ratio, Hot and Small are given no default here, unlike Width or Visible, and the stored test
// further down relies on that for Hot. Width's default of 10 matches width_.
const auto widgetClass = RegisterClassInfo<TWidget, TComponent>("TWidget")
    .Int("Width", &TWidget::Width, &TWidget::SetWidth, 10)
    .Enum("Align", &TWidget::Align, &TWidget::SetAlign, taLeftSide)
    .Set("Style", &TWidget::Style, &TWidget::SetStyle, TTestStyles{})
    .String("Caption", &TWidget::Caption, &TWidget::SetCaption)
    .Float("Ratio", &TWidget::Ratio, &TWidget::Ratio)
    .Char("Hot", &TWidget::Hot, &TWidget::Hot)
    .Bool("Visible", &TWidget::Visible, &TWidget::Visible, true)
    .Int("Small", &TWidget::Small, &TWidget::Small)
    .Object("Gauge", &TWidget::Gauge, nullptr)
    .Object("Buddy", &TWidget::Buddy, &TWidget::Buddy)
    .Event("OnClick", &TWidget::OnClick)
    .Event("OnKeyDown", &TWidget::OnKeyDown)
    .Method("WidgetClick", &TWidget::WidgetClick)
    .Method("WidgetKeyDown", &TWidget::WidgetKeyDown);

// Range applies to the property registered just before it, Depth. Width is registered again to
// give this class its own default of 100, and it still reads and writes the width_ of TWidget.
const auto bigWidgetClass = RegisterClassInfo<TBigWidget, TWidget>("TBigWidget")
    .Int("Depth", &TBigWidget::Depth, &TBigWidget::Depth)
    .Range(-5, 1000)
    .Int("Width", &TWidget::Width, &TWidget::SetWidth, 100);
} // namespace

TEST(ClassRegistry, FindsClassesByNameAndKnowsTheirAncestry)
{
    // The lookup ignores case, and the class info returns the name in its registered spelling.
    const TClassInfo *big = FindClass("tbigwidget");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->Name(), "TBigWidget");
    EXPECT_EQ(big->Parent(), ClassInfoOf<TWidget>());
    EXPECT_TRUE(big->InheritsFrom("TComponent"));
    EXPECT_TRUE(big->InheritsFrom(ClassInfoOf<TPersistent>()));
    EXPECT_FALSE(ClassInfoOf<TWidget>()->InheritsFrom("TBigWidget"));
    EXPECT_TRUE(big->IsComponent());
    EXPECT_FALSE(ClassInfoOf<TGauge>()->IsComponent());
    // GetClass answers an unknown name with null, while FindClass throws, so the result of
    // FindClass needs no null test.
    EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
    EXPECT_THROW(FindClass("TNoSuchClass"), EClassNotFound);
    // The registered classes are listed, each once.
    const std::vector<const TClassInfo *> all = RegisteredClasses();
    EXPECT_EQ(std::count(all.begin(), all.end(), big), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), ClassInfoOf<TGauge>()), 1);
}

TEST(ClassRegistry, CreatesComponentsWithTheirOwner)
{
    TComponent owner(nullptr);
    // The new component belongs to owner, which frees it at the end of the test; deleting it here
    // as well would free it twice.
    TObject *o = FindClass("TBigWidget")->Create(&owner);
    auto *w = dynamic_cast<TBigWidget *>(o);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Owner(), &owner);
    EXPECT_EQ(ClassInfoOf(w), ClassInfoOf<TBigWidget>());
    // Persistents with a default constructor are made without an owner.
    std::unique_ptr<TObject> g(FindClass("TGauge")->Create());
    EXPECT_NE(dynamic_cast<TGauge *>(g.get()), nullptr);
}

TEST(PropertyList, ParentsFirstInDeclarationOrderWithRedeclaredInPlace)
{
    TComponent owner(nullptr);
    // Declared after its owner, so it is destroyed first and leaves the owner's list before the
    // owner frees what remains there.
    TBigWidget w(&owner);
    std::vector<String> names;
    for (const TPropInfo *p : GetPropList(&w))
        names.push_back(p->Name());
    // Name and Tag come from TComponent, then follow the properties of TWidget. Width keeps its
    // third place although TBigWidget registers it again, and Depth comes last although it was
    // registered before that second Width.
    const std::vector<String> expected = {"Name", "Tag", "Width", "Align", "Style", "Caption",
                                          "Ratio", "Hot", "Visible", "Small", "Gauge", "Buddy",
                                          "OnClick", "OnKeyDown", "Depth"};
    EXPECT_EQ(names, expected);
    // The redeclared Width has its own default.
    EXPECT_EQ(GetPropInfo(&w, "width")->Default(), 100);
    EXPECT_EQ(GetPropInfo(&w, "width")->Owner(), ClassInfoOf<TBigWidget>());
}

TEST(PropertyAccess, OrdinalKindsByName)
{
    TWidget w(nullptr);
    SetOrdProp(&w, "Width", 42);
    EXPECT_EQ(w.Width(), 42);
    EXPECT_EQ(GetOrdProp(&w, "WIDTH"), 42);

    SetEnumProp(&w, "Align", "tacenterpart");
    EXPECT_EQ(w.Align(), taCenterPart);
    EXPECT_EQ(GetEnumProp(&w, "Align"), "taCenterPart");
    EXPECT_THROW(SetEnumProp(&w, "Align", "taNowhere"), EPropertyConvertError);
    // The enumeration has the values 0 to 2, so 3 is the first number past its end.
    EXPECT_THROW(SetOrdProp(&w, "Align", 3), EPropertyConvertError);

    // A boolean is handled as an enumeration with the names "False" and "True".
    SetEnumProp(&w, "Visible", "False");
    EXPECT_FALSE(w.Visible);
    EXPECT_EQ(GetEnumProp(&w, "Visible"), "False");

    SetOrdProp(&w, "Hot", '#');
    EXPECT_EQ(w.Hot, '#');
    // A value that does not fit the property's type is refused, not truncated.
    EXPECT_THROW(SetOrdProp(&w, "Small", 256), EPropertyConvertError);
    // 255 is the largest value an unsigned char holds, so this and the refused 256 test both sides
    // of the limit.
    SetOrdProp(&w, "Small", 255);
    EXPECT_EQ(w.Small, 255);
}

// An integer property registered with a range takes the values inside it and
// refuses the others, naming itself and the range; without one it takes its
// type's whole range.
TEST(PropertyAccess, IntegersKeepToTheirPropertysRange)
{
    TBigWidget w(nullptr);
    const TPropInfo *depth = GetPropInfo(&w, "Depth");
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->MinValue(), -5);
    EXPECT_EQ(depth->MaxValue(), 1000);
    // Takes both ends and a value between them. The loop finishes with 1000, which the refusals
    // below must leave in place.
    for (const std::int64_t inside : {-5, 0, 1000}) {
        SetOrdProp(&w, "Depth", inside);
        EXPECT_EQ(w.Depth, inside);
    }
    // The values one step outside either end come first, then the limits of a 32-bit int, which
    // fit the field's type but not the registered range.
    for (const std::int64_t outside : {std::int64_t(-6), std::int64_t(1001), std::int64_t(2147483647),
                                       std::int64_t(-2147483647) - 1}) {
        try {
            SetOrdProp(&w, "Depth", outside);
            // Reached only if no exception was thrown, so a value that is silently accepted fails
            // the test.
            ADD_FAILURE() << outside << " was taken";
        } catch (const EPropertyConvertError &e) {
            EXPECT_EQ(e.Message(), std::to_string(outside) + " is out of the range of property Depth (-5..1000)");
        }
        EXPECT_EQ(w.Depth, 1000);
    }
    const TPropInfo *width = GetPropInfo(&w, "Width");
    // Width is registered without a range, so its limits are those of int, and 2147483648 is the
    // first value above them.
    EXPECT_EQ(width->MinValue(), -2147483648LL);
    EXPECT_EQ(width->MaxValue(), 2147483647LL);
    EXPECT_EQ(GetPropInfo(&w, "Small")->MaxValue(), 255);
    EXPECT_THROW(SetOrdProp(&w, "Width", 2147483648LL), EPropertyConvertError);
}

TEST(PropertyAccess, SetsInTheirTextForm)
{
    TWidget w(nullptr);
    // The order in the text does not matter. The set is written back in the order of the
    // enumerators, so tsBold comes first.
    SetSetProp(&w, "Style", "[tsUnderline, tsBold]");
    EXPECT_EQ(w.Style(), (TTestStyles{tsBold, tsUnderline}));
    EXPECT_EQ(GetSetProp(&w, "Style"), "tsBold,tsUnderline");
    EXPECT_EQ(GetSetProp(&w, "Style", true), "[tsBold,tsUnderline]");
    // The brackets may be left out, but one that is opened must be closed, as the last check
    // shows.
    SetSetProp(&w, "Style", "tsItalic");
    EXPECT_EQ(w.Style(), TTestStyles{tsItalic});
    SetSetProp(&w, "Style", "[]");
    EXPECT_TRUE(w.Style().Empty());
    EXPECT_THROW(SetSetProp(&w, "Style", "[tsBold,tsStrike]"), EPropertyConvertError);
    EXPECT_THROW(SetSetProp(&w, "Style", "[tsBold"), EPropertyConvertError);
}

TEST(PropertyAccess, StringsFloatsAndObjects)
{
    TComponent owner(nullptr);
    TWidget w(&owner), other(&owner);
    SetStrProp(&w, "Caption", "Start");
    EXPECT_EQ(w.Caption(), "Start");
    EXPECT_EQ(GetStrProp(&w, "Caption"), "Start");
    SetFloatProp(&w, "Ratio", 1.25);
    EXPECT_DOUBLE_EQ(GetFloatProp(&w, "Ratio"), 1.25);

    EXPECT_EQ(GetObjectProp(&w, "Gauge"), w.Gauge());
    EXPECT_EQ(GetOrdProp(GetObjectProp(&w, "Gauge"), "Level"), 3);
    // Gauge was registered with a null setter, so even writing null is refused.
    EXPECT_THROW(SetObjectProp(&w, "Gauge", nullptr), EPropertyError); // read-only
    SetObjectProp(&w, "Buddy", &other);
    EXPECT_EQ(w.Buddy, &other);
    TComponent stranger(nullptr);
    // The stranger is a TComponent but no TWidget, and the property checks the class before it
    // stores the pointer. Null passes this check.
    EXPECT_THROW(SetObjectProp(&w, "Buddy", &stranger), EPropertyConvertError);
    SetObjectProp(&w, "Buddy", nullptr);
    EXPECT_EQ(w.Buddy, nullptr);
}

TEST(PropertyAccess, UnknownPropertyOrWrongKindRaises)
{
    TWidget w(nullptr);
    // Depth belongs to the derived TBigWidget, so a plain TWidget does not publish it.
    EXPECT_FALSE(IsPublishedProp(&w, "Depth"));
    EXPECT_TRUE(IsPublishedProp(&w, "caption"));
    EXPECT_THROW(GetOrdProp(&w, "Depth"), EPropertyError);
    // Caption exists but holds a string. Reading it as an ordinal raises the same EPropertyError
    // as a name that is not there.
    EXPECT_THROW(GetOrdProp(&w, "Caption"), EPropertyError);
    EXPECT_THROW(SetStrProp(&w, "Width", "1"), EPropertyError);
    // An object of a class nobody registered publishes nothing.
    TObject plain;
    EXPECT_EQ(GetPropInfo(&plain, "Width"), nullptr);
}

TEST(PublishedMethods, BindByNameAndOnlyToEventsOfTheirType)
{
    TWidget w(nullptr);
    TMethod click = MethodAddress(&w, "widgetclick");
    ASSERT_TRUE(click.Assigned());
    SetMethodProp(&w, "OnClick", click);
    w.OnClick(&w);
    EXPECT_EQ(w.clicks, 1);
    // The event filled by name equals one built in code from the same object and method, so both
    // routes give the same binding.
    EXPECT_TRUE(w.OnClick == TNotifyEvent(&w, &TWidget::WidgetClick));
    EXPECT_TRUE(GetMethodProp(&w, "OnClick") == click);
    EXPECT_EQ(MethodName(&w, GetMethodProp(&w, "OnClick")), "WidgetClick");

    // A key handler does not fit a notify event, nor the other way round.
    EXPECT_THROW(SetMethodProp(&w, "OnClick", MethodAddress(&w, "WidgetKeyDown")),
                 EPropertyConvertError);
    EXPECT_THROW(SetMethodProp(&w, "OnKeyDown", click), EPropertyConvertError);
    SetMethodProp(&w, "OnKeyDown", MethodAddress(&w, "WidgetKeyDown"));
    // Any value other than 0 would do, since the handler reports its call by setting the key to 0.
    unsigned short key = 13;
    w.OnKeyDown(&w, key, 0);
    EXPECT_EQ(key, 0);

    // The empty method clears any event.
    SetMethodProp(&w, "OnClick", TMethod());
    EXPECT_FALSE(w.OnClick);
    EXPECT_FALSE(MethodAddress(&w, "NoSuchMethod").Assigned());
}

TEST(StoredProps, DefaultsAndStoredTests)
{
    TComponent owner(nullptr);
    TWidget w(&owner);
    w.SetName("Widget1");
    // Looks the property up again at each call, so the answer follows the widget's current values.
    auto stored = [&](const char *name) { return IsStoredProp(&w, GetPropInfo(&w, name)); };
    EXPECT_FALSE(stored("Name")); // stored false: the reader takes it from the header
    EXPECT_FALSE(stored("Width"));
    // One more than the default of 10, which is enough for the value to be stored.
    w.SetWidth(11);
    EXPECT_TRUE(stored("Width"));
    EXPECT_FALSE(stored("Visible"));
    w.Visible = false;
    EXPECT_TRUE(stored("Visible"));
    EXPECT_TRUE(stored("Hot")); // no default: always stored
    // An empty string and an unassigned event are not stored, even though neither was registered
    // with a default.
    EXPECT_FALSE(stored("Caption"));
    EXPECT_FALSE(stored("OnClick"));
}

TEST(EnumNames, ByValueAndByName)
{
    EXPECT_EQ(GetEnumName(taRightSide), "taRightSide");
    EXPECT_EQ(GetEnumValue(EnumInfoOf<TInfoAlign>(), "TARIGHTSIDE"), 2);
    // An unknown name gives -1, which is no value of this enumeration; an unknown number gives an
    // empty name.
    EXPECT_EQ(GetEnumValue(EnumInfoOf<TInfoAlign>(), "taNone"), -1);
    EXPECT_EQ(GetEnumName(EnumInfoOf<TInfoAlign>(), 7), "");
    EXPECT_EQ(GetEnumName(true), "True");
    // Bits 0 and 2 are set, which are tsBold and tsUnderline; bit 1, tsItalic, is clear.
    EXPECT_EQ(SetToString(EnumInfoOf<TTestStyle>(), 0b101), "[tsBold,tsUnderline]");
}

namespace {
// Registers nothing of its own: publishes what TBigWidget publishes.
class TUnregisteredWidget : public TBigWidget {
public:
    DECLARE_CLASSNAME(TUnregisteredWidget)
    using TBigWidget::TBigWidget;
};
} // namespace

TEST(ClassRegistry, UnregisteredClassPublishesWhatItsNearestRegisteredAncestorDoes)
{
    TUnregisteredWidget w(nullptr);
    // The class has no info of its own, so the lookup climbs to TBigWidget and returns that very
    // object. This is why its properties and methods work here while its own name stays unknown to
    // GetClass.
    EXPECT_EQ(ClassInfoOf(&w), ClassInfoOf<TBigWidget>());
    SetOrdProp(&w, "Depth", 4);
    EXPECT_EQ(w.Depth, 4);
    EXPECT_TRUE(MethodAddress(&w, "WidgetClick").Assigned());
    EXPECT_EQ(GetClass("TUnregisteredWidget"), nullptr);
}
