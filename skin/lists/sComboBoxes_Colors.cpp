// sComboBoxes: the colour box (TsCustomColorBox, TsColorBox).
#include "sComboBoxes.h"

#include <algorithm>
#include <memory>
#include "TypInfo.h"
#include "sBlendGraph.h"
#include "sDialogs.h"
#include "sGraphUtils.h"
#include "sPublished.h"
#include "sSkinManager.h"

namespace {

constexpr int ColorBoxCategory = 9;
// The table's groups: 16 standard colours, 4 extended, the rest system
// colours (clDefault and clNone among them).
constexpr int ExtendedFirst = 16;
// These bounds are item positions, 16 standard plus 4 extended giving 20, in the order
// GetColorValues reports the names. PopulateList deletes whole groups by index, so a change to the
// table's order or group sizes must be matched here.
constexpr int SystemFirst = 20;
const char *const CustomCaption = "Custom...";

// The dialog behind every colour box's custom item; made at the first pick,
// it lives as long as the program.
TsColorDialog *SharedColorDialog()
{
    // Made with no owner component, so this pointer alone frees the dialog. Every box shares the
    // one dialog, which is why PickCustomColor loads the box's own colour into it before each run.
    static std::unique_ptr<TsColorDialog> dialog;
    if (!dialog)
        dialog = std::make_unique<TsColorDialog>(nullptr);
    return dialog.get();
}

// The colour a number stands for, as item data and back.
TObject *ColorObject(TColor C) { return reinterpret_cast<TObject *>(static_cast<std::uintptr_t>(std::uint32_t(C))); }
// Both directions pass through an unsigned 32-bit value. A colour with its top bit set is
// therefore not sign-extended into the upper half of a 64-bit pointer, and comes back unchanged.
TColor ObjectColor(TObject *O) { return TColor(std::uint32_t(reinterpret_cast<std::uintptr_t>(O))); }

// Leaves the brush solid and set to Frame. Callers that go on painting must restore the colour or
// clear the style themselves.
void FillFramed(TCanvas *Canvas, const TRect &R, TColor Fill, TColor Frame)
{
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Fill);
    Canvas->FillRect(R);
    Canvas->Brush()->SetColor(Frame);
    Canvas->FrameRect(R);
}

} // namespace

// Gives the text only, the colour itself travels as item data. With Pretty the leading "cl" goes
// and each later capital gets a space before it: clBtnFace becomes "Btn Face", and cl3DDkShadow
// becomes "3 D Dk Shadow" because neighbouring capitals are split too.
String ColorBoxDisplayName(const String &Ident, bool Pretty)
{
    if (!Pretty)
        return Ident;
    const String bare = Ident.compare(0, 2, "cl") == 0 ? Ident.substr(2) : Ident;
    String name;
    for (std::size_t i = 0; i < bare.size(); ++i) {
        if (i > 0 && bare[i] >= 'A' && bare[i] <= 'Z')
            name += ' ';
        name += bare[i];
    }
    return name;
}

TColor ColorBoxFrameColor(TColor Color, TOwnerDrawState State)
{
    // System colours are resolved to real RGB first, as their raw numbers hold no usable channels.
    const std::uint32_t c = std::uint32_t(ColorToRGB(Color));
    // One channel above 192 is enough to count as bright, so pure red gets a black frame. Silver,
    // with 192 in all three channels, does not: it gets white when selected and otherwise its own
    // colour, which means no visible frame.
    if ((c & 0xFF) > 192 || (c >> 8 & 0xFF) > 192 || (c >> 16 & 0xFF) > 192)
        return clBlack;
    return State.Contains(odSelected) ? TColor(clWhite) : TColor(c);
}

TColor ColorBoxFrameOn(TColor Color, TOwnerDrawState State, TColor Field, TColor Ink)
{
    constexpr double StandsOut = 3.0;
    const TColor frame = ColorBoxFrameColor(Color, State);
    // It is enough that either the frame or the swatch itself contrasts with the field. A white
    // swatch on a white field keeps its black frame. An unselected black swatch on a black field
    // has a black frame as well, so neither shows and the text colour is used.
    if (ContrastRatio(frame, Field) >= StandsOut || ContrastRatio(Color, Field) >= StandsOut)
        return frame;
    return ColorToRGB(Ink);
}

