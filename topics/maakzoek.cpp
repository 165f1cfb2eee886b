/*
 * Lets a teacher edit a file of exercises, grouped in named categories, through two dialogs. The
 * outer one works on Model, a copy filled by zetitems from the global EditorExerciseList. It hands
 * one category's exercises as a further copy to the inner dialog, which gives them back only after
 * OK. OKbtnClick turns Model into the global list again, while saving writes Model straight to a
 * file. The two globals outlive the window, so the next opening continues with the same list and
 * path. The changed flag decides whether closing asks about saving, so it is cleared only after a
 * list is loaded, emptied or written.
 */
#include "topics/maakzoek.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/painting.h"
#include "formula/helppages.h"
#include "formula/printoutput.h"
#include "plotting/filechooser.h"
#include "plotting/listgrid.h"
#include "plotting/printpreview.h"
#include "shell/teacher.h"
#include "topics/def4.h"

std::unique_ptr<tzoeklijst> EditorExerciseList;
QString EditorExerciseFile;

std::unique_ptr<QPrinter> ChooseExercisePrinter(QWidget* parent)
{
    // Without a printer: a PDF file named after the exercise file, beside it.
    const QFileInfo file(EditorExerciseFile);
    // Without a path the title is a fixed text and the last two arguments stay empty, so no name
    // or folder is suggested.
    const bool named = !EditorExerciseFile.isEmpty();
    // For a path such as /les/lijst.v2.src the title is lijst.v2.src, the suggested name lijst.v2
    // and the folder /les: completeBaseName drops only the part after the last dot.
    return ChoosePrinter(named ? file.fileName() : QStringLiteral("Voorschriften zoeken"), parent,
        named ? file.completeBaseName() : QString(), named ? file.absolutePath() : QString());
}

namespace {

const QString EditorCaption = QStringLiteral("Voorschriften zoeken");
const QString CategoryPrompt = QStringLiteral("Geef naam rubriek");

QPushButton* Button(QWidget* parent, const QString& text, const QString& hint = QString())
{
    // The parent owns the button, so callers may keep a plain pointer or none at all. An empty
    // hint means that no tooltip appears.
    auto* b = new QPushButton(text, parent);
    b->setToolTip(hint);
    return b;
}

} // namespace

// ---------------------------------------------------------------------------------
// Tmaakzoekselform

