// Reading (and writing back) text form descriptions.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include "StreamingFixture.h"

using namespace streaming_test;

namespace {

// Serves both as input and as the exact text expected back, so it has to stay in the form the
// writer produces: its property order, its indentation and its line breaks, with 32 bytes on a
// full line of hex. An equivalent spelling, such as $78 for 120, might still read but would break
// the final comparison.
const char *const roundTripForm =
    "object TestForm: TTestForm\n"
    "  Caption = 'Round trip'\n"
    "  OnCreate = FormCreate\n"
    "  object Button1: TTestControl\n"
    "    Left = -8\n"
    "    Width = 120\n"
    "    Caption = 'It''s'#13#10'two lines'\n"
    "    Align = tlClient\n"
    "    Anchors = [akLeft, akRight, akBottom]\n"
    "    Color = clBtnFace\n"
    "    Ratio = 0.25\n"
    "    Hot = #9\n"
    "    Enabled = False\n"
    "    Font.Name = 'Tahoma'\n"
    "    Font.Size = 11\n"
    "    Font.Style = [fsBold, fsItalic]\n"
    "    Font.Shadow.Offset = 3\n"
    "    Lines.Strings = (\n"
    "      'first'\n"
    "      ''\n"
    "      'third')\n"
    "    Skins = <\n"
    "      item\n"
    "        Name = 'Blue'\n"
    "        Version = 5.5\n"
    "        Data = {\n"
    "          4B52706600FF102030405060708090A0B0C0D0E0F00102030405060708090A0B\n"
    "          0C0D0E0F10111213}\n"
    "      end\n"
    "      item\n"
    "        Name = 'Empty'\n"
    "        Data = {}\n"
    "      end>\n"
    "    SkinName = 'Blue'\n"
    "    Buddy = Button2\n"
    "    OnClick = Button1Click\n"
    "    OnKeyDown = Button1KeyDown\n"
    "    object Inner: TTestControl\n"
    "      Caption = 'inside'\n"
    "    end\n"
    "  end\n"
    "  object Button2: TTestControl\n"
    "    Width = 30\n"
    "  end\n"
    "  object Timer1: TTestNonVisual\n"
    "    Interval = 250\n"
    "  end\n"
    "end\n";

// The cast is unchecked and the index is passed straight on, so callers assert the item count
// first and use this only on collections of TTestSkin.
TTestSkin *SkinAt(TTestControl *c, int i)
{
    return static_cast<TTestSkin *>(c->Skins()->Items(i));
}

struct FormReaderTest : ::testing::Test {
    // Log outlives a single test, so entries from the one before have to go. The fixture's form is
    // built before SetUp runs, which means that anything logged by its constructor is dropped as
    // well.
    void SetUp() override { Log.clear(); }
    std::unique_ptr<TTestForm> form = std::make_unique<TTestForm>();
};

} // namespace

