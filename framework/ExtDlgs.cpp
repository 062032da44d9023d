#include "ExtDlgs.h"

#include <shlobj.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include "Forms.h"
#include "SysUtils.h"
#include "TypInfo.h"

// ---- TPicturePreview ----------------------------------------------------------------------

namespace {

// Room for the line under the picture.
constexpr int DescriptionHeight = 18;

} // namespace

TPicturePreview::TPicturePreview(TComponent *AOwner)
    : TCustomControl(AOwner), picture_(std::make_unique<TPicture>())
{
    picture_->OnChange = TNotifyEvent(this, &TPicturePreview::PictureChanged);
    SetColor(clWindow);
}

TPicturePreview::~TPicturePreview() { picture_->OnChange = TNotifyEvent(); }

String TPicturePreview::Description() const
{
    if (!picture_->Graphic() || picture_->Width() <= 0 || picture_->Height() <= 0)
        return "(None)";
    return IntToStr(picture_->Width()) + " x " + IntToStr(picture_->Height());
}

TRect TPicturePreview::PictureRect(int Width, int Height) const
{
    const int pw = picture_->Width(), ph = picture_->Height();
    const int aw = std::max(0, Width - 4), ah = std::max(0, Height - DescriptionHeight - 4);
    if (!picture_->Graphic() || pw <= 0 || ph <= 0 || aw <= 0 || ah <= 0)
        return TRect();
    int w = pw, h = ph;
    // Fitted without being enlarged, the proportions kept (64-bit products:
    // a picture's sides can be large).
    if (w > aw || h > ah) {
        if (std::int64_t(pw) * ah > std::int64_t(ph) * aw) {
            w = aw;
            h = static_cast<int>(std::max<std::int64_t>(1, std::int64_t(ph) * aw / pw));
        } else {
            h = ah;
            w = static_cast<int>(std::max<std::int64_t>(1, std::int64_t(pw) * ah / ph));
        }
    }
    const int x = 2 + (aw - w) / 2, y = 2 + (ah - h) / 2;
    return TRect(x, y, x + w, y + h);
}

