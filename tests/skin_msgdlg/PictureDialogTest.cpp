// The library's picture dialogs: read from a form description with the
// framework's picture filter, the filter written back only when another one
// is set, no preview work while the form is designed, and the preview in the
// skin's edit colours while a skin is active.
#include <windows.h>
#include <gtest/gtest.h>
#include <memory>
#include "FormReader.h"
#include "Forms.h"
#include "ScopedValue.h"
#include "ShippedSkinManager.h"
#include "TempFolder.h"
#include "sDialogs.h"

namespace {

TEST(PictureDialogTest, TheLibrarysPictureDialogsStreamWithThePictureFilter)
{
    std::unique_ptr<TForm> form(new TForm(Application, 0));
    ReadComponentText(form.get(), "object PicturesForm: TForm\n"
                                  "  object OpenPicture1: TsOpenPictureDialog\n"
                                  "  end\n"
                                  "  object SavePicture1: TsSavePictureDialog\n"
                                  "    Filter = 'Bitmaps|*.bmp'\n"
                                  "  end\n"
                                  "end\n");
    auto *open = dynamic_cast<TsOpenPictureDialog *>(form->FindComponent("OpenPicture1"));
    auto *save = dynamic_cast<TsSavePictureDialog *>(form->FindComponent("SavePicture1"));
    ASSERT_TRUE(open && save);
    EXPECT_EQ(open->Filter(), GraphicFilter());
    EXPECT_EQ(save->Filter(), "Bitmaps|*.bmp");
    const String text = WriteComponentText(form.get());
    EXPECT_EQ(text.find("All ("), String::npos) << text;
    EXPECT_NE(text.find("Filter = 'Bitmaps|*.bmp'"), String::npos) << text;
}

TEST(PictureDialogTest, ThePreviewIsLeftAloneWhileTheFormIsDesigned)
{
    TempFolder folder("picture-dialog-design");
    const String picture = folder.File("blue.bmp");
    {
        TBitmap blue(12, 8);
        blue.Canvas()->Brush()->SetColor(clBlue);
        blue.Canvas()->FillRect(TRect(0, 0, 12, 8));
        blue.SaveToFile(picture);
    }
    TsOpenPictureDialog dialog(nullptr);
    dialog.SetFileName(picture);
    dialog.SetDesigning(true);
    dialog.DoSelectionChange();
    EXPECT_EQ(dialog.Preview()->Description(), "(None)");
    dialog.SetDesigning(false);
    dialog.DoSelectionChange();
    EXPECT_EQ(dialog.Preview()->Description(), "12 x 8");
}

TEST(PictureDialogTest, ThePreviewShowsInTheSkinsEditColoursWhileASkinIsActive)
{
    // What the preview's colours are while the dialog shows.
    TColor face = clNone, text = clNone;
    TPicturePreview *preview = nullptr;
    const auto look = [&](OPENFILENAMEA *) {
        face = preview->Color();
        text = preview->Font()->Color();
        return FALSE;
    };
    TScopedValue<TGetFileNameHook> open(GetOpenFileNameHook, TGetFileNameHook(look));
    TScopedValue<TGetFileNameHook> save(GetSaveFileNameHook, TGetFileNameHook(look));
    TsOpenPictureDialog opener(nullptr);
    TsSavePictureDialog saver(nullptr);
    {
        auto m = LoadShippedSkin("Ironstone");
        ASSERT_TRUE(m->SkinData->Active);
        const TsGeneralData &edit = m->GeneralData[std::size_t(m->GetSkinIndex("EDIT"))];
        TOpenPictureDialog *dialogs[] = {&opener, &saver};
        for (TOpenPictureDialog *d : dialogs) {
            SCOPED_TRACE(d->ClassName());
            preview = d->Preview();
            EXPECT_FALSE(d->Execute());
            EXPECT_EQ(face, edit.Color);
            EXPECT_EQ(text, edit.FontColor[0]);
        }
    }
    // Without a skin, the window's own colours again.
    preview = opener.Preview();
    EXPECT_FALSE(opener.Execute());
    EXPECT_EQ(face, clWindow);
    EXPECT_EQ(text, clWindowText);
}

} // namespace
