// The lists read from a form description as a program's form holds them:
// list items, styles and selection modes, an image combo's items with their
// indent under the name form descriptions carry (Indend), a filter, a font
// filter; and written back with the defaults left out.
#include <gtest/gtest.h>

#include "FormReader.h"
#include "ListsTestSupport.h"
#include "sComboBoxes.h"
#include "sFileCtrl.h"
#include "sFontCtrls.h"
#include "sVornicListBox.h"

using namespace lists;

namespace {

// Each object carries the properties that one group of checks below reads. Places has one item
// with an indent and one without, so both the value read and the default can be seen. Plain has no
// Filter at all, which lets the written text show whether a default is left out.
const char ListsForm[] = "object Form1: TForm\n"
                         "  object Files: TsListBox\n"
                         "    Left = 8\n"
                         "    Top = 8\n"
                         "    Width = 150\n"
                         "    Height = 97\n"
                         "    Items.Strings = (\n"
                         "      'clip1.avi'\n"
                         "      'clip2.avi'\n"
                         "      'clip3.avi')\n"
                         "    MultiSelect = True\n"
                         "    Style = lbOwnerDrawFixed\n"
                         "    ItemHeight = 18\n"
                         "    AutoCompleteDelay = 300\n"
                         "    BoundLabel.Active = True\n"
                         "    BoundLabel.Caption = 'Files'\n"
                         "  end\n"
                         "  object Places: TsComboBoxEx\n"
                         "    Left = 8\n"
                         "    Top = 120\n"
                         "    Width = 150\n"
                         "    Height = 22\n"
                         "    ItemsEx = <\n"
                         "      item\n"
                         "        Caption = 'Desktop'\n"
                         "        ImageIndex = 0\n"
                         "      end\n"
                         "      item\n"
                         "        Caption = 'Videos'\n"
                         "        ImageIndex = 1\n"
                         "        SelectedImageIndex = 2\n"
                         "        Indend = 1\n"
                         "      end>\n"
                         "    DropDownCount = 5\n"
                         "  end\n"
                         "  object Types: TsFilterComboBox\n"
                         "    Left = 8\n"
                         "    Top = 150\n"
                         "    Width = 150\n"
                         "    Height = 21\n"
                         "    Filter = 'Videos|*.avi|All files|*.*'\n"
                         "  end\n"
                         "  object Plain: TsFilterComboBox\n"
                         "    Left = 8\n"
                         "    Top = 180\n"
                         "    Width = 150\n"
                         "    Height = 21\n"
                         "  end\n"
                         "  object Faces: TsFontListBox\n"
                         "    Left = 170\n"
                         "    Top = 8\n"
                         "    Width = 150\n"
                         "    Height = 97\n"
                         "    FilterOptions = [ShowTrueType]\n"
                         "    DrawFont = False\n"
                         "  end\n"
                         "end\n";

// Goes one full round: text to components, checks on the properties and on the windows behind
// them, then components back to text. The form and the skin come from the fixture, so the colours
// compared are those of the lists' skin.
TEST_F(ListsSuite, ListsReadFromAFormDescriptionAndWrittenBack)
{
    ReadComponentText(form_.get(), ListsForm);
    auto *files = dynamic_cast<TsListBox *>(form_->FindComponent("Files"));
    auto *places = dynamic_cast<TsComboBoxEx *>(form_->FindComponent("Places"));
    auto *types = dynamic_cast<TsFilterComboBox *>(form_->FindComponent("Types"));
    auto *faces = dynamic_cast<TsFontListBox *>(form_->FindComponent("Faces"));
    // Stops the test here if a name is missing or has another class, since all four pointers are
    // dereferenced below.
    ASSERT_TRUE(files && places && types && faces);
    // Lets waiting messages run before the windows are asked about their state.
    PumpFor(20);

    ASSERT_EQ(files->Items()->Count(), 3);
    EXPECT_EQ(files->Items()->Strings(2), "clip3.avi");
    EXPECT_TRUE(files->MultiSelect());
    EXPECT_EQ(files->Style(), lbOwnerDrawFixed);
    EXPECT_EQ(files->ItemHeight(), 18);
    EXPECT_EQ(files->AutoCompleteDelay(), 300);
    // Asks the window itself, so the strings must have reached the real list box and not just the
    // Items object.
    EXPECT_EQ(SendMessageA(files->Handle(), LB_GETCOUNT, 0, 0), 3);
    // An assertion rather than an expectation, because the next line reads the caption through
    // this pointer.
    ASSERT_TRUE(files->BoundLabel()->TheLabel());
    EXPECT_EQ(files->BoundLabel()->TheLabel()->Caption(), "Files");
    EXPECT_TRUE(files->ScrollWnd()) << "wrapped once loaded";
    // The description names no colour for Files, so the value can only come from outside the text,
    // here the skin's EDIT section.
    EXPECT_EQ(files->Color(), ListColor) << "the section's colour from loading";

    // Must hold before the items are indexed; a shorter collection would make the checks below
    // reach past its end.
    ASSERT_EQ(places->ItemsEx()->Count(), 2);
    EXPECT_EQ(places->ItemsEx()->Items(1)->Indend(), 1);
    EXPECT_EQ(places->ItemsEx()->Items(1)->SelectedImageIndex(), 2);
    // The first item has no Indend line, so it keeps the default of -1.
    EXPECT_EQ(places->ItemsEx()->Items(0)->Indend(), -1);
    EXPECT_EQ(places->DropDownCount(), 5);
    EXPECT_EQ(SendMessageA(places->Handle(), CB_GETCOUNT, 0, 0), 2) << "the list made from the items read";

    // The four parts between the bars make two pairs of name and mask. Nothing has been selected
    // by the test, so the mask is that of the first pair, *.avi.
    EXPECT_EQ(types->Items()->Count(), 2);
    EXPECT_EQ(types->Mask(), "*.avi");

    EXPECT_TRUE(faces->FilterOptions() == TFilterOptions{ShowTrueType});
    EXPECT_FALSE(faces->DrawFont());
    // With only TrueType asked for, no raster face may be left in the list. Entry and Items are
    // read with the same index, so a failure names the face at fault. How many faces there are
    // depends on the machine, and no count is expected.
    for (int i = 0; i < faces->Items()->Count(); ++i)
        EXPECT_NE(faces->Entry(i)->FontType, fkRaster) << faces->Items()->Strings(i);

    // Written from the live components, after all checks on them. The searches look for single
    // lines, so the order of properties and objects in the text does not matter.
    const String written = WriteComponentText(form_.get());
    EXPECT_NE(written.find("Indend = 1"), String::npos) << written;
    EXPECT_NE(written.find("Filter = 'Videos|*.avi|All files|*.*'"), String::npos);
    // Aimed at Plain. The filter of Types also contains "All files", but it begins with 'Videos,
    // so it cannot match this search by mistake.
    EXPECT_EQ(written.find("Filter = 'All files"), String::npos) << "the default filter is not written";
    EXPECT_NE(written.find("FilterOptions = [ShowTrueType]"), String::npos);
}

} // namespace
