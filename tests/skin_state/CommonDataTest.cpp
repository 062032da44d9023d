// The skin state of one control: its section and indexes against a small
// test skin, the answers of the shared handling to the library's commands,
// the flags that follow window messages, and the copy of the cached face
// around the children.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include "ExtCtrls.h"
#include "GuiTest.h"
#include "PngSave.h"
#include "SkinFixture.h"
#include "StateTestSupport.h"
#include "StdCtrls.h"
#include "sMemo.h"
#include "sStyleSimply.h"

using namespace state;

namespace {

// The test skin with a few sections of known colour and transparency.
TestSkin::Options StateSkin()
{
    // Sound() supplies the base skin, including the BUTTON, EDIT and PANEL sections the index
    // tests rely on. The added colours are decimal TColor values with red in the low byte: 255 is
    // 0x0000FF, pure red, and 65280 is 0x00FF00, pure green.
    TestSkin::Options o = TestSkin::Sound();
    o.Sections.push_back({"T0", {{"COLOR", "255"}, {"TRANSPARENCY", "0"}}});
    o.Sections.push_back({"T50", {{"COLOR", "0"}, {"TRANSPARENCY", "50"}}});
    o.Sections.push_back({"T100", {{"COLOR", "65280"}, {"TRANSPARENCY", "100"}}});
    // GRAD names no texture image, so a yes to EK_ISTEXTURED for it must come from its gradient.
    o.Sections.push_back({"GRAD", {{"COLOR", "0"}, {"GRADIENTPERCENT", "40"}, {"GRADIENTDATA", "0;255;100;0;0"}}});
    return o;
}

// One manager with the state skin, the default manager of the whole suite.
constexpr char StateScratch[] = "skin_state";

// Each test gets a fresh white form, while manager_ is shared by the suite, so a test that changes
// the manager's state has to put it back. Probes are owned by form_ and go with it unless a test
// deletes them sooner.
class SkinState : public TSkinSuite<&StateSkin, StateScratch> {
protected:
    void SetUp() override
    {
        // A control without a manager of its own falls back to DefaultManager. If that were
        // another manager, the probes would be drawn from a different skin than the one the
        // expected values are read from.
        ASSERT_EQ(DefaultManager, manager_);
        ASSERT_TRUE(manager_->SkinData->Active);
        form_ = NewForm();
        // White is what transparent sections are expected to let through in the background colour
        // test.
        form_->SetColor(clWhite);
        form_->Show();
    }
    // A probe on the form (or in Parent) drawn with Section.
    TProbeControl *Probe(const char *Section, TWinControl *Parent = nullptr, int Category = 0)
    {
        // The form stays the owner even when Parent is another control, so Parent decides only
        // where the probe sits and whom it asks about its background.
        auto *p = new TProbeControl(form_.get(), Category, Section);
        p->SetParent(Parent ? Parent : form_.get());
        return p;
    }
    // A probe whose cached face is all red.
    TProbeControl *RedProbe(int Width, int Height)
    {
        TProbeControl *p = Probe("T0");
        p->SetBounds(0, 0, Width, Height);
        // The bounds come first because InitCacheBmp sizes the bitmap to the control. The face is
        // then filled by hand, so the copy tests don't depend on how the skin would paint it.
        p->SkinData()->InitCacheBmp();
        TCanvas *canvas = p->SkinData()->FCacheBmp->Canvas();
        canvas->Brush()->SetColor(0x0000FF);
        canvas->FillRect(TRect(0, 0, Width, Height));
        return p;
    }
    int MaskOf(const char *Section, const char *Prop) const
    {
        // The distance from the start of Masks is the same kind of index that BorderIndex, Texture
        // and HotTexture hold, and -1 stands for "no such image" in both, so the two can be
        // compared directly.
        const TsMaskData *m = SkinFixture::Mask(*manager_, Section, Prop);
        return m ? int(m - manager_->Masks.data()) : -1;
    }
    std::unique_ptr<TForm> form_;
};

// ---- sections and indexes ---------------------------------------------------------

TEST(DefaultSection, ByControlCategory)
{
    const struct {
        int category;
        const char *section;
    } table[] = {
        {2, "EDIT"},        {3, "EDIT"},          {7, "EDIT"},       {10, "EDIT"},       {97, "EDIT"},
        {227, "EDIT"},      {11, "COMBOBOX"},     {18, "COMBOBOX"},  {82, "COMBOBOX"},   {19, "BAR"},
        {20, "BARTITLE"},   {32, "CHECKBOX"},     {152, "CHECKBOX"}, {33, "RADIOBUTTON"}, {51, "PANEL"},
        {73, "PANEL"},      {52, "PANEL_LOW"},    {58, "PANEL_LOW"}, {54, "TOOLBAR"},    {56, "DRAGBAR"},
        {57, "TABSHEET"},   {74, "GROUPBOX"},     {226, "GROUPBOX"}, {75, "SPLITTER"},   {92, "SPEEDBUTTON"},
        {95, "SPEEDBUTTON"}, {93, "BUTTON"},      {94, "BUTTON"},    {98, "TOOLBUTTON"}, {141, "PAGECONTROL"},
        {143, "PAGECONTROL"}, {151, "STATUSBAR"}, {161, "GAUGE"},    {165, "TRACKBAR"},
    };
    // The owner matters only for categories without a row, where its class name in upper case
    // becomes the section. It needs neither a parent nor a skin for that.
    TProbeControl owner(nullptr);
    for (const auto &row : table) {
        SCOPED_TRACE(row.category);
        EXPECT_EQ(DefaultSection(row.category, &owner), row.section);
    }
    // Categories without a row of their own name the owner's class.
    for (int category : {0, 1, 9, 132, 134, 138, 224, 255})
        EXPECT_EQ(DefaultSection(category, &owner), "TPROBECONTROL") << category;
}

TEST(DefaultSection, EmptySectionResolvesOnLoading)
{
    // An explicit name wins over the category: category 3 alone gives EDIT, but "panel" stays and
    // is merely put in upper case. Category 134 has no section of its own and falls back to the
    // class name.
    TProbeControl edit(nullptr, 3), dirEdit(nullptr, 134), named(nullptr, 3, "panel");
    for (TProbeControl *p : {&edit, &dirEdit, &named})
        p->AfterConstruction();
    EXPECT_EQ(edit.SkinData()->SkinSection(), "EDIT");
    EXPECT_EQ(dirEdit.SkinData()->SkinSection(), "TPROBECONTROL");
    EXPECT_EQ(named.SkinData()->SkinSection(), "PANEL");
}

TEST(CommonData, WithoutAManagerEverySectionHasNoSkin)
{
    // This is a plain TEST, outside the suite that provides the manager. With a default manager
    // present, "button" could find a real section and the -1 below would no longer hold.
    ASSERT_EQ(DefaultManager, nullptr);
    TsCommonData d(nullptr, true);
    EXPECT_EQ(d.FOwnerControl, nullptr);
    ASSERT_NE(d.FCacheBmp, nullptr);
    EXPECT_EQ(d.FCacheBmp->PixelFormat(), pf24bit);
    EXPECT_TRUE(d.BGChanged);
    EXPECT_TRUE(d.Clipped);
    d.SetSkinSection("button");
    EXPECT_EQ(d.SkinSection(), "BUTTON");
    EXPECT_EQ(d.SkinIndex, -1);
    EXPECT_FALSE(d.Skinned());
    // The state counts as updating even though it has no owner, and so no parent whose painting it
    // could be waiting for.
    EXPECT_TRUE(d.GetUpdating());
}

// The expected images are given by section and key instead of by number, because an index is just
// a position in the manager's Masks and shifts when the test skin gains or loses images.
struct IndexCase {
    const char *section;
    // Where each image must come from: {section, key}, or nullptr for none.
    const char *border[2];
    const char *texture[2];
    const char *hotTexture[2];
};

TEST_F(SkinState, UpdateIndexesFindsTheImagesOfTheSectionAndItsParents)
{
    const IndexCase table[] = {
        {"BUTTON", {"BUTTON", "BORDERSMASK"}, {"BUTTON", "PATTERN"}, {"BUTTON", "HOTPATTERN"}},
        // everything from the parent
        {"BUTTON_BIG", {"BUTTON", "BORDERSMASK"}, {"BUTTON", "PATTERN"}, {"BUTTON", "HOTPATTERN"}},
        // its own PATTERN is a border image, not a texture: the parent's texture counts
        {"SPEEDBUTTON", {"BUTTON", "BORDERSMASK"}, {"BUTTON", "PATTERN"}, {"BUTTON", "HOTPATTERN"}},
        {"EDIT", {"EDIT", "BORDERSMASK"}, {nullptr, nullptr}, {nullptr, nullptr}},
        // a small JPEG texture of the parent
        {"PANEL_LOW", {"PANEL_LOW", "BORDERSMASK"}, {nullptr, nullptr}, {"PANEL", "HOTPATTERN"}},
        // a large JPEG stays a pattern, not an image
        {"FORM", {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}},
        // a section that is its own parent ends the search
        {"SELFPARENT", {nullptr, nullptr}, {nullptr, nullptr}, {nullptr, nullptr}},
    };
    // One state goes through all the rows, so each change of section must also clear what the last
    // one found. SPEEDBUTTON leaves BUTTON's PATTERN in Texture, for example, and EDIT, which
    // comes next, must set it back to -1.
    TsCommonData d(nullptr, false);
    for (const IndexCase &c : table) {
        SCOPED_TRACE(c.section);
        // Cleared by hand so that the flag seen afterwards can only come from the change of
        // section.
        d.BGChanged = false;
        d.SetSkinSection(c.section);
        EXPECT_TRUE(d.BGChanged);
        EXPECT_EQ(d.SkinIndex, manager_->GetSkinIndex(c.section));
        // The comparison above would also pass with -1 on both sides if the test skin lacked the
        // section; this rules that out.
        EXPECT_GE(d.SkinIndex, 0);
        auto expected = [&](const char *const (&where)[2]) { return where[0] ? MaskOf(where[0], where[1]) : -1; };
        EXPECT_EQ(d.BorderIndex, expected(c.border));
        EXPECT_EQ(d.Texture, expected(c.texture));
        EXPECT_EQ(d.HotTexture, expected(c.hotTexture));
        // MaskOf returns -1 for a mask that is missing from the skin, which would match a failed
        // search. A row that names a border must therefore find a real one.
        if (c.border[0]) {
            EXPECT_GE(d.BorderIndex, 0);
        }
        // The image type is what tells BUTTON's PATTERN from SPEEDBUTTON's own one, which has the
        // same key but is a border image.
        if (d.Texture >= 0) {
            EXPECT_EQ(manager_->Masks[std::size_t(d.Texture)].ImgType, itisaTexture);
        }
    }
    // Unlike SELFPARENT, which has a valid SkinIndex but no images, a name the skin doesn't hold
    // loses the section index as well.
    d.SetSkinSection("NO SUCH SECTION");
    EXPECT_EQ(d.SkinIndex, -1);
    EXPECT_EQ(d.BorderIndex, -1);
    EXPECT_EQ(d.Texture, -1);
    EXPECT_EQ(d.HotTexture, -1);
}

TEST_F(SkinState, SectionNamesAreUpperCaseAndTellTheControl)
{
    TProbeControl *p = Probe("EDIT");
    TsCommonData *d = p->SkinData();
    // Creating and parenting the probe may already have sent commands; only those caused by the
    // changes below are to be compared.
    p->seen.clear();
    d->SetSkinSection("button");
    EXPECT_EQ(d->SkinSection(), "BUTTON");
    EXPECT_TRUE(d->Skinned(true));
    EXPECT_EQ(p->seen, (Commands{EK_REFRESH}));

    // An empty name is stored as UNKNOWN. The skin has no such section, so the control hears
    // EK_REMOVESKIN where a section that exists brings EK_REFRESH. The list isn't cleared in
    // between, which checks the order too.
    d->SetSkinSection("");
    EXPECT_EQ(d->SkinSection(), "UNKNOWN");
    EXPECT_EQ(d->SkinIndex, -1);
    EXPECT_EQ(p->seen, (Commands{EK_REFRESH, EK_REMOVESKIN}));

    d->SetSkinSection("UNKNOWN"); // unchanged: nothing said
    EXPECT_EQ(p->seen.size(), 2u);

    // Without a parent nobody is told.
    TProbeControl loose(nullptr);
    loose.SkinData()->SetSkinSection("EDIT");
    EXPECT_TRUE(loose.seen.empty());
}

TEST_F(SkinState, AssigningTheDefaultManagerStoresNone)
{
    TsCommonData d(nullptr, false);
    // SkinManager() is the stored manager and GetSkinManager() the one in effect. Assigning the
    // default stores null, so the state follows whichever manager is the default instead of being
    // tied to this one.
    d.SetSkinManager(manager_);
    EXPECT_EQ(d.SkinManager(), nullptr);
    EXPECT_FALSE(d.ManagerStored());
    EXPECT_EQ(d.GetSkinManager(), manager_);

    auto other = SkinFixture::NewManager(); // holds no skin
    d.SetSkinSection("BUTTON");
    ASSERT_GE(d.SkinIndex, 0);
    // The section name is kept and looked up again at once in the new manager. That one is empty,
    // so BUTTON turns into -1 without another call of SetSkinSection.
    d.SetSkinManager(other.get());
    EXPECT_EQ(d.SkinManager(), other.get());
    EXPECT_TRUE(d.ManagerStored());
    EXPECT_EQ(d.SkinIndex, -1);
    // Besides testing the way back, this takes the state off the other manager, which is declared
    // later and so destroyed before d; d would otherwise be left with a dangling pointer.
    d.SetSkinManager(nullptr); // back to the default manager
    EXPECT_EQ(d.SkinIndex, manager_->GetSkinIndex("BUTTON"));
}

// ---- the library's commands ------------------------------------------------------

TEST_F(SkinState, SkinCommandsOfTheOwnManagerOnly)
{
    TProbeControl *p = Probe("BUTTON");
    TsCommonData *d = p->SkinData();
    // Skin commands carry the manager they concern in LParam, and a control obeys those that name
    // its own manager.
    const LPARAM own = reinterpret_cast<LPARAM>(manager_);
    auto other = SkinFixture::NewManager();
    const LPARAM foreign = reinterpret_cast<LPARAM>(other.get());

    // Known values that EK_NEWSKIN changes: the foreign command must leave all of them alone and
    // the own one must replace them. RestrictDrawing is a global, and the own command also sets it
    // back to false.
    d->SkinIndex = 0;
    d->FUpdating = false;
    RestrictDrawing = true;
    p->Perform(SM_VORNICCMD, VornicWParam(EK_NEWSKIN), foreign);
    EXPECT_EQ(d->SkinIndex, 0);
    EXPECT_TRUE(RestrictDrawing);
    p->Perform(SM_VORNICCMD, VornicWParam(EK_NEWSKIN), own);
    EXPECT_EQ(d->SkinIndex, manager_->GetSkinIndex("BUTTON"));
    // A new skin leaves the control updating until EK_REFRESH arrives, which clears the flag and
    // marks the face as stale. The two commands belong together in that order.
    EXPECT_TRUE(d->FUpdating);
    EXPECT_FALSE(RestrictDrawing);

    d->BGChanged = false;
    p->Perform(SM_VORNICCMD, VornicWParam(EK_REFRESH), own);
    EXPECT_TRUE(d->BGChanged);
    EXPECT_FALSE(d->FUpdating);

    // The cache gets a real size first, so that the 0 by 0 found after EK_REMOVESKIN shows that
    // the bitmap was emptied.
    d->InitCacheBmp();
    EXPECT_EQ(d->FCacheBmp->Width(), p->Width());
    p->Perform(SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), foreign);
    EXPECT_GE(d->SkinIndex, 0);
    p->Perform(SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), own);
    EXPECT_EQ(d->SkinIndex, -1);
    EXPECT_EQ(d->BorderIndex, -1);
    EXPECT_EQ(d->Texture, -1);
    EXPECT_EQ(d->HotTexture, -1);
    EXPECT_TRUE(d->FUpdating);
    EXPECT_EQ(d->FCacheBmp->Width(), 0);
    EXPECT_EQ(d->FCacheBmp->Height(), 0);
}

