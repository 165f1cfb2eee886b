/*
 * Lets the user type a table of x and y points in a grid dialog and turns it into a function of
 * the document. Opening copies the points of an existing table from its tree into a list of rows
 * the dialog owns; the grid's callbacks then read and edit those rows cell by cell, each cell
 * holding a number and its text. Nothing reaches the function before closing with OK, when the
 * rows are sorted and trimmed and written back both as a tree and as a list of constants. The
 * dialog must be filled before it is activated, and the grid must let go of a list before that
 * list is replaced or destroyed.
 */
#include "plotting/tableinput.h"

#include <algorithm>

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "plotting/axes.h"
#include "plotting/functielijst.h"

namespace {

bool HasValue(Extended v) { return v != NoValue; }

// Brings names to a form in which case and blanks do not count: "Tabel 1" and "tabel1" both give
// "TABEL1". A name of blanks alone gives an empty string, which is how FormCloseQuery finds a
// missing name.
QString CompactUpper(const QString& s)
{
    QString r = s.toUpper();
    r.remove(QLatin1Char(' '));
    return r;
}

// A column of the table with a point going in (a plus) or out (a cross).
QIcon PointIcon(bool insert)
{
    QPixmap pm(24, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(Qt::white);
    // The half-pixel coordinates centre the one-pixel pen on whole pixels, so that the outline
    // stays sharp with antialiasing on.
    p.drawRect(QRectF(1.5, 1.5, 10, 17));
    p.drawLine(QPointF(1.5, 10), QPointF(11.5, 10));
    QPen mark(insert ? QColor(0, 130, 0) : QColor(200, 0, 0), 2.4, Qt::SolidLine, Qt::RoundCap);
    p.setPen(mark);
    if (insert) {
        p.drawLine(QPointF(18, 5), QPointF(18, 15));
        p.drawLine(QPointF(13, 10), QPointF(23, 10));
    } else {
        p.drawLine(QPointF(14, 6), QPointF(22, 14));
        p.drawLine(QPointF(22, 6), QPointF(14, 14));
    }
    return QIcon(pm);
}

} // namespace

// ---------------------------------------------------------------------------------
// The points

std::unique_ptr<ttabellist> ttabellist::CreateCopy(const ttabellist& source)
{
    // The Complete flag goes along because NewRecord depends on it. Each record is copied too, so
    // edits in the copy leave the source as it was.
    auto list = std::make_unique<ttabellist>(source.Complete);
    for (int i = 0; i < source.Count(); ++i)
        list->Add(std::make_unique<ttabelrec>(*source.Rec(i)));
    return list;
}

bool ttabellist::IsValid(int) const { return false; }

bool ttabellist::MayInsert(int) const { return true; }

// With Complete set, a new row gets the x that continues the list: 1 in an empty list, 5 after a
// single 4, and 8 after 2 and 5 (2 * 5 - 2). Otherwise the record is returned as constructed.
std::unique_ptr<TListRecord> ttabellist::NewRecord()
{
    auto r = std::make_unique<ttabelrec>();
    if (!Complete)
        return r;
    const int n = Count();
    if (n == 0) {
        r->X = 1;
    } else {
        const Extended last = Rec(n - 1)->X;
        const Extended before = n >= 2 ? Rec(n - 2)->X : NoValue;
        // Without a last x there is no step to repeat; without the one before it the step is 1.
        if (!HasValue(last))
            r->X = NoValue;
        else if (n == 1 || !HasValue(before))
            r->X = last + 1;
        else
            r->X = 2 * last - before;
    }
    // The cells show the text and not the number, so a proposed x needs its text as well.
    if (HasValue(r->X))
        r->XText = FormatValue(DigitCount, r->X);
    return r;
}

// Works on copies, so the rows given stay as typed if closing is refused; gives null when no point
// is left. Sorting comes first because the trimming looks only at the two ends. Rows (3, 9), (1,
// empty), (2, 4) and a blank one sort to 1, 2, 3, blank; the blank goes at the back, 1 at the
// front, and 2 and 3 remain. A row without y between complete ones is kept.
std::unique_ptr<ttabellist> CleanTableRows(const ttabellist& rows)
{
    std::vector<ttabelrec> points;
    points.reserve(std::size_t(rows.Count()));
    for (int i = 0; i < rows.Count(); ++i)
        points.push_back(*rows.Rec(i));
    // Empty x values (NoValue) sort last.
    std::stable_sort(points.begin(), points.end(), [](const ttabelrec& a, const ttabelrec& b) { return a.X < b.X; });
    for (ttabelrec& p : points) {
        p.XText = p.XText.trimmed();
        p.YText = p.YText.trimmed();
    }
    while (!points.empty() && (!HasValue(points.back().X) || !HasValue(points.back().Y)))
        points.pop_back();
    // Only y needs a test here: rows without x sort last, so the loop above has already dropped
    // them.
    std::size_t first = 0;
    while (first < points.size() && !HasValue(points[first].Y))
        ++first;
    if (first >= points.size())
        return nullptr;
    auto list = std::make_unique<ttabellist>(rows.Complete);
    for (std::size_t i = first; i < points.size(); ++i)
        list->Add(std::make_unique<ttabelrec>(points[i]));
    return list;
}

// Replaces whatever rows held, so a function without a table leaves the list empty. The table node
// may be the root itself or the root's first child; StoreTableRows builds the second form.
void ReadTableRows(const tfunctie& table, ttabellist& rows)
{
    rows.Clear();
    const teditnode* root = table.Tree.get();
    if (!root)
        return;
    const teditnode* node = root->Kind == enTable ? root : root->First();
    if (!node || node->Kind != enTable)
        return;
    for (int i = 0; i < node->Count(); ++i) {
        const teditnode* p = node->Child(i);
        if (p->Kind != enTablePoint)
            continue;
        auto r = std::make_unique<ttabelrec>();
        r->X = p->XValue;
        r->Y = p->YValue;
        r->XText = p->XText;
        r->YText = p->YText;
        rows.Add(std::move(r));
    }
}

// Stores the points twice, in the tree for reading them back and in the constants of the compiled
// function; the two must stay in step. Index 0 of the constants stays 0, the pairs follow from
// index 1, and NoValue closes the list. Two points take six entries: x at 1 and 3, y at 2 and 4,
// NoValue at 5.
void StoreTableRows(tfunctie& table, const ttabellist& rows)
{
    auto root = std::make_unique<teditnode>(enList, QStringLiteral("tabellijst"));
    auto* node = root->Add(std::make_unique<teditnode>(enTable, QStringLiteral("tabeltype")));
    const int n = rows.Count();
    TCompiledCode& c = table.Compiled;
    c.Constants.assign(std::size_t(2 * n + 2), 0);
    for (int i = 0; i < n; ++i) {
        const ttabelrec& r = *rows.Rec(i);
        auto* p = node->Add(std::make_unique<teditnode>(enTablePoint, QString()));
        p->XValue = r.X;
        p->YValue = r.Y;
        p->XText = r.XText;
        p->YText = r.YText;
        c.Constants.Set(std::size_t(2 * i + 1), r.X);
        c.Constants.Set(std::size_t(2 * i + 2), r.Y);
    }
    c.Constants.Set(std::size_t(2 * n + 1), NoValue);
    // This is the index of the closing NoValue, one less than the number of entries: 5 for two
    // points.
    c.ConstantCount = 2 * n + 1;
    table.Tree = std::move(root);
}

// Needs at least one row and rows sorted by x, as CleanTableRows gives them. The range extends a
// tenth of the width beyond the points: x from 0 to 10 gives -1 here and 11 in TableXRangeHigh.
// Points less than 0.1 apart would give almost no width, so a single point at 5 gets 4 to 6.
Extended TableXRangeLow(const ttabellist& list)
{
    const Extended a = list.Rec(0)->X, b = list.Rec(list.Count() - 1)->X;
    return b >= a + 0.1L ? a - 0.1L * (b - a) : b - 1;
}

Extended TableXRangeHigh(const ttabellist& list)
{
    const Extended a = list.Rec(0)->X, b = list.Rec(list.Count() - 1)->X;
    return b >= a + 0.1L ? b + 0.1L * (b - a) : b + 1;
}

QString TableCellText(const ttabelrec& rec, bool xCell)
{
    const Extended v = xCell ? rec.X : rec.Y;
    if (!HasValue(v))
        return xCell ? QStringLiteral("***") : QStringLiteral("****");
    QString t = xCell ? rec.XText : rec.YText;
    // Only the shown copy gets a blank after the minus sign, "-3" becoming "- 3"; the record keeps
    // the text as typed. A lone "-" or one already followed by a blank is left alone.
    if (t.size() > 1 && t.at(0) == QLatin1Char('-') && t.at(1) != QLatin1Char(' '))
        t.insert(1, QLatin1Char(' '));
    return t;
}

QString NameExistsMessage(const QString& name)
{
    return QStringLiteral("Naam ") + name + QStringLiteral(" bestaat al. Kies andere naam");
}

// Ignores case and blanks at the ends, but blanks inside a name count: "f 1" and "f1" differ here.
// The function passed as except is skipped, so that a table does not clash with itself.
bool FormulaNameUsed(const tfunctielijst& document, const QString& name, const tfunctie* except)
{
    const QString wanted = name.trimmed();
    for (int i = 0; i < document.Count(); ++i) {
        const tfunctie* f = document.Function(i);
        if (f && f != except && f->Name.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------
// The dialog

Ttabelinform::Ttabelinform(QWidget* parent) : TDefinitionDialog(parent)
{
    setWindowTitle(QStringLiteral("Tabelinvoer"));
    Timer1 = new QTimer(this);
    Timer1->setInterval(10);
    // Single shot with a short delay: FormActivate can return before the question about the axis
    // names opens its own dialog.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

    const QColor grey(192, 192, 192);
    Panel1 = new QWidget(this);
    Label1 = new QLabel(QStringLiteral(" Naam Tabel"), Panel1);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setMaxLength(tfunctie::MaxNameLength);
    Edit1->setFixedWidth(110);
    Label1->setBuddy(Edit1);
    CheckBox1 = new QCheckBox(QStringLiteral("Punten verbinden"), Panel1);
    CheckBox2 = new QCheckBox(QStringLiteral("Punten Aan"), Panel1);
    CheckBox2->setChecked(true);
    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(8, 6, 8, 6);
    top->addWidget(Label1);
    top->addWidget(Edit1);
    top->addSpacing(20);
    top->addWidget(CheckBox1);
    top->addWidget(CheckBox2);
    top->addStretch(1);

    ListGrid1 = new TListGrid(this);
    ListGrid1->DefaultColWidth = 72;
    QFont gridFont(QStringLiteral("Arial"));
    gridFont.setPixelSize(14);
    ListGrid1->setFont(gridFont);
    ListGrid1->InplaceEditor()->setFont(gridFont);
    auto* margins = new QWidget(this);
    margins->setAutoFillBackground(true);
    QPalette pal = margins->palette();
    pal.setColor(QPalette::Window, grey);
    margins->setPalette(pal);
    auto* ml = new QVBoxLayout(margins);
    ml->setContentsMargins(8, 8, 8, 8);
    ml->addWidget(ListGrid1);

    Panel2 = new QWidget(this);
    BitBtn2 = new QPushButton(Panel2);
    BitBtn2->setToolTip(QStringLiteral("Invoegen punt"));
    BitBtn2->setIcon(PointIcon(true));
    BitBtn3 = new QPushButton(Panel2);
    BitBtn3->setToolTip(QStringLiteral("Verwijderen punt"));
    BitBtn3->setIcon(PointIcon(false));
    for (QPushButton* b : {BitBtn2, BitBtn3}) {
        b->setIconSize(QSize(24, 20));
        b->setFixedSize(40, 30);
    }
    HelpBtn = new QPushButton(QStringLiteral("Help"), Panel2);
    BitBtn1 = new QPushButton(QStringLiteral("Annuleren"), Panel2);
    OKbtn = new QPushButton(QStringLiteral("OK"), Panel2);
    // TabFocus keeps a mouse click from moving the focus, so the grid's cell editor does not lose
    // it before the click's handler runs.
    for (QPushButton* b : {BitBtn2, BitBtn3, HelpBtn, BitBtn1, OKbtn}) {
        b->setFocusPolicy(Qt::TabFocus);
    }
    auto* bottom = new QHBoxLayout(Panel2);
    bottom->setContentsMargins(8, 6, 8, 6);
    bottom->addWidget(BitBtn2);
    bottom->addWidget(BitBtn3);
    bottom->addStretch(1);
    bottom->addWidget(HelpBtn);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(OKbtn);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel1);
    column->addWidget(margins, 1);
    column->addWidget(Panel2);

    ListGrid1->OnDrawCell = [this](int c, int r, const QRect& rect, int state, QPainter& p) {
        DrawCell(c, r, rect, state, p);
    };
    ListGrid1->OnGetEditText = [this](int c, int r, QString& t) { GetEditText(c, r, t); };
    ListGrid1->OnSetEditText = [this](int c, int r, const QString& t) { SetEditText(c, r, t); };
    // Lets through digits, comma, point, minus, backspace (8) and Enter (13). Any other key
    // becomes a null character, so letters cannot be typed, not even the e of an exponent.
    ListGrid1->OnKeyPress = [](QChar& key) {
        const bool allowed = key == QChar(8) || key == QChar(13) || key == QLatin1Char(',') ||
            key == QLatin1Char('-') || key == QLatin1Char('.') || (key >= QLatin1Char('0') && key <= QLatin1Char('9'));
        if (!allowed)
            key = QChar();
    };
    ListGrid1->onendedit = [this](int c, int r, const QString& t) { EndEdit(c, r, t); };
    ListGrid1->oninsertregel = [this] { InsertRegel(); };

    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    // The clicked signal comes from the user and not from setChecked, so the two check box
    // handlers can set each other's box without calling each other in turn.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
    WireOkCancel(OKbtn, BitBtn1);
    resize(520, 330);
}

// The list is destroyed with the dialog's members, while the grid, as a child widget, lives until
// the QWidget base is destroyed.
Ttabelinform::~Ttabelinform()
{
    // The grid must not paint or edit a list that is gone.
    ListGrid1->SetList(nullptr);
}

// Fills the dialog for a new table or an existing one. Without a document a new table starts with
// an empty name.
void Ttabelinform::vultabel(tfunctielijst* document)
{
    Document = document;
    const tinstelobject& profile = DialogProfile();
    Rows = std::make_unique<ttabellist>(profile.aanvullen);
    if (IsNew || !Table) {
        Edit1->setText(Document ? Document->NextFunctionName().left(tfunctie::MaxNameLength) : QString());
        CheckBox1->setChecked(true);
    } else {
        Edit1->setText(Table->Name);
        CheckBox1->setChecked(!Table->PointsOnly);
        CheckBox2->setChecked(Table->PointsShown);
        ReadTableRows(*Table, *Rows);
    }
    // With invoertabel 0 each point is a column, x above y; with other values each point is a row,
    // x left of y.
    const bool horizontal = profile.invoertabel == 0;
    ListGrid1->SetColumnsFillWidth(false);
    ListGrid1->SetHorizontal(horizontal);
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    if (horizontal) {
        ListGrid1->SetColWidth(0, 90);
        ListGrid1->SetRowHeight(0, 26);
        ListGrid1->SetRowHeight(1, 26);
        // Two rows of 26 pixels with one extra each, the scroll bar and 4 to spare: a bar of 15
        // gives 54 + 15 + 4 = 73.
        const int gridHeight = 2 * 27 + ListGrid1->horizontalScrollBar()->sizeHint().height() + 4;
        ListGrid1->setFixedHeight(gridHeight);
        setMaximumHeight(Panel1->sizeHint().height() + Panel2->sizeHint().height() + gridHeight + 16 + 150);
        // At least two thirds of the screen wide, since the points run sideways: 682 pixels on a
        // screen of 1024.
        resize(std::max(width(), screen.width() * 2 / 3), Panel1->sizeHint().height() +
            Panel2->sizeHint().height() + gridHeight + 24);
    } else {
        ListGrid1->SetColumnsFillWidth(true);
        setMaximumWidth(450);
        // The 520 by 330 set in the constructor becomes 450 by 350 here.
        resize(std::min(width(), 450), std::max(height(), 350));
    }
    // The list is attached once orientation and sizes are set. The current cell then becomes the x
    // of the first point; row or column 0 on the other side holds the axis names.
    ListGrid1->SetList(Rows.get());
    if (horizontal)
        ListGrid1->SetCurrentCell(1, 0);
    else
        ListGrid1->SetCurrentCell(0, 1);
}

void Ttabelinform::FormActivate()
{
    // Kept so that FormCloseQuery can tell a changed name from the table's own; empty for a new
    // table, whose name is therefore always checked.
    NameAtOpen = IsNew || !Table ? QString() : Table->Name;
    setWindowTitle(IsNew || !Table ? QStringLiteral("Nieuwe tabel") : QStringLiteral("Wijzig tabel"));
    if (Document && Document->Axes && Document->Axes->HorzName.isEmpty())
        Timer1->start();
    ListGrid1->setFocus();
}

void Ttabelinform::Timer1Timer()
{
    Timer1->stop();
    if (Document && Document->Axes) {
        std::unique_ptr<t_assen> axes;
        bool now = false, changed = false;
        EditAxisNames(nullptr, false, *Document->Axes, axes, now, changed, this);
        // The axes are edited apart from the document's and replace them only when accepted.
        // Otherwise the table dialog closes as cancelled too, so no points are entered without
        // this step.
        if (now && axes)
            Document->Axes = std::move(axes);
        else
            done(mrCancel);
    }
    ListGrid1->viewport()->update();
}

void Ttabelinform::HelpBtnClick() { ShowHelpTopic(HelpContext); }

bool Ttabelinform::IsXCell(int col, int row) const
{
    return ListGrid1->Horizontal() ? row == 0 : col == 0;
}

// Finds the point behind a cell. Points start at column or row 1, so the index is one less, and
// the headings at 0 give null. With append, a cell past the end creates the rows up to it: with 3
// rows, index 5 adds rows 3, 4 and 5. The record stays owned by Rows.
ttabelrec* Ttabelinform::RecordAt(int col, int row, bool append)
{
    if (!Rows)
        return nullptr;
    const int index = (ListGrid1->Horizontal() ? col : row) - 1;
    if (index < 0)
        return nullptr;
    if (index >= Rows->Count()) {
        if (!append)
            return nullptr;
        // Added one at a time because NewRecord continues from the rows already there, including
        // those just added.
        while (Rows->Count() <= index)
            Rows->Add(Rows->NewRecord());
        ListGrid1->SyncWithList();
    }
    return Rows->Rec(index);
}

void Ttabelinform::DrawCell(int col, int row, const QRect& rect, int state, QPainter& p)
{
    p.setPen(Qt::black);
    const bool horizontal = ListGrid1->Horizontal();
    if (state & gdFixed) {
        const t_assen* axes = Document ? Document->Axes.get() : nullptr;
        const bool xLabel = horizontal ? row == 0 : col == 0;
        const QString name = axes ? (xLabel ? axes->HorzName : axes->VertName) : QString();
        if (horizontal)
            p.drawText(rect.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, name);
        else
            p.drawText(rect, Qt::AlignCenter, name);
        return;
    }
    // Painting must not make the table grow, so append is false and cells past the last point stay
    // blank.
    const ttabelrec* rec = RecordAt(col, row, false);
    if (!rec)
        return;
    const bool xCell = IsXCell(col, row);
    const QString text = TableCellText(*rec, xCell);
    if (!horizontal && (xCell ? rec->XText : rec->YText).isEmpty() && (xCell ? rec->X : rec->Y) != NoValue)
        return;
    p.drawText(rect.adjusted(0, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter, text);
}

void Ttabelinform::GetEditText(int col, int row, QString& text)
{
    // Opening a cell for editing is what creates a point past the end. The editor gets the stored
    // text, without the stars or the blank after the minus that TableCellText shows.
    ttabelrec* rec = RecordAt(col, row, true);
    if (!rec)
        return;
    text = IsXCell(col, row) ? rec->XText : rec->YText;
}

// Takes over the text while it is being typed, number and text together. An empty cell is stored
// at once as NoValue; EndEdit deals with text that still does not read as a number when editing
// stops.
void Ttabelinform::SetEditText(int col, int row, const QString& text)
{
    ttabelrec* rec = RecordAt(col, row, false);
    if (!rec)
        return;
    const QString t = text.trimmed();
    Extended v = NoValue;
    QString message;
    const bool empty = t.isEmpty();
    if (!empty && !TextToValue(t, v, message))
        return; // not a number yet: the record keeps what it had
    const bool xCell = IsXCell(col, row);
    (xCell ? rec->X : rec->Y) = empty ? NoValue : v;
    (xCell ? rec->XText : rec->YText) = empty ? QString() : t;
}

// Decides the cell when editing ends. Unlike SetEditText it does not keep the earlier value for
// unreadable text but empties the cell, so that a shown text always belongs to its number.
void Ttabelinform::EndEdit(int col, int row, const QString& text)
{
    ListGrid1->EditClean = true;
    ttabelrec* rec = RecordAt(col, row, false);
    if (!rec)
        return;
    const QString t = text.trimmed();
    Extended v = NoValue;
    QString message;
    const bool ok = !t.isEmpty() && TextToValue(t, v, message);
    const bool xCell = IsXCell(col, row);
    (xCell ? rec->X : rec->Y) = ok ? v : NoValue;
    (xCell ? rec->XText : rec->YText) = ok ? t : QString();
    ListGrid1->viewport()->update();
}

void Ttabelinform::InsertRegel()
{
    // The pupil goes on with the y value of the new point.
    if (ListGrid1->Horizontal())
        ListGrid1->MoveTo(ListGrid1->Col(), 1);
    else
        ListGrid1->MoveTo(1, ListGrid1->Row());
}

void Ttabelinform::BitBtn2Click()
{
    // An open edit must land in its own record before the insertion shifts the rows.
    ListGrid1->CommitEdit();
    if (!Rows)
        return;
    const int position = ListGrid1->Position();
    const int i = position - 1;
    Extended x = NoValue;
    // Between two points with known x the new one goes halfway: inserting at position 3 between x
    // values 2 and 4 gives 3. The neighbours are read before the insertion, since afterwards index
    // i is the new record. Before the first point, past the last or without Complete, x stays
    // empty.
    if (i > 0 && i < Rows->Count() && Rows->Complete) {
        const Extended a = Rows->Rec(i - 1)->X, b = Rows->Rec(i)->X;
        if (HasValue(a) && HasValue(b))
            x = (a + b) / 2;
    }
    const int before = Rows->Count();
    ListGrid1->InsertRecord(position);
    // Only a row that was really added is written to; otherwise index i would still be an existing
    // point and lose its x.
    if (Rows->Count() > before && i >= 0 && i < Rows->Count()) {
        ttabelrec* r = Rows->Rec(i);
        r->X = x;
        r->XText = HasValue(x) ? FormatValue(DigitCount, x) : QString();
    }
    ListGrid1->viewport()->update();
    ListGrid1->setFocus();
}

void Ttabelinform::BitBtn3Click()
{
    ListGrid1->DeleteRecord(ListGrid1->Position());
    ListGrid1->setFocus();
}

// Together with CheckBox2Click this keeps at least one box on after a click, as a table drawn with
// neither lines nor points would not be visible.
void Ttabelinform::CheckBox1Click()
{
    if (!CheckBox1->isChecked())
        CheckBox2->setChecked(true);
}

void Ttabelinform::CheckBox2Click()
{
    if (!CheckBox2->isChecked())
        CheckBox1->setChecked(true);
}

// Makes every check before it changes the function or the document, so a refused close leaves both
// untouched and the dialog open with the rows as typed.
bool Ttabelinform::FormCloseQuery()
{
    ListGrid1->CommitEdit();
    const QString name = Edit1->text();
    if (CompactUpper(name).isEmpty())
        return Refuse(TableMessage::NoName, Edit1);
    // A name that differs from the opening one only in case or blanks counts as unchanged and is
    // not looked up again.
    if (CompactUpper(name) != CompactUpper(NameAtOpen) && Document &&
        FormulaNameUsed(*Document, name, IsNew ? nullptr : Table))
        return Refuse(NameExistsMessage(name), Edit1);
    std::unique_ptr<ttabellist> cleaned = Rows ? CleanTableRows(*Rows) : nullptr;
    if (!cleaned)
        return Refuse(TableMessage::Empty, ListGrid1);
    // Assigning Rows destroys the old list, so the grid is detached first and then given the
    // cleaned one.
    ListGrid1->SetList(nullptr);
    Rows = std::move(cleaned);
    ListGrid1->SetList(Rows.get());
    if (IsNew || !Table) {
        std::unique_ptr<tfunctie> f = tfunctie::CreateEmpty();
        f->Compiled.Code = TCompiledCode::TableFunctionCode();
        // The plain pointer is taken before the function is moved away; afterwards the document
        // owns it, or the dialog itself when there is no document.
        Table = f.get();
        if (Document)
            Document->Add(std::move(f));
        else
            Owned = std::move(f);
    }
    StoreTableRows(*Table, *Rows);
    Table->SetName(name);
    Table->PointsOnly = !CheckBox1->isChecked();
    Table->PointsShown = CheckBox2->isChecked();
    // Comes last, when the table already has its new points, name and flags.
    if (Document)
        Document->ComputeAutoRange(false, nullptr, 0);
    return true;
}
