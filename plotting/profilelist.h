#pragma once
// The teacher's settings: the list of settings profiles and the teacher password,
// kept in one ini file (section "ALGEMEEN" with "wachtwoord" and "aantal", then two
// sections per profile).
//
// The password is never held or stored in the clear: the list keeps the salted
// digest that goes into "wachtwoord" and answers CheckPassword. Older files hold
// the password with every byte complemented; reading one turns it into a digest at
// once, and the next save writes that digest.
#include <memory>
#include <vector>

#include <QByteArray>
#include <QPoint>
#include <QString>

#include "formula/profile.h"

class TIniFile;

class tinstellijst {
public:
    // One built-in default profile and no password.
    tinstellijst();
    tinstellijst(const tinstellijst& source); // CreateCopy: the password and a copy of every profile
    tinstellijst& operator=(const tinstellijst& source);
    ~tinstellijst();

    // No profile and no password (what a failed download gives).
    static std::unique_ptr<tinstellijst> CreateEmpty();
    // Read from the ini file FileName; a missing file gives one built-in profile.
    static std::unique_ptr<tinstellijst> CreateFromFile(const QString& fileName);
    // Read from ini text (a downloaded settings file).
    static std::unique_ptr<tinstellijst> CreateFromBytes(const QByteArray& bytes);
    // Read from ini text downloaded from Url; a failed download gives an empty list.
    static std::unique_ptr<tinstellijst> CreateFromURL(const QString& url);

    // Adds the profiles stored in Ini and takes its password.
    void LoadFromIni(const TIniFile& ini);
    // Writes the password, the count and every profile into FileName, keeping the
    // rest of the file (sections of profiles beyond the count stay, unread).
    // The file is replaced atomically; on failure it is left as it was, false is
    // returned and Error (when given) holds the message.
    bool SaveToFile(const QString& fileName, QString* error = nullptr) const;

    int Count() const { return static_cast<int>(profiles_.size()); }
    tinstelobject* Items(int index) const { return profiles_.at(static_cast<size_t>(index)).get(); }
    int IndexOf(const tinstelobject* profile) const; // -1 when not in the list
    tinstelobject* Add(std::unique_ptr<tinstelobject> profile);
    tinstelobject* AddDefault(); // a built-in default profile
    void Delete(int index);

    // The password. Empty means none: every check passes.
    bool HasPassword() const { return !storedPassword_.isEmpty(); }
    bool CheckPassword(const QString& candidate) const;
    void SetPassword(const QString& plain); // an empty text removes the password
    // The value written under "wachtwoord" (empty or a digest).
    const QString& StoredPassword() const { return storedPassword_; }

    // At most this many profiles are read from a file; a larger count is damage.
    static constexpr int MaxProfiles = 1000;

private:
    std::vector<std::unique_ptr<tinstelobject>> profiles_;
    QString storedPassword_;
};

// The profiles of the settings file, for as long as the program runs.
extern std::unique_ptr<tinstellijst> ProfileList;

// The start points of the line topic, which the line window copies when it opens
// and writes back when it closes. InitDataFolder takes them from the profile.
extern QPoint LinePoint1, LinePoint2;

// DataFolder from the current profile's folder ("plekbestand", relative to the
// program folder), else DocumentFolder, else the program folder; and the line
// topic's start points from the profile. ProgramFolder defaults to the folder of
// the running program.
void InitDataFolder(const QString& programFolder = QString());

// --- Password digests (used by the list; also by its tests) -------------------

// A stored digest starts with this mark: "$pbkdf2-sha256$<rounds>$<salt>$<key>",
// salt and key in base64, so the value is safe in an ini line.
inline const QString PasswordDigestMark = QStringLiteral("$pbkdf2-sha256$");
// Digest of Plain with a fresh random salt; an empty Plain gives an empty value.
QString HashTeacherPassword(const QString& plain);
bool IsPasswordDigest(const QString& stored);
// An empty Stored passes every candidate; a malformed digest passes none.
bool VerifyTeacherPassword(const QString& stored, const QString& candidate);
// The complemented form of older files (255 - c on every Windows-1252 byte), both ways.
QString ComplementPasswordText(const QString& text);
// Work factor of new digests (tests and fuzzing lower it to the minimum); a stored
// digest carries its own count, accepted only within MinPasswordRounds ..
// MaxPasswordRounds, the range SetPasswordRounds also keeps to.
int PasswordRounds();
void SetPasswordRounds(int rounds);
inline constexpr int MinPasswordRounds = 10000;
inline constexpr int DefaultPasswordRounds = 100000;
inline constexpr int MaxPasswordRounds = 1000000;