TEST_F(SkinState, EditsTakeTheSectionColoursAndGiveThemBack)
{
    struct {
        bool customColor;
        bool customFont;
    } table[] = {{false, false}, {true, false}, {false, true}};
    const TsGeneralData *edit = SkinFixture::Section(*manager_, "EDIT");
    ASSERT_NE(edit, nullptr);
    for (const auto &row : table) {
        // The trace number is 0 for no custom value, 2 for a custom colour and 1 for a custom
        // font.
        SCOPED_TRACE(row.customColor * 2 + row.customFont);
        auto *memo = new TsMemo(form_.get());
        // Both flags are set before Loaded runs, since the memo takes the section's colours at
        // that point unless a flag protects its own.
        memo->SkinData()->SetCustomColor(row.customColor);
        memo->SkinData()->SetCustomFont(row.customFont);
        memo->SetColor(0x123456);
        memo->Font()->SetColor(0x654321);
        memo->SetParent(form_.get());
        memo->HandleNeeded();
        // No form file is read here, so nothing else would call Loaded.
        memo->Loaded();
        EXPECT_EQ(memo->Color(), row.customColor ? 0x123456 : edit->Color);
        EXPECT_EQ(memo->Font()->Color(), row.customFont ? 0x654321 : edit->FontColor[0]);

        // What comes back is the pair of system colours clWindow and clWindowText, not the colours
        // the memo had before the skin; custom ones stay untouched. The command goes to this memo
        // alone, so the manager keeps its skin and edit stays valid for the next row.
        memo->Perform(SM_VORNICCMD, VornicWParam(EK_REMOVESKIN), reinterpret_cast<LPARAM>(manager_));
        EXPECT_EQ(memo->Color(), row.customColor ? 0x123456 : clWindow);
        EXPECT_EQ(memo->Font()->Color(), row.customFont ? 0x654321 : clWindowText);
        delete memo;
    }
}

