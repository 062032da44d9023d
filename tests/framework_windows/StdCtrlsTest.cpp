// The standard controls, each a native window of its system class: buttons,
// labels, edits, memos, combo boxes, list views, timers and menus.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <vector>
#include "Buttons.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "Menus.h"
#include "TypInfo.h"
#include "StdCtrls.h"

namespace {

// Recorder for the events that tests provoke. A test binds its methods as handlers, each binding
// being a pair of object and method, and then reads the lists. Clicks and changes keep the sender,
// so both which control fired and in what order can be checked. Tests that count in phases clear a
// list first.
class TEvents : public TObject {
public:
    void Click(TObject *Sender) { clicks.push_back(Sender); }
    void Change(TObject *Sender) { changes.push_back(Sender); }
    // Key comes by reference and a handler may change it; this one just copies it, so the control
    // handles the key as if nobody had listened.
    void KeyDown(TObject *, Word &Key, TShiftState) { keys.push_back(Key); }
    void Timer(TObject *) { ++ticks; }
    std::vector<TObject *> clicks, changes;
    std::vector<Word> keys;
    int ticks = 0;
};

// Gives each test a fresh form and recorder. The form is deleted in TearDown, which runs before
// the fixture's own members are destroyed, so handlers bound to events stay valid while the
// controls go down. The form starts hidden: tests that need focus, input or screen pixels must
// call Show themselves.
class StdCtrlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = new TForm(Application, 0);
        form->SetPosition(poDesigned);
        form->SetBounds(60, 60, 500, 400);
    }
    void TearDown() override
    {
        delete form;
        // Messages still queued when the form goes are handled here, so they do not run into the
        // next test.
        PumpFor(10);
    }
    // The form is both owner and parent: as owner it is passed to the constructor, as parent it is
    // where the control appears. Only the position is set, so the size remains the class's default
    // until a test changes it.
    template <class T> T *Make(int X, int Y)
    {
        T *c = new T(form);
        c->SetParent(form);
        c->SetLeft(X);
        c->SetTop(Y);
        return c;
    }
    static String ClassOf(HWND Wnd)
    {
        // The buffer starts zeroed, so a failed GetClassNameA gives an empty name and the
        // comparison fails with a readable message. A name longer than 63 characters would be cut.
        char name[64] = {};
        GetClassNameA(Wnd, name, sizeof(name));
        return name;
    }
    TForm *form = nullptr;
    TEvents events;
};

TEST_F(StdCtrlsTest, EachControlIsTheNativeControlUnderItsOwnClassName)
{
    // The order of the rows matters: after the loop the edit is addressed as row 1, the combo box
    // as row 3 and the list view as row 4. Add new rows at the end.
    struct Case {
        TWinControl *control;
        const char *className;
        const char *nativeMessageProbe;
    } cases[] = {
        {Make<TButton>(10, 10), "TButton", nullptr},
        {Make<TEdit>(10, 40), "TEdit", nullptr},
        {Make<TMemo>(10, 70), "TMemo", nullptr},
        {Make<TComboBox>(10, 170), "TComboBox", nullptr},
        {Make<TListView>(200, 10), "TListView", nullptr},
        {Make<TCheckBox>(200, 200), "TCheckBox", nullptr},
    };
    // The form is never shown here, so Handle() itself has to bring about the window whose class
    // name is compared.
    for (auto &c : cases)
        EXPECT_EQ(ClassOf(c.control->Handle()), c.className);
    // They behave as their system classes: an edit answers EM_ messages, the
    // list view LVM_ ones, the combo box CB_ ones.
    EXPECT_EQ(SendMessageA(cases[1].control->Handle(), EM_GETLIMITTEXT, 0, 0) > 0, true);
    EXPECT_EQ(SendMessageA(cases[4].control->Handle(), LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(cases[3].control->Handle(), CB_GETCOUNT, 0, 0), 0);
}

TEST_F(StdCtrlsTest, AButtonClickReachesOnClickThroughReflection)
{
    TButton *button = Make<TButton>(20, 20);
    button->SetCaption("Go");
    button->OnClick = TNotifyEvent(&events, &TEvents::Click);
    form->Show();
    ActivateWindow(form->Handle());
    // A real click of the mouse.
    MouseClick(button, 10, 10);
    // Mouse input travels through the message queue, so the click is waited for while messages are
    // pumped, with a time limit in case it never comes.
    ASSERT_TRUE(PumpUntil([&] { return !events.clicks.empty(); }, 1000));
    EXPECT_EQ(events.clicks.front(), button);
    // BN_CLICKED from the native button (BM_CLICK) comes back as CN_COMMAND.
    events.clicks.clear();
    // SendMessage returns after the button has handled the message, so the count can be read at
    // once. It must be exactly one: a click reported twice would fail here.
    SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(events.clicks.size(), 1u);
    // A disabled button does not click.
    button->SetEnabled(false);
    events.clicks.clear();
    MouseClick(button, 10, 10);
    EXPECT_TRUE(events.clicks.empty());
}

TEST_F(StdCtrlsTest, DefaultAndCancelButtonsAnswerEnterAndEscape)
{
    TEdit *edit = Make<TEdit>(10, 10);
    TButton *ok = Make<TButton>(10, 50);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    TButton *cancel = Make<TButton>(100, 50);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    ok->OnClick = TNotifyEvent(&events, &TEvents::Click);
    cancel->OnClick = TNotifyEvent(&events, &TEvents::Click);
    form->Show();
    ActivateWindow(form->Handle());
    // The focus goes to the edit, so Enter and Escape have to find their buttons through the form;
    // neither button gets the key directly.
    edit->SetFocus();
    PumpFor(10);
    ASSERT_TRUE(edit->Focused());
    KeyPress(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return events.clicks.size() == 1; }, 1000));
    EXPECT_EQ(events.clicks[0], ok);
    // The button's ModalResult must arrive on the form, even though the form was opened with Show
    // and runs no modal loop.
    EXPECT_EQ(form->ModalResult(), mrOk);
    KeyPress(VK_ESCAPE);
    // The list was not cleared after Enter, so the cancel button's click is the second entry, at
    // index 1.
    ASSERT_TRUE(PumpUntil([&] { return events.clicks.size() == 2; }, 1000));
    EXPECT_EQ(events.clicks[1], cancel);
    // The default button shows as the default while another control has the focus.
    EXPECT_EQ(GetWindowLongPtrA(ok->Handle(), GWL_STYLE) & 0xF, BS_DEFPUSHBUTTON);
}

