/*
 * Makes one component the source of an application's hints and keeps the look they share. The
 * manager hooks the application's show-hint event and swaps the global hint-window class for a
 * factory matching the chosen style; the windows find their look through the global Manager
 * pointer. Any style set on the hint kind leads to SetNewStyle, which installs class and pointer
 * together; UpdateProperties copies a table row into the hint kind and ends in that same style
 * change. On destruction the hook and the class are put back only where they are still this
 * manager's own. Static objects at the end register the published properties.
 */
#include "sHintManager.h"

#include <algorithm>

#include "TypInfo.h"
#include "ekUtils.h"
#include "sBlendGraph.h"
#include "sGradient.h"
#include "sGraphUtils.h"
#include "sSkinManager.h"
#include "sVclUtils.h"

namespace sHintManager {
// constinit makes both pointers null before any dynamic initialiser runs, so code in other units
// can test them at any time during start-up.
constinit TsHintManager *Manager = nullptr;
constinit TFrame *Frame = nullptr;
} // namespace sHintManager

using sHintManager::Manager;

namespace {


// USER32's layered-window entry, looked up by name once: systems without
// layered windows lack it, and the hints then show over a screen snapshot.
struct TLayeredWindowEntry {
    // Stays null when the entry was already set by someone else; the destructor takes that as the
    // sign that there is nothing to undo.
    HMODULE User32 = nullptr;
    TLayeredWindowEntry()
    {
        if (sGraphUtils::UpdateLayeredWindow)
            return;
        // The library reference taken here keeps the looked-up address valid until the destructor
        // gives it back. A failed lookup leaves the pointer null, which means no layered windows.
        User32 = LoadLibraryA("USER32");
        if (User32)
            sGraphUtils::UpdateLayeredWindow = reinterpret_cast<sGraphUtils::TUpdateLayeredWindowProc>(
                GetProcAddress(User32, "UpdateLayeredWindow"));
    }
    ~TLayeredWindowEntry()
    {
        if (!User32)
            return;
        // The pointer is cleared before the library is released, so nobody can call through an
        // address whose module may be gone.
        sGraphUtils::UpdateLayeredWindow = nullptr;
        FreeLibrary(User32);
    }
};
const TLayeredWindowEntry LayeredWindowEntry;

// Fills R and its right and bottom edge with Color.
void FillBody(TBitmap *Bmp, const TRect &R, TColor Color)
{
    // FillRect leaves out the right column and bottom row of its rectangle, hence the added 1: R =
    // (0, 0, 10, 5) paints columns 0 to 10 and rows 0 to 5.
    TCanvas *C = Bmp->Canvas();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Color);
    C->FillRect(TRect(R.Left, R.Top, R.Right + 1, R.Bottom + 1));
}

// A gradient description that cannot be read counts as one without segments.
TsGradArray ReadGradient(const String &Data)
{
    TsGradArray Gradient;
    try {
        PrepareGradArray(Data, Gradient);
    } catch (const EConvertError &) {
        // The exception can come after some segments were already stored, so the half-read array
        // is emptied; callers test only for empty.
        Gradient.clear();
    }
    return Gradient;
}

// One row per look, in the field order of TsHintPredefinition; the last three numbers are shadow
// blur, offset and transparency, so shSimply has 3, 6 and 40. A nullopt (tail height or corner
// radius) leaves the hint kind's present value alone.
constexpr TsHintPredefinition Predefinitions[] = {
    {shSimply, hsSimply, 1, std::nullopt, 4, 2, 240, std::nullopt, clInfoBk, 0, clBlack, clBlack, 0, "", 3, 6, 40},
    {shGradient, hsSimply, 1, std::nullopt, 6, 3, 240, std::nullopt, 11992314, 10, clWhite, clOlive, 100,
     "167827;6865090;24;2;0;6865090;6865090;24;2;0;6865090;15400959;24;2;0;15400959;6865090;24;2;0;"
     "6865090;6865090;0;2;0",
     5, 6, 50},
    {shTransparent, hsSimply, 0, std::nullopt, 13, 5, 240, std::nullopt, 11992314, 20, clWhite, clOlive, 0, "", 3,
     10, 70},
    {shEllipse, hsEllipse, 1, 16, 6, 12, 240, std::nullopt, 12778748, 5, clOlive, clBlack, 100,
     "7728127;16777215;99;0;0;16777215;16777215;0;0;0", 4, 16, 75},
    {shBalloon, hsBalloon, 6, 18, 6, 6, 240, std::nullopt, 12778748, 10, 4227200, 4227200, 0, "", 6, 8, 70},
    {shComicsGradient, hsComics, 1, 24, 15, 7, 180, 21, 16757839, 8, 4194304, 4194304, 100,
     "16753188;16777215;99;0;0;16777215;16777215;0;0;0", 10, 7, 28},
    {shComicsTransparent, hsComics, 1, 19, 15, 8, 180, 13, 12778748, 10, clBlack, clBlack, 0, "", 4, 7, 45},
};

} // namespace

