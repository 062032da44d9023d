#include "sLabel.h"

#include "TypInfo.h"
#include "sMessages.h"

TsLabel::TsLabel(TComponent *AOwner) : TLabel(AOwner) {}

void TsLabel::SetSkinSection(const String &Value)
{
    if (Value == skinSection_)
        return;
    skinSection_ = Value;
    Repaint();
}

void TsLabel::WndProc(TMessage &Message)
{
    if (IsVornicCommand(Message, EK_ISSKINNED)) {
        Message.LParam = 1;
        Message.Result = 1;
        return;
    }
    TLabel::WndProc(Message);
}

static const auto RegisteredTsLabel = RegisterClassInfo<TsLabel, TLabel>("TsLabel")
                                          .String("SkinSection", &TsLabel::SkinSection, &TsLabel::SetSkinSection);