// An owner-drawn button draws the default button's frame itself: as the
// focus moves, the frame goes to the button that answers Enter, and the
// window stays owner-drawn (made a plain push button, it would draw itself).
TEST_F(StdCtrlsTest, AGlyphButtonStaysOwnerDrawnAndItsDefaultFrameFollowsTheFocus)
{
    TEdit *edit = Make<TEdit>(10, 10);
    TBitBtn *ok = Make<TBitBtn>(10, 50);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    TBitBtn *other = Make<TBitBtn>(120, 50);
    other->SetCaption("Other");
    form->Show();
    ActivateWindow(form->Handle());
    // Black at the middle of the button's left edge: the default frame.
    auto framed = [](TBitBtn *Button) {
        // Any paint still pending is carried out first; otherwise GetPixel would read the frame
        // from before the last focus change.
        UpdateWindow(Button->Handle());
        HDC dc = GetDC(Button->Handle());
        const COLORREF c = GetPixel(dc, 0, Button->Height() / 2);
        ReleaseDC(Button->Handle(), dc);
        return c == RGB(0, 0, 0);
    };
    // The frame expected for each focus. With the edit focused, the button marked Default has it;
    // focusing the other button moves it there; going back to the edit must return it, which is
    // why the edit comes twice.
    struct Step {
        TWinControl *focus;
        bool okFramed, otherFramed;
    } steps[] = {{edit, true, false}, {other, false, true}, {edit, true, false}, {ok, true, false}};
    for (const Step &step : steps) {
        step.focus->SetFocus();
        PumpFor(10);
        ASSERT_TRUE(step.focus->Focused());
        // The low four bits of the style hold the button type as one number, not as separate
        // flags. Writing BS_DEFPUSHBUTTON there would replace BS_OWNERDRAW, so the whole field is
        // compared after each focus change.
        EXPECT_EQ(GetWindowLongPtrA(ok->Handle(), GWL_STYLE) & 0xF, BS_OWNERDRAW);
        EXPECT_EQ(GetWindowLongPtrA(other->Handle(), GWL_STYLE) & 0xF, BS_OWNERDRAW);
        EXPECT_EQ(framed(ok), step.okFramed) << "focus on " << ClassOf(step.focus->Handle());
        EXPECT_EQ(framed(other), step.otherFramed) << "focus on " << ClassOf(step.focus->Handle());
    }
    SaveWindowPng(form->Handle(), "glyph_buttons_default_frame");
}

TEST_F(StdCtrlsTest, TypingInAnEditChangesItsTextWithinMaxLength)
{
    TEdit *edit = Make<TEdit>(10, 10);
    edit->SetMaxLength(5);
    edit->OnChange = TNotifyEvent(&events, &TEvents::Change);
    form->Show();
    ActivateWindow(form->Handle());
    edit->SetFocus();
    PumpFor(10);
    TypeText("abcdefgh");
    // Eight characters are typed against a limit of 5, so "abcde" stays and "fgh" is refused.
    ASSERT_TRUE(PumpUntil([&] { return edit->Text() == "abcde"; }, 1000)) << edit->Text();
    // One change per accepted key at least (Wine reports refused keys too).
    EXPECT_GE(events.changes.size(), 5u);
    EXPECT_TRUE(edit->Modified());
    // SelStart counts from zero: start 1 and length 2 in "abcde" select "bc".
    edit->SetSelStart(1);
    edit->SetSelLength(2);
    EXPECT_EQ(edit->SelText(), "bc");
    edit->SelectAll();
    EXPECT_EQ(edit->SelLength(), 5);
    // Setting the text is a change as well; clearing too.
    events.changes.clear();
    edit->SetText("xy");
    edit->Clear();
    // One change from SetText and one from Clear. The list was emptied just before, so the changes
    // from typing are not counted.
    EXPECT_EQ(events.changes.size(), 2u);
    EXPECT_EQ(edit->Text(), "");
    edit->SetReadOnly(true);
    TypeText("zz");
    EXPECT_EQ(edit->Text(), "");
    // Text and settings survive a new window.
    edit->SetReadOnly(false);
    edit->SetText("keep");
    edit->SetCharCase(ecUpperCase);
    EXPECT_EQ(edit->Text(), "KEEP");
    // The limit set at the start is asked of the native edit itself, since a control that merely
    // remembered the number would still let the user type more.
    EXPECT_EQ(SendMessageA(edit->Handle(), EM_GETLIMITTEXT, 0, 0), 5);
}