// EK_GETBGCOLOR: the background colour a child sees, by section transparency.
struct BackgroundCase {
    const char *name;
    const char *section;
    const char *parentSection; // nullptr: directly on the white form
    bool customColor;
    // As a TColor, with red in the low byte. Half transparent black over red gives (50 * 255) shr
    // 8 = 49 = 0x31 in the red channel and 0 in the others, hence 0x000031.
    TColor expected;
};

TEST_F(SkinState, BackgroundColourBySectionTransparency)
{
    const BackgroundCase table[] = {
        {"opaque: the section's colour", "T0", nullptr, false, 0x0000FF},
        {"opaque with its own colour", "T0", nullptr, true, 0x123456},
        {"transparent: the parent's colour", "T100", nullptr, false, 0xFFFFFF},
        // (50 * (255 - 0) + 0 * 256) shr 8 = 49 in each channel
        {"half transparent black over white", "T50", nullptr, false, 0x313131},
        {"transparent over a skinned parent", "T100", "T0", false, 0x0000FF},
        {"half transparent over a skinned red parent", "T50", "T0", false, 0x000031},
        {"not skinned: its own colour", "NOSUCH", nullptr, false, 0x123456},
    };
    for (const BackgroundCase &c : table) {
        SCOPED_TRACE(c.name);
        TWinControl *parent = c.parentSection ? Probe(c.parentSection) : nullptr;
        if (parent)
            parent->SetBounds(0, 0, 100, 80);
        TProbeControl *p = Probe(c.section, parent);
        // Every row gets this colour, but it may show in two cases only: when the section is told
        // to use the control's own colour, and when there is no skin at all.
        p->SetColor(0x123456);
        p->SkinData()->SetCustomColor(c.customColor);
        // Asked directly: an answer left in the slot by an earlier question is
        // never taken for the parent's.
        if (p->SkinData()->Skinned()) {
            ParentCenterColor = 0x777777;
            SendAMessage(p, EK_GETBGCOLOR, 0);
            EXPECT_EQ(ParentCenterColor, c.expected);
        }
        // Marked again, so that the answer to the direct question can't pass for the result of
        // InitParentColor.
        ParentCenterColor = 0x777777;
        // The argument is the control whose background is wanted, not the child that asks. That is
        // why an unskinned probe yields its own Color and not the form's white.
        InitParentColor(p);
        EXPECT_EQ(ParentCenterColor, c.expected);
        // Child first, while its parent still exists. The form would otherwise keep both until the
        // end of the test, together with those of the other rows.
        delete p;
        delete parent;
    }
}

