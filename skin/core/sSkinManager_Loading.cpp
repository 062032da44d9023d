// sSkinManager: the loading road (from a skin name to a loaded skin), one load,
// the broadcasts that tell the windows, and the hooks of the default manager.
#include "sSkinManager_Load.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include "Forms.h"
#include "SysUtils.h"
#include "ekUtils.h"
#include "sCommonData.h"
#include "sStyleSimply.h"
#include "sVclUtils.h"

bool NonAutoUpdate = false;
bool UnPackedFirst = false;
int FrameTimerCount = 0;
TsDialogHook DialogHook;

namespace {

// Sets a flag for a scope; it is cleared when the scope is left, also by an
// exception.
class FlagScope {
public:
    explicit FlagScope(bool &Flag) : flag_(Flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &flag_;
};

bool Designing(const TComponent &Component) { return Component.ComponentState().Contains(csDesigning); }

// Forms are locked only once the program has its main form: while the main
// form is being read there is nothing on screen to hold.
bool HasMainForm() { return Application && Application->MainForm(); }

// Whether Name, an image file named by a skin's value, stays inside the
// skin's folder: a relative path each part of which is a name a file of the
// folder may have (no drive or stream, no "." or "..", no device, nothing
// empty, so no full or network path either).
bool StaysInSkin(const String &Name)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = Name.find_first_of("\\/", start);
        if (!IsSafeEntryName(Name.substr(start, end == String::npos ? String::npos : end - start)))
            return false;
        if (end == String::npos)
            return true;
        start = end + 1;
    }
}

// Dest as a bitmap decoded from Source's file would be: its pixels and
// format, without the transparency the skin gave the master.
void CopyDecoded(TBitmap &Source, TBitmap &Dest)
{
    TDecodeBudget::Charge(std::uint64_t(Source.Width()) * std::uint64_t(Source.Height()), "BMP image");
    Dest.Assign(&Source);
    Dest.SetTransparent(false);
    Dest.SetTransparentColor(clDefault);
}

} // namespace

TsLoadRollback::TsLoadRollback(TsSkinManager &Manager, const String &PreviousName)
    : manager_(Manager), skinName_(PreviousName), source_(Manager.source_), active_(Manager.active_),
      dataActive_(Manager.skin_.Data.Active)
{
    aSkinChanging = true;
}

TsLoadRollback::~TsLoadRollback()
{
    aSkinChanging = false;
    if (committed_)
        return;
    manager_.skinName_ = skinName_;
    manager_.source_ = source_;
    manager_.active_ = active_;
    manager_.skin_.Data.Active = dataActive_;
}

// ---------------------------------------------------------------------------
// One load
// ---------------------------------------------------------------------------

void TsSkinLoad::FromFolder(const String &Folder)
{
    options_ = std::make_unique<TMemIniFile>(Folder + "Options.dat");
    skin_.Data.SkinPath = Folder;
    skin_.IsPacked = false;
}

TekEntryTaker TsSkinLoad::Taker(const TekSkinConvertor &Packed)
{
    TekEntryTaker taker;
    taker.Wants = [this, &Packed](const String &Name, int Index) {
        if (IsOptionsEntry(Name))
            return true;
        if (masterEntry_ >= 0 || !options_)
            return false;
        // The master is looked up as every image is: the first entry whose
        // name in upper case is the value.
        const String name = UpperCase(Name);
        if (name != options_->ReadString("GLOBALINFO", "MASTERBITMAP", ""))
            return false;
        for (int i = 0; i < Index && i < int(Packed.Files.size()); ++i)
            if (UpperCase(Packed.Files[std::size_t(i)].FileName) == name)
                return false;
        return true;
    };
    taker.Read = [this](const String &Name, int Index, TStream &Data) {
        if (IsOptionsEntry(Name)) {
            // A second options entry replaces the first.
            options_ = std::make_unique<TMemIniFile>("");
            options_->SetText(ReadEntryText(Data));
            return;
        }
        auto master = std::make_unique<TBitmap>();
        master->LoadFromStream(&Data);
        master_ = std::move(master);
        masterEntry_ = Index;
    };
    return taker;
}

