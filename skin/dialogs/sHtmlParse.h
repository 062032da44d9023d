// sHtmlParse: the markup of hint texts, a small subset of HTML.
//
//   <B> </B>, <I> </I>      bold and italic on and off
//   <BR>                    a new row
//   <P ALIGN=...>           a new row; LEFT, RIGHT or CENTER aligns the rows
//                           that follow between the row start and the widest row
//   <FONT SIZE=.. COLOR=.. FACE="..."> </FONT>
//                           a font change undone by its closing tag; SIZE is in
//                           points (12, +2 or -1), COLOR a name of the table
//                           or hexadecimal RRGGBB or RGB, with or without "#",
//                           FACE a face name of at most 31 characters
//   <<                      one "<"
//
// Tag and attribute names and colour names are matched whole, in any case.
// A "<" that opens no tag (nothing but text follows it up to the next "<" or
// the end, or a blank or digit follows it) is text. Unknown tags and
// attributes and values that cannot be read are ignored. Carriage returns and
// line feeds in the text are dropped: rows break only at BR and P. The text
// is never wrapped and never clipped.
//
// Layout (where each piece of text goes) is a pure function of the text, the
// base font and a measuring function; TsHtml runs it with the canvas's own
// measurements and draws the pieces.
#pragma once
#include <functional>
#include <vector>
#include "Graphics.h"
#include "System.h"
#include "Types.h"

// What the tags change of a font.
struct TsHtmlFont {
    String Name;
    int Size = 0; // points
    TFontStyles Style;
    TColor Color = 0;

    bool operator==(const TsHtmlFont &) const = default;
};

// The largest font size a SIZE attribute can ask for; smaller than 1 becomes 1.
constexpr int MaxHtmlFontSize = 1000;
// The longest FACE a tag can give (a face name's most, LF_FACESIZE less its
// terminating zero); a longer one is ignored. Each piece of text carries its
// font, so a face name of any length would be copied with every piece.
constexpr std::size_t MaxHtmlFaceLength = LF_FACESIZE - 1;

enum TsHtmlAlignment { haLeft, haRight, haCenter };

// One piece of text in one font at its place (canvas coordinates of its
// top-left corner) with its measured extent.
struct TsHtmlRun {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    String Text;
    TsHtmlFont Font;
};

struct TsHtmlLayout {
    std::vector<TsHtmlRun> Runs;
    // The right edge of the widest row and the bottom of the text (canvas
    // coordinates, origin included); 0 and the origin's Y for an empty text.
    int WidestRow = 0;
    int Height = 0;
    // The font that the last tag left in force.
    TsHtmlFont EndFont;
};

// The extent of a text drawn in a font.
using TsHtmlMeasure = std::function<TSize(const TsHtmlFont &Font, const String &Text)>;

// Places the pieces of Text. The first row starts at Origin; a row's height
// is that of "X" in the tallest font used on it, and rows are 2 pixels apart;
// a row without text adds those 2 pixels only. Pieces of one row share its top.
TsHtmlLayout LayoutHtml(const String &Text, const TPoint &Origin, const TsHtmlFont &BaseFont,
                        const TsHtmlMeasure &Measure);

// The colour of a COLOR value: a colour name of the table (AQUA ... YELLOW),
// or hexadecimal red, green, blue "RRGGBB" or "RGB" (each digit doubled), with
// or without a leading "#". False (Color untouched) for anything else.
bool HtmlColor(const String &Value, TColor &Color);

// Draws a markup text onto a bitmap's canvas and measures it. The canvas's
// font is the base font of the text and its brush and colour are used as they
// are; the canvas's font is left as the last tag left it. One object serves
// one text: Init, then HTMLText.
class TsHtml : public TObject {
public:
    DECLARE_CLASSNAME(TsHtml)

    // The first row starts at R's top-left corner; R's size is not used.
    void Init(TBitmap *Bitmap, const String &Text, const TRect &R);
    // Draws the text and returns (0, 0, right edge of the widest row, bottom
    // of the text) in canvas coordinates.
    TRect HTMLText();

private:
    TBitmap *bitmap_ = nullptr; // not owned
    String text_;
    TRect origin_;
};
