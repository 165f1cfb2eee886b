/*
 * Shows six values of a parametric curve in a fixed table of six rows, with names on the left and
 * numbers on the right. The constructor creates all the cells, docalculations stores fresh results
 * in Values and rewrites the right-hand column, and closing announces itself once before the
 * window deletes itself.
 */
#include "graphwindow/tracekromme.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "formula/numbertext.h"

Ttracekrommeform::Ttracekrommeform(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Kromme"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    DrawGrid1 = new QTableWidget(6, 2, this);
    DrawGrid1->horizontalHeader()->hide();
    DrawGrid1->verticalHeader()->hide();
    DrawGrid1->verticalHeader()->setDefaultSectionSize(24);
    DrawGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGrid1->setFocusPolicy(Qt::NoFocus);
    DrawGrid1->setColumnWidth(0, 60);
    DrawGrid1->setColumnWidth(1, 120);
    DrawGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DrawGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    static const char* const labels[6] = {"t", "x(t)", "y(t)", "dx/dt", "dy/dt", "dy/dx"};
    // The value cells are created here because docalculations writes to them without checking that
    // they exist.
    for (int r = 0; r < 6; ++r) {
        auto* label = new QTableWidgetItem(QString::fromLatin1(labels[r]));
        label->setBackground(QColor(240, 240, 240));
        DrawGrid1->setItem(r, 0, label);
        DrawGrid1->setItem(r, 1, new QTableWidgetItem(ValueText(NoValue)));
    }
    layout->addWidget(DrawGrid1);
    // The size follows from the column widths and six rows of 24 plus 4 pixels for the frame: 184
    // by 148. With the scroll bars off, a larger table would be cut off.
    setFixedSize(60 + 120 + 4, 6 * 24 + 4);
}

QString Ttracekrommeform::ValueText(Extended v)
{
    return std::fabs(v) >= NoValue ? QStringLiteral("****") : FormatValueBrief(-1, v);
}

void Ttracekrommeform::docalculations(tkromme* curve, Extended t)
{
    Values = curve ? ComputeCurveValues(*curve, t) : TCurveValues();
    if (!curve)
        Values.T = t;
    // Same order as the row names in the constructor; a change to one needs the other.
    const Extended shown[6] = {Values.T, Values.X, Values.Y, Values.DxDt, Values.DyDt, Values.DyDx};
    for (int r = 0; r < 6; ++r)
        DrawGrid1->item(r, 1)->setText(ValueText(shown[r]));
    DrawGrid1->viewport()->update();
}

void Ttracekrommeform::PlaceAt(const QPoint& corner)
{
    // The frame's size counts too: for a corner at (1000, 800) and a frame of 190 by 170 the
    // window moves to (790, 580).
    move(corner.x() - 20 - frameGeometry().width(), corner.y() - 50 - frameGeometry().height());
}

void Ttracekrommeform::closeEvent(QCloseEvent* event)
{
    // Deletion waits for the event loop, so another close event can still arrive; the flag keeps
    // Closed from being emitted twice.
    if (!closing_) {
        closing_ = true;
        emit Closed();
        deleteLater();
    }
    event->accept();
}
