/*
 * Lets the user pick a table of the graph document, make a converted table or a fitted formula
 * from it, and name the result before it is added. ShowTablesDialog opens the list with either the
 * conversion or the fit buttons; a click goes through SelectedTable to ConvertTable or FitTable,
 * and OfferNewItem then runs the naming dialog. A unique_ptr holds the new item until that dialog
 * is accepted, after which it is moved into the document. The listed tables are borrowed pointers,
 * so the document must outlive the dialog and keep those items while it is open.
 */
#include "graphwindow/fitform.h"

#include <cmath>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "formula/dialogs.h"
#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/profile.h"
#include "graphwindow/convert.h"
#include "graphwindow/fit.h"
#include "graphwindow/fitgrid.h"
#include "plotting/functielijst.h"

namespace {

// Falls back on a default-constructed profile while CurrentProfile is null. The fallback is static
// because a reference to it is returned.
const tinstelobject& Profile()
{
    static const tinstelobject builtIn;
    return CurrentProfile ? *CurrentProfile : builtIn;
}

// The pictures of the buttons: the transformation as a formula, or the shape of the
// curve fitted.
QPixmap ConversionPicture(const QString& text)
{
    QPixmap pixmap(64, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(QColor(0, 0, 128));
    p.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return pixmap;
}

// `tag` must be 1 to 4: it indexes `dots` as tag - 1 without a check.
QPixmap FitPicture(int tag)
{
    QPixmap pixmap(40, 28);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::gray, 1));
    p.drawLine(4, 24, 36, 24);
    p.drawLine(6, 26, 6, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const QPointF dots[4][4] = {{{10, 20}, {17, 16}, {25, 11}, {32, 7}}, {{9, 6}, {15, 18}, {25, 19}, {33, 7}},
        {{10, 21}, {18, 20}, {26, 15}, {32, 5}}, {{9, 4}, {14, 13}, {22, 18}, {33, 20}}};
    for (const QPointF& d : dots[tag - 1])
        p.drawEllipse(d, 1.5, 1.5);
    // The curve is 31 points joined by lines, x running from 8 to 38 while u runs from 0 to 1.
    // Pixel y grows downwards, so a rising curve has a falling y: the straight line goes from 21
    // at u = 0 to 6 at u = 1.
    QPainterPath path;
    for (int i = 0; i <= 30; ++i) {
        const double x = 8 + i;
        double y = 0;
        const double u = i / 30.0;
        switch (tag) {
        case 1: y = 21 - 15 * u; break;
        case 2: y = 5 + 56 * (u - 0.5) * (u - 0.5); break;
        case 3: y = 22 - 18 * (std::exp(2.5 * u) - 1) / (std::exp(2.5) - 1); break;
        default: y = 22 - 18 / (1 + 8 * u); break;
        }
        if (i == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    // The black brush of the dots must go first, since drawPath would fill the area under the open
    // curve with it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::red, 1.5));
    p.drawPath(path);
    return pixmap;
}

// The tag is kept as a dynamic property, which the constructor of Ttabellenform reads back when it
// connects the clicks.
QPushButton* PictureButton(QWidget* parent, const QPixmap& picture, const QString& hint, int tag)
{
    auto* b = new QPushButton(parent);
    b->setIcon(QIcon(picture));
    b->setIconSize(picture.size());
    b->setToolTip(hint);
    b->setProperty("tag", tag);
    return b;
}

} // namespace

// ---------------------------------------------------------------------------------

TNameNewItemForm::TNameNewItemForm(bool table, const tfunctie& item, const tfunctielijst& document, QWidget* parent)
    : QDialog(parent), document_(document)
{
    setWindowTitle(CaptionPrefix + (table ? QStringLiteral("Tabellen omzetten") : QStringLiteral("Trendlijn(Regressie)")));
    auto* layout = new QVBoxLayout(this);
    if (!table) {
        Label1 = new QLabel(QStringLiteral("Gefitte functie"), this);
        layout->addWidget(Label1);
    }
    formule1 = new Tformule(this);
    formule1->setKanchange(false);
    if (document.Axes) {
        formule1->HorzName = document.Axes->HorzName;
        formule1->VertName = document.Axes->VertName;
    }
    // The control gets a copy; the item itself stays with the caller, who still has to move it
    // into the document.
    formule1->SetFunction(tfunctie::CreateCopy(item));
    layout->addWidget(formule1, 0, Qt::AlignLeft);
    auto* nameRow = new QHBoxLayout;
    Label2 = new QLabel(table ? QStringLiteral("Naam tabel") : QStringLiteral("Naam functie"), this);
    Edit1 = new QLineEdit(item.Name, this);
    Edit1->setMaxLength(tfunctie::MaxNameLength);
    nameRow->addWidget(Label2);
    nameRow->addWidget(Edit1, 1);
    layout->addLayout(nameRow);
    auto* buttons = new QHBoxLayout;
    CancelBtn = new QPushButton(QStringLiteral("Annuleren"), this);
    HelpBtn = new QPushButton(QStringLiteral("Help"), this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);
    buttons->addWidget(OKBtn);
    layout->addLayout(buttons);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(OKBtn, &QPushButton::clicked, this, [this] { TryAccept(); });
    setMinimumWidth(320);
}

TNameNewItemForm::~TNameNewItemForm() = default;

// Spaces around the name do not count: "  f " gives "f", and a name of spaces alone gives the
// empty string that TryAccept refuses. OfferNewItem reads the name through this same method, so
// the name stored is the name that was checked.
QString TNameNewItemForm::ChosenName() const
{
    return Edit1->text().trimmed().left(tfunctie::MaxNameLength);
}

bool TNameNewItemForm::TryAccept()
{
    const QString name = ChosenName();
    QString message;
    if (name.isEmpty())
        message = FitFormMessage::NoName;
    else if (FormulaNameTaken(document_, name))
        message = NameTakenMessage(name);
    if (!message.isEmpty()) {
        ShowMessageDialog(message, QString(), mtWarning, {mbOK});
        Edit1->setFocus();
        return false;
    }
    accept();
    return true;
}

// ---------------------------------------------------------------------------------

Ttabellenform::Ttabellenform(tfunctielijst& document, QWidget* parent) : QDialog(parent), document_(document)
{
    setWindowTitle(QStringLiteral("Tabellen"));
    resize(560, 380);
    // The tables are collected once, in document order, and a table's index here is its row number
    // in the grid. Function(i) is null for an item that is not a formula, hence the test before
    // IsTableFunction.
    for (int i = 0; i < document.Count(); ++i)
        if (tfunctie* f = document.Function(i); f && IsTableFunction(*f))
            Tables.push_back(f);

    // Formule1 stays hidden and outside the layout: it only renders the rows, one after another,
    // for maakdrawgrid and DrawRow.
    DrawGrid1 = new TFormulaRowGrid(this);
    Formule1 = new Tformule(this);
    Formule1->hide();
    Formule1->setKanchange(false);

    Panel1 = new QWidget(this);
    Panel1->setFixedWidth(180);
    auto* side = new QVBoxLayout(Panel1);
    BitBtn1 = new QPushButton(QStringLiteral("Annuleren"), Panel1);
    side->addWidget(BitBtn1);

    GroupBox1 = new QGroupBox(QStringLiteral("Omzetten tabel"), Panel1);
    auto* conversions = new QVBoxLayout(GroupBox1);
    Button4 = PictureButton(GroupBox1, ConversionPicture(QStringLiteral("y → 1/y")), QStringLiteral("1/y"), 1);
    Button7 = PictureButton(GroupBox1, ConversionPicture(QStringLiteral("y → 1/y²")), QStringLiteral("1/y²"), 2);
    Button1 = PictureButton(GroupBox1, ConversionPicture(QStringLiteral("y → eʸ")), QStringLiteral("e^y"), 3);
    Button8 = PictureButton(GroupBox1, ConversionPicture(QStringLiteral("y → ln y")), QStringLiteral("ln y"), 4);
    Button2 = new QPushButton(QStringLiteral("toenametabel"), GroupBox1);
    Button2->setProperty("tag", 5);
    // The tag is captured by value, since the local is gone when the click comes. Button4Click
    // casts it straight to TConversion, so the tags 1 to 5 have to keep matching the values of
    // that enum.
    for (QPushButton* b : {Button4, Button7, Button1, Button8, Button2}) {
        conversions->addWidget(b);
        const int tag = b->property("tag").toInt();
        connect(b, &QPushButton::clicked, this, [this, tag] { Button4Click(tag); });
    }
    side->addWidget(GroupBox1);

    GroupBox2 = new QGroupBox(QStringLiteral("Fitten"), Panel1);
    GroupBox2->setTitle(QStringLiteral("Voorschriften")); // FormCreate
    auto* fits = new QGridLayout(GroupBox2);
    BitBtn2 = PictureButton(GroupBox2, FitPicture(1), QStringLiteral("Rechte lijn"), 1);
    BitBtn4 = PictureButton(GroupBox2, FitPicture(2), QStringLiteral("Parabool"), 2);
    BitBtn3 = PictureButton(GroupBox2, FitPicture(3), QStringLiteral("Exponentiële functie"), 3);
    BitBtn5 = PictureButton(GroupBox2, FitPicture(4), QStringLiteral("Hyperbool"), 4);
    // Fills a grid of two columns row by row: place 2, the third button, lands in row 2 / 2 = 1
    // and column 2 % 2 = 0.
    int place = 0;
    for (QPushButton* b : {BitBtn2, BitBtn4, BitBtn3, BitBtn5}) {
        fits->addWidget(b, place / 2, place % 2);
        ++place;
        const int tag = b->property("tag").toInt();
        connect(b, &QPushButton::clicked, this, [this, tag] { Button3Click(tag); });
    }
    side->addWidget(GroupBox2);
    side->addStretch();
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DrawGrid1, 1);
    layout->addWidget(Panel1);

    // FormActivate: the control's font and the axes' names, then the grid.
    Formule1->MeasureFont();
    if (document.Axes) {
        Formule1->HorzName = document.Axes->HorzName;
        Formule1->VertName = document.Axes->VertName;
    }
    // The callbacks have to be in place before maakdrawgrid below, because its Refill asks them
    // for the number and heights of the rows.
    DrawGrid1->RowCount = [this] { return static_cast<int>(Tables.size()); };
    // The 4 extra pixels leave 2 above and 2 below the picture, which DrawRow puts at top + 2: a
    // picture 30 high makes a row of 34. The value 20 serves a row that has no picture yet.
    DrawGrid1->RowHeight = [this](int r) {
        return r < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(r)].height() + 4 : 20;
    };
    // Renders the row anew instead of painting rows_, whose pictures have a white ground and would
    // not fit the aqua of the selected row. rows_ supplies the heights only.
    DrawGrid1->DrawRow = [this](QPainter& p, int r, const QRect& rect, bool selected) {
        const QColor background = ColorFromTColor(selected ? clAqua : clWhite);
        p.fillRect(rect, background);
        if (r >= static_cast<int>(Tables.size()))
            return;
        const QImage image = RenderItem(*Formule1, *Tables[static_cast<std::size_t>(r)],
            Tables[static_cast<std::size_t>(r)]->Name + QStringLiteral(": "), selected ? clAqua : clWhite);
        p.drawImage(rect.left() + 5, rect.top() + 2, image);
    };
    maakdrawgrid();
}