Tmaakzoekselform::Tmaakzoekselform(QWidget* parent) : TDefinitionDialog(parent)
{
    // This title is only a default. BewerkenRubriek replaces it with the bare category name, and
    // Invoegen and Print read windowTitle() back as that name, so anything added to the title also
    // turns up in the dialog caption and on paper.
    setWindowTitle(CaptionPrefix + EditorCaption);
    resize(584, 425);
    DrawGrid1 = new TDrawGrid(this);
    DrawGrid1->SetColCount(1);
    DrawGrid1->SetRowCount(1);
    DrawGrid1->SetColumnsFillWidth(true);
    Formule1 = new Tformule(this);
    // The formula widget is never shown. It measures row heights, renders the grid cells and
    // renders the printed formulas, so each user must load its own formula first and cannot count
    // on what an earlier one left behind.
    Formule1->setVisible(false);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(17);
    Formule1->setFont(f);
    DrawGrid1->OnDrawCell = [this](int, int row, const QRect& rect, int state, QPainter& p) {
        // The grid starts with one row and maakdrawgrid leaves the row count alone when the list
        // is empty, so a row can be asked for that has no exercise behind it.
        if (row < 0 || row >= static_cast<int>(Exercises.size()))
            return;
        const bool selected = row == DrawGrid1->Row();
        p.fillRect(rect, selected ? QColor(0, 255, 255) : QColor(Qt::white));
        Formule1->SetCopyWithPrefix(*Exercises[static_cast<size_t>(row)]->Formula,
            QStringLiteral("(") + QString::number(row + 1) + QStringLiteral("):"));
        // The rendered formula image covers part of the cell with its own background, so it needs
        // the same selection colour as the rectangle filled before it.
        Formule1->Color = selected ? clAqua : clWhite;
        Formule1->RenderBitmap(clBlack, -1);
        p.drawImage(rect.topLeft(), Formule1->Bitmap());
    };
    DrawGrid1->OnDblClick = [this] { Wijzigen(); };

    auto* panel = new QWidget(this);
    panel->setFixedWidth(168);
    Button3 = Button(panel, QStringLiteral("Wijzigen formule"));
    BitBtn3 = Button(panel, QStringLiteral("Verwijderen"), QStringLiteral("Verwijderen formule"));
    BitBtn4 = Button(panel, QStringLiteral("Invoegen"), QStringLiteral("Invoegen formule"));
    BitBtn5 = Button(panel, QStringLiteral("Print"));
    BitBtn1 = Button(panel, QStringLiteral("Annuleren"));
    BitBtn6 = Button(panel, QStringLiteral("Help"));
    BitBtn2 = Button(panel, QStringLiteral("OK"));
    auto* column = new QVBoxLayout(panel);
    for (QPushButton* b : {Button3, BitBtn3, BitBtn4, BitBtn5})
        column->addWidget(b);
    column->addStretch(1);
    for (QPushButton* b : {BitBtn1, BitBtn6, BitBtn2})
        column->addWidget(b);
    auto* row = new QHBoxLayout(this);
    row->addWidget(DrawGrid1, 1);
    row->addWidget(panel);
    // Only these two buttons end the dialog. The edits stay in Exercises and Changed, which
    // BewerkenRubriek reads after OK and ignores after Annuleren.
    WireOkCancel(BitBtn2, BitBtn1);
    connect(Button3, &QPushButton::clicked, this, [this] { Wijzigen(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { Verwijderen(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { Invoegen(); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { Print(); });
    connect(BitBtn6, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpContext); });
}

Tmaakzoekselform::~Tmaakzoekselform() = default;

// Must run after each change to Exercises, because the grid has no link to the list: row count and
// heights are copied here. An empty list hides the grid and skips the rest.
void Tmaakzoekselform::maakdrawgrid()
{
    const int n = static_cast<int>(Exercises.size());
    DrawGrid1->setVisible(n > 0);
    if (n == 0)
        return;
    DrawGrid1->SetRowCount(n);
    for (int r = 0; r < n; ++r) {
        Formule1->SetFunction(tfunctie::CreateCopy(*Exercises[static_cast<size_t>(r)]->Formula));
        // Rows differ in height because a formula with fractions or powers is taller than a plain
        // one. The 4 extra pixels keep neighbouring formulas apart.
        DrawGrid1->SetRowHeight(r, Formule1->GetFormulaHeight() + 4);
    }
    DrawGrid1->update();
}

void Tmaakzoekselform::Wijzigen()
{
    // With nothing selected, or with a row left over from a longer list, there is no exercise to
    // edit and the call does nothing.
    const int r = DrawGrid1->Row();
    if (r < 0 || r >= static_cast<int>(Exercises.size()))
        return;
    const tzoekfunctie& e = *Exercises[static_cast<size_t>(r)];
    Tdefform4 dlg(this);
    // The dialog works on a copy, so cancelling leaves the stored exercise as it was. After OK the
    // copy replaces it in the same position, which keeps the numbering of the others.
    dlg.Exercise = tzoekfunctie::CreateCopy(e);
    dlg.Formule1->SetFunction(tfunctie::CreateCopy(*e.Formula));
    dlg.SetNames(e.Axes->HorzName, e.Axes->VertName);
    dlg.setWindowTitle(dlg.windowTitle() + QStringLiteral(" Functie ") + QString::number(r + 1));
    if (dlg.ShowModal() == mrOk) {
        Changed = true;
        Exercises[static_cast<size_t>(r)] = std::move(dlg.Exercise);
        maakdrawgrid();
    }
}

void Tmaakzoekselform::Invoegen()
{
    Tdefform4 dlg(this);
    // The starting values are derived from the exercises already in this category. The axis names
    // are then taken from the new exercise itself, so the dialog and its exercise agree.
    dlg.Exercise = TExerciseEditorModel::NewExerciseTemplate(Exercises);
    dlg.SetNames(dlg.Exercise->Axes->HorzName, dlg.Exercise->Axes->VertName);
    dlg.SpeedButton1Click();
    dlg.setWindowTitle(dlg.windowTitle() + QStringLiteral(" Rubriek ") + windowTitle());
    if (dlg.ShowModal() == mrOk) {
        Changed = true;
        // A new exercise goes to the end whatever row is selected, so existing numbers do not
        // shift. Ownership moves from the dialog to the list.
        Exercises.push_back(std::move(dlg.Exercise));
        maakdrawgrid();
    }
}

void Tmaakzoekselform::Verwijderen()
{
    const int r = DrawGrid1->Row();
    if (r < 0 || r >= static_cast<int>(Exercises.size()))
        return;
    Changed = true;
    // Later exercises move up one place, and since the numbers are drawn from the row index,
    // exercise (4) becomes (3) when an earlier one goes.
    Exercises.erase(Exercises.begin() + r);
    maakdrawgrid();
}

void Tmaakzoekselform::Print()
{
    // A null printer means that the print dialog was cancelled, which is no error and ends the
    // method quietly.
    std::unique_ptr<QPrinter> printer = ChooseExercisePrinter(this);
    if (!printer)
        return;
    QPainter p;
    if (!p.begin(printer.get()))
        return;
    PreparePrintPainter(p);
    QFont font = Formule1->font();
    // A size in screen pixels would be printer pixels on paper: as large as on screen.
    if (font.pixelSize() > 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
    // With the 17 pixels set in the constructor the size becomes 17 * 72 / 96 = 12.75 points. It
    // must be fixed before the metrics below are taken from the font.
    p.setFont(font);
    // The same font is measured for the printer and for the screen. The ratio of the two turns the
    // screen pixels of a formula image into printer pixels: heights of 100 and 20 would give a
    // factor of 5.
    const QFontMetrics pm(font, printer.get());
    const QFontMetrics sm(font);
    // The screen measures serve as divisors further down, so they are kept at 1 or more.
    const int hp = pm.height(), hs = std::max(1, sm.height());
    const int wp = pm.horizontalAdvance(QStringLiteral("XX")), ws = std::max(1, sm.horizontalAdvance(QStringLiteral("XX")));
    p.drawText(0, pm.ascent(), QStringLiteral("Naam bestand ") + EditorExerciseFile + QStringLiteral("   Rubriek ")
        + windowTitle());
    int y = hp;
    const int pageHeight = printer->pageLayout().paintRectPixels(printer->resolution()).height();
    for (size_t n = 0; n < Exercises.size(); ++n) {
        // The position is tested before drawing, so a formula starts on a new page once less than
        // one text line is left. Only the first page carries the heading; later pages begin at the
        // same height without it.
        if (y > pageHeight - hp) {
            printer->newPage();
            y = hp;
        }
        Formule1->SetCopyWithPrefix(*Exercises[n]->Formula, QStringLiteral("(") + QString::number(n + 1) + "):");
        Formule1->Color = clWhite;
        Formule1->RenderBitmap(clBlack, -1);
        const int w = Formule1->GetFormulaWidth(), hf = Formule1->GetFormulaHeight();
        const QRect target(0, y, qRound(double(hp) / hs * w), qRound(double(wp) / ws * hf));
        p.drawImage(target, Formule1->Bitmap());
        // The advance follows the scaled image height plus a quarter of a text line, so tall
        // formulas push the next one further down.
        y += hp / 4 + target.height();
    }
    p.end();
}

// ---------------------------------------------------------------------------------
// Tmaakzoekform

Tmaakzoekform::Tmaakzoekform(QWidget* parent) : TDefinitionDialog(parent)
{
    setWindowTitle(QStringLiteral("Invoeren van functies voor voorschrift zoeken"));
    resize(511, 446);
    auto* tools = new QHBoxLayout;
    QPushButton* nieuw = Button(this, QStringLiteral("Nieuw bestand"));
    QPushButton* openen = Button(this, QStringLiteral("Openen bestand"));
    QPushButton* bewaar = Button(this, QStringLiteral("Bewaar bestand"));
    QPushButton* help = Button(this, QStringLiteral("Help"));
    QPushButton* sluiten = Button(this, QStringLiteral("Sluiten"));
    for (QPushButton* b : {nieuw, openen, bewaar, help, sluiten})
        tools->addWidget(b);
    tools->addStretch(1);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Overzicht Rubrieken "), this));
    ListBox1 = new QListWidget(this);
    left->addWidget(ListBox1, 1);
    auto* moves = new QHBoxLayout;
    QPushButton* up = Button(this, QStringLiteral("\u25B2"), QStringLiteral("Omhoog"));
    QPushButton* down = Button(this, QStringLiteral("\u25BC"), QStringLiteral("Omlaag"));
    moves->addWidget(up);
    moves->addWidget(down);
    moves->addStretch(1);
    left->addLayout(moves);
    Label2 = new QLabel(this);
    left->addWidget(Label2);

    auto* right = new QVBoxLayout;
    QPushButton* naam = Button(this, QStringLiteral("Naam Wijzigen"));
    QPushButton* bewerken = Button(this, QStringLiteral("Bewerken Rubriek"), QStringLiteral("Rubriek bewerken"));
    QPushButton* verwijderen = Button(this, QStringLiteral("Verwijderen Rubriek"), QStringLiteral("Verwijderen rubriek"));
    QPushButton* invoegen = Button(this, QStringLiteral("Invoegen Rubriek"), QStringLiteral("Invoegen rubriek"));
    QPushButton* print = Button(this, QStringLiteral("Print"));
    for (QPushButton* b : {naam, bewerken, verwijderen, invoegen, print})
        right->addWidget(b);
    right->addStretch(1);
    BitBtn1 = Button(this, QStringLiteral("Annuleren"));
    OKbtn = Button(this, QStringLiteral("OK"));
    right->addWidget(BitBtn1);
    right->addWidget(OKbtn);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right);
    MainMenu1 = new QMenuBar(this);
    QMenu* bestand = MainMenu1->addMenu(QStringLiteral("Bestand"));
    // Menu entries and buttons call the same methods, so a change in one of those methods reaches
    // both ways in.
    bestand->addAction(QStringLiteral("&Nieuw"), this, [this] { Nieuw(); });
    bestand->addAction(QStringLiteral("&Openen"), this, [this] { Openen(); });
    bestand->addAction(QStringLiteral("&Opslaan"), this, [this] { Opslaan(); });
    bestand->addAction(QStringLiteral("Opslaan &Als..."), this, [this] { OpslaanAls(); });
    bestand->addSeparator();
    bestand->addAction(QStringLiteral("&Hoofdmenu"), this, [this] { OKbtnClick(); });

    auto* column = new QVBoxLayout(this);
    column->setMenuBar(MainMenu1);
    column->addLayout(tools);
    column->addLayout(body, 1);

    connect(nieuw, &QPushButton::clicked, this, [this] { Nieuw(); });
    connect(openen, &QPushButton::clicked, this, [this] { Openen(); });
    connect(bewaar, &QPushButton::clicked, this, [this] { Opslaan(); });
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(HelpContext); });
    // Closing with this button, like the menu entry Hoofdmenu, goes through OKbtnClick and thus
    // keeps the edits for the next opening. Only Annuleren drops them.
    connect(sluiten, &QPushButton::clicked, this, [this] { OKbtnClick(); });
    connect(OKbtn, &QPushButton::clicked, this, [this] { OKbtnClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // Only the working copy is emptied here. EditorExerciseList is not touched, so a later
        // opening loads the list as it stood before these edits.
        listboxleegmaken();
        ClickCancel();
    });
    connect(naam, &QPushButton::clicked, this, [this] { NaamWijzigen(); });
    connect(bewerken, &QPushButton::clicked, this, [this] { BewerkenRubriek(); });
    connect(verwijderen, &QPushButton::clicked, this, [this] { VerwijderenRubriek(); });
    connect(invoegen, &QPushButton::clicked, this, [this] { InvoegenRubriek(); });
    connect(print, &QPushButton::clicked, this, [this] { Print(); });
    connect(up, &QPushButton::clicked, this, [this] { Omhoog(); });
    connect(down, &QPushButton::clicked, this, [this] { Omlaag(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { BewerkenRubriek(); });
    listboxleegmaken();
}

Tmaakzoekform::~Tmaakzoekform() = default;

// Gives -1 unless the selected row also exists in Model. VerwijderenRubriek, Omhoog and Omlaag
// pass that -1 on to Model without a test of their own, so its operations must go on refusing it.
int Tmaakzoekform::Selected() const
{
    const int i = ListBox1->currentRow();
    return i >= 0 && i < Model.Count() ? i : -1;
}

void Tmaakzoekform::ShowCategories()
{
    // The row has to be read before clear(), which resets it to -1. Afterwards it is clamped: with
    // row 2 selected and two categories left it becomes 1, and -1 becomes 0. The count test is
    // needed because clamp may not be called with an upper bound of -1.
    const int keep = ListBox1->currentRow();
    ListBox1->clear();
    for (const auto& c : Model.Categories)
        ListBox1->addItem(c.Name);
    if (Model.Count() > 0)
        ListBox1->setCurrentRow(std::clamp(keep, 0, Model.Count() - 1));
}

void Tmaakzoekform::listboxleegmaken()
{
    // Model goes first, because ShowCategories fills the list box from it and would otherwise
    // bring the old names back.
    Model.Clear();
    ListBox1->clear();
    ShowCategories();
    ListBox1->setCurrentRow(0);
}

void Tmaakzoekform::zetitems()
{
    if (EditorExerciseList) {
        Model.LoadFrom(*EditorExerciseList);
        // Dropping the selection makes ShowCategories choose the first category of the loaded list
        // instead of the row number that was selected in the previous one.
        ListBox1->setCurrentRow(-1);
        ShowCategories();
    } else {
        EditorExerciseList = std::make_unique<tzoeklijst>();
        listboxleegmaken();
        // Reset after the emptying, so that a fresh list counts as unchanged whatever the steps
        // before did to the flag.
        changed = false;
    }
}

void Tmaakzoekform::Nieuw()
{
    EditorExerciseList = std::make_unique<tzoeklijst>();
    // Without a path the next Opslaan goes to OpslaanAls and asks for a name, so the new list
    // cannot overwrite the file that was open before.
    EditorExerciseFile.clear();
    listboxleegmaken();
    changed = false;
    Label2->clear();
}

void Tmaakzoekform::Openen()
{
    TFileDialogRequest request;
    request.Filter = QStringLiteral("Zoek het voorschrift(*.src)|*.src|(Oude plotmira)*.srh|*.srh");
    request.DefaultExtension = QStringLiteral("SRC");
    request.MustExist = true;
    const TFileDialogReply reply = RunFileDialog(request, this);
    if (!reply.Accepted)
        return;
    // The test ignores case and accepts the text anywhere in the path. It decides both whether a
    // read failure is reported and whether the path is kept for saving.
    const bool srcName = reply.FileName.toUpper().contains(QStringLiteral(".SRC"));
    bool ok = true;
    auto list = tzoeklijst::CreateFromFile(reply.FileName, &ok);
    // An unreadable ".SRC" file keeps what the editor holds.
    if (srcName && !ok) {
        ShowMessageDialog(QStringLiteral("Het bestand %1 kan niet worden gelezen.").arg(reply.FileName), QString(),
            mtWarning, {mbOK});
        return;
    }
    EditorExerciseList = std::move(list);
    // A list read from the older format gets no path. Opslaan then asks for a name instead of
    // writing the new format over the old file.
    EditorExerciseFile = srcName ? reply.FileName : QString();
    zetitems();
    changed = false;
}

// Writes a list freshly built from Model and reports a failure itself, so callers only pass the
// result on. EditorExerciseList is not updated by saving.
bool Tmaakzoekform::Store(const QString& path)
{
    if (Model.Build()->store(path))
        return true;
    ShowMessageDialog(QStringLiteral("Het bestand kan niet worden opgeslagen: ") + path, QString(), mtError, {mbOK});
    return false;
}

bool Tmaakzoekform::Opslaan()
{
    if (EditorExerciseFile.isEmpty())
        return OpslaanAls();
    if (!Store(EditorExerciseFile))
        return false;
    // Reached only after a successful write. FormCloseQuery reads this flag to learn whether it
    // may let the window go.
    changed = false;
    return true;
}

bool Tmaakzoekform::OpslaanAls()
{
    // A list without categories is not written, and no file dialog appears.
    if (ListBox1->count() < 1)
        return false;
    TFileDialogRequest request;
    request.Kind = TFileDialogKind::Save;
    request.Filter = QStringLiteral("Zoek de formule (*,SRC)|*.SRC");
    request.DefaultExtension = QStringLiteral("SRC");
    request.FileName = EditorExerciseFile;
    const TFileDialogReply reply = RunFileDialog(request, this);
    if (!reply.Accepted)
        return false;
    // The completed name is the one stored, shown and remembered, so that a following Opslaan
    // writes to the same file.
    const QString path = WithDefaultExtension(reply.FileName, QStringLiteral("SRC"));
    // A failed write keeps the old path and the changes.
    if (!Store(path))
        return false;
    EditorExerciseFile = path;
    Label2->setText(path);
    changed = false;
    return true;
}

void Tmaakzoekform::Print()
{
    std::unique_ptr<QPrinter> printer = ChooseExercisePrinter(this);
    if (!printer)
        return;
    QPainter p;
    if (!p.begin(printer.get()))
        return; // printing errors are not reported
    const QFontMetrics fm(p.font(), printer.get());
    // drawText takes the baseline as its height, so the first line starts one ascent below the top
    // edge to be fully visible.
    int y = fm.ascent();
    auto line = [&](const QString& text) {
        p.drawText(0, y, text);
        y += fm.height();
    };
    if (!EditorExerciseFile.isEmpty())
        line(QStringLiteral("Naam bestand ") + EditorExerciseFile);
    // The blank line stands between the file name and the categories, and is also printed when
    // there is no file name.
    line(QString());
    for (const auto& c : Model.Categories)
        line(c.Name);
    p.end();
}

void Tmaakzoekform::InvoegenRubriek()
{
    QString name;
    if (!InputQueryDialog(EditorCaption, CategoryPrompt, name))
        return;
    Model.Insert(name);
    ShowCategories();
    // ShowCategories restores the earlier selection, so the last row has to be selected explicitly
    // afterwards.
    ListBox1->setCurrentRow(Model.Count() - 1);
}

void Tmaakzoekform::NaamWijzigen()
{
    const int i = Selected();
    if (i < 0)
        return;
    QString name = Model.Categories[static_cast<size_t>(i)].Name;
    Model.Rename(i, name); // counts as a change even when the question is cancelled
    if (InputQueryDialog(EditorCaption, CategoryPrompt, name))
        Model.Rename(i, name);
    ShowCategories();
}

void Tmaakzoekform::VerwijderenRubriek()
{
    // The list is redrawn only if something was removed. ShowCategories then selects the category
    // that moved into the place, or the new last one.
    if (Model.Delete(Selected()))
        ShowCategories();
}

void Tmaakzoekform::BewerkenRubriek()
{
    const int i = Selected();
    if (i < 0)
        return;
    auto& category = Model.Categories[static_cast<size_t>(i)];
    Tmaakzoekselform dlg(this);
    dlg.setWindowTitle(category.Name);
    // The dialog gets its own copies, so Annuleren leaves the category alone. They must be in
    // place before maakdrawgrid, which sizes the rows from them.
    dlg.Exercises = CopyExercises(category.Exercises);
    dlg.maakdrawgrid();
    // The dialog's Changed flag goes along, so Model can tell an OK after edits from an OK without
    // them.
    if (dlg.ShowModal() == mrOk)
        Model.ReplaceExercises(i, dlg.Exercises, dlg.Changed);
}

void Tmaakzoekform::Omhoog()
{
    const int i = Selected();
    if (Model.MoveUp(i)) {
        ShowCategories();
        // The selection follows the moved category, so repeated clicks keep moving the same one:
        // from row 2 it goes to 1 and then to 0.
        ListBox1->setCurrentRow(i - 1);
    }
}

void Tmaakzoekform::Omlaag()
{
    const int i = Selected();
    if (Model.MoveDown(i)) {
        ShowCategories();
        ListBox1->setCurrentRow(i + 1);
    }
}

void Tmaakzoekform::OKbtnClick()
{
    // Built before the window closes, because Model disappears with it and only the global list
    // remains for the next opening.
    EditorExerciseList = Model.Build();
    ClickOk();
}

bool Tmaakzoekform::FormCloseQuery()
{
    if (!changed)
        return true;
    const int answer = ShowMessageDialog(QStringLiteral("Bestand veranderd. Bewaren ?"), QString(), mtWarning,
        {mbYes, mbNo, mbCancel});
    if (answer == mrNo)
        return true;
    if (answer != mrYes)
        return false;
    // The outcome is read from changed rather than from the result. A cancelled file dialog or
    // failed write leaves the flag set, so the window stays open and the edits survive.
    Opslaan();
    return !changed;
}

namespace {
// The constant exists to run the lambda during program start, which hooks the editor into the
// teacher menu. Each call builds a new modal window on the stack; the list and path carry over
// through the globals.
const bool editorRegistered = [] {
    TeacherMenuSeam().openExerciseEditor = [](QWidget* owner) {
        Tmaakzoekform editor(owner);
        editor.ShowModal();
    };
    return true;
}();
} // namespace
