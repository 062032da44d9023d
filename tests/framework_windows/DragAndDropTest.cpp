// Drag and drop with the real mouse: a control that drags itself on a left
// press, the controls asked under the pointer (windowed and windowless) and
// their events in order, the threshold, Escape and a lost capture cancelling,
// the cursor over a target that takes the drag and over one that refuses it,
// a drag object of the program's own, a target freed by its own drop
// handler, and the mouse given back afterwards.
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include "Controls.h"
#include "ExtCtrls.h"
#include "FormReader.h"
#include "Forms.h"
#include "GuiTest.h"
#include "Graphics.h"
#include "PngSave.h"
#include "TypInfo.h"

namespace {

// A windowless control that can take a drop.
class TDropSpot : public TGraphicControl {
public:
    DECLARE_CLASSNAME(TDropSpot)
    explicit TDropSpot(TComponent *AOwner) : TGraphicControl(AOwner) {}
};

// A panel that counts how often its drag came to nothing.
class TDragPanel : public TPanel {
public:
    DECLARE_CLASSNAME(TDragPanel)
    explicit TDragPanel(TComponent *AOwner) : TPanel(AOwner) {}
    int canceled = 0;

protected:
    // Only counts; the inherited method is not called.
    void DragCanceled() override { ++canceled; }
};

// The program's own drag object.
class TClipDrag : public TDragObject {
public:
    // A drag object is not a component and has no Name, so TDragLog::Name falls back on this class
    // name: the log reads "from TClipDrag".
    DECLARE_CLASSNAME(TClipDrag)
    int finished = 0;
    bool accepted = false;
    // Does not call the inherited method. With this object in use the source's OnEndDrag is not
    // heard, and the log ends with the drop.
    void Finished(TObject *, int, int, bool Accepted) override
    {
        ++finished;
        accepted = Accepted;
    }
};

// Writes down what the controls are told, one line each; a run of moves
// over one control is one line.
class TDragLog : public TObject {
public:
    // Object is a reference: filling it in replaces the drag object that the targets will be given
    // as Source. Refusing is done by cancelling from inside the handler, while the drag is still
    // starting.
    void Start(TObject *Sender, TDragObject *&Object)
    {
        Add("start " + Name(Sender));
        if (give)
            Object = give;
        if (refuse)
            CancelDrag();
    }
    void Over(TObject *Sender, TObject *Source, int, int, TDragState State, bool &Accept)
    {
        // Indexed by the value of State, so the order of the words must match the order of
        // TDragState.
        static const char *states[] = {"enter", "leave", "move"};
        Add("over " + Name(Sender) + " " + states[State] + " from " + Name(Source));
        // The name given to a panel decides the outcome: only the one called Refuser turns the
        // drag down.
        Accept = Name(Sender) != "Refuser";
        // Comes after the log line, since Source cannot be named once it is deleted. Clearing the
        // pointer keeps a later move from deleting it twice and tells the test that it happened.
        if (freeSourceOver && Name(Sender) == "Target") {
            delete freeSourceOver;
            freeSourceOver = nullptr;
        }
    }
    void Drop(TObject *Sender, TObject *Source, int X, int Y)
    {
        Add("drop " + Name(Sender) + " from " + Name(Source) + " at " + std::to_string(X) + "," + std::to_string(Y));
        if (freeTargetOnDrop && Sender == freeTargetOnDrop) {
            // The address is kept before the delete, for comparison only; it is not followed
            // again.
            freed = freeTargetOnDrop;
            delete freeTargetOnDrop;
            freeTargetOnDrop = nullptr;
        }
    }
    // Target is compared with the freed address before Name is tried, since Name does a
    // dynamic_cast, which reads the object.
    void End(TObject *Sender, TObject *Target, int X, int Y)
    {
        // A control freed meanwhile is named by its address alone.
        const std::string target = Target && Target == freed ? "a freed control" : Target ? Name(Target) : "nil";
        Add("end " + Name(Sender) + " on " + target + " at " + std::to_string(X) + "," + std::to_string(Y));
    }
    // A component gives its name, another object its class name. A null pointer fails the cast and
    // comes out as "nil".
    static std::string Name(TObject *O)
    {
        if (auto *c = dynamic_cast<TComponent *>(O))
            return c->Name();
        return O ? O->ClassName() : "nil";
    }
    // Only a move equal to the line just before it is dropped. The number of moves Windows
    // delivers can vary, and this keeps the expected lists exact; enter, leave and drop are kept
    // even when repeated.
    void Add(const std::string &Line)
    {
        if (Line.find(" move ") != std::string::npos && !lines.empty() && lines.back() == Line)
            return;
        lines.push_back(Line);
    }
    // A press that begins the drag with a threshold of 10 pixels.
    void BeginWide(TObject *Sender, TMouseButton, TShiftState, int, int)
    {
        // False asks for a drag that waits for movement, and 10 is the distance it waits for, in
        // place of the system's.
        static_cast<TControl *>(Sender)->BeginDrag(false, 10);
    }
    std::vector<std::string> lines;
    // Not owned: the test that lends the object keeps it alive until the drag is over.
    TDragObject *give = nullptr;
    bool refuse = false;
    TControl *freeSourceOver = nullptr;
    TControl *freeTargetOnDrop = nullptr;
    const TObject *freed = nullptr;
};

class DragAndDrop : public testing::Test {
protected:
    void SetUp() override
    {
        form = new TForm(Application, 0);
        form->SetBounds(100, 100, 420, 300);
        form->SetPosition(poDesigned);
        source = Panel<TDragPanel>("Source", 20, 20);
        target = Panel<TPanel>("Target", 200, 20);
        refuser = Panel<TPanel>("Refuser", 200, 150);
        spot = new TDropSpot(form);
        spot->SetName("Spot");
        spot->SetBounds(20, 150, 100, 60);
        spot->SetParent(form);
        spot->OnDragOver = TDragOverEvent(&log, &TDragLog::Over);
        spot->OnDragDrop = TDragDropEvent(&log, &TDragLog::Drop);
        // From here a left press on the source starts a drag by itself; tests that begin one by
        // hand set dmManual first.
        source->SetDragMode(dmAutomatic);
        source->OnStartDrag = TStartDragEvent(&log, &TDragLog::Start);
        source->OnEndDrag = TEndDragEvent(&log, &TDragLog::End);
        form->Show();
        ActivateWindow(form->Handle());
        // Parks the pointer outside the form, which starts at 100,100, so no control is under it
        // when a test begins.
        MouseMoveToScreen(5, 5);
    }
    void TearDown() override
    {
        // A test stopped by a failed assertion may leave the button down. The high bit says it is
        // held now, and without this release the next test would start in the middle of a press.
        if (GetAsyncKeyState(VK_LBUTTON) & 0x8000)
            MouseLeft(false);
        CancelDrag();
        // This setting belongs to the shared Mouse object, not to the form, so a test that
        // switches it off would change the tests after it.
        Mouse->SetDragImmediate(true);
        // The controls' events point into log, a member of the fixture, which outlives the form
        // deleted here.
        delete form;
        PumpFor(10);
    }
    // The names are part of the test: TDragLog writes them down and chooses by them what to do.
    template <class T> T *Panel(const char *Name, int X, int Y)
    {
        auto *p = new T(form);
        p->SetName(Name);
        p->SetCaption("");
        p->SetBounds(X, Y, 120, 100);
        p->SetParent(form);
        p->OnDragOver = TDragOverEvent(&log, &TDragLog::Over);
        p->OnDragDrop = TDragDropEvent(&log, &TDragLog::Drop);
        return p;
    }
    // The pointer moved over Control to (X, Y) in a few steps.
    static void Glide(TControl *Control, int X, int Y)
    {
        const TPoint to = Control->ClientToScreen(TPoint(X, Y));
        const TPoint from = Mouse->CursorPos();
        // Four steps, each computed from the start, so rounding does not add up and the last lands
        // exactly on the goal: from 160 to 330 the x values are 202, 245, 287 and 330.
        for (int i = 1; i <= 4; ++i)
            MouseMoveToScreen(from.X + (to.X - from.X) * i / 4, from.Y + (to.Y - from.Y) * i / 4);
    }
    // GetCapture sees only a capture held by the calling thread, so null means that no window of
    // this thread holds the mouse.
    static HWND CaptureHolder() { return GetCapture(); }

