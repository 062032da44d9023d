// The framework's masked edit (parsing, fitting text to a mask, typing over
// literals, refused keys, the check on leaving) and the skinned masked edit
// (its whole face from the cache while inactive, the standard client area
// inside the skinned frame while active, one frame width on screen and in
// print).
#include <gtest/gtest.h>

#include "EditTestSupport.h"
#include "Mask.h"
#include "ScopedValue.h"
#include "SysUtils.h"
#include "sMaskEdit.h"

using namespace edits;

TEST(EditMask, ParsesFieldsLiteralsAndCase)
{
    // The leading "!" and the two fields after the semicolons take no position, which leaves 2 + 1
    // + 2 + 1 + 4 = 10. The "1" keeps literals in the text and the "_" is the blank.
    const TEditMask date("!99/99/9999;1;_");
    EXPECT_TRUE(date.LeadingBlanks());
    EXPECT_TRUE(date.SaveLiterals());
    EXPECT_EQ(date.Blank(), '_');
    EXPECT_EQ(date.Length(), 10);
    // A slash in the mask stands for the date separator of the locale, so the expected text is
    // built from FormatSettings and not with a fixed character.
    EXPECT_EQ(date.EmptyText(), "__" + String(1, FormatSettings.DateSeparator) + "__" +
                                    String(1, FormatSettings.DateSeparator) + "____");

    const TEditMask hex("AAAAAA;1; ");
    EXPECT_EQ(hex.Blank(), ' ');
    EXPECT_EQ(hex.EmptyText(), "      ");

    // With no third field the blank is a space. The backslash takes no position itself, so the
    // empty text is nine characters long.
    const TEditMask plain("(000) \\0-L;0");
    EXPECT_FALSE(plain.SaveLiterals());
    EXPECT_EQ(plain.Blank(), ' ');
    EXPECT_EQ(plain.EmptyText(), "(   ) 0- ");
    EXPECT_EQ(plain.Positions()[7].Kind, TEditMask::mkLiteral) << "an escaped mask character is a literal";

    // The case signs take no position: 0 and 1 are raised to upper case, 2 and 3 lowered, and
    // after "<>" position 4 keeps the case typed.
    const TEditMask cases(">ll<LL<>a");
    EXPECT_EQ(cases.Accept(0, 'x'), 'X');
    EXPECT_EQ(cases.Accept(2, 'Q'), 'q');
    EXPECT_EQ(cases.Accept(4, 'Z'), 'Z');
    EXPECT_EQ(cases.Accept(0, '1'), 0) << "a letter position refuses a digit";
}

TEST(EditMask, AcceptsByKindOfPosition)
{
    // One position of each kind: a letter, a digit, a digit or sign, a letter or digit, any
    // character, and last a literal at index 5.
    const TEditMask m("L0#Ac-");
    const struct {
        int index;
        char c;
        bool ok;
    } table[] = {
        {0, 'a', true}, {0, '5', false}, {1, '5', true}, {1, 'a', false}, {2, '+', true}, {2, '-', true},
        {2, '7', true}, {2, 'x', false}, {3, 'z', true}, {3, '9', true}, {3, '.', false}, {4, '.', true},
        {4, ' ', true}, {5, 'x', false}, // a literal takes nothing
    };
    // Accept gives the character to store, or 0 when it refuses, so the comparison with 0 turns it
    // into a yes or no.
    for (const auto &t : table)
        EXPECT_EQ(m.Accept(t.index, t.c) != 0, t.ok) << t.index << " '" << t.c << "'";
}