const TsHintPredefinition *FindHintPredefinition(TsHintsPredefinitions Which)
{
    for (const TsHintPredefinition &P : Predefinitions)
        if (P.Which == Which)
            return &P;
    return nullptr;
}

THintWindowClass HintWindowClassOf(TsHintStyle Style)
{
    // hsNone shares the rectangle's class; what sets it apart is that SetNewStyle leaves no
    // manager in force for it. hsStandard, and any value outside the enumeration, ends at the
    // framework's own window.
    switch (Style) {
    case hsSimply:
    case hsNone:
        return &CreateHintWindowOf<TsSimplyHintWindow>;
    case hsComics:
        return &CreateHintWindowOf<TsComicsHintWindow>;
    case hsEllipse:
        return &CreateHintWindowOf<TsEllipseHintWindow>;
    case hsBalloon:
        return &CreateHintWindowOf<TsBalloonHintWindow>;
    case hsStandard:
        break;
    }
    return &CreateHintWindowOf<THintWindow>;
}

// ---- TsHintKind ---------------------------------------------------------------------

TsHintKind::TsHintKind(TsHintManager *AOwner)
    : owner_(AOwner), font_(std::make_unique<TFont>()), texture_(std::make_unique<TPicture>())
{
}

TsHintKind::~TsHintKind() = default;

TPersistent *TsHintKind::GetOwner() { return owner_; }

void TsHintKind::SetStyle(TsHintStyle Value)
{
    // An equal value is deliberately not skipped: Invalidate and UpdateProperties rely on this
    // call to install the window class again even when the style stays the same.
    style_ = Value;
    if (owner_)
        owner_->SetNewStyle(Value);
}

bool TsHintKind::ShadowOn() const { return ShadowEnabled && !(owner_ && owner_->Skinned()); }

// A negative body transparency counts as 0 before the two percentages are combined.
int TsHintKind::ShadowStrength() const { return SumTrans(std::max(Transparency, 0), Shadow.Transparency); }

// ---- TsHintManager ----------------------------------------------------------------------

TsHintManager::TsHintManager(TComponent *AOwner)
    : TComponent(AOwner), hintKind_(std::make_unique<TsHintKind>(this)), workBmp_(CreateBmp24(0, 0))
{
    if (!Application)
        return;
    Application->SetHintPause(500);
    Application->SetHintShortPause(200);
    // In the form designer the application's hint event is left alone. At run time the earlier
    // handler is kept only to be put back later; OnShowHintApp does not call it.
    if (!Designing(this)) {
        savedShowHint_ = Application->OnShowHint;
        Application->OnShowHint = TShowHintEvent(this, &TsHintManager::OnShowHintApp);
        hookedShowHint_ = true;
    }
}

TsHintManager::~TsHintManager()
{
    // The window from ShowHint goes first, while the manager, its hint kind and its work bitmap
    // still exist for it.
    window_.reset();
    RestoreApplication();
}

