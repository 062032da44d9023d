// sSkinProvider_Adapter: the control adapter of a skin provider. It walks
// the provider's form and wraps each standard framework control in the
// window wrapper that fits its class, and it makes framework labels
// transparent in the skin's font colour; what it changed is given back when
// it is freed. The provider makes, feeds and frees its adapter here, and
// wraps an auto-scrolling form in skinned scroll bars.
#include "sSkinProvider.h"

#include <algorithm>
#include <commctrl.h>
#include <typeindex>
#include <unordered_map>
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "TypInfo.h"
#include "ekSBUtils.h"
#include "ekSBUtils_Edits.h"
#include "ekSBUtils_Grids.h"
#include "ekSBUtils_Lists.h"
#include "ekSBUtils_Small.h"
#include "sSkinManager.h"
#include "sVclUtils.h"

namespace {

// The category of an adapted control's skin state (its default section is
// "EDIT").
constexpr int AdaptedCategory = 227;

// Controls of other packages that are known by their exact class name.
constexpr const char *GridLikeNames[] = {"TSynEdit",  "TSynMemo",        "TDBSynEdit",    "TRichView",
                                         "TDBRichViewEdit", "TRichViewEdit", "TDBRichView"};
constexpr const char *VirtualTreeNames[] = {"TVirtualStringTree", "TVirtualDrawTree", "TEasyListview",
                                            "TVirtualExplorerListview", "TVirtualExplorerTreeview"};
// The framework classes the adapter wraps (each with its descendants).
constexpr const char *SupportedClasses[] = {"TCustomListView", "TCustomGrid",     "TButton",
                                            "TCustomCheckBox", "TGroupBox",       "TRadioGroup",
                                            "TRadioButton",    "TCustomTreeView", "TCustomComboBox",
                                            "TCustomEdit",     "TCustomListBox"};

bool NameIn(const String &Name, const auto &Names)
{
    return std::any_of(std::begin(Names), std::end(Names), [&Name](const char *N) { return Name == N; });
}

bool PublishesOptionsEh(const TObject *Object)
{
    return IsKindOf(Object, "TCustomControl") && IsPublishedProp(Object, "OptionsEh");
}

// A control of this library (or one wrapped already) answers EK_ISSKINNED.
bool AnswersSkinned(TWinControl *Ctrl) { return Ctrl->Parent() && GetBoolMsg(Ctrl, EK_ISSKINNED); }

// The wrapper that fits Ctrl. Section: the row's section; Forced: it
// replaces the skin state's own.
struct TWrapperRow {
    const char *Section = nullptr;
    bool Forced = false;
    std::unique_ptr<TekMainWnd> (*Make)(HWND, TsCommonData *, const String &) = nullptr;
};

template <class T> std::unique_ptr<TekMainWnd> Make(HWND Wnd, TsCommonData *SkinData, const String &Section)
{
    return NewEkWnd<T>(Wnd, SkinData, SkinData->GetSkinManager(), Section, true);
}

TWrapperRow RowFor(const TWinControl *Ctrl)
{
    const String name = Ctrl->ClassName();
    if (IsKindOf(Ctrl, "TCustomListView"))
        return {"EDIT", false, &Make<TekListViewWnd>};
    if (IsKindOf(Ctrl, "TCustomGrid"))
        return {"EDIT", false, &Make<TekGridWnd>};
    if (IsKindOf(Ctrl, "TBitBtn"))
        return {"BUTTON", true, &Make<TekBitBtnWnd>};
    if (IsKindOf(Ctrl, "TButton"))
        return {"BUTTON", true, &Make<TekBtnWnd>};
    if (IsKindOf(Ctrl, "TCustomCheckBox") || IsKindOf(Ctrl, "TRadioButton"))
        return {"CHECKBOX", true, &Make<TekCheckBoxWnd>};
    if (IsKindOf(Ctrl, "TRadioGroup") || IsKindOf(Ctrl, "TGroupBox"))
        return {"GROUPBOX", true, &Make<TekGroupBoxWnd>};
    if (IsKindOf(Ctrl, "TCustomTreeView"))
        return {"EDIT", false, &Make<TekTreeViewWnd>};
    if (IsKindOf(Ctrl, "TCustomComboBox"))
        return {"EDIT", false, &Make<TekComboBoxWnd>};
    if (IsKindOf(Ctrl, "TCustomEdit") || IsKindOf(Ctrl, "TCustomListBox"))
        return {"EDIT", false, &Make<TekEditWnd>};
    if (NameIn(name, GridLikeNames))
        return {"EDIT", false, &Make<TekGridWnd>};
    if (NameIn(name, VirtualTreeNames))
        return {"EDIT", false, &Make<TekVirtualTreeViewWnd>};
    if (PublishesOptionsEh(Ctrl))
        return {"EDIT", false, &Make<TekGridEhWnd>};
    return {};
}

} // namespace

