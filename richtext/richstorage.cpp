/*
 * Stores a rich document as a compact binary form and reads it back. SaveRichDocument writes a
 * signature, a version, the pictures in use, the content and, when there are any, the page
 * properties; TWriter descends through paragraphs, tables and cells for the content. ParseRichForm
 * reads the same sequence with TReader into a plain tree, and only a complete tree is built into a
 * document. Both directions share the table kProps, which ties each stored tag to a Qt or RichProp
 * property, a kind of value, the formats it may appear in and a range. Writer and reader must
 * therefore change together, field by field.
 */
#include "richtext/richstorage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <QBrush>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLength>
#include <QTextList>
#include <QTextTable>
#include <QWidget>

#include "formula/stream.h"
#include "richtext/questioncells.h"
#include "richtext/richdocument.h"
#include "richtext/rtfreader.h"

namespace {
// Every stored document opens with these four bytes, followed by the version.
constexpr char kMagic[4] = {'P', 'M', 'R', 'T'};
// The reader refuses a longer string of any sort, so TWriter::Block cuts text runs to stay within
// it.
constexpr qint64 kMaxString = TRichLimits::MaxTextRunBytes;
constexpr int kMaxListEntries = 256;

// These numbers are written in front of each value and tell the reader how to take it apart.
// Changing one makes stored documents unreadable.
enum TKind : quint8 { kBool = 1, kInt = 2, kDouble = 3, kString = 4, kBrush = 5, kLength = 6, kLengthList = 7,
    kStringList = 8, kBytes = 9 };

// Which formats a property belongs to.
enum TScope : quint8 { sChar = 1, sBlock = 2, sTable = 4, sCell = 8, sDoc = 16 };

// One row ties a stored tag to a format property. scope is a combination of TScope bits. The
// reader clamps ints and doubles to min and max; where the two are equal, no range applies.
struct TPropSpec {
    quint16 tag;
    int qtId;
    TKind kind;
    quint8 scope;
    double min, max;
};

// The stored properties. Tags are this form's own; never renumber one.
const TPropSpec kProps[] = {
    {1, QTextFormat::FontFamily, kString, sChar | sCell, 0, 0},
    {2, QTextFormat::FontFamilies, kStringList, sChar | sCell, 0, 0},
    {3, QTextFormat::FontPointSize, kDouble, sChar | sCell, 0.5, 1000},
    {4, QTextFormat::FontPixelSize, kInt, sChar | sCell, 1, 1500},
    {5, QTextFormat::FontWeight, kInt, sChar | sCell, 1, 1000},
    {6, QTextFormat::FontItalic, kBool, sChar | sCell, 0, 0},
    {7, QTextFormat::TextUnderlineStyle, kInt, sChar | sCell, 0, 7},
    {8, QTextFormat::FontStrikeOut, kBool, sChar | sCell, 0, 0},
    {9, QTextFormat::FontOverline, kBool, sChar | sCell, 0, 0},
    {10, QTextFormat::ForegroundBrush, kBrush, sChar | sCell, 0, 0},
    {11, QTextFormat::BackgroundBrush, kBrush, sChar | sBlock | sTable | sCell, 0, 0},
    {12, QTextFormat::TextVerticalAlignment, kInt, sChar | sCell, 0, 7},
    {13, QTextFormat::IsAnchor, kBool, sChar, 0, 0},
    {14, QTextFormat::AnchorHref, kString, sChar, 0, 0},
    {15, QTextFormat::AnchorName, kStringList, sChar, 0, 0},
    {16, QTextFormat::TextToolTip, kString, sChar, 0, 0},
    {17, QTextFormat::FontCapitalization, kInt, sChar | sCell, 0, 4},
    {18, QTextFormat::FontFixedPitch, kBool, sChar | sCell, 0, 0},
    {31, QTextFormat::ImageWidth, kDouble, sChar, 0, 20000},
    {32, QTextFormat::ImageHeight, kDouble, sChar, 0, 20000},
    {40, QTextFormat::BlockAlignment, kInt, sBlock | sTable, 0, 0x1ff},
    {41, QTextFormat::BlockTopMargin, kDouble, sBlock, 0, 10000},
    {42, QTextFormat::BlockBottomMargin, kDouble, sBlock, 0, 10000},
    {43, QTextFormat::BlockLeftMargin, kDouble, sBlock, 0, 10000},
    {44, QTextFormat::BlockRightMargin, kDouble, sBlock, 0, 10000},
    {45, QTextFormat::TextIndent, kDouble, sBlock, -10000, 10000},
    {46, QTextFormat::BlockIndent, kInt, sBlock, 0, 100},
    {47, QTextFormat::LineHeight, kDouble, sBlock, 0, 10000},
    {48, QTextFormat::LineHeightType, kInt, sBlock, 0, 4},
    {49, QTextFormat::BlockNonBreakableLines, kBool, sBlock, 0, 0},
    {50, QTextFormat::BlockTrailingHorizontalRulerWidth, kLength, sBlock, 0, 0},
    {51, QTextFormat::PageBreakPolicy, kInt, sBlock | sTable, 0, 3},
    {52, QTextFormat::LayoutDirection, kInt, sBlock, 0, 2},
    {54, QTextFormat::HeadingLevel, kInt, sBlock, 0, 6},
    {55, RichProp::BlockBorderWidth, kDouble, sBlock, 0, 100},
    {56, RichProp::BlockBorderBrush, kBrush, sBlock, 0, 0},
    {57, RichProp::BlockBorderSides, kInt, sBlock, 0, RichProp::BorderAll},
    {60, QTextFormat::FrameBorder, kDouble, sTable, 0, 100},
    {61, QTextFormat::FrameBorderBrush, kBrush, sTable, 0, 0},
    {62, QTextFormat::FrameBorderStyle, kInt, sTable, 0, 10},
    {63, QTextFormat::FrameMargin, kDouble, sTable, 0, 1000},
    {64, QTextFormat::FrameTopMargin, kDouble, sTable, 0, 1000},
    {65, QTextFormat::FrameBottomMargin, kDouble, sTable, 0, 1000},
    {66, QTextFormat::FrameLeftMargin, kDouble, sTable, 0, 1000},
    {67, QTextFormat::FrameRightMargin, kDouble, sTable, 0, 1000},
    {68, QTextFormat::FramePadding, kDouble, sTable, 0, 1000},
    {69, QTextFormat::FrameWidth, kLength, sTable, 0, 0},
    {70, QTextFormat::FrameHeight, kLength, sTable, 0, 0},
    {71, QTextFormat::TableCellSpacing, kDouble, sTable, 0, 1000},
    {72, QTextFormat::TableCellPadding, kDouble, sTable, 0, 1000},
    {73, QTextFormat::TableColumnWidthConstraints, kLengthList, sTable, 0, 0},
    {74, QTextFormat::TableHeaderRowCount, kInt, sTable, 0, TRichLimits::MaxTableRows},
    {75, QTextFormat::TableBorderCollapse, kBool, sTable, 0, 0},
    {80, QTextFormat::TableCellTopPadding, kDouble, sCell, 0, 1000},
    {81, QTextFormat::TableCellBottomPadding, kDouble, sCell, 0, 1000},
    {82, QTextFormat::TableCellLeftPadding, kDouble, sCell, 0, 1000},
    {83, QTextFormat::TableCellRightPadding, kDouble, sCell, 0, 1000},
    {84, QTextFormat::TableCellTopBorder, kDouble, sCell, 0, 100},
    {85, QTextFormat::TableCellBottomBorder, kDouble, sCell, 0, 100},
    {86, QTextFormat::TableCellLeftBorder, kDouble, sCell, 0, 100},
    {87, QTextFormat::TableCellRightBorder, kDouble, sCell, 0, 100},
    {88, QTextFormat::TableCellTopBorderStyle, kInt, sCell, 0, 10},
    {89, QTextFormat::TableCellBottomBorderStyle, kInt, sCell, 0, 10},
    {90, QTextFormat::TableCellLeftBorderStyle, kInt, sCell, 0, 10},
    {91, QTextFormat::TableCellRightBorderStyle, kInt, sCell, 0, 10},
    {92, QTextFormat::TableCellTopBorderBrush, kBrush, sCell, 0, 0},
    {93, QTextFormat::TableCellBottomBorderBrush, kBrush, sCell, 0, 0},
    {94, QTextFormat::TableCellLeftBorderBrush, kBrush, sCell, 0, 0},
    {95, QTextFormat::TableCellRightBorderBrush, kBrush, sCell, 0, 0},
    // The question-cell values and the table's hint.
    {100, RichProp::CellOptions, kInt, sCell, 0, 3},
    {101, RichProp::CellChecked, kBool, sCell, 0, 0},
    {102, RichProp::CellSelected, kBool, sCell, 0, 0},
    {103, RichProp::CellControlled, kBool, sCell, 0, 0},
    {104, RichProp::TableHint, kString, sTable, 0, 0},
    // A paragraph's list.
    {105, RichProp::ListStyle, kInt, sBlock, QTextListFormat::ListUpperRoman, QTextListFormat::ListDisc},
    {106, RichProp::ListIndent, kInt, sBlock, 0, 20},
    {107, RichProp::ListId, kInt, sBlock, 0, 10'000'000},
    // The page's background picture, after the content.
    {110, RichProp::BackgroundImage, kString, sDoc, 0, 0},
    {111, RichProp::BackgroundMode, kInt, sDoc, RichProp::BackgroundNone, RichProp::BackgroundCentred},
    {112, RichProp::PageColor, kBrush, sDoc, 0, 0},
};

// Null for a tag that is not in the table; TReader::Props then skips the property.
const TPropSpec* FindTag(quint16 tag)
{
    for (const TPropSpec& p : kProps)
        if (p.tag == tag)
            return &p;
    return nullptr;
}

// Writing --------------------------------------------------------------------

void WriteUtf8(TStreamWriter& w, const QString& s)
{
    // The length counts UTF-8 bytes, not characters: a single é is stored as length 2 and two
    // bytes.
    const QByteArray b = s.toUtf8();
    w.writeInt32(qint32(b.size()));
    w.writeBytes(b);
}

void WriteLength(TStreamWriter& w, const QTextLength& l)
{
    // The raw value means pixels or percent depending on the type, so the type goes first and the
    // reader can pick the limit.
    w.writeByte(quint8(l.type()));
    w.writeDouble(l.rawValue());
}

void WriteBrush(TStreamWriter& w, const QBrush& b)
{
    // Only whether there is a brush, and its colour, are kept. A pattern therefore reads back as a
    // solid brush of that colour.
    w.writeByte(b.style() == Qt::NoBrush ? 0 : 1);
    // The colour keeps its alpha. Opaque red, 0xFFFF0000, goes out as -65536, and the reader's
    // cast to unsigned restores the same bits.
    w.writeInt32(qint32(b.color().rgba()));
}

// The value of a property in the form its spec asks, or false when it has another type.
bool WriteValue(TStreamWriter& w, const TPropSpec& spec, const QVariant& v)
{
    // Each case checks the type before it writes, so nothing has gone into w when the answer is
    // false.
    switch (spec.kind) {
    case kBool:
        if (v.typeId() != QMetaType::Bool)
            return false;
        w.writeByte(kBool);
        w.writeBool(v.toBool());
        return true;
    case kInt:
        if (v.typeId() != QMetaType::Int)
            return false;
        w.writeByte(kInt);
        w.writeInt32(v.toInt());
        return true;
    case kDouble:
        // A float is accepted too and stored as a double, so there is one form to read.
        if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float)
            return false;
        w.writeByte(kDouble);
        w.writeDouble(v.toDouble());
        return true;
    case kString:
        if (v.typeId() != QMetaType::QString)
            return false;
        w.writeByte(kString);
        WriteUtf8(w, v.toString());
        return true;
    case kStringList: {
        // A property that should be a list may hold a single string. It is stored as a list of one
        // entry and reads back as a list.
        QStringList list;
        if (v.typeId() == QMetaType::QStringList)
            list = v.toStringList();
        else if (v.typeId() == QMetaType::QString)
            list = QStringList{v.toString()};
        else
            return false;
        w.writeByte(kStringList);
        w.writeInt32(qint32(list.size()));
        for (const QString& s : list)
            WriteUtf8(w, s);
        return true;
    }
    case kBrush:
        if (v.typeId() == QMetaType::QBrush) {
            w.writeByte(kBrush);
            WriteBrush(w, v.value<QBrush>());
            return true;
        }
        // A plain colour is accepted where a brush is expected and becomes a solid brush.
        if (v.typeId() == QMetaType::QColor) {
            w.writeByte(kBrush);
            WriteBrush(w, QBrush(v.value<QColor>()));
            return true;
        }
        return false;
    case kLength:
        if (v.typeId() != QMetaType::fromType<QTextLength>().id())
            return false;
        w.writeByte(kLength);
        WriteLength(w, v.value<QTextLength>());
        return true;
    case kLengthList: {
        if (v.typeId() != QMetaType::fromType<QList<QTextLength>>().id())
            return false;
        const QList<QTextLength> list = v.value<QList<QTextLength>>();
        w.writeByte(kLengthList);
        w.writeInt32(qint32(list.size()));
        for (const QTextLength& l : list)
            WriteLength(w, l);
        return true;
    }
    default:
        return false;
    }
}

