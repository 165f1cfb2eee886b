/*
 * Runs the modal dialogs that edit axis names, bounds, tick settings and a function's drawing
 * domain. A dialog gets its data through its member pointers, fills its fields when first shown or
 * in prepareform, and writes back from FormCloseQuery once OK passes the checks. The axis dialogs
 * work on a t_assen copy, so that the entry routines at the end can drop it on Cancel or hand it
 * over on OK. Base class done() is the gate that OK, Cancel and Escape pass through. One
 * process-wide runner can replace the modal loop, which lets a script operate the dialogs.
 */
#include "plotting/axisdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/numberedit.h"
#include "formula/numbertext.h"
#include "formula/painting.h"
#include "formula/profile.h"
#include "plotting/axes.h"
#include "plotting/functielijst.h"

// ---------------------------------------------------------------------------------
// The preview

class TAxesPreview : public QWidget {
public:
    explicit TAxesPreview(QWidget* parent) : QWidget(parent)
    {
        // The size is given in pixels, not points, so the text keeps its proportion to the fixed
        // pixel size of the picture whatever the screen resolution.
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(12);
        setFont(f);
    }
    // Draws into an image that paintEvent only copies, so a repaint never needs the axes and they
    // may be replaced or freed after this call. Callers must call it again after each change. Null
    // axes give a plain white picture.
    void Redraw(const t_assen* axes)
    {
        // The image takes the widget's size at this moment, so the size must be set before the
        // call. The minimum of 1 x 1 matters because a QPainter cannot open an image without
        // pixels.
        bitmap_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        bitmap_.fill(Qt::white);
        if (axes) {
            QPainter p(&bitmap_);
            p.setFont(font());
            DrawAxesPreview(p, bitmap_.width(), bitmap_.height(), *axes);
        }
        update();
    }
    const QImage& Bitmap() const { return bitmap_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, bitmap_);
    }

private:
    QImage bitmap_;
};

// ---------------------------------------------------------------------------------
// Base and test seam

namespace {

// The one shared runner, empty until somebody installs one. As a local static it is built on first
// use and so does not depend on the order in which global objects are initialised.
TDefinitionDialogRunner& Runner()
{
    static TDefinitionDialogRunner runner;
    return runner;
}

// OK, Cancel and Help in a row at the right: OK runs the dialog's checks, Help opens
// its page.
QHBoxLayout* ButtonRow(
    TDefinitionDialog* dialog, int helpContext, QPushButton*& ok, QPushButton*& cancel, QPushButton*& help)
{
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    cancel = new QPushButton(QStringLiteral("Annuleren"), dialog);
    help = new QPushButton(QStringLiteral("Help"), dialog);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    // The buttons must exist before this line, since the connections are made on the pointers just
    // filled in. All three have the dialog as parent, which deletes them; the caller's pointers do
    // not own them.
    dialog->WireOkCancel(ok, cancel);
    QObject::connect(help, &QPushButton::clicked, dialog, [helpContext] { ShowHelpTopic(helpContext); });
    return row;
}

// The fields at the left, the axes preview at the top right.
QHBoxLayout* BesidePreview(QLayout* fields, QWidget* preview)
{
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addSpacing(10);
    top->addWidget(preview, 0, Qt::AlignTop);
    return top;
}

// Names are compared without regard to case, so "x" and "X" count as the same variable. Spaces do
// count; callers trim first where that matters.
bool SameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The working formula of the analysis topics and what the pupil derived from it go.
void DropWorkingFunction(TWorkingDocument& doc)
{
    doc.Derivative.reset();
    doc.Primitive.reset();
    doc.DropFunction();
}

// Both steps are needed: a text that is not in the list gives index -1, which selects nothing, and
// setEditText then puts the text in the box anyway. The box can signal a text change along the
// way, so callers block its signals when they fill several boxes.
void SetCombo(QComboBox* box, const QString& text)
{
    box->setCurrentIndex(box->findText(text));
    box->setEditText(text);
}

QComboBox* NamesCombo(const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // Without NoInsert, Enter in the box would add the typed text to the list of suggestions.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    box->setMinimumWidth(130);
    return box;
}

} // namespace

// Gives the dialogs a profile even when none is current. The fallback is built once and is never
// changed; the current profile is looked up again at each call, so do not keep the reference
// across a change of profile.
const tinstelobject& DialogProfile()
{
    static const tinstelobject builtIn = [] {
        tinstelobject p;
        p.left_to_right = true; // as start-up sets it for every profile it makes current
        return p;
    }();
    return CurrentProfile ? *CurrentProfile : builtIn;
}

