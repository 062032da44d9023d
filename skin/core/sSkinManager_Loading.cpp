// sSkinManager: the loading road (from a skin name to a loaded skin), one load,
// and the broadcasts that tell the windows.
#include "sSkinManager_Load.h"

#include "SysUtils.h"
#include "ekUtils.h"

bool NonAutoUpdate = false;
bool UnPackedFirst = false;

namespace {

// Resets the "skin changing" flag when a load ends with an exception.
struct ChangingScope {
    ~ChangingScope() { aSkinChanging = false; }
};

} // namespace

std::unique_ptr<TMemIniFile> SkinRead::OptionsOf(TekSkinConvertor &Packed)
{
    Packed.Options->SetPosition(0);
    TStringList lines;
    lines.LoadFromStream(Packed.Options);
    auto ini = std::make_unique<TMemIniFile>("");
    ini->SetStrings(&lines);
    return ini;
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

bool TsSkinLoad::FromPacked(std::unique_ptr<TekSkinConvertor> Packed, const String &SkinPath)
{
    // Packed bytes without the packed-skin magic hold no options: no skin.
    if (!Packed || !Packed->Options)
        return false;
    packed_ = std::move(Packed);
    options_ = SkinRead::OptionsOf(*packed_);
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

template <class TImage> std::unique_ptr<TImage> TsSkinLoad::LoadImage(const String &Name, bool FileOnly) const
{
    auto image = std::make_unique<TImage>();
    if (packed_ && !FileOnly) {
        const int i = FindPackedImage(packed_.get(), Name);
        if (i < 0)
            return nullptr;
        TMemoryStream *data = packed_->Files[std::size_t(i)].Data;
        image->LoadFromBytes(static_cast<const std::uint8_t *>(data->Memory()), std::size_t(data->Size()));
        return image;
    }
    const String path = SkinRead::Holds(Name, ":") ? Name : skin_.Data.SkinPath + Name;
    if (!FileExists(path))
        return nullptr;
    image->LoadFromFile(path);
    return image;
}

std::unique_ptr<TBitmap> TsSkinLoad::LoadBitmap(const String &Name, bool FileOnly) const
{
    return LoadImage<TBitmap>(Name, FileOnly);
}

std::unique_ptr<TJPEGImage> TsSkinLoad::LoadJpeg(const String &Name, bool FileOnly) const
{
    return LoadImage<TJPEGImage>(Name, FileOnly);
}

// ---------------------------------------------------------------------------
// The loading road
// ---------------------------------------------------------------------------

void TsSkinManager::SetSkinName(const String &Value)
{
    skinName_ = Value;
    if (!active_)
        return;
    OnBeforeChange(this);
    {
        ChangingScope changing;
        aSkinChanging = true;
        skin_.Data.Active = false;
        const String dir = NormalDir(skinDirectory_);
        const bool packed = (UnPackedFirst && DirectoryExists(dir + Value)) ? false : FileExists(dir + Value + ".krp");
        if (packed)
            ReloadPackedSkin();
        else
            ReloadSkin();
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
    const String folder = GetFullSkinDirectory() + "\\" + skinName_ + "\\";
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
    // The stored bytes are lent to the reader and taken back, also when it fails.
    auto packed = std::make_unique<TekSkinConvertor>();
    packed->PackedData = stored->PackedData();
    try {
        ExtractPackedData(packed.get());
    } catch (...) {
        packed->PackedData = nullptr;
        throw;
    }
    packed->PackedData = nullptr;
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
    auto packed = std::make_unique<TekSkinConvertor>();
    TekSkinConvertor *reader = packed.get();
    LoadSkinFromFile(NormalDir(skinDirectory_) + skinName_ + ".krp", reader, true);
    TsSkinLoad load(*this);
    // A file that vanished, or bytes without the packed-skin magic: no skin.
    if (!load.FromPacked(std::move(packed), GetFullSkinDirectory() + "\\")) {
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
    if (SkinableMenus)
        SkinableMenus->ForgetSkinMeasures();
    skin_.Data.Active = false;
    InitConstantIndexes();
    // Every form and control is told of the new skin here (the library message).
    skin_.Data.Active = true;
    RepaintForms();
}

void TsSkinManager::SendRemoveSkin()
{
    aSkinRemoving = true;
    // The skin goes whole; the folder the manager points at stays known.
    const String path = skin_.Data.SkinPath;
    skin_ = TsLoadedSkin();
    skin_.Data.SkinPath = path;
    IndexSkin();
    aSkinRemoving = false;
}

void TsSkinManager::RepaintForms()
{
    // Forms and controls repaint from the library message's refresh command.
}

void TsSkinManager::UpdateSkin()
{
    if (active_)
        SendNewSkin();
}
