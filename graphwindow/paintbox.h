#pragma once
// The graph window's paint box: it paints what the window has drawn and hands its
// mouse to the window.
#include <QWidget>

class Ttekengrafiekform;

class TGraphPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TGraphPaintBox(Ttekengrafiekform* form, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Ttekengrafiekform* form_;
};
