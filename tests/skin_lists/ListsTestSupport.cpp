/*
 * Paints a skin picture in flat colours, describes it in option sections and loads both as a skin
 * manager for the list and combo tests. The regions filled in ListsMaster are repeated as text in
 * the masks of ListsOptions, so the two have to change together. The other helpers read the result
 * back: they open a combo's list, count pixels in a client area and put a clock the tests move by
 * hand in place of the search clock.
 */
#include "ListsTestSupport.h"

#include <cstdlib>

#include "SkinFixture.h"
#include "TestSkin.h"

namespace lists {

namespace {

// Starts from the shared master picture and paints over parts of it. The four regions touch at
// most along an edge, so none spoils another.
TestSkin::Picture ListsMaster()
{
    TestSkin::Picture p = TestSkin::Master();
    // The combo box's frame: three states of 32 x 24, a dark edge round the
    // state's colour.
    const std::uint32_t face[3] = {FaceColor[0], FaceColor[1], FaceColor[1]};
    // State 1, for example, fills x 32 to 64 dark and then 33 to 63 in its face colour, leaving a
    // one-pixel edge. The third state repeats the second colour.
    for (int s = 0; s < 3; ++s) {
        p.Fill(s * 32, 150, s * 32 + 32, 174, 0x202020);
        p.Fill(s * 32 + 1, 151, s * 32 + 31, 173, face[s]);
    }
    // The button: three states of 20 x 18.
    for (int s = 0; s < 3; ++s) {
        p.Fill(s * 20, 174, s * 20 + 20, 192, 0x202020);
        p.Fill(s * 20 + 1, 175, s * 20 + 19, 191, std::uint32_t(ButtonColor[s]));
    }
    // The arrow: three states of 16 x 16, a 6 x 4 bar in the middle.
    p.Fill(200, 150, 248, 166, TestSkin::Key);
    // The bar of state 1 covers x 221 to 227 and y 156 to 160; the rest of its cell keeps the key
    // colour filled just before.
    for (int s = 0; s < 3; ++s)
        p.Fill(200 + s * 16 + 5, 156, 200 + s * 16 + 11, 160, ArrowColor);
    // The list box's frame: three states of 24 x 24, two pixels wide round
    // the list's colour.
    const TColor frame[3] = {ListBorderColor[0], ListBorderColor[1], ListBorderColor[1]};
    for (int s = 0; s < 3; ++s) {
        // State 1 starts at 124, and its inside runs from 126 to 146.
        const int x0 = 100 + s * 24;
        p.Fill(x0, 166, x0 + 24, 190, std::uint32_t(frame[s]));
        p.Fill(x0 + 2, 168, x0 + 22, 188, std::uint32_t(ListColor));
    }
    return p;
}

// The old sections are removed first, so the ones added here do not stand beside others of the
// same name. The first four numbers of each mask are left, top, right and bottom of a painted
// region: the list frame ends at 100 + 3 * 24 = 172.
TestSkin::Options ListsOptions()
{
    TestSkin::Options o = TestSkin::Sound();
    o.Remove("COMBOBOX");
    o.Remove("COMBOBTN");
    o.Remove("EDIT");
    o.Sections.push_back({"COMBOBOX",
                          {{"COLOR", std::to_string(ComboColor)},
                           {"HOTCOLOR", std::to_string(ComboHotColor)},
                           {"FONTCOLOR", std::to_string(ComboFontColor)},
                           {"HOTFONTCOLOR", std::to_string(ComboFontColor)},
                           {"FADINGENABLED", "FALSE"},
                           {"BORDERSMASK", "^0000^0150^0096^0174^0004^0004^0004^0004^3^0^0^0"},
                           {"GLYPHMASK", "@0200@0150@0248@0166@3@0"}}});
    o.Sections.push_back({"COMBOBTN", {{"BORDERSMASK", "^0000^0174^0060^0192^0003^0003^0003^0003^3^0^0^0"}}});
    o.Sections.push_back({"EDIT",
                          {{"COLOR", std::to_string(ListColor)},
                           {"HOTCOLOR", std::to_string(ListColor)},
                           {"FONTCOLOR", std::to_string(ListFontColor)},
                           {"HOTFONTCOLOR", std::to_string(ListFontColor)},
                           {"TCLEFT", "-1"}, {"TCTOP", "-1"}, {"TCRIGHT", "-1"}, {"TCBOTTOM", "-1"},
                           {"HOTTCLEFT", "-1"}, {"HOTTCTOP", "-1"}, {"HOTTCRIGHT", "-1"}, {"HOTTCBOTTOM", "-1"},
                           {"FADINGENABLED", "FALSE"},
                           {"BORDERSMASK", "^0100^0166^0172^0190^0002^0002^0002^0002^3^0^0^0"}}});
    return o;
}

} // namespace

std::unique_ptr<TsSkinManager> LoadListsSkin()
{
    const TestSkin::Picture master = ListsMaster();
    return SkinFixture::LoadFolder(ListsOptions(), "lists", "Lists", &master);
}

TColor ClientPixelOf(HWND Wnd, int X, int Y) { return TColor(ClientPixel(Wnd, X, Y)); }

// Right and bottom are excluded, so an empty rectangle counts 0.
int CountClientPixels(HWND Wnd, const TRect &R, TColor Color)
{
    HDC dc = GetDC(Wnd);
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            n += GetPixel(dc, x, y) == COLORREF(Color);
    ReleaseDC(Wnd, dc);
    return n;
}

// The list is left open; closing it is up to the caller.
HWND DroppedList(TWinControl *Combo)
{
    SendMessageA(Combo->Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    PumpFor(30);
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless the size is filled in beforehand.
    info.cbSize = sizeof(info);
    return GetComboBoxInfo(Combo->Handle(), &info) ? info.hwndList : nullptr;
}

int CountStandingOut(HWND Wnd, const TRect &R, TColor Background, int Distance)
{
    // System colours are turned into real RGB values first, as the channels are compared one by
    // one.
    const COLORREF b = COLORREF(ColorToRGB(Background));
    HDC dc = GetDC(Wnd);
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            // A difference equal to Distance does not count: against 200, with a distance of 60,
            // 140 is background and 139 stands out.
            n += std::abs(int(GetRValue(c)) - int(GetRValue(b))) > Distance ||
                 std::abs(int(GetGValue(c)) - int(GetGValue(b))) > Distance ||
                 std::abs(int(GetBValue(c)) - int(GetBValue(b))) > Distance;
        }
    ReleaseDC(Wnd, dc);
    return n;
}

// The clock is a global function pointer, so the old one is kept and put back by the destructor.
// The time itself is static and carries on from one instance to the next.
TFakeSearchClock::TFakeSearchClock() : saved_(TypedSearchClock) { TypedSearchClock = &TFakeSearchClock::Now; }
TFakeSearchClock::~TFakeSearchClock() { TypedSearchClock = saved_; }

void ListsSuite::TearDown()
{
    // The high bit tells that the button is down now. It is released before the base class tears
    // down.
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8000)
        MouseLeft(false);
    SkinnedFormSuite::TearDown();
}

} // namespace lists