TEST_F(StdCtrlsTest, MemoLinesFollowTheWindowText)
{
    TMemo *memo = Make<TMemo>(10, 10);
    // These lines are added before the memo has been asked for a window. The text joins them with
    // a line break between and none after the last; creating the window must then leave the count
    // at 2.
    memo->Lines()->Add("one");
    memo->Lines()->Add("two");
    EXPECT_EQ(memo->Text(), "one\r\ntwo");
    memo->HandleNeeded();
    EXPECT_EQ(memo->Lines()->Count(), 2);
    // The text is changed behind the control's back, so Lines has to read the window and not a
    // copy of its own.
    SetWindowTextA(memo->Handle(), "a\r\nb\r\nc");
    ASSERT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(memo->Lines()->Strings(2), "c");
    memo->Lines()->Delete(1);
    memo->Lines()->Insert(0, "first");
    memo->Lines()->SetStrings(2, "last");
    char buffer[64] = {};
    GetWindowTextA(memo->Handle(), buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "first\r\na\r\nlast");
    memo->Lines()->Clear();
    EXPECT_EQ(memo->Lines()->Count(), 0);
    memo->SetScrollBars(ssVertical);
    EXPECT_TRUE(GetWindowLongPtrA(memo->Handle(), GWL_STYLE) & WS_VSCROLL);
}

TEST_F(StdCtrlsTest, AComboBoxKeepsItsObjects)
{
    TComboBox *combo = Make<TComboBox>(10, 10);
    combo->SetStyle(csDropDownList);
    // Only the addresses of these objects matter: they are the marks that show which item is
    // which.
    TObject a, b, c;
    // Before and after the window exists, and across a new window.
    combo->AddItem("alpha", &a);
    combo->AddItem("beta", &b);
    combo->SetItemIndex(1);
    combo->HandleNeeded();
    combo->AddItem("gamma", &c);
    EXPECT_EQ(SendMessageA(combo->Handle(), CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "beta");
    // The native list is lost with its window, so the strings, their objects and the selected
    // index must all be carried over to the new one.
    combo->RecreateWnd();
    ASSERT_EQ(combo->Items()->Count(), 3);
    EXPECT_EQ(combo->Items()->Objects(0), &a);
    EXPECT_EQ(combo->Items()->Objects(1), &b);
    EXPECT_EQ(combo->Items()->Objects(2), &c);
    EXPECT_EQ(combo->ItemIndex(), 1);
    // The window holds the same objects as item data.
    EXPECT_EQ(SendMessageA(combo->Handle(), CB_GETITEMDATA, 2, 0), reinterpret_cast<LRESULT>(&c));
    // Removing "alpha" moves "beta" from index 1 to 0. Its object must move along both in Items
    // and in the window's item data, or later lookups would pair a string with the wrong object.
    combo->Items()->Delete(0);
    EXPECT_EQ(combo->Items()->Objects(0), &b);
    EXPECT_EQ(SendMessageA(combo->Handle(), CB_GETITEMDATA, 0, 0), reinterpret_cast<LRESULT>(&b));
}

TEST_F(StdCtrlsTest, ChoosingInAComboBoxChangesItsSelection)
{
    TComboBox *combo = Make<TComboBox>(10, 10);
    combo->SetStyle(csDropDownList);
    for (const char *s : {"one", "two", "three"})
        combo->Items()->Add(s);
    // The first choice is made before OnChange is bound, so the single change expected below can
    // only come from the Down key, which moves from "one" to "two".
    combo->SetItemIndex(0);
    combo->OnChange = TNotifyEvent(&events, &TEvents::Change);
    form->Show();
    ActivateWindow(form->Handle());
    combo->SetFocus();
    PumpFor(10);
    KeyPress(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return combo->ItemIndex() == 1; }, 1000));
    EXPECT_EQ(combo->Text(), "two");
    EXPECT_EQ(events.changes.size(), 1u);
    // The drop-down list has room for DropDownCount items.
    EXPECT_LT(combo->Height(), 40);
}

