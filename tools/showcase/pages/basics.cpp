// The page "basics": every control family built before the showcase, each
// normal, focused, disabled, read-only or held down where it has such
// states: push buttons, glyph and speed buttons, labels (plain, with effects,
// a web label), edits with bound labels, a masked edit, the edits with a
// button (plain, file, folder), combo boxes, a memo, a list view and a tree
// view, anchored so that a larger window shows more of the lists.
#include "ShowcasePages.h"

#include <string>
#include "ComCtrls.h"
#include "sBitBtn.h"
#include "sButton.h"
#include "sComboBox.h"
#include "sEdit.h"
#include "sLabel.h"
#include "sListView.h"
#include "sMemo.h"
#include "sSpeedButton.h"
#include "sTreeView.h"

namespace {

// A glyph of 16 x 16: a disc of Color on the key colour of its bottom-left pixel.
void DrawDisc(TBitmap *Glyph, TColor Color)
{
    Glyph->SetPixelFormat(pf24bit);
    Glyph->SetSize(16, 16);
    TCanvas *c = Glyph->Canvas();
    c->Brush()->SetColor(clFuchsia);
    c->FillRect(TRect(0, 0, 16, 16));
    c->Brush()->SetColor(Color);
    c->Pen()->SetColor(clBlack);
    c->Ellipse(2, 2, 14, 14);
}

class TBasicsPage : public TShowcaseForm {
public:
    DECLARE_CLASSNAME(TBasicsPage)
    using TShowcaseForm::TShowcaseForm;

    void Prepare() override
    {
        const std::pair<const char *, TColor> glyphs[] = {{"OkGlyphButton", TColor(0x20A040)},
                                                            {"FolderGlyphButton", TColor(0x30B0E0)},
                                                            {"DisabledGlyphButton", TColor(0x2020C0)}};
        for (const auto &[name, color] : glyphs)
            if (auto *b = Find<TsBitBtn>(name))
                DrawDisc(b->Glyph(), color);
        if (auto *b = Find<TsSpeedButton>("SpeedButton1"))
            DrawDisc(b->Glyph(), TColor(0xC06020));
        if (auto *b = Find<TsSpeedButton>("SpeedButton2"))
            DrawDisc(b->Glyph(), TColor(0x2080C0));
        if (auto *memo = Find<TsMemo>("Memo")) {
            String text;
            for (int i = 1; i <= 30; ++i)
                text += "Line " + std::to_string(i) + " of a memo that scrolls\r\n";
            memo->SetText(text);
        }
        if (auto *list = Find<TsListView>("ListView")) {
            TListColumn *file = list->Columns()->Add();
            file->SetCaption("File");
            file->SetWidth(190);
            TListColumn *progress = list->Columns()->Add();
            progress->SetCaption("Progress");
            progress->SetWidth(80);
            for (int i = 1; i <= 24; ++i) {
                TListItem *item = list->Items()->Add();
                item->SetCaption("C:\\Videos\\clip" + std::to_string(i) + ".avi");
                item->SubItems()->Add(std::to_string((i * 13) % 101) + "%");
            }
            list->Items()->Item(1)->SetSelected(true);
        }
        if (auto *tree = Find<TsTreeView>("TreeView")) {
            TTreeNode *root = tree->Items()->Add(nullptr, "Videos");
            TTreeNode *picked = nullptr;
            for (int year = 2018; year <= 2026; ++year) {
                TTreeNode *folder = tree->Items()->AddChild(root, "Year " + std::to_string(year));
                for (int part = 1; part <= 2; ++part)
                    picked = tree->Items()->AddChild(folder, "Holiday, part " + std::to_string(part));
            }
            tree->FullExpand();
            tree->SetSelected(picked);
        }
    }

    // A web label keeps the colours it is given: the page gives it the
    // skin's colours for links.
    void SkinChanged() override
    {
        TSectionColours link;
        auto *web = Find<TsWebLabel>("WebLabel");
        if (!web || !SectionColours("WEBBUTTON", link))
            return;
        TFont normal;
        normal.Assign(web->NormalFont());
        normal.SetColor(link.Font);
        web->HoverFont()->Assign(&normal);
        web->HoverFont()->SetColor(link.HotFont);
        web->SetNormalFont(&normal);
    }
};

const auto registeredBasicsPage = RegisterShowcasePage<TBasicsPage>("basics", "TBasicsPage");

} // namespace
