// sStyleSimply: the application-wide state of the skin library that every
// unit shares, and the record of the loaded skin's global data.
#pragma once
#include "Graphics.h"
#include "System.h"
#include "sConst.h"

// True while a skin loads (set and cleared by the skin manager).
extern bool aSkinChanging;
// True while the skin manager removes a skin.
extern bool aSkinRemoving;
// The section named by the last "section changed" notice.
extern String GlobalSectionName;

// Global data of the loaded skin, part of the skin its manager owns, filled
// from the GLOBALINFO section of the skin's options.
struct TsSkinData {
    // Folder of the skin's files, with a trailing backslash; empty for a stored skin.
    String SkinPath;
    // The skin's data are complete and may be read.
    bool Active = false;
    double Version = 0;
    String Author;
    String Description;
    // SHADOW1COLOR, SHADOW1OFFSET, SHADOW1BLUR, SHADOW1TRANSPARENCY.
    TsShadowData Shadow1;
    TColor BorderColor = 0;
    // Spacing of the title-bar buttons.
    int BISpacing = 0;
};
