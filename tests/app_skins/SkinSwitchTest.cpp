// The converter's own forms under its stored skins: a skin chosen at run time
// from the main form's window menu reaches every open window, and no pixel of
// the skins' key colour shows in any of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Aboutform.h"
#include "ConverterForms.h"
#include "ConverterWindows.h"
#include "Dialogs.h"
#include "Forms.h"
#include "GuiTest.h"
#include "TempFolder.h"
#include "Mainform.h"
#include "sDialogs.h"
#include "sComboBox.h"
#include "sSkinManager.h"

TEST(ProgramFolder, HoldsTheEncodingLibrarysLicenceThatTheAboutBoxNames)
{
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string folder(exe);
    folder.erase(folder.find_last_of("\\/") + 1);
    std::vector<std::string> lines;
    {
        HANDLE f = CreateFileA((folder + "LGPL-2.1.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE) << "no LGPL-2.1.txt beside " << exe;
        std::string text(4096, '\0');
        DWORD read = 0;
        ReadFile(f, text.data(), DWORD(text.size()), &read, nullptr);
        CloseHandle(f);
        text.resize(read);
        // Windows line ends throughout the part read, so any text viewer shows its lines.
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "bare line feed at byte " << at;
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            std::string line = text.substr(start, end - start);
            line.erase(0, line.find_first_not_of(' '));
            if (!line.empty())
                lines.push_back(line);
        }
    }
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "GNU LESSER GENERAL PUBLIC LICENSE");
    EXPECT_EQ(lines[1].rfind("Version 2.1,", 0), 0u) << lines[1];
}

// Ironstone (dark) after Glacier (light): every part of both windows changes;
// the about box then looks as one opened afresh under the new skin, and
// going back restores both windows as they were.
TEST_F(ConverterSkins, OpenWindowsFollowASkinChosenFromTheMainFormsWindowMenu)
{
    ASSERT_EQ(manager->SkinName(), "Glacier");
    ASSERT_GE(IndexOf("Ironstone"), 0);
    struct Part {
        const char *name;
        HWND top;
        RECT r;
    };
    const std::vector<Part> parts = {
        {"main form caption", main, CaptionStrip(main)},
        {"Add button", main, PlaceIn(main, MainForm->sButton1->Handle())},
        {"Start button", main, PlaceIn(main, MainForm->sButton4->Handle())},
        {"source list", main, PlaceIn(main, MainForm->sListView1->Handle())},
        {"profile box", main, PlaceIn(main, MainForm->sComboBox1->Handle())},
        {"output folder edit", main, PlaceIn(main, MainForm->sDirectoryEdit1->Handle())},
        {"about box caption", about, CaptionStrip(about)},
        {"about box OK button", about, PlaceIn(about, AboutForm->sButton1->Handle())},
    };
    Shot mainBefore = Capture(main), aboutBefore = Capture(about);
    Save(mainBefore, "app_skins_switch_main_Glacier");
    Save(aboutBefore, "app_skins_switch_about_Glacier");

    ChooseFromWindowMenu("Ironstone");
    Shot mainAfter = Capture(main), aboutAfter = Capture(about);
    Save(mainAfter, "app_skins_switch_main_Graphite");
    Save(aboutAfter, "app_skins_switch_about_Graphite");
    for (const Part &p : parts) {
        const bool isMain = p.top == main;
        EXPECT_GT(MeanDifference(isMain ? mainBefore : aboutBefore, isMain ? mainAfter : aboutAfter, p.r), 40.0)
            << p.name << " kept its look";
    }
    {
        auto *fresh = new TAboutForm(Application);
        fresh->AfterConstruction();
        fresh->Show();
        Settle();
        Shot opened = Capture(fresh->Handle());
        Save(opened, "app_skins_switch_about_Graphite_opened");
        EXPECT_LE(DifferingPixels(opened, aboutAfter), 0) << "the open about box differs from a new one";
        fresh->Hide();
        delete fresh;
        Settle();
    }

    ChooseFromWindowMenu("Glacier");
    Shot mainBack = Capture(main), aboutBack = Capture(about);
    Save(mainBack, "app_skins_switch_main_Glacier_again");
    EXPECT_LE(DifferingPixels(mainBefore, mainBack), 0);
    EXPECT_LE(DifferingPixels(aboutBefore, aboutBack), 0);
}