TsCustomColorBox::TsCustomColorBox(TComponent *AOwner) : Inherited(AOwner)
{
    // Qualified on purpose: this class's own SetStyle takes the set of colour groups, while the
    // inherited one takes the combo box's drawing style.
    Inherited::SetStyle(csOwnerDrawFixed);
    SkinData()->ControlCategory = ColorBoxCategory;
    PopulateList();
}

void TsCustomColorBox::CreateWnd()
{
    Inherited::CreateWnd();
    // Catches up on a fill asked for before the window existed, the one from the constructor
    // included. It has to follow the inherited call, since PopulateList does nothing without a
    // handle.
    if (populatePending_)
        PopulateList();
}

// ---- the list ------------------------------------------------------------------------------

void TsCustomColorBox::PopulateList()
{
    // The items need the window, so an early call only leaves a note for CreateWnd. Several early
    // calls lead to a single fill.
    if (!HandleAllocated()) {
        populatePending_ = true;
        return;
    }
    TStrings *items = Items();
    items->BeginUpdate();
    // The destructor closes the update on every way out, exceptions included. It runs after
    // SetSelected below, so the new selection is also set within the update.
    struct EndUpdate {
        TStrings *items;
        ~EndUpdate() { items->EndUpdate(); }
    } endUpdate{items};
    // Must be read before Clear, because the custom colour is kept in the data of item 0.
    const TColor custom = HasCustom() && items->Count() > 0 ? GetColor(0) : TColor(clBlack);
    // The colour the user sees selected survives the rebuild; without a
    // selection, the one last assigned.
    const int current = ItemIndex();
    const TColor remembered = current >= 0 && current < items->Count() ? GetColor(current) : selected_;
    items->Clear();
    // Calls ColorCallBack once for each name, which appends one item. The index ranges below rely
    // on the items standing in exactly that order.
    GetColorValues([this](const String &Name) { ColorCallBack(Name); });
    // Removes the first item with this colour and stops. clNone and clDefault stand at or after
    // SystemFirst, so dropping them does not move the standard and extended groups.
    auto drop = [items](TColor C) {
        for (int i = 0; i < items->Count(); ++i)
            if (ObjectColor(items->Objects(i)) == C) {
                items->Delete(i);
                return;
            }
    };
    if (!colorStyle_.Contains(cbIncludeNone))
        drop(clNone);
    if (!colorStyle_.Contains(cbIncludeDefault))
        drop(clDefault);
    // "None" and "Default" stand among the system colours in the table but
    // belong to no colour group: a range deleted keeps them.
    auto deleteRange = [items](int First, int Last) {
        // Runs downwards so that a deletion does not shift the items still to be looked at. The
        // upper end is cut to the list's size, and an empty range does nothing.
        for (int i = std::min(Last, items->Count() - 1); i >= First; --i)
            if (const TColor c = ObjectColor(items->Objects(i)); c != clNone && c != clDefault)
                items->Delete(i);
    };
    // The groups go from last to first, as removing a lower one would move the bounds of those
    // above it. With only cbExtendedColors set, the items from 20 up go first, then 0 to 15, and
    // the four extended colours remain.
    if (!colorStyle_.Contains(cbSystemColors))
        deleteRange(SystemFirst, items->Count() - 1);
    if (!colorStyle_.Contains(cbExtendedColors))
        deleteRange(ExtendedFirst, SystemFirst - 1);
    if (!colorStyle_.Contains(cbStandardColors))
        deleteRange(0, ExtendedFirst - 1);
    // Inserted after the deletions because it pushes each item up by one, which would put the
    // group bounds out of step.
    if (HasCustom()) {
        items->Insert(0, CustomCaption);
        items->SetObjects(0, ColorObject(custom));
    }
    // Looks the colour up afresh, as its index may have changed. If its group has been removed and
    // there is a custom item, the colour moves into that item. Without a custom item the selection
    // is cleared.
    SetSelected(remembered);
    populatePending_ = false;
}