// The properties of f that belong to scope, in tag order, without the ids in skip.
void WriteProps(TStreamWriter& w, const QTextFormat& f, quint8 scope, const std::set<int>& skip = {})
{
    // The count stands in front of the properties but is known only after each value has been
    // tried, so they are collected here first. With three properties of which one has an
    // unexpected type, the count is 2.
    QByteArray body;
    TStreamWriter bw(&body);
    qint32 count = 0;
    for (const TPropSpec& spec : kProps) {
        if (!(spec.scope & scope) || skip.count(spec.qtId) || !f.hasProperty(spec.qtId))
            continue;
        // Tag and value get a buffer of their own: when WriteValue refuses, the tag written before
        // it is dropped as well.
        QByteArray one;
        TStreamWriter ow(&one);
        ow.writeInt16(qint16(spec.tag));
        if (!WriteValue(ow, spec, f.property(spec.qtId)))
            continue;
        bw.writeBytes(one);
        ++count;
    }
    w.writeInt32(count);
    w.writeBytes(body);
}

void WriteControlValue(TStreamWriter& w, const QVariant& v)
{
    // Control properties have no row in kProps, so the kind follows from the value itself. Types
    // without a case are stored as text: a double 1.5 comes back as the string "1.5".
    switch (v.typeId()) {
    case QMetaType::Bool: w.writeByte(kBool); w.writeBool(v.toBool()); break;
    case QMetaType::Int: w.writeByte(kInt); w.writeInt32(v.toInt()); break;
    case QMetaType::QStringList: {
        const QStringList list = v.toStringList();
        w.writeByte(kStringList);
        w.writeInt32(qint32(list.size()));
        for (const QString& s : list)
            WriteUtf8(w, s);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        w.writeByte(kBytes);
        w.writeInt32(qint32(b.size()));
        w.writeBytes(b);
        break;
    }
    default: w.writeByte(kString); WriteUtf8(w, v.toString()); break;
    }
}

