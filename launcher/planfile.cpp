// The plan file ".brv": little-endian fields, version 42 written, every older version read.
// Reading and writing walk the same field lists, so their order cannot drift apart.
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "formula/dialogs.h"
#include "formula/download.h"
#include "formula/savefile.h"
#include "formula/stream.h"
#include "formula/textcodec.h"
#include "launcher/guidesettings.h"
#include "launcher/plan.h"
#include "richtext/richdocument.h"

namespace {

// The root is depth 0. The limit keeps a damaged file from driving ReadItem's recursion until the
// stack runs out.
constexpr int kMaxNesting = 64;
constexpr qint64 kMinItemBytes = 72; // the fields every item record has, whatever its version
// CreateFromFile compares the file size with this before loading anything into memory.
constexpr qint64 kMaxPlanBytes = TRichLimits::MaxDocumentBytes * 2;

// A file that is damaged in a way the stream readers cannot see.
struct TDamaged : StreamError {
    // Derived from StreamError so that one catch handles both this and the stream readers' own
    // failures.
    TDamaged() : StreamError("plan: damaged") {}
};

// Goes through unsigned char because plain char may be signed, and a byte of 0x80 or more would
// then spread its sign over the higher bytes. The bytes 36 10 00 00 (hex) give 0x1036, 4150, on
// any processor. The caller makes sure that four bytes are there.
quint32 U32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

quint16 U16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | (u[1] << 8));
}

// The length of the BMP file image at p, from its own headers: its file size, once
// the headers, the colour table and the pixels are found to fit in it.
qint64 BmpLength(const char* p, qint64 available)
{
    // 26 bytes are the file header and the smallest info header, enough for every read up to the
    // end of the first branch. The larger header needs 54, tested in its own condition before its
    // fields are read.
    if (available < 14 + 12 || p[0] != 'B' || p[1] != 'M')
        throw TDamaged();
    const quint32 fileSize = U32(p + 2);
    const quint32 pixelOffset = U32(p + 10);
    const quint32 infoSize = U32(p + 14);
    qint64 width, height, bitCount, planes, compression = 0, imageSize = 0, colours = 0, entryBytes = 4;
    // The old 12-byte header has unsigned 16-bit sizes and colour entries of three bytes instead
    // of four.
    if (infoSize == 12) {
        width = U16(p + 18);
        height = U16(p + 20);
        planes = U16(p + 22);
        bitCount = U16(p + 24);
        entryBytes = 3;
    } else if (infoSize >= 40 && infoSize <= 124 && available >= 14 + 40) {
        width = qint32(U32(p + 18));
        // Read as signed, because a negative height means rows stored from top to bottom. It is
        // made positive in 64 bits, where even the lowest 32-bit value has a positive counterpart.
        height = qint32(U32(p + 22));
        planes = U16(p + 26);
        bitCount = U16(p + 28);
        compression = U32(p + 30);
        imageSize = U32(p + 34);
        colours = U32(p + 46);
    } else {
        throw TDamaged();
    }
    height = height < 0 ? -height : height;
    const bool knownDepth = bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
                            bitCount == 32;
    // Also keeps the arithmetic below in bounds: width, height and colour count are limited before
    // they are multiplied.
    if (planes != 1 || !knownDepth || width < 1 || height < 1 || width > TRichLimits::MaxImagePixels ||
        height > TRichLimits::MaxImagePixels || colours > 256)
        throw TDamaged();
    // A count of 0 stands for the full table: 256 entries at 8 bits, so the headers come to 14 +
    // 40 + 256 * 4 = 1078 bytes.
    if (bitCount <= 8 && colours == 0)
        colours = qint64(1) << bitCount;
    qint64 headers = 14 + qint64(infoSize) + colours * entryBytes;
    // Only the 40-byte header has its masks behind it; the longer ones contain them.
    if (infoSize == 40 && compression == 3)
        headers += 12; // the three colour masks
    qint64 pixels;
    if (compression == 0 || compression == 3)
        pixels = (width * bitCount + 31) / 32 * 4 * height;
    else if ((compression == 1 || compression == 2) && imageSize > 0)
        pixels = imageSize; // run-length coded
    else
        throw TDamaged();
    // The sum is made in 64 bits; in 32 bits a large offset could wrap round and pass. The file
    // size may exceed the sum, and those extra bytes then belong to the picture.
    if (pixelOffset < headers || qint64(fileSize) < qint64(pixelOffset) + pixels || fileSize > available ||
        fileSize > TRichLimits::MaxImageBytes)
        throw TDamaged();
    return fileSize;
}

