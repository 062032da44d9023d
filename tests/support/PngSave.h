// Saves what a test painted as a PNG file under the build folder's
// test-output/, so a person can look at it. Failures to save are reported on
// stderr and never fail the test.
#pragma once
#include <windows.h>
#include <string>

class TBitmap;

// Writes test-output/<name>.png; returns the full path ("" when it failed).
std::string SaveBitmapPng(TBitmap *Bitmap, const std::string &Name);
// The pixels of a window (as GetWindowDC shows them, frame included).
std::string SaveWindowPng(HWND Window, const std::string &Name);
// The folder the pictures go to (made on first use).
std::string TestOutputDir();
