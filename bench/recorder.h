/*
 * Turns painter calls into a list of closures that can be run later on another painter. QPainter
 * hands state changes and primitives to the engine, which copies their arguments into a closure
 * and appends it to the picture that owns it. State and primitives share that one list, because a
 * pen or clip has to come back just before the shapes it applied to. Replay walks the list in
 * order and leaves it unchanged, so one recording can be played any number of times. Nothing
 * clears the list: a second painter on the same picture adds to the first recording.
 */
#pragma once
// The primitives a drawing hands to its paint engine, recorded and played back on a
// picture: what the same final primitives cost alone, without the computation that made
// them. A redraw's time against the play-back's time is the redraw's overhead.
//
// Use: TRecordedPicture r(size); { QPainter p(&r); draw(p); } ... r.Replay(painter);
#include <functional>
#include <memory>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>
#include <QTextItem>

class TRecordedPicture;

class TRecordingEngine : public QPaintEngine {
public:
    // AllFeatures tells QPainter that the engine handles everything itself, so transforms, brushes
    // and opacity arrive as state instead of being worked into simpler primitives first.
    explicit TRecordingEngine(TRecordedPicture& owner) : QPaintEngine(QPaintEngine::AllFeatures), owner_(owner) {}
    // There is nothing to open or close, but QPainter needs true here to become active.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState& state) override;
    void drawRects(const QRect* rects, int n) override;
    void drawRects(const QRectF* rects, int n) override;
    void drawLines(const QLine* lines, int n) override;
    void drawLines(const QLineF* lines, int n) override;
    void drawEllipse(const QRectF& r) override;
    void drawEllipse(const QRect& r) override;
    void drawPath(const QPainterPath& path) override;
    void drawPoints(const QPointF* points, int n) override;
    void drawPoints(const QPoint* points, int n) override;
    void drawPolygon(const QPointF* points, int n, PolygonDrawMode mode) override;
    void drawPolygon(const QPoint* points, int n, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override;
    void drawImage(const QRectF& r, const QImage& pm, const QRectF& sr, Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override;

private:
    // The picture owns this engine, so the reference stays valid for as long as the engine exists.
    TRecordedPicture& owner_;
};

class TRecordedPicture : public QPaintDevice {
public:
    // The engine is made before `ops_` is constructed. That works because its constructor only
    // stores the reference and records nothing yet.
    explicit TRecordedPicture(QSize size) : size_(size), engine_(std::make_unique<TRecordingEngine>(*this)) {}
    QPaintEngine* paintEngine() const override { return engine_.get(); }

    // Plays the recorded primitives on `p` (with their pens, brushes, clips and hints).
    void Replay(QPainter& p) const
    {
        // The recorded operations change pen, clip, transform and more; save and restore keep
        // those changes away from the caller's painter.
        p.save();
        for (const auto& op : ops_)
            op(p);
        p.restore();
    }
    // Counts engine calls, not shapes: one drawLines call with 500 lines is one primitive.
    // Operations also counts the state changes.
    int Primitives() const { return primitives_; }
    int Operations() const { return int(ops_.size()); }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // All four resolutions are equal, so logical and physical sizes agree and text in
            // points gets the size it has at 96 dots an inch.
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt asks for the pixel ratio as a whole number multiplied by a fixed scale; the bare
            // scale therefore means a ratio of 1.
            return int(QPaintDevice::devicePixelRatioFScale());
        case PdmNumColors:
            return 0;
        case PdmWidthMM:
            // 96 pixels are 25.4 mm, so 960 pixels are 254 mm. A width of 1280 gives 338 after the
            // integer division.
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        default:
            return 0;
        }
    }

private:
    friend class TRecordingEngine;
    // `primitive` is false for state changes, which must be played back but are not counted as
    // drawing.
    void add(std::function<void(QPainter&)> op, bool primitive = true)
    {
        ops_.push_back(std::move(op));
        primitives_ += primitive ? 1 : 0;
    }
    QSize size_;
    std::unique_ptr<TRecordingEngine> engine_;
    std::vector<std::function<void(QPainter&)>> ops_;
    int primitives_ = 0;
};