TEST_F(SkinState, InitParentColorOfAWindowThatDoesNotAnswer)
{
    auto *panel = new TPanel(form_.get());
    panel->SetParent(form_.get());
    panel->SetColor(clBtnFace);
    ParentCenterColor = 0x777777;
    // A plain panel leaves the question unanswered, so its Color is used. clBtnFace is a system
    // colour constant and has to be turned into real RGB, as colours are mixed channel by channel.
    InitParentColor(panel);
    EXPECT_EQ(ParentCenterColor, ColorToRGB(clBtnFace));
}

TEST_F(SkinState, CacheAnswerAndParentCache)
{
    TProbeControl *parent = Probe("T0");
    parent->SetBounds(0, 0, 100, 80);
    TProbeControl *child = Probe("T100", parent);
    parent->SkinData()->InitCacheBmp();

    GlobalCacheInfo = TCacheInfo{};
    // The result of the message is 0 although it was answered: the answer lies in GlobalCacheInfo,
    // which is why that was emptied just before.
    EXPECT_EQ(SendAMessage(parent, EK_GETCACHE, 0), 0);
    EXPECT_TRUE(GlobalCacheInfo.Ready);
    EXPECT_EQ(GlobalCacheInfo.Bmp, parent->SkinData()->FCacheBmp.get());
    EXPECT_EQ(GlobalCacheInfo.X, 0);
    EXPECT_EQ(GlobalCacheInfo.Y, 0);

    // The child's state goes in and the parent's bitmap comes out. The bitmap still belongs to the
    // parent; the returned record merely points to it.
    const TCacheInfo ci = GetParentCache(child->SkinData());
    EXPECT_TRUE(ci.Ready);
    EXPECT_EQ(ci.Bmp, parent->SkinData()->FCacheBmp.get());
    const TCacheInfo byWindow = GetParentCacheHwnd(child->WindowHandle());
    EXPECT_TRUE(byWindow.Ready);
    EXPECT_EQ(byWindow.Bmp, ci.Bmp);

    // A plain form has no cache; a control without parent asks nobody.
    GlobalCacheInfo.Ready = true;
    EXPECT_FALSE(GetParentCache(parent->SkinData()).Ready);
    // Ready must be cleared before the question is put. A form that doesn't answer would otherwise
    // leave the true of an earlier question standing, and its caller would use a bitmap from
    // elsewhere.
    EXPECT_FALSE(GlobalCacheInfo.Ready);
    TProbeControl loose(nullptr);
    EXPECT_FALSE(GetParentCache(loose.SkinData()).Ready);
}