    TForm *form = nullptr;
    TDragLog log;
    TDragPanel *source = nullptr;
    TPanel *target = nullptr;
    TPanel *refuser = nullptr;
    TDropSpot *spot = nullptr;
};

TEST_F(DragAndDrop, APressDragsTheControlOntoATargetAndEveryoneHearsItInOrder)
{
    MouseMoveTo(source, 60, 50);
    MouseLeft(true);
    EXPECT_TRUE(source->Dragging()) << "a left press of a control that drags itself";
    const HWND holder = CaptureHolder();
    EXPECT_NE(holder, nullptr);
    EXPECT_NE(holder, source->Handle()) << "the drag holds the mouse in a window of its own";
    Glide(target, 30, 40);
    MouseLeft(false);
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(CaptureHolder(), nullptr) << "the mouse is given back";
    // The source is itself asked as the first target, because the drag begins over it. Target
    // hears "leave" before "drop", and both the drop and the end give the position inside Target.
    const std::vector<std::string> expected = {
        "start Source",
        "over Source enter from Source",
        "over Source move from Source",
        "over Source leave from Source",
        "over Target enter from Source",
        "over Target move from Source",
        "over Target leave from Source",
        "drop Target from Source at 30,40",
        "end Source on Target at 30,40",
    };
    EXPECT_EQ(log.lines, expected);
}

TEST_F(DragAndDrop, AWindowlessControlTakesADropInItsOwnCoordinates)
{
    MouseMoveTo(source, 60, 50);
    MouseLeft(true);
    Glide(spot, 10, 20);
    MouseLeft(false);
    ASSERT_GE(log.lines.size(), 3u);
    // The spot lies at 20,150 on the form, so the pointer is at 30,170 there; 10,20 shows that the
    // position was converted for a control without a window.
    EXPECT_EQ(log.lines[log.lines.size() - 2], "drop Spot from Source at 10,20");
    EXPECT_EQ(log.lines.back(), "end Source on Spot at 10,20");
}

TEST_F(DragAndDrop, EscapeCancelsTheDragWhereverThePointerIs)
{
    MouseMoveTo(source, 60, 50);
    MouseLeft(true);
    Glide(target, 30, 40);
    // The button is still held here, so it is the key that ends the drag. The release afterwards
    // must not turn into a drop.
    KeyPress(VK_ESCAPE);
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(CaptureHolder(), nullptr);
    MouseLeft(false);
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[log.lines.size() - 2], "over Target leave from Source");
    // With no target the position is given as 0,0, not as the place of the pointer.
    EXPECT_EQ(log.lines.back(), "end Source on nil at 0,0");
    EXPECT_EQ(source->canceled, 1);
    // Searching backwards from position 0 can only match at the start of the line, so this tests
    // for lines that begin with "drop".
    for (const std::string &line : log.lines)
        EXPECT_EQ(line.rfind("drop", 0), std::string::npos) << line;
}

