/*
 * Holds the settings profiles and the teacher password, reads and writes both through an ini file,
 * and makes and checks the password digests. The factory functions start from an empty list and,
 * when there is something to read, fill it through LoadFromIni, which also turns older passwords
 * into digests. HashTeacherPassword makes the stored text and VerifyTeacherPassword takes the same
 * text apart, so the two must agree on its format. InitDataFolder reads CurrentProfile and
 * DocumentFolder, which must have their values before it is called.
 */
#include "plotting/profilelist.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include "formula/dialogs.h"
#include "formula/download.h"
#include "formula/globals.h"
#include "formula/inifile.h"
#include "formula/textcodec.h"

std::unique_ptr<tinstellijst> ProfileList;

QPoint LinePoint1(3, 3), LinePoint2(4, 4);

namespace {
const QString kGeneral = QStringLiteral("ALGEMEEN");
const QString kPasswordKey = QStringLiteral("wachtwoord");
const QString kCountKey = QStringLiteral("aantal");

constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
int g_rounds = DefaultPasswordRounds;

// The same password, salt and rounds give the same key, which is what lets VerifyTeacherPassword
// recompute and compare it.
QByteArray derive(const QString& plain, const QByteArray& salt, int rounds)
{
    QByteArray utf8 = plain.toUtf8();
    QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, utf8, salt, rounds, kKeyBytes);
    utf8.fill('\0');
    return key;
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Gathers the differing bits of every pair: 0x41 against 0x43 sets 0x02, and no later pair can
    // clear it.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Strict decoding: a character outside base64 fails the whole text, and out is then left as it
// was.
bool decodeBase64(const QString& text, QByteArray& out)
{
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    out = *result;
    return true;
}

// Overwrites a plain password before its memory is given back.
void wipe(QString& text)
{
    text.fill(QChar(0));
    text.clear();
}
} // namespace

// --- Password digests ---------------------------------------------------------

int PasswordRounds()
{
    return g_rounds;
}

void SetPasswordRounds(int rounds)
{
    // Values outside the range are pulled to its ends (5000 becomes 10000), so a digest made here
    // always has a count that VerifyTeacherPassword accepts.
    g_rounds = qBound(MinPasswordRounds, rounds, MaxPasswordRounds);
}

QString HashTeacherPassword(const QString& plain)
{
    if (plain.isEmpty())
        return QString();
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // fillRange counts 32-bit words, so 16 bytes are 4 words; a salt size that is no multiple of 4
    // would leave its last bytes unset.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray key = derive(plain, salt, g_rounds);
    // Base64 has no '$', so the separators stay unambiguous when the value is split again.
    return PasswordDigestMark + QString::number(g_rounds) + '$' + QString::fromLatin1(salt.toBase64()) + '$'
        + QString::fromLatin1(key.toBase64());
}

bool IsPasswordDigest(const QString& stored)
{
    return stored.startsWith(PasswordDigestMark);
}

bool VerifyTeacherPassword(const QString& stored, const QString& candidate)
{
    if (stored.isEmpty())
        return true;
    if (!IsPasswordDigest(stored))
        return false;
    // The mark contains '$' itself, so it is cut off before splitting; "100000$salt$key" then
    // gives exactly three parts.
    const QStringList parts = stored.mid(PasswordDigestMark.size()).split('$');
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const int rounds = parts[0].toInt(&ok);
    // The count comes from the file and sets how long the derivation takes, so it is checked
    // before any work is done.
    if (!ok || rounds < MinPasswordRounds || rounds > MaxPasswordRounds)
        return false;
    QByteArray salt, key;
    if (!decodeBase64(parts[1], salt) || !decodeBase64(parts[2], key) || salt.isEmpty() || key.size() != kKeyBytes)
        return false;
    // Uses the rounds of the digest and not g_rounds, so changing the work factor leaves existing
    // digests usable.
    return sameBytes(derive(candidate, salt, rounds), key);
}

// One function serves both directions because 255 - (255 - c) = c: byte 97 becomes 158, and 158
// becomes 97 again.
QString ComplementPasswordText(const QString& text)
{
    QByteArray bytes = ToWin1252(text);
    for (char& c : bytes)
        c = static_cast<char>(255 - static_cast<unsigned char>(c));
    QString result = FromWin1252(bytes);
    bytes.fill('\0');
    return result;
}

// --- tinstellijst ---------------------------------------------------------------

tinstellijst::tinstellijst()
{
    AddDefault();
}

tinstellijst::tinstellijst(const tinstellijst& source) : storedPassword_(source.storedPassword_)
{
    // Each list owns its own profile objects, so a pointer into the source is not found by IndexOf
    // in the copy.
    profiles_.reserve(source.profiles_.size());
    for (const auto& p : source.profiles_)
        profiles_.push_back(std::make_unique<tinstelobject>(*p));
}

tinstellijst& tinstellijst::operator=(const tinstellijst& source)
{
    if (this != &source) {
        // The copy is finished before anything here is replaced, so an exception while copying
        // leaves this list unchanged. Pointers from Items or Add on the old contents are invalid
        // afterwards.
        tinstellijst copy(source);
        profiles_ = std::move(copy.profiles_);
        storedPassword_ = std::move(copy.storedPassword_);
    }
    return *this;
}

