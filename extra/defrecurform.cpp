/*
 * Edits the recurrence lines of a sequence document in a dialog with formula keypads, a line grid
 * with one overlay editor, and a parameter panel. The handlers work on WorkingDocument: a changed
 * line goes through parse(), which rebuilds the parsed lines with the help of two memories for
 * parameters and display records, and then through maakdrawgrid(), which fits the rows. The flags
 * preparing_ and editing_ keep signals raised by the code itself from being taken for user input.
 * prepareform() does nothing until a document is set. On OK the terms are computed and checked and
 * the working copy becomes CurrentSequenceDocument; any other result discards it.
 */
#include "extra/defrecurform.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/profile.h"
#include "plotting/filechooser.h"

namespace {

const QString Caption = QStringLiteral("Rijen");
const QString NoEquations = QStringLiteral("Geen correcte vergelijkingen. De berekeningen kunnen niet worden gedaan");
const QString DiscFilter = QStringLiteral("*.disc|*.disc");
const QString DiscExtension = QStringLiteral("disc");
// The same 0 as the digit keys have, so the letter key carries no formula command. Its caption "x"
// is replaced by the index letter at run time.
constexpr int LetterKeyTag = 0;

// The last two numbers of an entry are its row and column. Columns 4 and 8 stay unused, which sets
// the digits, the formula templates and the functions apart. Entries with an empty caption have a
// command instead.
const std::vector<TKeyDef>& TopKeys()
{
    using C = QString;
    using namespace FormulaCommand;
    static const std::vector<TKeyDef> keys = {
        {"Key7", C("7"), 0, 0, 0}, {"Key8", C("8"), 0, 0, 1}, {"Key9", C("9"), 0, 0, 2},
        {"KeyPlus", C("+"), Plus, 0, 3},
        {"Key4", C("4"), 0, 1, 0}, {"Key5", C("5"), 0, 1, 1}, {"Key6", C("6"), 0, 1, 2},
        {"KeyMinus", C("\u2212"), Minus, 1, 3},
        {"Key1", C("1"), 0, 2, 0}, {"Key2", C("2"), 0, 2, 1}, {"Key3", C("3"), 0, 2, 2},
        {"KeyTimes", C("\u00D7"), Times, 2, 3},
        {"Key0", C("0"), 0, 3, 0}, {"KeyPoint", C("."), 0, 3, 1}, {"KeyPi", C("\u03C0"), Pi, 3, 2},
        {"KeyDivide", C("/"), Divide, 3, 3},
        {"KeyFraction", C(), Fraction, 0, 5}, {"KeyPower", C(), Power, 0, 6}, {"KeySquare", C(), Square, 0, 7},
        {"KeyRoot", C(), SquareRoot, 1, 5}, {"KeyNthRoot", C(), NthRoot, 1, 6}, {"KeyAbs", C(), Absolute, 1, 7},
        {"KeyBrackets", C(), Brackets, 2, 5}, {"KeyLogBase", C(), LogBaseBefore, 2, 6},
        {"KeySin", C("sin"), 0, 0, 9}, {"KeyCos", C("cos"), 0, 0, 10}, {"KeyTan", C("tan"), 0, 0, 11},
        {"KeyLn", C("ln"), 0, 1, 9}, {"KeyE", C("e"), 0, 1, 10},
        {"KeyLetter", C("x"), LetterKeyTag, 2, 9}, {"KeyIs", C("="), 0, 2, 10},
    };
    return keys;
}


// Indexed by key number / 3, so the order must agree with the rows of SequenceKeyDefs().
const char* const SequenceLetters[] = {"u", "v", "w", "x", "z"};

// Three keys for each of the five sequences, one sequence to a row: i = 7 is KeyW1 in row 2,
// column 1. The "?" is replaced by ShowIndexLetter(), since the real caption depends on the index
// letter.
std::vector<TKeyDef> SequenceKeyDefs()
{
    static const char* const names[15] = {"KeyU", "KeyU1", "KeyUmin", "KeyV", "KeyV1", "KeyVmin", "KeyW", "KeyW1",
        "KeyWmin", "KeyX", "KeyX1", "KeyXmin", "KeyZ", "KeyZ1", "KeyZmin"};
    std::vector<TKeyDef> defs;
    for (int i = 0; i < 15; ++i)
        defs.push_back({names[i], QStringLiteral("?"), 0, i / 3, i % 3});
    return defs;
}

// Captions of the sequence keys for an index letter c: u(c), u(c-1), u(Cmin).
QString SequenceKeyCaption(int key, const QString& letter)
{
    // With letter n, key 7 gives 7 / 3 = 2 and 7 % 3 = 1, so "w(n-1)"; key 8 gives "w(Nmin)".
    const QString name = QString::fromLatin1(SequenceLetters[key / 3]);
    switch (key % 3) {
    case 0: return name + '(' + letter + ')';
    case 1: return name + '(' + letter + QStringLiteral("-1)");
    default: return name + '(' + letter.toUpper() + QStringLiteral("min)");
    }
}

} // namespace

