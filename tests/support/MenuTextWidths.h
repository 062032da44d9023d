// How wide a caption is written in the menu font, plain and bold: what a
// Default item's slot must grow by over a plain item's.
#pragma once
#include <gtest/gtest.h>
#include "Graphics.h"
#include "sSkinMenus.h"

struct TMenuTextWidths {
    int Plain = 0;
    int Bold = 0;
};

inline TMenuTextWidths MenuTextWidths(const char *Caption)
{
    TBitmap probe(1, 1);
    SetMenuFont(probe.Canvas(), nullptr, false);
    TMenuTextWidths widths;
    widths.Plain = probe.Canvas()->TextWidth(Caption);
    probe.Canvas()->Font()->SetStyle(TFontStyles{fsBold});
    widths.Bold = probe.Canvas()->TextWidth(Caption);
    EXPECT_GT(widths.Bold, widths.Plain) << "the bold caption is no wider";
    return widths;
}
