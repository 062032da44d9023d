// sMDIForm: what the skin provider of an MDI main form adds: the wrapper of
// its MDI client window and the commands of the maximized child's buttons.
#pragma once
#include <memory>
#include "Classes.h"
#include "ekSBUtils_Mdi.h"

class TsSkinProvider;
class TCustomForm;

class TsMDIForm : public TPersistent {
public:
    DECLARE_CLASSNAME(TsMDIForm)
    explicit TsMDIForm(TsSkinProvider *Provider);
    ~TsMDIForm() override;

    // Makes the client window's wrapper when there is none yet.
    void ConnectToClient();
    // The wrapper again: made while skinned, only freed otherwise.
    void RefreshMDIScrolls();
    void DestroyScrolls();
    // The menu line with the maximized child's icon and buttons is drawn again.
    void UpdateMDIIconItem();
    // Nothing: the maximized child's icon is drawn with the menu line.
    void MakeChildIconItem() {}
    void CloseClick(TObject *Sender);
    void MinClick(TObject *Sender);
    void RestoreClick(TObject *Sender);

    TCustomForm *Form = nullptr;
    // The wrapper of the MDI client window; nullptr while the form is not
    // skinned.
    std::unique_ptr<TekMDIWnd> MDIClientWnd;
    TsSkinProvider *Provider;

private:
    void SendToActiveChild(WPARAM Command);
};
