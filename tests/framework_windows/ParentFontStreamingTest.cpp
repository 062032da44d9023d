// A control read from a form description takes its parent's font and colour
// when its own properties are read, before any component's Loaded: a
// component read earlier (a skin manager, say) may change a later control's
// font colour in its own Loaded, and the control must keep the form's face.
#include <gtest/gtest.h>
#include <memory>
#include "ExtCtrls.h"
#include "FormReader.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "TypInfo.h"

namespace {

// Tints the font of its owner's controls named in Targets when it is loaded,
// as a skin manager does to every edit when its skin comes in.
class TFontTinter : public TComponent {
public:
    DECLARE_CLASSNAME(TFontTinter)
    using TComponent::TComponent;
    void Loaded() override
    {
        TComponent::Loaded();
        for (const char *name : {"Edit1", "Edit2"})
            if (auto *c = dynamic_cast<TControl *>(Owner()->FindComponent(name)))
                c->Font()->SetColor(clRed);
    }
};

const auto registeredTinter = RegisterClassInfo<TFontTinter, TComponent>("TFontTinter");

} // namespace

TEST(ParentFontStreaming, ControlsKeepTheFormsFaceWhenAnEarlierComponentTintsThem)
{
    std::unique_ptr<TForm> form(new TForm(Application, 0));
    ReadComponentText(form.get(), "object Form1: TForm\n"
                                  "  Font.Height = -13\n"
                                  "  Font.Name = 'Tahoma'\n"
                                  "  object Tinter1: TFontTinter\n"
                                  "  end\n"
                                  "  object Edit1: TEdit\n"
                                  "    Width = 80\n"
                                  "  end\n"
                                  "  object Panel1: TPanel\n"
                                  "    Width = 100\n"
                                  "    object Edit2: TEdit\n"
                                  "      Width = 80\n"
                                  "    end\n"
                                  "  end\n"
                                  "end\n");
    auto *edit1 = static_cast<TControl *>(form->FindComponent("Edit1"));
    auto *edit2 = static_cast<TControl *>(form->FindComponent("Edit2"));
    auto *panel = static_cast<TControl *>(form->FindComponent("Panel1"));
    ASSERT_TRUE(edit1 && edit2 && panel);
    for (TControl *c : {edit1, edit2}) {
        SCOPED_TRACE(c->Name());
        EXPECT_EQ(c->Font()->Name(), "Tahoma");
        EXPECT_EQ(c->Font()->Height(), -13);
        EXPECT_EQ(c->Font()->Color(), clRed);
        EXPECT_FALSE(c->ParentFont());
    }
    // The panel between the form and Edit2 follows the form as before.
    EXPECT_EQ(panel->Font()->Name(), "Tahoma");
    EXPECT_TRUE(panel->ParentFont());
}