TEST_F(StdCtrlsTest, ListViewItemsKeepTheirData)
{
    TListView *list = Make<TListView>(10, 10);
    list->SetViewStyle(vsReport);
    list->SetBounds(10, 10, 300, 200);
    TListColumn *col = list->Columns()->Add();
    col->SetCaption("Filename");
    col->SetAutoSize(true);
    // The address of each record serves as an item's data. Two of the items share the caption
    // "c:\\b.avi", so the data alone tells them apart.
    int records[4] = {};
    list->AddItem("c:\\a.avi", &records[0]);
    // The window is made between the first and second item, so one item has to be moved into the
    // new window while the others are added to a living one.
    list->HandleNeeded();
    list->AddItem("c:\\b.avi", &records[1]);
    list->AddItem("c:\\b.avi", &records[2]);
    ASSERT_EQ(list->Items()->Count(), 3);
    EXPECT_EQ(SendMessageA(list->Handle(), LVM_GETITEMCOUNT, 0, 0), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list->Items()->Item(i)->Data(), &records[i]);
    // The caption in the window is the item's.
    char text[64] = {};
    LVITEMA item{};
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    // The item index goes in the message's first parameter. The structure was zeroed, so its
    // subitem is 0, which is the caption; text receives the answer, and the same structure is used
    // again further down.
    SendMessageA(list->Handle(), LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "c:\\b.avi");
    // A new window keeps items, data and selection.
    list->Items()->Item(1)->SetSelected(true);
    list->RecreateWnd();
    ASSERT_EQ(list->Items()->Count(), 3);
    EXPECT_EQ(list->Items()->Item(2)->Data(), &records[2]);
    EXPECT_EQ(list->Selected(), list->Items()->Item(1));
    // DeleteSelected takes the selected entry; the others keep their data.
    list->DeleteSelected();
    ASSERT_EQ(list->Items()->Count(), 2);
    // Entry 1 was deleted, so the third record moves up from index 2 to 1 with its data.
    EXPECT_EQ(list->Items()->Item(1)->Data(), &records[2]);
    EXPECT_EQ(list->Selected(), nullptr);
    list->DeleteSelected(); // nothing selected: nothing happens
    EXPECT_EQ(list->Items()->Count(), 2);
    // Captions can be rewritten in place.
    list->Items()->Item(0)->SetCaption("c:\\a.avi - 50");
    SendMessageA(list->Handle(), LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "c:\\a.avi - 50");
}

TEST_F(StdCtrlsTest, SelectedAndItemFocusedEachAnswerTheirOwnState)
{
    // Everything is checked twice, because without a window the items must hold their state
    // themselves, while with one the native list view has a say too.
    for (bool withWindow : {false, true}) {
        SCOPED_TRACE(withWindow ? "with a window" : "without a window");
        TListView *list = Make<TListView>(10, 10);
        list->SetViewStyle(vsReport);
        list->SetMultiSelect(true);
        for (const char *name : {"a.avi", "b.avi", "c.avi"})
            list->AddItem(name, nullptr);
        if (withWindow)
            list->HandleNeeded();
        // HandleAllocated asks without creating a window. Calling Handle() here would make one and
        // spoil the pass that is meant to run without.
        ASSERT_EQ(list->HandleAllocated(), withWindow);
        EXPECT_EQ(list->Selected(), nullptr);
        EXPECT_EQ(list->ItemFocused(), nullptr);
        // Selection and focus are put on different items, 2 and 0, so a getter that answered with
        // the other state would be caught. Taking the selection away must then leave the focus
        // where it was.
        list->Items()->Item(2)->SetSelected(true);
        list->SetItemFocused(list->Items()->Item(0));
        EXPECT_EQ(list->Selected(), list->Items()->Item(2));
        EXPECT_EQ(list->ItemFocused(), list->Items()->Item(0));
        list->Items()->Item(2)->SetSelected(false);
        EXPECT_EQ(list->Selected(), nullptr);
        EXPECT_EQ(list->ItemFocused(), list->Items()->Item(0));
        delete list;
    }
}

TEST_F(StdCtrlsTest, AnAutoSizedColumnFillsTheListWidth)
{
    TListView *list = Make<TListView>(10, 10);
    list->SetViewStyle(vsReport);
    list->SetBounds(10, 10, 300, 200);
    list->Columns()->Add()->SetCaption("Filename");
    list->Columns()->Items(0)->SetAutoSize(true);
    list->HandleNeeded();
    RECT r;
    GetClientRect(list->Handle(), &r);
    // A client rectangle starts at 0, so its right edge is the inner width without the frame,
    // which is the room the column must fill. After SetWidth the rectangle is read again and the
    // column has to follow.
    EXPECT_EQ(SendMessageA(list->Handle(), LVM_GETCOLUMNWIDTH, 0, 0), r.right);
    list->SetWidth(400);
    GetClientRect(list->Handle(), &r);
    EXPECT_EQ(SendMessageA(list->Handle(), LVM_GETCOLUMNWIDTH, 0, 0), r.right);
}