tinstellijst::~tinstellijst() = default;

std::unique_ptr<tinstellijst> tinstellijst::CreateEmpty()
{
    // The constructor has already added a default profile, which must go before reading appends
    // the stored ones.
    auto list = std::make_unique<tinstellijst>();
    list->profiles_.clear();
    return list;
}

std::unique_ptr<tinstellijst> tinstellijst::CreateFromFile(const QString& fileName)
{
    auto list = CreateEmpty();
    list->LoadFromIni(TIniFile(fileName));
    return list;
}

std::unique_ptr<tinstellijst> tinstellijst::CreateFromBytes(const QByteArray& bytes)
{
    auto list = CreateEmpty();
    list->LoadFromIni(TIniFile::FromBytes(bytes));
    return list;
}

std::unique_ptr<tinstellijst> tinstellijst::CreateFromURL(const QString& url)
{
    QByteArray bytes;
    return DownloadUrl(url, bytes) ? CreateFromBytes(bytes) : CreateEmpty();
}

void tinstellijst::LoadFromIni(const TIniFile& ini)
{
    QString raw = ini.ReadString(kGeneral, kPasswordKey, QString());
    if (raw.isEmpty()) {
        storedPassword_.clear();
    } else if (IsPasswordDigest(raw)) {
        storedPassword_ = raw;
    } else {
        // An older file: the value is the password with its bytes complemented.
        QString plain = ComplementPasswordText(raw);
        // Each conversion draws a new salt, so reading the same older file twice gives different
        // digests that accept the same password.
        storedPassword_ = HashTeacherPassword(plain);
        wipe(plain);
        wipe(raw);
    }

    const int count = ini.ReadInteger(kGeneral, kCountKey, 0);
    // A missing count reads as 0. Both that and a count above MaxProfiles give one default
    // profile, and none of the stored ones are read; 1000 itself is still accepted.
    if (count == 0 || count > MaxProfiles) {
        AddDefault();
        return;
    }
    for (int j = 0; j < count; ++j)
        profiles_.push_back(std::make_unique<tinstelobject>(tinstelobject::CreateFromIni(ini, j)));
}

bool tinstellijst::SaveToFile(const QString& fileName, QString* error) const
{
    const QString message = QStringLiteral("Unable to write to %1").arg(fileName);
    TIniFile ini(fileName);
    // A file that does not exist yet passes this test and is created by the save.
    if (!ini.Loaded() && QFileInfo::exists(fileName)) {
        // The file is there but cannot be read: writing would lose what it holds.
        if (error)
            *error = message;
        return false;
    }
    ini.WriteString(kGeneral, kPasswordKey, storedPassword_);
    ini.WriteInteger(kGeneral, kCountKey, Count());
    // The position in the list is the number under which a profile is stored, and LoadFromIni
    // reads by the same number, so the order survives.
    for (int i = 0; i < Count(); ++i)
        profiles_[static_cast<size_t>(i)]->SaveToIni(ini, i);
    if (!ini.SaveAs(fileName)) {
        if (error)
            *error = message;
        return false;
    }
    return true;
}

// Compares addresses, not contents: an equal copy of a profile gives -1.
int tinstellijst::IndexOf(const tinstelobject* profile) const
{
    for (size_t i = 0; i < profiles_.size(); ++i)
        if (profiles_[i].get() == profile)
            return static_cast<int>(i);
    return -1;
}

tinstelobject* tinstellijst::Add(std::unique_ptr<tinstelobject> profile)
{
    profiles_.push_back(std::move(profile));
    // The vector holds pointers, so the returned address stays valid while the list grows, until
    // the profile is deleted or the list is assigned or destroyed.
    return profiles_.back().get();
}

tinstelobject* tinstellijst::AddDefault()
{
    return Add(std::make_unique<tinstelobject>());
}

// Requires an index from 0 to Count() - 1. The profile is destroyed and later ones move down:
// after Delete(1), the former index 2 is 1.
void tinstellijst::Delete(int index)
{
    profiles_.erase(profiles_.begin() + index);
}

bool tinstellijst::CheckPassword(const QString& candidate) const
{
    return VerifyTeacherPassword(storedPassword_, candidate);
}

void tinstellijst::SetPassword(const QString& plain)
{
    storedPassword_ = HashTeacherPassword(plain);
}

// --- Start-up helpers -----------------------------------------------------------

void InitDataFolder(const QString& programFolder)
{
    const QString program = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    DataFolder = program;
    if (CurrentProfile && !CurrentProfile->plekbestand.isEmpty()) {
        // A relative folder is taken from the program folder, which also becomes
        // the current folder, as other relative names in the profile expect.
        QDir::setCurrent(program);
        // With the program in /opt/prog, "../data" gives /opt/data; an absolute folder is kept and
        // only tidied.
        DataFolder = QDir::cleanPath(QDir(program).absoluteFilePath(CurrentProfile->plekbestand));
    } else if (!DocumentFolder.isEmpty()) {
        DataFolder = DocumentFolder;
    }
    // Without a profile the line points keep the values they had.
    if (CurrentProfile) {
        LinePoint1 = QPoint(CurrentProfile->lijn_x1, CurrentProfile->lijn_y1);
        LinePoint2 = QPoint(CurrentProfile->lijn_x2, CurrentProfile->lijn_y2);
    }
}
