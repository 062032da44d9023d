// ExtDlgs: the picture open and save dialogs. They are the platform's file
// dialogs with the filter of the picture files the framework reads and,
// beside the platform's own controls, a preview of the selected picture
// with its size in pixels.
//
// The dialog runs through the open or save seam of Dialogs like any file
// dialog; its description carries a template with a place for the preview
// and a hook procedure that puts the preview there once the dialog is laid
// out (CDN_INITDONE) and shows the file selected in the dialog's list as
// the selection changes, nothing while no file is selected.
#pragma once
#include <windows.h>
#include <memory>
#include "Controls.h"
#include "Dialogs.h"
#include "Graphics.h"

// The preview of a picture: the picture fitted into the area above a line of
// text (never enlarged, its proportions kept, centred) on the window
// colour, and under it the text: the picture's size ("640 x 480"), or
// "(None)" when there is nothing to show.
class TPicturePreview : public TCustomControl {
public:
    DECLARE_CLASSNAME(TPicturePreview)
    explicit TPicturePreview(TComponent *AOwner);
    ~TPicturePreview() override;

    TPicture *Picture() const { return picture_.get(); }
    // The line under the picture.
    String Description() const;
    // Where the picture is drawn in a client area of Width x Height (empty
    // without a picture).
    TRect PictureRect(int Width, int Height) const;
    void Paint() override;

private:
    void PictureChanged(TObject *Sender) { Invalidate(); }
    std::unique_ptr<TPicture> picture_;
};

class TOpenPictureDialog : public TOpenDialog {
public:
    DECLARE_CLASSNAME(TOpenPictureDialog)
    // The filter is GraphicFilter().
    explicit TOpenPictureDialog(TComponent *AOwner);
    ~TOpenPictureDialog() override;

    // The filter is stored in a form description only when it differs from
    // GraphicFilter().
    bool IsFilterStored() const;
    // The preview shows the picture of FileName (nothing for a file that is
    // missing or is no picture the framework reads); then OnSelectionChange.
    virtual void DoSelectionChange();
    // The preview (its window exists while the dialog shows).
    TPicturePreview *Preview() const { return preview_.get(); }

protected:
    void PrepareDialog(OPENFILENAMEA &Ofn) override;

private:
    static UINT_PTR CALLBACK HookProc(HWND Dialog, UINT Msg, WPARAM WParam, LPARAM LParam);
    void PlacePreview(HWND Dialog);
    // The selection of the dialog's list has changed (Notified: the dialog
    // said so): FileName takes the selected file and the preview shows it.
    // Without the dialog's word, only a selection other than FileName counts.
    void SelectionChanged(HWND Dialog, bool Notified);
    // Watches the dialog's list of the folder shown (a new one each folder)
    // for a selection emptied: the dialog tells of no such change.
    void WatchList(HWND Dialog);
    void ListViewMessage(TMessage &Message);

    std::unique_ptr<TPicturePreview> preview_;
    TWindowSubclass listWatch_;
    HWND hookDialog_ = nullptr;
    // The template of the controls added to the dialog (a fixed global block,
    // as the dialog takes a template handle).
    HGLOBAL template_ = nullptr;
    String shownFile_;
};

// The same with the platform's save dialog.
class TSavePictureDialog : public TOpenPictureDialog {
public:
    DECLARE_CLASSNAME(TSavePictureDialog)
    using TOpenPictureDialog::TOpenPictureDialog;

protected:
    BOOL RunDialog(OPENFILENAMEA *Ofn) override;
};

// The dialog item of the place the preview takes (a hidden static control of
// the dialog's template).
constexpr int PicturePreviewPlaceId = 1121;
