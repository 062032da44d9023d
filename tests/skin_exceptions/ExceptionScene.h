// Skinned forms of a test's own, with a skin the program ships, and what is
// checked of a form after a failure: that it is on the screen, whole-shaped,
// drawing and answering a click.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Forms.h"
#include "StdCtrls.h"
#include "sSkinManager.h"
#include "sSkinProvider.h"

namespace exceptions {

// The program's "Glacier" skin, loaded by a manager of the test's own.
std::unique_ptr<TsSkinManager> LoadGlacier();

// Runs the message loop a little: paints and posted work are done.
void Settle();
// What the screen shows of a top-level window after a full repaint of it.
std::vector<std::uint8_t> RepaintedPixels(HWND Wnd);

// Forms made for one test, freed with it.
class TScene : public TObject {
public:
    TScene() = default;
    ~TScene() override;
    TScene(const TScene &) = delete;
    TScene &operator=(const TScene &) = delete;

    // Made (owned by the application, of the caller's class), with a skin
    // provider and a button that counts its clicks (ClickMe), 360 x 260 at
    // (X, Y), and shown.
    TForm *MakeForm(TForm *Made, int X, int Y, const char *Caption);
    // A control of class T on Parent, made as a form reads it.
    template <class T> T *Add(TWinControl *Parent, int X, int Y, int W, int H)
    {
        auto *c = new T(Parent);
        c->AfterConstruction();
        c->SetBounds(X, Y, W, H);
        c->SetParent(Parent);
        return c;
    }
    TButton *ClickMe(TForm *Form) const;
    int Clicks() const { return clicks_; }

    // The form checked after the failure, the form under the error box (the
    // checked one unless a test says otherwise), and a control of the test's.
    TForm *Checked = nullptr;
    TForm *Under = nullptr;
    TObject *Extra = nullptr;

private:
    void Clicked(TObject *Sender);
    struct TMade {
        TForm *Form;
        TButton *Button;
    };
    std::vector<TMade> forms_;
    int clicks_ = 0;
};

// The scene's checked form is on the screen as a user sees it: shown and not
// minimised, drawing, let on the screen by the system (what the screen shows
// at its place is what it holds), shaped to its whole size; its look is what
// a full repaint draws; a real click reaches its button, whose new caption
// reaches the screen. Saves the screen's picture of it as
// test-output/skin_exceptions_<Name>.png.
void ExpectWholeOnTheScreen(TScene &Scene, const std::string &Name);

} // namespace exceptions
