/*
 * Reads, builds and writes LP models, and puts the one named at program start into CurrentLpModel.
 * Loading from a file or the web ends in readDocument, which makes a blank t_lp, lets
 * readFromStream fill it and drops it on failure, so no half-read model gets out. ToBytes writes
 * the fields in the order readFromStream takes them; a change to one needs the same change in the
 * other. The Create functions leave CurrentLpModel alone: LoadLpStartDocument assigns it once a
 * model has come back.
 */
#include "extra/lpfile.h"

#include <QFile>
#include <QFileInfo>

#include "formula/dialogs.h"
#include "formula/download.h"
#include "formula/savefile.h"
#include "formula/stream.h"
#include "plotting/loadmessages.h"
#include "shell/registry.h"

std::unique_ptr<t_lp> CurrentLpModel;

namespace {

void warn(const QString& message)
{
    ShowMessageDialog(message, QString(), mtWarning, {mbOK}, 0);
}

// The constructor of this object does the registering during static initialisation, so no other
// code has to call it to tie ".lp" to LoadLpStartDocument.
const TDocumentKindRegistration lpDocumentKind(QStringLiteral(".lp"), {true, false, LoadLpStartDocument});

} // namespace

std::unique_ptr<t_lp> t_lp::Create()
{
    // std::make_unique has no access to the private constructor, hence the plain new.
    return std::unique_ptr<t_lp>(new t_lp);
}

std::unique_ptr<t_lp> t_lp::CreateDefault()
{
    auto d = Create();
    d->Objective = QStringLiteral("Totale kosten = 0,70 rijst+0,50 soja");
    d->Constraints = {QStringLiteral("3360 rijst + 1120 soja >= 6720 //energie"),
        QStringLiteral("15 rijst +20 soja >= 90  //eiwit"), QStringLiteral("0.1 rijst +0,3 soja >= 0.9 //vitamine B2")};
    // One entry per line: the file keeps at most 255 characters of an entry, and the
    // second paragraph alone is longer, so as one entry it would lose its end on saving.
    d->Explanation = {
        QStringLiteral("De regering van een arm land wil een menu van rijst en sojabonen vaststellen dat zo goedkoop "
                       "mogelijk is en toch aan alle eisen voldoet wat betreft voedingswaarde, gehalte aan eiwit en "
                       "vitamine B2."),
        QStringLiteral("Men beschikt over de volgende gegevens:"),
        QStringLiteral("Een kop rijst kost 70 cent en levert ongeveer 3360 kilojoules energie, 15 gram eiwit en 0,1 mg "
                       "mg vitamine B2"),
        QStringLiteral("Voor een kop sojabonen zijn deze gegevens achtereenvolgens 50 cent, 1120 kilojoules energie, 20 "
                       "gram eiwit en 0,3 mg vitamine B2"),
        QStringLiteral("Vastgesteld is, dat de minimumbehoefte van een volwassene 6720 kilojoules energie, 90 gram eiwit "
                       "en 0,9 vitamine B2 per dag bedraagt."),
        QStringLiteral("Geef een advies aan de regering van dit land over de gewenste samenstelling van het menu.")};
    return d;
}

bool t_lp::readFromStream(TStreamReader& stream)
{
    QString magic;
    // This catch covers the magic alone; a StreamError from the fields further down passes on to
    // readDocument, which shows the message for a damaged file instead.
    try {
        magic = ReadShortString(stream);
    } catch (const StreamError&) {
        magic.clear(); // not even a short string: not an LP file
    }
    if (magic != QLatin1String(LpFileMagic)) {
        warn(QString::fromLatin1(NotLpFileMessage));
        return false;
    }
    Objective = ReadShortString(stream);
    Constraints = ReadStringList(stream);
    Explanation = ReadStringList(stream);
    // A byte other than 1 reads as Maximum too, and whatever follows it is left unread.
    Minimise = !stream.atEnd() && stream.readByte() == 1;
    return true;
}

std::unique_ptr<t_lp> t_lp::readDocument(TStreamReader& reader)
{
    std::unique_ptr<t_lp> d(new t_lp);
    try {
        if (!d->readFromStream(reader))
            return nullptr;
    } catch (const StreamError&) {
        // Some fields may already be filled when the error comes; returning null destroys d with
        // them.
        ShowLoadMessage(TDocumentLoad::Damaged, QString());
        return nullptr;
    }
    return d;
}

std::unique_ptr<t_lp> t_lp::CreateFromBytes(const QByteArray& bytes)
{
    TStreamReader reader(bytes);
    return readDocument(reader);
}

std::unique_ptr<t_lp> t_lp::CreateFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowLoadMessage(TDocumentLoad::CannotOpen, path);
        return nullptr;
    }
    TStreamReader reader(&file);
    auto d = readDocument(reader);
    if (d) {
        // The reader knows nothing of its source, so the place is filled in here, after a whole
        // read.
        d->Path = path;
        d->Name = QFileInfo(path).fileName();
    }
    return d;
}

std::unique_ptr<t_lp> t_lp::CreateFromUrl(const QString& url)
{
    QByteArray body;
    if (!DownloadUrl(url, body)) {
        // Path stays empty as well, so saving this model asks for a file name, as it does for a
        // new one.
        auto empty = Create();
        empty->Minimise = false;
        return empty;
    }
    auto d = CreateFromBytes(body);
    if (d)
        d->Path = url;
    return d;
}

QByteArray t_lp::ToBytes() const
{
    QByteArray bytes;
    TStreamWriter stream(&bytes);
    WriteShortString(stream, QString::fromLatin1(LpFileMagic));
    WriteShortString(stream, Objective);
    WriteStringList(stream, Constraints);
    WriteStringList(stream, Explanation);
    stream.writeByte(Minimise ? 1 : 0);
    return bytes;
}

bool t_lp::SaveToFile(const QString& path)
{
    // Path and Name change only after a successful write; on failure the model still points at its
    // former file.
    if (!SaveBytesAtomically(path, ToBytes()))
        return false;
    Path = path;
    Name = QFileInfo(path).fileName();
    return true;
}

void LoadLpStartDocument(const QString& name, bool isUrl)
{
    auto d = isUrl ? t_lp::CreateFromUrl(name) : t_lp::CreateFromFile(name);
    if (d)
        CurrentLpModel = std::move(d);
}
