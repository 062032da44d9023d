#include "sMDIForm.h"

#include "Forms.h"
#include "sSkinProvider.h"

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
    // While skinned the client window gets its wrapper here once the window
    // wrappers exist; until then it keeps the system's look.
}

void TsMDIForm::DestroyScrolls() { MDIClientWnd = nullptr; }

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
