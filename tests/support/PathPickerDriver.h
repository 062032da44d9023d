// Answers the library's folder picker for a test, as a user would: once the
// picker shows, Act runs on it (to select a folder, look at it, save its
// picture), then OK or Cancel is pressed. A picker whose chosen button is
// disabled is cancelled instead, so a test never hangs on it. Only for test
// programs that link the skinning library.
#pragma once
#include <windows.h>
#include <exception>
#include <functional>
#include "ekPathDialog.h"
#include "sBitBtn.h"

class PathPickerDriver {
public:
    PathPickerDriver()
    {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 20, &PathPickerDriver::Tick);
    }
    ~PathPickerDriver()
    {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    PathPickerDriver(const PathPickerDriver &) = delete;
    PathPickerDriver &operator=(const PathPickerDriver &) = delete;

    std::function<void(TPathDialogForm *)> Act;
    bool PressOk = true;
    int Shown = 0;               // pickers answered so far
    bool OkWasDisabled = false;  // the last picker could not be confirmed

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        PathPickerDriver *self = current_;
        TPathDialogForm *form = PathDialogForm;
        if (!self || self->busy_ || !form || !form->Visible() || !form->WindowHandle() ||
            GetPropA(form->WindowHandle(), "PickerAnswered"))
            return;
        if (++self->ticks_ < 3) // lets the picker paint first
            return;
        self->ticks_ = 0;
        self->busy_ = true;
        SetPropA(form->WindowHandle(), "PickerAnswered", reinterpret_cast<HANDLE>(1));
        ++self->Shown;
        try {
            if (self->Act)
                self->Act(form);
            TsBitBtn *press = self->PressOk ? form->sBitBtn1 : form->sBitBtn2;
            self->OkWasDisabled = self->PressOk && !press->Enabled();
            if (!press->Enabled())
                press = form->sBitBtn2;
            press->Click();
            if (form->WindowHandle())
                RemovePropA(form->WindowHandle(), "PickerAnswered");
        } catch (...) {
            form->SetModalResult(mrCancel);
        }
        self->busy_ = false;
    }

    static inline PathPickerDriver *current_ = nullptr;
    UINT_PTR timer_ = 0;
    bool busy_ = false;
    int ticks_ = 0;
};