TFileDialogRequest DiscFileRequest(TFileDialogKind kind)
{
    TFileDialogRequest request;
    request.Kind = kind;
    request.Filter = DiscFilter;
    request.DefaultExtension = DiscExtension;
    request.InitialFolder = DataFolder;
    return request;
}

// Null means either that the dialog was cancelled or that the file gave no document.
// SequenceFileName changes only after a successful load, so a failed attempt leaves the target of
// the next save alone.
std::unique_ptr<trecurobject> OpenDiscFile(QWidget* parent)
{
    TFileDialogRequest request = DiscFileRequest(TFileDialogKind::Open);
    request.FileName = SequenceFileName;
    request.MustExist = true;
    const TFileDialogReply reply = RunFileDialog(request, parent);
    if (!reply.Accepted)
        return nullptr;
    auto doc = trecurobject::CreateFromFile(reply.FileName);
    if (doc)
        SequenceFileName = reply.FileName;
    return doc;
}

// Chooses the name only; the caller does the writing. On cancel it returns false and
// SequenceFileName keeps its value.
bool ChooseDiscFileName(QWidget* parent)
{
    TFileDialogRequest request = DiscFileRequest(TFileDialogKind::Save);
    request.FileName = SequenceFileName;
    const TFileDialogReply reply = RunFileDialog(request, parent);
    if (!reply.Accepted)
        return false;
    SequenceFileName = WithDefaultExtension(reply.FileName, DiscExtension);
    return true;
}

