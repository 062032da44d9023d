// ekUtils: the library's small helpers. Numbers and conversions, rectangles,
// message and cache records, words and strings, ini text held in string lists;
// colour values and the gradient descriptions of skin sections; then paths,
// folders and files, the program's own path and icons, short message boxes,
// published properties by name and a few questions about the running system.
// All are free functions without state.
//
// The colour and gradient routines are implemented in ekUtils_Colours.cpp.
#pragma once
#include <emmintrin.h>
#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <vector>
#include "Dialogs.h"
#include "Messages.h"
#include "SysUtils.h"
#include "Types.h"
#include "sConst.h"

class TIcon;
class TStrings;

// A set of 8-bit characters: the delimiters of the word routines. Built from a
// text of its members ("-", " ,;") or a list of characters.
class TekCharSet {
public:
    TekCharSet() = default;
    TekCharSet(const char *Chars) { AddAll(Chars ? String(Chars) : String()); }
    TekCharSet(const String &Chars) { AddAll(Chars); }
    TekCharSet(std::initializer_list<char> Chars)
    {
        for (char c : Chars)
            bits_.set(static_cast<unsigned char>(c));
    }
    bool Contains(char C) const { return bits_.test(static_cast<unsigned char>(C)); }
    TekCharSet &Include(char C)
    {
        bits_.set(static_cast<unsigned char>(C));
        return *this;
    }

private:
    void AddAll(const String &Chars)
    {
        for (char c : Chars)
            bits_.set(static_cast<unsigned char>(c));
    }
    std::bitset<256> bits_;
};

// ---- Numbers and conversions ----------------------------------------------

// Min when Value < Min, else Max when Value >= Max, else Value.
int LimitIt(int Value, int Min, int Max);
int CheckLimits(int Value, int Min, int Max);
// 0 for negative values, 255 above 254.
std::uint8_t IntToByte(int Value);
int Maxi(int A, int B);
int Mini(int A, int B);
bool Between(int Value, int Min, int Max);
String iff(bool Condition, const String &A, const String &B);
int iffi(bool Condition, int A, int B);
TObject *iffo(bool Condition, TObject *A, TObject *B);
void Changei(int &A, int &B);
// Combined transparency of two layers in percent.
int SumTrans(int T1, int T2);
// The cents of a value: its fractional part times 100, rounded.
std::int64_t GetCents(long double Value);
// Rounded to the cent; a tiny bias keeps x.xx5 from rounding down to the even cent.
double CurRound(double Value);
// S trimmed, commas read as the decimal point; 0 when S holds no number.
long double StringToFloat(const String &S);
// Whether S is a number in the user's format; Value receives it.
bool IsValidFloat(const String &S, long double &Value);
// The numeric text S with the user's thousands separator put into its integer part.
String FormatFloatStr(const String &S, bool Thousands);
namespace ekUtils {
// Hexadecimal text with an optional trailing "H"; 0 for anything else.
std::int64_t HexToInt(const String &S);
String BoolToStr(bool Value);
} // namespace ekUtils

// ---- Rectangles and points ------------------------------------------------

int WidthOf(const TRect &R);
int HeightOf(const TRect &R);
// R2 is not empty and overlaps R1.
bool RectIsVisible(const TRect &R1, const TRect &R2);
// Both corners of Small lie in Big, Big's right and bottom edges included.
bool RectInRect(const TRect &Big, const TRect &Small);
// X and Y exchanged.
TRect RotateRect(const TRect &R);
TPoint OffsetPoint(const TPoint &P, int DX, int DY);

// ---- Records --------------------------------------------------------------

TMessage MakeMessage(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT Result);
// A ready cache record.
TCacheInfo MakeCacheInfo(TBitmap *Bmp, int X = 0, int Y = 0);

// ---- Words and strings (positions are 1-based) ----------------------------

int WordCount(const String &S, const TekCharSet &Delims);
int WordPosition(int N, const String &S, const TekCharSet &Delims);
String ExtractWord(int N, const String &S, const TekCharSet &Delims);
int GetWordNumber(const String &W, const String &S, const TekCharSet &Delims);
bool IsWordPresent(const String &W, const String &S, const TekCharSet &Delims);
String AnsiProperCase(const String &S, const TekCharSet &Delims);
// The text from Pos up to the next delimiter; Pos moves past that delimiter.
String ExtractSubStr(const String &S, int &Pos, const TekCharSet &Delims);
String MakeStr(char C, int N);
String AddChar(char C, const String &S, int N);
String AddCharR(char C, const String &S, int N);
String DelBSpace(const String &S);
String DelESpace(const String &S);
String DelRSpace(const String &S);
String DelChars(const String &S, char C);
String ReplaceStr(const String &S, const String &Find, const String &Repl);
bool IsEmptyStr(const String &S, const TekCharSet &Chars);
bool SubStrInclude(const String &Sub, const String &S, bool IgnoreCase);
String CorrectString(const String &S);
String OemToAnsiStr(const String &S);
bool ekSameText(const String &A, const String &B);
// A name from untrusted input, fit to show in a message: at most 80
// characters (then "..."), control characters shown as "?".
String PrintableName(const String &S);