void TsCustomColorBox::ColorCallBack(const String &AName)
{
    TColor color;
    // Known identifiers are tried first, any other text goes to StringToColor. The item keeps the
    // colour as data, so lookups work the same whether names are pretty or not.
    if (!IdentToColor(AName, color))
        color = StringToColor(AName);
    Items()->AddObject(ColorBoxDisplayName(AName, colorStyle_.Contains(cbPrettyNames)), ColorObject(color));
}

TColor TsCustomColorBox::GetColor(int Index)
{
    // A negative index, as ItemIndex gives with no selection, reads as clNone. The upper end is
    // not checked here, so callers must keep the index below the item count.
    if (Index < 0)
        return clNone;
    return ObjectColor(Items()->Objects(Index));
}

String TsCustomColorBox::GetColorName(int Index) { return Items()->Strings(Index); }

// ---- the selection -------------------------------------------------------------------------

TColor TsCustomColorBox::Selected()
{
    // Until the window exists there is no list to ask, so the last assigned value answers.
    // Afterwards the list decides.
    if (!HandleAllocated())
        return selected_;
    // Nothing selected reads as no colour (not as a colour of the list).
    const int i = ItemIndex();
    return i >= 0 && i < Items()->Count() ? GetColor(i) : TColor(clNone);
}

void TsCustomColorBox::SetSelected(TColor Value)
{
    // Stored before the handle check, so that a colour assigned early is still there when
    // PopulateList first fills the list.
    selected_ = Value;
    if (!HandleAllocated())
        return;
    TStrings *items = Items();
    int found = -1;
    // The first match wins, so a custom item holding the same colour as a later one is chosen,
    // except for black, which is handled below.
    for (int i = 0; i < items->Count(); ++i)
        if (GetColor(i) == Value) {
            found = i;
            break;
        }
    if (Value != clBlack) {
        // No colour (what an empty selection reads) never becomes the custom one.
        if (found == -1 && HasCustom() && Value != clNone && items->Count() > 0) {
            // A colour not in the list takes over the custom item, replacing what it held. Without
            // a custom item found stays -1 and nothing is selected.
            items->SetObjects(0, ColorObject(Value));
            found = 0;
        }
    } else if (HasCustom() && items->Count() > 0) {
        if (found == -1) {
            items->SetObjects(0, ColorObject(clBlack));
            found = 0;
        }
        // The custom item starts out black, so a search for black often stops at 0. The list is
        // then searched from 1, and index 0 is kept only if no other black item exists.
        if (found == 0 && GetColor(0) == clBlack) {
            // A real black item wins over a black custom item.
            for (int i = 1; i < items->Count(); ++i)
                if (GetColor(i) == clBlack) {
                    found = i;
                    break;
                }
        }
    }
    SetItemIndex(found);
}

void TsCustomColorBox::SetStyle(TsColorBoxStyle Value)
{
    if (colorStyle_ == Value)
        return;
    colorStyle_ = Value;
    // The box is enabled only while the style supplies some colour group or the custom item.
    // cbIncludeNone, cbIncludeDefault and cbPrettyNames do not count, so a style of just those
    // disables it.
    SetEnabled(Value.Contains(cbStandardColors) || Value.Contains(cbExtendedColors) ||
               Value.Contains(cbSystemColors) || Value.Contains(cbCustomColor));
    PopulateList();
}

void TsCustomColorBox::SetMargin(int Value)
{
    if (margin_ == Value)
        return;
    // Capped at half the height: a box 21 high takes 10 at most. ColorRect applies the margin to
    // the edit part only, items in the open list keep an inset of one pixel.
    margin_ = std::min(Value, Height() / 2);
    SkinData()->Invalidate();
}

void TsCustomColorBox::SetShowColorName(bool Value)
{
    if (showColorName_ == Value)
        return;
    showColorName_ = Value;
    SkinData()->Invalidate();
}

