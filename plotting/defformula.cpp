/*
 * Lets the user enter or change one function formula with its parameters, and supplies the
 * parameter grid and some helpers for such dialogs. FormActivate loads the function's settings
 * into the controls, and prepare fits the form to the parameter panel. Edits from the keypad, the
 * paste list, the function list or a restart end in Formule1correct, which parses the formula
 * again, carries parameter values across the parse through KnownParameters and sets the editor's
 * Correct flag. The grid stores no values: its callbacks reach the parameters of the function now
 * in the editor. FormCloseQuery checks the input, writes the remaining settings into that function
 * and compiles it if there are axes.
 */
#include "plotting/defformula.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/editnode.h"
#include "formula/formule.h"
#include "formula/formuleedit.h"
#include "formula/funtab.h"
#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"
#include "plotting/functielijst.h"
#include "plotting/selection.h"
#include "plotting/tableinput.h"

// ---------------------------------------------------------------------------------
// The parameter grid

TParameterGrid::TParameterGrid(QWidget* parent) : TDrawGrid(parent)
{
    SetColCount(3);
    // One header row and one body row; SetParameterRows keeps the same minimum, so an empty grid
    // still shows a blank line.
    SetRowCount(2);
    SetFixedCols(0);
    SetFixedRows(1);
    DefaultRowHeight = 22;
    SetRowHeight(0, 22);
    SetRowHeight(1, 22);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SetMode(false);
}

// Switches between four slider columns and three family columns and divides the width again.
// Integer division rounds down: a viewport of 325 leaves 300 to share, which gives 100 + 3 x 66 in
// slider mode and 3 x 100 in family mode.
void TParameterGrid::SetMode(bool sliderMode)
{
    SliderMode = sliderMode;
    // The floor of 60 keeps the column widths positive while the viewport is still very narrow,
    // for instance before the first layout.
    const int w = std::max(viewport()->width(), 60);
    if (sliderMode) {
        SetColCount(4);
        SetColWidth(0, (w - 25) / 3);
        for (int c = 1; c < 4; ++c)
            SetColWidth(c, (w - 25) * 2 / 9);
    } else {
        SetColCount(3);
        for (int c = 0; c < 3; ++c)
            SetColWidth(c, (w - 25) / 3);
    }
    viewport()->update();
}

// Row 0 is the header, so count parameters need count + 1 rows, with a minimum of 2: 0 or 1
// parameter gives 2 rows, 3 give 4. The repaint happens even when the number of rows stays the
// same, because the names or values may have changed.
void TParameterGrid::SetParameterRows(int count)
{
    const int rows = std::max(2, count + 1);
    if (rows != RowCount())
        SetRowCount(rows);
    viewport()->update();
}

// The column widths follow from the viewport width, so the current mode is applied again after
// each resize.
void TParameterGrid::resizeEvent(QResizeEvent* e)
{
    TDrawGrid::resizeEvent(e);
    SetMode(SliderMode);
}

// Column 3 exists in slider mode only; the range check matches the lengths of the two arrays, and
// any column outside them gives an empty text.
QString TParameterGrid::HeaderText(int col, bool sliderMode)
{
    static const char* const slider[4] = {"Parameter", "Van", "Tot", "Begin"};
    static const char* const family[3] = {"Parameter", "Waarde", "Stap"};
    if (col < 0 || col >= (sliderMode ? 4 : 3))
        return QString();
    return QString::fromLatin1(sliderMode ? slider[col] : family[col]);
}

// Text for painting. The slider's begin value and the family value go through FixedText here,
// whereas EditText uses FormatValue for them. Keep the two apart: the editor's text is written
// back by SetValue, so a text shortened for display would replace the stored value.
QString TParameterGrid::CellText(const tparam& p, int col, bool sliderMode)
{
    if (sliderMode) {
        switch (col) {
        case 1: return FormatValue(DigitCount, p.SliderFrom);
        case 2: return FormatValue(DigitCount, p.SliderTo);
        case 3: return FixedText(p.SliderBegin, 2);
        default: return QString();
        }
    }
    switch (col) {
    case 1: return FixedText(p.FamilyValue, 2);
    case 2: return FormatValue(DigitCount, p.FamilyStep);
    default: return QString();
    }
}

// Text the cell editor starts with, formatted with DigitCount for every value column. Column 0
// holds the name and gives an empty text.
QString TParameterGrid::EditText(const tparam& p, int col, bool sliderMode)
{
    if (sliderMode) {
        switch (col) {
        case 1: return FormatValue(DigitCount, p.SliderFrom);
        case 2: return FormatValue(DigitCount, p.SliderTo);
        case 3: return FormatValue(DigitCount, p.SliderBegin);
        default: return QString();
        }
    }
    switch (col) {
    case 1: return FormatValue(DigitCount, p.FamilyValue);
    case 2: return FormatValue(DigitCount, p.FamilyStep);
    default: return QString();
    }
}

// Writes one typed cell into the parameter. Text that can't be converted leaves the old value in
// place and its message is dropped. Column 0 is ignored in both modes. The order of the slider
// limits isn't checked here, since the user fills them in one at a time; FormCloseQuery does that
// on OK.
void TParameterGrid::SetValue(tparam& p, int col, bool sliderMode, const QString& text)
{
    Extended v = 0;
    QString message;
    if (!TextToValue(text.trimmed(), v, message))
        return;
    if (sliderMode) {
        if (col == 1)
            p.SliderFrom = v;
        else if (col == 2)
            p.SliderTo = v;
        else if (col == 3)
            p.SliderBegin = v;
    } else if (col == 1) {
        p.FamilyValue = v;
    } else if (col >= 2) {
        p.FamilyStep = v;
    }
}