TEST_F(SkinState, UpdatingAndTexturedAnswers)
{
    TProbeControl *parent = Probe("GRAD");
    parent->SetBounds(0, 0, 100, 80);
    TProbeControl *child = Probe("T100", parent);
    TsCommonData *pd = parent->SkinData();
    TsCommonData *cd = child->SkinData();

    // The child counts as updating through its own FUpdating or through a parent whose face is
    // stale. Everything is cleared first so that each cause can be shown alone.
    pd->BGChanged = false;
    pd->FUpdating = false;
    cd->FUpdating = false;
    EXPECT_FALSE(cd->GetUpdating());
    pd->BGChanged = true; // the parent has yet to paint
    EXPECT_TRUE(cd->GetUpdating());
    pd->BGChanged = false;
    cd->FUpdating = true;
    EXPECT_TRUE(cd->GetUpdating());

    // Textured: a gradient section, and a transparent child over it.
    TMessage m = VornicMessage(EK_ISTEXTURED);
    // CommonMessage returns whether it handled the message, while the answer itself is put in both
    // LParam and Result.
    EXPECT_TRUE(CommonMessage(m, pd));
    EXPECT_EQ(m.LParam, 1);
    EXPECT_EQ(m.Result, 1);
    EXPECT_TRUE(GetBoolMsg(parent->WindowHandle(), EK_ISTEXTURED));
    EXPECT_TRUE(cd->ParentTextured());
    TProbeControl *plain = Probe("T0");
    EXPECT_FALSE(GetBoolMsg(plain->WindowHandle(), EK_ISTEXTURED));
    // No valid section: no answer at all.
    cd->SkinIndex = -1;
    // The 5 is an arbitrary mark: an unhandled message must come back with its LParam unchanged.
    TMessage none = VornicMessage(EK_ISTEXTURED, 5);
    EXPECT_FALSE(CommonMessage(none, cd));
    EXPECT_EQ(none.LParam, 5);
}

