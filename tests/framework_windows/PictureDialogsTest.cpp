// The picture open and save dialogs: the filter of the pictures the
// framework reads, the chosen file, and the preview beside the platform's
// controls, driven through the file dialog's seam (a stand-in that lays the
// dialog's added controls out as the platform does and selects files), and
// once in the platform's own dialog.
#include <windows.h>
#include <gtest/gtest.h>
#include <commctrl.h>
#include <cstring>
#include <memory>
#include <vector>
#include "DialogWatch.h"
#include "ExtDlgs.h"
#include "GuiTest.h"
#include "ScopedValue.h"
#include "SysUtils.h"
#include "TempFolder.h"
#include "TypInfo.h"

namespace {

// The filter of a dialog description, pieces joined by "|".
String FilterOf(const OPENFILENAMEA *Ofn)
{
    String filter;
    // The filter is a run of null-ended strings closed by an empty one, so each step jumps over a
    // piece and its terminator, and the empty piece ends the loop. "Bitmaps\0*.bmp\0\0" becomes
    // "Bitmaps|*.bmp"; a null filter gives "".
    for (const char *p = Ofn->lpstrFilter; p && *p; p += std::strlen(p) + 1)
        filter += (filter.empty() ? "" : "|") + String(p);
    return filter;
}

// Writes File into the caller's buffer as the chosen file. A longer name is cut to nMaxFile - 2
// characters, which leaves room for the two terminators that end a list of files. nMaxFile must be
// at least 2, since the subtraction is unsigned.
void Answer(OPENFILENAMEA *Ofn, const String &File)
{
    const size_t n = std::min<size_t>(File.size(), Ofn->nMaxFile - 2);
    std::memcpy(Ofn->lpstrFile, File.data(), n);
    Ofn->lpstrFile[n] = Ofn->lpstrFile[n + 1] = '\0';
}

// Each hook stands in for the platform's call: it notes what Execute put into the description,
// then answers with a file and TRUE, so no window opens and FileName must come from the buffer.
TEST(PictureDialogsTest, TheDialogsOfferThePicturesTheFrameworkReadsAndAnswerTheChosenFile)
{
    EXPECT_EQ(GraphicFilter(), "All (*.bmp;*.dib;*.ico;*.jpg;*.jpeg;*.jpe;*.jfif)|*.bmp;*.dib;*.ico;*.jpg;*.jpeg;*.jpe;*.jfif"
                               "|Bitmaps (*.bmp;*.dib)|*.bmp;*.dib|Icons (*.ico)|*.ico"
                               "|JPEG images (*.jpg;*.jpeg;*.jpe;*.jfif)|*.jpg;*.jpeg;*.jpe;*.jfif");
    String openFilter, saveFilter;
    DWORD openFlags = 0;
    int opens = 0, saves = 0;
    // The description is only looked at during the call; the filter and flags are copied out for
    // the checks that follow Execute.
    TScopedValue<TGetFileNameHook> open(GetOpenFileNameHook, [&](OPENFILENAMEA *Ofn) {
        ++opens;
        openFilter = FilterOf(Ofn);
        openFlags = Ofn->Flags;
        EXPECT_NE(Ofn->lpfnHook, nullptr);
        // With OFN_ENABLETEMPLATEHANDLE this field carries the memory of a dialog template rather
        // than a module, so null would mean there are no added controls.
        EXPECT_NE(Ofn->hInstance, nullptr);
        Answer(Ofn, "C:\\pictures\\sunset.jpg");
        return TRUE;
    });
    TScopedValue<TGetFileNameHook> save(GetSaveFileNameHook, [&](OPENFILENAMEA *Ofn) {
        ++saves;
        saveFilter = FilterOf(Ofn);
        Answer(Ofn, "C:\\pictures\\copy.bmp");
        return TRUE;
    });
    TOpenPictureDialog openDialog(nullptr);
    EXPECT_EQ(openDialog.Filter(), GraphicFilter());
    // The default filter need not be written to a form description; one that was set, as on the
    // save dialog below, must be.
    EXPECT_FALSE(openDialog.IsFilterStored());
    ASSERT_TRUE(openDialog.Execute());
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(openFilter, GraphicFilter());
    EXPECT_TRUE(openFlags & OFN_EXPLORER);
    EXPECT_TRUE(openFlags & OFN_ENABLEHOOK);
    EXPECT_TRUE(openFlags & OFN_ENABLETEMPLATEHANDLE);
    EXPECT_TRUE(openFlags & OFN_NOCHANGEDIR);
    EXPECT_EQ(openDialog.FileName(), "C:\\pictures\\sunset.jpg");

    TSavePictureDialog saveDialog(nullptr);
    saveDialog.SetFilter("Bitmaps|*.bmp");
    EXPECT_TRUE(saveDialog.IsFilterStored());
    ASSERT_TRUE(saveDialog.Execute());
    EXPECT_EQ(saves, 1);
    // Still one: saving went through the save hook and left the open hook alone.
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(saveFilter, "Bitmaps|*.bmp");
    EXPECT_EQ(saveDialog.FileName(), "C:\\pictures\\copy.bmp");
    // Both are components a form description can name.
    EXPECT_NE(GetClass("TOpenPictureDialog"), nullptr);
    EXPECT_NE(GetClass("TSavePictureDialog"), nullptr);
}

// The platform's file dialog as the stand-in plays it: a window that names
// the selected file (CDM_GETFILEPATH) and holds the dialog's added controls.
struct FakeFileWindow {
    // Static because the window procedure has no object to reach; a test sets it before it sends
    // the notice that makes the dialog ask for the path.
    static inline String selected;
    static LRESULT CALLBACK Proc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
    {
        // WParam is the buffer's size and LParam the buffer. The path is copied only when its
        // terminator fits too, and the size needed is returned either way: a path of 8 characters
        // needs WParam of 9 or more and returns 9.
        if (Msg == CDM_GETFILEPATH) {
            if (LParam && WParam > selected.size()) {
                std::memcpy(reinterpret_cast<char *>(LParam), selected.c_str(), selected.size() + 1);
            }
            return static_cast<LRESULT>(selected.size() + 1);
        }
        return DefWindowProcA(Wnd, Msg, WParam, LParam);
    }
    static const char *Class()
    {
        // The static's initialiser registers the class on the first call only, as a second
        // registration of the same name would fail. If it fails, the null name makes the window's
        // creation fail and the hook answers FALSE.
        static const bool registered = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = &Proc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            wc.lpszClassName = "LumetraFakeFileDialog";
            return RegisterClassA(&wc) != 0;
        }();
        return registered ? "LumetraFakeFileDialog" : nullptr;
    }
};