// The length of the JPEG at p up to and including its end-of-image marker, found by
// walking its segments (old plans store no length).
qint64 JpegLength(const char* p, qint64 available)
{
    // Every byte is fetched through this check, so a picture without an end marker ends in
    // TDamaged instead of a read past the buffer.
    auto at = [&](qint64 i) -> unsigned char {
        if (i >= available)
            throw TDamaged();
        return static_cast<unsigned char>(p[i]);
    };
    if (at(0) != 0xFF || at(1) != 0xD8)
        throw TDamaged();
    qint64 i = 2;
    for (;;) {
        if (at(i) != 0xFF)
            throw TDamaged();
        // A marker may be preceded by any number of 0xFF bytes; the first other byte is its code.
        while (at(i) == 0xFF) // fill bytes
            ++i;
        const unsigned char marker = at(i++);
        // The index is already past the marker, so it equals the length including the end marker.
        if (marker == 0xD9)
            return i;
        // These markers stand alone; reading a length after them would take picture data for a
        // size.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        // The length counts its own two bytes, which is why a value below 2 is damage and why
        // adding it to i, still at the length field, lands exactly on the next marker.
        const qint64 length = (qint64(at(i)) << 8) | at(i + 1);
        if (length < 2)
            throw TDamaged();
        i += length;
        // Only a start-of-scan segment is followed by data that has no length.
        if (marker != 0xDA)
            continue;
        // Entropy-coded data runs to the next marker that is neither a stuffed zero
        // nor a restart marker.
        for (;;) {
            if (at(i) != 0xFF) {
                ++i;
                continue;
            }
            const unsigned char next = at(i + 1);
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                i += 2;
                continue;
            }
            // The first 0xFF is fill; stepping by one lets the second be tested as the start of a
            // marker.
            if (next == 0xFF) {
                ++i;
                continue;
            }
            // Leaves i on the 0xFF, where the outer loop expects a marker to begin.
            break;
        }
    }
}

// Has the same method names as TWriteIO so that ItemFields and PlanFields compile for both. The
// data must be the very bytes that in reads from, because the picture methods look ahead in it at
// the stream's position.
struct TReadIO {
    static constexpr bool reading = true;
    TStreamReader& in;
    const QByteArray& data;
    qint32 version;

    void i32(qint32& v) { v = in.readInt32(); }
    void byte(quint8& v) { v = in.readByte(); }
    void str(QString& s) { s = ReadLongString(in); }
    void blob(tRVF& r) { r.Bytes = ReadBlob(in); }
    template <std::size_t N> void bytes(std::array<quint8, N>& a)
    {
        for (quint8& b : a)
            b = in.readByte();
    }
    void font(TPlanFont& f)
    {
        f.name = ReadLongString(in);
        f.style = in.readInt32();
        f.height = in.readInt32();
        f.pitch = in.readInt32();
        f.color = in.readInt32();
    }
    void bmp(std::optional<QByteArray>& b)
    {
        b.reset();
        if (!in.readByte())
            return;
        // The file holds no length for a bitmap, only a flag byte and the picture. BmpLength
        // derives the length without moving the stream, and readBytes then takes exactly that
        // much.
        const qint64 pos = in.position();
        b = in.readBytes(BmpLength(data.constData() + pos, data.size() - pos));
    }
    void jpeg(std::unique_ptr<tjpegplaatje>& j)
    {
        j.reset();
        if (!in.readByte())
            return;
        qint64 length;
        // A stored length of 0 or less means no picture, although the flag byte said there was
        // one. Files up to version 6 lack the length, so the picture's segments are walked
        // instead.
        if (version > 6) {
            length = in.readInt32();
            if (length <= 0)
                return;
            if (length > TRichLimits::MaxImageBytes)
                throw TDamaged();
        } else {
            const qint64 pos = in.position();
            length = JpegLength(data.constData() + pos, data.size() - pos);
        }
        j = std::make_unique<tjpegplaatje>();
        j->Bytes = in.readBytes(length);
    }
};

