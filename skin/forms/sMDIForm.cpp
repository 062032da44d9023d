#include "sMDIForm.h"

#include "Forms.h"
#include "sSkinProvider.h"
#include "sSkinManager.h"

TsMDIForm::TsMDIForm(TsSkinProvider *Provider) : Provider(Provider)
{
    if (Provider && Provider->Form) {
        Form = Provider->Form;
        Form->HandleNeeded();
    }
}

TsMDIForm::~TsMDIForm() { DestroyScrolls(); }

void TsMDIForm::ConnectToClient()
{
    if (Form && !Form->ComponentState().Contains(csDesigning) && !MDIClientWnd)
        RefreshMDIScrolls();
}

void TsMDIForm::RefreshMDIScrolls()
{
    DestroyScrolls();
    if (!Provider || !Form || !Provider->SkinData()->Skinned(false) || !Form->HandleAllocated() ||
        !Form->ClientHandle())
        return;
    // The client window's wrapper keeps a skin state of its own for its
    // scroll bars; its face comes from the form's image.
    MDIClientWnd = NewEkWnd<TekMDIWnd>(Form->ClientHandle(), nullptr, Provider->Manager(), String("CHECKBOX"), true);
    MDIClientWnd->Form = Form;
    MDIClientWnd->FormSkinData = Provider->SkinData();
    MDIClientWnd->Provider = Provider;
    MDIClientWnd->ShowAnimating = &Provider->ShowAnimating;
    // Attached before it knew its form: its face is drawn again now.
    RedrawWindow(Form->ClientHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN);
}

void TsMDIForm::DestroyScrolls() { MDIClientWnd.reset(); }

void TsMDIForm::UpdateMDIIconItem()
{
    if (Provider)
        Provider->RepaintMenu();
}

void TsMDIForm::SendToActiveChild(WPARAM Command)
{
    if (!Form)
        return;
    if (TCustomForm *child = Form->ActiveMDIChild(); child && child->HandleAllocated())
        SendMessageA(child->WindowHandle(), WM_SYSCOMMAND, Command, 0);
}

void TsMDIForm::CloseClick(TObject *) { SendToActiveChild(SC_CLOSE); }
void TsMDIForm::MinClick(TObject *) { SendToActiveChild(SC_MINIMIZE); }
void TsMDIForm::RestoreClick(TObject *) { SendToActiveChild(SC_RESTORE); }
