/*
 * Paints the items of a graph document as rows of a one-column grid and passes clicks on to
 * switching, deleting or editing. Two hidden formula widgets are scratch renderers shared by the
 * rows: maakdrawgrid loads each item into them to measure its row, and DrawCell loads it again to
 * paint it. DrawGrid1DblClick picks one of three editors by the kind of item. A change in the
 * number or formulas of the items must be followed by maakdrawgrid, or the rows no longer match
 * the document.
 */
#include "plotting/selection.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "formula/formule.h"
#include "formula/globals.h"
#include "formula/profile.h"
#include "plotting/axes.h"
#include "plotting/defcurve.h"
#include "plotting/defformula.h"
#include "plotting/functielijst.h"
#include "plotting/kromme.h"
#include "plotting/tableinput.h"

namespace {

// The pixmap stays transparent outside the box, so the row colour shows around it. The corner at
// 1.5 makes the one-pixel pen cover whole pixels, which keeps the lines sharp under antialiasing.
QPixmap CheckPicture(bool checked)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    if (checked) {
        p.setPen(QPen(QColor(0, 120, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(4, 8.5), QPointF(7, 11.5), QPointF(12.5, 4.5)}));
    }
    return pm;
}

bool LeftToRight() { return DialogProfile().left_to_right; }

} // namespace

Tselectieform::Tselectieform(QWidget* parent) : TDefinitionDialog(parent)
{
    checked_ = CheckPicture(true);
    unchecked_ = CheckPicture(false);
    setWindowTitle(CaptionPrefix + QStringLiteral("Wijzigen voorschriften en tabellen"));

    DrawGrid1 = new TDrawGrid(this);
    DrawGrid1->SetColCount(1);
    DrawGrid1->SetRowCount(1);
    DrawGrid1->SetFixedCols(0);
    DrawGrid1->SetFixedRows(0);
    DrawGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DrawGrid1->SetColumnsFillWidth(true);
    Formule1 = new Tformule(this);
    formule2 = new Tformule(this);
    Formule1->hide();
    formule2->hide();

    Panel1 = new QWidget(this);
    Button2 = new QPushButton(QStringLiteral("Verwijderen"), Panel1);
    Button3 = new QPushButton(QStringLiteral("Wijzigen"), Panel1);
    BitBtn1 = new QPushButton(QStringLiteral("Annuleren"), Panel1);
    BitBtn2 = new QPushButton(QStringLiteral("OK"), Panel1);
    auto* side = new QVBoxLayout(Panel1);
    side->setContentsMargins(8, 0, 0, 0);
    side->addWidget(Button2);
    side->addWidget(Button3);
    side->addStretch(1);
    side->addWidget(BitBtn1);
    side->addWidget(BitBtn2);
    Panel1->setFixedWidth(130);
    auto* row = new QHBoxLayout(this);
    row->addWidget(DrawGrid1, 1);
    row->addWidget(Panel1);

    DrawGrid1->OnDrawCell = [this](int c, int r, const QRect& rect, int state, QPainter& p) {
        DrawCell(c, r, rect, state, p);
    };
    DrawGrid1->OnMouseDown = [this](QMouseEvent* e) {
        int c = 0, r = 0;
        if (e->button() == Qt::LeftButton && DrawGrid1->MouseToCell(e->position().toPoint(), c, r))
            ToggleAt(int(e->position().x()), r);
    };
    DrawGrid1->OnDblClick = [this] { DrawGrid1DblClick(); };
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { DrawGrid1DblClick(); });
    WireOkCancel(BitBtn2, BitBtn1);
    resize(560, 380);
}

Tselectieform::~Tselectieform() = default;

// The axes of the dialog's own document come first, then those of the current graph document;
// without either the name is empty.
QString Tselectieform::HorzName() const
{
    const t_assen* a = Document && Document->Axes ? Document->Axes.get()
        : CurrentGraphDocument && CurrentGraphDocument->Axes ? CurrentGraphDocument->Axes.get() : nullptr;
    return a ? a->HorzName : QString();
}