void TsCustomColorBox::SetDefaultColorColor(TColor Value)
{
    if (defaultColorColor_ == Value)
        return;
    // Affects painting only. SwatchColor puts this in place of clDefault, while the item's data
    // and Selected still give clDefault.
    defaultColorColor_ = Value;
    SkinData()->Invalidate();
}

void TsCustomColorBox::SetNoneColorColor(TColor Value)
{
    if (noneColorColor_ == Value)
        return;
    noneColorColor_ = Value;
    SkinData()->Invalidate();
}

// ---- the custom colour ------------------------------------------------------------------------

bool TsCustomColorBox::PickCustomColor()
{
    if (Items()->Count() == 0)
        return false;
    TsColorDialog *dialog = SharedColorDialog();
    // The dialog gets plain RGB, since the item may hold a system colour. Item 0 is taken to be
    // the custom one, so callers check HasCustom first.
    dialog->SetColor(ColorToRGB(GetColor(0)));
    if (!dialog->Execute())
        return false;
    Items()->SetObjects(0, ColorObject(dialog->Color()));
    SkinData()->BGChanged = true;
    Invalidate();
    return true;
}

void TsCustomColorBox::CloseUp()
{
    Inherited::CloseUp();
    // Tells Select that the choice came from the list. KeyDown clears the flag, so moving through
    // the items with the arrow keys does not open the dialog each time the custom item is passed.
    listSelected_ = true;
}

void TsCustomColorBox::KeyDown(Word &Key, TShiftState Shift)
{
    listSelected_ = false;
    Inherited::KeyDown(Key, Shift);
}

void TsCustomColorBox::KeyPress(char &Key)
{
    Inherited::KeyPress(Key);
    // Enter (13) on the custom item opens the dialog. The key is then set to 0 whether or not a
    // colour was picked, so it has no further effect.
    if (HasCustom() && Key == 13 && ItemIndex() == 0) {
        PickCustomColor();
        Key = 0;
    }
}

void TsCustomColorBox::Select()
{
    if (listSelected_) {
        // Cleared before the dialog runs, so one closing of the list leads to at most one pick.
        listSelected_ = false;
        // A cancelled pick gives no selection notice.
        if (HasCustom() && ItemIndex() == 0 && !PickCustomColor())
            return;
    }
    Inherited::Select();
}

// ---- drawing -------------------------------------------------------------------------------

TColor TsCustomColorBox::SwatchColor(int Index)
{
    const TColor c = GetColor(Index);
    if (c == clDefault)
        return defaultColorColor_;
    if (c == clNone)
        return noneColorColor_;
    return c;
}

TRect TsCustomColorBox::ColorRect(const TRect &SourceRect, TOwnerDrawState State)
{
    // With names shown the swatch is a square as wide as the item is high, otherwise it fills the
    // width left of the button. For an edit part 100 by 20 with names and a margin of 2, the
    // 20-pixel square is inset by 3 and ends up 14 by 14.
    TRect r = SourceRect;
    if (showColorName_)
        r.Right = r.Left + (r.Bottom - r.Top);
    else
        r.Right -= ButtonRect().Width() + 3 * (ShowButton() ? 1 : 0);
    const int inset = State.Contains(odComboBoxEdit) ? margin_ + 1 : 1;
    InflateRect(r, -inset, -inset);
    return r;
}

void TsCustomColorBox::DrawItem(int Index, const TRect &Rect, TOwnerDrawState State)
{
    TCanvas *canvas = Canvas();
    canvas->FillRect(Rect);
    // Kept because FillFramed changes the brush. It serves as the field colour for choosing the
    // frame and is put back afterwards.
    const TColor brush = canvas->Brush()->Color();
    TRect s = Rect;
    if (State.Contains(odComboBoxEdit) && !showColorName_)
        s.Right = Rect.Right - ButtonRect().Width();
    else
        s.Right = s.Left + (s.Bottom - s.Top);
    InflateRect(s, -1, -1);
    const TColor swatch = SwatchColor(Index);
    FillFramed(canvas, s, swatch, ColorBoxFrameOn(swatch, State, brush, canvas->Font()->Color()));
    canvas->Brush()->SetColor(brush);
    if (State.Contains(odComboBoxEdit) && !showColorName_)
        return;
    // A clear brush lets the text go over the background without painting a box behind it.
    canvas->Brush()->SetStyle(bsClear);
    CentredText(canvas, TRect(s.Right + 5, Rect.Top, Rect.Right, Rect.Bottom), GetColorName(Index));
}

