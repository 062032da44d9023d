// skintool info: loads a skin through the skin manager's own readers and prints
// what they produced, so a skin author sees how the library reads the skin.
#include <cstdio>
#include <string>
#include <vector>
#include "SysUtils.h"
#include "SkinArg.h"
#include "sSkinManager.h"

namespace {

// Turns a loaded skin into tab-separated text records on standard output. SkinToolInfo checks the
// arguments, lets OpenSkin fill a manager that lives only for the call, and hands it to Print.
// Print walks the manager's data in a fixed order and builds each record in a Line, which writes
// itself out when it is destroyed. The small functions before Line turn enumerations, colours and
// gradients into field text. Print follows SkinData without a check, so it may run only after
// OpenSkin has returned 0.
const char *const InfoHelp =
    "usage: skintool info SKIN\n"
    "\n"
    "Loads SKIN, a skin folder (holding Options.dat) or a packed skin file (.krp),\n"
    "with the skin manager's own readers and prints what they produced: one line\n"
    "per item, fields separated by tabs. The first field names the kind of item;\n"
    "every other field is NAME=VALUE. Numbers and colours are decimal (colours as\n"
    "0x00BBGGRR, system colours negative); lists are separated by commas.\n"
    "Tabs and line breaks inside values are written as blanks.\n"
    "\n"
    "  skin     Name Source(folder|packed) Path\n"
    "  global   Version Author Description Shadow1Color Shadow1Offset Shadow1Blur\n"
    "           Shadow1Transparency BorderColor BISpacing\n"
    "  master   Width Height (0 0 without a master bitmap)\n"
    "  section  Index SectionName ParentClass Color Bevel FontColor (five colours)\n"
    "           HotFontColor (five) ReservedBoolean ShadowBlur ShadowColor\n"
    "           ShadowDontUse ShadowEnabled ShadowOffset ShadowTransparency\n"
    "           Transparency GradientPercent GradientData Gradient ImagePercent\n"
    "           ShowFocus FadingEnabled FadingIntervalIn FadingIntervalOut\n"
    "           FadingIterations HotColor HotTransparency HotBevel\n"
    "           HotGradientPercent HotGradientData HotGradient HotImagePercent\n"
    "           BorderColor1 BorderColor2\n"
    "           (Gradient: segments Color1,Color2,Percent,Mode separated by \";\")\n"
    "  image    Index SectionName PropertyName Bitmap(master|own) R(Left,Top,\n"
    "           Right,Bottom) ImageCount MaskType BorderWidth StretchMode ImgType\n"
    "           WL WT WR WB Width Height (of the bitmap the image lies in)\n"
    "  texture  Index SectionName PropertyName Width Height\n"
    "\n"
    "Booleans are True or False; Bevel is cbNone, cbRaisedSoft, cbLoweredSoft,\n"
    "cbRaisedHard or cbLoweredHard; ImgType is itisaBorder, itisaTexture or\n"
    "itisaGlyph. Exit status: 0 printed, 1 no skin could be loaded, 2 wrong\n"
    "arguments. Warnings of the skin readers go to standard error.\n";

// A tab separates fields and a line break ends a record, so either one inside a value would split
// it. Each such character becomes one blank and the length stays the same: "a\r\nb" comes out with
// two blanks.
String Clean(String S)
{
    for (char &c : S)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return S;
}

String Bool(bool B) { return B ? "True" : "False"; }

// The names are indexed by the enumerator's value, so their order must follow the enumeration: 2
// gives cbLoweredSoft. A value outside 0 to 4 gives cbNone instead of reading past the table.
String Bevel(TsControlBevel B)
{
    static const char *const names[] = {"cbNone", "cbRaisedSoft", "cbLoweredSoft", "cbRaisedHard", "cbLoweredHard"};
    return (B >= 0 && B <= 4) ? names[B] : "cbNone";
}

String ImgType(TekImgType T)
{
    static const char *const names[] = {"itisaBorder", "itisaTexture", "itisaGlyph"};
    return T <= 2 ? names[T] : "itisaBorder";
}

// Taking the array by reference fixes its length at five when compiling; a plain pointer or an
// array of another size is refused.
String Colours(const TColor (&C)[5])
{
    String s;
    for (int i = 0; i < 5; ++i)
        s += (i ? "," : "") + IntToStr(C[i]);
    return s;
}

// Segments with the values 255, 0, 50, 1 and 0, 255, 50, 1 give "255,0,50,1;0,255,50,1". An empty
// array gives an empty value, and the field is still printed.
String Gradient(const TsGradArray &G)
{
    String s;
    for (std::size_t i = 0; i < G.size(); ++i)
        s += (i ? ";" : "") + IntToStr(G[i].Color1) + "," + IntToStr(G[i].Color2) + "," +
             IntToStr(G[i].Percent) + "," + IntToStr(G[i].Mode);
    return s;
}

// One record: the kind, then fields chained through the call operator. Line("master")("Width",
// 0)("Height", 0) is a temporary, so it prints at the semicolon. A copy would print the record a
// second time.
class Line {
public:
    explicit Line(const char *Kind) : text_(Kind) {}
    template <typename T> Line &operator()(const char *Name, const T &Value)
    {
        text_ += "\t";
        text_ += Name;
        text_ += "=";
        // Chosen at compile time: what converts to String is cleaned, anything else is cast to a
        // 64-bit integer. A bool would therefore print as 1 or 0 and a floating-point number would
        // lose its fraction, which is why callers pass those as text.
        if constexpr (std::is_convertible_v<T, String>)
            text_ += Clean(String(Value));
        else
            text_ += IntToStr(static_cast<std::int64_t>(Value));
        return *this;
    }
    ~Line() { std::printf("%s\n", text_.c_str()); }

private:
    String text_;
};

void Print(TsSkinManager &M, const String &Name, bool Packed, const String &Path)
{
    // A changed copy of the global settings, so Version has a point even where the system's
    // decimal separator is a comma.
    TFormatSettings point = FormatSettings;
    point.DecimalSeparator = '.';
    Line("skin")("Name", Name)("Source", Packed ? "packed" : "folder")("Path", Path);
    const TsSkinData &d = *M.SkinData;
    Line("global")("Version", FloatToStr(d.Version, point))("Author", d.Author)("Description", d.Description)(
        "Shadow1Color", d.Shadow1.Color)("Shadow1Offset", d.Shadow1.Offset)("Shadow1Blur", d.Shadow1.Blur)(
        "Shadow1Transparency", d.Shadow1.Transparency)("BorderColor", d.BorderColor)("BISpacing", d.BISpacing);
    Line("master")("Width", M.MasterBitmap ? M.MasterBitmap->Width() : 0)(
        "Height", M.MasterBitmap ? M.MasterBitmap->Height() : 0);
    for (std::size_t i = 0; i < M.GeneralData.size(); ++i) {
        const TsGeneralData &g = M.GeneralData[i];
        // Named, not a temporary, because the property loop adds fields to it; it prints at the
        // end of each pass.
        Line line("section");
        line("Index", i)("SectionName", g.SectionName);
        // The property table decides which fields appear and in what order. Kind selects the type
        // of member pointer taken from Record, so the two must agree. With no default case, a
        // property of a new kind prints nothing until it gets a case here.
        for (const TsSectionProperty &p : SectionProperties()) {
            switch (p.Kind) {
            case spParent: line(p.Name, g.*std::get<String TsGeneralData::*>(p.Record)); break;
            case spInteger:
            case spColour: line(p.Name, g.*std::get<std::int32_t TsGeneralData::*>(p.Record)); break;
            case spBevel: line(p.Name, Bevel(g.*std::get<TsControlBevel TsGeneralData::*>(p.Record))); break;
            case spBoolean: line(p.Name, Bool(g.*std::get<bool TsGeneralData::*>(p.Record))); break;
            case spFontColours: line(p.Name, Colours(g.*std::get<TColor(TsGeneralData::*)[5]>(p.Record))); break;
            case spGradient: {
                // The text as written, then its parse under the name without "Data".
                String parsed = p.Name;
                // Cuts four characters: "HotGradientData" becomes "HotGradient". Every property of
                // this kind needs a name with that ending.
                parsed.resize(parsed.size() - 4);
                line(p.Name, (g.*std::get<TsSharedText TsGeneralData::*>(p.Record)).Get())(parsed.c_str(),
                                                                                        Gradient(g.*p.Parsed));
                break;
            }
            }
        }
    }
    for (std::size_t i = 0; i < M.Masks.size(); ++i) {
        const TsMaskData &k = M.Masks[i];
        // An image without its own bitmap lies in the master bitmap. Either pointer is only
        // borrowed, and with neither present the size prints as 0.
        const TBitmap *b = k.Bmp ? k.Bmp.get() : M.MasterBitmap.get();
        Line("image")("Index", i)("SectionName", k.SectionName)("PropertyName", k.PropertyName)(
            "Bitmap", k.Bmp ? "own" : "master")("R", IntToStr(k.R.Left) + "," + IntToStr(k.R.Top) + "," +
                                                          IntToStr(k.R.Right) + "," + IntToStr(k.R.Bottom))(
            "ImageCount", k.ImageCount)("MaskType", k.MaskType)("BorderWidth", k.BorderWidth)(
            "StretchMode", k.StretchMode)("ImgType", ImgType(k.ImgType))("WL", k.WL)("WT", k.WT)("WR", k.WR)(
            "WB", k.WB)("Width", b ? b->Width() : 0)("Height", b ? b->Height() : 0);
    }
    for (std::size_t i = 0; i < M.Patterns.size(); ++i) {
        const TsPatternData &p = M.Patterns[i];
        Line("texture")("Index", i)("SectionName", p.SectionName)("PropertyName", p.PropertyName)(
            "Width", p.Image ? p.Image->Width() : 0)("Height", p.Image ? p.Image->Height() : 0);
    }
}

} // namespace

// Arguments after "info".
int SkinToolInfo(const std::vector<std::string> &Args)
{
    // Help that was asked for goes to standard output with status 0, but only as the sole
    // argument; "--help" with a second argument is a usage error.
    if (Args.size() == 1 && (Args[0] == "--help" || Args[0] == "-h" || Args[0] == "/?")) {
        std::printf("%s", InfoHelp);
        return 0;
    }
    if (Args.size() != 1) {
        std::fprintf(stderr, "%s", InfoHelp);
        return 2;
    }
    try {
        TsSkinManager manager(nullptr);
        String name, path;
        // StoredToo keeps its default of false, so the name of a stored skin is not looked up.
        // OpenSkin has already written its error line when it returns 1.
        if (OpenSkin(Args[0], "info", manager, name, path) != 0)
            return 1;
        Print(manager, name, manager.IsPacked, path);
    } catch (const Exception &e) {
        std::fprintf(stderr, "skintool info: %s\n", e.Message().c_str());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "skintool info: %s\n", e.what());
        return 1;
    }
    return 0;
}