struct TWriteIO {
    static constexpr bool reading = false;
    TStreamWriter& out;
    QStringList* lost = nullptr; // when set: every text whose characters the code page lacks
    // With this constant every version test in the shared field lists takes its newest branch, so
    // the writer stores all current fields.
    static constexpr qint32 version = PlanWriteVersion;

    void i32(qint32 v) { out.writeInt32(v); }
    void byte(quint8 v) { out.writeByte(v); }
    void str(const QString& s)
    {
        // Converts to the code page and back: a character the page lacks comes back different.
        // Font names are written without this test and so are never listed.
        if (lost && FromWin1252(ToWin1252(s)) != s)
            lost->append(s);
        WriteLongString(out, s);
    }
    void blob(const tRVF& r) { WriteBlob(out, r.Bytes); }
    template <std::size_t N> void bytes(const std::array<quint8, N>& a)
    {
        for (quint8 b : a)
            out.writeByte(b);
    }
    void font(const TPlanFont& f)
    {
        WriteLongString(out, f.name);
        out.writeInt32(f.style);
        out.writeInt32(f.height);
        // Only the low seven bits of the pitch reach the file.
        out.writeInt32(f.pitch & 0x7F);
        out.writeInt32(f.color);
    }
    // No length is written, so the bytes must satisfy IsPlanBitmap; otherwise the reader finds
    // another end and takes all later fields from the wrong place.
    void bmp(const std::optional<QByteArray>& b)
    {
        out.writeByte(b ? 1 : 0);
        if (b)
            out.writeBytes(*b);
    }
    void jpeg(const std::unique_ptr<tjpegplaatje>& j)
    {
        out.writeByte(j ? 1 : 0);
        if (j)
            WriteBlob(out, j->Bytes);
    }
};

// A field present from a given version on; a reader of an older file puts in the
// value given for it instead.
template <class IO> struct TSince {
    IO& io;
    // The version of the file at hand. When writing it is 42, the highest number used in the
    // lists, so the fallback values apply only to reading.
    qint32 v;
    void str(int from, QString& s)
    {
        if (v >= from)
            io.str(s);
        else
            s.clear();
    }
    void i32(int from, qint32& x, qint32 otherwise)
    {
        if (v >= from)
            io.i32(x);
        else
            x = otherwise;
    }
    void byte(int from, quint8& x, quint8 otherwise)
    {
        if (v >= from)
            io.byte(x);
        else
            x = otherwise;
    }
};

