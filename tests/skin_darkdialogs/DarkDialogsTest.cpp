// The platform's open-file dialog, skinned through the dialog hook, and the
// library's folder picker, under a dark, a high-contrast and a light stored
// skin. What a user sees is read back from the screen: the file list, the
// file-name edit, the file-type box and the picker's tree show the face of
// the skin's "EDIT" section, their text contrasts with it, and the glyphs of
// the dialog's view buttons stand out from their face. Modal windows are
// looked at and closed from timers, so nothing stays open.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "DialogWatch.h"
#include "GuiTest.h"
#include "PathPickerDriver.h"
#include "PngSave.h"
#include "TempFolder.h"
#include "WinePath.h"
#include "ekPathDialog.h"
#include "ekSBUtils_Dialog.h"
#include "ekSBUtils_Small.h"
#include "sGraphUtils.h"
#include "sDialogs.h"
#include "ekShellCtrls.h"
#include "sSkinManager.h"
#include "sVclUtils.h"

namespace {

// ---- Colour measures ----------------------------------------------------------

double Channel(unsigned V)
{
    const double c = V / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(COLORREF C)
{
    return 0.2126 * Channel(GetRValue(C)) + 0.7152 * Channel(GetGValue(C)) + 0.0722 * Channel(GetBValue(C));
}

// The usual accessibility measure: 1 (same) to 21 (black on white).
double Contrast(COLORREF A, COLORREF B)
{
    const double la = Luminance(A), lb = Luminance(B);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string Hex(COLORREF C)
{
    char s[16];
    std::snprintf(s, sizeof s, "%02X%02X%02X", GetRValue(C), GetGValue(C), GetBValue(C));
    return s;
}

// The pixels of a window's client rectangle R as the screen shows them.
struct Pixels {
    HWND Wnd = nullptr;
    RECT R{};
    std::vector<COLORREF> Values;

    Pixels(HWND W, RECT Area) : Wnd(W), R(Area)
    {
        HDC dc = GetDC(Wnd);
        for (int y = R.top; y < R.bottom; ++y)
            for (int x = R.left; x < R.right; ++x)
                Values.push_back(GetPixel(dc, x, y));
        ReleaseDC(Wnd, dc);
    }
    // The colour most pixels have: the face under text or glyphs.
    COLORREF Face() const
    {
        std::vector<COLORREF> v = Values;
        std::sort(v.begin(), v.end());
        COLORREF best = v.empty() ? CLR_INVALID : v[0];
        std::size_t bestRun = 0;
        for (std::size_t i = 0; i < v.size();) {
            std::size_t j = i;
            while (j < v.size() && v[j] == v[i])
                ++j;
            if (j - i > bestRun) {
                bestRun = j - i;
                best = v[i];
            }
            i = j;
        }
        return best;
    }
    // The pixel that stands out most from Face: the ink of text or a glyph.
    double InkContrast(COLORREF Face) const
    {
        double best = 1;
        for (COLORREF c : Values)
            best = std::max(best, Contrast(c, Face));
        return best;
    }
};

// ---- Skins ----------------------------------------------------------------------

struct SkinCase {
    const char *Name;
    const char *Character;
};

// Ironstone: charcoal and amber; Beacon: black, white and yellow for low
// vision; Porcelain: warm white, which must look as it did.
const SkinCase Skins[] = {{"Ironstone", "dark"}, {"Beacon", "high contrast"}, {"Porcelain", "light"}};

TsSkinManager *Manager = nullptr;

const TsGeneralData &Section(const char *Name)
{
    const int i = Manager->GetSkinIndex(Name);
    EXPECT_TRUE(Manager->IsValidSkinIndex(i)) << Name;
    return Manager->GeneralData[std::size_t(std::max(i, 0))];
}

COLORREF Rgb(TColor C) { return COLORREF(ColorToRGB(C)); }

// ---- The open-file dialog -------------------------------------------------------------

// The control ids of the dialog's file-type, folder and file-name boxes.
constexpr int FileTypeBox = 0x470, FolderBox = 0x471, FileNameBox = 0x47C;

struct ChildSearch {
    const char *Class;
    HWND Found = nullptr;
};

BOOL CALLBACK FindChild(HWND Wnd, LPARAM P)
{
    auto *s = reinterpret_cast<ChildSearch *>(P);
    char cls[64] = {};
    GetClassNameA(Wnd, cls, sizeof(cls));
    if (lstrcmpiA(cls, s->Class) == 0 && IsWindowVisible(Wnd)) {
        s->Found = Wnd;
        return FALSE;
    }
    return TRUE;
}

HWND Child(HWND Parent, const char *Class)
{
    ChildSearch s{Class};
    EnumChildWindows(Parent, &FindChild, reinterpret_cast<LPARAM>(&s));
    return s.Found;
}

RECT Client(HWND Wnd)
{
    RECT r{};
    GetClientRect(Wnd, &r);
    return r;
}

// What the checks found in one dialog; read after it has gone.
struct FaceFacts {
    bool Found = false;
    COLORREF Face = CLR_INVALID;
    double Ink = 0;
};

// A box of text: its face where no text lies (Empty) and its strongest ink
// over the text (Text), both in Wnd's client coordinates.
FaceFacts ReadFace(HWND Wnd, RECT Empty, RECT Text)
{
    FaceFacts f;
    if (!Wnd)
        return f;
    f.Found = true;
    f.Face = Pixels(Wnd, Empty).Face();
    f.Ink = Pixels(Wnd, Text).InkContrast(f.Face);
    return f;
}

struct OpenDialogFacts {
    FaceFacts List, Name, Type, Folder, FolderList;
    std::vector<double> Glyphs; // per view button: glyph against its face
};

void ReadOpenDialog(HWND Dlg, OpenDialogFacts &F, const std::string &Picture)
{
    // The shell view's list: its first item's label against the empty area
    // below the items.
    if (HWND list = Child(Dlg, WC_LISTVIEWA)) {
        RECT label{LVIR_LABEL, 0, 0, 0};
        SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&label));
        const RECT c = Client(list);
        F.List = ReadFace(list, RECT{c.right - 30, c.bottom - 20, c.right - 10, c.bottom - 6}, label);
    }
    // The file-name box's edit (inside the box's inner combo box), with a
    // name typed in.
    if (HWND edit = Child(GetDlgItem(Dlg, FileNameBox), "Edit")) {
        SetWindowTextA(edit, "clip one.avi");
        SendMessageA(edit, EM_SETSEL, 0, 0);
        RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        const RECT c = Client(edit);
        F.Name = ReadFace(edit, RECT{c.right - 12, 2, c.right - 2, c.bottom - 2},
                          RECT{0, 0, std::min<LONG>(c.right, 60), c.bottom});
    }
    // The file-type box: the text of its chosen entry left of its button.
    if (HWND typeBox = GetDlgItem(Dlg, FileTypeBox)) {
        COMBOBOXINFO info{sizeof(info)};
        GetComboBoxInfo(typeBox, &info);
        const RECT t = info.rcItem;
        F.Type = ReadFace(typeBox, RECT{t.right - 10, t.top + 2, t.right - 2, t.bottom - 2},
                          RECT{t.left, t.top, std::min<LONG>(t.right, t.left + 60), t.bottom});
    }
    // The folder box, whose item the dialog draws itself: the folder's name
    // right of its icon.
    if (HWND folderBox = GetDlgItem(Dlg, FolderBox)) {
        COMBOBOXINFO info{sizeof(info)};
        GetComboBoxInfo(folderBox, &info);
        const RECT t = info.rcItem;
        F.Folder = ReadFace(folderBox, RECT{t.right - 10, t.top + 2, t.right - 2, t.bottom - 2},
                            RECT{t.left + 20, t.top, std::min<LONG>(t.right, t.left + 80), t.bottom});
        // Its dropped list: the first place it shows, which is not the
        // chosen one.
        SendMessageA(folderBox, CB_SHOWDROPDOWN, TRUE, 0);
        PumpUntil([&] { return IsWindowVisible(info.hwndList) != FALSE; }, 1000);
        RedrawWindow(info.hwndList, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        RECT first{};
        const WPARAM top = WPARAM(SendMessageA(info.hwndList, LB_GETTOPINDEX, 0, 0));
        if (SendMessageA(info.hwndList, LB_GETITEMRECT, top, reinterpret_cast<LPARAM>(&first)) != LB_ERR)
            F.FolderList = ReadFace(info.hwndList, RECT{first.right - 12, first.top + 2, first.right - 4, first.bottom - 2},
                                    RECT{first.left + 20, first.top, first.left + 80, first.bottom});
        SaveWindowPng(info.hwndList, Picture + "_folders");
        SendMessageA(folderBox, CB_SHOWDROPDOWN, FALSE, 0);
    }
    // The view buttons of the tool bar.
    if (HWND bar = Child(Dlg, TOOLBARCLASSNAMEA)) {
        const int count = int(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            TBBUTTON b{};
            RECT r{};
            if (!SendMessageA(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b)) || (b.fsStyle & BTNS_SEP) ||
                !SendMessageA(bar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)))
                continue;
            const Pixels p(bar, r);
            F.Glyphs.push_back(p.InkContrast(p.Face()));
        }
    }
    SaveWindowPng(Dlg, Picture);
}

