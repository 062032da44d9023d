#include "sHintManager.h"

#include "TypInfo.h"

TsHintKind::TsHintKind(TsHintManager *AOwner) : owner_(AOwner), font_(std::make_unique<TFont>()) {}

TsHintKind::~TsHintKind() = default;

TPersistent *TsHintKind::GetOwner() { return owner_; }

TsHintManager::TsHintManager(TComponent *AOwner)
    : TComponent(AOwner), hintKind_(std::make_unique<TsHintKind>(this))
{
}

TsHintManager::~TsHintManager() = default;

void TsHintManager::Loaded()
{
    TComponent::Loaded();
    if (skinSection_.empty())
        skinSection_ = "HINT";
}

namespace {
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

static const auto RegisteredHintStyle = RegisterEnum<TsHintStyle>(
    "TsHintStyle", {"hsSimply", "hsComics", "hsEllipse", "hsBalloon", "hsStandard", "hsNone"});
static const auto RegisteredPredefinitions = RegisterEnum<TsHintsPredefinitions>(
    "TsHintsPredefinitions",
    {"shSimply", "shGradient", "shTransparent", "shEllipse", "shBalloon", "shComicsGradient",
     "shComicsTransparent", "shStandard", "shNone", "shCustom"});
static const auto RegisteredMousePosition = RegisterEnum<TsMousePosition>(
    "TsMousePosition", {"mpLeftTop", "mpLeftBottom", "mpRightTop", "mpRightBottom"});

static const auto RegisteredHintKind =
    RegisterClassInfo<TsHintKind, TPersistent>("TsHintKind")
        .Enum("Style", &TsHintKind::Style, &TsHintKind::SetStyle, hsEllipse)
        .Int("Radius", &TsHintKind::Radius, &TsHintKind::Radius, 20)
        .Int("BevelWidth", &TsHintKind::BevelWidth, &TsHintKind::BevelWidth, 1)
        .Int("ExOffset", &TsHintKind::ExOffset, &TsHintKind::ExOffset, 32)
        .String("GradientData", &TsHintKind::GradientData, &TsHintKind::GradientData)
        .String("TextureFile", &TsHintKind::TextureFile, &TsHintKind::TextureFile)
        .Int("GradientPercent", &TsHintKind::GradientPercent, &TsHintKind::GradientPercent, 0)
        .Int("TexturePercent", &TsHintKind::TexturePercent, &TsHintKind::TexturePercent, 0)
        .Int("Bevel", &TsHintKind::Bevel, &TsHintKind::Bevel, 0)
        .Int("Color", &TsHintKind::Color, &TsHintKind::Color, 0)
        .Idents(&ColorIdentMap)
        .Int("ColorBorderTop", &TsHintKind::ColorBorderTop, &TsHintKind::ColorBorderTop, 0)
        .Idents(&ColorIdentMap)
        .Int("ColorBorderBottom", &TsHintKind::ColorBorderBottom, &TsHintKind::ColorBorderBottom, 0)
        .Idents(&ColorIdentMap)
        .Int("Transparency", &TsHintKind::Transparency, &TsHintKind::Transparency, 0)
        .Int("ShadowBlur", [](TsHintKind &K) { return K.Shadow.Blur; },
             [](TsHintKind &K, int V) { K.Shadow.Blur = V; }, 0)
        .Int("ShadowColor", [](TsHintKind &K) { return K.Shadow.Color; },
             [](TsHintKind &K, TColor V) { K.Shadow.Color = V; }, 0)
        .Idents(&ColorIdentMap)
        .Bool("ShadowEnabled", &TsHintKind::ShadowEnabled, &TsHintKind::ShadowEnabled, false)
        .Int("ShadowOffset", [](TsHintKind &K) { return K.Shadow.Offset; },
             [](TsHintKind &K, int V) { K.Shadow.Offset = V; }, 0)
        .Int("ShadowTransparency", [](TsHintKind &K) { return K.Shadow.Transparency; },
             [](TsHintKind &K, int V) { K.Shadow.Transparency = V; }, 0)
        .Int("MarginH", &TsHintKind::MarginH, &TsHintKind::MarginH, 15)
        .Int("MarginV", &TsHintKind::MarginV, &TsHintKind::MarginV, 10)
        .Int("MaxWidth", &TsHintKind::MaxWidth, &TsHintKind::MaxWidth, 200)
        .Object("Font", &TsHintKind::Font, &TsHintKind::SetFont);

static const auto RegisteredHintManager =
    RegisterClassInfo<TsHintManager, TComponent>("TsHintManager")
        .Bool("Animated", &TsHintManager::Animated, &TsHintManager::Animated, true)
        .Enum("DefaultMousePos", &TsHintManager::DefaultMousePos, &TsHintManager::DefaultMousePos,
              mpLeftTop)
        .Object("HintKind", &TsHintManager::HintKind, nullptr)
        .Bool("HTMLMode", &TsHintManager::HTMLMode, &TsHintManager::HTMLMode, false)
        .Int("PauseHide", &TsHintManager::PauseHide, &TsHintManager::PauseHide, 5000)
        .Enum("Predefinitions", &TsHintManager::Predefinitions, &TsHintManager::Predefinitions,
              shEllipse)
        .String("SkinSection", &TsHintManager::SkinSection, &TsHintManager::SetSkinSection)
        .Bool("UseSkinData", &TsHintManager::UseSkinData, &TsHintManager::UseSkinData, false);
