// The roads an input takes, as the program and the skin tool take them: the
// packed-skin reader, an entry listing, UnpackSkinFile, the skin manager
// loading a packed file, a stored skin and a skin folder (with common
// sections), the painters painting every section of a loaded skin into
// controls and a form, a shown form with a skin provider and labels with
// effects, the form reader reading a form description into the converter's
// own forms or into a shown form with a skin provider and a hint manager,
// and hint texts laid out, measured and shown in each hint window.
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
#include "TestSkin.h"
#include "ekSkinPack.h"
#include "ekUtils.h"
#include "sButton.h"
#include "sCommonData.h"
#include "sGraphUtils.h"
#include "sHintManager.h"
#include "sHtmlParse.h"
#include "sLabel.h"
#include "sMemo.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"
#include "sVclUtils_Painting.h"

namespace fuzz {

namespace {

// The packed skin a road unpacks, written through the framework's file stream.
void WritePackedSkin(const std::string &Path, const std::string &Bytes)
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
    const ULONGLONG start = GetTickCount64();
    try {
        Body();
    } catch (const Exception &e) {
        ++refusals;
        if (verbose)
            std::printf("  refused: %s: %s\n", e.ClassName().c_str(), e.Message().substr(0, 200).c_str());
    }
    if (verbose)
        std::printf("  road: %llu ms\n", static_cast<unsigned long long>(GetTickCount64() - start));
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

void Pump()
{
    for (int i = 0; i < 4; ++i)
        Application->ProcessMessages();
}

void PaintNow(TWinControl *Control)
{
    if (Control->HandleAllocated())
        RedrawWindow(Control->WindowHandle(), nullptr, nullptr,
                     RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
}

// A shown form with a skin provider (and a title button), labels with effects
// taking the skin's shadow and their own, and a skinned button: each loaded
// skin reaches it as a skin change reaches the program's forms, and it is
// painted whole, frame and caption buttons included.
class ShownForm {
public:
    ShownForm() : form_(std::make_unique<TForm>(nullptr, 0))
    {
        form_->SetPosition(poDesigned);
        form_->SetBounds(60, 60, 360, 240);
        form_->SetCaption("Fuzz shown");
        form_->SetBorderIcons({biSystemMenu, biMinimize, biMaximize, biHelp});
        auto *provider = new TsSkinProvider(form_.get());
        provider->AfterConstruction();
        provider->TitleButtons()->Add();
        int top = 8;
        for (const TsShadowMode mode : {smSkin1, smCustom}) {
            auto *fx = new TsLabelFX(form_.get());
            fx->SetParent(form_.get());
            fx->SetBounds(8, top, 200, 30);
            fx->Shadow()->SetMode(mode);
            fx->Shadow()->SetBlurCount(5);
            fx->SetCaption("Shadowed label");
            top += 40;
        }
        auto *button = new TsButton(form_.get());
        button->SetParent(form_.get());
        button->SetBounds(8, top, 90, 26);
        button->SetCaption("Button");
        form_->Show();
        Pump();
    }

    // Painted, then sized by the input's control size, and painted again:
    // the frame and its buttons are measured anew.
    void Paint(int Width, int Height)
    {
        PaintNow(form_.get());
        form_->SetBounds(60, 60, 100 + 2 * Width, 60 + 4 * Height);
        PaintNow(form_.get());
        form_->SetBounds(60, 60, 360, 240);
    }

private:
    std::unique_ptr<TForm> form_;
};

struct Roads::Impl {
    TempFolder scratch{"lumetra-fuzz"};
    std::string dir = scratch.Path() + "\\";
    std::unique_ptr<TsSkinManager> manager;
    std::unique_ptr<PaintedForm> painted;
    std::unique_ptr<ShownForm> shown;
    // Markup: the hint manager, and a shown form with a control to show hints by.
    std::unique_ptr<TsHintManager> hints;
    std::unique_ptr<TForm> hintForm;
    TControl *hintControl = nullptr;
    std::unique_ptr<TBitmap> canvas;
    bool soundLoaded = false;
    bool paintedThisInput = false;
    // What the skin folder holds now, so an input rewrites only what differs.
    std::vector<SkinFile> folder;
    unsigned serial = 0;
    bool showSkins = true;

    explicit Impl(bool Shown) : showSkins(Shown)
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
        if (showSkins) {
            if (!shown)
                shown = std::make_unique<ShownForm>();
            shown->Paint(In.PaintWidth, In.PaintHeight);
        }
        paintedThisInput = true;
    }

    // The manager's common sections for this input.
    void SetCommon(const Input &In)
    {
        TStringList lines;
        if (!In.CommonSections.empty())
            lines.SetText(In.CommonSections);
        Road([&] { manager->SetCommonSections(&lines); });
    }

    // The sound test skin, for the kinds that show forms and hints.
    void LoadSound()
    {
        if (soundLoaded && manager->Active() && manager->SkinData->Active)
            return;
        TestSkin::WriteFolder(dir + "Sound", TestSkin::Files(TestSkin::Sound()));
        Load("Sound");
        soundLoaded = true;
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
        SetCommon(In);
        WritePackedSkin(dir + name + ".krp", Bytes);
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
                WritePackedSkin(folderDir + f.Name, f.Bytes);
        }
        folder = Files;
        SetCommon(In);
        Road([&] {
            Load("Folder");
            Paint(In);
        });
    }