// Allows editing only in a value column of a row that has a parameter. With 2 parameters these are
// rows 1 and 2; with none, the blank row 1 fails the test 0 < 0. An unset Count callback counts as
// no parameters.
bool TParameterGrid::SelectCell(int col, int row)
{
    const int n = Count ? Count() : 0;
    SetEditing(col > 0 && row >= 1 && row - 1 < n);
    return TDrawGrid::SelectCell(col, row);
}

// Grid row r belongs to parameter r - 1. The At callback must therefore accept an index outside
// the list, such as -1 for the header, and return null for it.
QString TParameterGrid::GetEditText(int col, int row)
{
    const tparam* p = At ? At(row - 1) : nullptr;
    return p ? EditText(*p, col, SliderMode) : QString();
}

// Changes the parameter in the edited function directly. KnownParameters still has the old value
// until Formule1correct runs next and copies the new one before it parses.
void TParameterGrid::SetEditText(int col, int row, const QString& text)
{
    if (tparam* p = At ? At(row - 1) : nullptr)
        SetValue(*p, col, SliderMode, text);
}

void TParameterGrid::DrawCell(int col, int row, const QRect& rect, int state, QPainter& p)
{
    if (state & gdFixed) {
        p.setPen(Qt::black);
        p.drawText(rect, Qt::AlignCenter, HeaderText(col, SliderMode));
        return;
    }
    // The background is filled before the row test, so the blank row of a grid without parameters
    // is white as well.
    p.fillRect(rect, Qt::white);
    p.setPen(isEnabled() ? QColor(Qt::black) : QColor(Qt::gray));
    const int n = Count ? Count() : 0;
    // Body row 1 shows parameter 0, so with n parameters the rows from n + 1 on stay empty.
    if (row - 1 >= n)
        return;
    if (col == 0) {
        p.drawText(rect.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, NameAt ? NameAt(row - 1) : QString());
        return;
    }
    if (const tparam* prm = At ? At(row - 1) : nullptr)
        p.drawText(rect.adjusted(0, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter, CellText(*prm, col, SliderMode));
}

// ---------------------------------------------------------------------------------
// Shared helpers

TParameterPanel BuildParameterPanel(QWidget* panel, int modeGap, int bottomMargin)
{
    // The widgets get the panel as their Qt parent and are destroyed with it; the returned struct
    // only carries pointers to them.
    TParameterPanel p;
    p.CountLabel = new QLabel(QStringLiteral("Aantal grafieken"), panel);
    p.Count = new QSpinBox(panel);
    p.Count->setRange(0, tfunctie::MaxGraphCount);
    p.Count->setValue(1);
    p.ColourEach = new QCheckBox(QStringLiteral("Kleur elk apart"), panel);
    p.Family = new QRadioButton(QStringLiteral("Familieparameter"), panel);
    p.Slider = new QRadioButton(QStringLiteral("Schuifparameter"), panel);
    p.Caption = new QLabel(QStringLiteral("    Parameters"), panel);
    // A label doesn't paint its own background by default, so without this the dark blue of the
    // palette would not show behind the white text.
    p.Caption->setAutoFillBackground(true);
    QPalette caption = p.Caption->palette();
    caption.setColor(QPalette::Window, QColor(0, 0, 128));
    caption.setColor(QPalette::WindowText, Qt::white);
    p.Caption->setPalette(caption);
    p.Caption->setFixedHeight(20);
    p.Grid = new TParameterGrid(panel);

    auto* left = new QVBoxLayout;
    auto* count = new QHBoxLayout;
    count->addWidget(p.CountLabel);
    count->addWidget(p.Count);
    count->addStretch(1);
    left->addLayout(count);
    left->addWidget(p.ColourEach);
    if (modeGap > 0)
        left->addSpacing(modeGap);
    left->addWidget(p.Family);
    left->addWidget(p.Slider);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    right->addWidget(p.Caption);
    right->addWidget(p.Grid, 1);
    // Creating the layout with the panel as parent installs it there, so the panel must not
    // already have a layout.
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 4, 0, bottomMargin);
    row->addLayout(left);
    row->addSpacing(10);
    row->addLayout(right, 1);
    return p;
}

// The text a new formula begins with. For a vertical name "y", yis 0 gives "y = ", yis 1 gives "
// = y" and other values give nothing, which leaves the whole equation to the user. A bare
// expression starts empty whatever the profile says.
QString FormulaStartText(const QString& vertName, bool bareExpression)
{
    if (bareExpression)
        return QString();
    switch (DialogProfile().yis) {
    case 0: return vertName + QStringLiteral(" = ");
    case 1: return QStringLiteral("  = ") + vertName;
    default: return QString();
    }
}

// Removes the old cursor positions from the tree and puts the cursor at the root itself. With yis
// 1 the start text is "  = y" and the expression belongs to the left of the equals sign, so the
// cursor goes to the front; otherwise it goes behind the text.
void PlaceStartCursor(Tformule& editor)
{
    if (teditnode* root = editor.GetRoot()) {
        EditTree::ClearCursorPaths(root);
        root->CursorChild = nullptr;
        root->CursorAtFront = DialogProfile().yis == 1;
    }
    editor.update();
}