// Builds the widgets and their wiring only. The values come from prepareform() once a document is
// set, which is why several callbacks here test WorkingDocument first.
Tdefrecurform::Tdefrecurform(QWidget* parent) : TDefinitionDialog(parent)
{
    setWindowTitle(Caption);
    Menu = new QMenuBar(this);
    QMenu* file = Menu->addMenu(QStringLiteral("Bestand"));
    NewAction = file->addAction(QStringLiteral("Nieuw"));
    OpenAction = file->addAction(QStringLiteral("Open"));
    SaveAction = file->addAction(QStringLiteral("Bewaar"));
    SaveAsAction = file->addAction(QStringLiteral("Bewaar als"));
    CloseAction = file->addAction(QStringLiteral("Sluiten"));
    connect(NewAction, &QAction::triggered, this, [this] { NewClick(); });
    connect(OpenAction, &QAction::triggered, this, [this] { OpenClick(); });
    connect(SaveAction, &QAction::triggered, this, [this] { SaveClick(); });
    connect(SaveAsAction, &QAction::triggered, this, [this] { SaveAsClick(); });
    connect(CloseAction, &QAction::triggered, this, [this] { CloseClick(); });

    // The top keys, and the key that deletes the selected line.
    Panel5 = new TKeypad(this);
    Panel5->AddKeys(TopKeys());
    DeleteKey = new QToolButton(this);
    DeleteKey->setIcon(KeypadIcon(FormulaCommand::Clear));
    DeleteKey->setIconSize(QSize(32, 32));
    DeleteKey->setToolTip(QStringLiteral("Regel wissen"));
    // Without focus of its own the button leaves the keyboard with the overlay editor when it is
    // clicked.
    DeleteKey->setFocusPolicy(Qt::NoFocus);
    connect(DeleteKey, &QToolButton::clicked, this, [this] { DeleteLine(); });
    auto* top = new QHBoxLayout;
    top->addWidget(Panel5);
    top->addStretch(1);
    top->addWidget(DeleteKey);

    // The left panel.
    auto* left = new QVBoxLayout;
    SequenceKeys = new TKeypad(this);
    SequenceKeys->AddKeys(SequenceKeyDefs());
    left->addWidget(SequenceKeys);
    parameterbutton = new QToolButton(this);
    parameterbutton->setText(QStringLiteral("Parameters"));
    parameterbutton->setCheckable(true);
    parameterbutton->setChecked(true);
    parameterbutton->setFocusPolicy(Qt::NoFocus);
    // clicked is not emitted by setChecked(), so the places that set this button from the document
    // do not come back here.
    connect(parameterbutton, &QToolButton::clicked, this, [this] {
        WorkingDocument->ParametersAllowed = parameterbutton->isChecked();
        prepareform();
    });
    left->addWidget(parameterbutton);
    UpKey = new QToolButton(this);
    UpKey->setArrowType(Qt::UpArrow);
    UpKey->setToolTip(QStringLiteral("Item omhoog"));
    DownKey = new QToolButton(this);
    DownKey->setArrowType(Qt::DownArrow);
    DownKey->setToolTip(QStringLiteral("Item omlaag"));
    for (QToolButton* b : {UpKey, DownKey})
        b->setFocusPolicy(Qt::NoFocus);
    connect(UpKey, &QToolButton::clicked, this, [this] { MoveLineUp(); });
    connect(DownKey, &QToolButton::clicked, this, [this] { MoveLineDown(); });
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(UpKey);
    arrows->addWidget(DownKey);
    arrows->addStretch(1);
    left->addLayout(arrows);
    MinimumLabel = new QLabel(QStringLiteral("Nmin"), this);
    IndexSpin = new QSpinBox(this);
    // The range starts one below the lowest value accepted: a step down from 0 arrives in the
    // handler as -1 and is put back to 0 there.
    IndexSpin->setRange(-1, MaxTermIndex);
    MinimumLabel->setBuddy(IndexSpin);
    connect(IndexSpin, &QSpinBox::valueChanged, this, [this](int v) {
        if (preparing_ || !WorkingDocument)
            return;
        if (v < 0) {
            // This emits valueChanged again with 0, and that nested call stores the value and
            // parses, so the outer call has nothing left to do.
            IndexSpin->setValue(0);
            return;
        }
        WorkingDocument->IndexMinimum = v;
        parse();
        toonparameters();
    });
    auto* minimum = new QHBoxLayout;
    minimum->addWidget(MinimumLabel);
    minimum->addWidget(IndexSpin);
    minimum->addStretch(1);
    left->addLayout(minimum);
    LetterN = new QRadioButton(QStringLiteral("n"), this);
    LetterT = new QRadioButton(QStringLiteral("t"), this);
    auto* letters = new QHBoxLayout;
    letters->addWidget(LetterN);
    letters->addWidget(LetterT);
    letters->addStretch(1);
    left->addLayout(letters);
    for (QRadioButton* r : {LetterN, LetterT})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // A change of letter toggles both buttons, one off and one on. Acting on the one that
            // goes on handles the change once.
            if (!on || preparing_ || !WorkingDocument)
                return;
            WorkingDocument->IndexLetterIsT = LetterT->isChecked();
            ShowIndexLetter();
        });
    left->addStretch(1);

    // The keys act only while the overlay editor is open, and type the index letter
    // where the letter key is pressed.
    for (TKeyButton* key : SequenceKeys->Keys())
        key->setMinimumWidth(62);
    for (TKeypad* pad : {Panel5, SequenceKeys}) {
        pad->FocusEditor = true;
        for (TKeyButton* key : pad->Keys())
            key->setFocusPolicy(Qt::NoFocus);
    }

    // The line grid with its overlay editor.
    DrawGrid2 = new TDrawGrid(this);
    DrawGrid2->SetColCount(2);
    DrawGrid2->SetRowCount(1);
    DrawGrid2->SetFixedCols(0);
    DrawGrid2->SetFixedRows(0);
    // Column 0 is a narrow mark, red for a faulty line; column 1 holds the formula.
    DrawGrid2->SetColWidth(0, 8);
    DrawGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid2->OnDrawCell = [this](int col, int row, const QRect& rect, int, QPainter& p) {
        drawLineCell(col, row, rect, p);
    };
    // The mark can be selected only for a parsed line that has a display record, and selecting it
    // closes the editor. The formula column opens the editor, unless it is already open on that
    // row, so that a click within the row does not reload it.
    DrawGrid2->OnSelectCell = [this](int col, int row, bool& canSelect) {
        if (col == 0) {
            canSelect = WorkingDocument && row < int(WorkingDocument->ParsedLines.size())
                && WorkingDocument->ParsedLines[std::size_t(row)]->Display != nullptr;
            if (canSelect)
                closeEditor();
        } else if (row != editRow_ || !EditorOpen()) {
            openEditor(row);
        }
    };
    // Tracking delivers mouse moves without a pressed button, which the cursor shape needs. The
    // filter goes on two objects because the moves arrive at the viewport and the resize is
    // watched on the grid itself.
    DrawGrid2->viewport()->setMouseTracking(true);
    DrawGrid2->viewport()->installEventFilter(this);
    DrawGrid2->installEventFilter(this);
    // A child of the viewport, so placeEditor() can use the cell rectangle as its position without
    // conversion.
    formule2 = new Tformule(DrawGrid2->viewport());
    formule2->Color = clAqua;
    formule2->setKanchange(true);
    formule2->hide();
    formule2->OnChange = [this](Tformule&) { editorChanged(); };
    // Never shown: it draws the lines and measures their height, so that the content of the editor
    // is not disturbed.
    renderer_ = new Tformule(this);
    renderer_->hide();

    auto* middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addWidget(DrawGrid2, 1);

    // The parameter panel.
    Panel6 = new QWidget(this);
    Parameters = BuildParameterPanel(Panel6, 6, 4);
    // These callbacks look up WorkingDocument at every call, so replacing the document needs no
    // new wiring. Without a document the count is 0, and an index out of range gives an empty name
    // or a null pointer.
    Parameters.Grid->Count = [this] { return WorkingDocument ? WorkingDocument->Parameters.Count() : 0; };
    Parameters.Grid->NameAt = [this](int i) {
        return WorkingDocument && i >= 0 && i < WorkingDocument->Parameters.Count()
            ? WorkingDocument->Parameters.Name(i)
            : QString();
    };
    Parameters.Grid->At = [this](int i) -> tparam* {
        return WorkingDocument && i >= 0 && i < WorkingDocument->Parameters.Count()
            ? &WorkingDocument->Parameters.Param(i)
            : nullptr;
    };
    // The mode follows the document; only files set it, so the buttons stay hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{Parameters.Family, Parameters.Slider, Parameters.CountLabel,
             Parameters.Count, Parameters.ColourEach})
        w->hide();
    connect(Parameters.Count, &QSpinBox::valueChanged, this, [this](int v) {
        if (!preparing_ && WorkingDocument)
            WorkingDocument->GraphCount = v;
    });
    // Exactly the difference between the two dialog heights, so showing or hiding the panel leaves
    // the room for the rest unchanged.
    Panel6->setFixedHeight(HeightWithParameters - HeightWithoutParameters);

    // The buttons.
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    CancelBtn = new QPushButton(QStringLiteral("Annuleren"), this);
    OKbtn = new QPushButton(QStringLiteral("OK"), this);
    WireOkCancel(OKbtn, CancelBtn);
    connect(HelpBtn, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpContext); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(HelpBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(OKbtn);

    auto* column = new QVBoxLayout(this);
    column->setMenuBar(Menu);
    column->setContentsMargins(8, 4, 8, 8);
    column->addLayout(top);
    column->addLayout(middle, 1);
    column->addWidget(Panel6);
    column->addLayout(buttons);
    resize(640, HeightWithParameters);
}