class DarkDialogs : public testing::TestWithParam<SkinCase> {
protected:
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        Manager = new TsSkinManager(nullptr);
        Manager->AfterConstruction();
        Manager->SetSkinDirectory(WinePath(LUMETRA_SKINS_DIR) + "\\folders");
    }
    static void TearDownTestSuite()
    {
        delete Manager;
        Manager = nullptr;
        PumpFor(20);
    }
    void SetUp() override
    {
        Manager->SetSkinName(GetParam().Name);
        ASSERT_TRUE(Manager->SkinData->Active);
        ASSERT_EQ(Manager->SkinName(), GetParam().Name);
        // No button of the dialogs is hot under the pointer.
        MouseMoveToScreen(0, 0);
        ASSERT_TRUE(CreateDirectoryA(tmp.File("a").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(tmp.File("b").c_str(), nullptr));
        std::ofstream(tmp.File("sample clip.avi")) << "not a film";
    }
    void TearDown() override { PumpFor(20); }

    std::string Picture(const char *What) const { return std::string("darkdialogs_") + GetParam().Name + "_" + What; }

    TempFolder tmp;
};

} // namespace

TEST_P(DarkDialogs, TheOpenFileDialogsListsAndBoxesTakeTheEditFaceWithReadableText)
{
    OpenDialogFacts f;
    DialogWatch watch;
    watch.DelayTicks = 6; // the shell view and its list come late
    watch.Check = [&](HWND Dlg) { ReadOpenDialog(Dlg, f, Picture("open")); };
    watch.Start();
    char file[MAX_PATH] = {};
    const std::string dir = tmp.Path();
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof(file);
    ofn.lpstrInitialDir = dir.c_str();
    ofn.lpstrFilter = "Video files\0*.avi;*.mp4\0All files\0*.*\0";
    ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_ALLOWMULTISELECT | OFN_ENABLESIZING;
    GetOpenFileNameA(&ofn);
    ASSERT_TRUE(watch.Seen);

    const TsGeneralData &edit = Section("EDIT");
    const COLORREF face = Rgb(edit.Color);
    const struct {
        const char *What;
        const FaceFacts &Facts;
    } boxes[] = {{"the file list", f.List},
                 {"the file-name edit", f.Name},
                 {"the file-type box", f.Type},
                 {"the folder box", f.Folder},
                 {"the folder box's list", f.FolderList}};
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.What);
        ASSERT_TRUE(b.Facts.Found);
        EXPECT_EQ(Hex(b.Facts.Face), Hex(face)) << "the face is not the skin's edit face";
        EXPECT_GE(b.Facts.Ink, 4.5) << "the text does not stand out from its face";
    }
    ASSERT_FALSE(f.Glyphs.empty());
    for (std::size_t i = 0; i < f.Glyphs.size(); ++i)
        EXPECT_GE(f.Glyphs[i], 3.0) << "the glyph of view button " << i << " is lost on its face";
}