QString WrongSliderMessage(const QString& name)
{
    return QStringLiteral("Parameter \"") + name + QStringLiteral("\" verkeerde startwaarden");
}

namespace {

// Drops every space, so a name made up of spaces alone becomes empty and FormCloseQuery refuses
// it.
QString CompactUpper(const QString& s)
{
    QString r = s.toUpper();
    r.remove(QLatin1Char(' '));
    return r;
}

// False only for a function that has parameters and isn't in slider mode, which means a family of
// graphs. The Parameters pointer may be null, which counts as having none.
bool NoParametersOrSlider(const tfunctie& f)
{
    return !f.Parameters || f.Parameters->IsEmpty() || f.SliderMode;
}

const std::vector<TKeyDef>& DefineKeys()
{
    using C = QString;
    // Built once, on the first call. The constructor finds some keys by their name here
    // (SpeedButton1, 2, 6, 10 and 27), so renaming an entry also means changing that lookup.
    static const std::vector<TKeyDef> keys = {
        {"SpeedButton22", C("7"), 0, 0, 0}, {"SpeedButton25", C("8"), 0, 0, 1}, {"SpeedButton26", C("9"), 0, 0, 2},
        {"SpeedButton24", C("+"), 101, 0, 3},
        {"SpeedButton42", C("4"), 0, 1, 0}, {"SpeedButton44", C("5"), 0, 1, 1}, {"SpeedButton43", C("6"), 0, 1, 2},
        {"SpeedButton39", C("\u2212"), 102, 1, 3},
        {"SpeedButton31", C("1"), 0, 2, 0}, {"SpeedButton35", C("2"), 0, 2, 1}, {"SpeedButton36", C("3"), 0, 2, 2},
        {"SpeedButton40", C("\u00D7"), 103, 2, 3},
        {"SpeedButton38", C("0"), 0, 3, 0}, {"SpeedButton27", C(","), 0, 3, 1}, {"SpeedButton11", C("\u03C0"), 8, 3, 2},
        {"SpeedButton20", C("/"), 106, 3, 3},
        {"SpeedButton21", C(), 1, 0, 5}, {"SpeedButton17", C(), 2, 0, 6}, {"SpeedButton5", C(), 12, 0, 7},
        {"SpeedButton29", C(), 4, 1, 5}, {"SpeedButton13", C(), 3, 1, 6}, {"SpeedButton4", C(), 5, 1, 7},
        {"SpeedButton23", C(), 6, 2, 5}, {"SpeedButton12", C(), 14, 2, 6},
        {"SpeedButton9", C("sin"), 0, 0, 9}, {"SpeedButton8", C("cos"), 0, 0, 10}, {"SpeedButton7", C("tan"), 0, 0, 11},
        {"SpeedButton3", C("ln"), 0, 1, 9}, {"SpeedButton28", C("e"), 0, 1, 10},
        {"SpeedButton2", C("x"), 0, 2, 9}, {"SpeedButton6", C("y"), 0, 2, 10}, {"SpeedButton10", C("="), 0, 2, 11},
        {"SpeedButton1", C(), 10, 0, 13, C("Formule wissen")},
    };
    return keys;
}

} // namespace

// ---------------------------------------------------------------------------------
// Tdefform3