TEST_F(DragAndDrop, AnotherWindowTakingTheMouseCancelsTheDrag)
{
    MouseMoveTo(source, 60, 50);
    MouseLeft(true);
    Glide(target, 30, 40);
    // Taking the capture makes Windows tell the window that held it, and the drag has to end on
    // that message alone: no button or key is involved.
    SetCapture(form->Handle());
    PumpFor(20);
    EXPECT_FALSE(source->Dragging());
    ReleaseCapture();
    MouseLeft(false);
    EXPECT_EQ(log.lines.back(), "end Source on nil at 0,0");
}

TEST_F(DragAndDrop, TheDragComesOnOnlyPastTheThreshold)
{
    Mouse->SetDragImmediate(false);
    const int dx = GetSystemMetrics(SM_CXDRAG);
    // With a threshold of 1, the step to dx - 1 below would be no movement and would prove
    // nothing.
    ASSERT_GT(dx, 1);
    MouseMoveTo(source, 60, 50);
    MouseLeft(true);
    EXPECT_TRUE(source->Dragging());
    // OnStartDrag comes with the press, before any movement; only the asking of targets waits for
    // the threshold.
    EXPECT_EQ(log.lines, std::vector<std::string>{"start Source"});
    MouseMoveTo(source, 60 + dx - 1, 50);
    EXPECT_EQ(log.lines, std::vector<std::string>{"start Source"}) << "nobody is asked short of the threshold";
    // With a dx of 4, 63 is still short and 64 is enough: reaching the threshold counts, it need
    // not be exceeded.
    MouseMoveTo(source, 60 + dx, 50);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[1], "over Source enter from Source");
    MouseLeft(false);
}

TEST_F(DragAndDrop, AReleaseShortOfTheThresholdIsNoDrag)
{
    source->SetDragMode(dmManual);
    source->OnMouseDown = TMouseEvent(&log, &TDragLog::BeginWide);
    MouseMoveTo(source, 60, 50);
    MouseLeft(true);
    ASSERT_TRUE(source->Dragging());
    // Nine pixels along each axis are over 12 in a straight line, yet the drag does not come on:
    // the axes are measured separately, each against 10.
    MouseMoveTo(source, 69, 59);
    EXPECT_EQ(log.lines.size(), 1u) << "a threshold of 10 pixels";
    MouseLeft(false);
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(source->canceled, 1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"start Source", "end Source on nil at 0,0"}));
}

