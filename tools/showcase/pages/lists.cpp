// The page "lists": the skinned list boxes (plain with many items, multiple
// selection, owner-drawn, disabled) and the font list, the library's own
// combo boxes (owner-drawn, image combo with an indented tree of places,
// each with more and with fewer items than its drop-down shows), the font
// combo box and the filter combo box, anchored so that a larger window
// shows more of the lists. The clips of the first list can be dragged onto
// the drop list, which adds each one dropped.
#include "ShowcasePages.h"

#include <string>
#include "ImgList.h"
#include "sComboBoxes.h"
#include "sFileCtrl.h"
#include "sFontCtrls.h"
#include "sVornicListBox.h"

namespace {

// A 16 x 16 image: a rounded square of Color on white.
void AddSquare16(TImageList *Images, TColor Color)
{
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(16, 16);
    TCanvas *c = bmp.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, 16, 16));
    c->Brush()->SetColor(Color);
    c->Pen()->SetColor(clBlack);
    c->RoundRect(1, 2, 15, 14, 4, 4);
    Images->Add(&bmp, nullptr);
}

class TListsPage : public TShowcaseForm {
public:
    DECLARE_CLASSNAME(TListsPage)
    using TShowcaseForm::TShowcaseForm;

    void Prepare() override
    {
        if (auto *list = Find<TsListBox>("ManyList")) {
            list->Items()->BeginUpdate();
            for (int i = 1; i <= 200; ++i)
                list->Items()->Add("Holiday clip " + std::to_string(i) + ".avi");
            list->Items()->EndUpdate();
            list->SetItemIndex(3);
        }
        if (auto *list = Find<TsListBox>("MultiList")) {
            list->SetSelected(1, true);
            list->SetSelected(3, true);
        }
        if (auto *list = Find<TsListBox>("DrawnList")) {
            list->OnDrawItem = TDrawItemEvent(this, &TListsPage::DrawStripe);
            list->SetItemIndex(1);
        }
        // Each combo shows an item in its field, the disabled and read-only ones too.
        for (const char *name : {"OwnerCombo", "ReadOnlyCombo", "DisabledCombo"})
            if (auto *box = Find<TsComboBoxEx>(name))
                box->SetItemIndex(0);
        images_ = new TImageList(this, 16, 16); // the form frees it
        for (TColor c : {TColor(0xC08040), TColor(0x40A0E0), TColor(0x40A040), TColor(0x4060D0)})
            AddSquare16(images_, c);
        const char *places[] = {"Desktop", "Documents", "Videos", "Holiday 2025", "Holiday 2026"};
        const int indents[] = {-1, 1, 1, 2, 2};
        for (const char *name : {"FewPlaces", "ManyPlaces"}) {
            auto *box = Find<TsComboBoxEx>(name);
            if (!box)
                continue;
            box->SetImages(images_);
            const int rounds = box->DropDownCount() < 5 ? 4 : 1;
            for (int r = 0; r < rounds; ++r)
                for (int i = 0; i < 5; ++i)
                    box->ItemsEx()->AddItem(places[i], i % 4, -1, -1, indents[i], nullptr);
            box->UpdateList();
            box->SetItemIndex(2);
        }
        // A face of an ordinary height (some faces stand three rows high).
        if (auto *fonts = Find<TsFontListBox>("FontList")) {
            for (int i = 0; i < fonts->Items()->Count(); ++i)
                if (SendMessageA(fonts->Handle(), LB_GETITEMHEIGHT, WPARAM(i), 0) <= 20) {
                    fonts->SetItemIndex(i);
                    fonts->SetTopIndex(i);
                    if (auto *combo = Find<TsFontComboBox>("FontCombo"))
                        combo->SetItemIndex(i);
                    break;
                }
        }
    }

    // The drop list takes the clips of the first list alone.
    void DropListDragOver(TObject *, TObject *Source, int, int, TDragState, bool &Accept)
    {
        Accept = Source && Source == Find<TsListBox>("ManyList");
    }
    // The clip dropped is added, selected and shown.
    void DropListDragDrop(TObject *Sender, TObject *Source, int, int)
    {
        auto *from = dynamic_cast<TsListBox *>(Source);
        auto *to = dynamic_cast<TsListBox *>(Sender);
        if (!from || !to || from->ItemIndex() < 0)
            return;
        to->Items()->Add(from->Items()->Strings(from->ItemIndex()));
        to->SetItemIndex(to->Items()->Count() - 1);
    }

private:
    void DrawStripe(TWinControl *Control, int Index, TRect Rect, TOwnerDrawState)
    {
        auto *list = static_cast<TsListBox *>(Control);
        TCanvas *c = list->Canvas();
        c->FillRect(Rect);
        const TColor stripes[] = {TColor(0x3060C0), TColor(0x40A040), TColor(0xC07030)};
        c->Brush()->SetColor(stripes[Index % 3]);
        c->FillRect(TRect(Rect.Left + 3, Rect.Top + 3, Rect.Left + 10, Rect.Bottom - 3));
        c->Brush()->SetStyle(bsClear);
        c->TextOut(Rect.Left + 16, Rect.Top + 2, list->Items()->Strings(Index));
    }

    TImageList *images_ = nullptr;
};

const auto registeredListsPage = RegisterShowcasePage<TListsPage>("lists", "TListsPage")
                            .Method("DropListDragOver", &TListsPage::DropListDragOver)
                            .Method("DropListDragDrop", &TListsPage::DropListDragDrop);

} // namespace