// ---- Ini text held in string lists ----------------------------------------

// Splits ini Lines into Sections: each section name with a new string list of
// its lines as the object (the caller frees those lists). Empty lines, lines
// beginning with ";" and lines before the first section are dropped.
void GetIniSections(TStrings *Lines, TStrings *Sections);
// Strings := the lines of section Name (found without case); empty without one.
void GetIniSection(const String &Name, TStrings *Sections, TStrings *Strings);
// The value of Key (found without case) in Section, else Default.
String ReadIniString(TStrings *Lines, TStrings *Sections, const String &Section,
                     const String &Key, const String &Default);
// As ReadIniString; "0x" values are hexadecimal; Default when no number.
int ReadIniInteger(TStrings *Lines, TStrings *Sections, const String &Section, const String &Key,
                   int Default);

// ---- Rounding ---------------------------------------------------------------

// Every floating-point result written as a colour byte rounds to the nearest
// integer, a value exactly halfway going to the even neighbour (0.5 -> 0,
// 127.5 -> 128). The SSE conversion rounds by the MXCSR mode, which is
// round-to-nearest-even unless someone changed it: one instruction, no call,
// usable inside pixel loops. (std::round would send halves away from zero.)
inline int RoundToEven(double Value)
{
    return _mm_cvtsd_si32(_mm_set_sd(Value));
}
inline int RoundToEven(float Value)
{
    return _mm_cvtss_si32(_mm_set_ss(Value));
}

// ---- Colour arithmetic --------------------------------------------------------

// The same 32 bits as a TsColor; system colours are not converted.
TsColor ColorToSColor(TColor Color);
// The TsColor's four bytes as a colour value.
TColor SColorToColor(TsColor Color);
// Color1 moved toward Color2 by the fraction p (0 gives Color1, 1 gives Color2).
TColor ChangeColor(TColor Color1, TColor Color2, double p);
// (127 * c1 + 129 * c2) div 256 per channel: the average, one step toward C2.
TsColor AverageColor(TsColor C1, TsColor C2);
TColor AverageColor(TColor C1, TColor C2);
// Color1 weighted by p against Color2 (1 gives Color1, 0 gives Color2); the
// top byte is Color1's.
TColor MixColors(TColor Color1, TColor Color2, double p);
// The relative luminance of a colour value (0 black .. 1 white; the channels
// linearised from sRGB, green weighing most); system colours are converted.
double RelativeLuminance(TColor Color);
// How far two colours stand apart, (L1 + 0.05) / (L2 + 0.05) of their
// relative luminances, the lighter above: 1 for equal colours, 21 for black
// on white.
double ContrastRatio(TColor A, TColor B);

// ---- Colour space and re-tint primitives --------------------------------------

struct TsHsv {
    int H = 0;      // hue in degrees
    double S = 0;   // saturation 0..1
    double V = 0;   // value 0..1
};

// Red and blue bytes exchanged (0x00BBGGRR <-> 0x00RRGGBB).
int SwapColor(int Color);
// Delta percent of the way toward white (positive) or black (negative); the top
// byte of Color is kept.
TColor ChangeBrightness(TColor Color, int Delta);
// Positive Delta moves every channel toward the grey average by Delta percent,
// negative Delta away from it.
TColor ChangeSaturation(TColor Color, int Delta);
// The hue turned by Delta degrees (either direction).
TColor ChangeHue(int Delta, TColor Color);
TsHsv Rgb2Hsv(TsColor C);
TsColor Hsv2Rgb(double H, double S, double V);
// The same conversions on doubles (R, G, B, S, V in 0..1, H in degrees).
void RGBToHSV(double R, double G, double B, double &H, double &S, double &V);
void HSVtoRGB(double H, double S, double V, double &R, double &G, double &B);

// ---- Gradient descriptions ------------------------------------------------

// A section's gradient description ("16777215;8421504;50;0;0;8421504;0;0;0;0")
// is parsed once per skin load into an array of segments and painted from the
// array (sGradient).