TEST_F(DragAndDrop, ThePointerShowsWhetherTheTargetTakesTheDrag)
{
    // The three cursors must differ, or the comparisons below could pass with the wrong one
    // showing.
    ASSERT_NE(Screen->Cursors(crDrag), Screen->Cursors(crArrow));
    ASSERT_NE(Screen->Cursors(crNoDrop), Screen->Cursors(crArrow));
    ASSERT_NE(Screen->Cursors(crNoDrop), Screen->Cursors(crDrag));
    MouseMoveTo(source, 60, 50);
    MouseLeft(true);
    Glide(target, 30, 40);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crDrag));
    Glide(refuser, 30, 40);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crNoDrop)) << "a target that refuses";
    MouseMoveToScreen(2, 2);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crNoDrop)) << "no control of the program";
    // Changed in the middle of the drag, so the cursor must be looked up again as the pointer
    // moves, not kept from the start.
    source->SetDragCursor(crHandPoint);
    Glide(target, 30, 40);
    EXPECT_EQ(GetCursor(), Screen->Cursors(crHandPoint)) << "the source's DragCursor";
    Glide(refuser, 30, 40);
    MouseLeft(false);
    EXPECT_EQ(log.lines.back(), "end Source on nil at 0,0") << "a refused drop is none";
    EXPECT_EQ(source->canceled, 1);
}

TEST_F(DragAndDrop, ADragObjectOfTheProgramsOwnIsWhatTheTargetsSee)
{
    // Lives on the stack, so this relies on the drag leaving an object it was given undeleted.
    TClipDrag clip;
    log.give = &clip;
    MouseMoveTo(source, 60, 50);
    MouseLeft(true);
    Glide(target, 30, 40);
    MouseLeft(false);
    EXPECT_EQ(clip.finished, 1);
    EXPECT_TRUE(clip.accepted);
    ASSERT_GE(log.lines.size(), 2u);
    EXPECT_EQ(log.lines.back(), "drop Target from TClipDrag at 30,40");
    EXPECT_EQ(source->canceled, 0) << "the object's Finished speaks for the drag";
}

TEST_F(DragAndDrop, OnStartDragMayRefuseTheDrag)
{
    log.refuse = true;
    MouseMoveTo(source, 60, 50);
    MouseLeft(true);
    EXPECT_FALSE(source->Dragging());
    HWND holder = CaptureHolder();
    // After a refusal the press goes on as an ordinary one, and a control may hold the mouse for
    // it. The holder must therefore be nobody or a control FindControl knows, which the drag's own
    // window is not.
    EXPECT_TRUE(holder == nullptr || FindControl(holder) != nullptr) << "no drag window holds the mouse";
    MouseLeft(false);
    EXPECT_EQ(log.lines, std::vector<std::string>{"start Source"});
}

TEST_F(DragAndDrop, OneDragAtATimeAndEndDragEndsIt)
{
    source->SetDragMode(dmManual);
    source->BeginDrag(true);
    EXPECT_TRUE(source->Dragging());
    // A second drag is ignored while one is running, and the first goes on undisturbed.
    target->BeginDrag(true);
    EXPECT_FALSE(target->Dragging());
    target->EndDrag(false);
    EXPECT_TRUE(source->Dragging()) << "another control cannot end it";
    source->EndDrag(false);
    EXPECT_FALSE(source->Dragging());
    EXPECT_EQ(CaptureHolder(), nullptr);
    EXPECT_EQ(log.lines.back(), "end Source on nil at 0,0");
}

TEST_F(DragAndDrop, ASourceDestroyedDuringItsDragEndsTheDragQuietly)
{
    // The source is deleted inside the target's OnDragOver, in the middle of the drag's own work.
    // From then on the source member points to nothing and is not used again in this test.
    log.freeSourceOver = source;
    MouseMoveTo(source, 60, 50);
    MouseLeft(true);
    Glide(target, 30, 40);
    EXPECT_EQ(log.freeSourceOver, nullptr);
    EXPECT_EQ(CaptureHolder(), nullptr);
    MouseLeft(false);
    // Only the beginning is compared. What matters is that neither a drop nor an end follows the
    // last thing Target was told.
    EXPECT_EQ(log.lines.back().rfind("over Target", 0), 0u) << "nothing more told to a control that is gone";
}

