#pragma once
// The parameter slider: a ruler with a yellow pointer for one value, an edit that
// shows the value, "Origineel" to return to the saved range, "Automaat" to run the
// value back and forth, and a speed control. The frame knows nothing of formulas:
// a host gives it a range and a value and learns of every new value through the
// text of Edit1 (its textChanged signal).
//
// TSliderModel holds all the arithmetic (value from a position, ruler drags, speeds,
// the automatic run, the ticks) so that tests drive it without a window; TFrame1
// holds the widgets and calls it.
#include <functional>
#include <vector>

#include <QFrame>
#include <QImage>
#include <QString>

#include "formula/extended.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QTimer;
class QToolButton;

class TSliderTick {
public:
    Extended Value = 0;
    QString LabelText; // at most 15 characters
    int TickX = 0;
    int LabelX = 0;
    int LabelWidth = 0;
};

// Digits after the separator for a range of width w: 2 above 1, 3 up to 0,
// else 3 + the whole part of |log10 w|.
int SliderDecimals(Extended w);

// Left, top, right and bottom in pixels, all inclusive.
struct TSliderRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TSliderRect&) const = default;
};

class TSliderModel {
public:
    // The cursor a ruler position shows; the numbers are the screen cursors' own.
    enum TRulerCursor { rcDefault = 0, rcHand = 1, rcShift = 2, rcStretchLeft = 3, rcStretchRight = 4 };

    TSliderModel(); // range 0..10, value 5, speed 3, direction +1, ruler 100 by 40

    Extended Min = 0, Max = 10, Value = 5;
    Extended SavedMin = 0, SavedMax = 10, SavedValue = 5;
    int Decimals = 2;
    int Speed = 3;
    int Interval = 50; // timer interval in ms
    int StepsPerSweep = 100;
    int Direction = 1;
    bool Running = false; // "Automaat" is down
    std::vector<TSliderTick> Ticks;

    // The text last written for the value, as the edit must show it. Value is always
    // the number this text reads as.
    const QString& ValueText() const { return valueText_; }

    // Stores the range (an empty, reversed or unusable range is widened the way the
    // axes treat one: see NormaliseRange), brings the value into it, writes the value
    // text with a leading blank and reads it back; with remember the range and value
    // become the saved ones.
    void SetRange(bool remember, Extended min, Extended max, Extended value);
    // "Origineel": the saved range and value again.
    void Restore();
    // Speed 0..7 (clamped) sets the interval and the steps per sweep.
    void SetSpeed(int speed);
    // One step of the automatic run; turns at the ends.
    void TimerStep();

    // The ruler's size in pixels; the ruler line lies at a third of its height.
    void SetRulerSize(int width, int height);
    int RulerWidth() const { return width_; }
    int RulerHeight() const { return height_; }
    int AxisY() const { return height_ / 3; }
    // Pointer column and the pointer's hit rectangle.
    int PointerX() const;
    TSliderRect PointerRect() const;

    // Mouse on the ruler. A press stops the automatic run and starts dragging the
    // pointer (on the pointer) or the ruler (in the lower third, in the zone under
    // the mouse). A move with the button down drags; only 0 < x < width counts.
    // Move and release return true when the value moved (its text was rewritten).
    void MouseDown(int x, int y);
    bool MouseDrag(int x, int y);
    void MouseUp();
    // What a move without the button shows at (x, y).
    TRulerCursor HoverCursor(int x, int y) const;
    bool DraggingPointer() const { return draggingPointer_; }
    bool DraggingRuler() const { return dragZone_ != rcDefault; }
    TRulerCursor DragZone() const { return dragZone_; }

    // Fills Ticks for the ruler's width; `textWidth` measures a label in pixels.
    void MakeTicks(const std::function<int(const QString&)>& textWidth);

    // The range a slider uses for the given ends: non-finite ends give 0..10, reversed
    // ends are swapped, and ends closer than the axes' smallest range are moved one
    // unit apart on each side (the axes count a range of width 0 as width 2).
    static void NormaliseRange(Extended& min, Extended& max);

private:
    // Writes Value into the value text (with a leading blank or not) and reads it back.
    void writeValue(bool leadingBlank);
    static TRulerCursor zoneAt(int x, int width);

    QString valueText_;
    int width_ = 100, height_ = 40;
    bool draggingPointer_ = false;
    TRulerCursor dragZone_ = rcDefault;
    int dragStartX_ = 0;
};

class TSliderPaintBox;

class TFrame1 : public QFrame {
    Q_OBJECT
public:
    explicit TFrame1(QWidget* owner = nullptr);
    ~TFrame1() override;

    TSliderModel& Model() { return model_; }
    const TSliderModel& Model() const { return model_; }

    // Hosts read and write the range and value through the model; after writing them
    // directly they call teken.
    void SetRange(bool remember, Extended min, Extended max, Extended value);
    void teken();    // redraws the ruler
    void zettimer(); // applies the model's speed to the timer

    // Handlers of the frame's controls; hosts connect to the signals below, which the
    // frame raises after its own handling, and to Edit1's textChanged for the value.
    void PaintBox1MouseDown(Qt::MouseButton button, QPoint pos);
    void PaintBox1MouseMove(Qt::MouseButtons buttons, QPoint pos);
    void PaintBox1MouseUp(Qt::MouseButton button, QPoint pos);
    void SpeedButton2Click(); // "Origineel"
    void SpeedButton1Click(); // "Automaat": the timer runs while the button is down
    void Timer1Timer();
    void TrackBar1Change();

    // The ruler's picture as last drawn.
    const QImage& BackBuffer() const { return backBuffer_; }
    // The cursor the ruler shows now.
    TSliderModel::TRulerCursor CursorShown() const { return cursorShown_; }

    QWidget* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QWidget* PaintBox1 = nullptr; // the ruler
    QWidget* Panel4 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QTimer* Timer1 = nullptr;

signals:
    void RulerMouseDown();
    void RulerMouseMove();
    void RulerMouseUp();
    void OriginalClicked();
    void AutomaticClicked();
    void TimerStepped();
    void SpeedChanged();

private:
    friend class TSliderPaintBox;
    void renderBuffer();
    void showValueText();
    void syncAutomatic();
    void showCursor(TSliderModel::TRulerCursor cursor);

    TSliderModel model_;
    QImage backBuffer_;
    bool bufferShown_ = false;
    TSliderModel::TRulerCursor cursorShown_ = TSliderModel::rcDefault;
};
