// The font form: the installed fonts in its list, a click on one naming the
// preview's face and filling the style, size and charset lists, each choice
// shown in the preview (style, size chosen or typed, strike-out, underline,
// colour, charset), and the preview's letters drawn as the wide text they
// are.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ColoursTestSupport.h"
#include "ListsTestSupport.h"
#include "PngSave.h"
#include "sCheckBox.h"
#include "sComboBox.h"
#include "sComboBoxes.h"
#include "sEdit.h"
#include "sFontCtrls.h"
#include "sFontDialog.h"
#include "sPanel.h"
#include "sVornicListBox.h"

using namespace lists;

namespace {

class FontForm : public ListsSuite {
protected:
    TFormFont *ShowForm()
    {
        fontForm_ = std::make_unique<TFormFont>(Application);
        fontForm_->AfterConstruction();
        fontForm_->Show();
        ActivateWindow(fontForm_->Handle());
        PumpFor(30);
        return fontForm_.get();
    }
    void TearDown() override
    {
        fontForm_.reset();
        ListsSuite::TearDown();
    }
    std::unique_ptr<TFormFont> fontForm_;
};

TEST_F(FontForm, ClickedFontNamesThePreview)
{
    TFormFont *f = ShowForm();
    TsFontListBox *list = f->sFontListBox1;
    ASSERT_GT(list->Items()->Count(), 1);
    EXPECT_EQ(f->ClientWidth(), 422);
    EXPECT_EQ(f->ClientHeight(), 296);
    // The second row, clicked with the mouse.
    const int row = 1;
    MouseClick(list, 20, row * list->ItemHeight() + list->ItemHeight() / 2 + 2);
    ASSERT_TRUE(PumpUntil([&] { return list->ItemIndex() >= 0; }));
    const String name = list->Items()->Strings(list->ItemIndex());
    EXPECT_EQ(f->sEdit1->Text(), name);
    EXPECT_EQ(f->sPanel1->Font()->Name(), name);
}

TEST_F(FontForm, ChosenColourColoursThePreview)
{
    TFormFont *f = ShowForm();
    TsColorBox *box = f->sColorBox1;
    ASSERT_EQ(box->Items()->Count(), 17);
    box->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return box->Focused(); }));
    // Black (item 1) chosen; two down is Green.
    box->SetSelected(clBlack);
    KeyPress(VK_DOWN);
    KeyPress(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return box->Selected() == clGreen; }));
    EXPECT_EQ(f->sPanel1->Font()->Color(), clGreen);
    f->sPanel1->Repaint();
    PumpFor(30);
    const TRect all(0, 0, f->sPanel1->Width(), f->sPanel1->Height());
    EXPECT_GT(CountClientPixels(f->sPanel1->Handle(), all, clGreen), 20) << "the preview's letters";
}

// The face of the list named Face, clicked with the mouse (scrolled to the
// top first); false when the list does not hold it.
bool ClickFace(TFormFont *F, const String &Face)
{
    TsFontListBox *list = F->sFontListBox1;
    const int i = list->Items()->IndexOf(Face);
    if (i < 0)
        return false;
    list->SetTopIndex(i);
    PumpFor(20);
    const TRect r = list->ItemRect(i);
    MouseClick(list, r.Left + 20, r.Top + r.Height() / 2);
    return PumpUntil([&] { return list->ItemIndex() == i && F->sEdit1->Text() == Face; });
}

// Clicks the row of a list box that holds Text.
void ClickRow(TsListBox *List, const String &Text)
{
    const int i = List->Items()->IndexOf(Text);
    ASSERT_GE(i, 0) << Text;
    List->SetTopIndex(i);
    PumpFor(20);
    const TRect r = List->ItemRect(i);
    MouseClick(List, r.Left + 10, r.Top + r.Height() / 2);
    ASSERT_TRUE(PumpUntil([&] { return List->ItemIndex() == i; }));
}