// A drop handler may free its own control: the source's OnEndDrag then hears
// of no target (the drop was still made, so the drag is not cancelled),
// never of the control that is gone; for a windowed and a windowless target.
TEST_F(DragAndDrop, ATargetFreedByItsDropHandlerIsNoTargetAtTheEnd)
{
    for (TControl *victim : std::initializer_list<TControl *>{target, spot}) {
        // A copy, because the control is gone by the time the name is compared.
        const std::string name = victim->Name();
        SCOPED_TRACE(name);
        log.lines.clear();
        log.freeTargetOnDrop = victim;
        MouseMoveTo(source, 60, 50);
        MouseLeft(true);
        Glide(victim, 10, 20);
        MouseLeft(false);
        EXPECT_EQ(log.freeTargetOnDrop, nullptr) << "the drop handler freed its control";
        EXPECT_FALSE(source->Dragging());
        ASSERT_GE(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[log.lines.size() - 2], "drop " + name + " from Source at 10,20");
        // 10,20 tells this apart from a cancelled drag, which also ends on nil but at 0,0: the
        // drop took place, its target just no longer exists.
        EXPECT_EQ(log.lines.back(), "end Source on nil at 10,20");
        EXPECT_EQ(source->canceled, 0) << "the drop was made";
        EXPECT_EQ(CaptureHolder(), nullptr);
    }
    // Both controls were deleted by their handlers, so the fixture's pointers to them are cleared.
    target = nullptr;
    spot = nullptr;
}

TEST(DragCursors, TheDragAndNoDropCursorsAreDrawnBlackAndWhiteOnAClearGround)
{
    PrivateApplication app;
    for (TCursor cursor : {crDrag, crNoDrop}) {
        SCOPED_TRACE(cursor);
        TBitmap bmp;
        bmp.SetPixelFormat(pf24bit);
        bmp.SetSize(32, 32);
        // A middle grey, 128 in each part, so black, white and untouched pixels can be told apart
        // in the count.
        bmp.Canvas()->Brush()->SetColor(TColor(0x808080));
        bmp.Canvas()->FillRect(TRect(0, 0, 32, 32));
        ASSERT_TRUE(DrawIconEx(bmp.Canvas()->Handle(), 0, 0, Screen->Cursors(cursor), 32, 32, 0, nullptr, DI_NORMAL));
        int black = 0, white = 0, ground = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const COLORREF c = GetPixel(bmp.Canvas()->Handle(), x, y);
                // Each comparison adds 1 or 0. Pixels of other shades go uncounted, so the three
                // sums may come to less than the 1024 of the square.
                black += c == RGB(0, 0, 0);
                white += c == RGB(255, 255, 255);
                ground += c == RGB(128, 128, 128);
            }
        EXPECT_GT(black, 40);
        EXPECT_GT(white, 40);
        EXPECT_GT(ground, 500) << "most of the square stays clear";
        // Also kept as a picture, to be looked at by eye; nothing is compared with it.
        SaveBitmapPng(&bmp, cursor == crDrag ? "cursor_drag" : "cursor_nodrop");
    }
}

TEST(DragProperties, DragModeCursorAndEventsAreReadFromAFormDescription)
{
    PrivateApplication app;
    TForm form(nullptr, 0);
    ReadComponentText(&form, "object Form1: TForm\n"
                             "  object Clips: TPanel\n"
                             "    DragCursor = crNoDrop\n"
                             "    DragMode = dmAutomatic\n"
                             "    Cursor = crHandPoint\n"
                             "  end\n"
                             "end\n");
    auto *clips = dynamic_cast<TPanel *>(form.FindComponent("Clips"));
    ASSERT_NE(clips, nullptr);
    EXPECT_EQ(clips->DragMode(), dmAutomatic);
    EXPECT_EQ(clips->DragCursor(), crNoDrop);
    EXPECT_EQ(clips->Cursor(), crHandPoint);
    const String written = WriteComponentText(&form);
    EXPECT_NE(written.find("DragCursor = crNoDrop"), String::npos) << written;
    EXPECT_NE(written.find("DragMode = dmAutomatic"), String::npos) << written;
    // Only checks that the events can be found by name in the property information, which is what
    // a form description refers to them by.
    for (const char *event : {"OnStartDrag", "OnDragOver", "OnDragDrop", "OnEndDrag"})
        EXPECT_NE(GetPropInfo(clips, event), nullptr) << event;
    // An untouched panel for the defaults. They differ from the values read above, so those checks
    // could not have passed on a panel the reader had left alone.
    TPanel plain(nullptr);
    EXPECT_EQ(plain.DragCursor(), crDrag);
    EXPECT_EQ(plain.DragMode(), dmManual);
}

} // namespace
