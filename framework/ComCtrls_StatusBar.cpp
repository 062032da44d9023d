/*
 * Wraps the native status bar, which shows either a row of panels or one simple text. The panels
 * and the texts live in the objects, so they can be set before a window exists; CreateWnd sends
 * them once it does. A change in the panel collection arrives at TStatusPanels::Update, and from
 * there, as from the setters of the simple mode, UpdatePanels sends the state to the window.
 * Owner-drawn panels go the other way: the window asks for them by a draw message, which Dispatch
 * turns into OnDrawPanel.
 */
#include "ComCtrls_StatusBar.h"

#include <commctrl.h>
#include "TypInfo.h"

// ---- TStatusPanel ---------------------------------------------------------------------------

TStatusPanel::TStatusPanel(TCollection *Collection) : TCollectionItem(Collection)
{
    // The collection was told of the item before its fields existed.
    Changed(false);
}

void TStatusPanel::SetText(const String &Value) { Change(text_, Value); }
// A negative width becomes 0, since PanelEdges adds the widths up and an edge must not fall behind
// the one before it.
void TStatusPanel::SetWidth(int Value) { Change(width_, Value < 0 ? 0 : Value); }
void TStatusPanel::SetAlignment(TAlignment Value) { Change(alignment_, Value); }
void TStatusPanel::SetStyle(TStatusPanelStyle Value) { Change(style_, Value); }
void TStatusPanel::SetBevel(TStatusPanelBevel Value) { Change(bevel_, Value); }

// Copies the fields directly and reports once at the end, rather than once for each property. A
// source that is not a status panel is left to the inherited Assign.
void TStatusPanel::Assign(TPersistent *Source)
{
    auto *s = dynamic_cast<TStatusPanel *>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    text_ = s->text_;
    width_ = s->width_;
    alignment_ = s->alignment_;
    style_ = s->style_;
    bevel_ = s->bevel_;
    Changed(false);
}

TStatusPanels::TStatusPanels(TStatusBar *AOwner)
    : TOwnedCollection(AOwner, CollectionItemClass<TStatusPanel>()), statusBar_(AOwner)
{
}

// The item is ignored and the whole bar is sent again, because one panel's width moves the edges
// of those after it.
void TStatusPanels::Update(TCollectionItem *) { statusBar_->UpdatePanels(); }

// ---- TStatusBar ---------------------------------------------------------------------------

TStatusBar::TStatusBar(TComponent *AOwner)
    : TWinControl(AOwner), panels_(std::make_unique<TStatusPanels>(this)), canvas_(std::make_unique<TControlCanvas>())
{
    canvas_->SetControl(this);
    SetColor(clBtnFace);
    SetAlign(alBottom);
    SetBounds(0, 0, 200, 19);
}

TStatusBar::~TStatusBar()
{
    // The window goes while panels_ and canvas_ still exist, since Dispatch uses both for messages
    // that may arrive until then.
    if (HandleAllocated())
        DestroyHandle();
    canvas_.reset();
}

void TStatusBar::SetSimplePanel(bool Value)
{
    if (simplePanel_ == Value)
        return;
    simplePanel_ = Value;
    // The window changes mode first; UpdatePanels then fills the mode now shown, as it sends only
    // that one's content.
    if (HandleAllocated())
        SendMessageA(WindowHandle(), SB_SIMPLE, Value, 0);
    UpdatePanels();
}

void TStatusBar::SetSimpleText(const String &Value)
{
    if (simpleText_ == Value)
        return;
    simpleText_ = Value;
    UpdatePanels();
}

void TStatusBar::SetSizeGrip(bool Value)
{
    if (sizeGrip_ == Value)
        return;
    sizeGrip_ = Value;
    // The grip is a window style that CreateParams sets, so the window has to be made anew.
    RecreateWnd();
}

void TStatusBar::CreateParams(TCreateParams &Params)
{
    TWinControl::CreateParams(Params);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES};
    // Registers the native class, which must exist before CreateSubClass builds on it.
    InitCommonControlsEx(&icc);
    CreateSubClass(Params, STATUSCLASSNAMEA);
    // The framework places the bar (Align), not the window itself.
    Params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    if (sizeGrip_)
        Params.Style |= SBARS_SIZEGRIP;
}

void TStatusBar::CreateWnd()
{
    TWinControl::CreateWnd();
    // A new window does not know the mode yet, so it is told before the content is sent.
    SendMessageA(WindowHandle(), SB_SIMPLE, simplePanel_, 0);
    UpdatePanels();
}