// The open dialog's file list keeps the skin's face and bars as the user
// moves about: up one folder, into a folder typed in the name box, and into
// the details view (the dialog makes a new list each time).
TEST_P(DarkDialogs, TheOpenFileDialogsListKeepsTheSkinThroughEveryNavigation)
{
    // The tool bar's commands of the dialog: up one folder, the details view.
    constexpr WPARAM UpFolder = 0xA001, DetailsView = 0xA004;
    struct Step {
        const char *What;
        FaceFacts List;
        bool Wrapped = false;
        bool ReportView = false;
    };
    std::vector<Step> steps;
    DialogWatch watch;
    watch.DelayTicks = 6;
    watch.Check = [&](HWND Dlg) {
        auto look = [&](const char *What) {
            PumpFor(100);
            HWND list = Child(Dlg, WC_LISTVIEWA);
            Step s{What};
            if (list) {
                RedrawWindow(Dlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
                const RECT c = Client(list);
                s.List = ReadFace(list, RECT{c.right - 30, c.bottom - 20, c.right - 10, c.bottom - 6},
                                  RECT{c.right - 30, c.bottom - 20, c.right - 10, c.bottom - 6});
                s.Wrapped = GetBoolMsg(list, EK_ISSKINNED);
                s.ReportView = (GetWindowLongPtrA(list, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT;
            }
            steps.push_back(s);
            SaveWindowPng(Dlg, Picture((std::string("open_") + What).c_str()));
        };
        look("start");
        SendMessageA(Dlg, WM_COMMAND, UpFolder, 0);
        look("up");
        if (HWND edit = Child(GetDlgItem(Dlg, FileNameBox), "Edit")) {
            SetWindowTextA(edit, tmp.File("b").c_str());
            SendMessageA(Dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(Dlg, IDOK)));
        }
        look("typed");
        SendMessageA(Dlg, WM_COMMAND, DetailsView, 0);
        look("details");
    };
    watch.Start();
    char file[MAX_PATH] = {};
    const std::string dir = tmp.File("a");
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof(file);
    ofn.lpstrInitialDir = dir.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_ALLOWMULTISELECT | OFN_ENABLESIZING;
    GetOpenFileNameA(&ofn);
    ASSERT_TRUE(watch.Seen);
    ASSERT_EQ(steps.size(), 4u);
    const COLORREF face = Rgb(Section("EDIT").Color);
    for (const Step &s : steps) {
        SCOPED_TRACE(s.What);
        ASSERT_TRUE(s.List.Found) << "no file list";
        EXPECT_TRUE(s.Wrapped) << "the list has no skin wrapper";
        EXPECT_EQ(Hex(s.List.Face), Hex(face)) << "the list is not in the skin's edit face";
    }
    EXPECT_TRUE(steps.back().ReportView) << "the details view did not come";
}

TEST_P(DarkDialogs, TheFolderPickersTreeTakesTheEditFaceWithReadableText)
{
    TsPathDialog dialog{nullptr};
    dialog.Root = tmp.Path();
    dialog.Path = tmp.File("a");
    dialog.NoChangeDir = true;
    PathPickerDriver driver;
    driver.PressOk = false;
    FaceFacts tree;
    driver.Act = [&](TPathDialogForm *Form) {
        HWND wnd = Form->sShellTreeView1->Handle();
        RedrawWindow(Form->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The unselected sibling "b" against the empty area below the nodes.
        HTREEITEM item = TreeView_GetRoot(wnd);
        HTREEITEM selected = TreeView_GetSelection(wnd);
        for (HTREEITEM i = item; i; i = TreeView_GetNextVisible(wnd, i))
            if (i != selected)
                item = i;
        RECT label{};
        TreeView_GetItemRect(wnd, item, &label, TRUE);
        const RECT c = Client(wnd);
        tree = ReadFace(wnd, RECT{c.right - 30, c.bottom - 20, c.right - 10, c.bottom - 6}, label);
        SaveWindowPng(Form->Handle(), Picture("picker"));
    };
    EXPECT_FALSE(dialog.Execute());
    ASSERT_EQ(driver.Shown, 1);
    ASSERT_TRUE(tree.Found);
    EXPECT_EQ(Hex(tree.Face), Hex(Rgb(Section("EDIT").HotColor))) << "the tree is not in the skin's edit face";
    EXPECT_GE(tree.Ink, 4.5) << "the folder names do not stand out from the tree's face";
}

INSTANTIATE_TEST_SUITE_P(Skins, DarkDialogs, testing::ValuesIn(Skins),
                         [](const testing::TestParamInfo<SkinCase> &I) { return std::string(I.param.Name); });

// ---- Glyphs of foreign tool bars -------------------------------------------------------

TEST(ReadableGlyphPixel, TurnsOnlyLostPixelsOverADarkFace)
{
    const TsColor charcoal{0x2E, 0x31, 0x35, 0}, black{0, 0, 0, 0}, white{255, 255, 255, 0};
    const TsColor paper{0xF3, 0xF0, 0xEC, 0}, yellow{0xFF, 0xE0, 0x00, 0};
    const struct {
        const char *What;
        TsColor Glyph, Under, Expected;
    } cases[] = {
        {"black line over charcoal turns white", black, charcoal, white},
        {"dark blue over black turns light blue", {0, 0, 0x80, 0}, black, {0x7F, 0x7F, 0xFF, 0}},
        {"dark grey over charcoal turns light grey", {0x40, 0x40, 0x40, 0}, charcoal, {0xBF, 0xBF, 0xBF, 0}},
        {"white over charcoal stands out already", white, charcoal, white},
        {"yellow over black stands out already", yellow, black, yellow},
        {"black over a light face stays", black, paper, black},
        {"white over a light face stays (a light skin looks as before)", white, paper, white},
        {"black over a yellow hot face stays", black, yellow, black},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        const TsColor got = ReadableGlyphPixel(c.Glyph, c.Under);
        EXPECT_EQ(got.R, c.Expected.R);
        EXPECT_EQ(got.G, c.Expected.G);
        EXPECT_EQ(got.B, c.Expected.B);
    }
}

TEST(ReadableGlyphPixel, LeavesThePixelsTheGlyphDidNotChange)
{
    // A 4 x 1 strip over charcoal: the glyph drew black at x = 1 and 2 only;
    // x = 0 is the face and x = 3 lies outside the glyph's place.
    std::unique_ptr<TBitmap> bmp(CreateBmp24(4, 1)), under(CreateBmp24(3, 1));
    const COLORREF charcoal = RGB(0x2E, 0x31, 0x35);
    for (int x = 0; x < 4; ++x)
        SetPixel(bmp->Canvas()->Handle(), x, 0, x == 1 || x == 2 ? RGB(0, 0, 0) : charcoal);
    for (int x = 0; x < 3; ++x)
        SetPixel(under->Canvas()->Handle(), x, 0, x == 2 ? RGB(0, 0, 0) : charcoal);
    MakeGlyphReadable(bmp.get(), TRect(0, 0, 3, 1), under.get());
    HDC dc = bmp->Canvas()->Handle();
    EXPECT_EQ(GetPixel(dc, 0, 0), charcoal);
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 255, 255)) << "the glyph's pixel";
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 0)) << "a pixel equal to what lay under it is the face's";
    EXPECT_EQ(GetPixel(dc, 3, 0), charcoal) << "outside the glyph's place";
}