// Each global is restored only if it still holds what this manager put there, so a handler or
// class installed later by someone else survives. The hint on screen is cancelled before Manager
// is cleared, and the cleared flags make a second call do nothing.
void TsHintManager::RestoreApplication()
{
    if (Application) {
        // A hint window of ours on screen paints through this manager.
        if (Manager == this && dynamic_cast<TsCustomHintWindow *>(Application->HintWindow()))
            Application->CancelHint();
        if (hookedShowHint_ && Application->OnShowHint == TShowHintEvent(this, &TsHintManager::OnShowHintApp))
            Application->OnShowHint = savedShowHint_;
    }
    hookedShowHint_ = false;
    if (installedClass_ && ::HintWindowClass == installedClass_)
        ::HintWindowClass = savedClass_;
    installedClass_ = nullptr;
    if (Manager == this)
        Manager = nullptr;
}

// Serves managers created in code, which never get Loaded: the class for the default style is
// installed at once, but the predefined look is not written into the hint kind.
void TsHintManager::AfterConstruction()
{
    TComponent::AfterConstruction();
    if (skinSection_.empty())
        skinSection_ = "HINT";
    SetNewStyle(hintKind_->Style());
}

void TsHintManager::Loaded()
{
    TComponent::Loaded();
    // Handed over here regardless of the value, because SetPauseHide stays silent when the form's
    // value equals the one already stored.
    if (Application)
        Application->SetHintHidePause(pauseHide_);
    // Checked again because reading the form may have stored an empty section name after
    // AfterConstruction set the default.
    if (skinSection_.empty())
        skinSection_ = "HINT";
    // Installed before UpdateProperties because with shCustom that method returns without touching
    // the style.
    SetNewStyle(hintKind_->Style());
    if (!Designing(this))
        UpdateProperties();
}

void TsHintManager::SetPauseHide(int Value)
{
    if (pauseHide_ == Value)
        return;
    pauseHide_ = Value;
    if (Application)
        Application->SetHintHidePause(Value);
}

void TsHintManager::SetUseSkinData(bool Value)
{
    useSkinData_ = Value;
    // Only switching off needs work, since Skinned reads the flag afresh on every call. The
    // predefinition then overwrites values changed by hand in the hint kind, unless it is
    // shCustom.
    if (!Value && !Designing(this)) {
        SetNewStyle(hintKind_->Style());
        UpdateProperties();
    }
}

void TsHintManager::SetNewStyle(TsHintStyle Style)
{
    if (Designing(this) || Style < hsSimply || Style > hsNone)
        return;
    const THintWindowClass Class = HintWindowClassOf(Style);
    // The class to restore is recorded only when the current one is not this manager's own. Going
    // from hsSimply to hsBalloon therefore keeps the class found before hsSimply, rather than
    // saving the manager's own factory.
    if (!installedClass_ || ::HintWindowClass != installedClass_)
        savedClass_ = ::HintWindowClass;
    ::HintWindowClass = Class;
    installedClass_ = Class;
    // The comparison relies on the enumeration's order: the four painted styles come first, up to
    // hsBalloon, then hsStandard and hsNone.
    Manager = Style <= hsBalloon ? this : nullptr;
}

void TsHintManager::UpdateProperties()
{
    TsHintKind &K = *hintKind_;
    // The standard and empty looks change nothing but the style, and shCustom keeps the hint kind
    // exactly as the program or form set it.
    switch (Predefinitions) {
    case shStandard:
        K.SetStyle(hsStandard);
        return;
    case shNone:
        K.SetStyle(hsNone);
        return;
    case shCustom:
        return;
    default:
        break;
    }
    const TsHintPredefinition *P = FindHintPredefinition(Predefinitions);
    if (!P)
        return;
    // Texture, texture percentage, shadow colour and font face are not part of a look and keep
    // their values.
    K.BevelWidth = P->BevelWidth;
    if (P->ExOffset)
        K.ExOffset = *P->ExOffset;
    K.MarginH = P->MarginH;
    K.MarginV = P->MarginV;
    K.MaxWidth = P->MaxWidth;
    if (P->Radius)
        K.Radius = *P->Radius;
    K.Color = P->Color;
    K.Transparency = P->Transparency;
    K.ColorBorderTop = P->ColorBorderTop;
    K.ColorBorderBottom = P->ColorBorderBottom;
    K.GradientPercent = P->GradientPercent;
    K.GradientData = P->GradientData;
    K.Shadow.Blur = P->ShadowBlur;
    K.Shadow.Offset = P->ShadowOffset;
    K.Shadow.Transparency = P->ShadowTransparency;
    K.Bevel = 1;
    K.ShadowEnabled = true;
    K.Font()->SetStyle({});
    K.Font()->SetColor(clBlack);
    // Comes last, so the window class is switched only once the whole look is in place.
    K.SetStyle(P->Style);
}