TEST_F(FormReaderTest, ReadsEveryKindOfValueAndWritesTheSameTextBack)
{
    ReadComponentText(form.get(), roundTripForm);

    EXPECT_EQ(form->Name(), "TestForm");
    EXPECT_EQ(form->Caption, "Round trip");
    ASSERT_NE(form->Button1, nullptr); // published fields are filled in
    ASSERT_NE(form->Button2, nullptr);
    TTestControl *b = form->Button1;
    EXPECT_EQ(b->Owner(), form.get());
    EXPECT_EQ(b->Left(), -8);
    // The doubled quote stands for one quote, and #13#10 joins the two quoted parts with a line
    // break.
    EXPECT_EQ(b->Caption(), "It's\r\ntwo lines");
    EXPECT_EQ(b->Align, tlClient);
    EXPECT_EQ(b->Anchors, (TTestAnchors{akLeft, akRight, akBottom}));
    EXPECT_EQ(b->Color, clBtnFace);
    EXPECT_DOUBLE_EQ(b->Ratio, 0.25);
    EXPECT_EQ(b->Hot, '\t');
    EXPECT_FALSE(b->Enabled);
    EXPECT_EQ(b->Font()->Name, "Tahoma");
    EXPECT_EQ(b->Font()->Size, 11);
    EXPECT_EQ(b->Font()->Style, (TTestFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(b->Font()->Shadow()->Offset, 3); // two levels down
    // Each string is followed by a line break in Text, so the empty second string shows up as a
    // blank line between the other two.
    EXPECT_EQ(b->Lines()->Text(), "first\r\n\r\nthird\r\n");

    // The collection: items in order, the binary value byte for byte.
    ASSERT_EQ(b->Skins()->Count(), 2);
    TTestSkin *blue = SkinAt(b, 0);
    EXPECT_EQ(blue->Name(), "Blue");
    EXPECT_DOUBLE_EQ(blue->Version, 5.5);
    // 32 bytes from the first line of hex and 8 from the second, read as one value across the line
    // break.
    ASSERT_EQ(blue->Data.Size(), 40);
    const auto *bytes = static_cast<const unsigned char *>(blue->Data.Memory());
    EXPECT_EQ(std::memcmp(bytes, "KRpf", 4), 0);
    EXPECT_EQ(bytes[4], 0x00);
    EXPECT_EQ(bytes[5], 0xFF);
    EXPECT_EQ(bytes[39], 0x13);
    EXPECT_EQ(SkinAt(b, 1)->Data.Size(), 0);

    // The reference and the handlers.
    EXPECT_EQ(b->Buddy(), form->Button2);
    // Calling the event shows more than a non-null handler would: the count rises on this very
    // form, so the handler was bound to the instance being read.
    b->OnClick(b);
    EXPECT_EQ(form->clicks, 1);
    unsigned short key = 13;
    // The key is passed by reference, and the handler's change to 0 has to reach the caller's
    // variable.
    b->OnKeyDown(b, key, 0);
    EXPECT_EQ(key, 0);
    form->OnCreate(form.get());
    EXPECT_EQ(form->created, 1);

    // Children sit in the component that encloses them; all belong to the form.
    auto *inner = dynamic_cast<TTestControl *>(form->FindComponent("Inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Owner(), form.get());
    EXPECT_EQ(inner->GetParentComponent(), b);
    EXPECT_EQ(b->GetParentComponent(), form.get());
    auto *timer = dynamic_cast<TTestNonVisual *>(form->FindComponent("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Interval, 250);

    // Comparing the whole text also catches what the checks above leave out, such as an additional
    // property being written or a different order.
    EXPECT_EQ(WriteComponentText(form.get()), roundTripForm);
}

TEST_F(FormReaderTest, AssignsPropertiesInStreamOrder)
{
    // SkinName appears on both sides of Skins on purpose. The first one arrives while the
    // collection is still empty and logs "missing", the second finds the item. A reader that
    // sorted or postponed properties would log something else.
    ReadComponentText(form.get(),
                      "object TestForm: TTestForm\n"
                      "  object Button1: TTestControl\n"
                      "    SkinName = 'Blue'\n"
                      "    Width = 5\n"
                      "    Left = 3\n"
                      "    Skins = <\n"
                      "      item\n"
                      "        Name = 'Blue'\n"
                      "      end>\n"
                      "    SkinName = 'Blue'\n"
                      "    Buddy = Button1\n"
                      "  end\n"
                      "end\n");
    // Name, then parent, then each property as it comes (the skin exists when
    // the second SkinName arrives), references after the whole form, Loaded last.
    const std::vector<String> expected = {
        "name Button1",         "Button1.Parent",       "Button1.SkinName Blue missing",
        "Button1.Width",        "Button1.Left",         "item Blue",
        "Button1.SkinName Blue found", "Button1.Buddy", "loaded TestForm",
        "loaded Button1"};
    // The whole log is compared, so an additional setter call fails the test just as a missing or
    // misplaced one does.
    EXPECT_EQ(Log, expected);
}

TEST_F(FormReaderTest, ResolvesReferencesAfterTheWholeForm)
{
    // Covers three kinds of reference: a name that is only declared further down, a path that
    // starts with the form's own name, and nil. The first cannot be looked up when its line is
    // read, because Later does not exist yet.
    ReadComponentText(form.get(),
                      "object TestForm: TTestForm\n"
                      "  object Button1: TTestControl\n"
                      "    Buddy = Later\n"
                      "  end\n"
                      "  object Button2: TTestControl\n"
                      "    Buddy = TestForm.Button1\n"
                      "  end\n"
                      "  object Later: TTestControl\n"
                      "    Buddy = nil\n"
                      "  end\n"
                      "end\n");
    EXPECT_EQ(form->Button1->Buddy(), form->FindComponent("Later"));
    EXPECT_EQ(form->Button2->Buddy(), form->Button1);
    // Resolved before any Loaded runs.
    EXPECT_EQ(form->Button1->buddyAtLoaded, form->FindComponent("Later"));
}

TEST_F(FormReaderTest, CollectionReadAgainDropsReferencesIntoItsOldItems)
{
    // The second Skins value replaces the items of the first, whose Link to Button2 is still
    // waiting for the end of the form. That pending reference has to be dropped along with its
    // item, or resolving it would write into an object that is no longer there.
    ReadComponentText(form.get(), "object TestForm: TTestForm\n"
                                  "  object Button1: TTestControl\n"
                                  "    Skins = <\n"
                                  "      item\n"
                                  "        Link = Button2\n"
                                  "      end>\n"
                                  "    Skins = <\n"
                                  "      item\n"
                                  "        Name = 'second'\n"
                                  "      end\n"
                                  "      item\n"
                                  "        Link = Button1\n"
                                  "      end>\n"
                                  "  end\n"
                                  "  object Button2: TTestControl\n"
                                  "  end\n"
                                  "end\n");
    TTestControl *b = form->Button1;
    // Two and not three: the second list replaces the first instead of adding to it.
    ASSERT_EQ(b->Skins()->Count(), 2);
    EXPECT_EQ(SkinAt(b, 0)->Name(), "second");
    // The discarded reference belonged to the old item 0, so it must not turn up in the new item
    // at the same index.
    EXPECT_EQ(SkinAt(b, 0)->Link, nullptr);
    EXPECT_EQ(SkinAt(b, 1)->Link, b);
}

namespace {
// At namespace scope because the finder is a plain function that receives only a name and has no
// other way to reach the test's local form.
TComponent *otherForm = nullptr;
TComponent *FindOtherForm(const String &Name)
{
    return Name == "OtherForm" ? otherForm : nullptr;
}
} // namespace

TEST_F(FormReaderTest, ReferencesToAnotherFormGoThroughTheGlobalFinder)
{
    TTestForm other;
    other.SetName("OtherForm");
    // Owned by the other form, which deletes it, so the test must not.
    auto *distant = new TTestControl(&other);
    distant->SetName("Far");
    // Both this and the registration have to come before the read, since the reference is resolved
    // inside ReadComponentText.
    otherForm = &other;
    RegisterFindGlobalComponentProc(&FindOtherForm);
    ReadComponentText(form.get(), "object TestForm: TTestForm\n"
                                  "  object Button1: TTestControl\n"
                                  "    Buddy = OtherForm.Far\n"
                                  "  end\n"
                                  "end\n");
    // Taken out again before the test ends, because otherForm points at a local variable and later
    // reads must not be led to it.
    UnregisterFindGlobalComponentProc(&FindOtherForm);
    EXPECT_EQ(form->Button1->Buddy(), distant);
    form.reset(); // Button1 lets go of Far before the other form goes
}

TEST_F(FormReaderTest, KeepsLoadingStateWhileReadingAndCallsLoadedLast)
{
    ReadComponentText(form.get(), "object TestForm: TTestForm\n"
                                  "  Caption = 'x'\n"
                                  "  object Button1: TTestControl\n"
                                  "    Width = 1\n"
                                  "    object Inner: TTestControl\n"
                                  "      Width = 2\n"
                                  "    end\n"
                                  "  end\n"
                                  "  object Button2: TTestControl\n"
                                  "    Width = 3\n"
                                  "  end\n"
                                  "end\n");
    // Every setter ran while its component was loading and reading (no
    // "(not reading)" mark), and Loaded came after all of them: root first,
    // then the components in the order they were read.
    const std::vector<String> expected = {
        "name Button1", "Button1.Parent", "Button1.Width", "name Inner",   "Inner.Parent",
        "Inner.Width",  "name Button2",   "Button2.Parent", "Button2.Width", "loaded TestForm",
        "loaded Button1", "loaded Inner", "loaded Button2"};
    EXPECT_EQ(Log, expected);

    auto *inner = static_cast<TTestControl *>(form->FindComponent("Inner"));
    // The checks are the same at each depth: Button1 and Button2 sit directly on the form, Inner
    // one level further down.
    for (TTestControl *c : {form->Button1, form->Button2, inner}) {
        SCOPED_TRACE(c->Name());
        // Exactly one call, so a nested component is not loaded a second time through its parent.
        EXPECT_EQ(c->loadedCalls, 1);
        // Still loading, no longer reading, when Loaded runs.
        EXPECT_TRUE(c->stateAtLoaded.Contains(csLoading));
        EXPECT_FALSE(c->stateAtLoaded.Contains(csReading));
        EXPECT_FALSE(c->ComponentState().Contains(csLoading));
        EXPECT_FALSE(c->ComponentState().Contains(csReading));
    }
    EXPECT_EQ(form->loadedCalls, 1);
    EXPECT_TRUE(form->stateAtLoaded.Contains(csLoading));
    EXPECT_FALSE(form->ComponentState().Contains(csLoading));
    EXPECT_FALSE(form->ComponentState().Contains(csReading));
}

TEST_F(FormReaderTest, StringLiteralForms)
{
    struct Case {
        const char *literal;
        String expected;
    };
    // A literal is a run of quoted parts and # codes, in decimal or with $ in hex, joined without
    // a separator: #$41#66'C' is 0x41, 66 and 'C', giving "ABC". A plus sign carries it over to
    // the next line. The case with #0 passes a length of 3 to String, since a plain C string would
    // end at the null. #233 becomes the single byte 0xE9.
    const Case cases[] = {
        {"'plain'", "plain"},
        {"''", ""},
        {"'it''s'", "it's"},
        {"''''", "'"},
        {"#39", "'"},
        {"'a'#13#10'b'", "a\r\nb"},
        {"#$41#66'C'", "ABC"},
        {"'x'#0'y'", String("x\0y", 3)},
        {"#233't'#233", "\xE9t\xE9"},
        {"'first half, ' +\n      'second half'", "first half, second half"},
        {"'a' + #9 +\n 'b'#10", "a\tb\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.literal);
        // A new form for each literal, so a caption left from the previous case cannot make this
        // one pass.
        TTestForm f;
        ReadComponentText(&f, String("object TestForm: TTestForm\n  Caption = ") + c.literal + "\nend\n");
        EXPECT_EQ(f.Caption, c.expected);
    }
}

TEST_F(FormReaderTest, NumberForms)
{
    // The values sit at the edges: the largest and smallest 32-bit integers for Left and the
    // largest value Small accepts, as 256 is refused among the strict errors. The minus sign also
    // works before a hex number, so -$10 is -16.
    ReadComponentText(form.get(), "object TestForm: TTestForm\n"
                                  "  object Button1: TTestControl\n"
                                  "    Left = $7FFFFFFF\n"
                                  "    Width = -$10\n"
                                  "    Ratio = -1.5E-2\n"
                                  "    Small = $FF\n"
                                  "  end\n"
                                  "  object Button2: TTestControl\n"
                                  "    Left = -2147483648\n"
                                  "    Ratio = 3\n"
                                  "    Hot = 'z'\n"
                                  "  end\n"
                                  "end\n");
    EXPECT_EQ(form->Button1->Left(), 0x7FFFFFFF);
    EXPECT_EQ(form->Button1->Width(), -16);
    EXPECT_DOUBLE_EQ(form->Button1->Ratio, -0.015);
    EXPECT_EQ(form->Button1->Small, 255);
    // Written as a subtraction because 2147483648 does not fit in an int, so the plain literal
    // would have a wider type.
    EXPECT_EQ(form->Button2->Left(), -2147483647 - 1);
    // An integer is accepted for a float property, while the opposite case, 1.5 for an integer, is
    // an error.
    EXPECT_DOUBLE_EQ(form->Button2->Ratio, 3.0);
    EXPECT_EQ(form->Button2->Hot, 'z');
}

TEST_F(FormReaderTest, InheritedAndInlineOpenComponentsToo)
{
    // The root may also open with inherited. Neither child exists on the form beforehand, and both
    // still end up in its published fields.
    ReadComponentText(form.get(), "inherited TestForm: TTestForm\n"
                                  "  inline Button1: TTestControl\n"
                                  "  end\n"
                                  "  inherited Button2: TTestControl\n"
                                  "  end\n"
                                  "end\n");
    EXPECT_NE(form->Button1, nullptr);
    EXPECT_NE(form->Button2, nullptr);
}

TEST_F(FormReaderTest, WrongRootClassIsRefused)
{
    // The text names TTestForm as the class of its root, but the object handed in is of an
    // unrelated class, so the reader has to refuse it.
    TTestNonVisual plain(nullptr);
    try {
        ReadComponentText(&plain, "object TestForm: TTestForm\nend\n");
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test too.
        FAIL() << "no error";
    } catch (const EReadError &e) {
        EXPECT_NE(String(e.what()).find("not a TTestForm"), String::npos) << e.what();
    }
}

// ---- Strict errors ---------------------------------------------------------------

namespace {
// One bad piece of form text with the fragments its error has to mention. Fragments are used
// instead of whole messages so that the wording around them can change.
struct ErrorCase {
    const char *what;
    const char *body;         // lines inside "object Button1: TTestControl" ... "end"
    std::vector<String> says; // parts the message must contain
};

String FormWith(const char *body)
{
    return String("object TestForm: TTestForm\n"   // line 1
                  "  object Button1: TTestControl\n") + // line 2
           body +                                        // from line 3
           "  end\n"
           "  object Button2: TTestControl\n"
           "  end\n"
           "end\n";
}
} // namespace

TEST_F(FormReaderTest, StrictErrorsNameFormComponentPropertyAndLine)
{
    const ErrorCase cases[] = {
        {"unknown property", "    Left = 1\n    Widht = 5\n",
         {"form TestForm (TTestForm)", "line 4", "component Button1", "property Widht",
          "Property Widht does not exist"}},
        {"unknown nested property", "    Font.Nme = 'x'\n",
         {"line 3", "component Button1", "property Font.Nme", "Property Nme does not exist"}},
        {"path through a non-object", "    Width.Size = 1\n",
         {"property Width.Size", "Property Width is not an object"}},
        {"unknown class", "    object Thing: TNoSuchClass\n    end\n",
         {"line 3", "component Thing", "Class TNoSuchClass not found"}},
        {"class that is not a component", "    object Thing: TTestFont\n    end\n",
         {"component Thing", "not a component class"}},
        {"string for an integer", "    Width = 'wide'\n",
         {"property Width", "Invalid property value: a string for an integer property"}},
        {"integer for a string", "    Caption = 12\n", {"property Caption", "an integer for a string property"}},
        {"float for an integer", "    Width = 1.5\n", {"property Width", "a float for an integer property"}},
        {"unknown enumeration element", "    Align = tlSideways\n",
         {"property Align", "tlSideways", "TTestAlign"}},
        {"unknown set element", "    Anchors = [akLeft, akMiddle]\n",
         {"property Anchors", "Invalid set element akMiddle"}},
        {"set for an enumeration", "    Align = [tlTop]\n", {"property Align", "a set for an enumeration"}},
        {"identifier for a plain integer", "    Left = clRed\n", {"property Left", "Invalid property value clRed"}},
        {"unknown colour identifier", "    Color = clPurple\n", {"property Color", "clPurple"}},
        {"value out of range", "    Small = 256\n", {"property Small", "256 is out of the range"}},
        {"integer too large", "    Left = 99999999999999999999\n", {"line 3", "Invalid integer"}},
        {"two characters for a char", "    Hot = 'ab'\n", {"property Hot", "one character"}},
        {"unknown handler", "    OnClick = Button9Click\n",
         {"property OnClick", "Method Button9Click not found in TTestForm"}},
        {"handler of another event type", "    OnClick = Button1KeyDown\n",
         {"property OnClick", "Handler Button1KeyDown is a TEvent<void (TObject*, unsigned short&, int)>"}},
        {"unresolved reference", "    Left = 1\n    Buddy = Ghost\n",
         {"line 4", "component Button1", "property Buddy", "Component Ghost not found"}},
        {"reference of the wrong class", "    Buddy = TestForm\n",
         {"property Buddy", "Incompatible types: TTestForm where TTestControl is expected"}},
        {"reference for a read-only object", "    Skins = Button2\n", {"property Skins", "read-only"}},
        {"collection item property", "    Skins = <\n      item\n        Name = 'a'\n      end\n"
                                     "      item\n        Nme = 'b'\n      end>\n",
         {"line 8", "property Skins[1].Nme", "Property Nme does not exist"}},
        {"no item in a collection", "    Skins = <\n      Name = 'a'>\n", {"'item' expected"}},
        {"collection for a nested object", "    Font = <>\n", {"property Font", "a collection"}},
        {"binary for a string", "    Caption = {00}\n", {"a binary value for a string property"}},
        {"odd hex digits", "    Skins = <\n      item\n        Data = {ABC}\n      end>\n",
         {"line 5", "odd number of hex digits"}},
        {"bad hex digit", "    Skins = <\n      item\n        Data = {0G}\n      end>\n", {"Invalid binary value"}},
        {"unterminated string", "    Caption = 'open\n", {"line 3", "Unterminated string"}},
        {"character code too large", "    Caption = #300\n", {"Invalid character code #300"}},
        {"missing value", "    Caption =\n    Left = 1\n",
         {"line 3", "property Caption", "Invalid property value: the identifier Left"}},
        {"missing equals", "    Caption 'x'\n", {"'=' expected"}},
        {"dangling plus", "    Caption = 'a' +\n    Left = 1\n", {"String expected after '+'"}},
        {"garbage after a number", "    Left = 12abc\n", {"Invalid number 12a"}},
        {"invalid character", "    Left = 1;\n", {"Invalid character ';'"}},
        {"setter refusing the value", "    Font = Button2\n",
         {"property Font", "Incompatible types: TTestControl where TTestFont is expected"}},
        {"duplicate component name", "    object Button2: TTestControl\n    end\n",
         {"component Button2", "A component named Button2 already exists"}},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(c.what);
        Log.clear();
        // Each case leaves a partly read form behind, so the next one starts with a new form.
        TTestForm f;
        try {
            ReadComponentText(&f, FormWith(c.body));
            // Unlike FAIL, this does not leave the function, so the remaining cases still run. The
            // continue then skips the state checks, which apply only after an error.
            ADD_FAILURE() << "no error";
            continue;
        } catch (const EReadError &e) {
            for (const String &part : c.says)
                EXPECT_NE(String(e.what()).find(part), String::npos) << "missing \"" << part << "\" in: " << e.what();
        }
        // No Loaded after an error, and no component is left loading.
        EXPECT_EQ(f.loadedCalls, 0);
        EXPECT_FALSE(f.ComponentState().Contains(csLoading));
        EXPECT_FALSE(f.ComponentState().Contains(csReading));
        // Components created before the error still belong to the form, and this walks over them
        // to see that their state was cleared too.
        for (int i = 0; i < f.ComponentCount(); ++i) {
            EXPECT_FALSE(f.Components(i)->ComponentState().Contains(csLoading));
            EXPECT_FALSE(f.Components(i)->ComponentState().Contains(csReading));
        }
    }
}

TEST_F(FormReaderTest, MalformedStructureIsAnError)
{
    // In the text that is one end short, the only end closes Button1 and the form itself stays
    // open. In the last text a property of the form follows a child object, which is refused
    // because properties have to come before the children.
    const char *const texts[] = {
        "",                                                        // nothing
        "object TestForm: TTestForm\n",                            // no end
        "object TestForm: TTestForm\nend\nend\n",                  // text after the end
        "object TestForm TTestForm\nend\n",                        // missing colon
        "thing TestForm: TTestForm\nend\n",                        // not an object
        "object TestForm: TTestForm\n  object Button1: TTestControl\n    Left = 1\nend\n", // one end short
        "object TestForm: TTestForm\n  object Button1: TTestControl\n  end\n  Caption = 'late'\nend\n",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        TTestForm f;
        EXPECT_THROW(ReadComponentText(&f, text), EReadError);
        // The loading state must be cleared even when the error lies in the structure and not in a
        // property value.
        EXPECT_FALSE(f.ComponentState().Contains(csLoading));
    }
}

TEST_F(FormReaderTest, ReadsFromAStream)
{
    TMemoryStream stream;
    const String text = "object StreamForm: TTestForm\n  Caption = 'from a stream'\nend\n";
    stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    // Reading starts at the current position, which after the write is the end of the text.
    stream.SetPosition(0);
    ReadComponentStream(form.get(), &stream);
    EXPECT_EQ(form->Name(), "StreamForm");
    EXPECT_EQ(form->Caption, "from a stream");
}

TEST_F(FormReaderTest, SecondFormOfTheSameOwnerGetsAUniqueName)
{
    // Owns both forms and deletes them when it goes out of scope, which is why neither is deleted
    // here.
    TComponent application(nullptr);
    auto *first = new TTestForm(&application);
    auto *second = new TTestForm(&application);
    ReadComponentText(first, "object AboutForm: TTestForm\nend\n");
    ReadComponentText(second, "object AboutForm: TTestForm\nend\n");
    EXPECT_EQ(first->Name(), "AboutForm");
    // Names are unique within one owner. The first form already holds AboutForm there, so the
    // second gets a suffix instead of the duplicate name error that a child component would cause.
    EXPECT_EQ(second->Name(), "AboutForm_1");
}

namespace {
class TKiller : public TTestControl {
public:
    DECLARE_CLASSNAME(TKiller)
    using TTestControl::TTestControl;
    void Loaded() override
    {
        // The inherited call comes first, so "loaded Killer" is logged before the other component
        // goes.
        TTestControl::Loaded();
        // If there is no Victim, FindComponent returns null and the delete does nothing.
        delete Owner()->FindComponent("Victim");
    }
};
// Registered under its name so that the form text can ask for a TKiller, with the properties
// inherited from TTestControl.
const auto killer = RegisterClassInfo<TKiller, TTestControl>("TKiller");
} // namespace

TEST_F(FormReaderTest, ComponentFreedByAnotherOnesLoadedIsSkipped)
{
    // A component whose Loaded frees another one that was read: the reader must
    // not call Loaded on the freed component.
    ReadComponentText(form.get(), "object TestForm: TTestForm\n"
                                  "  object Killer: TKiller\n  end\n"
                                  "  object Victim: TTestControl\n  end\n"
                                  "end\n");
    EXPECT_EQ(form->FindComponent("Victim"), nullptr);
    // Killer stands before Victim in the text, so its Loaded runs while Victim is still waiting
    // for its own. In the opposite order Victim would already have been loaded, and the test would
    // prove nothing. The list therefore ends without "loaded Victim".
    const std::vector<String> expected = {"name Killer", "Killer.Parent", "name Victim",
                                          "Victim.Parent", "loaded TestForm", "loaded Killer"};
    EXPECT_EQ(Log, expected);
}
