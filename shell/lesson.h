#pragma once
// Lessons (".les"): a tree of questions whose pages are rich-text documents with
// answer fields (edits, combo boxes, labels to fill by dragging, question cells in
// tables). The program only reads lessons; it never writes one.
//
// A lesson file: int32 version (at most LessonVersion), the root question record
// (recursive), two font records and layout values that are read and dropped. A
// question record: type byte, page (int32 n + n bytes), title, int32 page colour,
// checkable byte, int32 m and m - 1 extra label texts, name, int32 child count,
// int32 reserved, the children. Texts are "long strings": int32 n and n
// characters (Windows-1252), n <= 0 the empty text. Pages are documents in the
// rich-text layer's own form (richtext/richstorage.h).
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "formula/extended.h"
#include "formula/stream.h" // tRVF, ReadLongString
#include "plotting/loadmessages.h"

class QWidget;
class TStreamReader;

inline constexpr qint32 LessonVersion = 11;
inline constexpr int MaxLessonDepth = 64;       // nesting of questions
inline constexpr int MaxLessonQuestions = 5000; // in one lesson
inline constexpr qint64 MaxLessonBytes = 256LL * 1024 * 1024;

enum class TAnswerKind { Edit, Combo, Label };

// One answer field of a question's page.
struct tantwoord {
    QPointer<QWidget> Control;
    TAnswerKind Kind = TAnswerKind::Edit;
    int ItemNo = 0;
    QStringList Accepted; // edit: the accepted answers as prepared for the edit's mode
    int Mode = 0;         // edit: its answer mode
    int Expected = -1;    // combo box: the right item; label: its number among the targets
    QString CorrectText;  // label: the text that belongs in it
    QString CurrentText;  // label: its text at the last check
    bool Right = false;
};

class tquestion {
public:
    // One record and its children; depth and count bound the tree.
    static std::unique_ptr<tquestion> CreateFromStream(TStreamReader& stream, int depth, int& count);

    tRVF WorkingRvf; // the page as the pupil left it
    tRVF LoadedRvf;  // the page as read
    QString Title;
    qint32 PageColour = 0;
    bool Checkable = false;
    std::optional<QStringList> ExtraLabels;
    QString Name;
    std::vector<std::unique_ptr<tquestion>> Children;
    std::vector<std::unique_ptr<tantwoord>> Answers;
    int RightCount = 0, WrongCount = 0;
    bool AllAnswered = false;
    bool FirstShow = false;
    bool Checked = false;
    int LastTargetLabel = 0;
};

class tles {
public:
    tles();
    ~tles();

    std::unique_ptr<tquestion> Root;
    std::vector<tquestion*> Questions; // below the root, depth first; not owning
    int RightTotal = 0, WrongTotal = 0;

    enum class TLoadResult { Ok, NewerVersion, Damaged };
    // Reads a lesson from the stream's position: all of it or nothing. A newer
    // version shows the warning and leaves the lesson without questions; a damaged
    // lesson shows a warning too.
    TLoadResult LoadFromStream(TStreamReader& stream);
    TLoadResult LoadFromBytes(const QByteArray& bytes);
    // A file that cannot be opened gives a lesson without questions.
    static std::unique_ptr<tles> CreateFromFile(const QString& path);
    // A failed download gives a lesson without questions, without a message.
    static std::unique_ptr<tles> CreateFromUrl(const QString& url);
    void BuildQuestionList();
};

QFont ReadLessonFont(TStreamReader& stream);

// Blanks out; "," and "." both as the decimal separator; a trailing separator
// dropped; a trailing "-" negates. False and NoValue for an empty or unreadable text.
bool ParseAnswerNumber(const QString& text, Extended& value);
// The answer mode an edit's hint gives: a whole number, else 0.
int AnswerMode(const QString& hint);
// The accepted answers of an edit as registered: its text's lines, without
// blanks for odd modes and in capitals for modes of 2 and more.
QStringList PrepareAcceptedAnswers(const QString& editText, int mode);

// Checks every answer field of the question; RightCount and WrongCount grow by
// one per answer (the caller sets them to 0 first) and AllAnswered tells whether
// every field was filled.
void CheckQuestionAnswers(tquestion& q);
// The page as loaded, unchecked, to be registered again.
void ResetQuestion(tquestion& q);

// The topic documents' texts.
inline const QString& LessonNewerVersionMessage = LoadMessage::Newer;
inline const QString& LessonDamagedMessage = LoadMessage::Damaged;
