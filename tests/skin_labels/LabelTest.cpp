// The plain skinned label: its font colour from the skin, the skin section
// behind its text, its disabled text, and the web label's address and hover
// font.
#include <gtest/gtest.h>
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "LabelSkin.h"
#include "sLabel.h"
#include "sMessages.h"

using namespace labels;

namespace {

// The form owns the label, so the tests keep bare pointers and never delete it. The pure green set
// here is the label's own colour: tests compare against RGBc(0, 128, 0) to tell it from SkinFont
// and from clWindowText.
TsLabel *NewLabel(TForm *Form, const char *Caption = "Skinned label")
{
    auto *label = new TsLabel(Form);
    label->SetParent(Form);
    // The label lets go of the form's font before its own values are set, so that a font change of
    // the form cannot replace the name, height and colour that the tests count on.
    label->SetParentFont(false);
    label->Font()->SetName("Tahoma");
    label->Font()->SetHeight(-16);
    label->Font()->SetColor(RGBc(0, 128, 0));
    label->SetCaption(Caption);
    label->SetLeft(0);
    label->SetTop(0);
    return label;
}

} // namespace

TEST(LabelColours, FontColourFollowsTheSkinWhereTheLabelLetsIt)
{
    // The skin's colour is drawn only where both flags hold: the skin has its global section and
    // the label wants the skin's colour. Either flag on its own leaves the green from NewLabel.
    struct Case {
        const char *name;
        bool globalInfo;
        bool useSkinColor;
        TColor drawn;
    } cases[] = {
        {"skin colour", true, true, SkinFont},
        {"own colour", true, false, RGBc(0, 128, 0)},
        {"skin without global section", false, true, RGBc(0, 128, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The skin is declared before the form, and locals are destroyed in reverse order, so the
        // form and its label go while the skin is still there. Each case gets a fresh pair.
        TLabelSkin skin(c.globalInfo);
        auto form = NewForm();
        TsLabel *label = NewLabel(form.get());
        label->SetUseSkinColor(c.useSkinColor);
        auto bmp = PaintControl(label, label->Width(), label->Height());
        // The number of pixels in the pure text colour depends on how the font is rendered, so the
        // test asks for more than ten and not for an exact count.
        EXPECT_GT(CountColor(bmp.get(), c.drawn), 10);
        EXPECT_EQ(label->Font()->Color(), c.drawn); // the colour stays in the font
    }
}

// Three labels get the same message: one that follows the skin, one that keeps its own colour, and
// a web label. The message is sent twice, first naming a foreign manager and then the skin's own,
// and only the second may change a font.
TEST(LabelColours, RemovingTheSkinGivesTheWindowTextColour)
{
    TLabelSkin skin;
    auto form = NewForm();
    TsLabel *label = NewLabel(form.get());
    TsLabel *own = NewLabel(form.get());
    own->SetUseSkinColor(false);
    TsCustomLabel *web = new TsWebLabel(form.get());
    web->SetParent(form.get());
    // A colour that is neither the skin's nor the window text colour, so the change to
    // clWindowText below can only come from the message.
    web->Font()->SetColor(RGBc(1, 2, 3));

    // Another manager's removal is not theirs.
    TsSkinManager other(nullptr);
    // The lParam names the manager whose skin goes away. The casts give the braced list one
    // element type, since its members have different classes.
    for (TControl *c : {static_cast<TControl *>(label), static_cast<TControl *>(own), static_cast<TControl *>(web)})
        c->Perform(SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), reinterpret_cast<LPARAM>(&other));
    // Nothing has been painted yet, so the font still holds the green from NewLabel and not
    // SkinFont.
    EXPECT_EQ(label->Font()->Color(), RGBc(0, 128, 0));

    for (TControl *c : {static_cast<TControl *>(label), static_cast<TControl *>(own), static_cast<TControl *>(web)})
        c->Perform(SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), reinterpret_cast<LPARAM>(skin.Manager()));
    // clWindowText is compared as the system colour constant itself, not resolved to an RGB value,
    // so the label must store the constant.
    EXPECT_EQ(label->Font()->Color(), clWindowText);
    EXPECT_EQ(own->Font()->Color(), RGBc(0, 128, 0)); // keeps its own colour
    EXPECT_EQ(web->Font()->Color(), clWindowText);
    // A label still answers as one of the library's controls.
    EXPECT_EQ(label->Perform(SM_VORNICCMD, VornicWParam(EK_ISSKINNED), 0), 1);
}