// ---- Items a foreign dialog draws itself ------------------------------------------------

TEST(RecolourWindowFace, MovesTheWindowColoursAndTheirShadesAndKeepsAnIconsColours)
{
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    const COLORREF face = RGB(0x1E, 0x21, 0x24), faceText = RGB(0xE4, 0xE6, 0xE8);
    const struct {
        const char *What;
        COLORREF Drawn, Expected;
    } cases[] = {
        {"the background", white, face},
        {"the text", black, faceText},
        {"a smoothed edge halfway", RGB(128, 128, 128), RGB(0x81, 0x83, 0x86)},
        {"a shade off the line by a rounding step", RGB(130, 126, 128), RGB(0x81, 0x83, 0x86)},
        {"an icon's yellow", RGB(255, 224, 0), RGB(255, 224, 0)},
        {"an icon's blue", RGB(40, 90, 200), RGB(40, 90, 200)},
    };
    std::unique_ptr<TBitmap> bmp(CreateBmp24(int(std::size(cases)), 1));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        SetPixel(bmp->Canvas()->Handle(), int(i), 0, cases[i].Drawn);
    RecolourWindowFace(bmp.get(), white, black, face, faceText);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].What);
        EXPECT_EQ(Hex(GetPixel(bmp->Canvas()->Handle(), int(i), 0)), Hex(cases[i].Expected));
    }
}