// One segment: from Color1 to Color2 over Percent of the gradient's extent.
// Mode (read from the first segment only): 0 colours change from top to
// bottom, 1 from left to right.
struct TsGradPie {
    TColor Color1 = 0;
    TColor Color2 = 0;
    std::uint8_t Percent = 0;
    std::int32_t Mode = 0;
    std::int32_t Reserved = 0; // the fifth word of a segment; always 0, never read
};

// The segments in description order; empty means no gradient.
using TsGradArray = std::vector<TsGradPie>;

// Gradient := the segments of Data: every five ";"-separated words make one
// segment (Color1, Color2, Percent, Mode, unused); words after the last full
// group are ignored. A word that is not an integer raises EConvertError.
void PrepareGradArray(const String &Data, TsGradArray &Gradient);

// ---- Paths, folders and files ---------------------------------------------

// S with a trailing "\": empty stays empty, a final "/" becomes "\", a single
// character (a drive letter) gets ":\".
String NormalDir(const String &S);
bool DirExists(const String &S);
// Not empty and free of < > " | * ? /.
bool ValidFileName(const String &S);
// The long (short 8.3) name of the last component of S; empty when S does not exist.
String ShortToLongFileName(const String &S);
String LongToShortFileName(const String &S);
// Every component of S converted; a component that does not exist stays as typed.
String ShortToLongPath(const String &S);
String LongToShortPath(const String &S);
// The size of a file, -1 when it is not found.
std::int64_t GetFileSize(const String &S);
bool ekCreateDir(const String &S);
bool ekRemoveDir(const String &S);
bool ekDeleteFile(const String &S);
bool ekCopyFile(const String &Src, const String &Dst, bool FailIfExists);
// 0 on success, else the system error code.
unsigned ekFileSetAttr(const String &S, unsigned Attr);
// The attributes, or 0xFFFFFFFF when there is no such file.
unsigned ekFileGetAttr(const String &S);

// The framework's file search (0 = found).
int ekFindFirst(const String &Path, int Attr, TSearchRec &F);
int ekFindNext(TSearchRec &F);
void ekFindClose(TSearchRec &F);
// Copies every file of SrcDir (given with its trailing backslash) matching
// Mask into DstDir, overwriting; creates DstDir when missing.
void CopyFiles(const String &Mask, const String &SrcDir, const String &DstDir);
// Deletes everything inside Dir, and Dir itself when Delete is set (never a
// bare drive); True when every step succeeded.
bool ClearDir(const String &Dir, bool Delete);
// The sub-folders of Path (given without its trailing backslash), in the
// order the file system lists them.
void GetDirs(const String &Path, TStrings *List);

// ---- The program itself ---------------------------------------------------

// The folder of the program file, with its trailing backslash.
String GetAppPath();
// The program file's name without folder and extension, in lower case.
String GetAppName();
// The shell's icon for an existing file (Flags plus SHGFI_ICON), owned by the
// caller; nil when there is none.
TIcon *GetIconForFile(const String &S, unsigned Flags);

// ---- Message boxes --------------------------------------------------------

// The library's message box: shows Msg with the caption and icon of DlgType
// and the buttons of the set and answers the button chosen. The dialogs unit
// (sDialogs) installs its sMessageDlg here; until then it is the framework's
// MessageDlg.
using TekMessageDlgProc = int (*)(const String &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx);
extern TekMessageDlgProc ekMessageDlg;

void ShowWarning(const String &S);
void ShowError(const String &S);
// True when Yes was chosen.
bool CustomRequest(const String &S);
bool DeleteRequest();
void Alert();
void Alert(const String &S);
void Alert(int N);

// ---- Published properties by name ------------------------------------------
// A name that the object's class does not publish counts as absent.

bool HasProperty(TObject *Obj, const String &Name);
TObject *GetObjProp(TObject *Obj, const String &Name);
void SetObjProp(TObject *Obj, const String &Name, TObject *Value);
// The ordinal value, -1 when absent.
std::int64_t GetIntProp(TObject *Obj, const String &Name);
void SetIntProp(TObject *Obj, const String &Name, std::int64_t Value);
// True when the set property holds the element named Element exactly.
bool CheckSetProp(TObject *Obj, const String &Name, const String &Element);
// Adds or removes the element named Element (whole names compared).
void SetSetPropValue(TObject *Obj, const String &Name, const String &Element, bool Add);

// ---- The running system ---------------------------------------------------

// The caption font's height from the non-client metrics; 0 when the query fails.
int GetCaptionFontSize();
// Windows 5.1 and later.
bool IsNTFamily();
bool IsNTFamilyVersion(unsigned Major, unsigned Minor);
// True when a debugger is attached.
bool IsIDERunning();
String GetSystemDir();
// Processes pending messages of this thread until Ms milliseconds have passed.
void Delay(unsigned Ms);
