#pragma once
// A linear programme kept as the user typed it: an objective, the constraint lines
// and the explanation lines, stored as an ".lp" file:
//   short string "LP for QX"   (int32 10, byte 9, the characters)
//   short string objective     (int32 length + 1, or 0 when empty; at most 255 characters)
//   string list  constraints   (int32 count, then each line as a short string)
//   string list  explanation
//   byte         1 for Minimum (older files end before it and read as Maximum)
//
// Reading is all or nothing: a file that is not an LP file, is cut short or damaged
// shows one message and gives no document, so the caller keeps the one it has.
#include <memory>

#include <QByteArray>
#include <QString>
#include <QStringList>

class TStreamReader;

inline constexpr const char* LpFileMagic = "LP for QX";
inline constexpr const char* NotLpFileMessage = "Dit is geen LP bestand";

class t_lp {
public:
    // Minimum, empty texts.
    static std::unique_ptr<t_lp> Create();
    // The diet problem the window opens on when there is no model.
    static std::unique_ptr<t_lp> CreateDefault();
    // Null after the message when the file cannot be opened or read. Path and Name
    // are set on success.
    static std::unique_ptr<t_lp> CreateFromFile(const QString& path);
    // A failed download gives an empty document (Maximum) without a message; a
    // downloaded body that cannot be read gives null after the message.
    static std::unique_ptr<t_lp> CreateFromUrl(const QString& url);
    // Null after the message when the bytes are not a whole LP file.
    static std::unique_ptr<t_lp> CreateFromBytes(const QByteArray& bytes);

    QByteArray ToBytes() const;
    // Replaces the file atomically; on success Path and Name follow it. False when it
    // could not be written.
    bool SaveToFile(const QString& path);

    bool Minimise = true;
    QString Path; // the file or web address it came from or was saved to
    QString Name; // the file-name part of Path (empty for a web address)
    QString Objective;
    QStringList Constraints;
    QStringList Explanation;

private:
    t_lp() = default;
    // Null after the message when the stream is not a whole LP file.
    static std::unique_ptr<t_lp> readDocument(TStreamReader& reader);
    // False after the message on a wrong magic; throws StreamError when the body
    // after it is cut short or damaged.
    bool readFromStream(TStreamReader& stream);
};

// The linear-programming topic's document; null until a start argument or the window
// makes one.
extern std::unique_ptr<t_lp> CurrentLpModel;

// A model named at start replaces the current one only when it was read (a failed
// download replaces it with an empty one).
void LoadLpStartDocument(const QString& name, bool isUrl);