TEST(LabelSection, AnyValidSectionIsPaintedBehindTheText)
{
    TLabelSkin skin;
    auto form = NewForm();
    TsLabel *label = NewLabel(form.get(), "x");
    // Auto size has to be off before the bounds are set. Otherwise the label would take the size
    // of its one-letter caption, and the pixels probed below would lie outside it.
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 60, 30);
    struct Case {
        // The painted flag stands on the right of each comparison below, so one line checks both
        // ways: the section's colour must be there for LABELBG and must be missing for an unknown
        // or empty name.
        const char *section;
        bool painted;
    } cases[] = {{"LABELBG", true}, {"NOSUCHSECTION", false}, {"", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.section);
        label->SetSkinSection(c.section);
        auto bmp = PaintControl(label, 60, 30);
        // The first section of the skin (index 0) counts as any other.
        EXPECT_EQ(PixelColor(bmp.get(), 55, 25) == FirstSectionColor, c.painted);
        // The bottom row of the first column: together with (55, 25) it shows that the section
        // fills the label to its edge and not just the area around the caption.
        EXPECT_EQ(PixelColor(bmp.get(), 0, 29) == FirstSectionColor, c.painted);
    }
    // Without an active manager nothing is painted.
    label->SetSkinSection("LABELBG");
    // The section name is valid again at this point, so the inactive manager is the one thing that
    // can keep the section from being painted.
    skin.Manager()->SetActive(false);
    auto bmp = PaintControl(label, 60, 30);
    EXPECT_EQ(PixelColor(bmp.get(), 55, 25), FormColor);
}

TEST(LabelDisabled, OneTextInTheMixOfFontAndParentColour)
{
    TLabelSkin skin;
    auto form = NewForm();
    // The label mixes its font colour with the colour of its parent, so the form gets the same
    // blue that is passed to PaintControl as the background.
    form->SetColor(RGBc(0, 0, 200));
    TsLabel *label = NewLabel(form.get(), "Disabled");
    // With the skin's colour in use, painting would put SkinFont into the font, as the first test
    // shows, and the mix would no longer start from this yellow.
    label->SetUseSkinColor(false);
    label->Font()->SetColor(RGBc(250, 250, 0));
    label->SetEnabled(false);
    auto bmp = PaintControl(label, label->Width(), label->Height(), RGBc(0, 0, 200));
    SaveBitmapPng(bmp.get(), "label_disabled_skinned");
    // The font colour counts 0.4 and the parent's colour 0.6. Red and green give 250 * 0.4 + 0 *
    // 0.6 = 100, blue gives 0 * 0.4 + 200 * 0.6 = 120. The next line pins this result, so a
    // changed mixing rule fails there and not in the pixel count.
    const TColor mixed = MixColors(RGBc(250, 250, 0), RGBc(0, 0, 200), 0.4);
    EXPECT_EQ(mixed, RGBc(100, 100, 120));
    EXPECT_GT(CountColor(bmp.get(), mixed), 10);
    // No embossing: neither of the 3D colours is drawn.
    EXPECT_EQ(CountColor(bmp.get(), ColorToRGB(clBtnHighlight)), 0);
    EXPECT_EQ(CountColor(bmp.get(), ColorToRGB(clBtnShadow)), 0);
    EXPECT_EQ(ParentCenterColor, clFuchsia);

    // Without a skin the framework's embossed text.
    skin.Manager()->SkinData->Active = false;
    // The same disabled label is painted once more with just the skin switched off, so the change
    // from mixed text to embossed text comes from the skin's state alone.
    auto plain = PaintControl(label, label->Width(), label->Height(), RGBc(0, 0, 200));
    EXPECT_EQ(CountColor(plain.get(), mixed), 0);
    EXPECT_GT(CountColor(plain.get(), ColorToRGB(clBtnShadow)), 10);
}

