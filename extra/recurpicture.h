#pragma once
// What the sequences window draws and lists, without a window: the picture of the terms
// (markers and joining lines) over f(x) and the curve, the table's texts, the sliders'
// parameter names, and the phase diagram of two sequences. Drawing only reads the
// document; the callers extend the terms first (ExtendTermsForView, ExtendTermsForRow),
// so a paint never computes.
#include <vector>

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "extra/recurobject.h"
#include "plotting/axes.h"
#include "plotting/viewgeometry.h"

class QFont;
class QPainter;

// Half-size of the markers for a view xMin..xMax: 5 below a span of 10, 4 below 20, 3
// below 50, 2 below 100, 1 below 400, else 0 (single pixels).
int SequenceDotSize(Extended xMin, Extended xMax);

// One filled marker of half-size d (> 0) at (x, y) in the pen's and brush's colour;
// style 0 square, 1 circle, 2..6 triangles and a diamond.
void DrawSequenceMarker(QPainter& p, int x, int y, int d, int style);

// The picture's view reaches xMax: the terms are extended 100 indices beyond it (up to
// the document's cap) when it lies at or beyond what is computed.
void ExtendTermsForView(trecurobject& doc, Extended xMax);
// A table row shows index `index`: as above, 100 beyond it, while the last computation
// was complete.
void ExtendTermsForRow(trecurobject& doc, qint64 index);

struct TSequenceDrawing {
    bool Drawn = false; // the axes could be drawn (a usable view)
    TAxesMapping Mapping;
    TAxesPlacement Placement;
    int MarkersDrawn = 0; // points of the sequences drawn, within the plot or not
};

// The whole picture into `image` (its size is the picture's): white, the axes with "x"
// as horizontal name, f(x) in black (each member of its family), the curve in green,
// then every shown sequence's terms, clipped to the plot area. Reads the terms through
// SequenceTerm only.
TSequenceDrawing DrawSequencePicture(QImage& image, const QFont& font, trecurobject& doc, const TViewBounds& view);

// The display records (indexes into DisplayRecords) of the table's columns 1, 2, ...
std::vector<int> VisibleSequenceColumns(const trecurobject& doc);
// The index a table row (from 1) stands for.
inline qint64 TableRowIndex(const trecurobject& doc, int row) { return qint64(row) - 1 + doc.IndexMinimum; }
// The text of the term of display record `record` at `index`; empty beyond its terms.
QString TermCellText(const trecurobject& doc, int record, qint64 index);

// The names the sliders offer: the active parameters, without repeats (case-insensitive),
// sorted; none when the document has no active parameters.
QStringList SliderParameterNames(const trecurobject& doc);

// --- phase diagram -------------------------------------------------------------------

// The bounds of one sequence's terms at the indices from..to with the margins of the
// diagram: 10 % below, 11 % above; a range below 1e-5 gets 0.5 either side.
void PhaseRange(int sequence, qint64 from, qint64 to, Extended& low, Extended& high);

// The animation's timer interval in ms for the last index `finalIndex`; 0 when there is
// nothing to animate (fewer than three terms).
int PhaseAnimationInterval(int finalIndex);

// The points (x_i, y_i) of two sequences: joining lines for i = from..upTo (to i + 1)
// when `connect`, then the marks of i = from..upTo + 1, in red with white insides.
// Indices without both terms are left out, and break the lines.
void DrawPhasePoints(QPainter& p, const TAxesMapping& mapping, int horizontal, int vertical, qint64 from,
    qint64 upTo, bool connect);