TEST(EditMask, FitsTextAndFindsTheFirstEmptyRequiredPosition)
{
    const TEditMask m("00-99;1;_");
    // The last column is the index of the first required position still empty, or -1 when there is
    // none. "1_-3_" gives 1 for its second digit; the blank at index 4 is optional and does not
    // count.
    const struct {
        const char *text;
        const char *fitted;
        int invalid;
    } table[] = {
        {"", "__-__", 0},
        {"12", "12-__", -1},    // optional positions may stay empty
        {"1234", "12-34", -1},  // the literal is put in
        {"12-34", "12-34", -1}, // an edit text stays as it is
        {"1_-3_", "1_-3_", 1},
        {"a2-34", "_2-34", 0},  // a refused character leaves its position empty
        {"12-3456", "12-34", -1},
    };
    for (const auto &t : table) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(m.Apply(t.text), t.fitted);
        EXPECT_EQ(m.FirstInvalid(m.Apply(t.text)), t.invalid);
    }
    // Both searches step over the literal at index 2. They give -1 when no input position is left:
    // 5 is just past the end, and nothing lies before 0.
    EXPECT_EQ(m.NextInput(2), 3);
    EXPECT_EQ(m.PreviousInput(3), 1);
    EXPECT_EQ(m.NextInput(5), -1);
    EXPECT_EQ(m.PreviousInput(0), -1);
}

namespace {

class MaskEdit : public EditSuite {
protected:
    TMaskEdit *AddMaskEdit(const char *Mask)
    {
        auto *m = Add<TMaskEdit>(20, 20, 120, 24);
        m->SetEditMask(Mask);
        // A second control is needed for the focus to move to. The masked edit is focused last,
        // with its mask already set, so the text Escape goes back to is the empty mask.
        other_ = Add<TEdit>(20, 120, 120, 24);
        m->SetFocus();
        PumpFor(20);
        return m;
    }
    // Null until AddMaskEdit has run; the tests do not delete it.
    TEdit *other_ = nullptr;
};

} // namespace

TEST_F(MaskEdit, TypingFillsInputPositionsOverTheLiteralsAndRefusesWrongKeys)
{
    TMaskEdit *m = AddMaskEdit("00/00;1;_");
    const String sep(1, FormatSettings.DateSeparator);
    EXPECT_EQ(m->Text(), "__" + sep + "__");
    m->SetSelStart(0);
    // The 1 fills position 0, the x is refused without moving the caret, and so the 2 lands in
    // position 1.
    TypeText("1x2");
    PumpFor(20);
    EXPECT_EQ(m->Text(), "12" + sep + "__") << "the letter is refused";
    TypeText("34");
    PumpFor(20);
    EXPECT_EQ(m->Text(), "12" + sep + "34") << "the caret passed over the literal";
    EXPECT_TRUE(m->Modified());
    KeyPress(VK_BACK);
    PumpFor(20);
    // Backspace puts the blank back in the last position instead of shortening the text, which
    // stays five characters long.
    EXPECT_EQ(m->Text(), "12" + sep + "3_");
    // A program's text is fitted to the mask.
    m->SetText("9876");
    EXPECT_EQ(m->Text(), "98" + sep + "76");
    EXPECT_EQ(catcher_.count, 0);
}

TEST_F(MaskEdit, LeavingAnIncompleteEditRaisesAndKeepsTheFocus)
{
    TMaskEdit *m = AddMaskEdit("000;1;_");
    m->SetSelStart(0);
    TypeText("4");
    PumpFor(20);
    ASSERT_EQ(m->Text(), "4__");
    // Positions 1 and 2 are required and still empty. The exception raised on leaving ends in
    // catcher_, through the handler set in SetUp, and not in the test.
    other_->SetFocus();
    PumpFor(30);
    EXPECT_EQ(catcher_.count, 1);
    EXPECT_NE(catcher_.message.find("Invalid input value"), String::npos) << catcher_.message;
    EXPECT_EQ(GetFocus(), m->Handle()) << "the edit took the focus back";
    EXPECT_EQ(m->SelStart(), 1) << "the caret at the first empty position";

    // Escape gives the text it had when it got the focus; leaving is then free.
    KeyPress(VK_ESCAPE);
    PumpFor(20);
    EXPECT_EQ(m->Text(), "___");
    EXPECT_FALSE(m->Modified());
    other_->SetFocus();
    PumpFor(30);
    // The text is still incomplete, but it is the one the edit had on entry and is unmodified, so
    // no second exception comes. The count runs on through the whole test and must stay at 1.
    EXPECT_EQ(catcher_.count, 1);
    EXPECT_EQ(GetFocus(), other_->Handle());

    // A complete text leaves without a word.
    m->SetFocus();
    m->SetSelStart(0);
    TypeText("123");
    PumpFor(20);
    other_->SetFocus();
    PumpFor(30);
    EXPECT_EQ(catcher_.count, 1);
    EXPECT_EQ(m->Text(), "123");
}

