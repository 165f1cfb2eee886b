#pragma once
// State of the shell that lives as long as the program, and the seams through which
// the shell reaches the graph document and the current assignment, which are built
// by other layers. An unfilled seam means "there is none".
#include <functional>

#include <QString>

class QWidget;
class TshoweditForm;

// A rectangle by its edges, as the assignment keeps its window place.
struct TEdgeRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TEdgeRect&) const = default;
};

// A window place by origin and size.
struct TWindowRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TWindowRect&) const = default;
};

extern int DirectStartCode;          // non-zero while a submenu loop entered from the start code runs
extern int MenuMode;                 // the mode of the next tile menu of the main loop
extern TWindowRect LessonWindowRect; // start place of the assignment window
extern bool StartDocumentIsNew;      // the start graph document was made new from the profile
extern QString ExerciseListFileName;

TWindowRect DefaultLessonWindowRect(); // (ScreenWidthAtStart - 400, 100, 300, 300)

// The program's graph document, filled where that document joins the program.
struct TGraphDocumentSeam {
    std::function<bool()> exists;
    // Replaces the document with the one read from a path or web address; a
    // missing or unreadable file gives a new document.
    std::function<void(const QString& name, bool isUrl)> load;
    // Replaces the document with a new one whose axes take the current profile's
    // units and grid style, and with axisNames also its axis names.
    std::function<void(bool axisNames)> makeNew;
};
TGraphDocumentSeam& GraphDocumentSeam();

// The current assignment shown beside the topic windows. The lessons layer fills
// these; without them there is no assignment.
struct TAssignmentSeam {
    std::function<bool()> exists;
    std::function<bool()> editorShown;
    std::function<void(bool shown)> setEditorShown;
    std::function<TEdgeRect()> bounds;
    std::function<void(const TEdgeRect&)> setBounds;
    // The assignment window of a topic window, owned by it, not yet shown.
    std::function<QWidget*(TshoweditForm* owner)> createEditor;
    // After the first showing: fit the window to a short text (the editor knows its text).
    std::function<void(QWidget* editor)> fitEditor;
};
TAssignmentSeam& AssignmentSeam();
bool AssignmentExists();