Tdefrecurform::~Tdefrecurform() = default;

// --- preparing -----------------------------------------------------------------------

void Tdefrecurform::prepareform()
{
    // Setting the widgets below emits their signals; the handlers test preparing_ and then leave
    // the document alone. The same flag stops a nested call.
    if (preparing_ || !WorkingDocument)
        return;
    preparing_ = true;
    trecurobject& doc = *WorkingDocument;
    // A profile with parameter 0 takes the key away. Parameters are then switched off only for a
    // document in slider mode; in the other mode ParametersAllowed stays as it was.
    if (CurrentProfile && CurrentProfile->parameter == 0) {
        parameterbutton->hide();
        parameterbutton->setChecked(false);
        if (doc.SliderMode)
            doc.ParametersAllowed = false;
    }
    // The memories are filled afresh from the extra function, then the curve, then the document. A
    // name already present is skipped, so at this stage the first source wins. parse() then starts
    // by copying the document's own values over entries of the same name, so in the end those
    // prevail where the document has the parameter.
    ParameterMemory.Clear();
    DisplayMemory.Clear();
    (doc.IndexLetterIsT ? LetterT : LetterN)->setChecked(true);
    for (const auto& r : doc.DisplayRecords)
        DisplayMemory.Put(*r);
    if (doc.ExtraFunction && doc.ExtraFunction->HasSliderParameters()) {
        const TParamList& own = *doc.ExtraFunction->Parameters;
        for (int i = 0; i < own.Count(); ++i)
            ParameterMemory.Add(own.Name(i), own.Param(i));
    }
    // The curve contributes only in slider mode, and a parameter without a value (null) is passed
    // over.
    if (doc.Curve && doc.Curve->SliderMode)
        for (int i = 0; i < doc.Curve->ParameterCount(); ++i) {
            const tparam* p = doc.Curve->ParameterAt(i);
            const QString& name = doc.Curve->Parameters[std::size_t(i)].Name;
            if (p && ParameterMemory.IndexOf(name) < 0)
                ParameterMemory.Add(name, *p);
        }
    for (int i = 0; i < doc.Parameters.Count(); ++i)
        if (ParameterMemory.IndexOf(doc.Parameters.Name(i)) < 0)
            ParameterMemory.Add(doc.Parameters.Name(i), doc.Parameters.Param(i));
    parse();
    DrawGrid2->SetColWidth(0, 8);
    DrawGrid2->SetColWidth(1, std::max(DrawGrid2->width() - 42, 100));
    Parameters.Grid->setEnabled(doc.Parameters.Count() > 0);
    if (TKeyButton* letter = Panel5->Key(QStringLiteral("KeyLetter")))
        Panel5->SetCaption(*letter, doc.Axes->HorzName);
    setMode(doc.SliderMode);
    Parameters.Count->setValue(doc.GraphCount);
    IndexSpin->setValue(doc.IndexMinimum);
    // Cleared only after the last setValue(), whose signal would otherwise write to the document
    // and parse again.
    preparing_ = false;
    ShowIndexLetter();
    toonparameters();
    geefcaption();
}

