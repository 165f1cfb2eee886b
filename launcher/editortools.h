#pragma once
// The tools beside the launcher's rich-text editors: the ruler over the editor,
// the colour-picker popup of the colour actions, and the font and size boxes
// that follow the caret.
#include <functional>

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QFontComboBox;
class QTextBlockFormat;
#include "richtext/richeditor.h"
class TrvActionFontEx;

// Ruler -------------------------------------------------------------------------
// What the ruler shows of a paragraph, in centimetres from the text's left edge.
struct TRulerMarks {
    double leftIndent = 0, firstIndent = 0, rightIndent = 0; // first: of the first line, absolute
    QList<double> tabs;        // the paragraph's own tab stops
    QList<double> defaultTabs; // the default stops after the last own one, up to the width
};
// Pixels per centimetre of the screen.
double PixelsPerCm(const QWidget* widget);
TRulerMarks RulerMarksOf(const QTextBlockFormat& format, double widthCm, double tabWidthCm, double pixelsPerCm);

class TRichRuler : public QWidget {
    Q_OBJECT
public:
    explicit TRichRuler(QWidget* parent = nullptr);
    void SetEditor(TRichEditor* editor);
    TRichEditor* Editor() const { return m_editor; }

    // Page margins and the default tab width, in centimetres.
    double LeftMargin = 2.54, RightMargin = 2.54, TabWidth = 1.27;

    TRulerMarks Marks() const;
    // The x of a position in centimetres from the text's left edge, and back.
    int XOf(double cm) const;
    double CmAt(int x) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class TDrag { None, First, Left, Right };
    void ApplyDrag(int x);
    QPointer<TRichEditor> m_editor;
    TDrag m_drag = TDrag::None;
};

// Colour picker popup --------------------------------------------------------------
// A grid of colours, "Geen kleur" when allowed, and "Meer kleuren..." for the
// colour dialog. Pick shows it beside caller and waits for the choice; an invalid
// colour: cancelled. With allowNone, "Geen kleur" gives transparent black.
class TColorPickerPopup : public QFrame {
    Q_OBJECT
public:
    TColorPickerPopup(const QColor& start, bool allowNone, QWidget* parent = nullptr);
    static QColor Pick(const QColor& start, QWidget* caller, bool allowNone = false);
    QColor Chosen() const { return m_chosen; }
    void Choose(const QColor& colour);
    static const QList<QColor>& Colours();

signals:
    void Closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QColor m_chosen;
};

// Font boxes -------------------------------------------------------------------------
// The font box and the size box of an editor. They follow the caret's text style
// (without touching the document) and apply a chosen name or size through the
// extended font action without its dialog. A name that is not installed and a
// size that is not a whole number only beep.
class TFontBoxes : public QObject {
    Q_OBJECT
public:
    TFontBoxes(QFontComboBox* fontBox, QComboBox* sizeBox, QObject* parent = nullptr);
    void SetEditor(TRichEditor* editor);
    void SetFontAction(TrvActionFontEx* action) { m_action = action; }

    // The caret moved into other text: both boxes show its font and size.
    void CurTextStyleChanged();
    // The font box's and the size box's click steps.
    void FontClick();
    void SizeClick();
    bool Updating() const { return m_updating; }
    // The sizes offered for a font.
    static QList<int> SizesFor(const QString& family);

private:
    void FillSizes(const QString& family);
    QFontComboBox* m_font;
    QComboBox* m_size;
    QPointer<TRichEditor> m_editor;
    TrvActionFontEx* m_action = nullptr;
    bool m_updating = false;
};