TEST_F(SkinState, FlagCommands)
{
    TProbeControl *p = Probe("T0");
    TsCommonData *d = p->SkinData();
    const struct {
        int command;
        std::uint16_t arg;
        // A pointer to member lets one loop check commands that set different flags.
        // EK_SETUPDATING and EK_SETFORCEREPAINT take the value from their argument; EK_SETCLIPPED
        // and EK_BGCHANGED set their flag even with 0.
        bool TsCommonData::*flag;
        bool expected;
    } table[] = {
        {EK_SETUPDATING, 1, &TsCommonData::FUpdating, true},
        {EK_SETUPDATING, 0, &TsCommonData::FUpdating, false},
        {EK_SETFORCEREPAINT, 1, &TsCommonData::ForceRepaint, true},
        {EK_SETFORCEREPAINT, 0, &TsCommonData::ForceRepaint, false},
        {EK_SETCLIPPED, 0, &TsCommonData::Clipped, true},
        {EK_BGCHANGED, 0, &TsCommonData::BGChanged, true},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.command);
        // Starting from the opposite value makes the command do the change. LParam is 0 in the
        // call that follows, so these commands, unlike those for a skin, work without naming a
        // manager.
        d->*row.flag = !row.expected;
        p->Perform(SM_VORNICCMD, VornicWParam(row.command, row.arg), 0);
        EXPECT_EQ(d->*row.flag, row.expected);
    }
    d->Clipped = false;
    EXPECT_FALSE(GetBoolMsg(p, EK_ISCLIPPED));
    d->Clipped = true;
    EXPECT_TRUE(GetBoolMsg(p, EK_ISCLIPPED));
    // LParam is the repainting child itself. The probe stands in for one here, as just the stored
    // pointer is checked.
    p->Perform(SM_VORNICCMD, VornicWParam(EK_CHILDREPAINT), reinterpret_cast<LPARAM>(p));
    EXPECT_EQ(d->RepaintingChild, p);
    EXPECT_EQ(p->Perform(SM_VORNICCMD, VornicWParam(EK_GETAPPLICATION), 0), reinterpret_cast<LRESULT>(Application));
}

// ---- window messages ---------------------------------------------------------------

TEST_F(SkinState, MouseAndFocusFlags)
{
    const struct {
        int category;
        bool takesMouse;
    } table[] = {{93, true}, {0, true}, {51, false}, {74, false}, {110, false}, {141, false}, {161, false}};
    for (const auto &row : table) {
        SCOPED_TRACE(row.category);
        TProbeControl *p = Probe("T0", nullptr, row.category);
        TsCommonData *d = p->SkinData();
        p->Perform(CM_MOUSEENTER, 0, 0);
        EXPECT_EQ(d->MouseAbove, row.takesMouse);
        EXPECT_EQ(ControlIsActive(d), row.takesMouse);
        // The manager notes the window under the mouse for each category here, even for those that
        // ignore the mouse for their own look.
        EXPECT_EQ(manager_->ActiveControl(), p->WindowHandle());
        // Set by hand so that leaving has something to clear. Categories that take the mouse drop
        // the flag; the others keep it, which shows that they pass over the message.
        d->MouseAbove = true;
        p->Perform(CM_MOUSELEAVE, 0, 0);
        EXPECT_EQ(d->MouseAbove, !row.takesMouse);
        d->MouseAbove = false;

        // MouseAbove is false at this point, so focus alone must be enough to make the control
        // active.
        d->Focused = true;
        EXPECT_TRUE(ControlIsActive(d));
        p->SetEnabled(false); // CM_ENABLEDCHANGED clears both flags
        EXPECT_FALSE(d->Focused);
        EXPECT_FALSE(ControlIsActive(d));
        delete p;
    }
    // The manager outlives this test and must not go on holding the window handle of a deleted
    // probe.
    manager_->SetActiveControl(nullptr);
}

