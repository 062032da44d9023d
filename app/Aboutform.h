// Aboutform: the about box, created hidden at start-up and shown modeless
// from the main form's "About".
#pragma once
#include "Forms.h"
#include "sButton.h"
#include "sLabel.h"
#include "sSkinProvider.h"

class TAboutForm : public TForm {
public:
    DECLARE_CLASSNAME(TAboutForm)
    explicit TAboutForm(TComponent *AOwner);

    TsLabel *sLabel2 = nullptr;
    TsLabel *sLabel3 = nullptr;
    TsLabel *sLabel4 = nullptr;
    TsButton *sButton1 = nullptr;
    // Draws the box's frame from the skin.
    TsSkinProvider *sSkinProvider1 = nullptr;

    // OK: closes the box, which hides it (it is not the main form).
    void sButton1Click(TObject *Sender);
};

extern TAboutForm *AboutForm;