// The fields of an item record after its children, in file order; a reader of an
// older file puts in what the file lacks.
template <class IO> void ItemFields(IO& io, tstarter& it)
{
    const qint32 v = io.version;
    // Files before version 19 don't say what kind of page they hold; it is taken as RTF.
    if (v >= 19)
        io.byte(it.PageIsRtf);
    else
        it.PageIsRtf = 1;
    // The page needs code for each direction: the reader has to create the object the flag byte
    // announces, while the writer derives that byte from whether the object exists.
    if constexpr (IO::reading) {
        quint8 hasPage = 0;
        io.byte(hasPage);
        it.Page.reset();
        if (hasPage) {
            it.Page = std::make_unique<tRVF>();
            io.blob(*it.Page);
        }
        // These two bytes have no field any more but must be consumed, or everything after them
        // would be read two bytes early.
        if (v < 19) {
            quint8 dropped[2];
            io.byte(dropped[0]);
            io.byte(dropped[1]);
        }
    } else {
        io.byte(it.Page ? 1 : 0);
        if (it.Page)
            io.blob(*it.Page);
    }
    io.i32(it.Kind);
    for (qint32& r : it.ReservedInts)
        io.i32(r);
    io.str(it.StatisticsFile);
    io.str(it.StatisticsIniFile);
    io.str(it.GraphingFile);
    io.str(it.GraphingIniFile);
    io.str(it.ExtraProgram);
    io.i32(it.GraphingPart);
    io.i32(it.StatisticsPart);
    io.str(it.ExtraProgramFile);
    TSince<IO> since{io, v};
    auto str = [&](int from, QString& s) { since.str(from, s); };
    auto i32 = [&](int from, qint32& x, qint32 otherwise) { since.i32(from, x, otherwise); };
    auto byte = [&](int from, quint8& x, quint8 otherwise) { since.byte(from, x, otherwise); };
    // The order of these lines is the order in the file, not that of the version numbers: the
    // fields of 39 lie between those of 18 and 21. Moving a line makes existing files unreadable.
    str(2, it.AssociationFile);
    str(8, it.PlanFile);
    // Fallbacks may differ from a new item's defaults. An item from before version 10 gets 1 here,
    // a new item has 0.
    byte(10, it.HasPage, 1);
    str(13, it.MediaFile);
    str(15, it.MindMapFile);
    str(18, it.GraphingOnTopFile1);
    str(18, it.StatisticsOnTopFile1);
    str(39, it.GraphingOnTopFile2);
    str(39, it.StatisticsOnTopFile2);
    str(21, it.MindMapOnTopFile);
    str(22, it.LessonsOnTopFile);
    str(22, it.LessonsFile);
    str(30, it.MapOnTopFile);
    str(30, it.MapFile);
    // Old items get -2 and mode 2, where new ones have -1 and 3.
    i32(22, it.MapNumber, -2);
    i32(22, it.MapShowMode, 2);
    i32(22, it.MapLevel, 0);
    // -1 in place of the new item's 23, 40, 15 and 35, so a position that was never stored can be
    // told apart.
    i32(29, it.OnTopLeft, -1);
    i32(29, it.OnTopWidth, -1);
    i32(29, it.OnTopTop, -1);
    i32(29, it.OnTopHeight, -1);
    str(31, it.StatisticsParameterFile);
    str(31, it.GraphingParameterFile);
    byte(32, it.ShowOnTopText, 1);
    str(36, it.GraphingLessonsFile);
    str(36, it.StatisticsLessonsFile);
    if (v >= 38) { // older files: the plan's values, set when the plan is read
        io.i32(it.ItemLayout1);
        io.i32(it.ItemLayout2);
        io.i32(it.ItemLayout3);
    }
    for (QString& s : it.ReservedStrings)
        str(40, s);
    i32(40, it.MathunitedNode, 0);
    i32(40, it.ReservedInt, 2147483647);
    byte(40, it.UseStatistics, 1);
    byte(40, it.ReservedBytes[0], 1);
    byte(40, it.ReservedBytes[1], 1);
    i32(42, it.AlgebrakitNode, -1);
    i32(42, it.Math4AllNode, -1);
    i32(42, it.AlgebrakitMode, 0);

    if constexpr (IO::reading) {
        // Kinds were renumbered as programs came and went; each rule works on the
        // result of the one before.
        qint32& k = it.Kind;
        // The order of these rules matters. Kind 7 in a version 12 file goes to 8, back to 7, to
        // 8, to 9 and ends as pkEnd. Kind 5 in the same file goes to 6 and back to 5,
        // pkExtraProgram.
        if (v < 13 && k > 4)
            k += 1;
        if (v < 14 && k > 3)
            k -= 1;
        if (v < 15 && k == 7)
            k = 8;
        if (v < 22 && k == 8)
            k = 9;
        // The number 9 now means pkMap, so an old 9 must not keep it; it becomes pkEnd.
        if (v < 29 && k == 9)
            k = pkEnd;
    }
}

