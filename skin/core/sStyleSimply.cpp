#include "sStyleSimply.h"
#include "IniFiles.h"
#include "sSkinManager.h"

bool aSkinChanging = false;
bool aSkinRemoving = false;
String GlobalSectionName;

TsSkinData::~TsSkinData()
{
    // The options of a skin whose load was cut short die with the skin data.
    FreeAndNil(SkinFile);
}