// Swaps the runner and returns the previous one, so that the caller can put it back. Passing an
// empty runner brings back the ordinary modal loop.
TDefinitionDialogRunner SetDefinitionDialogRunner(TDefinitionDialogRunner runner)
{
    TDefinitionDialogRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

TDefinitionDialog::TDefinitionDialog(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    setFont(f);
}

// With a runner installed no event loop is started: show() triggers FormActivate through
// showEvent, the runner then operates the filled dialog, and the result is read at once. Without a
// runner this is a plain exec().
int TDefinitionDialog::ShowModal()
{
    if (Runner()) {
        setResult(mrNone);
        show();
        // Called through a copy, because a step may install another runner or remove this one,
        // which would destroy the function object while it is still running.
        TDefinitionDialogRunner runner = Runner();
        runner(*this);
        // Still visible means that the runner did nothing or that OK was refused by the checks.
        // The dialog is then cancelled, so the caller gets a definite answer and no window stays
        // behind.
        if (isVisible())
            done(mrCancel);
        return result();
    }
    return exec();
}

// Returns true only when the dialog really closed with OK. After a refusal done() returns early
// and leaves the earlier result in place, which ShowModal set to mrNone.
bool TDefinitionDialog::ClickOk()
{
    done(mrOk);
    return result() == mrOk;
}

void TDefinitionDialog::ClickCancel() { done(mrCancel); }

// Both buttons go through the same methods as a script does, so a click and a scripted step meet
// the same checks.
void TDefinitionDialog::WireOkCancel(QPushButton* ok, QPushButton* cancel)
{
    connect(ok, &QPushButton::clicked, this, [this] { ClickOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { ClickCancel(); });
}

void TDefinitionDialog::AddHelpCancelOk(QBoxLayout* column, int helpContext, QPushButton*& help,
    QPushButton*& cancel, QPushButton*& ok)
{
    auto* row = new QHBoxLayout;
    help = new QPushButton(QStringLiteral("Help"), this);
    cancel = new QPushButton(QStringLiteral("Annuleren"), this);
    ok = new QPushButton(QStringLiteral("OK"), this);
    row->addWidget(help);
    row->addStretch(1);
    row->addWidget(cancel);
    row->addWidget(ok);
    column->addLayout(row);
    WireOkCancel(ok, cancel);
    connect(help, &QPushButton::clicked, this, [helpContext] { ShowHelpTopic(helpContext); });
}

// Every close passes here. Only mrOk asks FormCloseQuery, and a false answer leaves the dialog
// open with its result unchanged; Cancel is never held up. FormClosed runs before the base class
// hides the window and stores the result, so it must take the outcome from its argument and not
// from result().
void TDefinitionDialog::done(int r)
{
    if (r == mrOk && !FormCloseQuery())
        return;
    FormClosed(r);
    QDialog::done(r);
}

// Qt calls this for Escape and for the window's close button. Sending it on as mrCancel gives
// those the same result code as the Cancel button.
void TDefinitionDialog::reject() { done(mrCancel); }

// Always returns false, so that a check can end with "return Refuse(...)". The focus is set after
// the message, which puts the cursor in the wrong field once the user has read it.
bool TDefinitionDialog::Refuse(const QString& message, QWidget* field)
{
    ShowMessageDialog(message, QString(), mtWarning, {mbOK});
    if (field)
        field->setFocus();
    return false;
}

// A dialog can be shown more than once, but FormActivate must fill the fields only the first time,
// or a second show would overwrite what the user typed. Members such as Axes and Function must
// therefore be set before the first show.
void TDefinitionDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Installs a runner that notes the title of each dialog opened and gives it the next step. The
// runner holds a pointer to this object, so the script must stay at its address for as long as it
// is installed. A dialog for which no step is left is not touched, and ShowModal cancels it.
TDefinitionDialogScript::TDefinitionDialogScript()
{
    previous_ = SetDefinitionDialogRunner([this](TDefinitionDialog& dialog) {
        captions_.append(dialog.windowTitle());
        if (steps_.isEmpty())
            return;
        // The step leaves the queue before it runs. When it opens a second dialog, for instance by
        // clicking a button, that dialog takes the following step and not the same one again.
        auto step = steps_.takeFirst();
        if (step)
            step(dialog);
    });
}

// Puts back the runner found at construction. Nested scripts must therefore end in the reverse
// order of their creation.
TDefinitionDialogScript::~TDefinitionDialogScript() { SetDefinitionDialogRunner(std::move(previous_)); }

// Steps are used in the order in which they were added, one for each dialog opened, not one for
// each action: everything to be done in one dialog belongs in one step. Returning the script lets
// calls be chained.
TDefinitionDialogScript& TDefinitionDialogScript::then(std::function<void(TDefinitionDialog&)> step)
{
    steps_.append(std::move(step));
    return *this;
}

TDefinitionDialogScript& TDefinitionDialogScript::ok()
{
    return then([](TDefinitionDialog& d) { d.ClickOk(); });
}

TDefinitionDialogScript& TDefinitionDialogScript::cancel()
{
    return then([](TDefinitionDialog& d) { d.ClickCancel(); });
}

// ---------------------------------------------------------------------------------
// TasnaamForm

TasnaamForm::TasnaamForm(QWidget* parent) : TDefinitionDialog(parent)
{
    setWindowTitle(CaptionPrefix + QStringLiteral("Namen assen opgeven"));
    Label1 = new QLabel(QStringLiteral("Naam horizontale as"), this);
    Label2 = new QLabel(QStringLiteral("Naam verticale as"), this);
    ComboBox1 = NamesCombo({QStringLiteral("aantal"), QStringLiteral("afstand"), QStringLiteral("gewicht"),
                               QStringLiteral("leeftijd"), QStringLiteral("lengte"), QStringLiteral("prijs"),
                               QStringLiteral("snelheid"), QStringLiteral("t"), QStringLiteral("tijd"),
                               QStringLiteral("x")},
        this);
    ComboBox2 = NamesCombo({QStringLiteral("aantal"), QStringLiteral("afstand"), QStringLiteral("bedrag"),
                               QStringLiteral("gewicht"), QStringLiteral("h"), QStringLiteral("inhoud"),
                               QStringLiteral("kosten"), QStringLiteral("oppervlakte"), QStringLiteral("snelheid"),
                               QStringLiteral("y")},
        this);
    ComboBox3 = NamesCombo({QStringLiteral("%"), QStringLiteral("°"), QStringLiteral("‰"), QStringLiteral("cm³"),
                               QStringLiteral("euro"), QStringLiteral("graden"), QStringLiteral("gram"),
                               QStringLiteral("liter"), QStringLiteral("m²"), QStringLiteral("m³"),
                               QStringLiteral("meters"), QStringLiteral("seconden"), QStringLiteral("uren")},
        this);
    ComboBox4 = NamesCombo({QStringLiteral("%"), QStringLiteral("°"), QStringLiteral("‰"), QStringLiteral("cm³"),
                               QStringLiteral("euro"), QStringLiteral("graden"), QStringLiteral("kilo"),
                               QStringLiteral("km per uur"), QStringLiteral("liter"), QStringLiteral("m/sec"),
                               QStringLiteral("m²"), QStringLiteral("m³")},
        this);
    for (QComboBox* units : {ComboBox3, ComboBox4})
        units->lineEdit()->setMaxLength(MaxUnitLength);
    Label1->setBuddy(ComboBox1);
    Label2->setBuddy(ComboBox2);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(ComboBox1, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("in"), this), 0, 2);
    fields->addWidget(ComboBox3, 0, 3);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(ComboBox2, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("in"), this), 1, 2);
    fields->addWidget(ComboBox4, 1, 3);

    auto* presets = new QHBoxLayout;
    presets->setSpacing(6);
    for (int k = 0; k < 5; ++k) {
        auto* b = new QPushButton(QString(), this);
        // The object names run from BitBtn2 to BitBtn6, while the handler gets the index 0 to 4:
        // BitBtn2 passes 0 and so picks Presets[0].
        b->setObjectName(QStringLiteral("BitBtn%1").arg(k + 2));
        b->setFixedSize(76, 58);
        b->setIconSize(QSize(72, 54));
        PresetButtons[std::size_t(k)] = b;
        presets->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, k] { BitBtn2Click(k); });
    }
    presets->addStretch(1);

    PaintBox1 = new TAxesPreview(this);
    PaintBox1->setFixedSize(200, 150);

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addSpacing(10);
    left->addLayout(presets);
    left->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(BesidePreview(left, PaintBox1));
    column->addSpacing(8);
    column->addLayout(ButtonRow(this, HelpContext, OKbtn, BitBtn1, HelpBtn));

    // Connected last, because tekenassen needs PaintBox1 and OKbtn, and filling the lists above
    // already changes the text of the boxes.
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3, ComboBox4})
        connect(box, &QComboBox::editTextChanged, this, [this] { tekenassen(); });
    OKbtn->setEnabled(false);
}