QString Tselectieform::VertName() const
{
    const t_assen* a = Document && Document->Axes ? Document->Axes.get()
        : CurrentGraphDocument && CurrentGraphDocument->Axes ? CurrentGraphDocument->Axes.get() : nullptr;
    return a ? a->VertName : QString();
}

void Tselectieform::FormActivate()
{
    // Comes before maakdrawgrid, which asks Formule1 for the row heights.
    Formule1->MeasureFont();
    maakdrawgrid();
    Formule1->HorzName = HorzName();
    Formule1->VertName = VertName();
}

void Tselectieform::resizeEvent(QResizeEvent* e)
{
    TDefinitionDialog::resizeEvent(e); // the grid's column follows its own width
}

// Loads one item into the scratch widgets; Document must be set. A function named f gets the
// prefix "f: ", while a curve gives one formula to each widget, such as "x = " and "y = ". For a
// function formule2 keeps what it held before, so callers use it only when IsCurve is true.
void Tselectieform::RenderItem(int index, TColor colour)
{
    Formule1->Color = colour;
    formule2->Color = colour;
    if (const tfunctie* f = Document->Function(index)) {
        Formule1->SetCopyWithPrefix(*f, f->Name + QStringLiteral(": "));
    } else if (const tkromme* c = Document->Curve(index)) {
        if (c->XFormula)
            Formule1->SetCopyWithPrefix(*c->XFormula, HorzName() + QStringLiteral(" = "));
        if (c->YFormula)
            formule2->SetCopyWithPrefix(*c->YFormula, VertName() + QStringLiteral(" = "));
    }
}

void Tselectieform::maakdrawgrid()
{
    const int n = Document ? Document->Count() : 0;
    // An empty list hides the grid instead of giving it zero rows; the button handlers test
    // isHidden() for this state.
    if (n == 0) {
        DrawGrid1->hide();
        return;
    }
    DrawGrid1->SetRowCount(n);
    for (int i = 0; i < n; ++i) {
        RenderItem(i, clWhite);
        int h = Formule1->GetFormulaHeight() + 4;
        // A curve's row holds two formulas under each other: heights 20 and 22 give 42, while a
        // function of height 20 gets 24 with its margin.
        if (Document->IsCurve(i))
            h = Formule1->GetFormulaHeight() + formule2->GetFormulaHeight();
        DrawGrid1->SetRowHeight(i, h);
    }
    DrawGrid1->SetCol(0);
    // After the bottom row is deleted the current row can lie past the end: with 3 rows left, row
    // 3 becomes row 2.
    if (DrawGrid1->Row() >= n)
        DrawGrid1->SetCurrentCell(0, n - 1);
    DrawGrid1->show();
    DrawGrid1->viewport()->update();
}

void Tselectieform::DrawCell(int, int row, const QRect& rect, int state, QPainter& p)
{
    if (!Document || row < 0 || row >= Document->Count())
        return;
    const TColor colour = (state & gdSelected) ? clAqua : clWhite;
    p.fillRect(rect, ColorFromTColor(colour));
    RenderItem(row, colour);
    const int C = CheckWidth();
    const bool ltr = LeftToRight();
    Formule1->ShowNameLabel = false;
    Formule1->RenderBitmap(colour, -1);
    const QImage& first = Formule1->Bitmap();
    const int x = Formule1->RightToLeft ? rect.right() + 1 - 2 * C - first.width() : rect.left() + 2 * C;
    p.drawImage(x, rect.top(), first);
    if (Document->IsCurve(row)) {
        // The second formula needs a widget of its own, because first still refers to Formule1's
        // bitmap and its height places the lower line and the check picture.
        formule2->RenderBitmap(colour, -1);
        const QImage& second = formule2->Bitmap();
        const int x2 = ltr ? rect.left() + 2 * C : rect.right() + 1 - 2 * C - second.width();
        p.drawImage(x2, rect.top() + first.height(), second);
    }
    const QPixmap& check = Document->Item(row).Visible() ? checked_ : unchecked_;
    // Right to left the picture ends 15 pixels before the cell's edge: in a cell 400 wide starting
    // at 0 it begins at 369. ToggleAt repeats this sum for its click zone, so the two must change
    // together.
    const int cx = ltr ? rect.left() : rect.right() + 1 - C - 15;
    p.drawPixmap(cx, rect.top() + (first.height() - check.height()) / 2, check);
}