// Setting the same style again reinstalls the window class and puts this manager back in force;
// the other values of the hint kind stay as they are.
void TsHintManager::Invalidate() { hintKind_->SetStyle(hintKind_->Style()); }

void TsHintManager::OnShowHintApp(String &HintStr, bool &CanShow, THintInfo &HintInfo)
{
    // Remembered to tell whether the handler moved the hint. From (100, 200), a change to (100,
    // 300) is ignored because X is the same, while (120, 300) is taken.
    const TPoint Given = HintInfo.HintPos;
    hintPoint_ = Given;
    if (OnShowHint)
        OnShowHint(HintStr, CanShow, HintInfo, sHintManager::Frame);
    // A handler moves the hint only by giving both coordinates anew.
    if (HintInfo.HintPos.X != Given.X && HintInfo.HintPos.Y != Given.Y)
        hintPoint_ = HintInfo.HintPos;
    // A frame handed over for a hint that does not show would appear at the next one.
    if (!CanShow && sHintManager::Frame) {
        // The frame was never passed on to a hint window, so it is freed here.
        delete sHintManager::Frame;
        sHintManager::Frame = nullptr;
    }
}

bool TsHintManager::Skinned() const
{
    // Worked out on each call, so a skin or section that comes or goes takes effect without
    // telling the manager. A negative index means the skin has no such section.
    return Manager && DefaultManager && useSkinData_ && !skinSection_.empty() &&
           DefaultManager->GetSkinIndex(skinSection_) >= 0 && PaintItemFastEntry;
}

void TsHintManager::PaintBG(TBitmap *Bmp, const TRect &R, const TCacheInfo &)
{
    if (!Bmp || Bmp->Empty())
        return;
    TsHintKind &K = *hintKind_;
    TsGradArray Gradient;
    if (K.GradientPercent > 0) {
        // A gradient without segments also sets the percentage in the shared hint kind to 0, so
        // later hints skip the parsing and the sum at the end no longer counts this layer.
        Gradient = ReadGradient(K.GradientData);
        if (Gradient.empty())
            K.GradientPercent = 0;
    }
    // Texture layer, or the plain colour.
    bool Textured = false;
    TGraphic *Texture = K.Texture()->Graphic();
    if (K.TexturePercent < 1 || !Texture || Texture->Empty()) {
        FillBody(Bmp, R, K.Color);
    } else {
        TileBitmap(Bmp->Canvas(), R, Texture);
        Textured = true;
    }
    // Gradient layer: over a texture it keeps TexturePercent of the texture.
    if (K.GradientPercent > 0) {
        if (Textured) {
            // The gradient is drawn in a bitmap of its own with its origin at (0, 0), so Whole is
            // the source area and R's top left corner the place it is blended to.
            std::unique_ptr<TBitmap> Layer(CreateBmp24(R.Width(), R.Height()));
            const TRect Whole(0, 0, R.Width(), R.Height());
            if (K.GradientData.empty())
                FillBody(Layer.get(), Whole, K.Color);
            else
                PaintGrad(Layer.get(), Whole, Gradient, 0, 0);
            // Turns percent into a byte weight: 50 gives 128. 100 gives 256, one more than a byte
            // holds, hence IntToByte.
            const std::uint8_t Keep = IntToByte(K.TexturePercent * 256 / 100);
            SumBmpRect(Bmp, Layer.get(), TsColor{Keep, Keep, Keep, 0}, Whole, R.TopLeft());
        } else if (K.GradientData.empty()) {
            FillBody(Bmp, R, K.Color);
        } else {
            PaintGrad(Bmp, R, Gradient, 0, 0);
        }
    }
    // Colour layer: the layers keep S percent, the rest is the colour.
    const int S = K.GradientPercent + K.TexturePercent;
    // Gradient 30 and texture 20 make S = 50, an even mix with the colour. Exactly 100 leaves the
    // layers untouched; any other sum, such as 0, ends in the plain colour.
    if (S >= 1 && S <= 99)
        BlendColorRect(Bmp, R, std::uint8_t(S), K.Color);
    else if (S != 100)
        FillBody(Bmp, R, K.Color);
}

