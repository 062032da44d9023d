// ekUtils: the library's small helpers. Numbers and conversions, rectangles,
// message and cache records, words and strings, ini text held in string lists;
// then paths, folders and files, the program's own path and icons, short
// message boxes, published properties by name and a few questions about the
// running system. All are free functions without state.
#pragma once
#include <bitset>
#include <cstdint>
#include <initializer_list>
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