void TPicturePreview::Paint()
{
    TCanvas *c = Canvas();
    const TRect client = ClientRect();
    c->Brush()->SetColor(Color());
    c->Brush()->SetStyle(bsSolid);
    c->FillRect(client);
    const TRect r = PictureRect(client.Width(), client.Height());
    if (!r.IsEmpty())
        c->StretchDraw(r, picture_->Graphic());
    c->Font()->Assign(Font());
    c->Brush()->SetStyle(bsClear);
    TRect line(0, client.Height() - DescriptionHeight, client.Width(), client.Height());
    c->TextRect(line, Description(), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// ---- TOpenPictureDialog -------------------------------------------------------------------

namespace {

// The dialog item beside which the platform puts its own controls.
constexpr WORD PlatformControlsId = 0x045F; // stc32

// A dialog template in memory: its header, then items, each on a 4-byte
// boundary (the vector's start is one).
class TTemplateWriter {
public:
    void Word(WORD Value) { words_.push_back(Value); }
    void DWord(DWORD Value)
    {
        Word(LOWORD(Value));
        Word(HIWORD(Value));
    }
    void Align()
    {
        if (words_.size() % 2)
            Word(0);
    }
    // A static control: class 0x0082, no text, no creation data.
    void Static(DWORD Style, short X, short Y, short Cx, short Cy, WORD Id)
    {
        Align();
        DWord(Style);
        DWord(0);
        for (short v : {X, Y, Cx, Cy})
            Word(static_cast<WORD>(v));
        Word(Id);
        Word(0xFFFF);
        Word(0x0082);
        Word(0);
        Word(0);
    }
    // The block as a fixed global memory object (its handle is its address).
    HGLOBAL Global() const
    {
        const size_t bytes = words_.size() * sizeof(WORD);
        HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, bytes);
        if (block)
            std::memcpy(block, words_.data(), bytes);
        return block;
    }

private:
    std::vector<WORD> words_;
};

// The controls added to the file dialog (dialog units): the place of the
// platform's controls, and right of it the place of the preview.
HGLOBAL MakePreviewTemplate()
{
    TTemplateWriter t;
    t.DWord(DS_3DLOOK | DS_CONTROL | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    t.DWord(0);
    t.Word(2);
    for (short v : {0, 0, 250, 110})
        t.Word(static_cast<WORD>(v));
    t.Word(0); // no menu
    t.Word(0); // the dialog class
    t.Word(0); // no title
    t.Static(WS_CHILD | SS_LEFT, 0, 0, 160, 110, PlatformControlsId);
    t.Static(WS_CHILD | SS_LEFT, 166, 8, 80, 96, PicturePreviewPlaceId);
    return t.Global();
}

} // namespace

TOpenPictureDialog::TOpenPictureDialog(TComponent *AOwner)
    : TOpenDialog(AOwner), preview_(std::make_unique<TPicturePreview>(nullptr))
{
    SetFilter(GraphicFilter());
}

TOpenPictureDialog::~TOpenPictureDialog()
{
    preview_.reset();
    if (template_)
        GlobalFree(template_);
}

bool TOpenPictureDialog::IsFilterStored() const { return Filter() != GraphicFilter(); }

void TOpenPictureDialog::PrepareDialog(OPENFILENAMEA &Ofn)
{
    if (Options().Contains(ofOldStyleDialog))
        return;
    if (!template_)
        template_ = MakePreviewTemplate();
    if (!template_)
        return;
    shownFile_.clear();
    preview_->Picture()->SetGraphic(nullptr);
    Ofn.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE;
    Ofn.hInstance = reinterpret_cast<HINSTANCE>(template_);
    Ofn.lpfnHook = &TOpenPictureDialog::HookProc;
    Ofn.lCustData = reinterpret_cast<LPARAM>(this);
}

void TOpenPictureDialog::DoSelectionChange()
{
    const String file = FileName();
    if (file != shownFile_) {
        shownFile_ = file;
        bool shown = false;
        if (!ComponentState().Contains(csDesigning) && FileExists(file)) {
            try {
                preview_->Picture()->LoadFromFile(file);
                shown = true;
            } catch (const Exception &) {
                // Not a picture the framework reads (or a damaged one).
            }
        }
        if (!shown)
            preview_->Picture()->SetGraphic(nullptr);
        preview_->Invalidate();
    }
    OnSelectionChange(this);
}

void TOpenPictureDialog::PlacePreview(HWND Dialog)
{
    HWND place = GetDlgItem(Dialog, PicturePreviewPlaceId);
    if (!place)
        return;
    RECT r{};
    GetWindowRect(place, &r);
    MapWindowPoints(nullptr, Dialog, reinterpret_cast<POINT *>(&r), 2);
    preview_->SetParentWindow(Dialog);
    preview_->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    preview_->HandleNeeded();
    SetWindowPos(preview_->WindowHandle(), place, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

namespace {

// The file dialog's own message for its shell browser (WM_GETISHELLBROWSER).
constexpr UINT GetShellBrowserMessage = WM_USER + 7;
// Posted to the added controls' dialog when the list's selection may have
// changed without the file dialog telling.
constexpr UINT ListSelectionMessage = WM_APP + 0x121;

struct TComRelease {
    void operator()(IUnknown *I) const { I->Release(); }
};
template <class I> using TComHeld = std::unique_ptr<I, TComRelease>;

// The first file (not a folder) among Selection's items, a list of item ids
// (CFSTR_SHELLIDLIST): the folder's id, then each item's, at offsets from
// the block's start. Empty when there is none or the block is not whole.
String FirstSelectedFile(HGLOBAL Selection)
{
    const SIZE_T size = GlobalSize(Selection);
    const auto *block = static_cast<const BYTE *>(GlobalLock(Selection));
    if (!block)
        return String();
    struct TUnlock {
        HGLOBAL h;
        ~TUnlock() { GlobalUnlock(h); }
    } unlock{Selection};
    // The count of items, then the offsets (the folder's first).
    auto word = [&](SIZE_T Index) {
        UINT v = 0;
        std::memcpy(&v, block + Index * sizeof(UINT), sizeof(v));
        return v;
    };
    const UINT count = size >= sizeof(UINT) ? word(0) : 0;
    if (count == 0 || size / sizeof(UINT) < SIZE_T(count) + 2)
        return String();
    // An id list ends with a zero length, inside the block.
    auto whole = [&](UINT Offset) {
        for (SIZE_T at = Offset; at + sizeof(USHORT) <= size;) {
            USHORT cb = 0;
            std::memcpy(&cb, block + at, sizeof(cb));
            if (cb == 0)
                return true;
            at += cb;
        }
        return false;
    };
    const UINT folder = word(1);
    if (!whole(folder))
        return String();
    for (UINT i = 1; i <= count; ++i) {
        const UINT item = word(SIZE_T(i) + 1);
        if (!whole(item))
            continue;
        LPITEMIDLIST full = ILCombine(reinterpret_cast<LPCITEMIDLIST>(block + folder),
                                      reinterpret_cast<LPCITEMIDLIST>(block + item));
        if (!full)
            continue;
        char path[MAX_PATH] = {};
        const bool named = SHGetPathFromIDListA(full, path) != FALSE;
        ILFree(full);
        if (named && !DirectoryExists(path))
            return path;
    }
    return String();
}

// The file selected in the file dialog's list, asked of its shell view;
// false when the dialog has no shell view to ask.
bool SelectedInShellView(HWND FileDialog, String &File)
{
    auto *browser = reinterpret_cast<IShellBrowser *>(SendMessageA(FileDialog, GetShellBrowserMessage, 0, 0));
    IShellView *view = nullptr;
    if (!browser || FAILED(browser->QueryActiveShellView(&view)) || !view)
        return false;
    TComHeld<IShellView> heldView(view);
    File.clear();
    IDataObject *data = nullptr;
    // Nothing selected: the view has no object to give.
    if (FAILED(view->GetItemObject(SVGIO_SELECTION, IID_IDataObject, reinterpret_cast<void **>(&data))) || !data)
        return true;
    TComHeld<IDataObject> heldData(data);
    FORMATETC format{static_cast<CLIPFORMAT>(RegisterClipboardFormatA(CFSTR_SHELLIDLIST)), nullptr, DVASPECT_CONTENT,
                     -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium)))
        return true;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal)
        File = FirstSelectedFile(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return true;
}

// The file dialog's own answer: its folder and the name in its file name
// box (which keeps a name while a folder is selected, or after the folder
// changes).
String NamedInFileBox(HWND FileDialog)
{
    const LRESULT needed = SendMessageA(FileDialog, CDM_GETFILEPATH, 0, 0);
    String path;
    if (needed > 0 && needed < 32768) {
        std::vector<char> buffer(static_cast<size_t>(needed) + 1, '\0');
        const LRESULT got = SendMessageA(FileDialog, CDM_GETFILEPATH, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
        if (got > 0) {
            buffer.back() = '\0';
            path = buffer.data();
        }
    }
    return path;
}

} // namespace

void TOpenPictureDialog::SelectionChanged(HWND Dialog, bool Notified)
{
    // The file selected in the dialog's list; the file name box's path only
    // from a dialog without a list to ask.
    HWND fileDialog = GetParent(Dialog);
    String path;
    if (!SelectedInShellView(fileDialog, path))
        path = NamedInFileBox(fileDialog);
    if (!Notified && path == FileName())
        return;
    SetFileName(path);
    DoSelectionChange();
}

void TOpenPictureDialog::WatchList(HWND Dialog)
{
    HWND view = FindWindowExA(GetParent(Dialog), nullptr, "SHELLDLL_DefView", nullptr);
    if (view == listWatch_.Window())
        return;
    listWatch_.Remove();
    if (view)
        listWatch_.Install(view, TWndMethod(this, &TOpenPictureDialog::ListViewMessage));
}

void TOpenPictureDialog::ListViewMessage(TMessage &Message)
{
    listWatch_.CallNext(Message);
    if (Message.Msg != WM_NOTIFY || !hookDialog_)
        return;
    const auto *change = reinterpret_cast<const NMLISTVIEW *>(Message.LParam);
    if (change && change->hdr.code == LVN_ITEMCHANGED && (change->uChanged & LVIF_STATE) &&
        ((change->uOldState ^ change->uNewState) & LVIS_SELECTED))
        PostMessageA(hookDialog_, ListSelectionMessage, 0, 0);
}

UINT_PTR CALLBACK TOpenPictureDialog::HookProc(HWND Dialog, UINT Msg, WPARAM, LPARAM LParam)
{
    try {
        if (Msg == WM_INITDIALOG) {
            const auto *ofn = reinterpret_cast<const OPENFILENAMEA *>(LParam);
            SetWindowLongPtrA(Dialog, GWLP_USERDATA, ofn ? ofn->lCustData : 0);
            return TRUE;
        }
        auto *self = reinterpret_cast<TOpenPictureDialog *>(GetWindowLongPtrA(Dialog, GWLP_USERDATA));
        if (!self)
            return 0;
        switch (Msg) {
        case WM_NOTIFY: {
            const auto *hdr = reinterpret_cast<const NMHDR *>(LParam);
            if (!hdr)
                break;
            if (hdr->code == CDN_INITDONE) {
                self->hookDialog_ = Dialog;
                self->PlacePreview(Dialog);
                self->WatchList(Dialog);
            } else if (hdr->code == CDN_SELCHANGE) {
                if (!self->preview_->HandleAllocated())
                    self->PlacePreview(Dialog);
                self->SelectionChanged(Dialog, true);
            } else if (hdr->code == CDN_FOLDERCHANGE) {
                // The new folder's list: nothing of it is selected yet.
                self->WatchList(Dialog);
                self->SelectionChanged(Dialog, false);
            }
            break;
        }
        case ListSelectionMessage:
            self->SelectionChanged(Dialog, false);
            break;
        case WM_SIZE:
            if (self->preview_->HandleAllocated())
                self->PlacePreview(Dialog);
            break;
        case WM_DESTROY:
            SetWindowLongPtrA(Dialog, GWLP_USERDATA, 0);
            self->listWatch_.Remove();
            self->hookDialog_ = nullptr;
            self->preview_->SetParentWindow(nullptr);
            break;
        default:
            break;
        }
    } catch (...) {
        if (Application)
            Application->HandleException(nullptr);
    }
    return 0;
}

BOOL TSavePictureDialog::RunDialog(OPENFILENAMEA *Ofn)
{
    return GetSaveFileNameHook ? GetSaveFileNameHook(Ofn) : FALSE;
}

// ---- Published properties -----------------------------------------------------------------

namespace {

const auto registeredOpenPictureDialog = RegisterClassInfo<TOpenPictureDialog, TOpenDialog>("TOpenPictureDialog")
    .String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter)
    .Stored(&TOpenPictureDialog::IsFilterStored);

const auto registeredSavePictureDialog =
    RegisterClassInfo<TSavePictureDialog, TOpenPictureDialog>("TSavePictureDialog");

} // namespace