// Writes the content in exactly the order TReader takes it. One object serves a whole document,
// because m_lists must give a list the same number wherever its paragraphs stand, inside cells
// too.
class TWriter {
public:
    TWriter(const TRichDocument& doc, TStreamWriter& w) : m_doc(doc), m_w(w) {}

    // inCell: the first paragraph's character format is the cell's own format,
    // stored with the cell.
    template <class It>
    void Content(It begin, int depth, bool inCell)
    {
        // The number of items is written first, so they are gathered before any is written. Frames
        // that are no table, and tables nested deeper than the limit, are left out here and so are
        // not counted either. The reader applies the same depth limit, so what is saved here
        // passes it.
        std::vector<std::pair<QTextBlock, QTextTable*>> items;
        for (It it = begin; !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child); table && depth < TRichLimits::MaxNesting)
                    items.emplace_back(QTextBlock(), table);
            } else {
                items.emplace_back(it.currentBlock(), nullptr);
            }
        }
        m_w.writeInt32(qint32(items.size()));
        bool first = true;
        for (const auto& [block, table] : items) {
            if (table) {
                // The byte in front of each item tells the reader what follows: 1 a paragraph, 2 a
                // table.
                m_w.writeByte(2);
                Table(table, depth + 1);
            } else {
                m_w.writeByte(1);
                Block(block, first && inCell);
            }
            first = false;
        }
    }

