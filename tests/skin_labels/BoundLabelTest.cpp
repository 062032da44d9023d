// The bound label: where its label goes for each layout, the label's name,
// caption and font, a fixed width, and who frees whom.
#include <gtest/gtest.h>
#include "LabelSkin.h"
#include "StdCtrls.h"
#include "TypInfo.h"
#include "sCommonData.h"
#include "sLabel.h"

using namespace labels;

TEST(BoundLabel, PositionForEachLayout)
{
    const TRect control(100, 50, 180, 71); // 80 x 21
    struct Case {
        TsCaptionLayout layout;
        int indent;
        TPoint expected;
    } cases[] = {
        {sclLeft, 0, TPoint(56, 53)}, // 100 - 40 - 4; 50 + (21 - 13) / 2 - 1
        {sclLeft, 3, TPoint(53, 53)},
        {sclTopLeft, 0, TPoint(100, 37)},
        {sclTopLeft, 2, TPoint(100, 35)},
        {sclTopCenter, 0, TPoint(120, 37)},
        {sclTopRight, 1, TPoint(140, 36)},
    };
    for (const Case &c : cases) {
        const TPoint p = BoundLabelPosition(control, TSize(40, 13), c.layout, c.indent);
        EXPECT_EQ(p.X, c.expected.X) << int(c.layout) << " indent " << c.indent;
        EXPECT_EQ(p.Y, c.expected.Y) << int(c.layout) << " indent " << c.indent;
    }
    // A label higher than its control, left of it: (21 - 30) / 2 - 1 = -5.
    EXPECT_EQ(BoundLabelPosition(control, TSize(10, 30), sclLeft, 0).Y, 45);
}

namespace {

// An edit with a bound label, as the library's edits carry one.
struct BoundEdit {
    explicit BoundEdit(const char *Name = "Edit1")
    {
        form = NewForm();
        edit = new TEdit(form.get());
        edit->SetName(Name);
        edit->SetParent(form.get());
        edit->SetBounds(100, 50, 80, 21);
        data = std::make_unique<TsCommonData>(edit, false);
        bound = std::make_unique<TsBoundLabel>(edit, data.get());
    }
    ~BoundEdit()
    {
        bound.reset();
        data.reset();
    }
    std::unique_ptr<TForm> form;
    TEdit *edit;
    std::unique_ptr<TsCommonData> data;
    std::unique_ptr<TsBoundLabel> bound;
};

} // namespace

TEST(BoundLabel, ActivationMakesTheLabelBesideItsControl)
{
    BoundEdit b;
    EXPECT_EQ(b.bound->TheLabel(), nullptr);
    EXPECT_TRUE(b.bound->GetUseSkin()); // without a label
    b.bound->GetFont()->SetColor(RGBc(0, 90, 0)); // the font it will get
    b.bound->SetActive(true);
    TCustomLabel *label = b.bound->TheLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(dynamic_cast<TsEditLabel *>(label));
    EXPECT_EQ(label->Name(), "Edit1Label");
    EXPECT_EQ(label->Caption(), "Edit1"); // an empty caption takes the control's name
    EXPECT_EQ(b.bound->Caption(), "Edit1");
    EXPECT_EQ(label->Parent(), b.form.get());
    EXPECT_EQ(label->FocusControl(), b.edit);
    EXPECT_EQ(label->Alignment(), taRightJustify);
    EXPECT_EQ(label->Font()->Color(), RGBc(0, 90, 0));
    EXPECT_EQ(b.bound->GetFont(), label->Font());
    EXPECT_TRUE(label->Visible());
    EXPECT_EQ(label->Left(), 100 - label->Width() - 4);
    EXPECT_EQ(label->Top(), 50 + (21 - label->Height()) / 2 - 1);

    // Caption, layout and indent move it again.
    const int width = label->Width();
    b.bound->SetText("A much longer caption");
    EXPECT_GT(label->Width(), width);
    EXPECT_EQ(label->Left(), 100 - label->Width() - 4);
    b.bound->SetLayout(sclTopCenter);
    b.bound->SetIndent(2);
    EXPECT_EQ(label->Alignment(), taCenter);
    EXPECT_EQ(label->Top(), 50 - label->Height() - 2);
    EXPECT_EQ(label->Left(), 100 + (80 - label->Width()) / 2);

    b.bound->SetUseSkin(false);
    EXPECT_FALSE(dynamic_cast<TsLabel *>(label)->UseSkinColor());
    EXPECT_FALSE(b.bound->GetUseSkin());

    b.bound->SetActive(false); // frees the label
    EXPECT_EQ(b.bound->TheLabel(), nullptr);
    EXPECT_EQ(b.edit->FindComponent("Edit1Label"), nullptr);
}

