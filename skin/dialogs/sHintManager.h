// sHintManager: the hint manager component. For now it carries the hint
// settings of a form (its look in HintKind, the predefined look, the skin
// section); the application's hints are still the framework's own.
#pragma once
#include <memory>

#include "Classes.h"
#include "Graphics.h"
#include "sConst.h"

// Which corner of a hint sits at the hint point.
enum TsMousePosition { mpLeftTop, mpLeftBottom, mpRightTop, mpRightBottom };

class TsHintManager;

// The look shared by all hint windows.
class TsHintKind : public TPersistent {
public:
    DECLARE_CLASSNAME(TsHintKind)
    explicit TsHintKind(TsHintManager *AOwner);
    ~TsHintKind() override;
    TPersistent *GetOwner() override;

    TsHintStyle Style() const { return style_; }
    void SetStyle(TsHintStyle Value) { style_ = Value; }
    TFont *Font() const { return font_.get(); }
    void SetFont(TFont *Value) { font_->Assign(Value); }

    int Radius = 20;
    int BevelWidth = 1;
    int ExOffset = 32;
    String GradientData;
    int GradientPercent = 0;
    int TexturePercent = 0;
    String TextureFile;
    int Bevel = 0;
    TColor Color = 0;
    TColor ColorBorderTop = 0;
    TColor ColorBorderBottom = 0;
    int Transparency = 0;
    bool ShadowEnabled = false;
    // Published as ShadowColor, ShadowOffset, ShadowBlur, ShadowTransparency.
    TsShadowData Shadow;
    int MarginH = 15;
    int MarginV = 10;
    int MaxWidth = 200;

private:
    TsHintManager *owner_;
    TsHintStyle style_ = hsEllipse;
    std::unique_ptr<TFont> font_;
};

class TsHintManager : public TComponent {
public:
    DECLARE_CLASSNAME(TsHintManager)
    explicit TsHintManager(TComponent *AOwner);
    ~TsHintManager() override;
    void Loaded() override;

    TsHintKind *HintKind() const { return hintKind_.get(); }
    const String &SkinSection() const { return skinSection_; }
    void SetSkinSection(const String &Value) { skinSection_ = Value; }

    bool Animated = true;
    TsMousePosition DefaultMousePos = mpLeftTop;
    bool HTMLMode = false;
    int PauseHide = 5000;
    TsHintsPredefinitions Predefinitions = shEllipse;
    bool UseSkinData = false;

private:
    std::unique_ptr<TsHintKind> hintKind_;
    String skinSection_ = "HINT";
};