TEST_F(StdCtrlsTest, AListViewsWindowTakesItsColourAndItsFontsColourEachOnItsOwn)
{
    TListView *list = Make<TListView>(10, 10);
    // A colour number is laid out as blue, green, red from the high byte down, so 0x102030 has red
    // 0x30. The window reports the same layout, so the numbers compare directly.
    list->SetColor(TColor(0x102030));
    list->Font()->SetColor(TColor(0x405060));
    list->HandleNeeded();
    // The handle is taken once and used to the end, so the test also relies on colour and font
    // changes keeping the same window.
    const HWND h = list->Handle();
    auto expect = [&](COLORREF Back, COLORREF Text) {
        EXPECT_EQ(COLORREF(SendMessageA(h, LVM_GETBKCOLOR, 0, 0)), Back);
        // The list view keeps the colour behind its text apart from its background. Both must be
        // set, or the captions would stand on boxes of another colour.
        EXPECT_EQ(COLORREF(SendMessageA(h, LVM_GETTEXTBKCOLOR, 0, 0)), Back);
        EXPECT_EQ(COLORREF(SendMessageA(h, LVM_GETTEXTCOLOR, 0, 0)), Text);
    };
    expect(0x102030, 0x405060);
    list->SetColor(clWindow);
    expect(COLORREF(ColorToRGB(clWindow)), 0x405060);
    list->Font()->SetColor(TColor(0x708090));
    expect(COLORREF(ColorToRGB(clWindow)), 0x708090);
    // Only the size changes here; passing the new font to the window must not bring the text back
    // to a default colour.
    list->Font()->SetHeight(-20);
    expect(COLORREF(ColorToRGB(clWindow)), 0x708090);
}

TEST_F(StdCtrlsTest, TheDeleteKeyReachesAListViewsOnKeyDown)
{
    TListView *list = Make<TListView>(10, 10);
    list->SetViewStyle(vsReport);
    list->SetReadOnly(true);
    list->Columns()->Add()->SetCaption("Filename");
    list->AddItem("x", nullptr);
    list->OnKeyDown = TKeyEvent(&events, &TEvents::KeyDown);
    form->Show();
    ActivateWindow(form->Handle());
    list->SetFocus();
    PumpFor(10);
    KeyPress(VK_DELETE);
    ASSERT_TRUE(PumpUntil([&] { return !events.keys.empty(); }, 1000));
    EXPECT_EQ(events.keys[0], VK_DELETE);
    EXPECT_FALSE(GetWindowLongPtrA(list->Handle(), GWL_STYLE) & LVS_EDITLABELS);
}

TEST_F(StdCtrlsTest, LabelsSizeToTheirTextAndFocusTheirControl)
{
    TLabel *label = Make<TLabel>(10, 10);
    label->SetCaption("&Name");
    const int w1 = label->Width();
    EXPECT_GT(w1, 10);
    label->SetCaption("&Name of the output folder");
    EXPECT_GT(label->Width(), w1);
    TEdit *edit = Make<TEdit>(10, 40);
    label->SetFocusControl(edit);
    form->Show();
    ActivateWindow(form->Handle());
    // The message goes to the form, which has to offer the letter to its controls. The label
    // answers to N because of the "&" before it in the caption, and hands the focus to its edit.
    form->Perform(CM_DIALOGCHAR, 'N', 0);
    PumpFor(10);
    EXPECT_TRUE(edit->Focused());
    // Painted by the form: text pixels differ from the background.
    label->SetColor(clWhite);
    label->Font()->SetColor(clBlack);
    form->Repaint();
    HDC dc = GetDC(form->Handle());
    int dark = 0;
    for (int x = 10; x < 10 + label->Width(); ++x)
        for (int y = 10; y < 10 + label->Height(); ++y)
            if (GetPixel(dc, x, y) == 0)
                ++dark;
    // The label starts at x = 10, so 9 + Width is its last column. White there, in the top row,
    // shows that the label fills its whole area and not just the part behind the letters.
    EXPECT_EQ(GetPixel(dc, 9 + label->Width(), 10), static_cast<COLORREF>(clWhite));
    ReleaseDC(form->Handle(), dc);
    EXPECT_GT(dark, 10);
}

// A label class of a library that reacts to caption and font changes itself.
class TNotedLabel : public TLabel {
public:
    using TLabel::TLabel;
    // The inherited handler must still be called: an override takes its place, and the label's
    // resizing to the new caption depends on it.
    void CMTextChanged(TMessage &Message) override
    {
        ++textChanges;
        TLabel::CMTextChanged(Message);
    }
    void CMFontChanged(TMessage &Message) override
    {
        ++fontChanges;
        TLabel::CMFontChanged(Message);
    }
    int textChanges = 0, fontChanges = 0;
};

TEST_F(StdCtrlsTest, ALabelsOwnTextAndFontChangeHandlersRunAndTheSizeStillFollows)
{
    auto *label = Make<TNotedLabel>(10, 10);
    label->SetCaption("Name");
    const int width = label->Width(), height = label->Height();
    label->SetCaption("Name of the output folder");
    EXPECT_EQ(label->textChanges, 2);
    EXPECT_GT(label->Width(), width);
    label->Font()->SetHeight(-24);
    // Unlike the caption changes, which are counted exactly, one font change may be announced more
    // than once, so just a minimum is asked.
    EXPECT_GE(label->fontChanges, 1);
    EXPECT_GT(label->Height(), height);
}

