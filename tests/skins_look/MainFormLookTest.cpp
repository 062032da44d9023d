// The converter's windows as a user sees them in each stored skin: the main
// form with a few files in its list and the about box, switched from skin to
// skin on the running form. Each picture is saved under the build folder;
// the key colour of the skin images (magenta) must not reach the screen.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Aboutform.h"
#include "BuildFiles.h"
#include "Convert.h"
#include "ConverterForms.h"
#include "Forms.h"
#include "GuiTest.h"
#include "Mainform.h"
#include "PngSave.h"
#include "ShippedSkins.h"
#include "ekDials.h" // the program installs the dialog hook with it
#include "sMessages.h"
#include "sSkinManager.h"
#include "sVclUtils.h"

namespace {

std::string SkinsDir() { return WinePath(LUMETRA_SKINS_DIR); }

// The magenta pixels of a window as its window DC shows it, frame included.
int KeyColouredPixels(HWND Wnd)
{
    RECT r = {};
    GetWindowRect(Wnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC wdc = GetWindowDC(Wnd);
    HDC mem = CreateCompatibleDC(wdc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP bmp = CreateDIBSection(wdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, wdc, 0, 0, SRCCOPY);
    GdiFlush();
    int keyed = 0;
    const auto *p = static_cast<const unsigned *>(bits);
    for (int i = 0; i < w * h; ++i)
        keyed += (p[i] & 0xFFFFFF) == 0xFF00FF;
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(Wnd, wdc);
    return keyed;
}

void Repaint(HWND Wnd)
{
    RedrawWindow(Wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(30);
}

class MainFormLook : public testing::Test {
protected:
    void SetUp() override
    {
        ProgramInstance = GetModuleHandleA(nullptr);
        MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
        MainForm = new TMainForm(Application);
        MainForm->AfterConstruction();
        AboutForm = new TAboutForm(Application);
        AboutForm->AfterConstruction();
        // Shown without storing anything: the folder edit's handler would
        // write the setting.
        MainForm->sDirectoryEdit1->OnChange = TNotifyEvent();
        MainForm->sDirectoryEdit1->SetText("C:\\Videos\\Converted");
        for (const char *file : {"C:\\Videos\\holiday.avi - 100", "C:\\Videos\\lecture-2.mp4 - 64",
                                 "C:\\Videos\\concert.mkv"})
            MainForm->sListView1->AddItem(file, nullptr);
        MainForm->Show();
        ActivateWindow(MainForm->Handle());
        PumpFor(50);
        // As in the program, the dialog hook gives the form its frame.
        ASSERT_TRUE(GetBoolMsg(MainForm->Handle(), EK_ISSKINNED));
    }
    void TearDown() override
    {
        FreeConverterForms(30);
    }
};

} // namespace

TEST_F(MainFormLook, EachStoredSkinOnTheRunningForm)
{
    TsSkinManager *m = MainForm->sSkinManager1;
    ASSERT_TRUE(m);
    const auto names = ShippedSkins(SkinsDir());
    ASSERT_EQ(names.size(), 6u);
    MainForm->sListView1->Items()->Item(1)->SetSelected(true);
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        m->SetSkinName(name);
        ASSERT_EQ(m->SkinName(), name);
        ASSERT_TRUE(m->SkinData->Active);
        ActivateWindow(MainForm->Handle());
        Repaint(MainForm->Handle());
        SaveWindowPng(MainForm->Handle(), "skins-look-main-" + name);
        EXPECT_EQ(KeyColouredPixels(MainForm->Handle()), 0) << "main form";

        MainForm->About1Click(nullptr);
        PumpFor(50);
        HWND about = AboutForm->WindowHandle();
        ASSERT_TRUE(about);
        ActivateWindow(about);
        Repaint(about);
        SaveWindowPng(about, "skins-look-about-" + name);
        EXPECT_EQ(KeyColouredPixels(about), 0) << "about box";
        AboutForm->Hide();
        PumpFor(20);
    }
}