void TsCustomColorBox::DrawSkinItem(int Index, const TRect &Rect, TOwnerDrawState State)
{
    TCanvas *canvas = Canvas();
    TsCommonData *sd = SkinData();
    // With no selection nothing is drawn here, which also keeps the lookups below within the list.
    if (Index < 0 || Index >= Items()->Count())
        return;
    const TColor swatch = SwatchColor(Index);
    // The swatch is framed by its own colour (a frame taken from the box's
    // colour vanishes on a swatch close to it), or by the text's colour where
    // neither shows on the item's field.
    if (!State.Contains(odComboBoxEdit)) {
        canvas->Brush()->SetStyle(bsSolid);
        if (State.Contains(odFocused)) {
            canvas->Brush()->SetColor(clHighlight);
            canvas->Font()->SetColor(clHighlightText);
            canvas->FillRect(Rect);
            canvas->DrawFocusRect(Rect);
        } else {
            canvas->Brush()->SetColor(Color());
            canvas->FillRect(Rect);
            canvas->Font()->SetColor(Font()->Color());
        }
        const TColor frame = ColorBoxFrameOn(swatch, State, canvas->Brush()->Color(), canvas->Font()->Color());
        TRect s(Rect.Left, Rect.Top, Rect.Left + Rect.Height(), Rect.Bottom);
        InflateRect(s, -1, -1);
        FillFramed(canvas, s, swatch, frame);
        canvas->Brush()->SetStyle(bsClear);
        CentredText(canvas, TRect(s.Right + 5, Rect.Top, Rect.Right, Rect.Bottom), GetColorName(Index));
        return;
    }
    // The edit part, composed over the skin's face in a bitmap of its own.
    TRect w(0, 0, Rect.Width(), Rect.Height());
    w.Right -= ButtonRect().Width() + 3 * (ShowButton() ? 1 : 0);
    if (w.Width() <= 0 || w.Height() <= 0)
        return;
    std::unique_ptr<TBitmap> bmp(CreateBmp24(w.Width(), w.Height()));
    TCanvas *bc = bmp->Canvas();
    // The copy is taken from the place in the cached face where the bitmap will land, so the
    // background joins up with its surroundings.
    if (TBitmap *cache = sd->FCacheBmp.get())
        BitBlt(bc->Handle(), 0, 0, w.Width(), w.Height(), cache->Canvas()->Handle(), Rect.Left, Rect.Top, SRCCOPY);
    painted_detail::TakeFont(bc, Font());
    const TsGeneralData *section = sd->Section();
    const bool showFocus = State.Contains(odFocused) && section && section->ShowFocus;
    // Takes the full item size and not w, because ColorRect subtracts the button itself when names
    // are hidden. Passing w would take it off twice.
    const TRect swatchRect = ColorRect(TRect(0, 0, Rect.Width(), Rect.Height()), State);
    const TColor frame =
        section ? ColorBoxFrameOn(swatch, State, section->Color, section->FontColor[0]) : ColorBoxFrameColor(swatch, State);
    if (showFocus) {
        // With names shown the highlight covers just the text area, from 3 pixels right of the
        // swatch. Otherwise only a focus rectangle is drawn around the edge, and the swatch
        // painted next is inset far enough to leave it visible.
        TRect area = showColorName_ ? TRect(swatchRect.Right + 3, w.Top + 1, w.Right - 3, w.Bottom - 1) : w;
        if (showColorName_) {
            bc->Brush()->SetStyle(bsSolid);
            bc->Brush()->SetColor(clHighlight);
            bc->Font()->SetColor(clHighlightText);
            bc->FillRect(area);
        }
        bc->DrawFocusRect(area);
    }
    FillFramed(bc, swatchRect, swatch, frame);
    if (showColorName_) {
        bc->Brush()->SetStyle(bsClear);
        TRect t(swatchRect.Right + 5, w.Top, w.Right, w.Bottom);
        const String name = GetColorName(Index);
        // Focused text uses the highlight colour already set on the bitmap's font, while other
        // text is drawn with the skin's data.
        if (showFocus)
            CentredText(bc, t, name);
        else
            WriteTextEx(bc, name.c_str(), Enabled(), t, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER, sd,
                        ControlIsActive(sd));
    }
    // Comes after all other drawing, so that swatch and text get the disabled look together.
    if (!Enabled())
        BmpDisabledKind(bmp.get(), DisabledKind(), Parent(), MakeCacheInfo(sd->FCacheBmp.get()),
                        TPoint(Rect.Left, Rect.Top));
    canvas->Draw(Rect.Left, Rect.Top, bmp.get());
}

