/*
 * Lays out and paints a small window with a header and up to six term rows, each with a name, a
 * period count, a result and a typeset formula. Preparing it stores the two input texts and
 * measures at once: the terms build their formulas, each one is rendered to a picture, and the
 * largest sizes decide the grid and the window. Painting renders the pictures again through the
 * same hidden formula widget. The terms and the year count are held by reference, so formulas
 * follow a change in them only after a new measuring.
 */
#include "extra/geldformules.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainter>

#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/painting.h"
#include "formula/profile.h"
#include "plotting/listgrid.h"

namespace {
bool LeftToRight() { return !CurrentProfile || CurrentProfile->left_to_right; }

// `top` is the upper edge of the text line; the ascent is added because drawText wants the
// baseline. In a cell 100 wide, a text of 40 starts 30 from the left edge.
void CentredText(QPainter& p, const QRect& r, int top, const QString& s)
{
    const QFontMetrics fm = p.fontMetrics();
    p.drawText(r.left() + (r.width() - fm.horizontalAdvance(s)) / 2, top + fm.ascent(), s);
}
} // namespace

Tgeldformulesform::Tgeldformulesform(std::vector<std::unique_ptr<ttermijn>>& terms, const int& years, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint), terms_(terms), years_(years)
{
    setObjectName(QStringLiteral("geldformulesform"));
    setWindowTitle(QStringLiteral("Formules"));
    setAttribute(Qt::WA_DeleteOnClose); // closing forgets it; "Formules" makes a new one
    resize(389, 268);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    setFont(font);
    DrawGrid1 = new TDrawGrid(this);
    DrawGrid1->SetColCount(4);
    // One header row and six term rows; the loops and the window height in doeberekening count on
    // these seven.
    DrawGrid1->SetRowCount(7);
    DrawGrid1->SetFixedCols(0);
    DrawGrid1->SetFixedRows(1);
    DrawGrid1->DefaultRowHeight = 30;
    DrawGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int r = 0; r < 7; ++r)
        DrawGrid1->SetRowHeight(r, 30);
    DrawGrid1->OnDrawCell = [this](int col, int row, const QRect& rect, int, QPainter& p) {
        DrawCell(col, row, rect, p);
    };
    // One widget serves the terms in turn, so it holds whichever formula was rendered last.
    formule3 = new Tformule(this);
    formule3->setKanchange(false);
    formule3->setFont(font);
    formule3->RightToLeft = !LeftToRight();
    formule3->hide();
}

Tgeldformulesform::~Tgeldformulesform() = default;

void Tgeldformulesform::prepareform(const QString& interestText, const QString& capitalText)
{
    interestText_ = interestText;
    capitalText_ = capitalText;
    stale_ = true;
    doeberekening();
    DrawGrid1->viewport()->update();
}

// `i` must be a valid index into terms_; it is not checked here, DrawCell tests the row
// beforehand. A term without a formula gives a null picture, whose size of 0 leaves the maxima in
// doeberekening as they are.
QImage Tgeldformulesform::FormulaPicture(int i)
{
    ttermijn& t = *terms_[std::size_t(i)];
    if (!t.Formula)
        return QImage();
    formule3->SetFunction(tfunctie::CreateCopy(*t.Formula));
    formule3->RenderBitmap(t.Colour, -1);
    // The layout draws dark on the light control colour; each term's formula is shown
    // in the term's colour, its edges blended as they were.
    QImage picture = formule3->Bitmap().convertToFormat(QImage::Format_RGB32);
    const QColor ink = ColorFromTColor(t.Colour, Qt::black);
    const QColor paper = ColorFromTColor(formule3->Color, Qt::white);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // How far the pixel is from paper to black decides how much ink it gets. With paper
            // grey 240, a pixel of grey 60 has darkness 180, so k is 0.75 and a channel going from
            // 240 to 0 becomes 60. Pixels as light as the paper or lighter stay untouched.
            const int darkness = qGray(paper.rgb()) - qGray(line[x]);
            if (darkness <= 0)
                continue;
            const double k = std::min(1.0, darkness / std::max(1.0, double(qGray(paper.rgb()))));
            const auto mix = [k](int from, int to) { return int(std::lround(from + (to - from) * k)); };
            line[x] = qRgb(mix(paper.red(), ink.red()), mix(paper.green(), ink.green()), mix(paper.blue(), ink.blue()));
        }
    }
    return picture;
}