// Checks the right button every time, but does the rest only when the mode differs from the one
// shown. modeShown_ is 0 or 1 after that; replaceWorkingDocument() sets it to -1, which equals
// neither, so a new document gets the full treatment.
void Tdefrecurform::setMode(bool slider)
{
    (slider ? Parameters.Slider : Parameters.Family)->setChecked(true);
    if (modeShown_ == int(slider))
        return;
    modeShown_ = int(slider);
    for (QWidget* w : std::initializer_list<QWidget*>{Parameters.CountLabel, Parameters.Count, Parameters.ColourEach})
        w->setEnabled(!slider);
    updatepanel();
    Parameters.Grid->SetMode(slider);
    // The document keeps its choice; only a hidden key switches parameters off.
    if (slider)
        WorkingDocument->ParametersAllowed = WorkingDocument->ParametersAllowed && !parameterbutton->isHidden();
    Parameters.Caption->setText(slider ? QStringLiteral("  Schuifparameter") : QStringLiteral("  Parameter"));
}

void Tdefrecurform::updatepanel()
{
    trecurobject& doc = *WorkingDocument;
    // With parameters off the grid is disabled whatever the number of parameters, and the count
    // box is not touched.
    if (!doc.ParametersAllowed) {
        Parameters.Grid->setEnabled(false);
        parameterbutton->setChecked(false);
        return;
    }
    Parameters.Count->setEnabled(!doc.SliderMode);
    Parameters.Grid->setEnabled(doc.Parameters.Count() > 0);
    Parameters.Grid->viewport()->update();
}

// Puts the index letter in the captions and parses the lines again under that letter. Key i
// receives caption i, so the keypad must hold its keys in the order of SequenceKeyDefs().
void Tdefrecurform::ShowIndexLetter()
{
    const QString c = WorkingDocument->IndexLetter();
    MinimumLabel->setText(c.toUpper() + QStringLiteral("min"));
    const auto& keys = SequenceKeys->Keys();
    for (int i = 0; i < int(keys.size()); ++i)
        SequenceKeys->SetCaption(*keys[std::size_t(i)], SequenceKeyCaption(i, c));
    if (TKeyButton* letter = Panel5->Key(QStringLiteral("KeyLetter")))
        Panel5->SetCaption(*letter, c);
    parse();
    toonparameters();
}

// Brings panel, dialog height and line grid in step with the document. It belongs after parse(),
// because it reads the parameter and line counts as they stand.
void Tdefrecurform::toonparameters()
{
    trecurobject& doc = *WorkingDocument;
    parameterbutton->setChecked(doc.ParametersAllowed);
    Parameters.Grid->SetParameterRows(doc.Parameters.Count());
    Parameters.Grid->setEnabled(doc.Parameters.Count() > 0);
    Parameters.Grid->viewport()->update();
    Panel6->setVisible(doc.ParametersAllowed);
    const int height = doc.ParametersAllowed ? HeightWithParameters : HeightWithoutParameters;
    if (placedHeight_ != height) {
        // At a third of the free screen height, never taller than the free screen, so the
        // dialog ends on the screen (at 800x600 too). Only a change of height moves it
        // again: the layout may have grown the dialog already for the panel it shows.
        placedHeight_ = height;
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, width(), height);
        // The frame of a shown dialog counts: its title bar is on the screen too.
        const int frameTop = isVisible() ? geometry().top() - frameGeometry().top() : 0;
        const int frameHeight = isVisible() ? frameGeometry().height() - geometry().height() : 0;
        // With 600 free pixels and a frame of 30, a wanted height of 620 becomes 570.
        const int h = std::min(height, free.height() - frameHeight);
        const int left = free.left() + std::max(0, (free.width() - width()) / 2);
        // setGeometry() counts without the frame, so the frame's top part is added to the
        // position. With 1000 free pixels, h = 700, a frame of 40 and a top part of 30, the frame
        // starts (1000 - 700 - 40) / 3 = 86 below the free top and the contents start at 116.
        setGeometry(left, free.top() + (free.height() - h - frameHeight) / 3 + frameTop, width(), h);
    }
    maakdrawgrid();
}

