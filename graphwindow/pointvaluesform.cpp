/*
 * A modal dialog that shows the value and slope of a formula, or the two coordinates of a curve,
 * at a typed point. ShowValuesAtPoint fills in the fields, calls prepareform to render the
 * formulas and size the window, and then runs the dialog. Each change reported by the input
 * formule3 goes to formule3correct, which evaluates the typed text and rewrites the labels.
 * formule1 and formule2 stay hidden; only their bitmaps are used, painted by PaintBox1Paint.
 */
#include "graphwindow/pointvaluesform.h"

#include <algorithm>

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/profile.h"
#include "graphwindow/fitgrid.h"
#include "graphwindow/pointvalues.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"
#include "plotting/kromme.h"

namespace {

// Falls back to a default-built profile while no current one is set, so callers can read settings
// without a null check.
const tinstelobject& Profile()
{
    static const tinstelobject builtIn;
    return CurrentProfile ? *CurrentProfile : builtIn;
}

} // namespace

// Hands its painting to the form, which owns the bitmaps and knows whether there is a second one.
class TShowxPaintBox : public QWidget {
public:
    TShowxPaintBox(TshowxForm* form, QWidget* parent) : QWidget(parent), form_(form) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        form_->PaintBox1Paint(p);
    }

private:
    TshowxForm* form_;
};

TshowxForm::TshowxForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Bereken uitkomsten"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QWidget(this);
    auto* top = new QVBoxLayout(Panel1);
    top->setContentsMargins(0, 0, 0, 0);
    PaintBox1 = new TShowxPaintBox(this, Panel1);
    top->addWidget(PaintBox1);
    formule1 = new Tformule(this);
    formule2 = new Tformule(this);
    for (Tformule* f : {formule1, formule2}) {
        f->hide();
        f->Color = clAqua;
        // These two only display; typing goes to formule3, which prepareform makes editable.
        f->setKanchange(false);
    }
    layout->addWidget(Panel1);

    Panel2 = new QWidget(this);
    auto* keys = new QHBoxLayout(Panel2);
    keys->setContentsMargins(4, 2, 4, 2);
    const auto key = [this, keys](const QString& caption, int tag, const QString& hint) {
        auto* b = new QPushButton(caption, Panel2);
        b->setFixedSize(32, 26);
        // The keys take no focus, so a click does not pull the cursor out of the input.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(hint);
        keys->addWidget(b);
        // All keys share one handler and differ only in the tag, which is the command number
        // passed to formule3.
        connect(b, &QPushButton::clicked, this, [this, tag] { SpeedButton29Click(tag); });
        return b;
    };
    SpeedButton29 = key(QStringLiteral("√"), 4, QString());
    SpeedButton21 = key(QStringLiteral("÷"), 1, QString());
    SpeedButton13 = key(QStringLiteral("π"), 8, QString());
    SpeedButton4 = key(QStringLiteral("C"), 10, QStringLiteral("Verwijder formule"));
    keys->addStretch();
    OKBtn = new QPushButton(QStringLiteral("OK"), Panel2);
    keys->addWidget(OKBtn);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(Panel2);

    Panel3 = new QWidget(this);
    Panel3->setMinimumHeight(110);
    Label1 = new QLabel(QStringLiteral("x ="), Panel3);
    Label1->move(4, 12);
    formule3 = new Tformule(Panel3);
    formule3->SetBoven(6);
    formule3->border = true;
    // Recalculates the results whenever the input reports through this callback.
    formule3->Oncorrect = [this](Tformule&) { formule3correct(); };
    Label5 = new QLabel(Panel3);
    Label5->move(4, 56);
    Label6 = new QLabel(Panel3);
    Label6->move(4, 80);
    Label2 = new QLabel(QStringLiteral("Helling ="), Panel3);
    Label2->move(200, 56);
    HELLINGLabel = new QLabel(QStringLiteral("....."), Panel3);
    for (QLabel* l : {Label1, Label5, Label6, Label2, HELLINGLabel}) {
        QFont f = l->font();
        f.setPixelSize(15);
        l->setFont(f);
        l->adjustSize();
    }
    layout->addWidget(Panel3, 1);

    // FormCreate: the slope stands beside its caption on the side of reading.
    Label2->adjustSize();
    // Reads the position and width of Label2, so that label must have its font and final size by
    // now.
    PlaceSlopeLabel(20);
    resize(380, 250);
}

TshowxForm::~TshowxForm() = default;

// Places the slope right of its caption, or left of it when the profile reads right to left. The
// label is resized first because its own width counts in the second case. It has to be called
// again after each new text, as formule3correct does.
void TshowxForm::PlaceSlopeLabel(int gap)
{
    HELLINGLabel->adjustSize();
    if (Profile().left_to_right)
        HELLINGLabel->move(Label2->x() + Label2->width() + gap, Label2->y());
    else
        HELLINGLabel->move(Label2->x() - gap - HELLINGLabel->width(), Label2->y());
}

