// The font form: the installed fonts in its list, a click on one naming the
// preview's face, a colour chosen in its colour box colouring the preview,
// and the preview's letters drawn as the wide text they are.
#include <windows.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

#include "ColoursTestSupport.h"
#include "ListsTestSupport.h"
#include "sComboBoxes.h"
#include "sEdit.h"
#include "sFontCtrls.h"
#include "sFontDialog.h"
#include "sPanel.h"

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
    // Black (item 1) is selected; two down is Green.
    KeyPress(VK_DOWN);
    KeyPress(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return box->Selected() == clGreen; }));
    EXPECT_EQ(f->sPanel1->Font()->Color(), clGreen);
    f->sPanel1->Repaint();
    PumpFor(30);
    const TRect all(0, 0, f->sPanel1->Width(), f->sPanel1->Height());
    EXPECT_GT(CountClientPixels(f->sPanel1->Handle(), all, clGreen), 20) << "the preview's letters";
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