// A form shown puts its whole look on at its first frame paint, and the
// repaints the system asks for while it shows (activation, the size it
// tells again) then find nothing new to draw: what the first paint leaves
// on screen is what the form shows after everything, frame, menu bar and
// each control's face, is painted anew.
TEST_F(ConverterSkins, AShownFormsFirstPaintIsWhatAFullRepaintDraws)
{
    ASSERT_EQ(names.size(), 6u);
    for (const std::string &name : {names.front(), std::string("Ember")}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(UseSkin(name));
        MainForm->Hide();
        PumpUntilPainted();
        MainForm->Show();
        Settle();
        const Shot first = Capture(main);
        RepaintFully({main});
        const Shot full = Capture(main);
        Save(first, "app_skins_first_paint_" + name);
        Save(full, "app_skins_full_repaint_" + name);
        ASSERT_GT(first.W, 0);
        EXPECT_EQ(DifferingPixels(first, full), 0) << DifferingPlaces(first, full);
    }
}

// A size change puts the whole look of the new size on in one piece (the
// frame paint that comes before the form hears of its size draws nothing):
// what a program's size (smaller, clamped by the form's constraints, larger),
// a step of a border drag, a maximise, a restore and a restore from the
// minimised strip leave on screen is what a full repaint draws, with files in
// the list, in a light skin and a dark one.
TEST_F(ConverterSkins, ASizedFormShowsWhatAFullRepaintDraws)
{
    TempFolder videos("lumetra-sized");
    for (int i = 1; i <= 30; ++i) {
        const std::string file = videos.File("clip" + std::to_string(i) + ".avi");
        HANDLE f = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE) << file;
        CloseHandle(f);
    }
    MainForm->AddFolder(videos.Path());
    ASSERT_EQ(MainForm->sListView1->Items()->Count(), 30);
    MainForm->sListView1->Items()->Item(2)->SetSelected(true);
    for (const std::string name : {"Glacier", "Ironstone"}) {
        SCOPED_TRACE(name);
        MainFormAloneIn(name);
        RECT r{};
        GetWindowRect(main, &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        const auto size = [&](int W, int H) {
            SetWindowPos(main, nullptr, 0, 0, W, H, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        };
        const int minW = MainForm->Constraints()->MinWidth(), minH = MainForm->Constraints()->MinHeight();
        const struct {
            const char *what;
            std::function<void()> change;
        } changes[] = {
            {"smaller", [&] { size((w + minW) / 2, (h + minH) / 2); }},
            {"clamped", [&] { size(minW / 2, minH / 2); }},
            {"larger", [&] { size(w + 150, h + 110); }},
            {"dragged smaller",
             [&] {
                 SendMessageA(main, WM_ENTERSIZEMOVE, 0, 0);
                 RECT to{r.left, r.top, r.left + w + 70, r.top + h + 40};
                 SendMessageA(main, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&to));
                 size(to.right - to.left, to.bottom - to.top);
                 SendMessageA(main, WM_EXITSIZEMOVE, 0, 0);
             }},
            {"maximised", [&] { SendMessageA(main, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
            {"restored", [&] { SendMessageA(main, WM_SYSCOMMAND, SC_RESTORE, 0); }},
            {"restored from the strip",
             [&] {
                 SendMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
                 PumpUntilPainted();
                 SendMessageA(main, WM_SYSCOMMAND, SC_RESTORE, 0);
             }},
        };
        for (const auto &c : changes) {
            SCOPED_TRACE(c.what);
            c.change();
            PumpUntilPainted();
            const Shot sized = Capture(main);
            // (The form stays active: no settling time for an activation.)
            manager->RepaintForms();
            RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            PumpUntilPainted();
            const Shot full = Capture(main);
            std::string file = "app_skins_sized_" + name + "_" + c.what;
            std::replace(file.begin(), file.end(), ' ', '_');
            Save(sized, file);
            ASSERT_GT(sized.W, 0);
            EXPECT_EQ(DifferingPixels(sized, full), 0) << DifferingPlaces(sized, full);
        }
        size(w, h);
        PumpUntilPainted();
    }
}

// A main form made afresh gets its frame from the dialog hook when it is
// activated: its menu bar takes the skin's owner-drawn items together with
// the frame's shape, in one round of frame messages. What that first paint
// leaves on screen is what the form shows after its bar is laid out anew and
// everything is painted again.
TEST_F(ConverterSkins, ANewMainFormsFirstPaintIsWhatAFullRepaintDraws)
{
    FreeConverterForms();
    Application->CreateForm(MainForm);
    ASSERT_TRUE(ShowMainForm());
    ASSERT_TRUE(PumpUntilPainted());
    const Shot first = Capture(main);
    RECT client{};
    GetClientRect(main, &client);
    MENUITEMINFOA item{};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoA(GetMenu(main), 0, TRUE, &item));
    EXPECT_TRUE(item.fType & MFT_OWNERDRAW) << "the bar's items are not the skin's";

    DrawMenuBar(main);
    RepaintFully({main});
    const Shot full = Capture(main);
    Save(first, "app_skins_new_form_first_paint");
    Save(full, "app_skins_new_form_full_repaint");
    RECT after{};
    GetClientRect(main, &after);
    EXPECT_EQ(after.bottom, client.bottom) << "the bar was laid out for other items";
    ASSERT_GT(first.W, 0);
    EXPECT_EQ(DifferingPixels(first, full), 0) << DifferingPlaces(first, full);
}

// A skin change puts the new look on the open forms at once and paints only
// what the new window region uncovers: each form then shows what a full
// repaint of its frame and every window in it draws, in every skin.
TEST_F(ConverterSkins, ASkinSwitchShowsWhatAFullRepaintDraws)
{
    ASSERT_EQ(names.size(), 6u);
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(UseSkin(name));
        const Shot switched[] = {Capture(main), Capture(about)};
        RepaintFully({main, about});
        const Shot full[] = {Capture(main), Capture(about)};
        for (int i = 0; i < 2; ++i) {
            const std::string what = i == 0 ? "main" : "about";
            Save(switched[i], "app_skins_switched_" + name + "_" + what);
            ASSERT_GT(switched[i].W, 0) << what;
            EXPECT_EQ(DifferingPixels(switched[i], full[i]), 0) << what << DifferingPlaces(switched[i], full[i]);
        }
    }
}

// The key colour marks what a skin leaves transparent; none of it may reach
// the screen in the main form, a popup menu, the about box or a message box.
TEST_F(ConverterSkins, NoKeyColourReachesAWindowInAnySkin)
{
    ASSERT_EQ(names.size(), 6u);
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(UseSkin(name));
        Shot menu, box;
        CaptureModal("#32768", menu, [](HWND) { EndMenu(); }, [] {
            TPoint p = MainForm->sButton1->ClientToScreen(TPoint(10, 10));
            MainForm->addPopupMenu->Popup(p.X, p.Y);
        });
        CaptureModal("#32770", box, [](HWND Box) { PostMessageA(Box, WM_COMMAND, IDOK, 0); }, [] {
            sMessageDlg("The output folder cannot be reached.", mtWarning, TMsgDlgButtons{mbOK}, 0);
        });
        Settle();
        const std::pair<const char *, Shot> shots[] = {
            {"main", Capture(main)}, {"menu", std::move(menu)}, {"about", Capture(about)}, {"box", std::move(box)}};
        for (const auto &[what, shot] : shots) {
            Save(shot, "app_skins_" + name + "_" + what);
            ASSERT_GT(shot.W, 0) << what << " was not captured";
            POINT at{};
            EXPECT_EQ(KeyPixels(shot, at), 0) << what << ", first at " << at.x << "," << at.y;
        }
    }
}

