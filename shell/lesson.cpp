/*
 * Reads a lesson into a tree of questions, lists them in reading order and marks the pupil's
 * answers. Loading builds the whole tree apart from the lesson and hands it over only when the
 * last value has been read, so a failure leaves the former tree in place. The list holds plain
 * pointers into that tree and must be rebuilt whenever Root changes. Marking works on the Answers
 * a question already holds: it compares each control with what was prepared for it and adds to the
 * question's counters.
 */
#include "shell/lesson.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "formula/dialogs.h"
#include "formula/download.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/stream.h"
#include "formula/textcodec.h"
#include "plotting/loadmessages.h"


// Takes a name and four int32 values from the stream in every case, so the reader stays in step
// even where a value is dropped. The sign of the height is ignored: -13 gives 13 pixels. Zero, or
// a size of 1000 and more, leaves the default size.
QFont ReadLessonFont(TStreamReader& stream)
{
    QFont font;
    font.setFamily(ReadLongString(stream).left(255));
    const qint32 style = stream.readInt32();
    const qint32 height = stream.readInt32();
    stream.readInt32(); // pitch
    stream.readInt32(); // colour
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    font.setStrikeOut(style & 8);
    if (height != 0 && height > -1000 && height < 1000)
        font.setPixelSize(std::abs(height));
    return font;
}

std::unique_ptr<tquestion> tquestion::CreateFromStream(TStreamReader& stream, int depth, int& count)
{
    // count is shared by the whole tree and includes the root, so at most 4999 questions fit below
    // it. The check comes before any reading, which also keeps deep nesting from exhausting the
    // stack.
    if (depth > MaxLessonDepth || ++count > MaxLessonQuestions)
        throw StreamError("lesson too large");
    auto q = std::make_unique<tquestion>();
    stream.readByte(); // type
    q->LoadedRvf = tRVF::CreateFromStream(stream);
    // ResetQuestion makes WorkingRvf anew from LoadedRvf, so LoadedRvf must stay unchanged.
    q->WorkingRvf = tRVF::CreateCopy(q->LoadedRvf);
    q->Title = ReadLongString(stream);
    q->PageColour = stream.readInt32();
    q->Checkable = stream.readBool();
    const qint32 m = stream.readInt32();
    if (m != 0) {
        // m - 1 texts follow, not m.
        const qint32 texts = m > 0 ? m - 1 : 0;
        // m = 3 means two texts and m = 1 a list that is present but empty; with m = 0 ExtraLabels
        // stays unset. Each text has at least its 4-byte length, so an impossible count fails here
        // and not after a long loop.
        stream.requireAvailable(texts, 4);
        QStringList labels;
        for (qint32 i = 0; i < texts; ++i)
            labels << ReadLongString(stream);
        q->ExtraLabels = labels;
    }
    q->Name = ReadLongString(stream);
    const qint32 children = stream.readInt32();
    stream.readInt32(); // reserved
    if (children < 0)
        throw StreamError("negative child count");
    // A question record takes at least 26 bytes.
    stream.requireAvailable(children, 26);
    for (qint32 i = 0; i < children; ++i)
        q->Children.push_back(CreateFromStream(stream, depth + 1, count));
    if (q->Title.isEmpty())
        q->Title = q->Name;
    return q;
}

tles::tles() = default;
tles::~tles() = default;

tles::TLoadResult tles::LoadFromStream(TStreamReader& stream)
{
    try {
        const qint32 version = stream.readInt32();
        LoadedFileVersion = version;
        if (VersionVerdict(version, LessonVersion) == TDocumentLoad::Damaged)
            throw StreamError("lesson: no such version");
        if (version > LessonVersion) {
            ShowMessageDialog(LessonNewerVersionMessage, QString(), mtWarning, {mbOK});
            return TLoadResult::NewerVersion;
        }
        int count = 0;
        std::unique_ptr<tquestion> root = tquestion::CreateFromStream(stream, 0, count);
        root->Name = QStringLiteral("Startvraag");
        // Two fonts and the layout values of the lesson's own window: not used here.
        ReadLessonFont(stream);
        ReadLessonFont(stream);
        for (int i = 0; i < 13; ++i)
            stream.readInt32();
        stream.readByte();
        for (int i = 0; i < 6; ++i)
            stream.readInt32();
        // Files of version 10 and older end one byte earlier.
        if (version > 10)
            stream.readByte();
        Root = std::move(root);
        BuildQuestionList();
        return TLoadResult::Ok;
    } catch (const StreamError&) {
    }
    ShowMessageDialog(LessonDamagedMessage, QString(), mtWarning, {mbOK});
    return TLoadResult::Damaged;
}

