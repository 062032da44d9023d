#include "sSkinMenus.h"
#include "sSkinManager.h"
#include "TypInfo.h"

TBitmap *MenuBGBmp = nullptr;

TekMenuSupport::TekMenuSupport() : extraLineFont_(new TFont) {}

TekMenuSupport::~TekMenuSupport()
{
    delete extraLineFont_;
}

TsSkinableMenus::TsSkinableMenus(TComponent *AOwner)
    : Owner(dynamic_cast<TsSkinManager *>(AOwner)), captionFont_(new TFont)
{
}

TsSkinableMenus::~TsSkinableMenus()
{
    Owner = nullptr;
    delete captionFont_;
}

void TsSkinableMenus::SetActive(bool Value)
{
    if (Value == Active)
        return;
    Active = Value;
}

void TsSkinableMenus::UpdateMenus()
{
    if (Owner)
        SetActive(Owner->SkinData->Active);
}

namespace {

const auto menuSupportClass =
    RegisterClassInfo<TekMenuSupport, TPersistent>("TekMenuSupport")
        .String("IcoLineSkin", &TekMenuSupport::IcoLineSkin, &TekMenuSupport::SetIcoLineSkin)
        .Bool("UseExtraLine", &TekMenuSupport::UseExtraLine, &TekMenuSupport::SetUseExtraLine, false)
        .Int("ExtraLineWidth", &TekMenuSupport::ExtraLineWidth, &TekMenuSupport::SetExtraLineWidth, 32)
        .Object("ExtraLineFont", &TekMenuSupport::ExtraLineFont, &TekMenuSupport::SetExtraLineFont);

} // namespace