// Where the preview's letters stand: the smallest rectangle holding every
// pixel of Colour (empty when none).
TRect LetterBox(TsPanel *Panel, TColor Colour)
{
    int left = Panel->Width(), top = Panel->Height(), right = 0, bottom = 0;
    HDC dc = GetDC(Panel->Handle());
    for (int y = 0; y < Panel->Height(); ++y)
        for (int x = 0; x < Panel->Width(); ++x)
            if (GetPixel(dc, x, y) == COLORREF(Colour)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    ReleaseDC(Panel->Handle(), dc);
    return right > left ? TRect(left, top, right, bottom) : TRect(0, 0, 0, 0);
}

// A face chosen fills the style, size and charset lists with what it offers:
// its own styles, the usual sizes of a scalable face, its character sets.
TEST_F(FontForm, AChosenFaceFillsTheStyleSizeAndCharsetLists)
{
    TFormFont *f = ShowForm();
    // The form opens on the preview's own face, its lists filled.
    EXPECT_GE(f->sFontListBox1->ItemIndex(), 0);
    EXPECT_GT(f->sListBox1->Items()->Count(), 0);
    ASSERT_TRUE(ClickFace(f, "Tahoma")) << "Tahoma comes with the prefix";
    const TFontFaceChoices offer = FontFaceChoices("Tahoma");
    EXPECT_TRUE(offer.Scalable);
    ASSERT_EQ(f->sListBox1->Items()->Count(), int(offer.Styles.size()));
    for (std::size_t i = 0; i < offer.Styles.size(); ++i)
        EXPECT_EQ(f->sListBox1->Items()->Strings(int(i)), offer.Styles[i]);
    EXPECT_NE(f->sListBox1->Items()->IndexOf("Regular"), -1);
    EXPECT_NE(f->sListBox1->Items()->IndexOf("Bold"), -1);
    ASSERT_EQ(f->sListBox2->Items()->Count(), int(FontSizesUsual().size()));
    EXPECT_EQ(f->sListBox2->Items()->Strings(0), "8");
    EXPECT_EQ(f->sListBox2->Items()->Strings(f->sListBox2->Items()->Count() - 1), "72");
    ASSERT_EQ(f->sComboBox1->Items()->Count(), int(offer.Charsets.size()));
    ASSERT_GT(offer.Charsets.size(), 0u);
    for (std::size_t i = 0; i < offer.Charsets.size(); ++i)
        EXPECT_EQ(f->sComboBox1->Items()->Strings(int(i)), offer.Charsets[i].first);
    EXPECT_GE(f->sComboBox1->ItemIndex(), 0);
    EXPECT_EQ(f->sEdit2->Text(), f->sListBox1->Items()->Strings(f->sListBox1->ItemIndex()));
    // A face the screen does not have offers nothing.
    const TFontFaceChoices none = FontFaceChoices("No such face at all");
    EXPECT_TRUE(none.Styles.empty() && none.Sizes.empty() && none.Charsets.empty());
}

// Each choice shows in the preview: its style, its size (chosen in the list
// or typed, any size for a scalable face), strike-out and underline, the
// character set; read back from the preview's letters where they show.
TEST_F(FontForm, ThePreviewFollowsEachChoice)
{
    TFormFont *f = ShowForm();
    ASSERT_TRUE(ClickFace(f, "Tahoma"));
    TsPanel *preview = f->sPanel1;
    EXPECT_EQ(preview->Font()->Name(), "Tahoma");
    const TColor ink = ColorToRGB(preview->Font()->Color());
    ClickRow(f->sListBox1, "Regular");
    ClickRow(f->sListBox2, "12");
    PumpFor(50);
    const TRect regular = LetterBox(preview, ink);
    ASSERT_GT(regular.Width(), 20) << "the preview's letters";

    ClickRow(f->sListBox1, "Bold");
    PumpFor(50);
    EXPECT_TRUE(preview->Font()->Style().Contains(fsBold));
    EXPECT_EQ(f->sEdit2->Text(), "Bold");
    EXPECT_GT(LetterBox(preview, ink).Width(), regular.Width()) << "bold letters are wider";

    ClickRow(f->sListBox2, "20");
    PumpFor(50);
    EXPECT_EQ(preview->Font()->Size(), 20);
    EXPECT_EQ(f->sEdit3->Text(), "20");
    EXPECT_GT(LetterBox(preview, ink).Height(), regular.Height() + 4) << "taller letters";
    // A size the list does not hold, typed: a scalable face takes it.
    f->sEdit3->SetFocus();
    PumpFor(20);
    f->sEdit3->SelectAll();
    TypeText("15");
    ASSERT_TRUE(PumpUntil([&] { return preview->Font()->Size() == 15; }));
    EXPECT_EQ(f->sListBox2->ItemIndex(), -1);

    const int plain = CountClientPixels(preview->Handle(), TRect(0, 0, preview->Width(), preview->Height()), ink);
    MouseClick(f->sCheckBox2, 8, f->sCheckBox2->Height() / 2);
    ASSERT_TRUE(PumpUntil([&] { return preview->Font()->Style().Contains(fsUnderline); }));
    MouseClick(f->sCheckBox1, 8, f->sCheckBox1->Height() / 2);
    ASSERT_TRUE(PumpUntil([&] { return preview->Font()->Style().Contains(fsStrikeOut); }));
    EXPECT_TRUE(preview->Font()->Style().Contains(fsBold)) << "the style stays";
    PumpFor(30);
    EXPECT_GT(CountClientPixels(preview->Handle(), TRect(0, 0, preview->Width(), preview->Height()), ink), plain + 20)
        << "the lines under and through the letters";
    SaveWindowPng(f->Handle(), "fontform_choices");

    // Another character set of the face, chosen with the keys.
    const TFontFaceChoices &offer = f->Choices();
    if (offer.Charsets.size() > 1) {
        f->sComboBox1->SetFocus();
        PumpFor(20);
        const int before = f->sComboBox1->ItemIndex();
        KeyPress(before + 1 < int(offer.Charsets.size()) ? VK_DOWN : VK_UP);
        ASSERT_TRUE(PumpUntil([&] { return f->sComboBox1->ItemIndex() != before; }));
        PumpFor(20);
        EXPECT_EQ(preview->Font()->Charset(), offer.Charsets[std::size_t(f->sComboBox1->ItemIndex())].second);
    }
}

TEST(FontSizes, ATypedSizeIsAnySizeOfAScalableFaceElseTheNearestItHas)
{
    const std::vector<int> raster = {8, 10, 12, 14, 18, 24};
    const struct {
        const char *typed;
        bool scalable;
        int chosen;
    } cases[] = {
        {"13", true, 13},   {" 9 ", true, 9},  {"5000", true, 1638}, {"0", true, 0},     {"-4", true, 0},
        {"big", true, 0},   {"", true, 0},     {"13", false, 12},    {"16", false, 14},  {"30", false, 24},
        {"1", false, 8},    {"24", false, 24}, {"x", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.scalable ? " scalable" : " raster"));
        EXPECT_EQ(FontSizeChosen(c.typed, c.scalable, raster), c.chosen);
    }
    EXPECT_EQ(FontSizeChosen("12", false, {}), 0) << "a raster face without sizes";
    EXPECT_EQ(FontStylesOf("Bold Italic"), (TFontStyles{fsBold, fsItalic}));
    EXPECT_EQ(FontStylesOf("Regular"), TFontStyles{});
}

TEST(FontPreview, IsLatinAndCyrillicLetters)
{
    // Eight letters: four of them outside any ANSI code page of the West.
    EXPECT_EQ(std::wcslen(FontPreviewText), 8u);
    int cyrillic = 0;
    for (const wchar_t *p = FontPreviewText; *p; ++p)
        cyrillic += *p >= 0x0400 && *p <= 0x04FF;
    EXPECT_EQ(cyrillic, 4);
}

} // namespace
