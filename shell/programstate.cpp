/*
 * Defines the shell's global state and its two seams, which are made on first use and so can be
 * filled by static initialisers.
 */
#include "shell/programstate.h"

#include "formula/globals.h"

int DirectStartCode = 0;
int MenuMode = 0;
TWindowRect LessonWindowRect;
bool StartDocumentIsNew = false;
QString ExerciseListFileName;

TWindowRect DefaultLessonWindowRect()
{
    return {ScreenWidthAtStart - 400, 100, 300, 300};
}

TGraphDocumentSeam& GraphDocumentSeam()
{
    static TGraphDocumentSeam seam;
    return seam;
}

TAssignmentSeam& AssignmentSeam()
{
    static TAssignmentSeam seam;
    return seam;
}

bool AssignmentExists()
{
    const TAssignmentSeam& a = AssignmentSeam();
    // Calling an empty std::function would throw, so an unfilled seam answers false.
    return a.exists && a.exists();
}