// ---------------------------------------------------------------------------
// TekAdapterItem
// ---------------------------------------------------------------------------

TekAdapterItem::TekAdapterItem(TekCtrlAdapter *Adapter, TWinControl *Ctrl)
    : Ctrl(Ctrl), SkinData(std::make_unique<TsCommonData>(Ctrl, true)), Adapter(Adapter)
{
    SkinData->ControlCategory = AdaptedCategory;
    if (Adapter && Adapter->Provider && Adapter->Provider->SkinData()->SkinManager())
        SkinData->SetSkinManager(Adapter->Provider->SkinData()->SkinManager());
}

TekAdapterItem::~TekAdapterItem()
{
    // The wrapper leaves the window (giving back its own colours) before
    // the skin state it draws with goes.
    ScrollWnd.reset();
    SkinData.reset();
}

void TekAdapterItem::DoHook(TWinControl *Control)
{
    if (!Control || !Control->HandleAllocated() || AnswersSkinned(Control))
        return;
    Ctrl = Control;
    if (!Control->Parent())
        return;
    const TWrapperRow row = RowFor(Control);
    if (!row.Make)
        return;
    if (row.Forced)
        SkinData->SetSkinSection(row.Section);
    ScrollWnd = row.Make(Control->Handle(), SkinData.get(), String(row.Section));
}

// ---------------------------------------------------------------------------
// TekCtrlAdapter
// ---------------------------------------------------------------------------

TekCtrlAdapter::TekCtrlAdapter(TsSkinProvider *Provider) : Provider(Provider) {}

TekCtrlAdapter::~TekCtrlAdapter()
{
    CleanItems();
    RemoveAllItems();
}

bool TekCtrlAdapter::IsControlSupported(TComponent *Component)
{
    TControl *control = Component ? Component->AsControl() : nullptr;
    if (!control || !control->Parent())
        return false;
    // The answer depends on the control's class alone: worked out once per
    // class (the adapter asks it of every component each time it walks a form).
    static std::unordered_map<std::type_index, bool> byClass;
    const std::type_index type(typeid(*control));
    if (const auto known = byClass.find(type); known != byClass.end())
        return known->second;
    bool supported = false;
    for (const char *c : SupportedClasses)
        supported = supported || IsKindOf(control, c);
    const String name = control->ClassName();
    supported = supported || NameIn(name, GridLikeNames) || NameIn(name, VirtualTreeNames) || PublishesOptionsEh(control);
    byClass.emplace(type, supported);
    return supported;
}

TekAdapterItem *TekCtrlAdapter::GetItem(int Index)
{
    return Index >= 0 && Index < Count() ? Items[std::size_t(Index)].get() : nullptr;
}

TsCommonData *TekCtrlAdapter::GetCommonData(int) { return nullptr; }

int TekCtrlAdapter::IndexOf(const TWinControl *Ctrl) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items[std::size_t(i)] && Items[std::size_t(i)]->Ctrl == Ctrl)
            return i;
    return -1;
}

void TekCtrlAdapter::AddNewItem(TWinControl *Ctrl, const String &SkinSection)
{
    if (!Ctrl || AnswersSkinned(Ctrl))
        return;
    bool canBeAdded = true;
    String section = SkinSection;
    if (Provider && Provider->OnSkinItem)
        Provider->OnSkinItem(Ctrl, canBeAdded, section);
    if (!canBeAdded)
        return;
    const int index = IndexOf(Ctrl);
    TekAdapterItem *item = nullptr;
    if (index < 0) {
        Items.push_back(std::make_unique<TekAdapterItem>(this, Ctrl));
        item = Items.back().get();
        // The adapter hears when the control goes, whoever owns it.
        if (Provider)
            Ctrl->FreeNotification(Provider);
    } else {
        item = Items[std::size_t(index)].get();
    }
    // An empty section leaves the choice to the wrapper's row.
    if (!section.empty())
        item->SkinData->SetSkinSection(section);
    if (index >= 0) {
        if (item->ScrollWnd && item->ScrollWnd->Destroyed) {
            item->ScrollWnd.reset();
            if (Ctrl->Parent())
                item->DoHook(Ctrl);
        }
        return;
    }
    if (Ctrl->Parent())
        item->DoHook(Ctrl);
    if (!item->ScrollWnd)
        Items.pop_back();
}

void TekCtrlAdapter::RemoveItem(int Index)
{
    if (Index >= 0 && Index < Count())
        Items.erase(Items.begin() + Index);
}

void TekCtrlAdapter::AddAllItems(TWinControl *Ctrl)
{
    if (walking_ || !Provider)
        return;
    TsSkinManager *m = Provider->Manager();
    if (!m || !m->SkinningRules.Contains(srThirdParty))
        return;
    TWinControl *owner = Ctrl ? Ctrl : Provider->Form;
    if (!owner)
        return;
    walking_ = true;
    try {
        CleanItems();
        Walk(owner);
    } catch (...) {
        walking_ = false;
        throw;
    }
    walking_ = false;
}

