// Jpeg: the decoder's implementation, in a file of its own because it is
// compiled with -fwrapv (see CMakeLists.txt). Damaged entropy data makes the
// decoder's integer arithmetic (DC predictions, dequantisation) run past the
// int range; with wrapping arithmetic that only spoils pixels of a picture
// that is damaged anyway, where otherwise it would be undefined behaviour.
// Everything else the decoder trusts is checked before it runs (Jpeg.cpp).
#define STB_IMAGE_IMPLEMENTATION
#include "Jpeg_Decoder.h"
