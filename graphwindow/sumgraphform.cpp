/*
 * Lets the user tick two rows of a copied formula list and combine them into one new formula. The
 * constructor builds the widgets and gives the grid callbacks for row count, height, drawing and
 * mouse presses. A press in a check box goes through DrawGrid1MouseDown to the selection and then
 * to Ticked, which brings the OK button up to date. Rows and ticks refer to the copy, while the
 * result goes into the target list, which is held by reference and must outlive the dialog.
 */
#include "graphwindow/sumgraphform.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/profile.h"
#include "graphwindow/fitgrid.h"
#include "graphwindow/sumgraph.h"
#include "plotting/functielijst.h"

namespace {

const tinstelobject& Profile()
{
    // Stands in while no profile is loaded, so callers need no null test.
    static const tinstelobject builtIn;
    return CurrentProfile ? *CurrentProfile : builtIn;
}

// The bitmaps "CHECKED" and "UNCHECKED".
QImage CheckBoxImage(bool ticked)
{
    const int s = Tsomform::CheckBoxSize;
    QImage image(s, s, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(QColor(64, 64, 64), 1));
    // A one pixel pen draws from 0 up to and including s - 1, so with s = 13 the right and bottom
    // edges fall on pixel 12, the last one of the image.
    p.drawRect(0, 0, s - 1, s - 1);
    if (ticked) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(QPolygonF({QPointF(3, 6.5), QPointF(5.5, 9.5), QPointF(10, 3)}));
    }
    return image;
}

} // namespace

Tsomform::Tsomform(tfunctielijst& copy, tfunctielijst& target, bool difference, QWidget* parent)
    : QDialog(parent), selection_(std::make_unique<TSumSelection>(copy, difference)), target_(target)
{
    // FormCreate.
    checked_ = CheckBoxImage(true);
    unchecked_ = CheckBoxImage(false);
    setWindowTitle(CaptionPrefix + QStringLiteral("Wijzigen voorschriften en tabellen"));
    resize(520, 340);

    DrawGrid1 = new TFormulaRowGrid(this);
    Formule1 = new Tformule(this);
    Formule1->hide();
    Formule1->setKanchange(false);
    Panel1 = new QWidget(this);
    Panel1->setFixedWidth(110);
    auto* side = new QVBoxLayout(Panel1);
    BitBtn1 = new QPushButton(QStringLiteral("Annuleren"), Panel1);
    BitBtn2 = new QPushButton(QStringLiteral("OK"), Panel1);
    BitBtn2->setEnabled(false);
    side->addWidget(BitBtn1);
    side->addWidget(BitBtn2);
    side->addStretch();
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    // When FormCloseQuery fails, accept is skipped and the dialog stays open.
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (FormCloseQuery())
            accept();
    });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DrawGrid1, 1);
    layout->addWidget(Panel1);

    // FormActivate.
    setWindowTitle(difference ? QStringLiteral("Verschilgrafiek. Kies de eerste")
                              : QStringLiteral("Somgrafiek. Kies twee voorschriften of tabellen"));
    Formule1->MeasureFont();
    if (copy.Axes) {
        Formule1->HorzName = copy.Axes->HorzName;
        Formule1->VertName = copy.Axes->VertName;
    }
    DrawGrid1->RowCount = [this] { return selection_->Copy().Count(); };
    // The 4 extra pixels are the margin of 2 above and below the image that DrawRow uses. Until
    // maakdrawgrid has filled rows_, a row counts as 20 high.
    DrawGrid1->RowHeight = [this](int r) {
        return r < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(r)].height() + 4 : 20;
    };
    DrawGrid1->DrawRow = [this](QPainter& p, int r, const QRect& rect, bool selected) {
        p.fillRect(rect, ColorFromTColor(selected ? clAqua : clWhite));
        const tfunctie* f = selection_->Copy().Function(r);
        if (!f)
            return;
        // Rendered anew because the background colour is part of the image; those in rows_ are
        // white and serve for the heights.
        const QImage image = RenderItem(*Formule1, *f, f->Name + QStringLiteral(":"), selected ? clAqua : clWhite);
        const bool ltr = Profile().left_to_right;
        const int boxX = ltr ? rect.left() : rect.right() - CheckBoxSize - 15;
        const int formulaX = ltr ? rect.left() + 2 * CheckBoxSize : rect.right() - 2 * CheckBoxSize - image.width();
        p.drawImage(formulaX, rect.top() + 2, image);
        p.drawImage(boxX, rect.top() + 2 + (image.height() - CheckBoxSize) / 2,
            selection_->Ticked(r) ? checked_ : unchecked_);
    };
    DrawGrid1->RowPressed = [this](int row, QPoint at, const QRect& rect) { DrawGrid1MouseDown(row, at, rect); };
    maakdrawgrid();
}

Tsomform::~Tsomform() = default;

void Tsomform::maakdrawgrid()
{
    rows_.clear();
    tfunctielijst& copy = selection_->Copy();
    for (int i = 0; i < copy.Count(); ++i) {
        const tfunctie* f = copy.Function(i);
        // A missing item still gets a blank image, so the index in rows_ stays equal to the row
        // number.
        rows_.push_back(f ? RenderItem(*Formule1, *f, f->Name + QStringLiteral(":"), clWhite) : QImage(10, 16, QImage::Format_RGB32));
    }
    DrawGrid1->setVisible(copy.Count() > 0);
    DrawGrid1->Refill();
}

void Tsomform::DrawGrid1MouseDown(int row, QPoint at, const QRect& rect)
{
    // Only x is tested, so a press above or below the box also counts. From left to right x = 0 to
    // 12 hits; in the other direction a row 400 wide hits from x = 373.
    const bool inside = Profile().left_to_right ? at.x() < CheckBoxSize
                                                : at.x() > rect.width() - CheckBoxSize - 15;
    if (!inside)
        return;
    selection_->Toggle(row);
    Ticked();
}

void Tsomform::Ticked()
{
    BitBtn2->setEnabled(selection_->OkEnabled());
    if (selection_->Difference())
        setWindowTitle(selection_->Caption());
    DrawGrid1->viewport()->update();
}

bool Tsomform::FormCloseQuery()
{
    auto f = MakeSumGraph(*selection_, target_, Profile().yverplicht);
    if (!f)
        return false;
    // The target list takes ownership; added_ merely points at the formula inside it.
    added_ = target_.Add(std::move(f));
    return true;
}

bool ShowSumGraphDialog(QWidget* owner, tfunctielijst& copy, bool difference)
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc)
        return false;
    Tsomform form(copy, *doc, difference, owner);
    return RunModal(form) == QDialog::Accepted && form.Added();
}
