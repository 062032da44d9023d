// Jpeg: the JPEG decoder behind TJPEGImage (stb_image), configured once for
// the unit: only its JPEG reader, from memory only, its memory from the
// decoder's own store (Jpeg_Decoder.cpp).
#pragma once
#include <cstddef>

void *JpegDecoderAlloc(std::size_t Size);
void *JpegDecoderRealloc(void *Block, std::size_t Size);
void JpegDecoderFree(void *Block);

#define STBI_MALLOC(sz) JpegDecoderAlloc(sz)
#define STBI_REALLOC(p, newsz) JpegDecoderRealloc(p, newsz)
#define STBI_FREE(p) JpegDecoderFree(p)
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 32768
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wshift-negative-value"
#include <stb_image.h>
#pragma GCC diagnostic pop