tles::TLoadResult tles::LoadFromBytes(const QByteArray& bytes)
{
    TStreamReader stream(bytes);
    return LoadFromStream(stream);
}

std::unique_ptr<tles> tles::CreateFromFile(const QString& path)
{
    auto lesson = std::make_unique<tles>();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxLessonBytes)
        return lesson;
    TStreamReader stream(&file);
    lesson->LoadFromStream(stream);
    return lesson;
}

std::unique_ptr<tles> tles::CreateFromUrl(const QString& url)
{
    auto lesson = std::make_unique<tles>();
    QByteArray body;
    if (DownloadUrl(url, body))
        lesson->LoadFromBytes(body);
    return lesson;
}

void tles::BuildQuestionList()
{
    Questions.clear();
    RightTotal = 0;
    WrongTotal = 0;
    if (!Root)
        return;
    // Children are pushed last to first because the stack hands back the latest one. For A with
    // child A1, then B, the stack holds B, A; A is taken, A1 goes on top, and the list becomes A,
    // A1, B.
    std::vector<tquestion*> stack;
    for (auto it = Root->Children.rbegin(); it != Root->Children.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        tquestion* q = stack.back();
        stack.pop_back();
        q->FirstShow = true;
        Questions.push_back(q);
        for (auto it = q->Children.rbegin(); it != q->Children.rend(); ++it)
            stack.push_back(it->get());
    }
}

bool ParseAnswerNumber(const QString& text, Extended& value)
{
    QString message;
    return TextToValue(text, value, message);
}

int AnswerMode(const QString& hint)
{
    bool ok = false;
    const int mode = hint.trimmed().toInt(&ok);
    return ok ? mode : 0;
}

QStringList PrepareAcceptedAnswers(const QString& editText, int mode)
{
    // The two-character break comes first in the pattern so that a Windows line end splits once.
    // An empty text leaves no lines at all, so no answer matches it. In mode 3 the line "x = 2"
    // becomes "X=2".
    QStringList lines = editText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // a text that ends in a line break has no empty last line
    for (QString& line : lines) {
        if (mode & 1)
            line.remove(QLatin1Char(' '));
        if (mode >= 2)
            line = line.toUpper();
    }
    return lines;
}

void CheckQuestionAnswers(tquestion& q)
{
    q.AllAnswered = true;
    for (const std::unique_ptr<tantwoord>& a : q.Answers) {
        a->Right = false;
        switch (a->Kind) {
        case TAnswerKind::Edit: {
            // Control turns null when its widget is destroyed; the field then reads as empty.
            const auto* edit = qobject_cast<QLineEdit*>(a->Control.data());
            const QString text = edit ? edit->text() : QString();
            // Modes below 4 compare text, and the pupil's answer gets the same treatment as
            // PrepareAcceptedAnswers gave the lines; change one and the other must follow. Modes
            // from 4 on compare values, so "2,5" matches "2.5".
            if (a->Mode < 4) {
                QString answer = TrimControls(text);
                if (a->Mode >= 2)
                    answer = answer.toUpper();
                if (a->Mode & 1)
                    answer.remove(QLatin1Char(' '));
                if (answer.isEmpty())
                    q.AllAnswered = false;
                a->Right = a->Accepted.contains(answer);
            } else {
                Extended value = NoValue;
                if (ParseAnswerNumber(text, value)) {
                    for (const QString& line : a->Accepted) {
                        Extended accepted = NoValue;
                        if (ParseAnswerNumber(line, accepted) && accepted == value) {
                            a->Right = true;
                            break;
                        }
                    }
                }
            }
            break;
        }
        case TAnswerKind::Combo: {
            const auto* combo = qobject_cast<QComboBox*>(a->Control.data());
            const int index = combo ? combo->currentIndex() : -1;
            if (index == -1)
                q.AllAnswered = false;
            a->Right = index == a->Expected;
            break;
        }
        case TAnswerKind::Label: {
            const auto* label = qobject_cast<QLabel*>(a->Control.data());
            const QString text = label ? label->text() : QString();
            a->CurrentText = text;
            if (text.isEmpty())
                q.AllAnswered = false;
            a->Right = text == a->CorrectText;
            break;
        }
        }
        if (a->Right)
            ++q.RightCount;
        else
            ++q.WrongCount;
    }
}

// Answers and the two counters are left as they are.
void ResetQuestion(tquestion& q)
{
    q.WorkingRvf = tRVF::CreateCopy(q.LoadedRvf);
    q.Checked = false;
    q.FirstShow = true;
}