TEST_F(SkinState, FocusMessagesOfATabStop)
{
    TProbeControl *p = Probe("T0");
    p->SetTabStop(true);
    TsCommonData *d = p->SkinData();
    d->BGChanged = false;
    // Sent straight to the control, so the real input focus doesn't matter. Gaining focus also
    // makes the cached face stale, as it may look different now.
    p->Perform(WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(d->Focused);
    EXPECT_TRUE(d->BGChanged);
    p->Perform(WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(d->Focused);
    p->SetTabStop(false);
    // The same message is ignored once the control is no tab stop.
    p->Perform(WM_SETFOCUS, 0, 0);
    EXPECT_FALSE(d->Focused);
}

TEST_F(SkinState, ResizeTellsChildrenNotAnchoredRightOrBottom)
{
    TProbeControl *parent = Probe("GRAD");
    parent->SetBounds(0, 0, 200, 100);
    struct {
        const char *name;
        TAnchors anchors;
        bool told;
    } table[] = {
        {"left top", {akLeft, akTop}, true},
        {"right", {akLeft, akTop, akRight}, false},
        {"bottom", {akLeft, akTop, akBottom}, false},
    };
    std::vector<TProbeControl *> children;
    for (const auto &row : table) {
        TProbeControl *c = Probe("T0", parent);
        c->SetBounds(10, 10, 20, 20);
        c->SetAnchors(row.anchors);
        children.push_back(c);
    }
    // Placing and anchoring the children may have sent commands already; what counts is what the
    // resize below brings.
    for (TProbeControl *c : children)
        c->seen.clear();
    // The parent grows by 40 and 30 pixels. By the VCL's anchor rules the second child gets wider
    // and the third taller, while the first keeps its place and size and has to be told by
    // EK_POSCHANGED that the background under it has changed.
    parent->SetBounds(0, 0, 240, 130);
    for (std::size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        const Commands &seen = children[i]->seen;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), EK_POSCHANGED) > 0, table[i].told);
    }
    EXPECT_TRUE(parent->SkinData()->BGChanged);
}

// ---- copying the cache ---------------------------------------------------------------

TColor PixelAt(TBitmap *Bmp, int X, int Y) { return GetPixel(Bmp->Canvas()->Handle(), X, Y); }

void Fill(TBitmap *Bmp, TColor Color)
{
    Bmp->Canvas()->Brush()->SetColor(Color);
    Bmp->Canvas()->FillRect(TRect(0, 0, Bmp->Width(), Bmp->Height()));
}

// A bare windowless child. It has no window to keep the copy out of its area, so the copying code
// has to leave that out itself.
class TSmallGraphic : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
};

// The hook is a plain function pointer, so the lambda assigned to it can't capture anything and
// reports through these two variables.
int cornerCalls = 0;
TsCommonData *cornerData = nullptr;

TEST_F(SkinState, CopyWinControlCacheLeavesOutGraphicAndOpaqueChildren)
{
    TProbeControl *c = RedProbe(80, 50);
    TsCommonData *d = c->SkinData();
    auto *graphic = new TSmallGraphic(form_.get());
    graphic->SetBounds(5, 5, 10, 10);
    graphic->SetParent(c);
    TProbeControl *opaque = Probe("T0", c);
    opaque->SetBounds(30, 5, 10, 10);
    // csOpaque is set or removed explicitly on each probe, so the outcome doesn't hang on the
    // style a probe starts with.
    opaque->SetControlStyle(opaque->ControlStyle() + TControlStyle{csOpaque});
    TProbeControl *clear = Probe("T0", c);
    clear->SetBounds(55, 5, 10, 10);
    clear->SetControlStyle(clear->ControlStyle() - TControlStyle{csOpaque});
    TProbeControl *hidden = Probe("T0", c);
    hidden->SetBounds(55, 30, 10, 10);
    hidden->SetControlStyle(hidden->ControlStyle() + TControlStyle{csOpaque});
    // Opaque like the one that is left out, but not visible: its area must be copied, or a hole
    // would stay where nothing paints.
    hidden->SetVisible(false);

    // Larger than the 80 by 50 face, so that a copy running past its destination would show.
    TBitmap target(100, 70, pf24bit);
    auto copy = [&](int X, int Y, bool corners) {
        // The target starts blue and the cache is red, so blue marks what a copy left out.
        // Refilling also wipes out the previous copy.
        Fill(&target, 0xFF0000);
        CopyWinControlCache(c, d, TRect(0, 0, 80, 50), TRect(X, Y, X + 80, Y + 50), target.Canvas()->Handle(),
                            corners, X, Y);
    };
    // The hook is global; it is kept here and put back at the end for the tests that follow.
    auto *const paintersHook = UpdateCornersHook;
    UpdateCornersHook = [](TsCommonData *SkinData, int) {
        ++cornerCalls;
        cornerData = SkinData;
    };
    copy(0, 0, false);
    SaveBitmapPng(&target, "skin_state_copy_cache");
    EXPECT_EQ(cornerCalls, 0);
    EXPECT_EQ(PixelAt(&target, 2, 2), 0x0000FF);   // the cache
    EXPECT_EQ(PixelAt(&target, 8, 8), 0xFF0000);   // graphic child left out
    EXPECT_EQ(PixelAt(&target, 33, 8), 0xFF0000);  // opaque child left out
    EXPECT_EQ(PixelAt(&target, 58, 8), 0x0000FF);  // other windowed child: copied over
    EXPECT_EQ(PixelAt(&target, 58, 33), 0x0000FF); // hidden child: copied over
    EXPECT_EQ(PixelAt(&target, 90, 60), 0xFF0000); // outside the destination

    // With offsets of 10 the graphic child at 5..14 is left out at 15..24, which covers (18, 18).
    // Point (12, 12) shows cache pixel (2, 2), and (5, 5) lies before the destination and stays
    // blue.
    copy(10, 10, true);
    EXPECT_EQ(cornerCalls, 1);
    EXPECT_EQ(cornerData, d);
    EXPECT_EQ(PixelAt(&target, 12, 12), 0x0000FF);
    EXPECT_EQ(PixelAt(&target, 18, 18), 0xFF0000); // the graphic child, moved by the offsets
    EXPECT_EQ(PixelAt(&target, 5, 5), 0xFF0000);

    // With this global set, graphic children are copied over, but the opaque windowed child is
    // still left out.
    StdTransparency = true;
    copy(0, 0, false);
    StdTransparency = false;
    EXPECT_EQ(PixelAt(&target, 8, 8), 0x0000FF); // graphic children are not left out
    EXPECT_EQ(PixelAt(&target, 33, 8), 0xFF0000);
    UpdateCornersHook = paintersHook;
}

