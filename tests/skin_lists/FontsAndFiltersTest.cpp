// The font pickers (list box and combo box) and the filter combo box: the
// families listed by type and by the program's word, each entry drawn with
// its type's mark; the filter text split into descriptions and masks. No
// test names a font: the fonts Wine offers differ between machines.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ListsTestSupport.h"
#include "PngSave.h"
#include "TypInfo.h"
#include "sFileCtrl.h"
#include "sFontCtrls.h"

using namespace lists;

namespace {

// The colour only the mark of each kind carries (the marks are drawn here).
TColor MarkColour(Byte Kind)
{
    // The values read 0x00BBGGRR, red in the low byte: 0x800000 is a dark blue and 0x0000C0 a red.
    // Whatever is none of the three kinds, fkOther among them, gets the grey.
    switch (Kind) {
    case fkTrueType: return 0x800000;
    case fkPostScript: return 0x0000C0;
    case fkRaster: return 0x008000;
    default: return 0x808080;
    }
}

// A type is a set of bits, and the kind is picked from it in a fixed order, TrueType before
// PostScript before raster: DEVICE with RASTER gives fkPostScript. The kind does not depend on the
// filter, so rows that are not listed still expect one.
TEST(FontTypes, EachTypeOfAFamilyMustPassTheFilter)
{
    const TFilterOptions all{ShowTrueType, ShowPostScript, ShowRaster};
    const struct {
        DWORD type;
        TFilterOptions filter;
        bool listed;
        Byte kind;
    } cases[] = {
        {TRUETYPE_FONTTYPE, {ShowTrueType}, true, fkTrueType},
        {RASTER_FONTTYPE, {ShowTrueType}, false, fkRaster},
        {DEVICE_FONTTYPE, {ShowTrueType}, false, fkPostScript},
        {0, {ShowTrueType}, true, fkOther}, // a family of no known type is always listed
        {0, {}, true, fkOther},
        {RASTER_FONTTYPE, all, true, fkRaster},
        // A TrueType printer font carries two types: each must be allowed.
        {TRUETYPE_FONTTYPE | DEVICE_FONTTYPE, {ShowTrueType}, false, fkTrueType},
        {TRUETYPE_FONTTYPE | DEVICE_FONTTYPE, {ShowPostScript}, false, fkTrueType},
        {TRUETYPE_FONTTYPE | DEVICE_FONTTYPE, {ShowTrueType, ShowPostScript}, true, fkTrueType},
        {DEVICE_FONTTYPE | RASTER_FONTTYPE, {ShowPostScript}, false, fkPostScript},
    };
    for (const auto &c : cases) {
        // The trace prints the bits as a number: RASTER is 1, DEVICE 2 and TRUETYPE 4, so all
        // three TrueType printer rows read "type 6" and differ only by their filter.
        SCOPED_TRACE("type " + std::to_string(c.type));
        EXPECT_EQ(FontTypeAllowed(c.type, c.filter), c.listed);
        EXPECT_EQ(FontKindOf(c.type), c.kind);
    }
}

class Fonts : public ListsSuite {
protected:
    // T needs a constructor that takes the owner. The form is that owner, and the tests keep a
    // bare pointer they never delete.
    template <typename T> T *Add(int Height)
    {
        auto *c = new T(form_.get());
        c->AfterConstruction();
        c->SetBounds(20, 20, 220, Height);
        c->SetParent(form_.get());
        PumpFor(20);
        return c;
    }
    // Names in the window's order, each with its entry's kind.
    template <typename T> static std::vector<std::pair<String, Byte>> Listed(T *C)
    {
        std::vector<std::pair<String, Byte>> out;
        for (int i = 0; i < C->Items()->Count(); ++i) {
            TFontClass *e = C->Entry(i);
            // ASSERT_TRUE returns without a value, which a function returning a vector cannot do.
            // So the check is an EXPECT followed by a break: a null entry is never read, and the
            // caller gets a shorter list.
            EXPECT_TRUE(e) << i;
            if (!e)
                break;
            // Entries and items are two views of one list and must stay in step, index for index.
            EXPECT_EQ(e->Name, C->Items()->Strings(i));
            out.emplace_back(e->Name, e->FontType);
        }
        return out;
    }
};

// One strict comparison of neighbours proves both order and uniqueness. It ignores letter case, so
// "abc" beside "ABC" compares as 0 and fails.
TEST_F(Fonts, TheListShowsEachFamilyOnceSortedAndFilteredByType)
{
    auto *list = Add<TsFontListBox>(200);
    const auto all = Listed(list);
    ASSERT_FALSE(all.empty()) << "the screen has fonts";
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(_stricmp(all[i - 1].first.c_str(), all[i].first.c_str()), 0) << "sorted, once: " << all[i].first;

    // The list is read right after the filter is set, with no ReBuild between, so the setter
    // itself has to refill it.
    list->SetFilterOptions({ShowTrueType});
    const auto trueType = Listed(list);
    EXPECT_LE(trueType.size(), all.size());
    // fkOther is accepted beside the wanted kind because a family with no type bits passes every
    // filter.
    for (const auto &[name, kind] : trueType)
        EXPECT_TRUE(kind == fkTrueType || kind == fkOther) << name;

    list->SetFilterOptions({ShowRaster});
    for (const auto &[name, kind] : Listed(list))
        EXPECT_TRUE(kind == fkRaster || kind == fkOther) << name;
    // Asks the window itself, so a refill that changed Items but not the list box would show.
    EXPECT_EQ(SendMessageA(list->Handle(), LB_GETCOUNT, 0, 0), list->Items()->Count());
}

TEST_F(Fonts, TheProgramRefusesFamiliesWhateverTheFilter)
{
    auto *list = Add<TsFontListBox>(200);
    const auto all = Listed(list);
    // With two families or more, refusing one still leaves a list to read.
    ASSERT_GE(all.size(), 2u);
    const String refused = all[0].first;
    struct TRefuse {
        String name;
        int asked = 0;
        void Validate(TObject *, TFontClass *F, bool &Accept)
        {
            // Counts calls, not families, so the test asks only for a lower bound. Accept is
            // touched for the refused name alone and otherwise keeps the value it came with.
            ++asked;
            if (F->Name == name)
                Accept = false;
        }
    } refuse{refused};
    list->OnValidateFont = TValidateFontEvent(&refuse, &TRefuse::Validate);
    list->ReBuild();
    EXPECT_GE(refuse.asked, int(all.size()));
    EXPECT_EQ(list->Items()->IndexOf(refused), -1);
    EXPECT_EQ(int(Listed(list).size()), int(all.size()) - 1);
}

TEST_F(Fonts, EntriesAreMeasuredInTheirFaceOrAllAlike)
{
    auto *list = Add<TsFontListBox>(200);
    list->SetDrawFont(false);
    list->ReBuild();
    const int n = std::min(list->Items()->Count(), 12);
    ASSERT_GT(n, 0);
    const LRESULT first = SendMessageA(list->Handle(), LB_GETITEMHEIGHT, 0, 0);
    // Row 0 is the measure for the others, so the loop starts at 1.
    for (int i = 1; i < n; ++i)
        EXPECT_EQ(SendMessageA(list->Handle(), LB_GETITEMHEIGHT, WPARAM(i), 0), first) << i;
    EXPECT_EQ(first, list->ItemHeight());
}

TEST_F(Fonts, EveryEntryOfBothPickersBeginsWithItsTypesMark)
{
    auto *list = Add<TsFontListBox>(200);
    list->SetDrawFont(false);
    list->ReBuild();
    list->Repaint();
    PumpFor(20);
    for (int i = 0; i < std::min(list->Items()->Count(), 4); ++i) {
        const TRect r = list->ItemRect(i);
        // The mark is looked for in a square as wide as the row is high, at its left end: a row 16
        // high is searched over its first 16 pixels.
        const TRect square(r.Left, r.Top, r.Left + r.Height(), r.Bottom);
        EXPECT_GT(CountClientPixels(list->Handle(), square, MarkColour(list->Entry(i)->FontType)), 0) << i;
    }
    SaveWindowPng(list->Handle(), "lists_font_list");

    // The combo's first entry is drawn like every other one.
    auto *combo = new TsFontComboBox(form_.get());
    // Built by hand because Add places controls at 20, 20: the list reaches to x = 240, and the
    // combo stands beside it at 250.
    combo->AfterConstruction();
    combo->SetBounds(250, 20, 150, 22);
    combo->SetParent(form_.get());
    combo->SetDrawFont(false);
    ASSERT_GT(combo->Items()->Count(), 1);
    EXPECT_EQ(combo->Items()->Count(), combo->FontList()->Count());
    combo->SetDroppedDown(true);
    PumpFor(30);
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless cbSize is set first. It yields the drop-down's own window,
    // whose rows and pixels are read below instead of the combo's.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
    for (int i = 0; i < 2; ++i) {
        RECT r{};
        SendMessageA(info.hwndList, LB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
        const TRect square(r.left, r.top, r.left + (r.bottom - r.top), r.bottom);
        EXPECT_GT(CountClientPixels(info.hwndList, square, MarkColour(combo->Entry(i)->FontType)), 0) << i;
    }
    SaveWindowPng(info.hwndList, "lists_font_combo_list");
    combo->SetDroppedDown(false);
    PumpFor(10);
}

// Each family in the combo's list writes its name in its own face inside its
// row, a face much taller than the row (some stand three rows high) as well.
TEST_F(Fonts, EveryEntryOfTheCombosListShowsItsNameInItsRow)
{
    auto *combo = Add<TsFontComboBox>(22);
    ASSERT_GT(combo->Items()->Count(), 0);
    // With no item chosen, no row should carry a selection colour, which would itself stand out
    // from Color() and be counted as writing.
    combo->SetItemIndex(-1);
    const HWND list = DroppedList(combo);
    ASSERT_TRUE(list);
    RECT client{};
    GetClientRect(list, &client);
    const int shown = std::min(int(combo->Items()->Count()), 8);
    for (int i = 0; i < shown; ++i) {
        RECT r{};
        SendMessageA(list, LB_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
        // A row cut off by the lower edge ends the loop: in a client area 100 high, a row from 96
        // to 112 is not looked at.
        if (r.bottom > client.bottom)
            break;
        // Starts one pixel past the mark's square, so the mark cannot pass for the name.
        const TRect name(r.left + (r.bottom - r.top) + 1, r.top, r.right, r.bottom);
        EXPECT_GT(CountStandingOut(list, name, combo->Color()), 3) << i << " " << combo->Items()->Strings(i);
    }
    SaveWindowPng(list, "lists_font_combo_names");
    combo->SetDroppedDown(false);
    PumpFor(10);
}

// A bar after the description is what makes a pair: "Empty mask|" counts, with an empty mask,
// while text without a bar yields nothing.
TEST(FileFilters, PairsOfDescriptionAndMask)
{
    const struct {
        const char *filter;
        std::vector<String> descriptions, masks;
    } cases[] = {
        {DefaultFileFilter, {"All files (*.*)"}, {"*.*"}},
        {"Text files|*.txt|All files|*.*", {"Text files", "All files"}, {"*.txt", "*.*"}},
        {"no bar at all", {}, {}},
        {"Empty mask|", {"Empty mask"}, {""}},
        {"Videos|*.avi;*.mpg|trailing text", {"Videos"}, {"*.avi;*.mpg"}}, // text after the last mask goes
        {"", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        std::vector<String> d, m;
        SplitFileFilter(c.filter, d, m);
        EXPECT_EQ(d, c.descriptions);
        EXPECT_EQ(m, c.masks);
    }
}

class FilterCombo : public ListsSuite {
protected:
    TsFilterComboBox *Add()
    {
        auto *c = new TsFilterComboBox(form_.get());
        c->AfterConstruction();
        c->SetBounds(20, 20, 200, 22);
        c->SetParent(form_.get());
        // Attached last, so changes made while the box is set up and given its parent are not
        // counted.
        c->OnChange = TNotifyEvent(this, &FilterCombo::Changed);
        PumpFor(10);
        return c;
    }
    void Changed(TObject *) { ++changes; }
    int changes = 0;
};

TEST_F(FilterCombo, ListsTheDescriptionsAndAnswersTheChosenMask)
{
    TsFilterComboBox *c = Add();
    EXPECT_EQ(c->Style(), csDropDownList);
    ASSERT_EQ(c->Items()->Count(), 1);
    EXPECT_EQ(c->Items()->Strings(0), "All files (*.*)");
    EXPECT_EQ(c->Mask(), "*.*");
    const TPropInfo *filter = GetPropInfo(c, "Filter");
    ASSERT_TRUE(filter);
    EXPECT_FALSE(filter->IsStored(c)) << "the default is not written";

    c->SetFilter("Text files|*.txt|All files|*.*");
    // Replacing the items and choosing the first one together raise a single OnChange.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(filter->IsStored(c));
    ASSERT_EQ(SendMessageA(c->Handle(), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(c->ItemIndex(), 0);
    EXPECT_EQ(c->Mask(), "*.txt");
    c->SetItemIndex(1);
    EXPECT_EQ(c->Mask(), "*.*");

    // The same filter, a description's letter case changed: it shows as written.
    c->SetFilter("TEXT files|*.txt|All files|*.*");
    // The count goes from 1 to 2 by this SetFilter alone, so the SetItemIndex(1) above raised no
    // OnChange.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(c->Items()->Strings(0), "TEXT files");
    c->SetFilter("TEXT files|*.txt|All files|*.*");
    EXPECT_EQ(changes, 2) << "the same text changes nothing";
}

TEST_F(FilterCombo, ReadingTheMaskLeavesTheSelectionAlone)
{
    TsFilterComboBox *c = Add();
    c->SetFilter("Text files|*.txt|Pictures|*.bmp;*.png|All files|*.*");
    c->SetItemIndex(-1);
    // With index -1 the mask comes from the third pair, and the next check proves that reading it
    // did not select that pair.
    EXPECT_EQ(c->Mask(), "*.*") << "without a choice, the last filter's";
    EXPECT_EQ(c->ItemIndex(), -1);
    c->SetFilter("nothing to list");
    EXPECT_EQ(c->Items()->Count(), 0);
    // Here there is no pair to take a mask from, and the answer is still "*.*", not an empty
    // string.
    EXPECT_EQ(c->Mask(), "*.*");
}

} // namespace