// Fills the boxes from Axes, takes the five presets from the profile, and ends with one explicit
// redraw that also decides whether OK is enabled.
void TasnaamForm::FormActivate()
{
    if (Axes) {
        // The blockers protect Axes. A text change runs tekenassen, which writes all four boxes to
        // Axes: setting the first box would store the first list item of the second box as
        // VertName before the real name had been read.
        const QSignalBlocker b1(ComboBox1), b2(ComboBox2), b3(ComboBox3), b4(ComboBox4);
        SetCombo(ComboBox1, Axes->HorzName);
        SetCombo(ComboBox2, Axes->VertName);
        SetCombo(ComboBox3, Axes->HorzUnit);
        SetCombo(ComboBox4, Axes->VertUnit);
    }
    const tinstelobject& p = DialogProfile();
    Presets.clear();
    // The order within a preset is horizontal name, vertical name, horizontal unit, vertical unit.
    // tekenbitmaps and BitBtn2Click rely on these positions.
    for (std::size_t k = 0; k < 5; ++k)
        Presets.append({p.vbx[k], p.vby[k], p.vbxe[k], p.vbye[k]});
    tekenbitmaps();
    tekenassen();
}

// Paints a small pair of axes with the two names of each preset as the button's picture. The units
// are not shown. It needs Presets filled, and stops at five because there are five buttons.
void TasnaamForm::tekenbitmaps()
{
    for (int k = 0; k < int(Presets.size()) && k < 5; ++k) {
        QPushButton* b = PresetButtons[std::size_t(k)];
        const QString& horz = Presets[k][0];
        const QString& vert = Presets[k][1];
        // The picture is 4 pixels smaller than the button each way: a button of 76 x 58 gets an
        // image of 72 x 54.
        QImage glyph(b->width() - 4, b->height() - 4, QImage::Format_RGB32);
        glyph.fill(ColorFromTColor(GlyphColour));
        QPainter p(&glyph);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(11);
        f.setItalic(true);
        p.setFont(f);
        p.setPen(Qt::black);
        const QFontMetrics fm(f);
        const int w = glyph.width(), h = glyph.height();
        const int vertHeight = fm.height();
        // A single letter is drawn upright. A longer name is turned 90 degrees and starts its own
        // width plus 5 pixels down, which leaves the room it needs to run upwards.
        if (vert.size() == 1)
            p.drawText(5, 5 + fm.ascent(), vert);
        else
            TextOutRotated(p, 5, fm.horizontalAdvance(vert) + 5, 90, vert);
        p.drawText(w - 5 - fm.horizontalAdvance(horz), h - 2 - fm.descent(), horz);
        // The axes keep clear of the names by one font height. With a font height of 13, the
        // vertical axis stands at column 18 and the horizontal one at row 54 - 13 = 41.
        const int axisCol = vertHeight + 5;
        p.drawLine(axisCol, 5, axisCol, h - 5);
        const int axisRow = h - fm.height();
        p.drawLine(5, axisRow, w - 5, axisRow);
        p.end();
        b->setIcon(QIcon(QPixmap::fromImage(glyph)));
        b->setIconSize(glyph.size());
        b->setToolTip(horz + QStringLiteral(" / ") + vert);
    }
}