// Notes the position messages a windowless control hears.
class TMoveNotes : public TObject {
public:
    // The hook sees the control's messages before the control does. A windowless control has no
    // window procedure to subclass, so this is how its messages can be watched.
    explicit TMoveNotes(TControl *Control) { hook_.Install(Control, TWndMethod(this, &TMoveNotes::Note)); }
    int moves = 0;

private:
    void Note(TMessage &Message)
    {
        if (Message.Msg == WM_WINDOWPOSCHANGED)
            ++moves;
        // Each message is passed on, whether counted or not; without this the label would no
        // longer react to its own messages.
        hook_.CallNext(Message);
    }
    TControlHook hook_;
};

TEST_F(StdCtrlsTest, AWindowlessControlHearsOfItsNewBoundsAndCutsItsTextWhenAsked)
{
    auto *label = Make<TLabel>(10, 10);
    TMoveNotes notes(label);
    label->SetBounds(20, 10, label->Width(), label->Height());
    EXPECT_EQ(notes.moves, 1);
    label->SetBounds(20, 10, label->Width(), label->Height()); // unchanged: nothing
    EXPECT_EQ(notes.moves, 1);
    label->SetCaption("A longer caption than before"); // auto-sized
    EXPECT_EQ(notes.moves, 2);

    // A caption wider than a fixed-width label ends in "..." when asked.
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 60, 16);
    label->SetColor(clWhite);
    label->Font()->SetColor(clBlack);
    // The highest ink pixel of each column of the painted label.
    auto topInk = [&](TEllipsisPosition Position) {
        label->SetEllipsisPosition(Position);
        TBitmap bmp(60, 16);
        bmp.Canvas()->Brush()->SetColor(clWhite);
        bmp.Canvas()->FillRect(TRect(0, 0, 60, 16));
        // A device context in the first parameter makes the label paint into the bitmap, so no
        // visible form is needed. The bitmap is filled white beforehand, so black pixels are text.
        label->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bmp.Canvas()->Handle()), 0);
        // 99 marks a column without ink; it lies outside the rows 0 to 15 and cannot be mistaken
        // for one.
        std::vector<int> top(60, 99);
        // Each column is scanned from the bottom up and later hits overwrite earlier ones, so the
        // topmost remains: ink at rows 12 and 5 ends as 5. Dots sit low, so the columns they fill
        // differ from those of cut letters.
        for (int x = 0; x < 60; ++x)
            for (int y = 15; y >= 0; --y)
                if (bmp.Canvas()->Pixels(x, y) == clBlack)
                    top[std::size_t(x)] = y;
        return top;
    };
    const std::vector<int> cut = topInk(epNone), dots = topInk(epEndEllipsis);
    EXPECT_EQ(label->EllipsisPosition(), epEndEllipsis);
    EXPECT_NE(cut, dots); // the caption is cut differently: it ends in dots
    EXPECT_EQ(GetEnumProp(label, "EllipsisPosition"), "epEndEllipsis");
}

TEST_F(StdCtrlsTest, TimersTickWhileEnabled)
{
    TTimer *timer = new TTimer(form);
    timer->SetInterval(20);
    timer->OnTimer = TNotifyEvent(&events, &TEvents::Timer);
    // The timer is never switched on explicitly, so it must start enabled. Waiting for three ticks
    // shows that it repeats and does not fire just once.
    ASSERT_TRUE(PumpUntil([&] { return events.ticks >= 3; }, 2000));
    timer->SetEnabled(false);
    // The count is taken after the timer is off, so the pumping that follows must add nothing to
    // it.
    const int ticks = events.ticks;
    PumpFor(100);
    EXPECT_EQ(events.ticks, ticks);
}

TEST_F(StdCtrlsTest, MenuCommandsReachTheItemsOnClick)
{
    TMainMenu *menu = new TMainMenu(form);
    TMenuItem *file = new TMenuItem(form);
    file->SetCaption("&File");
    menu->Items()->Add(file);
    TMenuItem *add = new TMenuItem(form);
    add->SetCaption("Add files");
    add->SetShortCut(ShortCut('O', {ssCtrl}));
    add->OnClick = TNotifyEvent(&events, &TEvents::Click);
    file->Add(add);
    TMenuItem *line = new TMenuItem(form);
    line->SetCaption("-");
    file->Add(line);
    TMenuItem *exitItem = new TMenuItem(form);
    exitItem->SetCaption("Exit");
    file->Add(exitItem);
    form->SetMenu(menu);
    form->Show();
    EXPECT_EQ(GetMenu(form->Handle()), menu->Handle());
    // The separator is an item of the native menu as well, so it counts and "Exit" has index 2.
    EXPECT_EQ(GetMenuItemCount(file->Handle()), 3);
    EXPECT_EQ(add->Parent(), file);
    EXPECT_EQ(exitItem->MenuIndex(), 2);
    EXPECT_TRUE(line->IsLine());
    // The command of an item reaches its OnClick.
    SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(add->Command(), 0), 0);
    ASSERT_EQ(events.clicks.size(), 1u);
    EXPECT_EQ(events.clicks[0], add);
    EXPECT_EQ(menu->FindItem(add->Command(), fkCommand), add);
    // An item with a submenu is found by that submenu's handle, while a plain item is found by its
    // command number; the last argument says which kind of key is given.
    EXPECT_EQ(menu->FindItem(reinterpret_cast<UINT_PTR>(file->Handle()), fkHandle), file);
    // Its shortcut too, and "Ctrl+O" is shown beside it.
    ActivateWindow(form->Handle());
    KeyPress('O', false, true);
    EXPECT_TRUE(PumpUntil([&] { return events.clicks.size() == 2; }, 1000));
    char text[64] = {};
    GetMenuStringA(file->Handle(), 0, text, sizeof(text), MF_BYPOSITION);
    // Windows takes the tab in a menu caption as the start of the right-hand column, where the
    // shortcut is shown.
    EXPECT_STREQ(text, "Add files\tCtrl+O");
    // Disabled items are greyed in the menu and do not answer their shortcut.
    add->SetEnabled(false);
    EXPECT_TRUE(GetMenuState(file->Handle(), 0, MF_BYPOSITION) & MF_GRAYED);
    KeyPress('O', false, true);
    PumpFor(30);
    EXPECT_EQ(events.clicks.size(), 2u);
    // Moving and deleting items.
    exitItem->SetMenuIndex(0);
    EXPECT_EQ(file->Items(0), exitItem);
    // The order was Add files, separator, Exit. Moving Exit to 0 makes the separator the last, so
    // index 2 removes it, and both the item list and the native menu must drop to 2.
    file->Delete(2);
    EXPECT_EQ(file->Count(), 2);
    EXPECT_EQ(GetMenuItemCount(file->Handle()), 2);
}