private:
    void Block(const QTextBlock& block, bool firstInCell)
    {
        QTextBlockFormat bf = block.blockFormat();
        if (QTextList* list = block.textList()) {
            // Lists are numbered in the order they first appear.
            const auto [it, added] = m_lists.emplace(list, int(m_lists.size()));
            // The values go on a copy of the block format; the document itself stays as it is.
            // When read back, TBuilder::ListBlock makes a real list of them again.
            bf.setProperty(RichProp::ListStyle, int(list->format().style()));
            bf.setProperty(RichProp::ListIndent, list->format().indent());
            bf.setProperty(RichProp::ListId, it->second);
        }
        WriteProps(m_w, bf, sBlock);
        // For a cell's first paragraph an empty format is written, not nothing: the reader expects
        // a property count in every paragraph.
        WriteProps(m_w, firstInCell ? QTextCharFormat() : block.charFormat(), sChar);
        // Fragments can be left out below, so they are counted while they are collected and the
        // count is written in front of them.
        QByteArray body;
        TStreamWriter bw(&body);
        qint32 count = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            const QString text = frag.text();
            if (f.isImageFormat()) {
                // Qt joins neighbouring characters of equal format into one fragment. The same
                // picture twice in a row can thus be one fragment with two characters, and is
                // stored as two pictures.
                for (QChar c : text)
                    if (c == QChar::ObjectReplacementCharacter) {
                        bw.writeByte(TRichFragment::Image);
                        // The name is no row of kProps, so it is stored on its own and
                        // TReader::Block sets it again.
                        WriteUtf8(bw, f.toImageFormat().name());
                        WriteProps(bw, f, sChar);
                        ++count;
                    }
            } else if (f.objectType() == RichControlObject) {
                const int id = f.intProperty(RichProp::ControlId);
                const QWidget* widget = m_doc.ControlWidget(id);
                const TControlClass* c = FindControlClass(m_doc.ControlClass(id));
                // A control without a widget, or of a class that is not registered, cannot be
                // saved and is left out without being counted.
                if (!widget || !c)
                    continue;
                for (QChar ch : text) {
                    if (ch != QChar::ObjectReplacementCharacter)
                        continue;
                    bw.writeByte(TRichFragment::Control);
                    // For a control the properties come before the string, for text and pictures
                    // after it. TReader::Block follows the same order.
                    WriteProps(bw, f, sChar);
                    WriteUtf8(bw, c->name);
                    TControlProperties props;
                    c->save(widget, props);
                    // The class's save function fills props first, so the number of values is
                    // known before they are written.
                    bw.writeInt32(qint32(props.Items().size()));
                    for (const auto& [name, value] : props.Items()) {
                        WriteUtf8(bw, name);
                        WriteControlValue(bw, value);
                    }
                    ++count;
                }
            } else {
                QString plain = text;
                // The object character stands for a picture or control. In plain text it has
                // nothing to refer to, and the reader would drop it too.
                plain.remove(QChar::ObjectReplacementCharacter);
                // A run longer than the reader takes is stored as several runs of the
                // same format, which read back as the one text.
                constexpr qsizetype kPiece = qsizetype(kMaxString / 3); // UTF-8: at most 3 bytes a unit
                for (qsizetype at = 0; at < plain.size();) {
                    qsizetype n = std::min(kPiece, plain.size() - at);
                    // When the piece ends on the first half of a surrogate pair, it becomes one
                    // unit shorter and the next piece starts with the whole pair. Halves in
                    // separate strings could not be encoded as UTF-8.
                    if (at + n < plain.size() && plain.at(at + n - 1).isHighSurrogate())
                        --n; // a pair stays together
                    bw.writeByte(TRichFragment::Text);
                    WriteUtf8(bw, plain.mid(at, n));
                    WriteProps(bw, f, sChar);
                    ++count;
                    at += n;
                }
            }
        }
        m_w.writeInt32(count);
        m_w.writeBytes(body);
    }

    void Table(QTextTable* table, int depth)
    {
        m_w.writeInt32(table->rows());
        m_w.writeInt32(table->columns());
        WriteProps(m_w, table->format(), sTable);
        std::vector<QTextTableCell> cells;
        std::vector<QRect> merges;
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // cellAt answers for every position, also those a merged cell covers. Only at the
                // cell's top left corner do row and column agree: in a 2 by 2 table with the top
                // row merged, (0,1) yields the cell of column 0 and is passed over, which leaves
                // three cells.
                if (cell.row() != r || cell.column() != c)
                    continue;
                cells.push_back(cell);
                if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                    merges.emplace_back(c, r, cell.columnSpan(), cell.rowSpan());
            }
        m_w.writeInt32(qint32(merges.size()));
        // A QRect has the column as x and the row as y, but the stored order is row, column, row
        // span, column span.
        for (const QRect& m : merges) {
            m_w.writeInt32(m.y());
            m_w.writeInt32(m.x());
            m_w.writeInt32(m.height());
            m_w.writeInt32(m.width());
        }
        m_w.writeInt32(qint32(cells.size()));
        for (const QTextTableCell& cell : cells) {
            // The position could be worked out from the merges; the reader uses it to check that
            // both agree.
            m_w.writeInt32(cell.row());
            m_w.writeInt32(cell.column());
            const QTextCharFormat f = cell.format();
            std::set<int> skip;
            // A right/wrong fill is shown, not stored; the strip padding follows the kind.
            if (f.boolProperty(RichProp::CellStateFill))
                skip.insert(QTextFormat::BackgroundBrush);
            if (f.hasProperty(RichProp::CellOptions) && f.intProperty(RichProp::CellOptions) != rvcCDefault)
                skip.insert(QTextFormat::TableCellLeftPadding);
            WriteProps(m_w, f, sCell, skip);
            // The depth was already raised by the Content call that led here, so it is passed on
            // unchanged.
            Content(cell.begin(), depth, true);
        }
    }

    const TRichDocument& m_doc;
    TStreamWriter& m_w;
    std::map<const QTextList*, int> m_lists;
};

