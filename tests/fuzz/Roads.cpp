// The roads an input takes, as the program and the skin tool take them: the
// packed-skin reader, an entry listing, UnpackSkinFile, the skin manager
// loading a packed file, a stored skin and a skin folder, the painters
// painting every section of a loaded skin into controls and a form, and the
// form reader reading a form description into the converter's own forms.
#include "Fuzz.h"

#include <windows.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

#include "Aboutform.h"
#include "FormReader.h"
#include "Forms.h"
#include "Mainform.h"
#include "SysUtils.h"
#include "TempFolder.h"
#include "ekSkinPack.h"
#include "ekUtils.h"
#include "sButton.h"
#include "sCommonData.h"
#include "sGraphUtils.h"
#include "sMemo.h"
#include "sSkinManager.h"
#include "sVclUtils_Painting.h"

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

// For each section of the loaded skin, the number of sections an image
// lookup may visit: the section and its chain of parents, or every section
// when the chain comes round in a circle.
std::vector<int> ChainLengths(TsSkinManager &Manager)
{
    const int count = int(Manager.GeneralData.size());
    std::vector<int> parent(std::size_t(count), -1), length(std::size_t(count), 0);
    for (int i = 0; i < count; ++i) {
        const TsGeneralData &g = Manager.GeneralData[std::size_t(i)];
        if (!g.ParentClass.empty() && g.ParentClass != g.SectionName)
            parent[std::size_t(i)] = Manager.GetSkinIndex(g.ParentClass);
    }
    constexpr int Visiting = -1;
    std::vector<int> path;
    for (int i = 0; i < count; ++i) {
        path.clear();
        int j = i;
        while (j >= 0 && length[std::size_t(j)] == 0) {
            length[std::size_t(j)] = Visiting;
            path.push_back(j);
            j = parent[std::size_t(j)];
        }
        const bool circle = j >= 0 && length[std::size_t(j)] == Visiting;
        int below = circle ? count : (j >= 0 ? length[std::size_t(j)] : 0);
        for (auto k = path.rbegin(); k != path.rend(); ++k)
            length[std::size_t(*k)] = circle ? count : ++below;
    }
    return length;
}

// A hidden form of the library's controls, made once, into which each loaded
// skin is painted as the controls and the form will paint themselves: every
// section in every state into the controls' cached images over the form's
// image, the form's own section into the form's image, and the whole tree
// of windows into one bitmap.
class PaintedForm {
public:
    explicit PaintedForm(TsSkinManager *Manager) : form_(std::make_unique<TForm>(nullptr, 0))
    {
        form_->SetBounds(0, 0, FormWidth, FormHeight);
        form_->SetCaption("Fuzz");
        button_ = new TsButton(form_.get());
        button_->SetCaption("Fuzz");
        button_->SetParent(form_.get());
        memo_ = new TsMemo(form_.get());
        memo_->SetParent(form_.get());
        for (TsCommonData *d : {button_->SkinData(), memo_->SkinData()})
            d->SetSkinManager(Manager);
        // The form's skin state, as its skin provider keeps it.
        formState_ = std::make_unique<TsCommonData>(form_.get(), true);
        formState_->SetSkinManager(Manager);
        formState_->SetSkinSection("FORM");
        form_->HandleNeeded();
        tree_.reset(CreateBmp24(form_->Width(), form_->Height()));
    }
    ~PaintedForm() { formState_.reset(); }
    PaintedForm(const PaintedForm &) = delete;
    PaintedForm &operator=(const PaintedForm &) = delete;

