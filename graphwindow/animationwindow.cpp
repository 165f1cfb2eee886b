// The graph window's animation, text boxes and the dialogs of its table, sum and
// values commands, joined to the window: the "Animatie" button and menu, the timer
// steps, the turtles over the picture, "Tekst toevoegen" and the box commands.
#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include "formula/functie.h"
#include "graphwindow/animation.h"
#include "graphwindow/fitform.h"
#include "graphwindow/graphglobals.h"
#include "graphwindow/itemdialogs.h"
#include "graphwindow/paintbox.h"
#include "graphwindow/pointvaluesform.h"
#include "graphwindow/sidewindows.h"
#include "graphwindow/sliders.h"
#include "plotting/sliderframe.h"
#include "graphwindow/sumgraphform.h"
#include "graphwindow/tekengrafiek.h"
#include "graphwindow/textboxes.h"
#include "graphwindow/toolbaricons.h"
#include "plotting/functielijst.h"

namespace {

// The two glyphs the button alternates while it runs: the play sign, and the play
// sign with a turtle on the curve's end.
QIcon AnimationGlyph(bool second)
{
    // A null pixmap is passed on unpainted, since a QPainter cannot draw on one. The glyph is a
    // local copy, so the yellow triangle does not end up in the picture of the next call.
    QPixmap glyph = ToolbarGlyph(tbAnimation);
    if (second && !glyph.isNull()) {
        QPainter p(&glyph);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(Qt::yellow));
        p.drawPolygon(QPolygon({QPoint(13, 13), QPoint(19, 10), QPoint(17, 17)}));
    }
    return QIcon(glyph);
}

// A click on either item of the pair moves the check to the other one, as the trace
// menu's pairs do; `clicked` has already toggled itself.
void MoveCheck(QAction* clicked, QAction* other)
{
    // The click has already flipped `clicked`, so its present state is inverted to recover the old
    // one. Clicking the unchecked item gives false here: `other` goes off and `clicked` stays on.
    // Clicking the checked item gives true: `other` goes on and `clicked` goes off, so exactly one
    // of the pair is left on. setChecked does not emit triggered, so the handlers do not run
    // again.
    const bool clickedWasChecked = !clicked->isChecked();
    other->setChecked(clickedWasChecked);
    clicked->setChecked(!clickedWasChecked);
}

} // namespace

// Meant to run once per form, with Timer1, the button and the menu actions already created: a
// second call would connect every handler twice, and each timer tick would then take two steps.
void Ttekengrafiekform::BuildAnimationAndTextBoxes()
{
    Animation = std::make_unique<TGraphAnimation>();
    connect(Timer1, &QTimer::timeout, this, [this] { volgendeanimate(); });
    connect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    connect(Zeerlangzaam1, &QAction::triggered, this, [this] { Zeerlangzaam1Click(AnimationVerySlow); });
    connect(Langzaam1, &QAction::triggered, this, [this] { Zeerlangzaam1Click(AnimationSlow); });
    connect(Normaal2, &QAction::triggered, this, [this] { Zeerlangzaam1Click(AnimationNormal); });
    connect(Eenfunctie2, &QAction::triggered, this, [this] { Eenfunctie2Click(Eenfunctie2); });
    connect(Tegelijk2, &QAction::triggered, this, [this] { Eenfunctie2Click(Tegelijk2); });

    // The text box commands reach the form through these callbacks instead of copies, so each call
    // sees the mapping, the axis checks and the font of that moment. PictureSize falls back on the
    // paint box while no buffer has been drawn yet.
    TTextBoxHost host;
    host.Owner = PaintBox1;
    host.PictureSize = [this] { return BackBuffer.isNull() ? PaintBox1->size() : BackBuffer.size(); };
    host.Mapping = [this] { return Mapping; };
    host.LogX = [this] { return xaslogaritmisch1->isChecked(); };
    host.LogY = [this] { return yaslogaritmisch1->isChecked(); };
    host.Redraw = [this] { tekenfuncties(); };
    host.PaintBoxFont = [this] { return PaintBox1->font(); };
    TextBoxes = std::make_unique<TTextBoxCommands>(std::move(host));
    connect(Teksttoevoegen1, &QAction::triggered, this, [this] { Tekst1Click(); });
}

void Ttekengrafiekform::Tekst1Click()
{
    tracesuit();
    TextBoxes->Tekst1Click();
}

// Left and right button part here. On empty ground a right click creates a box and a left click
// does nothing more; on a box a right click opens its menu and a left click starts a drag, which
// TextBoxMoved carries on.
void Ttekengrafiekform::TextBoxPressed(bool rightButton, int x, int y)
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc)
        return;
    ttextbox* box = doc->TextBoxAt(x, y);
    TextBoxes->MouseAnchor = QPoint(x, y);
    if (!box) {
        if (rightButton)
            TextBoxes->Maaktekstbox1Click();
        return;
    }
    if (rightButton) {
        TextBoxes->OpenMenu(box, QPoint(x, y));
        return;
    }
    TextBoxes->CurrentTextBox = box;
    TextBoxDragging = true;
}

