/*
 * Keeps the current assignment, which holds up to two texts and a lesson, and connects it to the
 * rest of the shell. Document kinds registered by file extension lead to the load functions, which
 * create the assignment when the first document arrives. The topic windows reach it through the
 * functions of the assignment seam.
 */
#include "shell/assignment.h"

#include <QFile>

#include "formula/download.h"
#include "richtext/embeddedcontrols.h"
#include "shell/assignmentwindow.h"
#include "shell/registry.h"
#include "shell/showedit.h"

std::unique_ptr<topdracht> CurrentAssignment;
bool FirstTextIsRvf = false;
bool SecondTextIsRvf = false;
bool FitEditorToText = true;

std::unique_ptr<trtf> trtf::CreateFromUrl(const QString& url)
{
    auto text = std::make_unique<trtf>();
    QByteArray body;
    // A failed or oversized download leaves Bytes empty but still gives an object, so the caller
    // never gets null and the text takes its place in the assignment.
    if (DownloadUrl(url, body) && body.size() <= MaxAssignmentTextBytes)
        text->Bytes = body;
    return text;
}

std::unique_ptr<trtf> trtf::CreateFromFile(const QString& path)
{
    auto text = std::make_unique<trtf>();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() <= MaxAssignmentTextBytes) {
        // Asking for one byte more than the limit catches a file that grew after the size check:
        // the extra byte makes the test below fail, and no cut-off text is kept.
        QByteArray bytes = file.read(MaxAssignmentTextBytes + 1);
        if (file.error() == QFileDevice::NoError && bytes.size() <= MaxAssignmentTextBytes)
            text->Bytes = std::move(bytes);
    }
    return text;
}

namespace {
topdracht& EnsureAssignment()
{
    if (!CurrentAssignment)
        CurrentAssignment = std::make_unique<topdracht>();
    return *CurrentAssignment;
}
} // namespace

void LoadAssignmentText(const QString& name, bool isUrl, bool isRvf)
{
    topdracht& a = EnsureAssignment();
    std::unique_ptr<trtf> text = isUrl ? trtf::CreateFromUrl(name) : trtf::CreateFromFile(name);
    // The place is chosen by whether a first text exists, not by whether it has content, so a
    // first text that failed to load still sends the next one to SecondText.
    if (!a.FirstText) {
        a.FirstText = std::move(text);
        FirstTextIsRvf = isRvf;
    } else {
        a.SecondText = std::move(text); // a third text replaces the second
        SecondTextIsRvf = isRvf;
    }
    a.EditorShown = true;
}

void LoadAssignmentLesson(const QString& name, bool isUrl)
{
    topdracht& a = EnsureAssignment();
    if (isUrl) {
        a.Lesson = tles::CreateFromUrl(name); // opens from its button only
    } else {
        a.Lesson = tles::CreateFromFile(name);
        // A lesson from a file gets its question list at once and brings up the editor. One from a
        // URL does neither here.
        a.Lesson->BuildQuestionList();
        a.EditorShown = true;
    }
}

void ReleaseAssignment()
{
    CurrentAssignment.reset();
    // These flags describe the texts just freed and live outside the assignment, so they are reset
    // by hand to their starting values.
    FirstTextIsRvf = SecondTextIsRvf = false;
    FitEditorToText = true;
}

void InstallAssignment()
{
    RegisterLessonControlClasses();
    RegisterDocumentKind(QStringLiteral(".rvf"),
        {true, false, [](const QString& name, bool isUrl) { LoadAssignmentText(name, isUrl, true); }});
    RegisterDocumentKind(QStringLiteral(".rtf"),
        {true, false, [](const QString& name, bool isUrl) { LoadAssignmentText(name, isUrl, false); }});
    RegisterDocumentKind(QStringLiteral(".les"),
        {true, false, [](const QString& name, bool isUrl) { LoadAssignmentLesson(name, isUrl); }});
    TAssignmentSeam& seam = AssignmentSeam();
    // The functions look at CurrentAssignment on each call instead of capturing it, so they stay
    // valid when an assignment is released and another is loaded. Without one, the getters answer
    // false or an empty rectangle and the setters do nothing.
    seam.exists = [] { return CurrentAssignment != nullptr; };
    seam.editorShown = [] { return CurrentAssignment && CurrentAssignment->EditorShown; };
    seam.setEditorShown = [](bool shown) {
        if (CurrentAssignment)
            CurrentAssignment->EditorShown = shown;
    };
    seam.bounds = [] { return CurrentAssignment ? CurrentAssignment->Bounds : TEdgeRect(); };
    seam.setBounds = [](const TEdgeRect& r) {
        if (CurrentAssignment)
            CurrentAssignment->Bounds = r;
    };
    seam.createEditor = [](TshoweditForm* owner) -> QWidget* { return new Teditorform(owner); };
    seam.fitEditor = [](QWidget* editor) {
        // The seam passes a plain QWidget, so the cast checks its type, and any other widget or
        // null is ignored.
        if (auto* form = qobject_cast<Teditorform*>(editor))
            form->FitToText();
    };
}

namespace {
// The program registers the lesson documents and controls at start.
const bool g_assignmentInstalled = (InstallAssignment(), true);
} // namespace