// Runs at each edit and copies the boxes straight into Axes, so that the preview shows what is
// being typed. Axes thus changes before OK, which is why it has to be a copy that the caller can
// throw away. OK needs both names to hold more than spaces; the units may stay empty.
void TasnaamForm::tekenassen()
{
    if (Axes) {
        Axes->HorzName = ComboBox1->currentText();
        Axes->VertName = ComboBox2->currentText();
        Axes->HorzUnit = ComboBox3->currentText().left(MaxUnitLength);
        Axes->VertUnit = ComboBox4->currentText().left(MaxUnitLength);
    }
    PaintBox1->Redraw(Axes);
    OKbtn->setEnabled(!ComboBox1->currentText().trimmed().isEmpty() &&
        !ComboBox2->currentText().trimmed().isEmpty());
}

// The tag is an index in Presets, which is empty until FormActivate has run, hence the check. The
// signals are blocked so that the preview is drawn once, with the complete preset, and not after
// each box.
void TasnaamForm::BitBtn2Click(int tag)
{
    if (tag < 0 || tag >= int(Presets.size()))
        return;
    {
        const QSignalBlocker b1(ComboBox1), b2(ComboBox2), b3(ComboBox3), b4(ComboBox4);
        SetCombo(ComboBox1, Presets[tag][0]);
        SetCombo(ComboBox2, Presets[tag][1]);
        SetCombo(ComboBox3, Presets[tag][2]);
        SetCombo(ComboBox4, Presets[tag][3]);
    }
    tekenassen();
}

void TasnaamForm::HelpBtnClick() { ShowHelpTopic(HelpContext); }

// Works from cheap to drastic: missing or clashing names are refused, then the user is asked about
// formulas that depend on the old names, and only after the last Yes is anything removed.
bool TasnaamForm::FormCloseQuery()
{
    namespace M = AxisDialogMessage;
    const QString horz = ComboBox1->currentText();
    const QString vert = ComboBox2->currentText();
    if (horz.trimmed().isEmpty() || vert.trimmed().isEmpty())
        return false; // OK is disabled then; Enter must not get round it
    // For curves "t" and "T" are both refused as the name of an axis.
    if (CurveMode) {
        if (horz.trimmed().toUpper() == QStringLiteral("T"))
            return Refuse(M::CurveT, ComboBox1);
        if (vert.trimmed().toUpper() == QStringLiteral("T"))
            return Refuse(M::CurveT, ComboBox2);
    }
    if (SameText(horz.trimmed(), vert.trimmed()))
        return Refuse(M::SameNames, ComboBox2);
    if (!Axes)
        return true;

    // The questions come first; a No leaves the copy with its old names and the
    // dialog open, so nothing is removed for names that were not taken.
    const std::array<QString, 4> old = {Axes->HorzName, Axes->VertName, Axes->HorzUnit, Axes->VertUnit};
    auto restore = [&] {
        Axes->HorzName = old[0];
        Axes->VertName = old[1];
        Axes->HorzUnit = old[2];
        Axes->VertUnit = old[3];
        return false;
    };
    Axes->HorzName = horz;
    Axes->VertName = vert;
    Axes->HorzUnit = ComboBox3->currentText().left(MaxUnitLength);
    Axes->VertUnit = ComboBox4->currentText().left(MaxUnitLength);

    bool dropWorking = false;
    if (WorkList && WorkList->List && WorkList->List->Axes && WorkList->Function) {
        const t_assen& w = *WorkList->List->Axes;
        // Only a change other than upper or lower case leads to the question: from "x" to "X"
        // passes silently, from "x" to "t" asks.
        if (!SameText(horz, w.HorzName) || !SameText(vert, w.VertName)) {
            if (ShowMessageDialog(M::FunctionRemoved, QString(), mtWarning, {mbYes, mbNo}) != mrYes)
                return restore();
            // Only noted here. The second question can still be answered with No, and the working
            // formula must survive that.
            dropWorking = true;
        }
    }
    if (DocumentMode && CurrentGraphDocument && CurrentGraphDocument->Count() > 0 && CurrentGraphDocument->Axes) {
        const t_assen& d = *CurrentGraphDocument->Axes;
        if (!SameText(horz, d.HorzName) || !SameText(vert, d.VertName)) {
            bool formulas = false;
            // Searches for the first entry that is not a table; tables hold no formula in the
            // variable names. IsCurve is tested first, so Function(i) is dereferenced only for
            // entries that are not curves.
            for (int i = 0; i < CurrentGraphDocument->Count() && !formulas; ++i)
                formulas = CurrentGraphDocument->IsCurve(i) || !IsTableFunction(*CurrentGraphDocument->Function(i));
            if (formulas) {
                // The answer is also kept in the member, so it can be read after the dialog has
                // closed.
                DocumentAnswer = ShowMessageDialog(M::NotAllKept, QString(), mtWarning, {mbYes, mbNo});
                if (DocumentAnswer != mrYes)
                    return restore();
            }
        }
    }
    if (dropWorking)
        DropWorkingFunction(*WorkList);
    return true;
}

// ---------------------------------------------------------------------------------
// TasgetalForm

