// The edits read from a form description: their published properties, the
// mask fitted to the text read after it, the bound label made and placed,
// and no change announced while reading.
#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "FormReader.h"
#include "sEdit.h"
#include "sMaskEdit.h"
#include "sMemo.h"

using namespace edits;

TEST_F(EditSuite, EditsReadFromAFormDescription)
{
    // Only the first edit names its skin section and none gives a colour, so those values, where
    // checked below, must come from the controls and the skin. The memo is read as hidden on
    // purpose.
    ReadComponentText(form_.get(),
                      "object Form1: TForm\n"
                      "  object sEdit1: TsEdit\n"
                      "    Left = 100\n"
                      "    Top = 20\n"
                      "    Width = 120\n"
                      "    Height = 21\n"
                      "    PasswordChar = '*'\n"
                      "    Text = 'hidden'\n"
                      "    DisabledKind = [dkBlended, dkGrayed]\n"
                      "    BoundLabel.Active = True\n"
                      "    BoundLabel.Caption = 'Password'\n"
                      "    SkinData.SkinSection = 'EDIT'\n"
                      "  end\n"
                      "  object sMaskEdit1: TsMaskEdit\n"
                      "    Left = 100\n"
                      "    Top = 60\n"
                      "    Width = 70\n"
                      "    Height = 21\n"
                      "    EditMask = 'AAAAAA;1; '\n"
                      "    CharCase = ecUpperCase\n"
                      "    MaxLength = 6\n"
                      "    Text = 'C0FFEE'\n"
                      "    BoundLabel.Active = True\n"
                      "    BoundLabel.Caption = 'Hex - '\n"
                      "  end\n"
                      "  object sMemo1: TsMemo\n"
                      "    Left = 100\n"
                      "    Top = 100\n"
                      "    Width = 120\n"
                      "    Height = 60\n"
                      "    ScrollBars = ssVertical\n"
                      "    Visible = False\n"
                      "  end\n"
                      "end\n");
    auto *edit = dynamic_cast<TsEdit *>(form_->FindComponent("sEdit1"));
    auto *mask = dynamic_cast<TsMaskEdit *>(form_->FindComponent("sMaskEdit1"));
    auto *memo = dynamic_cast<TsMemo *>(form_->FindComponent("sMemo1"));
    // The casts give null for a missing component as well as for one of another class, so the test
    // stops here before using any of the three.
    ASSERT_TRUE(edit && mask && memo);
    EXPECT_EQ(edit->PasswordChar(), '*');
    EXPECT_EQ(edit->Text(), "hidden");
    EXPECT_EQ(edit->DisabledKind(), (TsDisabledKind{dkBlended, dkGrayed}));
    ASSERT_TRUE(edit->BoundLabel()->TheLabel());
    EXPECT_EQ(edit->BoundLabel()->TheLabel()->Caption(), "Password");
    // The label ends four pixels before the edit's Left of 100: one 50 pixels wide would start at
    // 46.
    EXPECT_EQ(edit->BoundLabel()->TheLabel()->Left() + edit->BoundLabel()->TheLabel()->Width() + 4, 100);
    EXPECT_EQ(edit->Color(), NormalColor) << "the section's colour from loading";

    EXPECT_EQ(mask->EditMask(), "AAAAAA;1; ");
    // Six characters fill the six positions of the mask and are already upper case, so neither the
    // mask nor CharCase alters them.
    EXPECT_EQ(mask->Text(), "C0FFEE");
    // No section was read for this edit; it takes "EDIT" by itself.
    EXPECT_EQ(mask->SkinData()->SkinSection(), "EDIT");
    ASSERT_TRUE(mask->BoundLabel()->TheLabel());
    EXPECT_EQ(mask->BoundLabel()->TheLabel()->Caption(), "Hex - ");

    EXPECT_FALSE(memo->Visible());
    // The scroll window must exist although the memo is hidden, so wrapping cannot wait for the
    // first showing.
    EXPECT_TRUE(memo->ScrollWnd()) << "a skinned memo is wrapped when loaded";
    // The description gives the label no name, so the edit has to supply one.
    EXPECT_FALSE(edit->BoundLabel()->TheLabel()->Name().empty());
}

TEST_F(EditSuite, AnEditsBoundLabelHidesMovesAndDimsWithIt)
{
    auto *e = Add<TsEdit>(120, 40, 100, 21);
    e->SetName("Folder");
    e->BoundLabel()->SetActive(true);
    TCustomLabel *label = e->BoundLabel()->TheLabel();
    ASSERT_TRUE(label);
    // With no caption set, the label shows the name of its edit.
    EXPECT_EQ(label->Caption(), "Folder");
    // Each step changes one thing against the one before: the left edge, then the top, then the
    // height.
    const struct {
        int x, y, w, h;
    } moves[] = {{150, 40, 100, 21}, {150, 80, 100, 21}, {150, 80, 100, 40}};
    for (const auto &m : moves) {
        e->SetBounds(m.x, m.y, m.w, m.h);
        EXPECT_EQ(label->Left(), m.x - label->Width() - 4);
        // The label is centred on the edit and raised by one pixel. One 13 pixels high beside an
        // edit at 40 of height 21 stands at 40 + 4 - 1 = 43.
        EXPECT_EQ(label->Top(), m.y + (m.h - label->Height()) / 2 - 1);
    }
    e->SetEnabled(false);
    EXPECT_FALSE(label->Enabled());
    e->SetEnabled(true);
    EXPECT_TRUE(label->Enabled());
    e->SetVisible(false);
    EXPECT_FALSE(label->Visible());
    e->SetVisible(true);
    EXPECT_TRUE(label->Visible());
    // Freed with its edit.
    delete e;
    // The label pointer may not be used once the edit is deleted, so the form is asked by name
    // instead.
    EXPECT_EQ(form_->FindComponent("FolderLabel"), nullptr);
}