// Reads name, child count, check word, all children and only then the item's other fields, as
// WriteItem stores them. Until it is returned the item is held by a unique_ptr, so an exception at
// any depth frees the part already read.
std::unique_ptr<tstarter> ReadItem(TReadIO& io, int depth)
{
    if (depth > kMaxNesting)
        throw TDamaged();
    auto item = std::make_unique<tstarter>();
    item->Name = ReadLongString(io.in);
    const qint32 count = io.in.readInt32();
    if (count < 0)
        throw TDamaged();
    const qint32 check = io.in.readInt32();
    // The word holds the offset just behind itself: if the count ends at byte 35, it must be 39. A
    // reader that has lost its place is thus caught at the next item, before it builds a tree from
    // noise.
    if (check != io.in.position())
        throw TDamaged();
    // Tests the count against what is left in the file, so that a huge false count fails at once
    // and not after many items.
    io.in.requireAvailable(count, kMinItemBytes);
    // release hands the child to the raw pointer list, whose owner is the item's destructor.
    for (qint32 i = 0; i < count; ++i)
        item->Children.append(ReadItem(io, depth + 1).release());
    ItemFields(io, *item);
    return item;
}

// The array passed as bytes must be the one io writes into, since its size serves as the current
// file offset.
void WriteItem(TWriteIO& io, QByteArray& bytes, tstarter& item)
{
    io.str(item.Name);
    io.i32(static_cast<qint32>(item.Children.size()));
    // The 4 is for the check word itself: at size 35 it writes 39, the position ReadItem has after
    // reading it.
    io.i32(static_cast<qint32>(bytes.size() + 4));
    for (tstarter* child : item.Children)
        WriteItem(io, bytes, *child);
    ItemFields(io, item);
}

// The fonts an old file lacks.
void OldFileFonts(tstartplanning& p, qint32 v)
{
    const QString sans = QStringLiteral("MS Sans Serif");
    // The two groups appear in different versions. A version 4 file stores its header fonts and
    // needs only the second group from here.
    if (v < 3) {
        p.HeaderLine1Font = TPlanFont::FromPoints(sans, 12);
        p.HeaderLine2Font = TPlanFont::FromPoints(sans, 10);
        p.HeaderLine3Font = TPlanFont::FromPoints(sans, 10);
    }
    if (v < 6) {
        p.ContentsSubtitleFont = TPlanFont::FromPoints(sans, 12, fsBold);
        p.ContentsTitleFont = TPlanFont::FromPoints(sans, 12, fsItalic);
        p.ItemsFont = TPlanFont::FromPoints(QStringLiteral("Arial"), 12);
    }
}