void TekCtrlAdapter::Walk(TWinControl *Owner)
{
    // What the owner owns first, then what it holds; the same control met
    // twice is wrapped once (a wrapped control answers EK_ISSKINNED).
    for (int i = 0; i < Owner->ComponentCount(); ++i)
        WalkOne(Owner->Components(i));
    for (int i = 0; i < Owner->ControlCount(); ++i)
        WalkOne(Owner->Controls(i));
}

void TekCtrlAdapter::WalkOne(TComponent *Component)
{
    TWinControl *w = WinControlOf(Component);
    if (w && IsControlSupported(w))
        AddNewItem(w, "EDIT");
    else if (TControl *c = w ? nullptr : Component->AsControl())
        // A label is a control without a window (the cheap test goes first).
        if (auto *label = dynamic_cast<TLabel *>(c))
            AdaptLabel(label);
    if (w && w->HandleAllocated() && w->Parent())
        Walk(w);
}

void TekCtrlAdapter::AdaptLabel(TLabel *Label)
{
    if (!LabelAdapted(Label)) {
        labels_.push_back({Label, Label->Transparent(), Label->Font()->Color()});
        if (Provider)
            Label->FreeNotification(Provider);
    }
    Label->SetTransparent(true);
    if (DefaultManager)
        Label->Font()->SetColor(DefaultManager->GetGlobalFontColor());
}

bool TekCtrlAdapter::LabelAdapted(const TLabel *Label) const
{
    return std::any_of(labels_.begin(), labels_.end(), [Label](const TLabelState &S) { return S.Label == Label; });
}

void TekCtrlAdapter::WndProc(TMessage &Message)
{
    // A copy of the list: a window that hears the message may go.
    std::vector<HWND> targets;
    for (const auto &item : Items)
        if (item && item->ScrollWnd && !item->ScrollWnd->Destroyed && item->Ctrl && item->Ctrl->Parent() &&
            item->Ctrl->HandleAllocated())
            targets.push_back(item->Ctrl->WindowHandle());
    for (HWND wnd : targets)
        if (IsWindow(wnd))
            SendMessageA(wnd, Message.Msg, Message.WParam, Message.LParam);
}

void TekCtrlAdapter::CleanItems()
{
    std::erase_if(Items, [](const std::unique_ptr<TekAdapterItem> &I) {
        return !I || !I->ScrollWnd || I->ScrollWnd->Destroyed;
    });
}

void TekCtrlAdapter::RemoveAllItems()
{
    removing_ = true;
    Items.clear();
    for (const TLabelState &s : labels_) {
        s.Label->SetTransparent(s.Transparent);
        s.Label->Font()->SetColor(s.FontColor);
    }
    labels_.clear();
    removing_ = false;
}

void TekCtrlAdapter::ComponentGone(TComponent *Component)
{
    if (removing_ || !Component)
        return;
    std::erase_if(labels_, [Component](const TLabelState &S) { return S.Label == Component; });
    std::erase_if(Items, [Component](const std::unique_ptr<TekAdapterItem> &I) {
        return I && static_cast<TComponent *>(I->Ctrl) == Component;
    });
}
// ---------------------------------------------------------------------------
// The provider's adapter, and the skinned scroll bars of its form
// ---------------------------------------------------------------------------

void TsSkinProvider::AdapterCreate()
{
    if (Designing() || !skinData_->Skinned())
        return;
    Adapter = std::make_unique<TekCtrlAdapter>(this);
    Adapter->AddAllItems(nullptr);
}

void TsSkinProvider::AdapterRemove()
{
    if (Designing())
        return;
    TMessage m = VornicMessage(EK_REMOVESKIN, reinterpret_cast<LPARAM>(Manager()));
    SendToAdapter(m);
    Adapter.reset();
}

void TsSkinProvider::SendToAdapter(TMessage &Message)
{
    if (Designing() || !Adapter)
        return;
    try {
        Adapter->WndProc(Message);
    } catch (...) {
        if (Application)
            Application->HandleException(this);
    }
}

void TsSkinProvider::RefreshFormScrolls()
{
    if (!Form || FormDestroying() || !Form->HandleAllocated() || !Form->AutoScroll())
        return;
    HWND wnd = Form->WindowHandle();
    if (skinData_->Skinned(false)) {
        // The skinned bars stand in for the system's: flat scroll bars would
        // paint over them.
        UninitializeFlatSB(wnd);
        if (ListSW && ListSW->Destroyed)
            ListSW.reset();
        if (!ListSW)
            ListSW = NewEkWnd<TekScrollWnd>(wnd, skinData_.get(), Manager(), String(), true);
    } else {
        ListSW.reset();
        InitializeFlatSB(wnd);
    }
}