// ---- published properties --------------------------------------------------------------------

namespace {

const auto enumColorBoxStyles = RegisterEnum<TsColorBoxStyles>(
    "TsColorBoxStyles", {"cbStandardColors", "cbExtendedColors", "cbSystemColors", "cbIncludeNone",
                         "cbIncludeDefault", "cbCustomColor", "cbPrettyNames"});
const auto registeredCustomColorBox = RegisterClassInfo<TsCustomColorBox, TsCommonComboBox>("TsCustomColorBox");
// Built during static initialisation, so the class is registered before the program's main code
// runs. Range and Idents qualify the property named just before them, so their place in the chain
// matters. The Style default leaves out cbCustomColor.
const auto registeredColorBox =
    RegisterClassInfo<TsColorBox, TsCustomColorBox>("TsColorBox")
        .Set("Style", &TsColorBox::Style, [](TsColorBox &c, TsColorBoxStyle v) { c.SetStyle(v); },
             TsColorBoxStyle{cbStandardColors, cbExtendedColors, cbSystemColors})
        .Int("Margin", &TsColorBox::Margin, &TsColorBox::SetMargin, 0)
        .Range(0, MaxControlExtent)
        .Int("Selected", &TsColorBox::Selected, &TsColorBox::SetSelected, clBlack)
        .Idents(&ColorIdents)
        .Bool("ShowColorName", &TsColorBox::ShowColorName, &TsColorBox::SetShowColorName, true)
        .Int("DefaultColorColor", &TsColorBox::DefaultColorColor, &TsColorBox::SetDefaultColorColor, clBlack)
        .Idents(&ColorIdents)
        .Int("NoneColorColor", &TsColorBox::NoneColorColor, &TsColorBox::SetNoneColorColor, clBlack)
        .Idents(&ColorIdents)
        .Bool("AutoComplete", &TsColorBox::AutoComplete, &TsColorBox::SetAutoComplete, true)
        .Bool("AutoDropDown", &TsColorBox::AutoDropDown, &TsColorBox::SetAutoDropDown, false)
        .Set("DisabledKind", &TsColorBox::DisabledKind, &TsColorBox::SetDisabledKind, TsDisabledKind{dkBlended})
        .Int("DropDownCount", &TsColorBox::DropDownCount, &TsColorBox::SetDropDownCount, 14)
        .Range(0, MaxDropDownCount)
        .Int("ItemHeight", &TsColorBox::ItemHeight, &TsColorBox::SetItemHeight, 16)
        .Range(1, MaxComboItemHeight)
        .Bool("ReadOnly", &TsColorBox::ReadOnly, &TsColorBox::SetReadOnly, false)
        .Event("OnChange", &TsColorBox::OnChange)
        .Event("OnCloseUp", &TsColorBox::OnCloseUp)
        .Event("OnDropDown", &TsColorBox::OnDropDown)
        .Event("OnSelect", &TsColorBox::OnSelect);

} // namespace