// The plan's fields after the root item, in file order.
template <class IO> void PlanFields(IO& io, tstartplanning& p)
{
    const qint32 v = io.version;
    if constexpr (IO::reading) {
        // Three texts without a field in the plan; they are read only to get past them.
        if (v < 12)
            for (int i = 0; i < 3; ++i) {
                QString dropped;
                io.str(dropped);
            }
    }
    io.str(p.HeaderLine1);
    io.str(p.HeaderLine2);
    io.str(p.ContentsSubtitle);
    io.str(p.HeaderLine3);
    io.str(p.ContentsTitle);
    io.bmp(p.LeftPictureBmp);
    io.bmp(p.BackgroundBmp);
    io.str(p.ExtraProgramCaption);
    io.str(p.SpareText);
    // Must come before the stored fonts are read, and changes nothing from version 6 on.
    if constexpr (IO::reading)
        OldFileFonts(p, v);
    if (v >= 3) {
        io.font(p.HeaderLine1Font);
        io.font(p.HeaderLine2Font);
        io.font(p.HeaderLine3Font);
    }
    if (v >= 6) {
        io.font(p.ContentsSubtitleFont);
        io.font(p.ContentsTitleFont);
        io.font(p.ItemsFont);
    }
    // Falls back on the contents title font, so that font must have its final value by now,
    // whether read or filled in.
    if (v >= 27)
        io.font(p.PageHeaderFont);
    else
        p.PageHeaderFont = p.ContentsTitleFont;
    TSince<IO> since{io, v};
    auto i32 = [&](int from, qint32& x, qint32 otherwise) { since.i32(from, x, otherwise); };
    auto byte = [&](int from, quint8& x, quint8 otherwise) { since.byte(from, x, otherwise); };
    i32(3, p.ItemsColor, 0x00FFFF00);
    i32(3, p.HeaderColor, 0x00C0EF05);
    // The flag is stored from version 20. Files of versions 4 to 18 get 1; those below 4, which
    // have no logbook, and version 19 get 0.
    byte(20, p.LogbookFlag, (v >= 4 && v <= 18) ? 1 : 0);
    if (v >= 4)
        io.blob(p.Logbook);
    else
        p.Logbook.Bytes.clear();
    i32(7, p.ContentsTitleColor, 0);
    i32(7, p.TreeWidth, 320);
    byte(7, p.KeepLogbook, 0);
    i32(7, p.LayoutSpare1, 79);
    i32(7, p.BelowCommentHeight, 51);
    i32(7, p.LayoutSpare2, 79);
    i32(7, p.LeftStripWidth, 91);
    if constexpr (IO::reading) {
        // From version 37 the text column width takes the place in the file where LayoutSpare3
        // used to be. For older files 301 is provisional; versions 7 to 36 have it computed below.
        if (v >= 37) {
            io.i32(p.TextColumnWidth);
            p.LayoutSpare3 = 0; // no longer stored
        } else {
            i32(7, p.LayoutSpare3, 105);
            p.TextColumnWidth = 301;
        }
    } else {
        io.i32(p.TextColumnWidth);
    }
    i32(7, p.SpacerWidth, 105);
    i32(7, p.LayoutSpare4, 49);
    if constexpr (IO::reading) {
        // These corrections wait until SpacerWidth has been read, and the tree width is put right
        // first because the column width is calculated from it.
        if (p.TreeWidth < 10)
            p.TreeWidth = 220;
        if (p.BelowCommentHeight == 0)
            p.BelowCommentHeight = 20;
        // The column gets what the other parts leave of 1040: with strip 91, spacer 105, spares 79
        // and 105 and tree 220 that is 440. It never drops below 310, and 64-bit arithmetic keeps
        // odd stored widths from overflowing.
        if (v >= 7 && v <= 36)
            p.TextColumnWidth = static_cast<qint32>(std::clamp<qint64>(qint64(1040) - p.LeftStripWidth -
                    p.SpacerWidth - p.LayoutSpare2 - p.LayoutSpare3 - p.TreeWidth, 310, INT32_MAX));
        // Takes effect only from version 37 on, where the width comes straight from the file;
        // computed widths are at least 310.
        if (v >= 7)
            p.TextColumnWidth = std::max(p.TextColumnWidth, 50);
    }
    i32(7, p.BottomStripHeight, 40);
    i32(7, p.TopStripHeight, 40);
    if (v >= 9)
        io.str(p.AdvicePage);
    else
        p.AdvicePage = QStringLiteral("Studieadviezen_wiskunde.htm");
    // Older files leave the JPEG pointers as the constructor made them, null. The same holds for
    // the middle and right pictures below.
    if (v >= 5) {
        io.jpeg(p.LeftPictureJpeg);
        io.jpeg(p.BackgroundJpeg);
    }
    if (v >= 24) {
        io.bmp(p.MiddlePictureBmp);
        io.jpeg(p.MiddlePictureJpeg);
    }
    if (v >= 25) {
        io.bmp(p.RightPictureBmp);
        io.jpeg(p.RightPictureJpeg);
    }
    i32(11, p.HeaderLine1Left, 201);
    i32(11, p.HeaderLine2Left, 201);
    i32(11, p.HeaderLine3Left, 201);
    i32(11, p.HeaderLine1Top, 11);
    i32(11, p.HeaderLine2Top, 41);
    i32(11, p.HeaderLine3Top, 74);
    if constexpr (IO::reading) {
        // Overrides the height read or corrected above; for versions 7 to 10 the stored value has
        // no effect.
        if (v < 11)
            p.BelowCommentHeight = 51;
    }
    byte(16, p.CenterTitles, 0);
    i32(17, p.StoredMode, 2);
    byte(23, p.ShowClock, 1);
    i32(23, p.ClockHourColor, 255);
    i32(23, p.ClockMinuteColor, 0x00800000);
    i32(23, p.ClockSecondColor, 0);
    i32(28, p.IconIndex, 0);
    // The number is still read and written to keep the file layout, but a loaded plan starts with
    // 0 whatever the file says.
    if constexpr (IO::reading)
        p.IconIndex = 0;
    // Guide supplies the address, and just below the path setting, for older files, so the result
    // of loading one depends on the current settings.
    if (v >= 26)
        io.str(p.UpdateAddress);
    else
        p.UpdateAddress = Guide.DefaultUpdateAddress;
    byte(34, p.RelativePaths, Guide.SavePathsRelative ? 1 : 0);
    if (v >= 35)
        io.bytes(p.Rights);
    else
        p.Rights.fill(1);
    if (v >= 40) {
        io.str(p.BaseLocation);
        io.str(p.ReservedStrings[0]);
        io.str(p.ReservedStrings[1]);
    } else {
        p.BaseLocation.clear();
        p.ReservedStrings = {};
    }
    i32(40, p.ReservedInts[0], 2147483647);
    i32(40, p.ReservedInts[1], 2147483647);
    byte(40, p.ReservedBytes[0], 1);
    byte(40, p.ReservedBytes[1], 1);
    byte(40, p.ReservedBytes[2], 1);
    if (v >= 41)
        io.blob(p.CommentDocument);
    else
        p.CommentDocument.Bytes.clear();
}