// Sends a notice to the added child dialog as the platform does, with the file dialog, its parent,
// as the sender. SendMessage returns after the notice is handled, so n may live on the stack and
// callers can look at the result at once.
void Notify(HWND Dialog, UINT Code)
{
    OFNOTIFYA n{};
    n.hdr.hwndFrom = GetParent(Dialog);
    n.hdr.code = Code;
    SendMessageA(Dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

TEST(PictureDialogsTest, ThePreviewBesideTheDialogShowsTheSelectedPictureAndItsSize)
{
    TempFolder folder("picture-dialog");
    const String picture = folder.File("red.bmp");
    {
        TBitmap red(40, 20);
        red.Canvas()->Brush()->SetColor(clRed);
        red.Canvas()->FillRect(TRect(0, 0, 40, 20));
        red.SaveToFile(picture);
    }
    // An empty file that exists but holds no picture; the handle is closed straight away because
    // only the file is needed.
    const String text = folder.File("notes.txt");
    if (HANDLE h = CreateFileA(text.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        h != INVALID_HANDLE_VALUE)
        CloseHandle(h);

    TOpenPictureDialog dialog(nullptr);
    struct TSeen {
        String description;
        COLORREF inside = 0, outside = 0;
    } withPicture, withText;
    int changes = 0;
    struct TCounter {
        int *changes;
        void Changed(TObject *) { ++*changes; }
    } counter{&changes};
    dialog.OnSelectionChange = TNotifyEvent(&counter, &TCounter::Changed);
    bool placed = false;
    TScopedValue<TGetFileNameHook> seam(GetOpenFileNameHook, [&](OPENFILENAMEA *Ofn) {
        // The frame must be visible itself: IsWindowVisible on the preview also asks about every
        // window above it.
        HWND frame = CreateWindowExA(0, FakeFileWindow::Class(), "Open", WS_POPUP | WS_VISIBLE, 50, 50, 700, 400,
                                     nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (!frame)
            return FALSE;
        // Builds the added controls as the platform would: the template comes from hInstance, the
        // hook is the dialog procedure, and the description arrives as the parameter of
        // WM_INITDIALOG.
        HWND added = CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                                static_cast<LPCDLGTEMPLATEA>(static_cast<void *>(Ofn->hInstance)),
                                                frame, reinterpret_cast<DLGPROC>(Ofn->lpfnHook),
                                                reinterpret_cast<LPARAM>(Ofn));
        if (added) {
            // Tells the dialog that the platform's controls are in place; the preview's parent and
            // visibility are checked only after it.
            Notify(added, CDN_INITDONE);
            TPicturePreview *preview = dialog.Preview();
            placed = preview->HandleAllocated() && GetParent(preview->WindowHandle()) == added &&
                     IsWindowVisible(preview->WindowHandle());
            // The path is set before the notice, because handling the notice may ask for it. The
            // preview is then painted before its pixels are read, and all results are copied into
            // Seen, as the windows are gone by the time of the checks.
            auto look = [&](const String &File, TSeen &Seen) {
                FakeFileWindow::selected = File;
                Notify(added, CDN_SELCHANGE);
                UpdateWindow(preview->WindowHandle());
                PumpFor(20);
                const TRect r = preview->PictureRect(preview->ClientWidth(), preview->ClientHeight());
                Seen.description = preview->Description();
                // The centre of the picture's rectangle lies in the picture, while pixel (1, 1)
                // lies in the margin around it. For the text file only the outside pixel is
                // checked.
                Seen.inside = ClientPixel(preview->WindowHandle(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
                Seen.outside = ClientPixel(preview->WindowHandle(), 1, 1);
            };
            look(picture, withPicture);
            look(text, withText);
            // The windows go while Execute is still running, as they do when a real dialog closes,
            // so the preview must let go of its handle by itself.
            DestroyWindow(added);
        }
        DestroyWindow(frame);
        Answer(Ofn, picture);
        return TRUE;
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(placed);
    // One change for each look; CDN_INITDONE does not count as one.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(withPicture.description, "40 x 20");
    EXPECT_EQ(withPicture.inside, RGB(255, 0, 0));
    EXPECT_EQ(withPicture.outside, static_cast<COLORREF>(ColorToRGB(clWindow)));
    EXPECT_EQ(withText.description, "(None)");
    EXPECT_EQ(withText.outside, static_cast<COLORREF>(ColorToRGB(clWindow)));
    // The preview's window went with the dialog.
    EXPECT_FALSE(dialog.Preview()->HandleAllocated());
    EXPECT_EQ(dialog.FileName(), picture);
}

// A picture larger than the preview is fitted into it, its proportions kept.
TEST(PictureDialogsTest, APictureLargerThanThePreviewIsFittedIntoIt)
{
    TPicturePreview preview(nullptr);
    // No graphic is set yet, so there is nothing to place.
    EXPECT_TRUE(preview.PictureRect(100, 100).IsEmpty());
    std::unique_ptr<TBitmap> wide(new TBitmap(400, 100));
    preview.Picture()->SetGraphic(wide.get());
    // A width of 104 less a margin of 2 on each side leaves 100, a quarter of the picture's 400,
    // so its height of 100 becomes 25.
    const TRect r = preview.PictureRect(104, 122);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 25);
    EXPECT_EQ(r.Left, 2);
    // There is room to spare here, and the picture keeps its own size: it is shrunk to fit but
    // never enlarged.
    const TRect small = preview.PictureRect(1000, 1000);
    EXPECT_EQ(small.Width(), 400);
    EXPECT_EQ(small.Height(), 100);
    // A width of 3 is less than the two margins together, which leaves no room for a picture.
    EXPECT_TRUE(preview.PictureRect(3, 3).IsEmpty());
}

// Called for each window below the dialog, at any depth. FALSE ends the search at the first match;
// without a match the caller's null stays in Out.
BOOL CALLBACK FindPreview(HWND Wnd, LPARAM Out)
{
    char cls[64] = {};
    GetClassNameA(Wnd, cls, sizeof(cls));
    if (std::strcmp(cls, "TPicturePreview") == 0) {
        *reinterpret_cast<HWND *>(Out) = Wnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindListView(HWND Wnd, LPARAM Out)
{
    char cls[64] = {};
    GetClassNameA(Wnd, cls, sizeof(cls));
    if (std::strcmp(cls, "SysListView32") == 0) {
        *reinterpret_cast<HWND *>(Out) = Wnd;
        return FALSE;
    }
    return TRUE;
}

// Execute blocks while the platform's dialog is open, so the checks run from the watch, which must
// be started first. The flags begin as false, so a check that never ran fails the test.
TEST(PictureDialogsTest, ThePlatformsDialogShowsThePreviewBesideItsFileList)
{
    TempFolder folder("picture-dialog-real");
    TOpenPictureDialog dialog(nullptr);
    dialog.SetInitialDir(folder.Path());
    bool seen = false, rightOfList = false;
    DialogWatch watch;
    watch.Check = [&](HWND Dialog) {
        HWND preview = nullptr, list = nullptr;
        EnumChildWindows(Dialog, &FindPreview, reinterpret_cast<LPARAM>(&preview));
        EnumChildWindows(Dialog, &FindListView, reinterpret_cast<LPARAM>(&list));
        seen = preview && IsWindowVisible(preview);
        RECT p{}, l{};
        // Both rectangles are in screen coordinates, so they compare directly even if the two
        // windows have different parents. The preview must also have a size, as an empty one could
        // pass for being beside the list.
        if (preview && list && GetWindowRect(preview, &p) && GetWindowRect(list, &l))
            rightOfList = p.left >= l.right && p.right > p.left && p.bottom > p.top;
    };
    watch.Start();
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(watch.Seen);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(rightOfList);
    EXPECT_FALSE(dialog.Preview()->HandleAllocated());
}


// A row of the dialog's file list whose text holds Name; -1 when none does.
int RowNamed(HWND List, const char *Name)
{
    const int n = int(SendMessageA(List, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[MAX_PATH] = {};
        LVITEMA item{};
        // The zeroed item asks for the first column. The buffer's address is good for the list
        // because the dialog runs in this process.
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        SendMessageA(List, LVM_GETITEMTEXTA, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        // A part of the text is enough, so "red" finds the row whether or not the shell shows file
        // extensions.
        if (std::strstr(text, Name))
            return i;
    }
    return -1;
}

// Selects the row alone (none for -1), as a click on it (or beside the rows) does.
void SelectRow(HWND List, int Row)
{
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    // Row -1 means every row, and a zero state under the mask clears both bits. Without this, a
    // row selected before could stay selected beside the new one.
    SendMessageA(List, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&item));
    if (Row >= 0) {
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(List, LVM_SETITEMSTATE, WPARAM(Row), reinterpret_cast<LPARAM>(&item));
    }
    // Lets the dialog handle the change and tell the preview before the caller looks.
    PumpFor(60);
}

// The preview follows the selection of the platform's dialog: a picture
// selected shows; a folder selected, a folder opened (whose file name box
// still names the picture chosen before) and a click beside the rows that
// leaves nothing selected show nothing.
TEST(PictureDialogsTest, ThePreviewFollowsThePlatformDialogsSelection)
{
    TempFolder folder("picture-dialog-follow");
    const String sub = folder.File("holiday");
    ASSERT_TRUE(CreateDirectoryA(sub.c_str(), nullptr));
    // The widths differ, so the description tells which picture is shown: "40 x 20" or "30 x 20".
    for (const auto &[file, w] : {std::pair<String, int>{folder.File("red.bmp"), 40}, {sub + "\\blue.bmp", 30}}) {
        TBitmap picture(w, 20);
        picture.Canvas()->Brush()->SetColor(clRed);
        picture.Canvas()->FillRect(TRect(0, 0, w, 20));
        picture.SaveToFile(file);
    }
    TOpenPictureDialog dialog(nullptr);
    dialog.SetInitialDir(folder.Path());
    std::vector<std::pair<String, String>> seen; // what was done, what the preview showed
    DialogWatch watch;
    watch.Check = [&](HWND Dialog) {
        // Looked up anew for each use, since opening a folder may replace the list's window.
        auto list = [&] {
            HWND l = nullptr;
            EnumChildWindows(Dialog, &FindListView, reinterpret_cast<LPARAM>(&l));
            return l;
        };
        // Noted while the dialog is open, because the preview's state at each step is what counts.
        auto look = [&](const char *Done) { seen.emplace_back(Done, dialog.Preview()->Description()); };
        SelectRow(list(), RowNamed(list(), "red"));
        look("the picture selected");
        SelectRow(list(), -1);
        look("nothing selected");
        // Selects the picture again so that it is the last file chosen before the folder;
        // otherwise the steps below would not show that its name is ignored.
        SelectRow(list(), RowNamed(list(), "red"));
        SelectRow(list(), RowNamed(list(), "holiday"));
        look("the folder selected");
        // With a folder selected, OK opens the folder and leaves the dialog up; the longer wait
        // gives the new list time to fill.
        SendMessageA(Dialog, WM_COMMAND, IDOK, 0);
        PumpFor(100);
        look("the folder opened");
        SelectRow(list(), RowNamed(list(), "blue"));
        look("the folder's picture selected");
    };
    watch.Start();
    EXPECT_FALSE(dialog.Execute());
    ASSERT_TRUE(watch.Seen);
    const std::vector<std::pair<String, String>> expected = {{"the picture selected", "40 x 20"},
                                                             {"nothing selected", "(None)"},
                                                             {"the folder selected", "(None)"},
                                                             {"the folder opened", "(None)"},
                                                             {"the folder's picture selected", "30 x 20"}};
    // Comparing the whole list checks the order and number of the steps as well as what each one
    // showed.
    EXPECT_EQ(seen, expected);
}

} // namespace