// The profile box's list, dropped down, takes the skin's face (glaring white
// in a dark skin before) and shows every profile name whole, however narrow
// the box on the form.
TEST_F(ConverterSkins, TheDroppedProfileListTakesTheSkinAndShowsEveryNameWhole)
{
    TsComboBox *box = MainForm->sComboBox1;
    ASSERT_NE(box, nullptr);
    ASSERT_GE(box->Items()->IndexOf("Apple iPod or iPhone 480x320 mp4"), 0);
    for (const char *name : {"Ironstone", "Beacon", "Porcelain"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(UseSkin(name));
        const int boxWidth = box->Width();
        box->SetDroppedDown(true);
        ASSERT_TRUE(PumpUntil([&] { return box->ListHandle() && IsWindowVisible(box->ListHandle()); }, 2000));
        const HWND list = box->ListHandle();
        RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        PumpFor(50);
        const Shot shot = Capture(list);
        Save(shot, std::string("app_skins_dropped_") + name);
        RECT client{};
        GetClientRect(list, &client);
        POINT origin{0, 0};
        ClientToScreen(list, &origin);
        RECT window{};
        GetWindowRect(list, &window);
        const int dx = origin.x - window.left, dy = origin.y - window.top;
        // Every name fits the list's client area.
        HDC dc = GetDC(list);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
        for (int i = 0; i < box->Items()->Count(); ++i) {
            const String text = box->Items()->Strings(i);
            SIZE size{};
            GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
            EXPECT_LT(size.cx, client.right) << text << " is cut off";
        }
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        EXPECT_EQ(box->Width(), boxWidth) << "the box keeps its width";
        // A row that is not selected, right of its text: the skin's face.
        const int itemHeight = int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
        const int row = box->ItemIndex() == 0 ? 1 : 0;
        const int x = dx + client.right - 6, y = dy + row * itemHeight + itemHeight / 2;
        const TColor face = ColorToRGB(TColor(manager->GeneralData[std::size_t(manager->GetSkinIndex("EDIT"))].Color));
        const std::uint8_t *p = shot.At(x, y);
        EXPECT_EQ(RGB(p[0], p[1], p[2]), COLORREF(face)) << "the list is not in the skin's face";
        box->SetDroppedDown(false);
        PumpFor(50);
    }
}