void Tdefrecurform::maakdrawgrid()
{
    trecurobject& doc = *WorkingDocument;
    // A document without lines gets an empty one, so there is a row to type in.
    if (doc.LineCount() == 0) {
        doc.Add(tfunctie::CreateFromText(QString()));
        parse();
    }
    DrawGrid2->SetRowCount(doc.LineCount());
    for (int r = 0; r < doc.LineCount(); ++r) {
        // The returned image is not used here; the call leaves line r in renderer_, whose height
        // is read next. The extra 4 pixels are the margin of 2 above and below the picture drawn
        // by drawLineCell().
        lineImage(r);
        DrawGrid2->SetRowHeight(r, renderer_->GetFormulaHeight() + 4);
    }
    DrawGrid2->SetColWidth(1, std::max(DrawGrid2->viewport()->width() - 12, 100));
    DrawGrid2->viewport()->update();
    // Last, because new row heights can shift or resize the cell under the open editor.
    placeEditor();
}

void Tdefrecurform::geefcaption()
{
    const QString name = WorkingDocument ? WorkingDocument->FileName : QString();
    setWindowTitle(name.isEmpty() ? Caption : CaptionPrefix + Caption + QStringLiteral(" | ") + name);
}

// --- parsing and lines ---------------------------------------------------------------

void Tdefrecurform::parse()
{
    // The typed values must reach ParameterMemory before ParseLines() is called with it; the other
    // way round the lines would be parsed with older values.
    trecurobject& doc = *WorkingDocument;
    // Values typed in the parameter grid live on in the memory.
    for (int i = 0; i < doc.Parameters.Count(); ++i) {
        if (tparam* kept = ParameterMemory.Find(doc.Parameters.Name(i)))
            *kept = doc.Parameters.Param(i);
        else
            ParameterMemory.Add(doc.Parameters.Name(i), doc.Parameters.Param(i));
    }
    bool lastNonEmpty = false;
    doc.ParseLines(ParameterMemory, DisplayMemory, lastNonEmpty);
    // Only records with a name still unknown are stored; an entry already in the memory is not
    // overwritten.
    for (const auto& r : doc.DisplayRecords)
        if (!DisplayMemory.Find(r->DisplayName))
            DisplayMemory.Put(*r);
    // Text in the last line means there is no empty line left to type the next equation in, so one
    // is appended. The second pass makes the parsed lines include it, and needs no flag because
    // the last line is now empty.
    if (lastNonEmpty || doc.LineCount() == 0) {
        doc.Add(tfunctie::CreateFromText(QString()));
        doc.ParseLines(ParameterMemory, DisplayMemory);
    }
}

void Tdefrecurform::keepEmptyLastLine()
{
    // After a deletion or a move the last line may have text: moving the empty line up from the
    // bottom does this, and parse() then appends a new one.
    parse();
    maakdrawgrid();
}

bool Tdefrecurform::RowFaulty(int row) const
{
    if (!WorkingDocument || row < 0 || row >= int(WorkingDocument->ParsedLines.size()))
        return false;
    // An empty line or a comment is not marked as correct either, but it is no error and must not
    // show a red mark. A row without a parsed line counts as not faulty.
    const trecurparam& p = *WorkingDocument->ParsedLines[std::size_t(row)];
    return !p.IsCorrect && !p.IsEmptyLine && !p.IsComment;
}