QString FolderOf(const QString& fullPath)
{
    QString folder = QFileInfo(fullPath).absolutePath();
    // A file directly in the root already gives "/", which must not become "//". Otherwise
    // "/plans/a.brv" gives "/plans/".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString LocalForm(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

} // namespace

bool IsPlanBitmap(const QByteArray& bytes)
{
    try {
        // Bytes after the picture are refused because the plan file stores no length: they would
        // be read as the next field.
        return BmpLength(bytes.constData(), bytes.size()) == bytes.size();
    } catch (const StreamError&) {
        return false;
    }
}

namespace {

QByteArray WritePlanImage(const tstartplanning& plan, QStringList* lost);

// Reads a whole plan image; null, with the warning's text in failure, when it is newer
// or damaged.
std::unique_ptr<tstartplanning> ReadPlanImage(const QByteArray& bytes, QString& failure)
{
    // Starting from a complete new plan means that whatever an old file lacks and no fallback
    // sets, such as its pictures, has a usable value.
    auto plan = std::make_unique<tstartplanning>();
    try {
        TStreamReader in(bytes);
        const qint32 version = in.readInt32();
        PlanFileVersion = version;
        // No plan was ever written with a version this far beyond the program's own: the
        // word is text or noise, not a newer plan.
        if (version > 1000)
            throw TDamaged();
        // One more than PlanWriteVersion; raise both together, or the program refuses its own
        // files.
        if (version >= 43) {
            failure = QStringLiteral("Dit bestand is aangemaakt met latere versie van de Kavendo\r"
                                     "Kan bestand niet laden.");
            return nullptr;
        }
        TReadIO io{in, bytes, version};
        // Lies before the root item, so the offsets in the items' check words include these eight
        // bytes.
        if (version >= 33)
            io.bytes(plan->Reserved8);
        // Replaces, and so frees, the sample items made by the constructor.
        plan->Root = ReadItem(io, 0);
        PlanFields(io, *plan);
    } catch (const StreamError&) {
        // Catches TDamaged too. Returning null destroys the half-filled plan.
        failure = QStringLiteral("Fout bij laden");
        return nullptr;
    }
    // Can't be done while the items are read, because the plan's widths come after them in the
    // file and may still be corrected in PlanFields.
    if (PlanFileVersion < 38)
        plan->Root->SetItemLayout(plan->SpacerWidth, plan->TextColumnWidth, plan->LayoutSpare4);
    plan->Modified = 0;
    return plan;
}

} // namespace