// Reading --------------------------------------------------------------------

struct TReadError {};

// Takes the stored form apart and stops with TReadError at the first count, kind or position that
// does not fit; ParseRichForm catches it. One object must read a whole document, because the
// totals of cells and controls run on through all nested tables.
class TReader {
public:
    explicit TReader(TStreamReader& r) : m_r(r) {}

    QString Utf8()
    {
        // The length comes from the data and can be anything, so it is bounded before bytes are
        // read by it.
        const qint32 n = m_r.readInt32();
        if (n < 0 || n > kMaxString)
            throw TReadError();
        m_r.requireAvailable(n);
        return QString::fromUtf8(m_r.readBytes(n));
    }

    QTextLength Length()
    {
        const quint8 type = m_r.readByte();
        const double v = m_r.readDouble();
        // The type must be one of Qt's three before it is cast. NaN has to be refused as well,
        // because clamp would let it through.
        if (type > 2 || !std::isfinite(v))
            throw TReadError();
        // A percentage ends at 100, other lengths at 20000: 150 percent becomes 100, and a
        // negative value becomes 0.
        const double max = type == QTextLength::PercentageLength ? 100.0 : 20000.0;
        return QTextLength(QTextLength::Type(type), std::clamp(v, 0.0, max));
    }

    QStringList StringList()
    {
        const qint32 n = m_r.readInt32();
        if (n < 0 || n > kMaxListEntries)
            throw TReadError();
        // Each entry takes at least 4 bytes, the length of an empty string.
        m_r.requireAvailable(n, 4);
        QStringList list;
        for (qint32 i = 0; i < n; ++i)
            list << Utf8();
        return list;
    }

    // A value of any kind; valid only when its kind is the one expected.
    QVariant Value(quint8 kind)
    {
        // An unknown kind has to end the reading: its size is not known, so the next value could
        // not be found.
        switch (kind) {
        case kBool: return m_r.readBool();
        case kInt: return m_r.readInt32();
        case kDouble: {
            const double d = m_r.readDouble();
            if (!std::isfinite(d))
                throw TReadError();
            return d;
        }
        case kString: return Utf8();
        case kBrush: {
            // The colour is read even when the style says there is no brush, as the writer always
            // stores both.
            const quint8 style = m_r.readByte();
            const QColor c = QColor::fromRgba(QRgb(quint32(m_r.readInt32())));
            return style ? QBrush(c) : QBrush();
        }
        case kLength: return QVariant::fromValue(Length());
        case kLengthList: {
            const qint32 n = m_r.readInt32();
            // One width per column at most, hence the limit on columns.
            if (n < 0 || n > TRichLimits::MaxTableColumns)
                throw TReadError();
            QList<QTextLength> list;
            for (qint32 i = 0; i < n; ++i)
                list << Length();
            return QVariant::fromValue(list);
        }
        case kStringList: return StringList();
        case kBytes: {
            const qint32 n = m_r.readInt32();
            if (n < 0 || n > TRichLimits::MaxImageBytes * 2)
                throw TReadError();
            m_r.requireAvailable(n);
            return m_r.readBytes(n);
        }
        default: throw TReadError();
        }
    }

