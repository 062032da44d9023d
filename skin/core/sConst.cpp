// sConst: the library's shared globals and their start-up values.
#include "sConst.h"
#include <windows.h>

TekAnimatEvents GlobalAnimateEvents{aeMouseEnter, aeMouseLeave, aeMouseDown, aeMouseUp};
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