TasgetalForm::TasgetalForm(QWidget* parent) : TDefinitionDialog(parent)
{
    setWindowTitle(CaptionPrefix + QStringLiteral("Assen instellen"));
    auto field = [this](bool mayBeEmpty) {
        auto* e = new tnumberedit(this);
        e->setKanleeg(mayBeEmpty);
        e->setMinimumWidth(110);
        return e;
    };
    // The horizontal bounds must be filled in. The vertical ones may stay empty, which leaves that
    // bound to be chosen automatically.
    numberedit2 = field(false);
    numberedit3 = field(false);
    numberedit4 = field(true);
    numberedit5 = field(true);

    auto* horz = new QGroupBox(QStringLiteral("Horizontale as"), this);
    auto* hl = new QGridLayout(horz);
    hl->addWidget(new QLabel(QStringLiteral("Van"), horz), 0, 0);
    hl->addWidget(numberedit2, 0, 1);
    hl->addWidget(new QLabel(QStringLiteral("Tot"), horz), 1, 0);
    hl->addWidget(numberedit3, 1, 1);
    auto* vert = new QGroupBox(QStringLiteral("Verticale as"), this);
    auto* vl = new QGridLayout(vert);
    vl->addWidget(new QLabel(QStringLiteral("Van"), vert), 0, 0);
    vl->addWidget(numberedit4, 0, 1);
    vl->addWidget(new QLabel(QStringLiteral("Tot"), vert), 1, 0);
    vl->addWidget(numberedit5, 1, 1);

    // The position in these arrays is the tag that BitBtn8Click receives; the number in the object
    // name is not. "BitBtn9" stands third and passes 2, the range -5..5.
    static const char* const names[5] = {"BitBtn8", "BitBtn6", "BitBtn9", "BitBtn7", "BitBtn2"};
    static const char* const captions[5] = {"0..5", "0..10", "-5..5", "-10..10", "0..2\u03C0"};
    auto* presets = new QGridLayout;
    presets->setSpacing(4);
    for (int k = 0; k < 5; ++k) {
        auto* b = new QPushButton(QString::fromUtf8(captions[k]), this);
        b->setObjectName(QString::fromLatin1(names[k]));
        b->setMinimumWidth(64);
        PresetButtons[std::size_t(k)] = b;
        presets->addWidget(b, 0, k);
        connect(b, &QPushButton::clicked, this, [this, k] { BitBtn8Click(k); });
    }

    Button1 = new QPushButton(QStringLiteral("Namen assen"), this);
    Button2 = new QPushButton(QStringLiteral("As-indeling"), this);
    PaintBox1 = new TAxesPreview(this);
    PaintBox1->setFixedSize(200, 150);

    auto* groups = new QHBoxLayout;
    groups->addWidget(horz);
    groups->addWidget(vert);
    auto* side = new QHBoxLayout;
    side->addWidget(Button1);
    side->addWidget(Button2);
    side->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(groups);
    left->addLayout(presets);
    left->addLayout(side);
    left->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(BesidePreview(left, PaintBox1));
    column->addSpacing(8);
    column->addLayout(ButtonRow(this, HelpContext, OKbtn, BitBtn1, HelpBtn));

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

// Defined here, where t_assen is a complete type, because destroying the owning Axes pointer must
// be able to delete it.
TasgetalForm::~TasgetalForm() = default;

void TasgetalForm::FormActivate()
{
    if (Axes) {
        numberedit2->SetExpressionText(Axes->XMinText);
        numberedit3->SetExpressionText(Axes->XMaxText);
        numberedit4->SetExpressionText(Axes->YMinText);
        numberedit5->SetExpressionText(Axes->YMaxText);
    }
    tekenassen();
}

void TasgetalForm::tekenassen() { PaintBox1->Redraw(Axes.get()); }

// Types a preset range into the four fields; the bounds in Axes change only at OK. Tick settings
// made by the user are dropped from Axes at once, since an interval chosen for the old range
// seldom suits the new one. The pi settings stay.
void TasgetalForm::BitBtn8Click(int tag)
{
    if (tag < 0 || tag > 4)
        return;
    if (Axes && Axes->UserTicks) {
        Axes->UserTicks = false;
        Axes->HorzTickOrigin = NoValue;
        Axes->HorzTickInterval = NoValue;
        Axes->VertTickOrigin = NoValue;
        Axes->VertTickInterval = NoValue;
        tekenassen();
    }
    static const char* const texts[4][4] = {
        {"0", "5", "0", "5"}, {"0", "10", "0", "10"}, {"-5", "5", "-5", "5"}, {"-10", "10", "-10", "10"}};
    if (tag < 4) {
        numberedit2->SetExpressionText(QString::fromLatin1(texts[tag][0]));
        numberedit3->SetExpressionText(QString::fromLatin1(texts[tag][1]));
        numberedit4->SetExpressionText(QString::fromLatin1(texts[tag][2]));
        numberedit5->SetExpressionText(QString::fromLatin1(texts[tag][3]));
    } else {
        numberedit2->SetExpressionText(QStringLiteral("0"));
        numberedit3->SetExpressionText(QStringLiteral("2p"));
        numberedit4->SetExpressionText(QStringLiteral("-1.5"));
        numberedit5->SetExpressionText(GeneralText(1.5L));
    }
}

// EditAxisNames edits a copy of its own. New names arrive in "edited" and replace Axes; a change
// of units alone has then already been written to *Axes, so "edited" can be dropped. NamesChanged
// is only ever raised by that call, so a second visit does not wipe out an earlier change.
void TasgetalForm::Button1Click()
{
    if (!Axes)
        return;
    std::unique_ptr<t_assen> edited;
    bool now = false;
    EditAxisNames(WorkList, DocumentMode, *Axes, edited, now, NamesChanged, this);
    if (now && edited)
        Axes = std::move(edited);
    tekenassen();
}

void TasgetalForm::Button2Click()
{
    if (!Axes)
        return;
    // The tick dialog writes into the object it is given, so it gets a copy that replaces Axes
    // only at OK. Axes must be set before prepareform, which reads it to fill the fields.
    std::unique_ptr<t_assen> copy = t_assen::CreateCopy(*Axes);
    Tasinstelform ticks(this);
    ticks.Axes = copy.get();
    ticks.prepareform();
    if (ticks.ShowModal() == mrOk)
        Axes = std::move(copy);
    tekenassen();
}

void TasgetalForm::HelpBtnClick() { ShowHelpTopic(HelpContext); }

// All checks come before the first write, so a refused OK leaves the stored bounds untouched. The
// first failing check gives its message and the focus goes to the field concerned.
bool TasgetalForm::FormCloseQuery()
{
    namespace M = AxisDialogMessage;
    if (!numberedit2->correct)
        return Refuse(M::BadXMin, numberedit2);
    if (!numberedit3->correct)
        return Refuse(M::BadXMax, numberedit3);
    if (!numberedit4->correct)
        return Refuse(M::BadYMin, numberedit4);
    if (!numberedit5->correct)
        return Refuse(M::BadYMax, numberedit5);
    const Extended xMin = numberedit2->value, xMax = numberedit3->value;
    const Extended yMin = numberedit4->value, yMax = numberedit5->value;
    // The width is tested before the order, with the same limit as MinimumRange. From 2 to 2 is
    // refused as too small; from 5 to 3 has a width of 2, passes here, and is refused by the order
    // check below.
    if (std::fabs(xMin - xMax) < 1e-10L)
        return Refuse(M::TooSmall, numberedit3);
    const bool horzFilled = !numberedit2->IsBlank() && !numberedit3->IsBlank();
    const bool vertFilled = !numberedit4->IsBlank() && !numberedit5->IsBlank();
    if (horzFilled && xMax < xMin + 1e-30L)
        return Refuse(M::LeftRight, numberedit3);
    if (vertFilled && yMin > yMax - 1e-30L)
        return Refuse(M::BottomTop, numberedit5);
    // Two equal vertical bounds leave no range to draw in.
    if (vertFilled && std::fabs(yMin - yMax) < 1e-10L)
        return Refuse(M::TooSmall, numberedit5);
    if (Axes) {
        Axes->XMinText = numberedit2->text();
        Axes->XMin = xMin;
        Axes->XMaxText = numberedit3->text();
        Axes->XMax = xMax;
        // A blank field stores an empty text, which means automatic, and leaves the old number in
        // YMin. Readers must look at the text first.
        Axes->YMinText = numberedit4->IsBlank() ? QString() : numberedit4->text();
        if (!numberedit4->IsBlank())
            Axes->YMin = yMin;
        Axes->YMaxText = numberedit5->IsBlank() ? QString() : numberedit5->text();
        if (!numberedit5->IsBlank())
            Axes->YMax = yMax;
    }
    return true;
}

// ---------------------------------------------------------------------------------
// Tasinstelform

Tasinstelform::Tasinstelform(QWidget* parent) : TDefinitionDialog(parent)
{
    setWindowTitle(QStringLiteral("Indeling van de assen"));
    // The order follows TPiTickMode from pmSinglePi on: list index plus 1 is the mode. Index 2,
    // "Veelvouden van pi/2", is pmHalfPi = 3. A new entry must keep both in step.
    const QStringList piModes = {QStringLiteral("Alleen Pi"), QStringLiteral("Veelvouden van pi"),
        QStringLiteral("Veelvouden van pi/2"), QStringLiteral("Veelvouden van pi/3"),
        QStringLiteral("Veelvouden van pi/4"), QStringLiteral("Veelvouden van pi/5"),
        QStringLiteral("Veelvouden van pi/6"), QStringLiteral("Veelvouden van pi/8")};
    // Builds the same group of fields for either axis and hands the widgets back through the
    // reference parameters. The first edit is the starting point and the second the interval,
    // although the interval is placed in the upper row.
    auto axisBox = [&](const QString& title, tnumberedit*& start, tnumberedit*& interval, QCheckBox*& check,
                       QWidget*& panel, QComboBox*& list, QRadioButton*& with, QRadioButton*& without) {
        auto* box = new QGroupBox(title, this);
        start = new tnumberedit(box);
        interval = new tnumberedit(box);
        for (tnumberedit* e : {start, interval}) {
            e->setKanleeg(true);
            e->setMinimumWidth(100);
        }
        check = new QCheckBox(QStringLiteral("Pi op de assen"), box);
        panel = new QWidget(box);
        list = new QComboBox(panel);
        list->addItems(piModes);
        // The two radio buttons exclude each other because they share a parent. Each axis has its
        // own panel, so a choice for one axis leaves the other alone.
        with = new QRadioButton(QStringLiteral("Met getallen"), panel);
        without = new QRadioButton(QStringLiteral("Zonder getallen"), panel);
        auto* pl = new QVBoxLayout(panel);
        pl->setContentsMargins(16, 0, 0, 0);
        pl->addWidget(list);
        pl->addWidget(with);
        pl->addWidget(without);
        auto* l = new QGridLayout(box);
        l->addWidget(new QLabel(QStringLiteral("Lengte interval"), box), 0, 0);
        l->addWidget(interval, 0, 1);
        l->addWidget(new QLabel(QStringLiteral("Beginpunt"), box), 1, 0);
        l->addWidget(start, 1, 1);
        l->addWidget(check, 2, 0, 1, 2);
        l->addWidget(panel, 3, 0, 1, 2);
        l->setRowStretch(4, 1);
        return box;
    };
    GroupBox1 = axisBox(QStringLiteral("Horizontale as"), tnumberedit1, tnumberedit2, CheckBox1, Panel1, ComboBox1,
        RadioButton1, RadioButton2);
    GroupBox2 = axisBox(QStringLiteral("Verticale as"), tnumberedit3, tnumberedit4, CheckBox2, Panel2, ComboBox2,
        RadioButton3, RadioButton4);
    auto* groups = new QHBoxLayout;
    groups->addWidget(GroupBox1);
    groups->addWidget(GroupBox2);
    auto* column = new QVBoxLayout(this);
    column->addLayout(groups);
    column->addSpacing(8);
    column->addLayout(ButtonRow(this, HelpContext, OKbtn, BitBtn1, HelpBtn));
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    Panel1->setVisible(false);
    Panel2->setVisible(false);
}

// Must be called after Axes is set and before the dialog is shown. Without user ticks, or where a
// value is NoValue, the field stays empty, so the special number never appears on screen.
void Tasinstelform::prepareform()
{
    if (!Axes)
        return;
    auto show = [](tnumberedit* e, bool set, Extended v) {
        if (set && v != NoValue)
            e->SetNumberText(v);
        else
            e->SetExpressionText(QString());
    };
    const bool u = Axes->UserTicks;
    show(tnumberedit1, u, Axes->HorzTickOrigin);
    show(tnumberedit2, u, Axes->HorzTickInterval);
    show(tnumberedit3, u, Axes->VertTickOrigin);
    show(tnumberedit4, u, Axes->VertTickInterval);
    auto pi = [](TPiTickMode mode, TPiTickOverlap overlap, QCheckBox* check, QComboBox* list, QRadioButton* with,
                  QRadioButton* without) {
        check->setChecked(mode != pmNone);
        if (mode != pmNone) {
            // Turns the mode into a list index, so pmQuarterPi = 5 gives index 4. The clamp keeps
            // a mode outside the list from leaving the box without a selection.
            list->setCurrentIndex(std::clamp(int(mode) - 1, 0, list->count() - 1));
            (overlap != poHideOrdinary ? without : with)->setChecked(true);
        } else {
            list->setCurrentIndex(1); // "Veelvouden van pi"
            with->setChecked(true);
        }
    };
    pi(Axes->HorzPiMode, Axes->HorzPiOverlap, CheckBox1, ComboBox1, RadioButton1, RadioButton2);
    pi(Axes->VertPiMode, Axes->VertPiOverlap, CheckBox2, ComboBox2, RadioButton3, RadioButton4);
    // Called by hand, because the check boxes are connected through clicked, which setChecked does
    // not emit. Without this the panels would not follow the stored settings.
    CheckBox1Click();
    CheckBox2Click();
}

void Tasinstelform::CheckBox1Click() { Panel1->setVisible(CheckBox1->isChecked()); }

void Tasinstelform::CheckBox2Click() { Panel2->setVisible(CheckBox2->isChecked()); }

// Never refuses: whatever cannot be used is stored as not set. It writes straight into Axes. With
// pi switched off the overlap setting is left as it was.
bool Tasinstelform::FormCloseQuery()
{
    if (!Axes)
        return true;
    if (CheckBox1->isChecked()) {
        Axes->HorzPiMode = TPiTickMode(ComboBox1->currentIndex() + 1);
        Axes->HorzPiOverlap = RadioButton2->isChecked() ? poPiOnly : poHideOrdinary;
    } else {
        Axes->HorzPiMode = pmNone;
    }
    if (CheckBox2->isChecked()) {
        Axes->VertPiMode = TPiTickMode(ComboBox2->currentIndex() + 1);
        Axes->VertPiOverlap = RadioButton4->isChecked() ? poPiOnly : poHideOrdinary;
    } else {
        Axes->VertPiMode = pmNone;
    }
    // A text that is no number sets nothing, as an empty field.
    auto origin = [](const tnumberedit* e) { return !e->IsBlank() && e->correct ? e->value : NoValue; };
    auto interval = [](const tnumberedit* e) {
        // An interval has to be positive, so 0 or -2 is stored as NoValue. A starting point may
        // have any sign.
        return !e->IsBlank() && e->correct && e->value > 0 ? e->value : NoValue;
    };
    // One filled field is enough to switch user ticks on; the others then hold NoValue. With all
    // four blank the old numbers stay in Axes, but UserTicks tells that they do not count.
    Axes->UserTicks = !tnumberedit1->IsBlank() || !tnumberedit2->IsBlank() || !tnumberedit3->IsBlank() ||
        !tnumberedit4->IsBlank();
    if (Axes->UserTicks) {
        Axes->HorzTickOrigin = origin(tnumberedit1);
        Axes->HorzTickInterval = interval(tnumberedit2);
        Axes->VertTickOrigin = origin(tnumberedit3);
        Axes->VertTickInterval = interval(tnumberedit4);
    }
    return true;
}

// ---------------------------------------------------------------------------------
// Toptiekortform

Toptiekortform::Toptiekortform(QWidget* parent) : TDefinitionDialog(parent)
{
    setWindowTitle(QStringLiteral("Beperken domein"));
    GroupBox1 = new QGroupBox(QStringLiteral("Tekenen grafiek"), this);
    numberedit1 = new tnumberedit(GroupBox1);
    numberedit2 = new tnumberedit(GroupBox1);
    for (tnumberedit* e : {numberedit1, numberedit2}) {
        e->setKanleeg(true);
        e->setMinimumWidth(110);
    }
    CheckBox1 = new QCheckBox(QStringLiteral("Domein gehele getallen"), this);
    auto* l = new QGridLayout(GroupBox1);
    l->addWidget(new QLabel(QStringLiteral("Van"), GroupBox1), 0, 0);
    l->addWidget(numberedit1, 0, 1);
    l->addWidget(new QLabel(QStringLiteral("Tot"), GroupBox1), 1, 0);
    l->addWidget(numberedit2, 1, 1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(GroupBox1);
    column->addWidget(CheckBox1);
    column->addSpacing(8);
    column->addLayout(ButtonRow(this, HelpContext, OKbtn, BitBtn1, HelpBtn));
}

void Toptiekortform::FormActivate()
{
    if (!Function)
        return;
    numberedit1->SetExpressionText(Function->DomainFromText);
    numberedit2->SetExpressionText(Function->DomainToText);
    CheckBox1->setChecked(Function->WholeNumbers);
}

// This dialog edits Function itself and not a copy, so nothing may be written before the last
// check has passed.
bool Toptiekortform::FormCloseQuery()
{
    namespace M = AxisDialogMessage;
    if (!numberedit1->correct)
        return Refuse(M::BadXMin, numberedit1);
    if (!numberedit2->correct)
        return Refuse(M::BadXMax, numberedit2);
    const bool fromEmpty = numberedit1->IsBlank(), toEmpty = numberedit2->IsBlank();
    // The order can be judged only when both ends are given: from 4 to 2 is refused, while 4 with
    // an empty end is accepted.
    if (!fromEmpty && !toEmpty && numberedit1->value > numberedit2->value - 1e-30L)
        return Refuse(M::LeftRight, numberedit2);
    if (Function) {
        // An empty end is stored as NoValue, negated at the left. With an empty start and "3" as
        // end, the domain runs from -NoValue to 3.
        Function->DomainFrom = fromEmpty ? -NoValue : numberedit1->value;
        Function->DomainTo = toEmpty ? NoValue : numberedit2->value;
        Function->DomainFromText = numberedit1->text();
        Function->DomainToText = numberedit2->text();
        Function->WholeNumbers = CheckBox1->isChecked();
    }
    return true;
}

// ---------------------------------------------------------------------------------
// Entry routines

bool EditAxisNames(TWorkingDocument* workList, bool DocumentMode, t_assen& Axes, std::unique_ptr<t_assen>& NewAxes,
    bool& NamesChangedNow, bool& NamesChanged, QWidget* owner, bool curveMode)
{
    // Declared before the form, so the form with its plain pointer is destroyed first. The dialog
    // changes this copy while the user types; on Cancel it simply disappears.
    std::unique_ptr<t_assen> copy = t_assen::CreateCopy(Axes);
    TasnaamForm form(owner);
    form.Axes = copy.get();
    form.WorkList = workList;
    form.DocumentMode = DocumentMode;
    form.CurveMode = curveMode;
    if (form.ShowModal() != mrOk) {
        NewAxes.reset();
        NamesChangedNow = false;
        return false;
    }
    // Compared exactly, unlike in the dialog: from "x" to "X" counts as a change here although no
    // question was asked. NamesChanged is set but never cleared, so it gathers changes over
    // several calls.
    if (copy->HorzName != Axes.HorzName || copy->VertName != Axes.VertName) {
        NamesChangedNow = true;
        NamesChanged = true;
    } else {
        // With the names unchanged the new units go into the caller's own axes as well, so the
        // caller may ignore NewAxes when NamesChangedNow is false.
        Axes.HorzUnit = copy->HorzUnit;
        Axes.VertUnit = copy->VertUnit;
        NamesChangedNow = false;
    }
    NewAxes = std::move(copy);
    return true;
}

// Lets the user edit a copy of Axes and hands that copy over in NewAxes only after OK; after
// Cancel NewAxes is empty and both flags are false, even if names were changed along the way.
// After an accepted change of names, the formulas of the working list are removed and its tables
// stay.
void EditAxes(TWorkingDocument* workList, bool DocumentMode, bool ShowNamesButton, const t_assen& Axes,
    std::unique_ptr<t_assen>& NewAxes, bool& Accepted, bool& NamesChanged, QWidget* owner)
{
    NamesChanged = false;
    Accepted = false;
    {
        TasgetalForm form(owner);
        form.Axes = t_assen::CreateCopy(Axes);
        form.WorkList = workList;
        form.DocumentMode = DocumentMode;
        form.Button1->setVisible(ShowNamesButton);
        if (form.ShowModal() == mrOk) {
            NamesChanged = form.NamesChanged;
            NewAxes = std::move(form.Axes);
            Accepted = true;
        } else {
            NewAxes.reset();
        }
    }
    if (workList && Accepted && NamesChanged && workList->List) {
        // From the last entry to the first, because a deletion moves the later entries down. With
        // formulas at 1 and 2, going upwards would delete 1 and then step over the one that took
        // its place.
        for (int i = workList->List->Count() - 1; i >= 0; --i) {
            tfunctie* f = workList->List->Function(i);
            if (!f || IsTableFunction(*f))
                continue;
            // The working function may be this very entry. Its pointer is cleared before the
            // deletion, so that it never points to a function that is gone.
            if (f == workList->Function)
                workList->Function = nullptr;
            workList->Primitive.reset();
            workList->Derivative.reset();
            workList->List->Delete(i);
        }
    }
}
