// The system keys reach the form from every control: with the focus in a
// control of each focusable family, Alt+F4 pressed on the keyboard asks the
// form to close, and F10 and Alt pressed alone ask it for its menu. Real
// keyboard input, in a skin the program ships, on a form with a skin
// provider as every skinned form has.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ShippedSkinManager.h"
#include "SkinnedFormSuite.h"
#include "ekShellCtrls.h"
#include "ekShellCtrls_Combo.h"
#include "ekShellCtrls_List.h"
#include "sBitBtn.h"
#include "sButton.h"
#include "sCheckBox.h"
#include "sComboBox.h"
#include "sComboBoxes.h"
#include "sComboEdit.h"
#include "sCurrEdit.h"
#include "sEdit.h"
#include "sFileCtrl.h"
#include "sFontCtrls.h"
#include "sListView.h"
#include "sMaskEdit.h"
#include "sMemo.h"
#include "sMonthCalendar.h"
#include "sPageControl.h"
#include "sRadioButton.h"
#include "sSkinProvider.h"
#include "sSpinEdit.h"
#include "sTabControl.h"
#include "sTooledit.h"
#include "sTooledit_Date.h"
#include "sTreeView.h"
#include "sVornicListBox.h"

namespace {

// What the form heard of the system keys: the closes it was asked for (and
// refused, so that it stays for the next case) and the times its menu was
// asked for (not opened: the menu's loop would wait for the keyboard).
class TSystemKeysSeen : public TObject {
public:
    explicit TSystemKeysSeen(TForm *Form)
    {
        Form->OnCloseQuery = TCloseQueryEvent(this, &TSystemKeysSeen::CloseQuery);
        hook_.Install(Form, TWndMethod(this, &TSystemKeysSeen::FormMessage));
    }
    int closes = 0, menus = 0;

private:
    void CloseQuery(TObject *, bool &CanClose)
    {
        ++closes;
        CanClose = false;
    }
    void FormMessage(TMessage &Message)
    {
        if (Message.Msg == WM_SYSCOMMAND && (Message.WParam & 0xFFF0) == SC_KEYMENU && Message.LParam == 0) {
            ++menus;
            return;
        }
        hook_.CallNext(Message);
    }
    TControlHook hook_;
};

// Handles messages until the thread's queue holds no input and nothing
// posted: every message the keys made has been handled (a key handled twice
// has made its second request by then).
bool Drained()
{
    return PumpUntil([] { return HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE)) == 0; }, 2000);
}

class SystemKeys : public SkinnedFormSuite {
protected:
    static void SetUpTestSuite() { LoadSkin(LoadShippedSkin("Porcelain")); }
    static void TearDownTestSuite() { FreeSkin(); }

    // A control of class T on the form, made as a form reads it; freed
    // after its case.
    template <class T> T *Case(int W = 160, int H = 24)
    {
        T *c = Add<T>(20, 20, W, H);
        made_ = c;
        return c;
    }
    TControl *made_ = nullptr;
};