// Adds the widths up to right edges, as SB_SETPARTS wants them. The last is -1, which extends that
// panel to the end of the bar whatever its Width: 50, 80 and 30 give 50, 130 and -1.
std::vector<int> TStatusBar::PanelEdges() const
{
    std::vector<int> edges;
    int right = 0;
    for (int i = 0; i < panels_->Count(); ++i) {
        right += panels_->Items(i)->Width();
        edges.push_back(i == panels_->Count() - 1 ? -1 : right);
    }
    return edges;
}

void TStatusBar::UpdatePanels()
{
    if (!HandleAllocated())
        return;
    HWND wnd = WindowHandle();
    if (simplePanel_) {
        SendMessageA(wnd, SB_SETTEXTA, SB_SIMPLEID | SBT_NOBORDERS, reinterpret_cast<LPARAM>(simpleText_.c_str()));
        return;
    }
    std::vector<int> edges = PanelEdges();
    // Without panels the bar is a single part over its full width.
    if (edges.empty())
        edges.push_back(-1);
    // The parts must be set before the texts, which are addressed by part number.
    SendMessageA(wnd, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (int i = 0; i < panels_->Count(); ++i) {
        const TStatusPanel *p = panels_->Items(i);
        // The part number sits in the low byte and the drawing flags above it: panel 2 without a
        // bevel gives 2 | 0x100 = 0x102. A lowered bevel is the control's default and needs no
        // flag.
        WPARAM flags = static_cast<WPARAM>(i);
        if (p->Bevel() == pbNone)
            flags |= SBT_NOBORDERS;
        else if (p->Bevel() == pbRaised)
            flags |= SBT_POPOUT;
        if (p->Style() == psOwnerDraw) {
            // For an owner-drawn part the last argument is a value of the program's own, not a
            // text; here it is the panel's index.
            SendMessageA(wnd, SB_SETTEXTA, flags | SBT_OWNERDRAW, static_cast<LPARAM>(i));
            continue;
        }
        // A tab before the text centres it, two put it at the right.
        const char *lead = p->Alignment() == taCenter ? "\t" : p->Alignment() == taRightJustify ? "\t\t" : "";
        const String text = lead + p->Text();
        SendMessageA(wnd, SB_SETTEXTA, flags, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void TStatusBar::DrawPanel(TStatusPanel *Panel, const TRect &Rect) { OnDrawPanel(this, Panel, Rect); }

void TStatusBar::Dispatch(TMessage &Message)
{
    if (Message.Msg == CN_DRAWITEM) {
        const auto *dis = reinterpret_cast<const DRAWITEMSTRUCT *>(Message.LParam);
        // For a status bar itemID is the part number. Missing data gives -1, and an index outside
        // the collection draws nothing.
        const int index = dis ? static_cast<int>(dis->itemID) : -1;
        if (index >= 0 && index < panels_->Count()) {
            // The canvas works on the DC of the message only within this scope.
            TCanvasDCScope scope(canvas_.get(), dis->hDC);
            DrawPanel(panels_->Items(index), TRect(dis->rcItem));
        }
        // Tells the sender that the drawing is done; the inherited Dispatch does not see the
        // message.
        Message.Result = 1;
        return;
    }
    TWinControl::Dispatch(Message);
}

namespace {

const auto enumPanelStyle = RegisterEnum<TStatusPanelStyle>("TStatusPanelStyle", {"psText", "psOwnerDraw"});
const auto enumPanelBevel = RegisterEnum<TStatusPanelBevel>("TStatusPanelBevel", {"pbNone", "pbLowered", "pbRaised"});

// The lower bound of Width's range agrees with SetWidth, which raises negative values to 0.
const auto registeredStatusPanel = RegisterClassInfo<TStatusPanel, TCollectionItem>("TStatusPanel")
    .Enum("Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment, taLeftJustify)
    .Enum("Bevel", &TStatusPanel::Bevel, &TStatusPanel::SetBevel, pbLowered)
    .Enum("Style", &TStatusPanel::Style, &TStatusPanel::SetStyle, psText)
    .String("Text", [](TStatusPanel &p) { return p.Text(); }, &TStatusPanel::SetText)
    .Int("Width", &TStatusPanel::Width, &TStatusPanel::SetWidth, 50)
    .Range(0, MaxControlExtent);

const auto registeredStatusPanels = RegisterClassInfo<TStatusPanels, TOwnedCollection>("TStatusPanels");

const auto registeredStatusBar = RegisterClassInfo<TStatusBar, TWinControl>("TStatusBar")
    .Object("Panels", &TStatusBar::Panels, &TStatusBar::SetPanels)
    .Bool("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel, false)
    .String("SimpleText", [](TStatusBar &b) { return b.SimpleText(); }, &TStatusBar::SetSimpleText)
    .Bool("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip, true)
    .Event("OnDrawPanel", &TStatusBar::OnDrawPanel);

} // namespace
