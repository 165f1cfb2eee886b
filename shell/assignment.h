#pragma once
// The assignment shown beside every topic window: one or two texts (".rvf" in the
// rich-text layer's own form, or ".rtf") and a lesson (".les"), loaded from files
// or web addresses when the program starts. This module registers those document
// kinds with the shell, fills the shell's assignment seam and registers the
// control classes that lesson pages may hold.
#include <memory>

#include <QByteArray>
#include <QString>

#include "shell/lesson.h"
#include "shell/programstate.h"

// The bytes of one assignment text.
class trtf {
public:
    QByteArray Bytes;
    // A failed download gives an empty text, without a message.
    static std::unique_ptr<trtf> CreateFromUrl(const QString& url);
    // A file that cannot be read (or is beyond the size limit) gives an empty text.
    static std::unique_ptr<trtf> CreateFromFile(const QString& path);
};

inline constexpr qint64 MaxAssignmentTextBytes = 64LL * 1024 * 1024;

class topdracht {
public:
    std::unique_ptr<trtf> FirstText;  // tab "Tekst" ("Tekst 1" beside a second text)
    std::unique_ptr<trtf> SecondText; // tab "Tekst 2"
    std::unique_ptr<tles> Lesson;     // tab "Antwoord"
    TEdgeRect Bounds;                 // the assignment window's place on the screen
    bool EditorShown = false;
    int Page = -1;                    // -1 not chosen, 0 first text, 1 second text, 2 lesson
    int CurrentQuestion = 0;          // index in the lesson's questions
};

// None until an assignment text or lesson is given.
extern std::unique_ptr<topdracht> CurrentAssignment;
extern bool FirstTextIsRvf, SecondTextIsRvf;
extern bool FitEditorToText; // the window is fitted to a short text the first time it shows

// The loaders the start arguments run for ".rvf"/".rtf" and ".les".
void LoadAssignmentText(const QString& name, bool isUrl, bool isRvf);
void LoadAssignmentLesson(const QString& name, bool isUrl);

// Drops the assignment (start of the arguments, and tests).
void ReleaseAssignment();

// Registers the document kinds, fills the assignment seam and registers the
// lesson control classes; done once at start, again harmlessly.
void InstallAssignment();
