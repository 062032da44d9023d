// sSkinManager: the skins a manager could load (its stored skins, the skin
// folders and packed files of its skin directory), the sections of the loaded
// skin, and a stored skin written out as a folder.
#include "sSkinManager_Load.h"

#include "SysUtils.h"
#include "ekUtils.h"

namespace {

// A directory search, closed when the scope is left, also by an exception.
class DirSearch {
public:
    DirSearch(const String &Path, int Attr) : found_(FindFirst(Path, Attr, rec_) == 0), open_(found_) {}
    ~DirSearch()
    {
        if (open_)
            FindClose(rec_);
    }
    DirSearch(const DirSearch &) = delete;
    DirSearch &operator=(const DirSearch &) = delete;

    bool Found() const { return found_; }
    const TSearchRec &Entry() const { return rec_; }
    void Next() { found_ = FindNext(rec_) == 0; }

private:
    TSearchRec rec_;
    bool found_;
    bool open_;
};

constexpr const char *PackedExtension = ".krp";

// The skin name of a packed file: the file name without its ".krp" (exactly
// so written); empty for any other file. "My.Skin.krp" is the skin
// "My.Skin", the name the loading road looks for as "My.Skin" + ".krp".
String PackedSkinName(const String &FileName)
{
    const std::size_t n = std::char_traits<char>::length(PackedExtension);
    if (FileName.size() <= n || FileName.compare(FileName.size() - n, n, PackedExtension) != 0)
        return String();
    return FileName.substr(0, FileName.size() - n);
}

// Adds Name to List; First takes it when it is still empty.
void Found(TStrings *List, String &First, const String &Name)
{
    List->Add(Name);
    if (First.empty())
        First = Name;
}

} // namespace

String TsSkinManager::ListSkinDirectory(TStrings *List, TekSkinTypes SkinType) const
{
    String first;
    const String dir = NormalDir(GetFullSkinDirectory());
    if (!DirectoryExists(dir))
        return first;
    const bool folders = SkinType == stUnpacked || SkinType == stAllSkins;
    const bool packed = SkinType == stPacked || SkinType == stAllSkins;
    // Hidden and system entries are not asked for, so they are not found.
    for (DirSearch search(dir + "*.*", faDirectory | faReadOnly | faArchive); search.Found(); search.Next()) {
        const TSearchRec &e = search.Entry();
        if (e.Name.empty() || e.Name[0] == '.' || (e.Attr & (faHidden | faSysFile)) != 0)
            continue;
        if ((e.Attr & faDirectory) != 0) {
            if (folders && FileExists(dir + e.Name + "\\Options.dat"))
                Found(List, first, e.Name);
        } else if (packed) {
            const String name = PackedSkinName(e.Name);
            if (!name.empty())
                Found(List, first, name);
        }
    }
    return first;
}

String TsSkinManager::GetSkinNames(TStrings *List, TekSkinTypes SkinType)
{
    if (!List)
        return String();
    TStringList names;
    String first;
    for (int i = 0; i < internalSkins_->Count(); ++i)
        Found(&names, first, internalSkins_->GetItem(i)->Name());
    const String external = ListSkinDirectory(&names, SkinType);
    if (first.empty())
        first = external;
    names.Sort();
    List->Assign(&names);
    return first;
}

String TsSkinManager::GetExternalSkinNames(TStrings *List, TekSkinTypes SkinType)
{
    if (!List)
        return String();
    TStringList names;
    const String first = ListSkinDirectory(&names, SkinType);
    names.Sort();
    List->Assign(&names);
    return first;
}

void TsSkinManager::GetSkinSections(TStrings *List)
{
    if (!List)
        return;
    List->Clear();
    if (!skin_.Data.Active)
        return;
    for (const TsGeneralData &section : skin_.GeneralData)
        List->Add(section.SectionName);
}

void TsSkinManager::ExtractInternalSkin(const String &NameOfSkin, const String &DestDir)
{
    bool found = false;
    for (int i = 0; i < internalSkins_->Count(); ++i) {
        if (internalSkins_->GetItem(i)->Name() != NameOfSkin)
            continue;
        found = true;
        if (DirectoryExists(DestDir))
            ExtractByIndex(i, DestDir);
        else
            ShowError("Directory with such name do not exists.");
    }
    if (!found)
        ShowError("Skin with such name do not exists.");
}