// QPainter sets a flag for each part of the state that changed, and only those parts are recorded.
// The values are captured by copy, since the painter's state goes on changing after this call.
inline void TRecordingEngine::updateState(const QPaintEngineState& s)
{
    const QPaintEngine::DirtyFlags f = s.state();
    if (f & DirtyPen)
        owner_.add([pen = s.pen()](QPainter& p) { p.setPen(pen); }, false);
    if (f & DirtyBrush)
        owner_.add([brush = s.brush()](QPainter& p) { p.setBrush(brush); }, false);
    if (f & DirtyBrushOrigin)
        owner_.add([o = s.brushOrigin()](QPainter& p) { p.setBrushOrigin(o); }, false);
    if (f & DirtyBackground)
        owner_.add([b = s.backgroundBrush()](QPainter& p) { p.setBackground(b); }, false);
    if (f & DirtyBackgroundMode)
        owner_.add([m = s.backgroundMode()](QPainter& p) { p.setBackgroundMode(m); }, false);
    if (f & DirtyFont)
        owner_.add([font = s.font()](QPainter& p) { p.setFont(font); }, false);
    // setTransform replaces the transform instead of combining with it, so a transform that the
    // caller set before Replay does not move these primitives.
    if (f & DirtyTransform)
        owner_.add([t = s.transform()](QPainter& p) { p.setTransform(t); }, false);
    // The first call only switches hints on, so the second must switch off the rest. Without it,
    // antialiasing set on the target painter would stay on in a drawing recorded without it.
    if (f & DirtyHints)
        owner_.add([h = s.renderHints()](QPainter& p) { p.setRenderHints(h, true); p.setRenderHints(~h, false); },
            false);
    if (f & DirtyCompositionMode)
        owner_.add([m = s.compositionMode()](QPainter& p) { p.setCompositionMode(m); }, false);
    if (f & DirtyOpacity)
        owner_.add([o = s.opacity()](QPainter& p) { p.setOpacity(o); }, false);
    if (f & DirtyClipEnabled)
        owner_.add([on = s.isClipEnabled()](QPainter& p) { p.setClipping(on); }, false);
    // The operation goes along with the region, because the same region gives another clip when it
    // replaces than when it intersects.
    if (f & DirtyClipRegion)
        owner_.add([r = s.clipRegion(), op = s.clipOperation()](QPainter& p) { p.setClipRegion(r, op); }, false);
    if (f & DirtyClipPath)
        owner_.add([path = s.clipPath(), op = s.clipOperation()](QPainter& p) { p.setClipPath(path, op); }, false);
}

inline void TRecordingEngine::drawRects(const QRect* rects, int n)
{
    // The array belongs to the caller and need not outlive this call, so its n elements are
    // copied. The line and point versions below do the same.
    owner_.add([v = std::vector<QRect>(rects, rects + n)](QPainter& p) { p.drawRects(v.data(), int(v.size())); });
}
inline void TRecordingEngine::drawRects(const QRectF* rects, int n)
{
    owner_.add([v = std::vector<QRectF>(rects, rects + n)](QPainter& p) { p.drawRects(v.data(), int(v.size())); });
}
inline void TRecordingEngine::drawLines(const QLine* lines, int n)
{
    owner_.add([v = std::vector<QLine>(lines, lines + n)](QPainter& p) { p.drawLines(v.data(), int(v.size())); });
}
inline void TRecordingEngine::drawLines(const QLineF* lines, int n)
{
    owner_.add([v = std::vector<QLineF>(lines, lines + n)](QPainter& p) { p.drawLines(v.data(), int(v.size())); });
}
inline void TRecordingEngine::drawEllipse(const QRectF& r)
{
    owner_.add([r](QPainter& p) { p.drawEllipse(r); });
}
inline void TRecordingEngine::drawEllipse(const QRect& r)
{
    owner_.add([r](QPainter& p) { p.drawEllipse(r); });
}
inline void TRecordingEngine::drawPath(const QPainterPath& path)
{
    owner_.add([path](QPainter& p) { p.drawPath(path); });
}
inline void TRecordingEngine::drawPoints(const QPointF* points, int n)
{
    owner_.add([v = std::vector<QPointF>(points, points + n)](QPainter& p) { p.drawPoints(v.data(), int(v.size())); });
}
inline void TRecordingEngine::drawPoints(const QPoint* points, int n)
{
    owner_.add([v = std::vector<QPoint>(points, points + n)](QPainter& p) { p.drawPoints(v.data(), int(v.size())); });
}
inline void TRecordingEngine::drawPolygon(const QPointF* points, int n, PolygonDrawMode mode)
{
    // One engine call stands for four kinds of drawing. A polyline stays open and unfilled; the
    // others are closed and filled, and the mode decides how overlapping parts are filled:
    // winding, or odd-even for what remains.
    owner_.add([v = QPolygonF(QList<QPointF>(points, points + n)), mode](QPainter& p) {
        if (mode == PolylineMode)
            p.drawPolyline(v);
        else if (mode == ConvexMode)
            p.drawConvexPolygon(v);
        else
            p.drawPolygon(v, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    });
}
inline void TRecordingEngine::drawPolygon(const QPoint* points, int n, PolygonDrawMode mode)
{
    owner_.add([v = QPolygon(QList<QPoint>(points, points + n)), mode](QPainter& p) {
        if (mode == PolylineMode)
            p.drawPolyline(v);
        else if (mode == ConvexMode)
            p.drawConvexPolygon(v);
        else
            p.drawPolygon(v, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    });
}
inline void TRecordingEngine::drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr)
{
    // Copying a pixmap or image into the closure shares its pixels. If the original is painted on
    // later, Qt gives it pixels of its own, so the recording keeps the old ones.
    owner_.add([r, pm, sr](QPainter& p) { p.drawPixmap(r, pm, sr); });
}
inline void TRecordingEngine::drawImage(const QRectF& r, const QImage& im, const QRectF& sr,
    Qt::ImageConversionFlags flags)
{
    owner_.add([r, im, sr, flags](QPainter& p) { p.drawImage(r, im, sr, flags); });
}
inline void TRecordingEngine::drawTextItem(const QPointF& at, const QTextItem& item)
{
    // Keeps the string and its font, not the glyphs, so play-back lays out the text again and that
    // cost counts as drawing. The painter's font is put back afterwards, so the recorded state
    // stays right for what follows.
    owner_.add([at, text = item.text(), font = item.font()](QPainter& p) {
        const QFont kept = p.font();
        p.setFont(font);
        p.drawText(at, text);
        p.setFont(kept);
    });
}