    void RunMarkup(const Input &In)
    {
        Road([&] { LoadSound(); });
        if (!hints) {
            hints = std::make_unique<TsHintManager>(nullptr);
            hints->AfterConstruction();
            hints->SetSkinSection("HINT");
            hintForm = std::make_unique<TForm>(nullptr, 0);
            hintForm->SetBounds(100, 100, 200, 120);
            auto *button = new TsButton(hintForm.get());
            button->SetParent(hintForm.get());
            button->SetBounds(20, 20, 80, 26);
            hintControl = button;
            hintForm->Show();
            canvas.reset(CreateBmp24(320, 200));
        }
        const String text = In.HintText;
        hints->Animated = false;
        hints->HTMLMode = In.Html;
        hints->Predefinitions = TsHintsPredefinitions(In.Look);
        Road([&] {
            hints->SetUseSkinData(In.SkinnedHint);
            hints->UpdateProperties();
            hints->Invalidate();
        });
        // The markup laid out, measured and drawn on a canvas.
        Road([&] {
            TsHtml html;
            html.Init(canvas.get(), text, TRect(In.HintX % 300, In.HintY % 180, 320, 200));
            html.HTMLText();
        });
        // The hint window of the input's look (of the four windows, by turns
        // over the inputs), measured and shown at the input's point ...
        const TsHintStyle style = TsHintStyle(In.Look % 4);
        Road([&] {
            hints->HintKind()->SetStyle(style);
            std::unique_ptr<THintWindow> window(HintWindowClassOf(style)(nullptr));
            const TRect r = window->CalcHintRect(Screen->Width(), text, nullptr);
            if (auto *own = dynamic_cast<TsCustomHintWindow *>(window.get()))
                own->SetHintPoint(TPoint(In.HintX, In.HintY));
            window->ActivateHint(r, text);
            Pump();
            paintedThisInput = true;
        });
        // ... and the next one shown by a control, as the manager shows one itself.
        Road([&] {
            hints->HintKind()->SetStyle(TsHintStyle((In.Look + 1) % 4));
            hints->ShowHint(hintControl, text);
            Pump();
            hints->HideHint();
        });
    }

    // A form description of registered classes, read into a form that is
    // then shown with its skin provider and painted; with Whole also sized,
    // small and large, and giving a hint of its component.
    void RunShown(const std::string &Text, bool Whole)
    {
        Road([&] { LoadSound(); });
        auto form = std::make_unique<TForm>(nullptr, 0);
        bool read = false;
        Road([&] {
            ReadComponentText(form.get(), Text);
            read = true;
        });
        if (read) {
            Road([&] {
                form->Show();
                PaintNow(form.get());
                std::unique_ptr<TBitmap> image(CreateBmp24(form->Width(), form->Height()));
                SkinPaintTo(image.get(), form.get());
                paintedThisInput = true;
                if (!Whole)
                    return;
                auto *hintManager = dynamic_cast<TsHintManager *>(form->FindComponent("FuzzHints"));
                TComponent *target = form->FindComponent("Target");
                if (!target)
                    target = form->FindComponent("C0");
                if (auto *control = dynamic_cast<TControl *>(target); control && hintManager) {
                    hintManager->ShowHint(control, "<B>Fuzz</B> hint<BR>" + control->Hint());
                    Pump();
                    hintManager->HideHint();
                }
                form->SetBounds(0, 0, 40, 30);
                PaintNow(form.get());
                form->SetBounds(0, 0, 900, 700);
                PaintNow(form.get());
            });
        }
        form.reset();
        Pump();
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

Roads::Roads(bool Shown) : impl_(new Impl(Shown)) {}

void Roads::Prepare(Kind K)
{
    // What the first input of a kind would otherwise make on its clock.
    if (K == Kind::Markup || K == Kind::Classes || K == Kind::Sweep) {
        refusals = 0;
        Road([&] { impl_->LoadSound(); });
        SweptProperties();
    }
}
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
    case Kind::Markup:
        impl_->RunMarkup(In);
        break;
    case Kind::Classes:
        impl_->RunShown(In.FormText, true);
        break;
    case Kind::Sweep:
        // Shown and painted; every other input also sized and giving a hint.
        impl_->RunShown(In.FormText, In.WithHandles);
        break;
    }
    return refusals;
}

} // namespace fuzz