    void Props(QTextFormat& f, quint8 scope)
    {
        const qint32 n = m_r.readInt32();
        if (n < 0 || n > 200)
            throw TReadError();
        // The least a property can take: 2 bytes for the tag and 1 for the kind.
        m_r.requireAvailable(n, 3);
        for (qint32 i = 0; i < n; ++i) {
            const quint16 tag = quint16(m_r.readInt16());
            const quint8 kind = m_r.readByte();
            // The value is read before the tag is judged. A property that is skipped then still
            // leaves the reader at the start of the next one.
            QVariant v = Value(kind);
            const TPropSpec* spec = FindTag(tag);
            if (!spec || spec->kind != kind || !(spec->scope & scope))
                continue; // unknown here: skipped
            // A value outside the range is pulled to its edge, not refused: a block indent of 250
            // becomes 100, and a font size of 0.2 becomes 0.5.
            if (kind == kInt && spec->max > spec->min)
                v = std::clamp(v.toInt(), int(spec->min), int(spec->max));
            if (kind == kDouble && spec->max > spec->min)
                v = std::clamp(v.toDouble(), spec->min, spec->max);
            // A cell of the default kind must not have the property at all, because code such as
            // TWriter::Table asks with hasProperty first.
            if (spec->qtId == RichProp::CellOptions && v.toInt() == rvcCDefault)
                continue;
            // The test goes by the numeric order of the ids, so the question values must keep
            // theirs between CellOptions and CellControlled.
            if (kind == kBool && spec->qtId >= RichProp::CellOptions && spec->qtId <= RichProp::CellControlled
                && !v.toBool())
                continue; // defaults are absent
            f.setProperty(spec->qtId, v);
        }
    }

    void Content(TRichFrame& frame, int depth)
    {
        const qint32 n = m_r.readInt32();
        if (n < 1 || n > 10'000'000)
            throw TReadError();
        // The smallest item is an empty paragraph: its kind byte and three counts of 4 bytes, 13
        // in all.
        m_r.requireAvailable(n, 13);
        // Starting as true refuses a table at the very beginning. With the check after the loop, a
        // frame must begin and end with a paragraph and never has two tables in a row, as
        // TRichFrame asks.
        bool lastWasTable = true;
        for (qint32 i = 0; i < n; ++i) {
            const quint8 kind = m_r.readByte();
            if (kind == 1) {
                Block(frame.AddBlock());
                lastWasTable = false;
            } else if (kind == 2) {
                if (lastWasTable || depth >= TRichLimits::MaxNesting)
                    throw TReadError(); // a table must follow a paragraph
                Table(frame.AddTable(), depth + 1);
                lastWasTable = true;
            } else {
                throw TReadError();
            }
        }
        if (lastWasTable)
            throw TReadError();
    }

    // ParseRichForm fills this before it calls Content; Block drops every picture whose name is
    // not in it.
    std::set<QString> images;

private:
    static QString CleanText(const QString& s)
    {
        QString out;
        out.reserve(s.size());
        // Tabs stay and other control characters go, without a replacement: a text "a", line feed,
        // "b" becomes "ab".
        for (QChar c : s) {
            const char16_t u = c.unicode();
            // Paragraph, frame and object characters would change the structure.
            if (u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC || u == '\n' || u == '\r'
                || (u < 0x20 && u != '\t'))
                continue;
            out.append(c);
        }
        return out;
    }

