// Buttons: what the button controls share: where a glyph sits beside the
// caption.
#pragma once

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