bool TsSkinLoad::FromPacked(std::unique_ptr<TekSkinConvertor> Packed, const String &SkinPath)
{
    // Packed bytes without the packed-skin magic hold no options: no skin.
    if (!Packed || !options_)
        return false;
    packed_ = std::move(Packed);
    const int n = std::min(packed_->ImageCount, int(packed_->Files.size()));
    entries_.reserve(std::size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        entries_.emplace(UpperCase(packed_->Files[std::size_t(i)].FileName), i);
    skin_.Data.SkinPath = SkinPath;
    skin_.IsPacked = true;
    return true;
}

void TsSkinLoad::FromItems(TsStoredSkin *Stored)
{
    items_ = Stored;
    skin_.IsPacked = false;
}

TsLoadedSkin TsSkinLoad::Run()
{
    LoadAllMasks();
    LoadAllPatterns();
    LoadAllGeneralData();
    return std::move(skin_);
}

bool TsSkinLoad::FindImage(const String &Name, bool FileOnly, TImageSource &Source) const
{
    if (packed_ && !FileOnly) {
        const auto found = entries_.find(Name);
        if (found == entries_.end())
            return false;
        Source.Entry = found->second;
        Source.Key = "|" + std::to_string(found->second);
        return true;
    }
    if (!StaysInSkin(Name))
        throw EInvalidGraphic("The skin's image \"" + PrintableName(Name) + "\" does not lie inside its folder");
    // A stored skin has no folder of its own.
    if (skin_.Data.SkinPath.empty())
        return false;
    Source.Path = skin_.Data.SkinPath + Name;
    if (!FileExists(Source.Path))
        return false;
    Source.Key = UpperCase(Source.Path);
    return true;
}

template <class TImage> std::unique_ptr<TImage> TsSkinLoad::Decode(const TImageSource &Source) const
{
    auto image = std::make_unique<TImage>();
    if (Source.Entry >= 0) {
        TMemoryStream *data = packed_->Files[std::size_t(Source.Entry)].Data;
        if (!data) {
            // The master bitmap's entry, read as it was unpacked: a value
            // naming the same file takes a copy of its pixels.
            if constexpr (std::is_same_v<TImage, TBitmap>) {
                if (TBitmap *master = master_ ? master_.get() : skin_.MasterBitmap.get())
                    CopyDecoded(*master, *image);
                return image;
            } else {
                throw EInvalidGraphic("JPEG image is not valid: the file is a bitmap");
            }
        }
        image->LoadFromBytes(static_cast<const std::uint8_t *>(data->Memory()), std::size_t(data->Size()));
    } else {
        image->LoadFromFile(Source.Path);
    }
    return image;
}

std::shared_ptr<TBitmap> TsSkinLoad::SharedBitmap(const String &Name, bool FileOnly, bool Wide)
{
    TImageSource source;
    if (!FindImage(Name, FileOnly, source))
        return nullptr;
    TDecoded &d = Decoded(source);
    if (!d.Bitmap)
        d.Bitmap = Decode<TBitmap>(source);
    if (!Wide)
        return d.Bitmap;
    if (!d.Wide) {
        if (d.Bitmap->PixelFormat() == pf24bit) {
            d.Wide = d.Bitmap;
        } else {
            // The widened copy is pixels of its own.
            TDecodeBudget::Charge(std::uint64_t(d.Bitmap->Width()) * std::uint64_t(d.Bitmap->Height()),
                                  "The skin's image \"" + PrintableName(Name) + "\"");
            auto wide = std::make_shared<TBitmap>();
            wide->Assign(d.Bitmap.get());
            wide->SetPixelFormat(pf24bit);
            d.Wide = std::move(wide);
        }
    }
    return d.Wide;
}

std::shared_ptr<TJPEGImage> TsSkinLoad::SharedJpeg(const String &Name, bool FileOnly)
{
    TImageSource source;
    if (!FindImage(Name, FileOnly, source))
        return nullptr;
    TDecoded &d = Decoded(source);
    if (!d.Jpeg)
        d.Jpeg = Decode<TJPEGImage>(source);
    return d.Jpeg;
}

std::unique_ptr<TBitmap> TsSkinLoad::LoadBitmap(const String &Name, bool FileOnly)
{
    TImageSource source;
    if (!FindImage(Name, FileOnly, source))
        return nullptr;
    if (source.Entry >= 0 && source.Entry == masterEntry_ && master_)
        return std::move(master_);
    return Decode<TBitmap>(source);
}

// ---------------------------------------------------------------------------
// The loading road
// ---------------------------------------------------------------------------

void TsSkinManager::SetSkinName(const String &Value)
{
    const String previous = skinName_;
    skinName_ = Value;
    if (!active_)
        return;
    OnBeforeChange(this);
    {
        TsLoadRollback rollback(*this, previous);
        skin_.Data.Active = false;
        // Packed files and skin folders are both looked for in the full skin
        // directory, so a relative directory means the same folder for both.
        const String dir = NormalDir(GetFullSkinDirectory());
        const bool packed = !(UnPackedFirst && DirectoryExists(dir + Value)) && FileExists(dir + Value + ".krp");
        if (packed)
            ReloadPackedSkin();
        else
            ReloadSkin();
        // The skin is read (or there is none): from here on the windows are told.
        rollback.Commit();
        if (!active_)
            SendRemoveSkin();
        else if (!NonAutoUpdate)
            SendNewSkin();
    }
    OnAfterChange(this);
}

void TsSkinManager::RunLoad(TsSkinLoad &Load)
{
    skin_ = Load.Run();
    IndexSkin();
}

void TsSkinManager::ReplaceSkin(TsLoadedSkin Skin)
{
    skin_ = std::move(Skin);
    IndexSkin();
}

void TsSkinManager::ReloadSkin()
{
    if (!active_)
        return;
    aSkinChanging = true;
    TsSkinLoad load(*this);
    const String folder = NormalDir(GetFullSkinDirectory()) + skinName_ + "\\";
    if (FileExists(folder + "Options.dat")) {
        load.FromFolder(folder);
        source_ = ssFolder;
        RunLoad(load);
        return;
    }
    if (internalSkins_->Count() == 0) {
        active_ = false;
        source_ = ssNone;
        return;
    }
    int i = internalSkins_->IndexOf(skinName_);
    if (i == -1) {
        skinName_ = internalSkins_->GetItem(0)->Name();
        i = 0;
    }
    source_ = ssStoredSkin;
    TsStoredSkin *stored = internalSkins_->GetItem(i);
    if (stored->PackedData()->Size() == 0) {
        load.FromItems(stored);
        RunLoad(load);
        return;
    }
    auto packed = std::make_unique<TekSkinConvertor>();
    {
        // The stored bytes are lent to the reader and taken back, also when it fails.
        struct Lent {
            TekSkinConvertor &Reader;
            ~Lent() { Reader.PackedData = nullptr; }
        } lent{*packed};
        packed->PackedData = stored->PackedData();
        const TekEntryTaker taker = load.Taker(*packed);
        ExtractPackedData(packed.get(), &taker);
    }
    // Bytes without the packed-skin magic hold no options: no skin (the
    // reader has shown its warning).
    if (!load.FromPacked(std::move(packed), String())) {
        active_ = false;
        return;
    }
    RunLoad(load);
}

void TsSkinManager::ReloadPackedSkin()
{
    if (!active_)
        return;
    aSkinChanging = true;
    source_ = ssPackedFile;
    const String dir = NormalDir(GetFullSkinDirectory());
    auto packed = std::make_unique<TekSkinConvertor>();
    TekSkinConvertor *reader = packed.get();
    TsSkinLoad load(*this);
    const TekEntryTaker taker = load.Taker(*packed);
    LoadSkinFromFile(dir + skinName_ + ".krp", reader, true, &taker);
    // A file that vanished, or bytes without the packed-skin magic: no skin.
    if (!load.FromPacked(std::move(packed), dir)) {
        active_ = false;
        return;
    }
    RunLoad(load);
}

String TsSkinManager::GetFullSkinDirectory() const
{
    String s = skinDirectory_;
    if (s.rfind("..", 0) == 0) {
        String a = GetAppPath();
        if (!a.empty())
            a.pop_back();
        while (!a.empty() && a.back() != '\\' && a.back() != '/')
            a.pop_back();
        return a + (s.size() > 3 ? s.substr(3) : String());
    }
    if (s.rfind(".\\", 0) == 0 || s.rfind("./", 0) == 0)
        return GetAppPath() + s.substr(2);
    if (!SkinRead::Holds(s, ":") && !SkinRead::Holds(s, "\\\\"))
        return GetAppPath() + s;
    return s;
}

// ---------------------------------------------------------------------------
// Broadcasts
// ---------------------------------------------------------------------------

void TsSkinManager::SendNewSkin()
{
    // The manager's forms draw nothing until every control knows the new skin
    // and has repainted; the lock ends with one repaint, or, should anything
    // raise on the way, with drawing simply switched on again.
    std::optional<TsRedrawLock> lock;
    if (!Designing(*this) && HasMainForm())
        lock.emplace(this);
    if (SkinableMenus)
        SkinableMenus->ForgetSkinMeasures();
    skin_.Data.Active = false;
    {
        FlagScope restrict(RestrictDrawing);
        InitConstantIndexes();
        TMessage message = VornicMessage(EK_NEWSKIN, reinterpret_cast<LPARAM>(this));
        AppBroadCastS(message);
    }
    skin_.Data.Active = true;
    if (IsDefault() && !HookInstalled)
        InstallHook();
    RepaintForms();
    if (lock)
        lock->Release(true);
}

void TsSkinManager::SendRemoveSkin()
{
    FlagScope removing(aSkinRemoving);
    UnInstallHook();
    skin_.Data.Active = false;
    // Every window lets go of the skin while it is still there to be read.
    TMessage message = VornicMessage(EK_REMOVESKIN, reinterpret_cast<LPARAM>(this));
    AppBroadCastS(message);
    // The skin goes whole; the folder the manager points at stays known.
    const String path = skin_.Data.SkinPath;
    skin_ = TsLoadedSkin();
    skin_.Data.SkinPath = path;
    IndexSkin();
    // No skin: every constant index is -1.
    InitConstantIndexes();
}

void TsSkinManager::RepaintForms()
{
    const LPARAM self = reinterpret_cast<LPARAM>(this);
    // Without a fade's timer nothing fades: twenty controls are not asked in vain.
    if (!Designing(*this) && FrameTimerCount > 0) {
        TMessage stop = VornicMessage(EK_STOPFADING, self);
        AppBroadCastS(stop);
    }
    TMessage refresh = VornicMessage(EK_REFRESH, self);
    {
        std::optional<TsRedrawLock> lock;
        if (!ComponentState().Contains(csLoading) && HasMainForm())
            lock.emplace(this);
        {
            // Each window is invalidated once, whatever it asks on the way.
            TsRepaintBatch repaints;
            AppBroadCastS(refresh);
        }
        if (lock)
            lock->Release(true);
    }
    if (ekMagnForm && ekMagnForm->HandleAllocated())
        SendMessageA(ekMagnForm->WindowHandle(), SM_VORNICCMD, refresh.WParam, refresh.LParam);
}

void TsSkinManager::UpdateSkin()
{
    if (active_)
        SendNewSkin();
}

void TsSkinManager::UpdateSkinSection(const String &SectionName)
{
    GlobalSectionName = UpperCase(SectionName);
    TMessage message = VornicMessage(EK_SECTIONCHANGED, reinterpret_cast<LPARAM>(this));
    AppBroadCastS(message);
}

// ---------------------------------------------------------------------------
// The dialog hook
// ---------------------------------------------------------------------------

void TsSkinManager::InstallHook()
{
    if (Designing(*this) || !IsDefault() || HookInstalled || !DialogHook.Install)
        return;
    HookInstalled = true;
    DialogHook.Install();
}

void TsSkinManager::UnInstallHook()
{
    // The manager that installed the hook removes it, also when another
    // manager has become the default since: otherwise the hook would outlive
    // its skin and the new default would install a second one.
    if (Designing(*this) || !HookInstalled)
        return;
    HookInstalled = false;
    if (DialogHook.UnInstall)
        DialogHook.UnInstall();
}