    void Block(TRichBlock& block)
    {
        Props(block.blockFormat, sBlock);
        Props(block.blockCharFormat, sChar);
        const qint32 n = m_r.readInt32();
        if (n < 0)
            throw TReadError();
        // A lower bound for one fragment: the kind byte and one 4-byte number.
        m_r.requireAvailable(n, 5);
        for (qint32 i = 0; i < n; ++i) {
            const quint8 kind = m_r.readByte();
            TRichFragment frag;
            if (kind == TRichFragment::Text) {
                frag.kind = TRichFragment::Text;
                frag.text = CleanText(Utf8());
                Props(frag.format, sChar);
                // An empty run is dropped only now that its properties have been read, or the next
                // fragment would start in the middle of them. The same holds for the picture
                // below.
                if (frag.text.isEmpty())
                    continue;
            } else if (kind == TRichFragment::Image) {
                frag.kind = TRichFragment::Image;
                const QString name = Utf8();
                // The type matters: QTextImageFormat marks the format as a picture, which the
                // stored properties do not do, and TBuilder::Block asks for that mark.
                QTextImageFormat f;
                Props(f, sChar);
                f.setName(name);
                frag.format = f;
                if (!images.count(name))
                    continue; // a picture the document does not hold
            } else if (kind == TRichFragment::Control) {
                frag.kind = TRichFragment::Control;
                Props(frag.format, sChar);
                frag.controlClass = Utf8().left(64);
                const qint32 count = m_r.readInt32();
                if (count < 0 || count > 200)
                    throw TReadError();
                // A name takes at least the 4 bytes of its length, and the kind adds 1.
                m_r.requireAvailable(count, 5);
                for (qint32 k = 0; k < count; ++k) {
                    const QString name = Utf8().left(64);
                    const quint8 vk = m_r.readByte();
                    frag.controlProperties.Set(name, Value(vk));
                }
                // Counted over the whole document, controls inside table cells included.
                if (++m_controls > TRichLimits::MaxControls)
                    throw TReadError();
            } else {
                throw TReadError();
            }
            block.fragments.push_back(std::move(frag));
        }
    }

    void Table(TRichTable& t, int depth)
    {
        t.rows = m_r.readInt32();
        t.columns = m_r.readInt32();
        // Each side is limited on its own before the two are multiplied.
        if (t.rows < 1 || t.columns < 1 || t.rows > TRichLimits::MaxTableRows
            || t.columns > TRichLimits::MaxTableColumns)
            throw TReadError();
        // Adds up the positions of all tables, nested ones too and before merging: one of 10 by 5
        // and one of 4 by 5 make 70. Many small tables thus meet the same limit as a single large
        // one.
        m_cells += qint64(t.rows) * t.columns;
        if (m_cells > TRichLimits::MaxTableCells)
            throw TReadError();
        Props(t.format, sTable);
        const qint32 merges = m_r.readInt32();
        // Merges may not overlap and each covers a position or more, so there cannot be more
        // merges than positions.
        if (merges < 0 || merges > t.rows * t.columns)
            throw TReadError();
        m_r.requireAvailable(merges, 16);
        for (qint32 i = 0; i < merges; ++i) {
            // Separate declarations are evaluated from left to right, which keeps the reads in
            // stored order. As arguments of one call their order would not be fixed.
            const qint32 row = m_r.readInt32(), col = m_r.readInt32();
            const qint32 rs = m_r.readInt32(), cs = m_r.readInt32();
            // Checked before a rectangle is built: its corners must not overflow.
            if (!MergeFits(t.rows, t.columns, row, col, rs, cs))
                throw TReadError();
            // QRect wants the column and its span first, so the pairs change places here.
            t.merges.emplace_back(col, row, cs, rs);
        }
        std::vector<std::pair<int, int>> existing;
        // MergeFits looked at each merge alone; overlaps between them show up only here.
        if (!ExistingCells(t.rows, t.columns, t.merges, existing))
            throw TReadError();
        const qint32 cells = m_r.readInt32();
        if (cells != qint32(existing.size()))
            throw TReadError();
        // Row, column and the property count take 4 bytes each, 12 in all.
        m_r.requireAvailable(cells, 12);
        // The size is set once, so the reference taken in the loop stays good while Content fills
        // the cell.
        t.cells.resize(size_t(cells));
        for (qint32 i = 0; i < cells; ++i) {
            TRichCell& cell = t.cells[size_t(i)];
            cell.row = m_r.readInt32();
            cell.column = m_r.readInt32();
            // Cells must come row by row at exactly the positions the merges leave.
            // TBuilder::Table compares the number of cells with the same calculation.
            if (cell.row != existing[size_t(i)].first || cell.column != existing[size_t(i)].second)
                throw TReadError();
            Props(cell.format, sCell);
            // Content and Table call each other for nested tables; the depth limit in Content ends
            // that chain.
            Content(cell.content, depth);
        }
    }

    TStreamReader& m_r;
    qint64 m_cells = 0;
    int m_controls = 0;
};
} // namespace

bool IsRichFormBytes(const QByteArray& bytes)
{
    // The size is tested first, so the comparison never runs past the end of short data.
    return bytes.size() >= 4 && std::equal(kMagic, kMagic + 4, bytes.constData());
}

