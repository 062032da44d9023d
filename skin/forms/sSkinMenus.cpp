#include "sSkinMenus.h"

TBitmap *MenuBGBmp = nullptr;

TsSkinableMenus::TsSkinableMenus(TComponent *AOwner)
    : Owner(dynamic_cast<TsSkinManager *>(AOwner)), captionFont_(std::make_unique<TFont>())
{
}

TsSkinableMenus::~TsSkinableMenus() { Owner = nullptr; }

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

TBitmap *TsSkinableMenus::PopupBackground() const { return MenuBGBmp; }

void TsSkinableMenus::DrawWndBorder(HWND, TBitmap *) {}

bool InstallMenuPainter()
{
    MakeMenuPainter = [](TsSkinManager *Owner) -> std::unique_ptr<TsMenuPainter> {
        return std::make_unique<TsSkinableMenus>(Owner);
    };
    return true;
}