TEST_F(StdCtrlsTest, TheApplicationHintFollowsTheMenuItemUnderTheSelection)
{
    auto item = [&](const char *caption, const char *hint) {
        TMenuItem *i = new TMenuItem(form);
        i->SetCaption(caption);
        i->SetHint(hint);
        return i;
    };
    TMainMenu *menu = new TMainMenu(form);
    TMenuItem *file = item("File", "File commands");
    menu->Items()->Add(file);
    TMenuItem *open = item("Open", "Opens a file");
    file->Add(open);
    TMenuItem *recent = item("Recent", "Files opened lately");
    file->Add(recent);
    // Having a child makes "Recent" a submenu, so Windows reports it by position and not by
    // command number.
    recent->Add(item("a.avi", "The last file"));
    TPopupMenu *popup = new TPopupMenu(form);
    TMenuItem *folder = item("Add folder", "Adds a whole folder");
    popup->Items()->Add(folder);
    form->SetMenu(menu);
    form->Show();
    // WM_MENUSELECT carries a command number for a plain item but a position when MF_POPUP is set:
    // "Recent" is 1 within File, and File is 0 in the menu bar. Flags of 0xFFFF with no menu
    // handle mean that the menu has closed, which must clear the hint.
    const struct Case {
        const char *name;
        HWND to;
        WPARAM wparam;
        LPARAM lparam;
        const char *hint;
    } cases[] = {
        {"command of the main menu", form->Handle(), MAKEWPARAM(open->Command(), 0),
         reinterpret_cast<LPARAM>(file->Handle()), "Opens a file"},
        {"submenu by its position", form->Handle(), MAKEWPARAM(1, MF_POPUP), reinterpret_cast<LPARAM>(file->Handle()),
         "Files opened lately"},
        {"top-level submenu", form->Handle(), MAKEWPARAM(0, MF_POPUP), reinterpret_cast<LPARAM>(menu->Handle()),
         "File commands"},
        {"menu closed", form->Handle(), MAKEWPARAM(0, 0xFFFF), 0, ""},
        {"command of a popup menu", PopupListWindow(), MAKEWPARAM(folder->Command(), 0),
         reinterpret_cast<LPARAM>(popup->Handle()), "Adds a whole folder"},
        {"popup menu closed", PopupListWindow(), MAKEWPARAM(0, 0xFFFF), 0, ""},
    };
    for (const Case &c : cases) {
        // A leftover text is put in before each message, so a row passes only if its message sets
        // the hint, including the rows that expect it empty.
        Application->SetHint("stale");
        SendMessageA(c.to, WM_MENUSELECT, c.wparam, c.lparam);
        EXPECT_EQ(Application->Hint(), c.hint) << c.name;
    }
    // Application outlives this test's form, so the hint is cleared for the tests that come after.
    Application->SetHint("");
}

