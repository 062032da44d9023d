// What the framework's list view gives the skinned one: its custom-draw
// event with the stages of the whole control, the styles of ColumnClick and
// FullDrag, the owner-data mode (items fetched when shown, found by their
// first letters, a failing fetch kept inside) and in-place label editing.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ComCtrls.h"
#include "Forms.h"
#include "GuiTest.h"
#include "StateTestSupport.h"
#include "SysUtils.h"

namespace {

// The event tests here share one pattern: a small recorder object is hooked to a list on a shown
// form, the list is driven by window messages, and what the recorder heard is compared with what
// the window answers or paints. The recorders are locals of the test while the list belongs to the
// form, so a test deletes its list before the recorder goes out of scope. The fixture supplies the
// form, and AddList a ready report list for the tests that need no owner data.
class TDrawRecorder : public TObject {
public:
    std::vector<TCustomDrawStage> stages;
    // Handed to DefaultDraw at cdPrePaint only; at other stages the flag is left as it came.
    bool paintItems = true;
    void Draw(TCustomListView *, const TRect &, TCustomDrawStage Stage, bool &DefaultDraw)
    {
        stages.push_back(Stage);
        if (Stage == cdPrePaint)
            DefaultDraw = paintItems;
    }
};

class FrameworkListView : public testing::Test {
protected:
    void SetUp() override
    {
        form_ = state::NewForm();
        form_->SetBounds(100, 100, 300, 200);
        // Windows paints only visible windows, so the forced repaints in the tests need the form
        // shown.
        form_->Show();
    }
    TListView *AddList()
    {
        auto *lv = new TListView(form_.get());
        lv->SetViewStyle(vsReport);
        lv->SetBounds(10, 10, 250, 140);
        lv->Columns()->Add()->SetCaption("Name");
        lv->Columns()->Items(0)->SetWidth(200);
        // The wide caption gives the pixel count plenty of dark text, and it is the caption the
        // label test expects back when an edit is refused or cancelled.
        lv->Items()->Add()->SetCaption("WWWWWWWWWWWWWWWW");
        lv->SetParent(form_.get());
        return lv;
    }
    // Declared before form_, so it is destroyed after it: the form still has its application while
    // it goes away.
    PrivateApplication app_;
    std::unique_ptr<TForm> form_;
};

TEST_F(FrameworkListView, TheCustomDrawEventSeesThePaintStagesAndCanSkipThePainting)
{
    for (bool paintItems : {true, false}) {
        TListView *lv = AddList();
        TDrawRecorder rec;
        rec.paintItems = paintItems;
        lv->OnAdvancedCustomDraw = TLVAdvancedCustomDrawEvent(&rec, &TDrawRecorder::Draw);
        // RDW_UPDATENOW paints before the call returns, so the stages are complete without pumping
        // messages.
        RedrawWindow(lv->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        ASSERT_FALSE(rec.stages.empty()) << paintItems;
        EXPECT_EQ(rec.stages.front(), cdPrePaint);
        // The item's text: dark pixels in its row unless the painting was skipped.
        RECT r{LVIR_LABEL, 0, 0, 0};
        // The message reads the wanted part from the left field of the rectangle it then fills: r
        // goes in holding LVIR_LABEL and comes out as the label's bounds in client coordinates.
        SendMessageA(lv->Handle(), LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
        int dark = 0;
        // The red channel alone decides, cut at 128: black text has 0 and a white background 255.
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                dark += GetRValue(ClientPixel(lv->Handle(), x, y)) < 128 ? 1 : 0;
        if (paintItems) {
            EXPECT_GT(dark, 0);
            EXPECT_NE(std::find(rec.stages.begin(), rec.stages.end(), cdPostPaint), rec.stages.end())
                << "a handler is told of the end of the painting too";
        } else {
            EXPECT_EQ(dark, 0);
        }
        delete lv;
    }
}

TEST_F(FrameworkListView, ColumnClickAndFullDragGiveTheListAndHeaderTheirStyles)
{
    struct Case {
        bool columnClick, fullDrag;
    };
    // The second and third cases each change one property of the first, so a wrong style points at
    // one setter.
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}}) {
        TListView *lv = AddList();
        lv->SetColumnClick(c.columnClick);
        lv->SetFullDrag(c.fullDrag);
        const LONG_PTR style = GetWindowLongPtrA(lv->HeaderHandle(), GWL_STYLE);
        EXPECT_EQ((style & HDS_BUTTONS) != 0, c.columnClick) << c.columnClick << c.fullDrag;
        // Wine's header always carries HDS_DRAGDROP: the list's own style decides.
        const LRESULT ex = SendMessageA(lv->Handle(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
        EXPECT_EQ((ex & LVS_EX_HEADERDRAGDROP) != 0, c.fullDrag) << c.columnClick << c.fullDrag;
        delete lv;
    }
}

// Answers an owner-data list from a table of names, counting the questions.
class TOwnerDataSource : public TObject {
public:
    std::vector<String> names;
    std::vector<int> fetched;
    // The row whose fetch throws; the default -1 lies below the first row, 0, so no fetch fails.
    int failAt = -1;
    // The index is noted before the throw, so a failed fetch is counted too. Names must hold an
    // entry for each row the list is told it has. Row 4321 gets the caption "item4321", the
    // sub-item "size 4321" and image 4321 % 3 = 1. Add appends, so the size reaches the second
    // column only when the item arrives without sub-items.
    void Fetch(TObject *, TListItem *Item)
    {
        fetched.push_back(Item->Index());
        if (Item->Index() == failAt)
            throw Exception("no such item");
        Item->SetCaption(names[static_cast<size_t>(Item->Index())]);
        Item->SubItems()->Add("size " + IntToStr(Item->Index()));
        Item->SetImageIndex(Item->Index() % 3);
    }
    // Scans for the first name that begins with FindString, case-sensitively. With Wrap it tries
    // all n names, the modulo carrying it past the end to the start; without, it stops at the last
    // name. Index is left untouched when nothing matches.
    void Find(TObject *, TItemFind, const String &FindString, const TPoint &, void *, int StartIndex,
              TSearchDirection, bool Wrap, int &Index)
    {
        const int n = static_cast<int>(names.size());
        for (int k = 0; k < (Wrap ? n : n - StartIndex); ++k) {
            const int i = (StartIndex + k) % n;
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (names[static_cast<size_t>(i)].rfind(FindString, 0) == 0) {
                Index = i;
                return;
            }
        }
    }
    std::vector<String> errors;
    void Failed(TObject *, Exception *E) { errors.push_back(E->Message()); }
};

String WindowItemText(HWND List, int Index, int SubItem)
{
    // Zeroed so that a request that writes nothing reads as an empty string; 63 characters fit
    // beside the terminator.
    char buffer[64] = {};
    LVITEMA item{};
    item.iSubItem = SubItem;
    item.pszText = buffer;
    item.cchTextMax = sizeof(buffer);
    SendMessageA(List, LVM_GETITEMTEXTA, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&item));
    return buffer;
}

TEST_F(FrameworkListView, AnOwnerDataListFetchesOnlyTheItemsItShows)
{
    TOwnerDataSource source;
    for (int i = 0; i < 10000; ++i)
        source.names.push_back("item" + IntToStr(i));
    auto *lv = new TListView(form_.get());
    // Set before the parent gives the list its window, because the control accepts LVS_OWNERDATA
    // only at creation.
    lv->SetOwnerData(true);
    lv->SetViewStyle(vsReport);
    lv->SetBounds(10, 10, 250, 140);
    lv->Columns()->Add()->SetCaption("Name");
    lv->Columns()->Add()->SetCaption("Size");
    lv->OnData = TLVOwnerDataEvent(&source, &TOwnerDataSource::Fetch);
    lv->OnDataFind = TLVOwnerDataFindEvent(&source, &TOwnerDataSource::Find);
    lv->SetParent(form_.get());
    lv->Items()->SetCount(10000);
    EXPECT_EQ(lv->Items()->Count(), 10000);
    EXPECT_EQ(SendMessageA(lv->Handle(), LVM_GETITEMCOUNT, 0, 0), 10000);
    UpdateWindow(lv->Handle());
    EXPECT_FALSE(source.fetched.empty());
    // Checked before the lookups below, which ask for far rows such as 9876 and would raise the
    // maximum. A list 140 pixels high shows far fewer than 50 rows.
    EXPECT_LT(*std::max_element(source.fetched.begin(), source.fetched.end()), 50)
        << "only the rows on screen are asked for";
    // The window's texts and the framework's item are the program's answers.
    EXPECT_EQ(WindowItemText(lv->Handle(), 9876, 0), "item9876");
    EXPECT_EQ(WindowItemText(lv->Handle(), 9876, 1), "size 9876");
    TListItem *item = lv->Items()->Item(4321);
    EXPECT_EQ(item->Caption(), "item4321");
    EXPECT_EQ(item->Index(), 4321);
    // Selection goes through the window.
    lv->SetItemIndex(777);
    EXPECT_EQ(lv->ItemIndex(), 777);
    EXPECT_EQ(lv->Selected()->Caption(), "item777");
    lv->ClearSelection();
    EXPECT_EQ(lv->SelCount(), 0);
    // Typing the first letters asks the program where to go.
    LVFINDINFOA find{};
    find.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
    char typed[] = "item99";
    find.psz = typed;
    // A start of -1 searches from the beginning. "item99" is a prefix of item990 as well, but row
    // 99 comes first.
    EXPECT_EQ(SendMessageA(lv->Handle(), LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 99);
    // The list keeps no items of its own.
    EXPECT_THROW(lv->Items()->Add(), EListError);
    lv->Items()->Clear();
    EXPECT_EQ(SendMessageA(lv->Handle(), LVM_GETITEMCOUNT, 0, 0), 0);
    delete lv;
}

TEST_F(FrameworkListView, AFetchThatRaisesShowsTheItemEmptyAndReportsTheFailure)
{
    TOwnerDataSource source;
    source.names = {"one", "two", "three"};
    source.failAt = 1;
    auto saved = Application->OnException;
    Application->OnException = TExceptionEvent(&source, &TOwnerDataSource::Failed);
    auto *lv = new TListView(form_.get());
    lv->SetOwnerData(true);
    lv->SetViewStyle(vsList);
    lv->SetBounds(10, 10, 250, 140);
    lv->OnData = TLVOwnerDataEvent(&source, &TOwnerDataSource::Fetch);
    lv->SetParent(form_.get());
    lv->Items()->SetCount(3);
    EXPECT_EQ(WindowItemText(lv->Handle(), 0, 0), "one");
    // Fetch throws before it sets the caption, so the text stays empty, and row 2 must still be
    // answered afterwards.
    EXPECT_EQ(WindowItemText(lv->Handle(), 1, 0), "");
    EXPECT_EQ(WindowItemText(lv->Handle(), 2, 0), "three");
    ASSERT_FALSE(source.errors.empty());
    EXPECT_EQ(source.errors.front(), "no such item");
    Application->OnException = saved;
    delete lv;
}

// Records the edits a list hears of.
class TEditRecorder : public TObject {
public:
    bool allow = true;
    std::vector<String> edited;
    void Editing(TObject *, TListItem *, bool &AllowEdit) { AllowEdit = allow; }
    void Edited(TObject *, TListItem *, String &S)
    {
        // Stored before the "!" is added: the recorder keeps "Renamed" while the caption becomes
        // "Renamed!", which proves that the handler's change to S is taken over.
        edited.push_back(S);
        S += "!";
    }
};

TEST_F(FrameworkListView, ALabelEditedInPlaceEndsByEnterOrEscape)
{
    struct Case {
        bool allow;
        UINT key;
        const char *caption;
        size_t edits;
    };
    for (const Case c : {Case{true, VK_RETURN, "Renamed!", 1}, Case{true, VK_ESCAPE, "WWWWWWWWWWWWWWWW", 0},
                         Case{false, VK_RETURN, "WWWWWWWWWWWWWWWW", 0}}) {
        TListView *lv = AddList();
        TEditRecorder rec;
        rec.allow = c.allow;
        lv->OnEditing = TLVEditingEvent(&rec, &TEditRecorder::Editing);
        lv->OnEdited = TLVEditedEvent(&rec, &TEditRecorder::Edited);
        // LVM_EDITLABEL needs the list to have the focus already.
        lv->SetFocus();
        const HWND edit = reinterpret_cast<HWND>(SendMessageA(lv->Handle(), LVM_EDITLABELA, 0, 0));
        EXPECT_EQ(lv->IsEditing(), c.allow) << c.key;
        // A refused edit returns no edit window, so the third case never sends its key.
        if (edit) {
            SetWindowTextA(edit, "Renamed");
            SendMessageA(edit, WM_KEYDOWN, c.key, 0);
            // Stops waiting at the limit of 1000, and the expectation below then reports an edit
            // that never ended.
            PumpUntil([&] { return !lv->IsEditing(); }, 1000);
        }
        EXPECT_FALSE(lv->IsEditing());
        EXPECT_EQ(lv->Items()->Item(0)->Caption(), c.caption) << c.allow << " " << c.key;
        EXPECT_EQ(rec.edited.size(), c.edits);
        delete lv;
    }
}

} // namespace
