// The ".disc" file of the sequence document.
#include <QFile>
#include <QFileInfo>

#include "extra/recurobject.h"
#include "formula/dialogs.h"
#include "formula/download.h"
#include "formula/globals.h"
#include "formula/savefile.h"
#include "formula/stream.h"

textrafun textrafun::CreateFromStream(TStreamReader& stream)
{
    textrafun r;
    r.DisplayName = ReadShortString(stream);
    r.DisplayColour = stream.readInt32();
    r.MarkerStyle = stream.readInt32();
    // A marker style outside 0 to 6 is replaced by 1, so a stored 9 loads as style 1 and does not
    // make the whole document count as damaged.
    if (r.MarkerStyle < 0 || r.MarkerStyle > 6)
        r.MarkerStyle = 1;
    r.ShowGraph = stream.readBool();
    r.ConnectPoints = stream.readBool();
    return r;
}

void textrafun::WriteToStream(TStreamWriter& stream) const
{
    // The name is cut to 255 characters. The fields have no tags, so CreateFromStream has to read
    // them in exactly this order.
    WriteShortString(stream, DisplayName.left(255));
    stream.writeInt32(DisplayColour);
    stream.writeInt32(MarkerStyle);
    stream.writeBool(ShowGraph);
    stream.writeBool(ConnectPoints);
}

// Everything is written by position: a field added here needs the same place in readFrom, with a
// version test there so that older files still load. One byte before ExtraFunction and Curve tells
// whether the object follows.
QByteArray trecurobject::ToBytes()
{
    QByteArray bytes;
    TStreamWriter w(&bytes);
    w.writeInt32(FileVersion);
    SaveToStream(w);
    w.writeInt32(IndexMinimum);
    w.writeByte(ExtraFunction ? 1 : 0);
    if (ExtraFunction)
        ExtraFunction->SaveToStream(w);
    w.writeByte(Curve ? 1 : 0);
    if (Curve)
        Curve->SaveToStream(w);
    QStringList names;
    for (int i = 0; i < Parameters.Count(); ++i)
        names << Parameters.Name(i);
    WriteStringList(w, names);
    for (int i = 0; i < Parameters.Count(); ++i)
        Parameters.Param(i).SaveToStream(w);
    w.writeInt32(qint32(DisplayRecords.size()));
    for (const auto& r : DisplayRecords)
        r->WriteToStream(w);
    w.writeBool(SliderMode);
    w.writeInt32(GraphCount);
    w.writeBool(ParametersAllowed);
    w.writeBool(IndexLetterIsT);
    w.writeBool(PhaseConnectPoints);
    return bytes;
}

// FilePath and FileName change only after a successful write, so after a failure the document
// keeps its former name.
bool trecurobject::SaveToFile(const QString& path)
{
    if (!SaveBytesAtomically(path, ToBytes())) {
        ShowMessageDialog(GraphFileMessage::SaveFailed + path, QString(), mtError, {mbOK});
        return false;
    }
    FilePath = path;
    FileName = QFileInfo(path).fileName();
    return true;
}

// Fills this object step by step, so after any result but Loaded it may be half filled;
// CreateFromBytes then drops it. A StreamError at any point becomes Damaged.
TDocumentLoad trecurobject::readFrom(TStreamReader& r)
{
    try {
        const int version = r.readInt32();
        LoadedFileVersion = version;
        TLoadResult body;
        {
            // The quiet object lives only for this block, so it is gone again before the result is
            // judged.
            TQuietGraphBody quiet;
            body = LoadFromStream(r, version);
        }
        if (body == TLoadResult::Refused)
            return TDocumentLoad::Newer;
        if (body != TLoadResult::Loaded)
            return TDocumentLoad::Damaged;
        // Numbers from the file are clamped, not refused: an index minimum of -3 becomes 0.
        IndexMinimum = std::clamp<qint32>(r.readInt32(), 0, MaxTermIndex);
        if (r.readByte() != 0)
            ExtraFunction = tfunctie::CreateFromStream(r, version);
        if (r.readByte() != 0)
            Curve = tkromme::CreateFromStream(r, version);
        // All names come first, then one record for each name in the same order.
        const QStringList names = ReadStringList(r);
        r.requireAvailable(names.size(), tparam::RecordSize);
        for (const QString& name : names)
            Parameters.Add(name, tparam::CreateFromStream(r, version));
        const qint32 records = ReadRecordCount(r, textrafun::MinRecordSize);
        for (qint32 i = 0; i < records; ++i)
            DisplayRecords.push_back(std::make_unique<textrafun>(textrafun::CreateFromStream(r)));
        SliderMode = r.readBool();
        GraphCount = std::clamp<qint32>(r.readInt32(), 0, tfunctie::MaxGraphCount);
        ParametersAllowed = r.readBool();
        // Fields that came with a later version are read only from files that have them: version
        // 25 gives false here without taking a byte, and version 28 gives true below.
        IndexLetterIsT = version >= 26 ? r.readBool() : false;
        PhaseConnectPoints = version >= 29 ? r.readBool() : true;
    } catch (const StreamError&) {
        return TDocumentLoad::Damaged;
    }
    return TDocumentLoad::Loaded;
}

std::unique_ptr<trecurobject> trecurobject::CreateFromBytes(const QByteArray& bytes, TDocumentLoad* result)
{
    auto doc = Create();
    TStreamReader reader(bytes);
    const TDocumentLoad outcome = doc->readFrom(reader);
    if (result)
        *result = outcome;
    if (outcome != TDocumentLoad::Loaded)
        return nullptr;
    // Prepare runs only on a completely read document; any other outcome returns null.
    doc->Prepare();
    return doc;
}

std::unique_ptr<trecurobject> trecurobject::CreateFromFile(const QString& path, TDocumentLoad* result)
{
    return LoadDocumentFile<trecurobject>(path, result);
}

std::unique_ptr<trecurobject> trecurobject::CreateFromUrl(const QString& url, TDocumentLoad* result)
{
    QByteArray body;
    // A failed download still yields a document, the default one, and reports Loaded. A body that
    // arrives but cannot be read gives null, after ShowLoadMessage has been given the outcome.
    if (!DownloadUrl(url, body)) {
        auto doc = CreateDefault();
        doc->Prepare();
        if (result)
            *result = TDocumentLoad::Loaded;
        return doc;
    }
    TDocumentLoad outcome = TDocumentLoad::Loaded;
    auto doc = CreateFromBytes(body, &outcome);
    ShowLoadMessage(outcome, url);
    if (result)
        *result = outcome;
    return doc;
}