TEST_F(StdCtrlsTest, OwnerDrawnMenuItemsAreMeasuredAndDrawnThroughTheirEvents)
{
    struct Painter : TObject {
        void Measure(TObject *, TCanvas *, int &Width, int &Height)
        {
            Width = 120;
            Height = 30;
            ++measured;
        }
        void Draw(TObject *, TCanvas *Canvas, TRect R, TOwnerDrawState)
        {
            Canvas->Brush()->SetColor(clLime);
            Canvas->FillRect(R);
            ++drawn;
        }
        int measured = 0, drawn = 0;
    } painter;
    TPopupMenu *popup = new TPopupMenu(form);
    popup->SetOwnerDraw(true);
    TMenuItem *item = new TMenuItem(form);
    item->SetCaption("Add folder");
    item->OnMeasureItem = TMenuMeasureItemEvent(&painter, &Painter::Measure);
    item->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(&painter, &Painter::Draw);
    popup->Items()->Add(item);
    MENUITEMINFOA mii{};
    mii.cbSize = sizeof(mii);
    mii.fMask = MIIM_FTYPE;
    // TRUE means that 0 is a position and not a command number. The structure's size must be
    // filled in first, or the call fails.
    GetMenuItemInfoA(popup->Handle(), 0, TRUE, &mii);
    EXPECT_TRUE(mii.fType & MFT_OWNERDRAW);
    // Close the menu as soon as it is up.
    SetTimer(PopupListWindow(), 77, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(PopupListWindow(), id);
        EndMenu();
    });
    popup->Popup(100, 100);
    EXPECT_GT(painter.measured, 0);
    EXPECT_GT(painter.drawn, 0);
}

} // namespace

namespace {

TEST_F(StdCtrlsTest, KeyPreviewLetsTheFormSeeKeysFirst)
{
    struct Preview : TObject {
        // One handler serves both the form and the edit, and the recorded sender tells who called.
        // Setting Key to 0 marks X as handled, which must keep it from the edit; other keys pass
        // through unchanged.
        void KeyDown(TObject *Sender, Word &Key, TShiftState)
        {
            seen.push_back(Sender);
            if (Key == 'X')
                Key = 0;
        }
        std::vector<TObject *> seen;
    } preview;
    TEdit *edit = Make<TEdit>(10, 10);
    form->SetKeyPreview(true);
    form->OnKeyDown = TKeyEvent(&preview, &Preview::KeyDown);
    edit->OnKeyDown = TKeyEvent(&preview, &Preview::KeyDown);
    form->Show();
    ActivateWindow(form->Handle());
    edit->SetFocus();
    PumpFor(10);
    TypeText("ab");
    ASSERT_TRUE(PumpUntil([&] { return edit->Text() == "ab"; }, 1000));
    // Form first, then the edit, for each key.
    ASSERT_GE(preview.seen.size(), 2u);
    EXPECT_EQ(preview.seen[0], form);
    EXPECT_EQ(preview.seen[1], edit);
    // A key down the form swallows never reaches the edit's OnKeyDown (its
    // character still comes as WM_CHAR, as OnKeyPress would see it).
    preview.seen.clear();
    KeyPress('X');
    PumpFor(30);
    // Exactly one entry, the form: a second one would mean that the edit was still asked after the
    // key had been set to 0.
    EXPECT_EQ(preview.seen, std::vector<TObject *>({form}));
}

TEST_F(StdCtrlsTest, PaintToDrawsNativeControlsAndTheirFrames)
{
    TButton *button = Make<TButton>(20, 20);
    button->SetCaption("Start");
    TEdit *edit = Make<TEdit>(20, 60);
    edit->SetText("text");
    form->SetClientWidth(200);
    form->SetClientHeight(100);
    form->SetColor(clWhite);
    form->Show();
    PumpFor(20);
    TBitmap bmp(200, 100, pf24bit);
    // Fuchsia appears nowhere in the form's own colours, so an area that PaintTo leaves out cannot
    // pass for the white background.
    bmp.Canvas()->Brush()->SetColor(clFuchsia);
    bmp.Canvas()->FillRect(TRect(0, 0, 200, 100));
    RECT client;
    GetClientRect(form->Handle(), &client);
    POINT origin{0, 0};
    ClientToScreen(form->Handle(), &origin);
    RECT window;
    GetWindowRect(form->Handle(), &window);
    // The form's client area is painted at the offset of its frame.
    form->PaintTo(bmp.Canvas()->Handle(), -(origin.x - window.left), -(origin.y - window.top));
    EXPECT_EQ(bmp.Canvas()->Pixels(5, 5), clWhite);
    // The button's face is not the form's colour, and the edit shows its text.
    int buttonFace = 0;
    for (int x = 22; x < 90; ++x)
        if (bmp.Canvas()->Pixels(x, 30) == ColorToRGB(clBtnFace))
            ++buttonFace;
    EXPECT_GT(buttonFace, 10);
    int caption = 0;
    // The ranges stay a few pixels inside the button, so a dark border is not counted as caption
    // text.
    for (int x = 22; x < 93; ++x)
        for (int y = 24; y < 43; ++y)
            if (bmp.Canvas()->Pixels(x, y) == clBlack)
                ++caption;
    EXPECT_GT(caption, 5);
    // The edit's sunken edge is drawn as the system draws it.
    EXPECT_EQ(bmp.Canvas()->Pixels(20, 60), ColorToRGB(clBtnShadow));
    int dark = 0;
    for (int x = 22; x < 60; ++x)
        for (int y = 62; y < 78; ++y)
            if (bmp.Canvas()->Pixels(x, y) == clBlack)
                ++dark;
    EXPECT_GT(dark, 5);
    // Both the painted bitmap and the window on the screen are saved, so the two can be compared
    // by eye when a pixel check fails.
    SaveBitmapPng(&bmp, "paint_to_native_controls");
    SaveWindowPng(form->Handle(), "paint_to_native_controls_screen");
}

} // namespace