TEST(BoundLabel, LabelNameIsMadeUnique)
{
    BoundEdit b;
    // A component of that name already lives where the label would.
    auto *taken = new TLabel(b.edit);
    taken->SetName("Edit1Label");
    auto *takenOnForm = new TLabel(b.form.get());
    takenOnForm->SetName("Edit1Label1");
    b.bound->SetActive(true);
    ASSERT_NE(b.bound->TheLabel(), nullptr);
    EXPECT_EQ(b.bound->TheLabel()->Name(), "Edit1Label2");

    // A control without a name gives an unnamed label.
    BoundEdit unnamed("");
    unnamed.bound->SetActive(true);
    ASSERT_NE(unnamed.bound->TheLabel(), nullptr);
    EXPECT_EQ(unnamed.bound->TheLabel()->Name(), "");
}

TEST(BoundLabel, FixedWidthWrapsAndIsAsHighAsItsControl)
{
    BoundEdit b;
    b.edit->SetBounds(200, 50, 80, 40);
    b.bound->SetText("Caption");
    b.bound->SetMaxWidth(100);
    b.bound->SetActive(true);
    TCustomLabel *label = b.bound->TheLabel();
    EXPECT_EQ(label->Width(), 100);
    EXPECT_TRUE(label->WordWrap());
    EXPECT_FALSE(label->AutoSize());
    EXPECT_GE(label->Height(), 40);
    // Beside its control at its fixed width, not over it.
    EXPECT_EQ(label->Left(), 200 - 100 - 4);

    // A text that needs several lines makes it higher.
    b.bound->SetText("A caption long enough to need more than one line at this width, and another");
    EXPECT_GT(label->Height(), 40);
    EXPECT_EQ(label->Width(), 100);

    b.bound->SetMaxWidth(0); // sizes itself again
    EXPECT_TRUE(label->AutoSize());
    EXPECT_FALSE(label->WordWrap());
    EXPECT_GT(label->Width(), 100);
}

TEST(BoundLabel, LabelFreedByItsOwnerMakesItInactive)
{
    BoundEdit b;
    b.bound->SetActive(true);
    delete b.bound->TheLabel();
    EXPECT_FALSE(b.bound->Active());
    EXPECT_EQ(b.bound->TheLabel(), nullptr);
    b.bound->SetActive(true); // and it can come back
    EXPECT_NE(b.bound->TheLabel(), nullptr);
}

TEST(BoundLabel, HiddenOrDisabledControlGivesSuchALabel)
{
    BoundEdit b;
    b.edit->SetVisible(false);
    b.edit->SetEnabled(false);
    b.bound->SetActive(true);
    EXPECT_FALSE(b.bound->TheLabel()->Visible());
    EXPECT_FALSE(b.bound->TheLabel()->Enabled());
}

TEST(BoundLabel, PublishedProperties)
{
    BoundEdit b;
    SetStrProp(b.bound.get(), "Caption", "Name");
    SetEnumProp(b.bound.get(), "Layout", "sclTopLeft");
    SetOrdProp(b.bound.get(), "Active", 1);
    ASSERT_NE(b.bound->TheLabel(), nullptr);
    EXPECT_EQ(b.bound->TheLabel()->Caption(), "Name");
    EXPECT_EQ(b.bound->TheLabel()->Alignment(), taLeftJustify);
    EXPECT_EQ(b.bound->TheLabel()->Left(), 100);
    EXPECT_EQ(GetObjectProp(b.bound.get(), "Font"), b.bound->TheLabel()->Font());
}
