// The roads an input takes, as the program and the skin tool take them: the
// packed-skin reader, an entry listing, UnpackSkinFile, the skin manager
// loading a packed file, a stored skin and a skin folder, and the form reader
// reading a form description into the converter's own forms.
#include "Fuzz.h"

#include <windows.h>
#include <cctype>
#include <cstdio>
#include <memory>

#include "Aboutform.h"
#include "FormReader.h"
#include "Forms.h"
#include "Mainform.h"
#include "SysUtils.h"
#include "TempFolder.h"
#include "ekSkinPack.h"
#include "ekUtils.h"
#include "sSkinManager.h"

namespace fuzz {

namespace {

void WriteBytes(const std::string &Path, const std::string &Bytes)
{
    TFileStream out(Path, fmCreate);
    if (!Bytes.empty())
        out.WriteBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
}

// One road: a library exception ends it well (and is counted); the next road still runs.
int refusals = 0;
bool verbose = false;

template <typename F> void Road(F Body)
{
    try {
        Body();
    } catch (const Exception &e) {
        ++refusals;
        if (verbose)
            std::printf("  refused: %s: %s\n", e.ClassName().c_str(), e.Message().substr(0, 200).c_str());
    }
}

// The root class named by the first line of a form description.
std::string RootClass(const std::string &Text)
{
    const std::size_t colon = Text.find(':'), end = Text.find('\n');
    if (colon == std::string::npos || (end != std::string::npos && colon > end))
        return std::string();
    std::size_t p = colon + 1;
    while (p < Text.size() && Text[p] == ' ')
        ++p;
    std::size_t e = p;
    while (e < Text.size() && (std::isalnum(static_cast<unsigned char>(Text[e])) || Text[e] == '_'))
        ++e;
    return Text.substr(p, e - p);
}

} // namespace

struct Roads::Impl {
    TempFolder scratch{"lumetra-fuzz"};
    std::string dir = scratch.Path() + "\\";
    std::unique_ptr<TsSkinManager> manager;
    // What the skin folder holds now, so an input rewrites only what differs.
    std::vector<SkinFile> folder;
    unsigned serial = 0;

    Impl()
    {
        // Warnings about damaged data and exceptions shown by the application
        // are answered at once.
        MessageBoxHook = [](HWND, const String &, const String &, UINT) { return IDOK; };
        manager = std::make_unique<TsSkinManager>(nullptr);
        manager->AfterConstruction();
        manager->SetSkinDirectory(dir);
        CreateDirectoryA((dir + "Folder").c_str(), nullptr);
    }

    // Loads Name (a packed file, folder or stored skin) with the manager,
    // which may have turned itself off after the previous input.
    void Load(const std::string &Name)
    {
        manager->SetSkinName(Name);
        if (!manager->Active())
            manager->SetActive(true);
        // What a skinned control asks of the loaded skin.
        for (const char *section : {"BUTTON", "FORM", "EDIT", "GLOBALINFO"}) {
            const int index = manager->GetSkinIndex(section);
            manager->GetMaskIndex(index, section, "BORDERSMASK");
        }
    }

    void RunPacked(const std::string &Bytes)
    {
        Road([&] {
            TekSkinConvertor convertor;
            convertor.PackedData = new TMemoryStream();
            convertor.PackedData->WriteBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
            ExtractPackedData(&convertor);
        });
        Road([&] {
            // The entry listing of the skin tool.
            TMemoryStream source;
            source.WriteBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
            source.SetPosition(0);
            TekPackReader reader(&source);
            if (reader.ReadHeader())
                for (int i = 0; i < reader.Count(); ++i) {
                    String name;
                    std::int32_t size = 0;
                    reader.ReadEntry(name, size);
                    reader.CopyData(nullptr);
                }
        });
        // A packed file of another name each time, so a load never meets the last one's.
        const std::string name = "Packed" + std::to_string(serial++ % 2);
        WriteBytes(dir + name + ".krp", Bytes);
        Road([&] {
            UnpackSkinFile(dir + name + ".krp", dir + "Unpacked");
        });
        ClearDir(dir + "Unpacked", true);
        Road([&] { Load(name); });
        DeleteFileA((dir + name + ".krp").c_str());
        Road([&] {
            manager->InternalSkins()->Clear();
            auto *stored = static_cast<TsStoredSkin *>(manager->InternalSkins()->Add());
            stored->SetName("Stored");
            stored->PackedData()->WriteBuffer(Bytes.data(), static_cast<std::int64_t>(Bytes.size()));
            Load("Stored");
        });
        manager->InternalSkins()->Clear();
    }

    void RunFolder(const std::vector<SkinFile> &Files)
    {
        const std::string folderDir = dir + "Folder\\";
        // Files of the last input that this one lacks go away.
        for (const SkinFile &old : folder) {
            bool kept = false;
            for (const SkinFile &f : Files)
                kept = kept || f.Name == old.Name;
            if (!kept)
                DeleteFileA((folderDir + old.Name).c_str());
        }
        for (const SkinFile &f : Files) {
            bool same = false;
            for (const SkinFile &old : folder)
                same = same || (old.Name == f.Name && old.Bytes == f.Bytes);
            if (!same)
                WriteBytes(folderDir + f.Name, f.Bytes);
        }
        folder = Files;
        Road([&] { Load("Folder"); });
    }

    void RunForm(const std::string &Text, bool Handles)
    {
        const std::string cls = RootClass(Text);
        std::unique_ptr<TForm> form;
        if (cls == "TMainForm")
            form = std::make_unique<TMainForm>(nullptr);
        else if (cls == "TAboutForm")
            form = std::make_unique<TAboutForm>(nullptr);
        else
            form = std::make_unique<TForm>(nullptr, 0);
        Road([&] {
            ReadComponentText(form.get(), Text);
            // Now and then the form's windows too (hidden), with whatever
            // the description gave them.
            if (Handles)
                form->HandleNeeded();
        });
        form.reset();
    }
};

Roads::Roads() : impl_(new Impl) {}
Roads::~Roads() { delete impl_; }

int Roads::Run(const Input &In, bool Verbose)
{
    refusals = 0;
    verbose = Verbose;
    switch (In.kind) {
    case Kind::Packed:
        impl_->RunPacked(In.Packed);
        break;
    case Kind::Folder:
        impl_->RunFolder(In.Folder);
        break;
    case Kind::Form:
        impl_->RunForm(In.FormText, In.WithHandles);
        break;
    }
    return refusals;
}

} // namespace fuzz