void TsHintManager::ShowHint(TControl *Control, const String &HintText)
{
    // The window of an earlier call goes now rather than piling up.
    window_.reset();
    // Tested after the old window is gone, so a call with no control, or with hsStandard or
    // hsNone, still takes down the previous hint.
    const TsHintStyle Style = hintKind_->Style();
    if (!Control || Style > hsBalloon)
        return;
    // Created without an owner, because window_ alone is to free it. A window of a foreign class
    // fails the cast and is deleted directly.
    THintWindow *Made = HintWindowClassOf(Style)(nullptr);
    window_.reset(dynamic_cast<TsCustomHintWindow *>(Made));
    if (!window_) {
        delete Made;
        return;
    }
    const TRect R = window_->CalcHintRect(hintKind_->MaxWidth, HintText, nullptr);
    const TPoint Origin = Control->ClientOrigin();
    // Must precede ActivateHint, which places the window by this point and takes only the size
    // from R. A control 80 by 30 with its client origin at (100, 200) gives (140, 210).
    window_->SetHintPoint(TPoint(Origin.X + Control->Width() / 2, Origin.Y + Control->Height() / 3));
    window_->ActivateHint(R, HintText);
}

// Destroying the window is what hides it; without a shown hint this does nothing.
void TsHintManager::HideHint() { window_.reset(); }

// ---- Published properties ---------------------------------------------------------

namespace {
// Translates between colour names and numbers for the published colour properties. On an unknown
// name Value is left as it was and false is returned.
bool ColorFromIdent(const String &Ident, std::int64_t &Value)
{
    TColor color = 0;
    if (!IdentToColor(Ident, color))
        return false;
    Value = color;
    return true;
}
bool ColorToIdentText(std::int64_t Value, String &Ident)
{
    return ColorToIdent(static_cast<TColor>(Value), Ident);
}
const TIdentMapInfo ColorIdentMap = {ColorFromIdent, ColorToIdentText};
} // namespace

// The names carry no values of their own, so their order has to follow the enumerators; a new
// enumerator needs its name at the same position. The static object exists only so that the
// registration runs at start-up.
static const auto RegisteredHintStyle = RegisterEnum<TsHintStyle>(
    "TsHintStyle", {"hsSimply", "hsComics", "hsEllipse", "hsBalloon", "hsStandard", "hsNone"});
static const auto RegisteredPredefinitions = RegisterEnum<TsHintsPredefinitions>(
    "TsHintsPredefinitions",
    {"shSimply", "shGradient", "shTransparent", "shEllipse", "shBalloon", "shComicsGradient",
     "shComicsTransparent", "shStandard", "shNone", "shCustom"});
static const auto RegisteredMousePosition = RegisterEnum<TsMousePosition>(
    "TsMousePosition", {"mpLeftTop", "mpLeftBottom", "mpRightTop", "mpRightBottom"});