    void Paint(TsSkinManager &Manager, int Width, int Height)
    {
        // The form's face under the controls.
        formState_->UpdateIndexes();
        formState_->InitCacheBmp();
        TBitmap *formImage = formState_->FCacheBmp.get();
        const TRect formRect(0, 0, formImage->Width(), formImage->Height());
        for (int state = 0; state < States; ++state)
            PaintItem(formState_.get(), EmptyCI, true, state, formRect, TPoint(0, 0), formImage, false);

        // The button lies inside the form, the memo partly past its right edge.
        button_->SetBounds(8, 8, Width, Height);
        memo_->SetBounds(FormWidth - Width / 2 - 1, 40, Width, Height);
        for (TControl *c : {static_cast<TControl *>(button_), static_cast<TControl *>(memo_)})
            SkinDataOf(c)->InitCacheBmp();
        const TRect r(0, 0, Width, Height);
        TCacheInfo overForm, overMemo;
        InitCI(overForm, formImage, button_->Left(), button_->Top());
        InitCI(overMemo, formImage, memo_->Left(), memo_->Top());
        // Each image lookup of a paint walks the section's chain of parents,
        // so painting every section of a long chain takes time quadratic in
        // its length. The sections are painted in order while the lengths of
        // their chains add up to at most ChainBudget: every section of any
        // ordinary skin, the start of a hostile long chain.
        const std::vector<int> chains = ChainLengths(Manager);
        int budget = ChainBudget;
        for (int i = 0; i < int(chains.size()); ++i) {
            if (chains[std::size_t(i)] > budget)
                continue;
            budget -= chains[std::size_t(i)];
            const String section = Manager.GeneralData[std::size_t(i)].SectionName;
            // The sections take turns at the button and at the memo. The
            // control takes the section by name, as a control's state does,
            // and writes its caption enabled and normal, and disabled and
            // hot. A section hidden behind an earlier one of the same name
            // is painted into the control's image by its index.
            TsCommonData *data = i % 2 ? memo_->SkinData() : button_->SkinData();
            const TCacheInfo &over = i % 2 ? overMemo : overForm;
            TBitmap *image = data->FCacheBmp.get();
            if (Manager.GetSkinIndex(section) == i) {
                data->SetSkinSection(section);
                for (int state = 0; state < States; ++state)
                    PaintItem(data, over, true, state, r, TPoint(0, 0), image, true);
                for (const bool hot : {false, true}) {
                    TRect text = r;
                    WriteTextEx(image->Canvas(), "Fuzz", !hot, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, data, hot);
                }
            } else {
                for (int state = 0; state < States; ++state)
                    PaintItem(i, section, over, true, state, r, TPoint(0, 0), image, &Manager);
            }
        }
        SkinPaintTo(tree_.get(), form_.get());
    }

private:
    static constexpr int FormWidth = 160, FormHeight = 120;
    // Normal, hot, pressed.
    static constexpr int States = 3;
    static constexpr int ChainBudget = 400;
    std::unique_ptr<TForm> form_;
    TsButton *button_ = nullptr;
    TsMemo *memo_ = nullptr;
    std::unique_ptr<TsCommonData> formState_;
    std::unique_ptr<TBitmap> tree_;
};

struct Roads::Impl {
    TempFolder scratch{"lumetra-fuzz"};
    std::string dir = scratch.Path() + "\\";
    std::unique_ptr<TsSkinManager> manager;
    std::unique_ptr<PaintedForm> painted;
    bool paintedThisInput = false;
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

    // Paints the skin just loaded, when the load succeeded.
    void Paint(const Input &In)
    {
        if (!manager->Active() || !manager->SkinData->Active)
            return;
        if (!painted)
            painted = std::make_unique<PaintedForm>(manager.get());
        painted->Paint(*manager, In.PaintWidth, In.PaintHeight);
        paintedThisInput = true;
    }

    void RunPacked(const Input &In)
    {
        const std::string &Bytes = In.Packed;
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
        Road([&] {
            Load(name);
            Paint(In);
        });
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

    void RunFolder(const Input &In)
    {
        const std::vector<SkinFile> &Files = In.Folder;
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
        Road([&] {
            Load("Folder");
            Paint(In);
        });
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
bool Roads::Painted() const { return impl_->paintedThisInput; }

int Roads::Run(const Input &In, bool Verbose)
{
    refusals = 0;
    verbose = Verbose;
    impl_->paintedThisInput = false;
    switch (In.kind) {
    case Kind::Packed:
        impl_->RunPacked(In);
        break;
    case Kind::Folder:
        impl_->RunFolder(In);
        break;
    case Kind::Form:
        impl_->RunForm(In.FormText, In.WithHandles);
        break;
    }
    return refusals;
}

} // namespace fuzz