QByteArray SaveRichDocument(const TRichDocument& doc)
{
    QByteArray out;
    TStreamWriter w(&out);
    w.writeBytes(kMagic, 4);
    w.writeInt32(RichFormVersion);
    // Only the pictures the text shows.
    std::set<QString> used;
    // Stepping from block to block also passes the paragraphs inside table cells, so their
    // pictures are found as well.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // A name the document has no picture for is not listed. TWriter still writes its
            // fragment, and the reader leaves that out.
            if (f.isImageFormat() && doc.HasImage(f.toImageFormat().name()))
                used.insert(f.toImageFormat().name());
        }
    // The background stands in no text fragment, so it is added separately.
    if (!doc.BackgroundPicture().isEmpty())
        used.insert(doc.BackgroundPicture());
    // The set holds each name once and in sorted order: a picture shown three times is stored
    // once, and the order does not depend on where it appears.
    w.writeInt32(qint32(used.size()));
    for (const QString& name : used) {
        WriteUtf8(w, name);
        const QByteArray bytes = doc.ImageBytes(name);
        w.writeInt32(qint32(bytes.size()));
        w.writeBytes(bytes);
    }
    TWriter writer(doc, w);
    writer.Content(doc.rootFrame()->begin(), 0, false);
    // The document's own properties follow the content only when it has any,
    // so documents without them keep the bytes they always had.
    QTextFrameFormat page;
    if (!doc.BackgroundPicture().isEmpty()) {
        page.setProperty(RichProp::BackgroundImage, doc.BackgroundPicture());
        page.setProperty(RichProp::BackgroundMode, doc.BackgroundMode());
    }
    if (doc.PageColor().isValid())
        page.setProperty(RichProp::PageColor, QBrush(doc.PageColor()));
    if (!page.properties().isEmpty())
        WriteProps(w, page, sDoc);
    return out;
}

TRichLoadResult ParseRichForm(const QByteArray& bytes, TRichTree& tree)
{
    // The result is emptied first and filled only at the very end, so after a failure the caller
    // holds an empty tree and not half a document.
    tree = TRichTree();
    if (!IsRichFormBytes(bytes))
        return TRichLoadResult::NotThisForm;
    if (bytes.size() > TRichLimits::MaxDocumentBytes)
        return TRichLoadResult::Damaged;
    TStreamReader r(bytes);
    try {
        r.skip(4);
        const qint32 version = r.readInt32();
        // Tested before the rest is read, since a newer version may have another layout. Zero and
        // negative numbers were never valid and count as damage.
        if (version > RichFormVersion)
            return TRichLoadResult::NewerVersion;
        if (version < 1)
            return TRichLoadResult::Damaged;
        TReader reader(r);
        TRichTree parsed;
        const qint32 images = r.readInt32();
        if (images < 0 || images > TRichLimits::MaxImages)
            return TRichLoadResult::Damaged;
        // Each picture takes at least 8 bytes: the length of its name and its own size.
        r.requireAvailable(images, 8);
        for (qint32 i = 0; i < images; ++i) {
            const QString name = reader.Utf8();
            const qint32 n = r.readInt32();
            if (n < 0 || n > TRichLimits::MaxImageBytes)
                return TRichLoadResult::Damaged;
            r.requireAvailable(n);
            const QByteArray data = r.readBytes(n);
            // With a repeated name the first picture counts. The bytes of the second were read all
            // the same, so the reader stands at the next entry.
            if (reader.images.insert(name).second)
                parsed.images.emplace_back(name, data);
        }
        // Comes after the pictures, because the fragments are checked against their names.
        reader.Content(parsed.root, 0);
        // The page properties are optional: when the data ends with the content, pageFormat simply
        // stays empty.
        if (!r.atEnd())
            reader.Props(parsed.pageFormat, sDoc);
        tree = std::move(parsed);
        return TRichLoadResult::Ok;
    } catch (const StreamError&) {
    } catch (const TReadError&) {
    }
    // Both kinds of exception end up here, whether the stream ran out or a value did not fit.
    return TRichLoadResult::Damaged;
}

TRichLoadResult LoadRichDocument(TRichDocument& doc, const QByteArray& bytes, const TRichLoadHooks* hooks)
{
    TRichTree tree;
    const TRichLoadResult result = ParseRichForm(bytes, tree);
    // The document is touched only after the whole form was read; with any other result it keeps
    // its content.
    if (result == TRichLoadResult::Ok)
        BuildRichDocument(doc, tree, hooks);
    return result;
}

TRichKind DetectRichKind(const QByteArray& bytes)
{
    // Empty data is a kind of its own, because LoadAnyRichDocument takes it as an empty document
    // and not as an error.
    if (bytes.isEmpty())
        return TRichKind::Empty;
    if (IsRichFormBytes(bytes))
        return TRichKind::RichForm;
    if (LooksLikeRtf(bytes))
        return TRichKind::Rtf;
    return TRichKind::Unknown;
}

TRichLoadResult LoadAnyRichDocument(TRichDocument& doc, const QByteArray& bytes, const TRichLoadHooks* hooks)
{
    switch (DetectRichKind(bytes)) {
    case TRichKind::Empty:
        // Nothing is built here, so the hooks are not called.
        doc.ClearAll();
        return TRichLoadResult::Ok;
    case TRichKind::RichForm:
        return LoadRichDocument(doc, bytes, hooks);
    case TRichKind::Rtf: {
        // RTF goes through the same tree as the stored form, so a failed read leaves the document
        // as it was here too.
        TRichTree tree;
        const TRichLoadResult result = ReadRtf(bytes, tree);
        if (result == TRichLoadResult::Ok)
            BuildRichDocument(doc, tree, hooks);
        return result;
    }
    default:
        return TRichLoadResult::NotThisForm;
    }
}

const char* const UnreadableDocumentText = "Dit document kan niet getoond worden: het is in een vorm die dit programma niet kan lezen.";