// The defaults repeat the initial values of the class's fields. VCL streaming leaves a property at
// its default out of the form, so field and default have to be changed together. The shadow values
// lie in a nested structure, out of reach of a plain member pointer, which is why they go through
// small functions.
static const auto RegisteredHintKind =
    RegisterClassInfo<TsHintKind, TPersistent>("TsHintKind")
        .Enum("Style", &TsHintKind::Style, &TsHintKind::SetStyle, hsEllipse)
        .Int("Radius", &TsHintKind::Radius, &TsHintKind::Radius, 20)
        .Range(0, MaxHintExtent)
        .Int("BevelWidth", &TsHintKind::BevelWidth, &TsHintKind::BevelWidth, 1)
        .Range(0, MaxHintBevelWidth)
        .Int("Blur", &TsHintKind::Blur, &TsHintKind::Blur, 0)
        .Range(0, MaxShadowBlur)
        .Int("ExOffset", &TsHintKind::ExOffset, &TsHintKind::ExOffset, 32)
        .Range(0, MaxHintExtent)
        .String("GradientData", &TsHintKind::GradientData, &TsHintKind::GradientData)
        .Object("Texture", &TsHintKind::Texture, &TsHintKind::SetTexture)
        .String("TextureFile", &TsHintKind::TextureFile, &TsHintKind::TextureFile)
        .Int("GradientPercent", &TsHintKind::GradientPercent, &TsHintKind::GradientPercent, 0)
        .Range(0, 100)
        .Int("TexturePercent", &TsHintKind::TexturePercent, &TsHintKind::TexturePercent, 0)
        .Range(0, 100)
        .Int("Bevel", &TsHintKind::Bevel, &TsHintKind::Bevel, 0)
        .Range(0, 4)
        .Int("Color", &TsHintKind::Color, &TsHintKind::Color, 0)
        .Idents(&ColorIdentMap)
        .Int("ColorBorderTop", &TsHintKind::ColorBorderTop, &TsHintKind::ColorBorderTop, 0)
        .Idents(&ColorIdentMap)
        .Int("ColorBorderBottom", &TsHintKind::ColorBorderBottom, &TsHintKind::ColorBorderBottom, 0)
        .Idents(&ColorIdentMap)
        .Int("Transparency", &TsHintKind::Transparency, &TsHintKind::Transparency, 0)
        .Range(0, 100)
        .Int("ShadowBlur", [](TsHintKind &K) { return K.Shadow.Blur; },
             [](TsHintKind &K, int V) { K.Shadow.Blur = V; }, 0)
        .Range(0, MaxShadowBlur)
        .Int("ShadowColor", [](TsHintKind &K) { return K.Shadow.Color; },
             [](TsHintKind &K, TColor V) { K.Shadow.Color = V; }, 0)
        .Idents(&ColorIdentMap)
        .Bool("ShadowEnabled", &TsHintKind::ShadowEnabled, &TsHintKind::ShadowEnabled, false)
        .Int("ShadowOffset", [](TsHintKind &K) { return K.Shadow.Offset; },
             [](TsHintKind &K, int V) { K.Shadow.Offset = V; }, 0)
        .Range(0, MaxShadowOffset)
        .Int("ShadowTransparency", [](TsHintKind &K) { return K.Shadow.Transparency; },
             [](TsHintKind &K, int V) { K.Shadow.Transparency = V; }, 0)
        .Range(0, 100)
        .Int("MarginH", &TsHintKind::MarginH, &TsHintKind::MarginH, 15)
        .Range(0, MaxHintExtent)
        .Int("MarginV", &TsHintKind::MarginV, &TsHintKind::MarginV, 10)
        .Range(0, MaxHintExtent)
        .Int("MaxWidth", &TsHintKind::MaxWidth, &TsHintKind::MaxWidth, 200)
        .Range(0, MaxControlExtent)
        .Object("Font", &TsHintKind::Font, &TsHintKind::SetFont);

// HintKind has no setter because the manager keeps its one object for life and the form's values
// go into that object. Predefinitions is a plain field, so reading it changes nothing until Loaded
// applies it, whereas PauseHide and UseSkinData act through their setters.
static const auto RegisteredHintManager =
    RegisterClassInfo<TsHintManager, TComponent>("TsHintManager")
        .Bool("Animated", &TsHintManager::Animated, &TsHintManager::Animated, true)
        .Enum("DefaultMousePos", &TsHintManager::DefaultMousePos, &TsHintManager::DefaultMousePos,
              mpLeftTop)
        .Object("HintKind", &TsHintManager::HintKind, nullptr)
        .Bool("HTMLMode", &TsHintManager::HTMLMode, &TsHintManager::HTMLMode, false)
        .Int("PauseHide", &TsHintManager::PauseHide, &TsHintManager::SetPauseHide, 5000)
        .Range(-1, INT32_MAX)
        .Enum("Predefinitions", &TsHintManager::Predefinitions, &TsHintManager::Predefinitions,
              shEllipse)
        .String("SkinSection", &TsHintManager::SkinSection, &TsHintManager::SetSkinSection)
        .Bool("UseSkinData", &TsHintManager::UseSkinData, &TsHintManager::SetUseSkinData, false)
        .Event("OnShowHint", &TsHintManager::OnShowHint);
