// sConst: the library's shared globals and their start-up values.
#include "sConst.h"
#include <windows.h>
#include <shellapi.h>
#include "ImgList.h"

// Holds the start-up values of the library's shared flags and objects, and makes the two shell
// icon lists on demand, where a repeated call to InitShellImageLists makes only a list that is
// nil.
TekAnimatEvents GlobalAnimateEvents{aeMouseEnter, aeMouseLeave, aeMouseDown, aeMouseUp};
// Read once at start-up; a later change of the system's metrics is not followed here.
int ekScrollBtnLength = GetSystemMetrics(SM_CXHSCROLL);
bool ShowHintStored = false;
bool AppShowHint = false;
bool FadingForbidden = false;
bool StdTransparency = false;
bool MouseForbidden = false;
bool DrawSkinnedMDIWall = true;
bool DrawSkinnedMDIScrolls = true;
TCacheInfo EmptyCI{nullptr, -99, -99, false};
TControl *TempControl = nullptr;
TImageList *LargeShellImages = nullptr;
TImageList *SmallShellImages = nullptr;
TForm *ekMagnForm = nullptr;
TsColor sFuchsia{0xFF, 0x00, 0xFF, 0x00};
TsDisabledKind ekGlobalDisabledKind;

namespace {

TImageList *SharedShellList(UINT Flags, const char *Name)
{
    SHFILEINFOA info;
    ZeroMemory(&info, sizeof(info));
    auto list = new TImageList(nullptr);
    // The handle set next belongs to the system, and sharing keeps this list from destroying it
    // when it is freed.
    list->SetShareImages(true);
    list->SetHandle(reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoA("", 0, &info, sizeof(info), Flags)));
    list->SetName(Name);
    return list;
}

// Frees the two shell lists when the program ends.
struct ShellListsLifetime {
    ~ShellListsLifetime()
    {
        FreeAndNil(LargeShellImages);
        FreeAndNil(SmallShellImages);
    }
} shellListsLifetime;

} // namespace

void InitShellImageLists(bool, bool)
{
    if (!LargeShellImages)
        LargeShellImages = SharedShellList(SHGFI_SYSICONINDEX | SHGFI_SHELLICONSIZE, "sShellLargeImages");
    if (!SmallShellImages)
        SmallShellImages = SharedShellList(SHGFI_SYSICONINDEX | SHGFI_SMALLICON, "sShellSmallImages");
}
