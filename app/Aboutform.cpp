/*
 * Registers the form's fields and button handler under text names during static initialisation, so
 * they are known before WinMain creates the box; the button does nothing but close it.
 */
#include "Aboutform.h"

#include "TypInfo.h"

TAboutForm *AboutForm = nullptr;

TAboutForm::TAboutForm(TComponent *AOwner) : TForm(AOwner) {}

void TAboutForm::sButton1Click(TObject *) { Close(); }

static const auto RegisteredAboutForm =
    RegisterClassInfo<TAboutForm, TForm>("TAboutForm")
        .Field("sLabel2", &TAboutForm::sLabel2)
        .Field("sLabel3", &TAboutForm::sLabel3)
        .Field("sLabel4", &TAboutForm::sLabel4)
        .Field("sButton1", &TAboutForm::sButton1)
        .Field("sSkinProvider1", &TAboutForm::sSkinProvider1)
        .Method("sButton1Click", &TAboutForm::sButton1Click);
