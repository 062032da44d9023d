// Hint texts: the markup of the project's hints and tests, changed a little
// at a time, and texts generated from the tags, attributes and values that
// broke the layout and the hint windows before: long face names, sizes at
// the limits, deep nesting, very wide words and very many rows.
#include "Fuzz.h"

#include <algorithm>

namespace fuzz {

namespace {

const char *const Seeds[] = {
    "Adds video files to the list",
    "Converts every listed file with the chosen profile into the output folder",
    "<B>Bold</B> words<BR>and a second row",
    "<FONT SIZE=+2 COLOR=#FF0000 FACE=\"Courier New\">big red</FONT> and plain",
    "<P ALIGN=CENTER>centred<BR>rows<P ALIGN=RIGHT>right<BR>aligned",
    "<I>italic <B>and bold</B></I><BR><FONT COLOR=NAVY SIZE=8>small navy</FONT>",
    "a << b and <c and x > y",
    "<FONT COLOR='0f0'>green<FONT SIZE=-1>smaller</FONT>back</FONT>",
};

const char *const Tags[] = {
    "<B>", "</B>", "<I>", "</I>", "<BR>", "<P>", "<P ALIGN=CENTER>", "<P ALIGN=RIGHT>", "<P ALIGN=LEFT>",
    "<FONT SIZE=+2>", "<FONT SIZE=-99999999999>", "<FONT SIZE=1000>", "<FONT SIZE=+999999999>", "<FONT SIZE=0>",
    "<FONT COLOR=#FF00FF>", "<FONT COLOR=RED FACE=\"Tahoma\">", "<FONT FACE=Wingdings>", "</FONT>", "</FONT>",
    "<<", "<", ">", "<!-- a comment -->", "<FONT", "<B", "<FONT FACE=\"", "\r\n", "\t", " ", "&amp;", "<BR/>",
    "<P ALIGN=\"", "</P>", "<UNKNOWN ATTR=1>",
};

std::string Word(Rng &R)
{
    static const char *const words[] = {"Word", "a", "hint", "W", "\xC4\xD6\xDC", "x1", "&"};
    if (R.OneIn(12))
        return std::string(1 + R.Below(R.OneIn(4) ? 100000 : 400), R.OneIn(2) ? 'W' : 'i');
    return words[R.Below(std::size(words))];
}

std::string Piece(Rng &R)
{
    switch (R.Below(6)) {
    case 0: return "<FONT FACE=\"" + std::string(1 + R.Below(R.OneIn(3) ? 70000 : 40), 'F') + "\">";
    case 1: return "<FONT SIZE=" + std::to_string(static_cast<long long>(R.Next() % 4000) - 2000) + ">";
    case 2:
    case 3: return Tags[R.Below(std::size(Tags))];
    default: return Word(R) + (R.OneIn(2) ? " " : "");
    }
}

// A text of generated pieces, now and then one piece repeated very often.
std::string Generated(Rng &R)
{
    std::string text;
    const std::size_t n = 1 + R.Below(R.OneIn(5) ? 3000 : 60);
    for (std::size_t i = 0; i < n && text.size() < 140000; ++i)
        text += Piece(R);
    if (R.OneIn(4)) {
        const std::string piece = Piece(R) + Word(R);
        const std::size_t times = 1 + R.Below(20000);
        for (std::size_t i = 0; i < times && text.size() < 140000; ++i)
            text += piece;
    }
    return text;
}

void Mutate(std::string &T, Rng &R)
{
    switch (R.Below(5)) {
    case 0:
        T.insert(R.Below(T.size() + 1), Piece(R));
        break;
    case 1:
        if (!T.empty())
            T.erase(R.Below(T.size()), 1 + R.Below(8));
        break;
    case 2: {
        // A part of the text many times.
        if (T.empty())
            break;
        const std::size_t from = R.Below(T.size());
        const std::string part = T.substr(from, 1 + R.Below(40));
        const std::size_t times = 1 + R.Below(R.OneIn(3) ? 5000 : 20);
        std::string many;
        for (std::size_t i = 0; i < times && many.size() < 140000; ++i)
            many += part;
        T.insert(R.Below(T.size() + 1), many);
        break;
    }
    case 3:
        if (!T.empty())
            T[R.Below(T.size())] = "<>/=\"' \r\n"[R.Below(9)];
        break;
    default:
        T += Piece(R);
        break;
    }
}

} // namespace

void MakeMarkup(Rng &R, Input &In)
{
    if (R.OneIn(3)) {
        In.HintText = Generated(R);
    } else {
        In.HintText = Seeds[R.Below(std::size(Seeds))];
        const std::size_t n = 1 + R.Below(6);
        for (std::size_t i = 0; i < n; ++i)
            Mutate(In.HintText, R);
    }
    In.Html = !R.OneIn(4);
    // shSimply .. shComicsTransparent, and now and then shStandard or shNone.
    In.Look = int(R.Below(R.OneIn(8) ? 9 : 7));
    In.SkinnedHint = R.OneIn(3);
    static const int points[][2] = {{300, 300}, {0, 0}, {1279, 1023}, {-50, 600}, {5000, 5000}, {640, 2}, {2, 1000}};
    const auto &p = points[R.Below(std::size(points))];
    In.HintX = p[0];
    In.HintY = p[1];
}

} // namespace fuzz