// Returns true when the move belonged to a text box drag, including the move that ends it, so the
// caller can tell whether it was used up here.
bool Ttekengrafiekform::TextBoxMoved(Qt::MouseButtons buttons, int x, int y)
{
    if (!TextBoxDragging)
        return false;
    // A drag has no release handler here: it ends at the first move that arrives without the left
    // button, or when the current box has gone.
    if (!(buttons & Qt::LeftButton) || !TextBoxes->CurrentTextBox) {
        TextBoxDragging = false;
        return true;
    }
    const int dx = x - MouseAnchor.x(), dy = y - MouseAnchor.y();
    if (dx != 0 || dy != 0) {
        TextBoxes->DragBy(dx, dy);
        MouseAnchor = QPoint(x, y);
        tekenfuncties();
    }
    return true;
}

// ---- animation ----

void Ttekengrafiekform::SpeedButton4Click()
{
    if (SpeedButton4->isChecked())
        startanimate();
    else
        stopanimate();
}

// A speed other than the very slow and slow constants puts the check on Normaal2, but the number
// itself is what the document stores.
void Ttekengrafiekform::Zeerlangzaam1Click(int speed)
{
    CheckOne({Zeerlangzaam1, Langzaam1, Normaal2},
        speed == AnimationVerySlow ? Zeerlangzaam1 : speed == AnimationSlow ? Langzaam1 : Normaal2);
    if (CurrentGraphDocument)
        CurrentGraphDocument->AnimationSpeed = speed;
}

void Ttekengrafiekform::Eenfunctie2Click(QAction* clicked)
{
    if (clicked == Tegelijk2)
        MoveCheck(Tegelijk2, Eenfunctie2);
    else if (clicked == Eenfunctie2)
        MoveCheck(Eenfunctie2, Tegelijk2);
    if (CurrentGraphDocument)
        CurrentGraphDocument->AnimateOneFunction = Eenfunctie2->isChecked();
}

// Hands the form's present view and selection to the animation, locks the controls that could
// change the graphs, and takes the first step. The Picture holds plain pointers to the document
// and the active items, so these must stay alive until stopanimate.
void Ttekengrafiekform::startanimate()
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc) {
        SpeedButton4->setChecked(false);
        return;
    }
    tracesuit();
    // Both images must fit the paint box before the start: the steps are drawn into BackBuffer,
    // and stopanimate restores the finished picture from CleanImage.
    if (BackBuffer.size() != PaintBox1->size() || CleanImage.size() != PaintBox1->size())
        tekenfuncties();

    TGraphAnimation::Picture picture;
    picture.Document = doc;
    picture.View = View;
    picture.Settings.LogX = xaslogaritmisch1->isChecked();
    picture.Settings.LogY = yaslogaritmisch1->isChecked();
    // Corrects the copy in `picture`; the form's own View keeps its bounds.
    CorrectLogarithmicView(picture.View, picture.Settings.LogX, picture.Settings.LogY);
    picture.Settings.Font = PaintBox1->font();
    picture.Palette = FamilyPalette;
    picture.ActiveFunction = ActiveFunction;
    // An active function takes precedence, so at most one of the two pointers is set.
    picture.ActiveCurve = ActiveFunction ? nullptr : ActiveCurve;
    AnimationRunning = true;
    if (Sliders)
        Sliders->StopRuns(); // a running slider would change the graphs under the animation
    // A refusal comes before any control is disabled, so lowering the flag and the button is all
    // there is to undo.
    if (!Animation->Start(BackBuffer, picture)) {
        AnimationRunning = false;
        SpeedButton4->setChecked(false);
        return;
    }
    // Start renews the mapping along with the axes. The form takes it over because the text box
    // host reads this member, and it has to agree with what is now on the screen.
    Mapping = Animation->Mapping();
    PaintBox1->update();

    // This list and the one in stopanimate belong together: a control added here must be enabled
    // again there. SpeedButton4 is left out because it is the button that stops the run.
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton13, SpeedButton15, SpeedButton2, SpeedButton3,
             SpeedButton14, SpeedButton8, SpeedButton5, Speedzoomuit21, Speeduitzoomen1, SpeedButton1, SpeedButton10,
             tracebutton, SpeedButton12, SpeedButton6})
        w->setEnabled(false);
    for (QMenu* m : {Bestand1, Invoer1, Assen1, Tabellen1})
        m->menuAction()->setEnabled(false);
    if (ListWindow)
        ListWindow->setEnabled(false);
    if (Sliders && Sliders->Frame4)
        Sliders->Frame4->setEnabled(false);

    // The first step is taken at once instead of one interval later. If it is also the last,
    // stopanimate has already cleared AnimationRunning, and the test below keeps the timer from
    // starting again.
    volgendeanimate();
    if (AnimationRunning)
        Timer1->start();
}