Qt::CursorShape Tdefrecurform::LineGridCursor(int col, int row) const
{
    const bool recurrence = WorkingDocument && row >= 0 && row < int(WorkingDocument->ParsedLines.size())
        && WorkingDocument->ParsedLines[std::size_t(row)]->IsRecurrence;
    // The condition reads as (col == 0 || recurrence): the hand appears over every mark, and over
    // the formula only for a recurrence.
    return col == 0 || recurrence ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

bool Tdefrecurform::eventFilter(QObject* watched, QEvent* event)
{
    // The formula column fills the grid less 42 pixels at every size, the first included.
    if (watched == DrawGrid2 && event->type() == QEvent::Resize)
        DrawGrid2->SetColWidth(1, std::max(static_cast<QResizeEvent*>(event)->size().width() - 42, 100));
    if (watched == DrawGrid2->viewport() && event->type() == QEvent::MouseMove) {
        int col = -1, row = -1;
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // Beside the cells MouseToCell() gives false and the arrow comes back.
        DrawGrid2->viewport()->setCursor(
            DrawGrid2->MouseToCell(at, col, row) ? LineGridCursor(col, row) : Qt::ArrowCursor);
    }
    // The filter only looks on; both events continue on their normal way.
    return TDefinitionDialog::eventFilter(watched, event);
}

// Draws a copy of the line, so the document keeps its own. Afterwards renderer_ still holds this
// row, which maakdrawgrid() uses for the height.
QImage Tdefrecurform::lineImage(int row)
{
    const tfunctie* line = WorkingDocument->Line(row);
    renderer_->SetFunction(line ? tfunctie::CreateCopy(*line) : tfunctie::CreateFromText(QString()));
    renderer_->RenderBitmap(clBlack, -1);
    return renderer_->Bitmap();
}

void Tdefrecurform::drawLineCell(int col, int row, const QRect& rect, QPainter& p)
{
    // While lines are being removed the grid can for a moment have more rows than the document,
    // until maakdrawgrid() sets the count.
    if (!WorkingDocument || row >= WorkingDocument->LineCount())
        return;
    if (col == 0) {
        p.fillRect(rect, RowFaulty(row) ? QColor(Qt::red) : QColor(Qt::white));
        return;
    }
    const bool selected = row == DrawGrid2->Row() && DrawGrid2->Col() == 1;
    const QColor back = selected ? ColorFromTColor(clAqua) : QColor(Qt::white);
    p.fillRect(rect, back);
    if (WorkingDocument->LineText(row).isEmpty())
        return;
    QImage image = lineImage(row);
    if (selected) {
        // The formula on the selection colour.
        image = image.convertToFormat(QImage::Format_ARGB32);
        // The conversion to ARGB32 makes each pixel one QRgb, which the cast relies on. Only
        // pixels of exactly opaque white are replaced, so the strokes and any in-between shades
        // keep their colour.
        for (int y = 0; y < image.height(); ++y) {
            auto* px = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (px[x] == qRgb(255, 255, 255))
                    px[x] = back.rgb();
        }
    }
    p.drawImage(rect.topLeft() + QPoint(2, 2), image);
}

void Tdefrecurform::SelectCell(int col, int row)
{
    // If MoveTo() has already opened the editor through OnSelectCell, the last test prevents
    // opening it a second time; otherwise it is opened here.
    if (DrawGrid2->MoveTo(col, row) && col == 1 && (row != editRow_ || !EditorOpen()))
        openEditor(row);
}

// Both tests count: isVisible() is also false while the dialog itself is hidden, even when
// editRow_ points to a line.
bool Tdefrecurform::EditorOpen() const { return editRow_ >= 0 && formule2->isVisible(); }

void Tdefrecurform::openEditor(int row)
{
    if (!WorkingDocument || row < 0 || row >= WorkingDocument->LineCount())
        return;
    editRow_ = row;
    // Loading the line may report a change; editing_ makes editorChanged() ignore it, so that
    // opening a line does not write it back.
    editing_ = true;
    formule2->SetFunction(tfunctie::CreateCopy(*WorkingDocument->Line(row)));
    editing_ = false;
    formule2->show();
    // Both keypads type into this target; closeEditor() sets it to null again.
    Panel5->Target = formule2;
    SequenceKeys->Target = formule2;
    placeEditor();
    formule2->setFocus();
    DrawGrid2->viewport()->update();
}

void Tdefrecurform::closeEditor()
{
    // Nothing has to be saved here, since editorChanged() has put every accepted change in the
    // document already.
    editRow_ = -1;
    formule2->hide();
    Panel5->Target = nullptr;
    SequenceKeys->Target = nullptr;
    DrawGrid2->viewport()->update();
}

void Tdefrecurform::placeEditor()
{
    if (editRow_ < 0)
        return;
    const QRect cell = DrawGrid2->CellRect(1, editRow_);
    // An empty rectangle offers no place for the editor, which then stays where it was.
    if (cell.isEmpty())
        return;
    const QSize size = formule2->sizeHint();
    // Without a profile the formulas run from left to right. Otherwise the editor is set against
    // the right edge: with cell.right() 400 and a width of 120, x becomes 400 - 5 - 120 = 275.
    const bool leftToRight = !CurrentProfile || CurrentProfile->left_to_right;
    const int x = leftToRight ? cell.left() : cell.right() - 5 - size.width();
    // At least 40 wide, so that an empty formula still has a box to type in.
    formule2->setGeometry(x, cell.top() + 2, std::max(size.width(), 40), size.height());
    formule2->raise();
}

void Tdefrecurform::editorChanged()
{
    // Ignores changes made by the code itself, and an editor whose row has no line in the
    // document.
    if (editing_ || editRow_ < 0 || !WorkingDocument || editRow_ >= WorkingDocument->LineCount())
        return;
    editing_ = true;
    trecurobject& doc = *WorkingDocument;
    // Takes out the old line and inserts a copy of the edited one at the same index, so the order
    // of the lines stays and the editor keeps its own function. parse() may append an empty line,
    // and toonparameters() ends in placeEditor(), which lets the editor grow with the formula.
    doc.Take(editRow_);
    doc.Insert(editRow_, tfunctie::CreateCopy(formule2->EditedFunction()));
    parse();
    toonparameters();
    editing_ = false;
}

void Tdefrecurform::DeleteLine()
{
    trecurobject& doc = *WorkingDocument;
    const int row = DrawGrid2->Row();
    if (doc.LineCount() == 0 || row < 0 || row >= doc.LineCount())
        return;
    // Closed before the deletion, because editRow_ would afterwards point to the next line and
    // typing would overwrite that one.
    closeEditor();
    doc.Delete(row);
    keepEmptyLastLine();
}

void Tdefrecurform::MoveLineUp() { moveLine(-1); }
void Tdefrecurform::MoveLineDown() { moveLine(1); }

void Tdefrecurform::moveLine(int step)
{
    const int row = DrawGrid2->Row(), to = row + step;
    // Nothing happens for the first line upwards or the last line downwards.
    if (row < 0 || row >= WorkingDocument->LineCount() || to < 0 || to >= WorkingDocument->LineCount())
        return;
    // The editor is tied to a row number, not to a line, so it must be closed before the lines
    // change places.
    closeEditor();
    WorkingDocument->Move(row, to);
    keepEmptyLastLine();
    // The selection follows the moved line, so pressing the arrow again moves the same line
    // further. This comes after the rows have been rebuilt.
    DrawGrid2->SetCurrentCell(DrawGrid2->Col(), to);
}

// --- files ---------------------------------------------------------------------------

void Tdefrecurform::replaceWorkingDocument(std::unique_ptr<trecurobject> doc)
{
    // The open row belongs to the old document, so the editor closes before that document is
    // destroyed by the assignment.
    closeEditor();
    WorkingDocument = std::move(doc);
    modeShown_ = -1;
    prepareform();
}

void Tdefrecurform::NewClick()
{
    auto doc = trecurobject::Create();
    doc->Add(tfunctie::CreateFromText(QString()));
    // Without a path the next "Bewaar" asks for a name instead of writing over the earlier file.
    SequenceFileName.clear();
    replaceWorkingDocument(std::move(doc));
}

void Tdefrecurform::OpenClick()
{
    // A file that cannot be read keeps the working copy and the path.
    auto doc = OpenDiscFile(this);
    if (!doc)
        return;
    // By now OpenDiscFile() has stored the new path, so a later save goes to the opened file.
    replaceWorkingDocument(std::move(doc));
}

void Tdefrecurform::SaveClick()
{
    if (SequenceFileName.isEmpty()) {
        SaveAsClick();
        return;
    }
    // The caption is refreshed only when the writing succeeded.
    if (WorkingDocument->SaveToFile(SequenceFileName))
        geefcaption();
}

void Tdefrecurform::SaveAsClick()
{
    if (!ChooseDiscFileName(this))
        return;
    if (WorkingDocument->SaveToFile(SequenceFileName))
        geefcaption();
}

// "Sluiten" acts as the OK button, not as cancel.
void Tdefrecurform::CloseClick() { ClickOk(); }

// --- OK ------------------------------------------------------------------------------

void Tdefrecurform::computeWorkingCopy()
{
    trecurobject& doc = *WorkingDocument;
    // Collected first, because FormCloseQuery() checks these parameters after the computation. The
    // terms are extended only if the start terms succeed, and the y range comes last so that it
    // follows the new terms.
    doc.CollectActiveParameters();
    if (doc.StartTerms())
        doc.ExtendTerms(100);
    doc.ComputeAutoYRange();
}

// Without a document, without any display record, or with a wrong slider range the dialog does not
// accept OK. The working copy is computed before the checks, since they look at its results.
bool Tdefrecurform::FormCloseQuery()
{
    if (!WorkingDocument)
        return false;
    computeWorkingCopy();
    if (WorkingDocument->DisplayRecords.empty())
        return Refuse(NoEquations);
    const TParamList& active = WorkingDocument->ActiveParameters;
    // Written as not (from < to), so equal ends are refused as well: from 2 to 2 fails, from 2 to
    // 3 passes.
    for (int i = 0; i < active.Count(); ++i)
        if (!(active.Param(i).SliderFrom < active.Param(i).SliderTo))
            return Refuse(WrongSliderMessage(active.Name(i)));
    return true;
}

void Tdefrecurform::FormActivate()
{
    // As a click on the first row's mark.
    DrawGrid2->MoveTo(0, 0);
}

void Tdefrecurform::FormClosed(int result)
{
    closeEditor();
    // Ownership passes to CurrentSequenceDocument on OK, which replaces the previous document; in
    // the other case the copy is destroyed. Either way WorkingDocument is null afterwards, so a
    // new document must be set before the dialog is prepared again.
    if (result == mrOk && WorkingDocument)
        CurrentSequenceDocument = std::move(WorkingDocument);
    else
        WorkingDocument.reset();
}