// ---- the web label -----------------------------------------------------------------

namespace {

// Holds the arguments of the last shell call and the number of calls. The other fields mean
// something only once count is above zero, which is why the click test asserts the count before it
// reads them.
struct TShellCall {
    int count = 0;
    String operation, file;
    int show = -1;
    HWND wnd = nullptr;
};

// Counts the paints of a web label.
class TCountingWebLabel : public TsWebLabel {
public:
    using TsWebLabel::TsWebLabel;
    void Paint() override
    {
        // The base class still does the painting, so the label behaves as usual while it is being
        // counted.
        ++paints;
        TsWebLabel::Paint();
    }
    int paints = 0;
};

} // namespace

// The shell hook is replaced by a recorder, so no browser starts. Mouse messages are sent straight
// to the label with Perform, which needs neither a shown form nor a real pointer.
TEST(WebLabel, AClickOpensTheAddressThroughTheShell)
{
    TShellCall call;
    // The lambda writes into call by reference, so call is declared first and outlives the hook.
    TScopedValue<TShellExecuteHook> seam(ShellExecuteHook, [&](HWND Wnd, const String &Operation, const String &File,
                                                              const String &, const String &, int Show) {
        ++call.count;
        call.wnd = Wnd;
        call.operation = Operation;
        call.file = File;
        call.show = Show;
        // ShellExecute reports success with a value above 32, so 42 reads as a successful start.
        return reinterpret_cast<HINSTANCE>(42);
    });
    auto form = NewForm();
    auto *web = new TsWebLabel(form.get());
    web->SetParent(form.get());
    web->SetCaption("Home page");
    EXPECT_TRUE(web->Transparent());
    EXPECT_EQ(web->Cursor(), crHandPoint);

    web->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(call.count, 0); // no address: nothing

    web->URL = "http://example.org/";
    web->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    web->Perform(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    // The count is taken after both button messages: one click must open the address once, not
    // once for the press and again for the release. ASSERT stops the test here, because the checks
    // below would read an empty record.
    ASSERT_EQ(call.count, 1);
    EXPECT_EQ(call.operation, "open");
    EXPECT_EQ(call.file, "http://example.org/");
    EXPECT_EQ(call.show, int(soDefault));
    // The test program may run without an Application object, in which case the label is expected
    // to pass no window.
    EXPECT_EQ(call.wnd, Application ? Application->Handle() : nullptr);

    web->ShowMode = soMaximize;
    web->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    web->Perform(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    // The literal pins the number that reaches the shell. A comparison with int(soMaximize) would
    // still pass if the enumeration's values were moved.
    EXPECT_EQ(call.show, 3);
}

// The label is painted away from the mouse, under it and away again. Each paint is checked for the
// colour of the font in use, and the width shows that the label is measured with that font too.
TEST(WebLabel, HoverFontUnderTheMouseNeverTheSkinColour)
{
    TLabelSkin skin;
    auto form = NewForm();
    auto *web = new TsWebLabel(form.get());
    web->SetParent(form.get());
    web->SetCaption("Home page");
    TFont normal;
    normal.SetName("Tahoma");
    normal.SetHeight(-13);
    normal.SetColor(RGBc(0, 0, 255));
    web->SetNormalFont(&normal);
    // The hover font starts as a copy of the normal one, so colour and height are the only
    // differences that the checks below can see.
    web->HoverFont()->Assign(&normal);
    web->HoverFont()->SetColor(RGBc(255, 0, 0));
    web->HoverFont()->SetHeight(-20);

    auto away = PaintControl(web, 120, 30);
    EXPECT_GT(CountColor(away.get(), RGBc(0, 0, 255)), 10);
    EXPECT_EQ(CountColor(away.get(), SkinFont), 0);
    // Taken after a paint in the normal font, as the reference for both the wider hover state and
    // the return to normal.
    const int width = web->Width();

    web->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(web->Hovered());
    auto over = PaintControl(web, 120, 30);
    EXPECT_GT(CountColor(over.get(), RGBc(255, 0, 0)), 10);
    EXPECT_EQ(CountColor(over.get(), RGBc(0, 0, 255)), 0);
    EXPECT_GT(web->Width(), width); // the larger hover font is measured

    web->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(web->Hovered());
    auto back = PaintControl(web, 120, 30);
    EXPECT_GT(CountColor(back.get(), RGBc(0, 0, 255)), 10);
    // The width must come back exactly: leaving the label measures the caption again in the normal
    // font and does not keep the larger size.
    EXPECT_EQ(web->Width(), width);
}

TEST(WebLabel, SettingTheFontPaintsOnlyWhenTheLabelCanBeShown)
{
    auto form = NewForm(); // not shown: no window yet
    auto *web = new TCountingWebLabel(form.get());
    web->SetParent(form.get());
    web->SetCaption("Home page");
    TFont font;
    font.SetColor(RGBc(0, 0, 255));
    web->SetNormalFont(&font);
    EXPECT_EQ(web->paints, 0);
    EXPECT_FALSE(form->HandleAllocated()); // painting did not make the form's window
    // The fonts must take the new colour even though nothing was painted, so that the first real
    // paint already uses it.
    EXPECT_EQ(web->NormalFont()->Color(), RGBc(0, 0, 255));
    EXPECT_EQ(web->Font()->Color(), RGBc(0, 0, 255));

    form->Show();
    form->Update();
    // Showing the form has painted the label already. Those paints are dropped, so the check below
    // sees only what SetNormalFont causes.
    web->paints = 0;
    font.SetColor(RGBc(0, 128, 255));
    web->SetNormalFont(&font);
    EXPECT_GE(web->paints, 1); // shown at once
    form->Hide();
}

// ---- every kind of label on one form -------------------------------------------------

TEST(LabelSheet, EveryKindOfLabelOnAShownForm)
{
    TLabelSkin skin(true, 3);
    skin.Manager()->SkinData->Shadow1.Offset = 2;
    skin.Manager()->SkinData->Shadow1.Color = RGBc(80, 80, 80);
    auto form = NewForm();
    form->SetBounds(40, 40, 420, 260);
    form->SetColor(RGBc(236, 233, 216));
    // Gives a control a whole new font, colour and style included. For that reason the code below
    // sets colours and styles after this call; set earlier, they would be lost.
    auto font = [](TControl *C, int Height) {
        TFont f;
        f.SetName("Tahoma");
        f.SetHeight(Height);
        C->SetFont(&f);
    };
    auto place = [&](TControl *C, const char *Caption, int X, int Y) {
        C->SetParent(form.get());
        font(C, -13);
        C->SetCaption(Caption);
        C->SetLeft(X);
        C->SetTop(Y);
    };
    place(new TsLabel(form.get()), "Label in the skin's font colour", 10, 10);
    auto *own = new TsLabel(form.get());
    own->SetUseSkinColor(false);
    place(own, "Label in its own colour", 10, 30);
    // Set after place, which replaces the complete font and with it the colour.
    own->Font()->SetColor(RGBc(0, 100, 0));
    auto *section = new TsLabel(form.get());
    place(section, "Label on a skin section", 10, 50);
    section->SetSkinSection("LABELBG");
    auto *disabled = new TsLabel(form.get());
    place(disabled, "Disabled label", 10, 70);
    disabled->SetEnabled(false);
    auto *web = new TsWebLabel(form.get());
    place(web, "Web label (normal)", 10, 95);
    // The normal font takes over name and height from place, then gets its blue, and is copied
    // back into the font in use, so the label shows it without the mouse having to enter and leave
    // first.
    web->NormalFont()->Assign(web->Font());
    web->NormalFont()->SetColor(RGBc(0, 0, 230));
    web->Font()->Assign(web->NormalFont());
    auto *webHover = new TsWebLabel(form.get());
    place(webHover, "Web label (hovered)", 200, 95);
    webHover->HoverFont()->Assign(webHover->Font());
    webHover->HoverFont()->SetColor(RGBc(230, 0, 0));
    webHover->HoverFont()->SetStyle(TFontStyles{fsUnderline});
    // The hover font is complete by now, so entering the label switches to the red underlined
    // font, and the label stays hovered because no leave message follows.
    webHover->Perform(CM_MOUSEENTER, 0, 0);
    auto *fx = new TsLabelFX(form.get());
    place(fx, "FX, skin shadow", 10, 120);
    font(fx, -20);
    fx->Kind()->SetKindType(ktStandard);
    fx->Font()->SetColor(RGBc(255, 255, 255));
    fx->Font()->SetStyle(TFontStyles{fsBold});
    auto *fx2 = new TsLabelFX(form.get());
    place(fx2, "FX, own shadow", 200, 120);
    font(fx2, -20);
    // With the custom kind the text colour comes from Kind and not from the font. The yellow
    // counted in the shown window below is this one.
    fx2->Kind()->SetKindType(ktCustom);
    fx2->Kind()->SetColor(RGBc(255, 220, 0));
    fx2->Shadow()->SetMode(smCustom);
    fx2->Shadow()->SetColor(RGBc(160, 0, 0));
    fx2->Shadow()->SetBlurCount(5);
    fx2->Shadow()->SetDistance(2);
    fx2->SetTransparent(false);
    fx2->SetColor(RGBc(255, 255, 255));
    auto *panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(130, 170, 100, 24);
    auto *sticky = new TsStickyLabel(form.get());
    place(sticky, "Sticky label", 0, 0);
    // Attaching moves the label, so the position (0, 0) given to place does not matter. It ends
    // two pixels left of the panel, which the check near the end works out from the panel's left
    // edge of 130.
    sticky->SetAttachTo(panel);
    auto *edit = new TEdit(form.get());
    edit->SetName("Edit1");
    edit->SetParent(form.get());
    edit->SetBounds(130, 205, 120, 21);
    // Both objects refer to the edit, which the form owns. They are declared after the form and so
    // are destroyed before it, while the edit still exists.
    TsCommonData data(edit, false);
    TsBoundLabel bound(edit, &data);
    bound.SetText("Bound label");
    bound.SetActive(true);

    form->Show();
    form->Update();
    SaveWindowPng(form->Handle(), "labels_every_kind");
    // The form shows the skin's font colour, the section, the web colours.
    HDC dc = GetDC(form->Handle());
    // Counts exact matches in the form's client area; the right and bottom edges of the rectangle
    // are left out. GetPixel returns 0x00BBGGRR, the same layout as an RGB TColor, so the values
    // compare directly.
    auto count = [&](TColor C, TRect R) {
        int n = 0;
        for (int y = R.Top; y < R.Bottom; ++y)
            for (int x = R.Left; x < R.Right; ++x)
                n += GetPixel(dc, x, y) == COLORREF(C);
        return n;
    };
    // This strip ends at y = 26, above the next label at y = 30, so only the first label's text
    // can supply the pixels.
    EXPECT_GT(count(SkinFont, TRect(10, 10, 200, 26)), 10);
    EXPECT_GT(count(FirstSectionColor, section->BoundsRect()), 10);
    EXPECT_GT(count(RGBc(230, 0, 0), webHover->BoundsRect()), 10);
    EXPECT_GT(count(RGBc(255, 220, 0), fx2->BoundsRect()), 10);
    ReleaseDC(form->Handle(), dc);
    EXPECT_EQ(sticky->Left(), 130 - sticky->Width() - 2);
    bound.SetActive(false);
    form->Hide();
}