namespace {

class SkinnedMaskEdit : public EditSuite {
protected:
    TsMaskEdit *AddSkinned(int X, int Y, const char *Mask, const char *Text)
    {
        auto *m = Add<TsMaskEdit>(X, Y, 120, 24);
        // The mask must be there before the text, since SetText fits what it is given to the mask:
        // "1234" becomes "12-34" under "00-00;1;_".
        m->SetEditMask(Mask);
        m->SetText(Text);
        PumpFor(20);
        return m;
    }
};

} // namespace

TEST_F(SkinnedMaskEdit, InactiveItShowsItsCachedFaceWithTheLiterals)
{
    TsMaskEdit *m = AddSkinned(20, 20, "00-00;1;_", "1234");
    EXPECT_EQ(m->SkinData()->SkinSection(), "EDIT");
    EXPECT_EQ(m->Text(), "12-34");
    HWND h = m->Handle();
    // Frame and client are redrawn at once, so that the window's pixels are up to date when they
    // are read.
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    PumpFor(20);
    auto shown = WindowBmp(h);
    SavePicture(shown.get(), "maskedit_inactive");
    // The window shows the cache, frame, background and text alike.
    EXPECT_EQ(Snapshot(shown.get()), Snapshot(m->SkinData()->FCacheBmp.get()));
    EXPECT_EQ(PixelColor(shown.get(), 0, 0), FrameColor[0]);
    // The rectangle is the 120 x 24 window less the two pixels of frame on each side. Only a
    // minimum is asked for, as the exact number of text pixels depends on how the font is drawn.
    EXPECT_GT(CountIn(shown.get(), TRect(2, 2, 118, 22), NormalFont), 10) << "the text in the section's font colour";

    // The literal is part of the text drawn: a text without it draws less.
    TsMaskEdit *bare = AddSkinned(20, 60, "0000;1;_", "1234");
    RedrawWindow(bare->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    PumpFor(20);
    auto noLiteral = WindowBmp(bare->Handle());
    EXPECT_GT(CountIn(shown.get(), TRect(2, 2, 118, 22), NormalFont),
              CountIn(noLiteral.get(), TRect(2, 2, 118, 22), NormalFont));
}

TEST_F(SkinnedMaskEdit, FocusedTheStandardEditPaintsInsideTheSkinnedFrame)
{
    TsMaskEdit *m = AddSkinned(20, 20, "00-00;1;_", "1234");
    m->SetFocus();
    PumpFor(40);
    HWND h = m->Handle();
    auto shown = WindowBmp(h);
    SavePicture(shown.get(), "maskedit_focused");
    EXPECT_EQ(PixelColor(shown.get(), 0, 0), FrameColor[1]);
    EXPECT_EQ(PixelColor(shown.get(), 1, 12), FrameColor[1]);
    EXPECT_NE(PixelColor(shown.get(), 2, 12), FrameColor[1]) << "a frame two pixels wide for a 3-D border";
    // Only the frame turns hot here: the client of a focused masked edit keeps the normal colour.
    // Column 115 lies well to the right of the short text.
    EXPECT_EQ(PixelColor(shown.get(), 115, 12), NormalColor) << "the client in the section's colour";

    // A flat border is one pixel: the frame copies one (it used to copy two
    // whatever the border).
    m->SetCtl3D(false);
    // From here the handle is asked for again instead of reusing h, so the checks hold even if the
    // change of border made a new window.
    m->SetFocus();
    PumpFor(40);
    RedrawWindow(m->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    PumpFor(20);
    auto flat = WindowBmp(m->Handle());
    SavePicture(flat.get(), "maskedit_focused_flat");
    EXPECT_EQ(PixelColor(flat.get(), 0, 12), FrameColor[1]);
    EXPECT_NE(PixelColor(flat.get(), 1, 20), FrameColor[1]);
    // The print copies the same width.
    auto printed = PrintWindowBmp(m);
    EXPECT_EQ(PixelColor(printed.get(), 0, 12), FrameColor[1]);
}

TEST_F(SkinnedMaskEdit, WithoutBorderTheSectionBackgroundAndNoFrame)
{
    TsMaskEdit *m = AddSkinned(20, 20, "", "Plain");
    m->SetBorderStyle(bsNone);
    PumpFor(20);
    RedrawWindow(m->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    PumpFor(20);
    // The cache belongs to the skin data and is only looked at here; it must exist before it is
    // saved or counted.
    TBitmap *cache = m->SkinData()->FCacheBmp.get();
    ASSERT_TRUE(cache);
    SavePicture(cache, "maskedit_borderless_cache");
    // The whole cache is searched, edges included, so even a single row of frame would be found.
    EXPECT_EQ(CountIn(cache, TRect(0, 0, cache->Width(), cache->Height()), FrameColor[0]), 0);
    EXPECT_EQ(PixelColor(cache, 0, 0), NormalColor);
    EXPECT_GT(CountIn(cache, TRect(0, 0, cache->Width(), cache->Height()), NormalFont), 5);
}

TEST_F(SkinnedMaskEdit, AnEmptyEditDrawsNoTextAndPrintingShowsTheFace)
{
    TsMaskEdit *empty = AddSkinned(20, 20, "", "");
    // The face is built directly, without waiting for a paint.
    empty->PrepareCache();
    TBitmap *cache = empty->SkinData()->FCacheBmp.get();
    // The inside is 118 - 2 = 116 by 22 - 2 = 20 pixels, 2320 in all; one pixel of text or caret
    // would break the equality.
    EXPECT_EQ(CountIn(cache, TRect(2, 2, 118, 22), NormalColor), 116 * 20) << "only the background inside";

    TsMaskEdit *m = AddSkinned(20, 60, ">LLL;1;_", "abc");
    // The ">" in the mask raises the letters as the text is fitted, so the edit holds capitals
    // before anything is drawn.
    EXPECT_EQ(m->Text(), "ABC");
    auto printed = PrintWindowBmp(m);
    SavePicture(printed.get(), "maskedit_print");
    EXPECT_EQ(Snapshot(printed.get()), Snapshot(m->SkinData()->FCacheBmp.get()));
}

TEST_F(SkinnedMaskEdit, NoChangeIsAnnouncedWhileTheEditIsRead)
{
    // Add is not used, because loading has to be switched on before the edit gets its parent and
    // its text.
    auto *m = new TsMaskEdit(form_.get());
    int changes = 0;
    struct Counter : TObject {
        int *n;
        void Changed(TObject *) { ++*n; }
    } counter;
    counter.n = &changes;
    m->OnChange = TNotifyEvent(&counter, &Counter::Changed);
    m->SetLoading(true);
    m->SetParent(form_.get());
    m->SetText("read");
    m->SetLoading(false);
    EXPECT_EQ(changes, 0);
    m->SetText("typed");
    // The handler was connected all along, so the silence above came from loading; one SetText
    // afterwards counts exactly once.
    EXPECT_EQ(changes, 1);
}

TEST_F(SkinnedMaskEdit, ABoundLabelFollowsTheEdit)
{
    TsMaskEdit *m = AddSkinned(140, 20, "", "x");
    m->SetName("Hex");
    m->BoundLabel()->SetText("Hex - ");
    m->BoundLabel()->SetActive(true);
    TCustomLabel *label = m->BoundLabel()->TheLabel();
    ASSERT_TRUE(label);
    // The label's right edge stands at 136, four pixels short of the edit.
    EXPECT_EQ(label->Left() + label->Width() + 4, 140);
    m->SetVisible(false);
    EXPECT_FALSE(label->Visible());
}