bool Tselectieform::ToggleAt(int x, int row)
{
    if (!Document || row < 0 || row >= Document->Count())
        return false;
    const int C = CheckWidth();
    const QRect cell = DrawGrid1->CellRect(0, row);
    const bool hit = LeftToRight() ? x < C : x > cell.right() + 1 - C - 15;
    if (!hit)
        return false;
    if (tfunctie* f = Document->Function(row))
        f->Visible = !f->Visible;
    else if (tkromme* c = Document->Curve(row))
        c->Visible = !c->Visible;
    // Visibility changes the check picture but not the formulas, so a repaint will do and no row
    // is measured again.
    DrawGrid1->viewport()->update();
    return true;
}

void Tselectieform::Button2Click()
{
    if (!Document || Document->Count() == 0 || DrawGrid1->isHidden())
        return;
    const int row = DrawGrid1->Row();
    if (row < 0 || row >= Document->Count())
        return;
    Document->Delete(row);
    maakdrawgrid();
}

void Tselectieform::DrawGrid1DblClick()
{
    if (!Document || DrawGrid1->isHidden())
        return;
    const int row = DrawGrid1->Row();
    if (row < 0 || row >= Document->Count())
        return;
    if (const tfunctie* f = Document->Function(row)) {
        if (IsTableFunction(*f))
            EditTableItem(row);
        else
            EditFormula(row);
    } else {
        EditCurveItem(row);
    }
    // The editors do not report whether anything changed, so the rows are measured again even
    // after a cancel.
    maakdrawgrid();
}

void Tselectieform::EditTableItem(int index)
{
    // The table is an item of this dialog's document: its name check and its bounds
    // are that document's, so Cancel of the caller leaves every other document alone.
    Ttabelinform table(this);
    table.IsNew = false;
    table.Table = Document->Function(index);
    table.vultabel(Document);
    table.ShowModal();
}

// Edits copies of the function and the axes, and replaces the item only on OK. Document->Axes must
// exist, since it is dereferenced here. f refers to the item itself, so it may not be used after
// the Delete below.
void Tselectieform::EditFormula(int index)
{
    const tfunctie& f = *Document->Function(index);
    Tdefform3 form(this);
    form.IsNew = false;
    form.Axes = t_assen::CreateCopy(*Document->Axes);
    form.Formule1->SetFunction(tfunctie::CreateCopy(f));
    form.Document = Document;
    form.CallerParameters = nullptr;
    form.Edit1->setText(f.Name);
    form.ParametersAllowed = f.ParameterCount() > 0;
    form.SpinEdit1->setValue(f.GraphCount);
    form.prepare();
    if (form.ShowModal() != mrOk)
        return;
    std::unique_ptr<tfunctie> edited = tfunctie::CreateCopy(form.EditedFunction());
    edited->SetName(form.Edit1->text());
    edited->Correct = true;
    // The replacement is complete before the old item goes, and inserting at the freed index keeps
    // the order of the list.
    Document->Delete(index);
    Document->Insert(index, std::move(edited));
}

// The curve object stays in the list and is handed to StoreCurve only on OK, so no Delete and
// Insert are needed as in EditFormula.
void Tselectieform::EditCurveItem(int index)
{
    tkromme& curve = *Document->Curve(index);
    TtweefunForm form(this);
    form.IsNew = false;
    form.AllowEmpty = false;
    form.Axes = t_assen::CreateCopy(*Document->Axes);
    form.LoadCurve(curve);
    form.prepareformulier();
    if (form.ShowModal() == mrOk)
        form.StoreCurve(curve);
}