void Tgeldformulesform::doeberekening()
{
    // Cleared before the measuring, so that a DrawCell arriving during the size changes does not
    // start it again.
    stale_ = false;
    const QFontMetrics fm(font());
    DrawGrid1->SetRowHeight(0, 40);
    DrawGrid1->SetColWidth(1,
        std::max(fm.horizontalAdvance(QStringLiteral("Periodes")), fm.horizontalAdvance(QStringLiteral("Aantal"))) + 10);
    int highest = 0, widest = 0;
    int result = fm.horizontalAdvance(QStringLiteral("Resultaat"));
    int name = fm.horizontalAdvance(QStringLiteral("Periode"));
    for (std::size_t i = 0; i < terms_.size(); ++i) {
        ttermijn& t = *terms_[i];
        // Must come before FormulaPicture, which renders the Formula of the term, and before the
        // texts are measured.
        t.BuildFormula(interestText_, capitalText_, years_, TermColour(int(i)), LeftToRight());
        const QImage picture = FormulaPicture(int(i));
        highest = std::max(highest, picture.height());
        widest = std::max(widest, picture.width());
        result = std::max(result, fm.horizontalAdvance(t.ResultText));
        name = std::max(name, fm.horizontalAdvance(t.TermName));
    }
    // Every term row gets the height of the highest formula, with 1 as the minimum when there is
    // no picture at all.
    for (int r = 1; r < 7; ++r)
        DrawGrid1->SetRowHeight(r, std::max(highest, 1));
    DrawGrid1->SetColWidth(0, name + 10);
    DrawGrid1->SetColWidth(2, result + 10);
    DrawGrid1->SetColWidth(3, widest + 10);
    int total = 0;
    for (int c = 0; c < 4; ++c)
        total += DrawGrid1->ColWidth(c);
    // The header takes 40 and the six rows the rest: with a highest formula of 50 the window
    // becomes 40 + 300 + 20 = 360 high.
    resize(total + 20, 40 + 6 * highest + 20);
    DrawGrid1->setGeometry(0, 0, width(), height());
}

void Tgeldformulesform::DrawCell(int col, int row, const QRect& rect, QPainter& p)
{
    if (stale_)
        doeberekening();
    p.fillRect(rect, row == 0 ? palette().button() : palette().base());
    p.setPen(Qt::black);
    const QFontMetrics fm = p.fontMetrics();
    if (row == 0) {
        if (col == 1) {
            CentredText(p, rect, rect.top() + 2, QStringLiteral("Aantal"));
            CentredText(p, rect, rect.top() + 20, QStringLiteral("Periodes"));
            return;
        }
        static const char* titles[] = {"Periode", "", "Resultaat", "Voorschrift "};
        CentredText(p, rect, rect.top() + (rect.height() - fm.height()) / 2, QString::fromUtf8(titles[col]));
        return;
    }
    // Row 1 shows term 0. With fewer than six terms the remaining rows keep just their background.
    if (row - 1 >= int(terms_.size()))
        return;
    ttermijn& t = *terms_[std::size_t(row - 1)];
    const int textTop = rect.top() + (rect.height() - fm.height()) / 2 + fm.ascent();
    const auto rightAligned = [&](const QString& s) {
        p.drawText(rect.right() - 5 - fm.horizontalAdvance(s), textTop, s);
    };
    switch (col) {
    case 0:
        p.drawText(rect.left() + 5, textTop, t.TermName);
        break;
    case 1:
        rightAligned(QString::number(t.PeriodsPerYear));
        break;
    case 2:
        rightAligned(t.ResultText);
        break;
    case 3: {
        const QImage picture = FormulaPicture(row - 1);
        // QRect::right() is the last pixel inside the cell, hence the + 1: in a cell from 0 to 99
        // a picture 30 wide starts at 70 and ends at 99.
        const int x = formule3->RightToLeft ? rect.right() + 1 - picture.width() : rect.left() + 5;
        p.drawImage(x, rect.top(), picture);
        break;
    }
    default:
        break;
    }
}