std::unique_ptr<tstartplanning> tstartplanning::FromBytes(const QByteArray& bytes, bool* ok)
{
    QString failure;
    auto plan = ReadPlanImage(bytes, failure);
    // Set before the message appears. The result itself is never null, so ok is the only way to
    // tell a loaded plan from the empty substitute.
    if (ok)
        *ok = bool(plan);
    if (plan)
        return plan;
    ShowMessageDialog(failure, QString(), mtWarning, {mbOK});
    return std::make_unique<tstartplanning>();
}

bool tstartplanning::IsReadable(const QByteArray& bytes)
{
    const qint32 version = PlanFileVersion; // a plan being read elsewhere keeps its version
    QString failure;
    // Builds the whole plan and throws it away, so asking costs as much as loading.
    const bool readable = bool(ReadPlanImage(bytes, failure));
    PlanFileVersion = version;
    return readable;
}

QByteArray tstartplanning::SaveToBytes() const
{
    return WritePlanImage(*this, nullptr);
}

QStringList tstartplanning::TextsNotStorable() const
{
    QStringList lost;
    // Writes a complete image only for what TWriteIO notes on the way; the bytes are dropped.
    WritePlanImage(*this, &lost);
    return lost;
}

namespace {
QByteArray WritePlanImage(const tstartplanning& plan, QStringList* lost)
{
    QByteArray bytes;
    TStreamWriter out(&bytes);
    TWriteIO io{out, lost};
    out.writeInt32(PlanWriteVersion);
    // Written without a version test, matching the reader's test for 33 and up, since the version
    // is 42 here.
    io.bytes(plan.Reserved8);
    // The walkers take the fields by reference for both directions; writing changes nothing.
    auto& self = const_cast<tstartplanning&>(plan);
    WriteItem(io, bytes, *self.Root);
    PlanFields(io, self);
    return bytes;
}
} // namespace

bool tstartplanning::SaveToFile()
{
    const QString path = LocalForm(FullPath);
    // Updated before the write and kept when it fails, while Modified is cleared only after
    // success. FullPath must be set beforehand.
    Folder = FolderOf(path);
    if (!SaveBytesAtomically(path, SaveToBytes()))
        return false;
    Modified = 0;
    return true;
}

std::unique_ptr<tstartplanning> tstartplanning::CreateFromFile(const QString& path, bool* readable)
{
    // Gives the early return below its answer. A caller has two failures to tell apart: null when
    // the file can't be opened or is too large, and a new plan with readable false when its
    // contents are refused.
    if (readable)
        *readable = false;
    const QString local = LocalForm(path);
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPlanBytes) {
        ShowMessageDialog(QStringLiteral("Kan het bestand %1 niet openen.").arg(path), QString(), mtError, {mbOK});
        return nullptr;
    }
    bool ok = false;
    auto plan = FromBytes(file.readAll(), &ok);
    if (readable)
        *readable = ok;
    if (ok) { // a refused file leaves a plan that is new in every way, names included
        plan->FullPath = QFileInfo(local).absoluteFilePath();
        plan->Folder = FolderOf(plan->FullPath);
        // Keeps the name as the caller gave it, backslashes included, whereas FullPath is absolute
        // with slashes.
        plan->FileName = path;
    }
    plan->FromUrl = 0;
    return plan;
}

std::unique_ptr<tstartplanning> tstartplanning::CreateFromUrl(const QString& url)
{
    QByteArray body;
    // Never null: a failed download gives a new plan without a message, and a body that can't be
    // read gives one after FromBytes has warned.
    auto plan = DownloadUrl(url, body) ? FromBytes(body) : std::make_unique<tstartplanning>();
    plan->FullPath = url;
    plan->FileName = url;
    // An address has no local folder, so relative document names are taken against the launcher's
    // own.
    plan->Folder = LauncherFolder();
    plan->FromUrl = 1;
    return plan;
}