TEST_F(SkinState, CopyHwndCacheLeavesOutChildWindowsAndTheFrameOfAGroupBox)
{
    TProbeControl *c = RedProbe(100, 80);
    TsCommonData *d = c->SkinData();
    // These children are made with the Windows API and have no control object, so the copy can
    // find them only through their window handles.
    HWND plain = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 5, 5, 10, 10, c->Handle(), nullptr,
                                 nullptr, nullptr);
    // Covers x 30..89 and y 10..69. Only its frame is to be left out, since a group box leaves its
    // inside to the parent's face.
    HWND group = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 30, 10, 60, 60, c->Handle(),
                                 nullptr, nullptr, nullptr);
    // Windows of other classes whose styles end in the same bits paint all of
    // themselves: a tree view with buttons, lines and lines at the root, and
    // a list view (LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS) with no
    // client edge.
    HWND tree = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE | 7, 2, 40, 24, 36, c->Handle(), nullptr,
                                nullptr, nullptr);
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | 7 | 0x100, 95, 2, 5, 70, c->Handle(),
                                nullptr, nullptr, nullptr);
    ASSERT_TRUE(plain && group && tree && list);
    // BS_GROUPBOX is 7 as well. If a control dropped these bits on creation, it could no longer be
    // mistaken for a group box by its style, and the test would prove nothing.
    ASSERT_EQ(GetWindowLongPtrA(tree, GWL_STYLE) & 7, 7);
    ASSERT_EQ(GetWindowLongPtrA(list, GWL_STYLE) & 7, 7);
    // The frame left out is as wide as the borders of this mask, so the points checked below are
    // derived from its widths.
    const int mask = manager_->GetMaskIndex("GROUPBOX", "BORDERSMASK");
    ASSERT_GE(mask, 0);
    const int wl = manager_->MaskWidthLeft(mask), wr = manager_->MaskWidthRight(mask);
    const int wb = manager_->MaskWidthBottom(mask);
    // With a width of 0, the point 30 + wl - 1 would be 29, outside the group box.
    ASSERT_GT(wl, 0);

    TBitmap target(100, 80, pf24bit);
    Fill(&target, 0xFF0000);
    CopyHwndCache(c->Handle(), d, TRect(0, 0, 100, 80), TRect(0, 0, 100, 80), target.Canvas()->Handle(), false);
    SaveBitmapPng(&target, "skin_state_copy_hwnd_cache");
    DestroyWindow(plain);
    DestroyWindow(group);
    DestroyWindow(tree);
    DestroyWindow(list);
    EXPECT_EQ(PixelAt(&target, 2, 2), 0x0000FF);
    // The first and last pixel of the tree view, its middle, and a point inside the list view.
    // Taken for a group box, the tree view would have the red cache in its middle.
    for (const TPoint p : {TPoint(2, 40), TPoint(14, 58), TPoint(25, 75), TPoint(97, 40)})
        EXPECT_EQ(PixelAt(&target, p.X, p.Y), 0xFF0000) << "a tree or list view painted over at " << p.X << ','
                                                        << p.Y;
    EXPECT_EQ(PixelAt(&target, 8, 8), 0xFF0000);               // a child window
    EXPECT_EQ(PixelAt(&target, 30 + wl - 1, 40), 0xFF0000);   // the group box's left frame
    EXPECT_EQ(PixelAt(&target, 30 + wl + 2, 40), 0x0000FF);   // its inside shows the cache
    // The right edge is 30 + 60 = 90, exclusive, so the frame's first column is 90 - wr. In the
    // same way the bottom frame starts at row 10 + 60 - wb, and two rows above it the cache must
    // show again.
    EXPECT_EQ(PixelAt(&target, 90 - wr, 40), 0xFF0000);       // its right frame
    EXPECT_EQ(PixelAt(&target, 60, 70 - wb), 0xFF0000);       // its bottom frame
    EXPECT_EQ(PixelAt(&target, 60, 70 - wb - 2), 0x0000FF);
}

} // namespace