Ttabellenform::~Ttabellenform() = default;

void Ttabellenform::ShowFitGroup(bool fit)
{
    GroupBox1->setVisible(!fit);
    GroupBox2->setVisible(fit);
    setWindowTitle(fit ? QStringLiteral("Trendlijn(Regressie)") : QStringLiteral("Tabellen omzetten"));
}

// Measures the rows by rendering each table once. Call it again after Tables changes, or the
// heights no longer belong to the rows; with no tables the grid is hidden.
void Ttabellenform::maakdrawgrid()
{
    rows_.clear();
    for (tfunctie* t : Tables)
        rows_.push_back(RenderItem(*Formule1, *t, t->Name + QStringLiteral(": "), clWhite));
    DrawGrid1->setVisible(!Tables.empty());
    DrawGrid1->Refill();
}

void Ttabellenform::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    DrawGrid1->Refill();
}

// The grid reports row 0 even when it has no rows, so the range test is what turns an empty list
// into null. Both click handlers rely on that null to do nothing.
tfunctie* Ttabellenform::SelectedTable() const
{
    const int r = DrawGrid1->CurrentRow();
    return r >= 0 && r < static_cast<int>(Tables.size()) ? Tables[static_cast<std::size_t>(r)] : nullptr;
}

// The naming dialog shows *item, so the item may be moved only after the dialog has ended.
// Accepting closes this dialog as well, which makes one new item the most that one opening can
// add.
bool Ttabellenform::OfferNewItem(std::unique_ptr<tfunctie> item, bool table)
{
    TNameNewItemForm naming(table, *item, document_, this);
    if (RunModal(naming) != QDialog::Accepted)
        return false; // the item is freed here
    AddNamedItem(document_, std::move(item), naming.ChosenName());
    accept();
    return true;
}

// The tag is checked before the cast to TConversion. When ConvertTable gives null, no naming
// dialog appears and this dialog stays open for another choice.
void Ttabellenform::Button4Click(int tag)
{
    tfunctie* source = SelectedTable();
    if (!source || tag < 1 || tag > 5)
        return;
    if (auto table = ConvertTable(*source, static_cast<TConversion>(tag), document_))
        OfferNewItem(std::move(table), true);
}

// Works as Button4Click does, with the fit kinds 1 to 4. The profile is read at the click, so the
// setting in force at that moment counts.
void Ttabellenform::Button3Click(int tag)
{
    tfunctie* source = SelectedTable();
    if (!source || tag < 1 || tag > 4)
        return;
    if (auto f = FitTable(*source, static_cast<TFitKind>(tag), document_, Profile().yverplicht))
        OfferNewItem(std::move(f), false);
}

// Does nothing without a current document. The form lives on the stack and holds a reference to
// the document, so it is gone before the caller can continue.
void ShowTablesDialog(QWidget* owner, bool fit)
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc)
        return;
    Ttabellenform form(*doc, owner);
    form.ShowFitGroup(fit);
    RunModal(form);
}