void Ttekengrafiekform::volgendeanimate()
{
    if (!AnimationRunning || !Animation->Running())
        return;
    // Integer division makes the icon change every 100 ms of running time. With a 50 ms interval,
    // steps 0 and 1 give 0 and show the turtle glyph, steps 2 and 3 give 1 and show the plain one.
    // The count stands still during a pause, and so does the icon.
    const bool first = (Animation->StepCount() * Timer1->interval() / 100) % 2 == 1;
    SpeedButton4->setIcon(AnimationGlyph(!first));
    const bool last = Animation->Step(BackBuffer);
    PaintBox1->update();
    if (last)
        stopanimate();
}

// Reached from the button and from the last step. The timer is stopped before the early return, so
// it is halted even when there is nothing else to clean up.
void Ttekengrafiekform::stopanimate()
{
    Timer1->stop();
    // After the last step the animation is Finished and Running() is false, but AnimationRunning
    // is still set, so the clean-up below goes ahead. A second call finds both false and returns.
    if (!AnimationRunning && !Animation->Running())
        return;
    Animation->Stop();
    AnimationRunning = false;
    // Puts back the complete picture over the partly grown graphs. The copy gives BackBuffer its
    // own pixels, apart from CleanImage.
    if (!CleanImage.isNull())
        BackBuffer = CleanImage.copy();
    FullRefresh = true;
    updatescherm();
    // The button is connected through clicked, which setChecked does not emit, so this does not
    // lead back into SpeedButton4Click.
    SpeedButton4->setChecked(false);
    SpeedButton4->setIcon(AnimationGlyph(false));
    for (QWidget* w : std::initializer_list<QWidget*>{SpeedButton13, SpeedButton15, SpeedButton2, SpeedButton3,
             SpeedButton14, SpeedButton8, SpeedButton5, Speedzoomuit21, Speeduitzoomen1, SpeedButton1, tracebutton,
             SpeedButton12, SpeedButton6})
        w->setEnabled(true);
    // Left out of the list above because its state depends on the selection: it comes back only
    // with a visible active function.
    SpeedButton10->setEnabled(ActiveFunction && ActiveFunction->Visible);
    for (QMenu* m : {Bestand1, Invoer1, Assen1, Tabellen1})
        m->menuAction()->setEnabled(true);
    if (ListWindow)
        ListWindow->setEnabled(true);
    if (Sliders && Sliders->Frame4)
        Sliders->Frame4->setEnabled(true);
    PaintBox1->update();
}

// AnimationRunning stays set during a pause, so the turtles are still painted and the button can
// still stop the run. In the idle and finished states neither branch touches the timer.
void Ttekengrafiekform::AnimationSpacePressed()
{
    Animation->TogglePause();
    if (Animation->CurrentState() == TGraphAnimation::State::Paused)
        Timer1->stop();
    else if (Animation->CurrentState() == TGraphAnimation::State::Running)
        Timer1->start();
}

// The turtles go to the given painter and not into BackBuffer, so they leave no trail when the
// next step moves them.
void Ttekengrafiekform::DrawAnimationTurtles(QPainter& painter)
{
    if (AnimationRunning && Animation)
        Animation->DrawTurtles(painter, LineHeight);
}

// ---- the dialogs of the later commands ----

void RegisterGraphWindowDialogs()
{
    // Only empty slots are filled: a handler set earlier is kept, and calling this again changes
    // nothing.
    TGraphItemDialogs& dialogs = GraphItemDialogs();
    if (!dialogs.SumGraph)
        dialogs.SumGraph = [](QWidget* owner, tfunctielijst& copy, bool difference) {
            return ShowSumGraphDialog(owner, copy, difference);
        };
    if (!dialogs.ConvertOrFit)
        dialogs.ConvertOrFit = [](QWidget* owner, bool fit) { ShowTablesDialog(owner, fit); };
    if (!dialogs.ValuesAtPoint)
        dialogs.ValuesAtPoint = [](QWidget* owner, int decimals) {
            // The document and the active items are looked up when the command runs, not at
            // registration. Without a document or axes the command does nothing.
            const tfunctielijst* doc = CurrentGraphDocument.get();
            if (doc && doc->Axes)
                ShowValuesAtPoint(owner, decimals, ActiveFunction, ActiveCurve, *doc->Axes);
        };
}