// Expects Function or Curve, and Axes, to be set already. It renders the formulas first, because
// the height of the top panel and the size of the window follow from the bitmaps, and finishes by
// computing the results for the current input.
void TshowxForm::prepareform()
{
    const QString xName = Axes ? Axes->HorzName : QStringLiteral("x");
    const QString yName = Axes ? Axes->VertName : QStringLiteral("y");
    int height = 0;
    if (Function) {
        formule1->HorzName = QStringLiteral(" ") + xName;
        formule1->VertName = QStringLiteral(" ") + yName;
        formule1->SetCopyWithPrefix(*Function, Function->Name + QStringLiteral(" : "));
        formule1->RenderBitmap(clAqua, -1);
        height = formule1->Bitmap().height();
        const QString parameters = ParameterLine(*Function);
        // Remembered for PaintBox1Paint, which must draw the second bitmap only when this line was
        // rendered.
        ParameterLineShown = !parameters.isEmpty();
        if (ParameterLineShown) {
            // The parameter texts are turned into a function only to be rendered in the same style
            // as the formula above them.
            formule2->SetFunction(tfunctie::CreateFromText(parameters));
            formule2->RenderBitmap(clAqua, -1);
            height += formule2->Bitmap().height();
        } else {
            // Without a parameter line the panel is kept at least 50 pixels high, so a formula 30
            // pixels high still gets 50.
            height = std::max(height, 50);
        }
        Label1->setText(xName + QStringLiteral("="));
        Label6->hide();
    } else if (Curve && Curve->XFormula && Curve->YFormula) {
        Label1->setText(QStringLiteral("t") + QStringLiteral(" ="));
        Label6->show();
        formule1->SetCopyWithPrefix(*Curve->XFormula, xName + QStringLiteral("(t) = "));
        formule2->SetCopyWithPrefix(*Curve->YFormula, yName + QStringLiteral("(t) = "));
        formule1->RenderBitmap(clAqua, -1);
        formule2->RenderBitmap(clAqua, -1);
        height = formule1->Bitmap().height() + formule2->Bitmap().height();
    }
    Label1->adjustSize();
    // The input starts 15 pixels after the caption, which itself stands at 4, so Label1 must have
    // been resized to its new text first.
    formule3->SetLinks(4 + Label1->width() + 15);
    Panel1->setFixedHeight(height);
    // The window only grows in width here: it keeps its current width if that already fits the
    // wider bitmap plus 20 pixels. The 150 pixels leave room for the input and result lines.
    resize(std::max(width(), std::max(formule1->Bitmap().width(), formule2->Bitmap().width()) + 20),
        height + 150 + Panel2->sizeHint().height());
    Label2->setVisible(Function != nullptr);
    HELLINGLabel->setVisible(Function != nullptr);
    HELLINGLabel->setToolTip(SlopeHint(xName));
    formule3->setKanchange(true);
    formule3->setFocus();
    // Fills the result labels before the dialog appears; otherwise they would stay empty until the
    // first change.
    formule3correct();
}

// Evaluates the input as a constant formula, so an expression such as 1/2 is accepted as well as a
// plain number. The outcome is stored in Correct, and the valid flag, not the value of x, tells
// the text functions to show dots.
void TshowxForm::formule3correct()
{
    tfunctie& typed = formule3->EditedFunction();
    Extended x = 0;
    const bool valid = EvaluateConstantFormula(typed, x);
    formule3->Correct = valid;
    if (!valid)
        x = NoValue;
    const QString xName = Axes ? Axes->HorzName : QStringLiteral("x");
    const QString yName = Axes ? Axes->VertName : QStringLiteral("y");
    if (Function) {
        const TFormulaValueTexts t = FormulaValuesAt(*Function, valid, x, Decimals);
        Label5->setText(yName + QStringLiteral(" = ") + t.Value);
        HELLINGLabel->setText(t.Slope);
        // The new text may have another width, which shifts the label when it stands left of its
        // caption.
        PlaceSlopeLabel(10);
    } else if (Curve) {
        // The slope exists for formulas only, so a curve hides both the caption and the value.
        Label2->hide();
        HELLINGLabel->hide();
        const TCurveValueTexts t = CurveValuesAt(*Curve, valid, x, Decimals);
        // An x that is no number reads " = ...", an undefined coordinate " = ****".
        Label5->setText(xName + QStringLiteral(" = ") + t.X);
        Label6->setText(yName + QStringLiteral(" = ") + t.Y);
    }
    // The labels stand outside a layout and would cut off a longer text without this.
    Label5->adjustSize();
    Label6->adjustSize();
}

void TshowxForm::SpeedButton29Click(int tag)
{
    // Tag 0 stands for no command; the focus and the results are still refreshed.
    if (tag != 0)
        formule3->ExecuteCommand(tag);
    formule3->setFocus();
    formule3correct();
}

void TshowxForm::PaintBox1Paint(QPainter& painter)
{
    painter.fillRect(PaintBox1->rect(), ColorFromTColor(clAqua));
    painter.drawImage(10, 0, formule1->Bitmap());
    // The second bitmap goes directly below the first, matching the sum of heights prepareform
    // gave the panel. It is skipped for a formula without parameters.
    if (Curve || ParameterLineShown)
        painter.drawImage(10, formule1->Bitmap().height(), formule2->Bitmap());
}

// Does nothing without an item, and a function takes precedence if both are given. The form keeps
// plain pointers to the item and the axes, so these must stay alive until RunModal returns.
void ShowValuesAtPoint(QWidget* owner, int decimals, tfunctie* function, tkromme* curve, const t_assen& axes)
{
    if (!function && !curve)
        return;
    TshowxForm form(owner);
    form.Decimals = decimals;
    form.Function = function;
    form.Curve = function ? nullptr : curve;
    form.Axes = &axes;
    // Must follow the assignments above, since it reads Decimals, Function, Curve and Axes.
    form.prepareform();
    RunModal(form);
}