Tdefform3::Tdefform3(QWidget* parent) : TDefinitionDialog(parent)
{
    EquationRequired = DialogProfile().yverplicht;
    // A single shot with a short delay: FormActivate starts it when an axis name is missing, so
    // that the question for names opens from the event loop and not in the middle of the
    // activation.
    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    // Name and paste list.
    Label4 = new QLabel(QStringLiteral("Naam functie"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setMaxLength(tfunctie::MaxNameLength);
    Edit1->setFixedWidth(110);
    Label4->setBuddy(Edit1);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setMinimumWidth(150);
    // The paste list and its button, like the function list button, stay hidden until
    // prepareformulier has found out whether there is something to offer.
    ComboBox1->setVisible(false);
    Button2 = new QToolButton(this);
    Button2->setToolTip(QStringLiteral("Plakken"));
    Button2->setText(QStringLiteral("Plakken"));
    Button2->setVisible(false);
    Button1 = new QPushButton(QStringLiteral("Lijst"), this);
    Button1->setVisible(false);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(Label4);
    nameRow->addWidget(Edit1);
    nameRow->addStretch(1);
    nameRow->addWidget(ComboBox1);
    nameRow->addWidget(Button2);
    nameRow->addWidget(Button1);

    // The formula.
    FormulaPanel = new QWidget(this);
    FormulaPanel->setAutoFillBackground(true);
    QPalette white = FormulaPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    FormulaPanel->setPalette(white);
    FormulaPanel->setMinimumHeight(72);
    Label2 = new QLabel(QStringLiteral("Voorschrift "), FormulaPanel);
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPixelSize(15);
    Label2->setFont(labelFont);
    Formule1 = new Tformule(FormulaPanel);
    QFont formulaFont(QStringLiteral("Arial"));
    formulaFont.setPixelSize(17);
    Formule1->setFont(formulaFont);
    Formule1->Oncorrect = [this](Tformule& e) { Formule1correct(e); };
    // Both a change of the formula's size and a repaint put the editor back in line with its
    // label.
    Formule1->onchangemeasures = [this](Tformule&) { Formule1Paint(); };
    Formule1->OnPaint = [this](Tformule&) { Formule1Paint(); };

    // The keypad.
    Keypad = new TKeypad(this);
    Keypad->Target = Formule1;
    Keypad->AddKeys(DefineKeys());
    // The decimal key shows the program's separator, as the exercise keypads do.
    if (TKeyButton* point = Keypad->Key(QStringLiteral("SpeedButton27")))
        Keypad->SetCaption(*point, QString(DecimalSeparator()));
    // Kept for the later changes of caption and visibility, which use these pointers without a
    // null test; the names must therefore exist in DefineKeys.
    SpeedButton1 = Keypad->Key(QStringLiteral("SpeedButton1"));
    SpeedButton2 = Keypad->Key(QStringLiteral("SpeedButton2"));
    SpeedButton6 = Keypad->Key(QStringLiteral("SpeedButton6"));
    SpeedButton10 = Keypad->Key(QStringLiteral("SpeedButton10"));
    // Runs after the keypad has handled the key. The clear key is recognised by its address, and
    // after any key the formula is parsed again.
    Keypad->AfterPress = [this](TKeyButton& key) {
        if (&key == SpeedButton1)
            SpeedButton1Click();
        Formule1correct(*Formule1);
    };
    auto* keypadRow = new QHBoxLayout;
    keypadRow->addWidget(Keypad);
    keypadRow->addStretch(1);

    // The parameter panel.
    Panel2 = new QWidget(this);
    const TParameterPanel parameters = BuildParameterPanel(Panel2, 6, 4);
    Label3 = parameters.CountLabel;
    SpinEdit1 = parameters.Count;
    Label3->setBuddy(SpinEdit1);
    CheckBox2 = parameters.ColourEach;
    RadioButton1 = parameters.Family;
    RadioButton2 = parameters.Slider;
    Panel4 = parameters.Caption;
    DrawGrid1 = parameters.Grid;
    // The three callbacks ask for the edited function at each call, because SetFunction puts
    // another one in the editor while the dialog is open.
    DrawGrid1->Count = [this] { return EditedFunction().ParameterCount(); };
    DrawGrid1->NameAt = [this](int i) {
        const tfunctie& f = EditedFunction();
        return i >= 0 && i < f.ParameterCount() ? f.Parameters->Name(i) : QString();
    };
    // The bounds test is what makes the header row safe to ask for: row 0 arrives as index -1 and
    // gets null.
    DrawGrid1->At = [this](int i) -> tparam* {
        tfunctie& f = EditedFunction();
        return i >= 0 && i < f.ParameterCount() ? &f.Parameters->Param(i) : nullptr;
    };
    // The panel takes exactly the height by which the tall form exceeds the short one, so opening
    // it leaves the formula and keypad their space.
    Panel2->setFixedHeight(HeightWithParameters - HeightWithoutParameters);

    // The buttons.
    Panel1 = new QWidget(this);
    parameterbutton = new QToolButton(Panel1);
    parameterbutton->setText(QStringLiteral("Parameters"));
    parameterbutton->setCheckable(true);
    BitBtn5 = new QPushButton(QStringLiteral("Grafiek van...tot..."), Panel1);
    HelpBtn = new QPushButton(QStringLiteral("Help"), Panel1);
    BitBtn1 = new QPushButton(QStringLiteral("Annuleren"), Panel1);
    OKbtn = new QPushButton(QStringLiteral("OK"), Panel1);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(parameterbutton);
    buttons->addWidget(BitBtn5);
    buttons->addStretch(1);
    buttons->addWidget(HelpBtn);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(OKbtn);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    column->addLayout(nameRow);
    column->addWidget(FormulaPanel, 1);
    column->addLayout(keypadRow);
    column->addWidget(Panel2);
    // Stays hidden unless SetPrimitiveMode shows it.
    CheckBox1 = new QCheckBox(QStringLiteral("Constante aanpassen"), this);
    CheckBox1->hide();
    column->addWidget(CheckBox1);
    column->addWidget(Panel1);

    connect(parameterbutton, &QToolButton::clicked, this, [this] { parameterbuttonClick(); });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { CheckBox3Click(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { CheckBox3Click(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { BitBtn5Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QToolButton::clicked, this, [this] { Button2Click(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { helpgeven(); });
    WireOkCancel(OKbtn, BitBtn1);

    // FormCreate.
    QFont keyFont(QStringLiteral("Arial"));
    keyFont.setPixelSize(13);
    keyFont.setBold(true);
    Formule1->setFont(keyFont);
    setWindowTitle(CaptionPrefix + QStringLiteral("Nieuw voorschrift"));
    Label4->setText(QStringLiteral("Naam functie"));
    Label2->setText(QStringLiteral("Voorschrift "));
    Label2->adjustSize();
    Panel2->setVisible(false);
    resize(620, HeightWithoutParameters);
}

Tdefform3::~Tdefform3() = default;

// Don't hold this reference across a call that replaces the function, such as StartOver or a
// choice from the list; ask again afterwards.
tfunctie& Tdefform3::EditedFunction() const { return Formule1->EditedFunction(); }

bool Tdefform3::SliderModeChosen() const { return RadioButton2->isChecked(); }

// Sets both buttons, also to neither, which is the state of a function without parameters. Qt
// doesn't let the checked button of an exclusive group be unchecked, so exclusivity is switched
// off during the change.
void Tdefform3::SetRadioButtons(bool slider, bool family)
{
    RadioButton1->setAutoExclusive(false);
    RadioButton2->setAutoExclusive(false);
    RadioButton1->setChecked(family);
    RadioButton2->setChecked(slider);
    RadioButton1->setAutoExclusive(true);
    RadioButton2->setAutoExclusive(true);
}

// Brings the panel, the form height and the button in line with ParametersAllowed and
// ParametersExpanded. It reads these flags, so set them before calling it.
void Tdefform3::prepare()
{
    // The short form has no room for the parameter panel: shown there, it squeezed
    // the keypad and hid half of the mode buttons. It comes with the tall form.
    const bool expanded = ParametersAllowed && ParametersExpanded;
    Panel2->setVisible(expanded);
    setFixedHeight(expanded ? HeightWithParameters : HeightWithoutParameters);
    // setChecked doesn't emit clicked, so this doesn't lead back into parameterbuttonClick.
    parameterbutton->setChecked(expanded);
    Formule1->setKanchange(true);
}

// Reduces the dialog to a single expression that may be left empty, without name, equation or
// parameters. Hiding Edit1 does more than change the look: prepareformulier and FormCloseQuery
// test whether it is hidden to decide if a name applies. A null image leaves the label as it was.
void Tdefform3::SetDerivativeMode(const QImage& leftSide)
{
    DerivativeMode = true;
    AllowEmpty = true;
    BareExpression = true;
    EquationAllowed = false;
    EquationRequired = false;
    ParametersAllowed = false;
    Label4->setText(QStringLiteral("Afgeleide"));
    Label4->hide();
    Edit1->hide();
    parameterbutton->hide();
    if (!leftSide.isNull())
        Label2->setPixmap(QPixmap::fromImage(leftSide));
    Label2->adjustSize();
    setWindowTitle(QStringLiteral("Afgeleide"));
}

// Builds on the derivative mode and then replaces its texts, so the call must come first.
// DerivativeMode stays true as well, which is why FormActivate tests PrimitiveMode before it.
void Tdefform3::SetPrimitiveMode(const QString& label, bool adjustConstant)
{
    SetDerivativeMode(QImage());
    PrimitiveMode = true;
    Label4->setText(QStringLiteral("Primitieve"));
    Label2->setText(label);
    Label2->adjustSize();
    CheckBox1->setChecked(adjustConstant);
    CheckBox1->show();
    setWindowTitle(QStringLiteral("Primitieve"));
}

void Tdefform3::FormActivate()
{
    tfunctie& f = EditedFunction();
    if (PrimitiveMode)
        setWindowTitle(QStringLiteral("Primitieve"));
    else if (DerivativeMode)
        setWindowTitle(QStringLiteral("Afgeleide"));
    else
        setWindowTitle(CaptionPrefix + (IsNew ? QStringLiteral("Nieuw voorschrift") : QStringLiteral("Wijzig voorschrift")));
    // Must be known before prepareformulier, which leaves the function with this name out of its
    // paste list. FormCloseQuery also uses it to accept a name that hasn't changed.
    NameAtOpen = IsNew ? QString() : f.Name;
    prepareformulier();
    if (Panel2->isVisible() && y() > 35)
        move(x(), 35);
    PlaceStartCursor(*Formule1);
    CheckBox2->setChecked(!f.OneColour);
    if (Axes)
        Keypad->SetCaption(*SpeedButton2, Axes->HorzName);
    // Filled from the function's own parameters before the first Formule1correct below. With an
    // empty list that method would treat the names as new and take values from the caller or the
    // document instead of the ones stored in this function.
    KnownParameters.Clear();
    SpinEdit1->setValue(f.GraphCount);
    // Three outcomes: slider mode, or a caller that only allows sliders, checks the slider button;
    // a function with parameters outside slider mode checks the family button; a function without
    // parameters checks neither.
    SetRadioButtons(f.SliderMode || SliderParametersOnly, !f.SliderMode && !SliderParametersOnly && f.ParameterCount() > 0);
    if (SliderParametersOnly) {
        RadioButton1->setEnabled(false);
        RadioButton2->setEnabled(false);
    }
    if (f.Parameters) {
        DrawGrid1->SetParameterRows(f.ParameterCount());
        for (int i = 0; i < f.ParameterCount(); ++i)
            KnownParameters.Add(f.Parameters->Name(i), f.Parameters->Param(i));
    }
    // Setting the buttons from code doesn't emit clicked, so the controls that depend on the mode
    // are updated by hand.
    CheckBox3Click();
    Formule1correct(*Formule1);
    Formule1->update();
    Formule1->setFocus();
    if (Axes && (Axes->HorzName.isEmpty() || Axes->VertName.isEmpty()))
        Timer1->start();
}

// Fits the lists, the key captions and the visible controls to the profile and the axes. It runs
// on activation and again after Timer1Timer has obtained new axis names, so it must be repeatable;
// the list is cleared for that reason.
void Tdefform3::prepareformulier()
{
    const tinstelobject& profile = DialogProfile();
    if (Axes) {
        CheckBox2->setChecked(!EditedFunction().OneColour);
        ComboBox1->clear();
        Keypad->SetCaption(*SpeedButton2, Axes->HorzName);
        bool listShown = false;
        // isHidden rather than isVisible: a child that wasn't hidden explicitly still counts as
        // not visible until the dialog itself is on screen.
        if (profile.eigenformules && !Edit1->isHidden() && Document) {
            for (int i = 0; i < Document->Count(); ++i) {
                const tfunctie* f = Document->Function(i);
                if (!f || !NoParametersOrSlider(*f))
                    continue;
                listShown = true;
                // The function being edited isn't offered for use inside its own formula.
                if (f->Name != NameAtOpen)
                    ComboBox1->addItem(QStringLiteral(" [") + f->Name + QStringLiteral("]"));
            }
        }
        // These items carry the address of their table entry as item data, while the document's
        // functions carry none. Button2Click tells the two kinds apart by that.
        if (profile.specialefuncties) {
            listShown = true;
            TNameTable& names = FunctionNameTable();
            for (int i = 0; i < names.Count(); ++i) {
                const TFunDesc* e = names.Entry(i);
                if (!e->Template2.isEmpty())
                    ComboBox1->addItem(e->Template2, QVariant::fromValue<quintptr>(quintptr(e)));
            }
        }
        // Sorting moves the items, but each keeps its own data, so Button2Click doesn't depend on
        // the order in which they were added.
        ComboBox1->model()->sort(0);
        if (AnalysisMode) {
            ComboBox1->hide();
            Edit1->hide();
            Label4->hide();
            bool offer = false;
            // Looks in the source list for one function that isn't a table and isn't a family; the
            // first match is enough to show the button. The paste list is switched off in this
            // mode.
            if (const tfunctielijst* source = WorkingDocument ? WorkingDocument->Source : nullptr)
                for (int i = 0; i < source->Count() && !offer; ++i)
                    if (const tfunctie* f = source->Function(i))
                        offer = !IsTableFunction(*f) && NoParametersOrSlider(*f);
            Button1->setVisible(offer);
            listShown = false;
        }
        ComboBox1->setVisible(listShown);
        Button2->setVisible(listShown);
        if (listShown && ComboBox1->count() > 0)
            ComboBox1->setCurrentIndex(0);
        Keypad->SetCaption(*SpeedButton6, Axes->VertName);
        // The keys for the vertical name and the equals sign are needed only with yis 2, where the
        // start text is empty and the user may type the equation.
        SpeedButton6->setVisible(profile.yis == 2);
        SpeedButton10->setVisible(profile.yis == 2);
        Label4->setVisible(!Edit1->isHidden());
        if (profile.parameter == 0) {
            parameterbutton->setChecked(false);
            parameterbutton->hide();
        }
    }
    if (!profile.left_to_right) {
        ComboBox1->hide();
        Button2->hide();
    }
}

// The number of graphs can be set only outside slider mode. The grid needs at least one parameter
// and a correct formula, since the parameter list comes from the parsed formula.
void Tdefform3::updatepanel()
{
    if (!ParametersAllowed) {
        DrawGrid1->setEnabled(false);
        parameterbutton->setChecked(false);
    } else {
        SpinEdit1->setEnabled(!SliderModeChosen());
        DrawGrid1->setEnabled(EditedFunction().ParameterCount() > 0 && Formule1->Correct);
    }
    DrawGrid1->viewport()->update();
}

// Handles both mode buttons and is also called from FormActivate. The number of graphs and the
// separate colours apply to a family, so choosing the slider disables them.
void Tdefform3::CheckBox3Click()
{
    const bool slider = SliderModeChosen();
    Label3->setEnabled(!slider);
    SpinEdit1->setEnabled(!slider);
    CheckBox2->setEnabled(!slider);
    updatepanel();
    DrawGrid1->SetMode(slider);
    // When the button and the flags disagree, parameterbuttonClick makes the flags follow the
    // button. For example, a checked button with ParametersExpanded false sets both flags and
    // opens the panel.
    if (slider && parameterbutton->isChecked() != (ParametersAllowed && ParametersExpanded))
        parameterbuttonClick();
    Panel4->setText(slider ? QStringLiteral("  Schuifparameter") : QStringLiteral("  Parameter"));
}

// The button drives both flags. The formula must be parsed again afterwards, because
// ParametersAllowed is passed to the parser and can change whether the same text is correct.
void Tdefform3::parameterbuttonClick()
{
    ParametersAllowed = parameterbutton->isChecked();
    ParametersExpanded = parameterbutton->isChecked();
    if (parameterbutton->isChecked()) {
        // Moves the form up before it grows, with a third of the spare height above it. The lower
        // limit of 0 keeps its top on the screen when the form is taller than the available
        // height; 768 serves when no screen is known.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int screenHeight = screen ? screen->availableGeometry().height() : 768;
        move(x(), std::max(0, (screenHeight - HeightWithParameters) / 3));
    }
    prepare();
    Formule1correct(*Formule1);
    Formule1->update();
}

void Tdefform3::Button2Click()
{
    const int i = ComboBox1->currentIndex();
    if (i < 0)
        return;
    // An item without data yields 0 here, and then the item's own text is inserted, such as " [f]"
    // for a function f of the document.
    const quintptr entry = ComboBox1->itemData(i).value<quintptr>();
    QString text = ComboBox1->itemText(i);
    if (entry) {
        // Only entries that are still in the table are read.
        TNameTable& names = FunctionNameTable();
        for (int k = 0; k < names.Count(); ++k)
            if (quintptr(names.Entry(k)) == entry)
                text = names.Entry(k)->Template2;
    }
    Formule1->InsertText(text);
    Formule1correct(*Formule1);
    Formule1->setFocus();
}

// Lets the user pick a function without parameters and puts a copy of it in the editor. The
// unsuitable functions are deleted from a copy of the list, so the source stays intact.
void Tdefform3::Button1Click()
{
    if (!WorkingDocument || !WorkingDocument->Source)
        return;
    std::unique_ptr<tfunctielijst> copy = tfunctielijst::CreateCopy(*WorkingDocument->Source);
    // Runs backwards, so that a deletion doesn't shift the functions still to be tested.
    for (int i = copy->Count() - 1; i >= 0; --i) {
        const tfunctie* f = copy->Function(i);
        if (!f || f->ParameterCount() > 0 || IsTableFunction(*f))
            copy->Delete(i);
    }
    // The button is also offered for slider functions, but functions with parameters are removed
    // above, so the copy can end up empty.
    if (copy->Count() == 0) {
        ShowMessageDialog(DefineMessage::NoFunctions, QString(), mtInformation, {mbOK});
        return;
    }
    Tselectieform select(this);
    // The selection form gets a plain pointer to the copy, which must outlive it; the declaration
    // order takes care of that.
    select.Document = copy.get();
    select.Button2->hide();
    select.Button3->hide();
    select.setWindowTitle(CaptionPrefix + QStringLiteral("Kies een functie"));
    select.BitBtn2->setText(QStringLiteral("Kiezen"));
    select.maakdrawgrid();
    if (select.ShowModal() == mrOk) {
        const int row = select.DrawGrid1->Row();
        if (row >= 0 && row < copy->Count() && copy->Function(row)) {
            Formule1->SetFunction(tfunctie::CreateCopy(*copy->Function(row)));
            Formule1correct(*Formule1);
        }
    }
}

void Tdefform3::SpeedButton1Click()
{
    // The keypad has sent the clear command; the formula starts over.
    StartOver();
}

// Replaces the function with the start text for the current vertical name. KnownParameters isn't
// cleared, so a parameter that the user types again later gets its earlier value back.
void Tdefform3::StartOver()
{
    Formule1->SetFunction(tfunctie::CreateFromText(FormulaStartText(Axes ? Axes->VertName : QString(), BareExpression)));
    PlaceStartCursor(*Formule1);
    Formule1correct(*Formule1);
}

// Parses the editor's formula and sets its Correct flag. For the main editor it first saves the
// parameter values in KnownParameters and restores them by name after a successful parse. If a is
// 3 and the formula is extended, 3 is saved, the parse may build a new list, and a is set to 3
// again. A name that disappears while typing keeps its saved value. Another editor is only parsed
// and flagged.
void Tdefform3::Formule1correct(Tformule& editor)
{
    tfunctie& f = editor.EditedFunction();
    const bool main = &editor == Formule1;
    if (main && f.Parameters) {
        for (int i = 0; i < f.Parameters->Count(); ++i) {
            const QString& name = f.Parameters->Name(i);
            const tparam& own = f.Parameters->Param(i);
            if (tparam* known = KnownParameters.Find(name)) {
                *known = own;
                continue;
            }
            // Starting value for a name not seen before. The caller's list comes first, and when
            // it is present the document isn't consulted, even if the list lacks the name; without
            // either source the parameter keeps its own value.
            if (CallerParameters) {
                const tparam* offered = CallerParameters->Find(name);
                KnownParameters.Add(name, offered ? *offered : own);
            } else if (Document) {
                std::unique_ptr<tparam> found = Document->FindParameter(name);
                KnownParameters.Add(name, found ? *found : own);
            } else {
                KnownParameters.Add(name, own);
            }
        }
    }
    const QString horz = Axes ? Axes->HorzName : QString();
    const QString third = Axes ? Axes->ThirdName : QString();
    const QString fourth = Axes ? Axes->FourthName : QString();
    const QString vert = Axes ? Axes->VertName : QString();
    const bool ok = ParseFormula(f, horz, third, fourth, vert, ParametersAllowed, EquationRequired, EquationAllowed,
        AllowEmpty);
    if (ok) {
        // Runs only after a successful parse; after a failed one the saved values wait in
        // KnownParameters for the next correct formula.
        if (ParametersAllowed && main && f.Parameters)
            for (int i = 0; i < f.Parameters->Count(); ++i)
                if (const tparam* known = KnownParameters.Find(f.Parameters->Name(i)))
                    f.Parameters->Param(i) = *known;
        if (main) {
            DrawGrid1->setEnabled(ParametersAllowed && f.ParameterCount() > 0);
            DrawGrid1->SetParameterRows(f.ParameterCount());
        }
        editor.Correct = true;
    } else {
        editor.Correct = false;
        if (main) {
            DrawGrid1->setEnabled(false);
            DrawGrid1->viewport()->update();
        }
    }
}

// Centres the formula vertically on its label, at least 5 pixels from the top. With the label at
// 20 and 30 high the centre is 35: a formula 40 high starts at 15, and one 80 high would start at
// -5 and is put at 5.
void Tdefform3::Formule1Paint()
{
    const int centre = Label2->y() + Label2->height() / 2;
    const int top = std::max(5, centre - Formule1->GetFormulaHeight() / 2);
    const int left = Label2->x() + Label2->width() + 10;
    // This also runs from the editor's paint callback. Moving only when the position differs stops
    // a move from causing a repaint that moves it again.
    if (Formule1->pos() != QPoint(left, top))
        Formule1->move(left, top);
}

void Tdefform3::resizeEvent(QResizeEvent* e)
{
    TDefinitionDialog::resizeEvent(e);
    // The label must be placed first, because Formule1Paint derives the formula's position from
    // it.
    Label2->move(8, std::max(0, (FormulaPanel->height() - Label2->height()) / 2));
    Formule1Paint();
}

// Edits the range of the graph on copies, so cancelling changes nothing. The axes come from the
// document if it has them, else from the dialog, else they are new. After OK only the function is
// taken over; the copied axes are dropped.
void Tdefform3::BitBtn5Click()
{
    const t_assen* source = Document && Document->Axes ? Document->Axes.get() : Axes.get();
    std::unique_ptr<t_assen> axes = source ? t_assen::CreateCopy(*source) : t_assen::Create();
    std::unique_ptr<tfunctie> copy = tfunctie::CreateCopy(EditedFunction());
    // The dialog receives plain pointers, so both copies are declared before it and live longer.
    Toptiekortform domain(this);
    domain.Axes = axes.get();
    domain.Function = copy.get();
    if (domain.ShowModal() == mrOk) {
        Formule1->SetFunction(tfunctie::CreateCopy(*copy));
        Formule1correct(*Formule1);
    }
}

// Asks for the missing axis names. After OK the names go to the dialog's axes and the document's,
// and the formula starts over, since its start text and the keys contain the names. After
// cancelling, the whole dialog closes if the horizontal name is still empty; a missing vertical
// name alone doesn't close it.
void Tdefform3::Timer1Timer()
{
    Timer1->stop();
    if (!Axes)
        return;
    std::unique_ptr<t_assen> copy = t_assen::CreateCopy(*Axes);
    TasnaamForm names(this);
    names.Axes = copy.get();
    if (names.ShowModal() == mrOk) {
        Axes = t_assen::CreateCopy(*copy);
        if (Document && Document->Axes)
            Document->Axes->AssignNames(*Axes);
        prepareformulier();
        StartOver();
    } else if (Axes->HorzName.isEmpty()) {
        done(mrCancel);
    }
}

void Tdefform3::helpgeven() { ShowHelpTopic(HelpContext); }

// Decides whether the dialog may close with OK. It parses first, so that Correct belongs to the
// formula as it now stands, then checks the name, the formula and the slider limits in that order.
// Slider mode, name and number of graphs are stored only after these checks have passed.
bool Tdefform3::FormCloseQuery()
{
    Formule1correct(*Formule1);
    tfunctie& f = EditedFunction();
    if (!Edit1->isHidden()) {
        const QString name = Edit1->text();
        if (CompactUpper(name).isEmpty())
            return Refuse(DefineMessage::NoName, Edit1);
        // Compared without regard to case, so changing "f" to "F" isn't tested against the names
        // in use, where the function might meet itself.
        if (name.toUpper() != NameAtOpen.toUpper() && Document && FormulaNameUsed(*Document, name, nullptr))
            return Refuse(NameExistsMessage(name), Edit1);
    }
    f.OneColour = !CheckBox2->isChecked();
    // An empty formula passes only where the caller allows it, as in the derivative and primitive
    // modes.
    if (!(Formule1->Correct || (AllowEmpty && Formule1->IsEmpty())))
        return Refuse(DefineMessage::NotCorrect, Formule1);
    // Slider limits matter only in slider mode. From must be strictly below to: 2 to 2 is refused,
    // as is 5 to 1.
    const bool slider = SliderModeChosen();
    if (slider && f.Parameters)
        for (int i = 0; i < f.Parameters->Count(); ++i)
            if (!(f.Parameters->Param(i).SliderFrom < f.Parameters->Param(i).SliderTo))
                return Refuse(WrongSliderMessage(f.Parameters->Name(i)), DrawGrid1);
    f.SliderMode = slider;
    if (!Edit1->isHidden())
        f.SetName(Edit1->text());
    // Clamped before compiling, so that the parameter slots hold the values kept.
    if (f.Parameters)
        for (int i = 0; i < f.Parameters->Count(); ++i) {
            tparam& p = f.Parameters->Param(i);
            // In family mode the limits haven't been checked, and std::clamp requires the lower
            // one not to exceed the upper one, so such a parameter is left alone. With limits 0
            // and 5, a begin value of 7 becomes 5.
            if (p.SliderFrom < p.SliderTo)
                p.SliderBegin = std::clamp(p.SliderBegin, p.SliderFrom, p.SliderTo);
        }
    if (Axes)
        CompileFunction(f, *Axes, EquationRequired);
    f.GraphCount = SpinEdit1->value();
    return true;
}

void Tdefform3::FormClosed(int)
{
    // A timer still pending would otherwise open the question for axis names after the dialog has
    // closed.
    Timer1->stop();
}
