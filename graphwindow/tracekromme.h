#pragma once
// The small window "Kromme" of the curve trace: t, x(t), y(t) and the derivatives
// dx/dt, dy/dt and dy/dx of the curve to trace at the curve slider's t.
#include <QWidget>

#include "graphwindow/trace.h"

class QTableWidget;
class tkromme;

class Ttracekrommeform : public QWidget {
    Q_OBJECT
public:
    // A tool window above its owner.
    explicit Ttracekrommeform(QWidget* owner = nullptr);

    // Computes the six values for `curve` (none: every value missing) at t and shows them.
    void docalculations(tkromme* curve, Extended t);
    // The text of a value: the brief number text, "****" without a value.
    static QString ValueText(Extended v);
    // Places the window's bottom-right corner 20 pixels left of and 50 above `corner`.
    void PlaceAt(const QPoint& corner);

    TCurveValues Values;
    QTableWidget* DrawGrid1 = nullptr;

signals:
    void Closed(); // the owner raises its button; the window is deleted later

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool closing_ = false;
};
