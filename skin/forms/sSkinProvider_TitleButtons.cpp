// The user buttons of the title bar and the title icon.
#include "sSkinProvider.h"

#include "TypInfo.h"

// Keeps the title bar's icon and user buttons as persistent objects, each with a bitmap of its own
// that the setters and Assign copy into. A change of the icon's size goes through Changed, which
// marks the provider's skin background stale and has the form's frame painted; the button setters
// here only store values. The mouse methods pass events on to the handlers, and the static
// registrations at the end publish the properties by name.
TsTitleIcon::TsTitleIcon(TsSkinProvider *Provider) : provider_(Provider), glyph_(std::make_unique<TBitmap>()) {}

TsTitleIcon::~TsTitleIcon() = default;

void TsTitleIcon::SetGlyph(TBitmap *Value) { glyph_->Assign(Value); }

void TsTitleIcon::SetHeight(int Value)
{
    // An equal value ends here, so setting 16 over 16 sends no paint, while 20 over 16 reaches
    // Changed.
    if (height_ == Value)
        return;
    height_ = Value;
    Changed();
}

void TsTitleIcon::SetWidth(int Value)
{
    if (width_ == Value)
        return;
    width_ = Value;
    Changed();
}

void TsTitleIcon::Changed()
{
    // Each test guards the next dereference; without a visible form there is no frame to paint.
    if (!provider_ || !provider_->Form || !provider_->Form->HandleAllocated() || !provider_->Form->Visible())
        return;
    // Set before the message, because SendMessage returns only after the window procedure has
    // handled it.
    provider_->SkinData()->BGChanged = true;
    SendMessageA(provider_->Form->WindowHandle(), WM_NCPAINT, 0, 0);
}

void TsTitleIcon::Assign(TPersistent *Source)
{
    if (auto *s = dynamic_cast<TsTitleIcon *>(Source)) {
        // The fields are written directly, so going from 16x16 to 24x24 calls Changed once, not
        // once per setter.
        glyph_->Assign(s->glyph_.get());
        height_ = s->height_;
        width_ = s->width_;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

TsTitleButton::TsTitleButton(TCollection *Collection)
    : TCollectionItem(Collection), glyph_(std::make_unique<TBitmap>())
{
    if (name_.empty())
        name_ = ClassName();
}

TsTitleButton::~TsTitleButton() = default;

void TsTitleButton::SetName(const String &Value)
{
    if (name_ != Value)
        name_ = Value;
}

void TsTitleButton::SetGlyph(TBitmap *Value) { glyph_->Assign(Value); }

void TsTitleButton::Assign(TPersistent *Source)
{
    if (auto *s = dynamic_cast<TsTitleButton *>(Source)) {
        useSkinData_ = s->useSkinData_;
        name_ = s->name_;
        glyph_->Assign(s->glyph_.get());
        enabled_ = s->enabled_;
        // The handlers are copied too, so both buttons then call the same ones.
        OnMouseUp = s->OnMouseUp;
        OnMouseDown = s->OnMouseDown;
        return;
    }
    TCollectionItem::Assign(Source);
}

void TsTitleButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The button passes itself as sender, so one handler can serve several buttons.
    if (OnMouseDown.Assigned())
        OnMouseDown(this, Button, Shift, X, Y);
}

void TsTitleButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp.Assigned())
        OnMouseUp(this, Button, Shift, X, Y);
}

TsTitleButtons::TsTitleButtons(TsSkinProvider *Provider)
    : TCollection(CollectionItemClass<TsTitleButton>()), provider_(Provider)
{
}

// The provider is not owned: its pointer is dropped, nothing is deleted.
TsTitleButtons::~TsTitleButtons() { provider_ = nullptr; }

TPersistent *TsTitleButtons::GetOwner() { return provider_; }

// The limits stand in the registration; the setters themselves do not clamp.
static const auto RegisteredTitleIcon = RegisterClassInfo<TsTitleIcon, TPersistent>("TsTitleIcon")
                                            .Object("Glyph", &TsTitleIcon::Glyph, &TsTitleIcon::SetGlyph)
                                            .Int("Height", &TsTitleIcon::Height, &TsTitleIcon::SetHeight, 0)
                                            .Range(0, MaxTitleIconSize)
                                            .Int("Width", &TsTitleIcon::Width, &TsTitleIcon::SetWidth, 0)
                                            .Range(0, MaxTitleIconSize);

static const auto RegisteredTitleButton =
    RegisterClassInfo<TsTitleButton, TCollectionItem>("TsTitleButton")
        .Bool("UseSkinData", &TsTitleButton::UseSkinData, &TsTitleButton::SetUseSkinData, true)
        .String("Name", &TsTitleButton::Name, &TsTitleButton::SetName)
        .Object("Glyph", &TsTitleButton::Glyph, &TsTitleButton::SetGlyph)
        .Event("OnMouseUp", &TsTitleButton::OnMouseUp)
        .Event("OnMouseDown", &TsTitleButton::OnMouseDown)
        .Bool("Enabled", &TsTitleButton::Enabled, &TsTitleButton::SetEnabled, true);

static const auto RegisteredTitleButtons = RegisterClassInfo<TsTitleButtons, TCollection>("TsTitleButtons");