TEST_F(SystemKeys, ReachTheFormFromAControlOfEachFamily)
{
    auto *provider = new TsSkinProvider(form_.get());
    provider->AfterConstruction();
    form_->SetBounds(100, 100, 520, 360);
    TSystemKeysSeen seen(form_.get());
    // Each case makes its control and answers the window that takes the focus.
    const struct {
        const char *family;
        std::function<TWinControl *()> make;
    } cases[] = {
        {"button", [this] { return Case<TsButton>(); }},
        {"glyph button", [this] { return Case<TsBitBtn>(); }},
        {"check box", [this] { return Case<TsCheckBox>(); }},
        {"radio button", [this] { return Case<TsRadioButton>(); }},
        {"edit", [this] { return Case<TsEdit>(); }},
        {"memo", [this] { return Case<TsMemo>(160, 80); }},
        {"masked edit", [this] { return Case<TsMaskEdit>(); }},
        {"spin edit", [this] { return Case<TsSpinEdit>(); }},
        {"calculator edit", [this] { return Case<TsCalcEdit>(); }},
        {"date edit", [this] { return Case<TsDateEdit>(); }},
        {"combo edit", [this] { return Case<TsComboEdit>(); }},
        {"file name edit", [this] { return Case<TsFilenameEdit>(); }},
        {"combo box",
         [this] {
             auto *c = Case<TsComboBox>();
             c->Items()->Add("One");
             return c;
         }},
        {"drop-down list",
         [this] {
             auto *c = Case<TsComboBox>();
             c->SetStyle(csDropDownList);
             c->Items()->Add("One");
             c->SetItemIndex(0);
             return c;
         }},
        {"read-only combo box",
         [this] {
             auto *c = Case<TsComboBox>();
             c->Items()->Add("One");
             c->SetReadOnly(true);
             return c;
         }},
        {"image combo box",
         [this] {
             auto *c = Case<TsComboBoxEx>();
             c->Items()->Add("One");
             c->SetItemIndex(0);
             return c;
         }},
        {"colour box", [this] { return Case<TsColorBox>(); }},
        {"read-only colour box",
         [this] {
             auto *c = Case<TsColorBox>();
             c->SetReadOnly(true);
             return c;
         }},
        {"font combo box", [this] { return Case<TsFontComboBox>(); }},
        {"filter combo box", [this] { return Case<TsFilterComboBox>(); }},
        {"list box",
         [this] {
             auto *c = Case<TsListBox>(160, 80);
             c->Items()->Add("One");
             return c;
         }},
        {"font list box", [this] { return Case<TsFontListBox>(160, 80); }},
        {"list view", [this] { return Case<TsListView>(200, 100); }},
        {"tree view",
         [this] {
             auto *c = Case<TsTreeView>(200, 100);
             c->Items()->Add(nullptr, "One");
             return c;
         }},
        {"shell tree view", [this] { return Case<TsShellTreeView>(200, 120); }},
        {"shell list view", [this] { return Case<TsShellListView>(200, 120); }},
        {"shell combo box", [this] { return Case<TsShellComboBox>(200, 24); }},
        {"page control",
         [this] {
             auto *c = Case<TsPageControl>(200, 100);
             auto *sheet = new TsTabSheet(c);
             sheet->AfterConstruction();
             sheet->SetCaption("Sheet");
             sheet->SetPageControl(c);
             return c;
         }},
        {"tab control",
         [this] {
             auto *c = Case<TsTabControl>(200, 100);
             c->Tabs()->Add("Tab");
             return c;
         }},
        {"month calendar",
         [this]() -> TWinControl * { return Case<TsMonthCalendar>(200, 160)->Grid(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.family);
        TWinControl *focus = c.make();
        ASSERT_NE(focus, nullptr);
        Settle();
        ActivateWindow(form_->Handle());
        focus->SetFocus();
        PumpFor(20);
        const HWND focused = GetFocus();
        ASSERT_TRUE(focused && (focused == focus->Handle() || IsChild(focus->Handle(), focused)))
            << "the control did not take the focus";
        seen.closes = seen.menus = 0;

        KeyEvent(VK_MENU, false);
        KeyEvent(VK_F4, false);
        KeyEvent(VK_F4, true);
        KeyEvent(VK_MENU, true);
        EXPECT_TRUE(PumpUntil([&] { return seen.closes > 0; }, 1000)) << "Alt+F4 did not reach the form";
        EXPECT_TRUE(Drained());
        EXPECT_EQ(seen.closes, 1) << "Alt+F4 asked the form to close more than once";
        KeyPress(VK_F10);
        EXPECT_TRUE(PumpUntil([&] { return seen.menus > 0; }, 1000)) << "F10 did not reach the form";
        EXPECT_TRUE(Drained());
        EXPECT_EQ(seen.menus, 1) << "F10 asked for the menu more than once";
        seen.menus = 0;
        KeyPress(VK_MENU);
        EXPECT_TRUE(PumpUntil([&] { return seen.menus > 0; }, 1000)) << "Alt alone did not reach the form";
        EXPECT_TRUE(Drained());
        EXPECT_EQ(seen.menus, 1) << "Alt alone asked for the menu more than once";
        EXPECT_EQ(seen.closes, 1);
        delete made_;
        made_ = nullptr;
        PumpFor(10);
    }
}

// The keys a combo box uses stay its own: Alt+Down drops its list, as F4
// does (the form does not take Alt with an arrow for a move to another
// control), and Escape closes it again.
TEST_F(SystemKeys, AComboBoxKeepsAltDownAndF4)
{
    auto *list = Case<TsComboBox>();
    list->SetStyle(csDropDownList);
    list->Items()->Add("One");
    auto *colours = Add<TsColorBox>(20, 60, 160, 24);
    for (TWinControl *box : {static_cast<TWinControl *>(list), static_cast<TWinControl *>(colours)}) {
        SCOPED_TRACE(box->ClassName());
        auto dropped = [box] { return SendMessageA(box->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; };
        Settle();
        ActivateWindow(form_->Handle());
        box->SetFocus();
        PumpFor(20);
        for (bool alt : {true, false}) {
            if (alt) {
                KeyEvent(VK_MENU, false);
                KeyEvent(VK_DOWN, false);
                KeyEvent(VK_DOWN, true);
                KeyEvent(VK_MENU, true);
            } else {
                KeyPress(VK_F4);
            }
            EXPECT_TRUE(PumpUntil(dropped, 1000)) << (alt ? "Alt+Down" : "F4") << " did not drop the list";
            EXPECT_EQ(GetFocus(), box->Handle());
            KeyPress(VK_ESCAPE);
            EXPECT_TRUE(PumpUntil([&] { return !dropped(); }, 1000));
        }
    }
}

} // namespace
