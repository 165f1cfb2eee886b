/*
 * Turns a rich text document into one RTF byte string, going from frames to blocks to runs of
 * text. Each level writes its formatting words first and its content after them. Text runs and
 * table cells register their fonts and colours in two shared lists on the way, and the body refers
 * to them by number. The body is therefore produced before the header that prints those lists, and
 * the two are joined at the end.
 */
#include "richtext/rtfwriter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>

#include "richtext/richdocument.h"

namespace {
// RTF measures in twips, 1440 to the inch, so at 96 pixels per inch one pixel is 15.
constexpr int kTwipsPerPixel = 15;
constexpr qreal kDefaultColumnWidth = 120; // pixels, for tables without fixed widths

int Twips(qreal pixels)
{
    return int(std::lround(pixels * kTwipsPerPixel));
}

// Returns the first family only; an empty result makes CharProps fall back to font 0.
QString FamilyOf(const QTextCharFormat& f)
{
    // (fontFamily() of a format without families fails in this Qt.)
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

class TRtfWriter {
public:
    explicit TRtfWriter(const TRichDocument& doc) : m_doc(doc)
    {
        // Font 0 has to be the document's default, because the header names it with \deff0 and
        // runs without a family refer to it.
        m_fonts.push_back(doc.defaultFont().family().isEmpty() ? QStringLiteral("Arial") : doc.defaultFont().family());
    }

    QByteArray Run()
    {
        QByteArray body;
        // Must run before the header is built: writing the body is what fills m_fonts and
        // m_colours.
        Frame(body, m_doc.rootFrame()->begin(), false);
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
        for (size_t i = 0; i < m_fonts.size(); ++i) {
            out += "{\\f" + QByteArray::number(qsizetype(i)) + "\\fnil ";
            Text(out, m_fonts[i]);
            out += ";}";
        }
        // The lone semicolon is the empty entry 0, the automatic colour, so m_colours[0] is
        // printed as entry 1.
        out += "}{\\colortbl;";
        for (const QColor& c : m_colours)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue"
                + QByteArray::number(c.blue()) + ";";
        out += "}\n";
        out += body;
        out += "}";
        return out;
    }

private:
    int FontIndex(const QString& family)
    {
        const auto it = std::find(m_fonts.begin(), m_fonts.end(), family);
        if (it != m_fonts.end())
            return int(it - m_fonts.begin());
        m_fonts.push_back(family);
        return int(m_fonts.size()) - 1;
    }

    // Colour table entries start at 1 (0 is "automatic").
    int ColourIndex(const QColor& colour)
    {
        // Only red, green and blue are compared, so colours that differ just in alpha share an
        // entry.
        const QColor c = colour.toRgb();
        for (size_t i = 0; i < m_colours.size(); ++i)
            if (m_colours[i].rgb() == c.rgb())
                return int(i) + 1;
        m_colours.push_back(c);
        return int(m_colours.size());
    }

    // Escapes text to plain ASCII. Control characters other than the tab are dropped. The space
    // after \tab and \line ends the control word and is not read as text.
    static void Text(QByteArray& out, const QString& text)
    {
        for (QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == '\t') {
                out += "\\tab ";
            } else if (u == 0x2028) {
                out += "\\line ";
            } else if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else if (u >= 0x20) {
                out += "\\u" + QByteArray::number(qint16(u)) + "?";
            }
        }
    }

    void CharProps(QByteArray& out, const QTextCharFormat& f)
    {
        // \plain resets what came before, so only attributes that are set need a word.
        out += "\\plain";
        const QString family = FamilyOf(f);
        out += "\\f" + QByteArray::number(family.isEmpty() ? 0 : FontIndex(family));
        // Sizes are written in half points: 10.5 points becomes \fs21. A default font sized in
        // pixels reports -1, and then no size is written.
        const qreal points = f.fontPointSize() > 0 ? f.fontPointSize() : m_doc.defaultFont().pointSizeF();
        if (points > 0)
            out += "\\fs" + QByteArray::number(int(std::lround(points * 2)));
        if (f.fontWeight() >= QFont::DemiBold)
            out += "\\b";
        if (f.fontItalic())
            out += "\\i";
        if (f.fontUnderline())
            out += "\\ul";
        if (f.fontStrikeOut())
            out += "\\strike";
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            out += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            out += "\\sub";
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            out += "\\cf" + QByteArray::number(ColourIndex(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            out += "\\chcbpat" + QByteArray::number(ColourIndex(f.background().color()));
        // Ends the last control word; without it the text "5" after \fs20 would read as \fs205.
        out += ' ';
    }

    void Picture(QByteArray& out, const QTextImageFormat& f)
    {
        // PNG and JPEG data is embedded unchanged, recognised by its first bytes; other formats
        // are encoded again as PNG. An image that cannot be decoded leaves nothing in the output.
        QByteArray bytes = m_doc.ImageBytes(f.name());
        const QImage image = DecodeRichImage(bytes);
        if (image.isNull())
            return;
        QByteArray kind = "\\pngblip";
        if (bytes.startsWith("\xFF\xD8\xFF")) {
            kind = "\\jpegblip";
        } else if (!bytes.startsWith("\x89PNG")) {
            bytes.clear();
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        const qreal w = f.width() > 0 ? f.width() : image.width();
        const qreal h = f.height() > 0 ? f.height() : image.height();
        // \picw and \pich give the size in pixels, the goal words the displayed size in twips: 200
        // pixels wide is \picwgoal3000. The line break keeps the first hex digits from joining the
        // last number.
        out += "{\\pict" + kind + "\\picw" + QByteArray::number(image.width()) + "\\pich"
            + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(Twips(w)) + "\\pichgoal"
            + QByteArray::number(Twips(h)) + "\n";
        const QByteArray hex = bytes.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128)
            out += hex.mid(i, 128) + "\n";
        out += "}";
    }

    void Fragments(QByteArray& out, const QTextBlock& block)
    {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            if (f.isImageFormat()) {
                // Qt merges neighbours of equal format, so one fragment can hold the same image
                // several times, one object character for each.
                for (QChar c : frag.text())
                    if (c == QChar::ObjectReplacementCharacter)
                        Picture(out, f.toImageFormat());
                continue;
            }
            if (f.objectType() == RichControlObject)
                continue; // RTF has no place for a live control
            QString text = frag.text();
            text.remove(QChar::ObjectReplacementCharacter);
            if (text.isEmpty())
                continue;
            const bool link = f.isAnchor() && !f.anchorHref().isEmpty();
            // Each fragment gets a field of its own, so a link that is partly bold becomes two
            // fields with the same target. Quotes are removed because one would end the address
            // early.
            if (link) {
                out += "{\\field{\\*\\fldinst HYPERLINK \"";
                QString target = f.anchorHref();
                target.remove(QLatin1Char('"'));
                Text(out, target);
                out += "\"}{\\fldrslt ";
            }
            out += '{';
            CharProps(out, f);
            Text(out, text);
            out += '}';
            if (link)
                out += "}}";
        }
    }

    void ParaProps(QByteArray& out, const QTextBlockFormat& f, bool inTable)
    {
        // \pard clears all paragraph settings, \intbl among them, so every paragraph in a cell has
        // to state it again.
        out += "\\pard";
        if (inTable)
            out += "\\intbl";
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            out += "\\qc";
        else if (a & Qt::AlignRight)
            out += "\\qr";
        else if (a & Qt::AlignJustify)
            out += "\\qj";
        // Zero is left out since \pard already set it. Negative values are kept: a hanging indent
        // of -20 pixels becomes \fi-300.
        auto twips = [&](const char* word, qreal px) {
            const int t = Twips(px);
            if (t != 0)
                out += QByteArray("\\") + word + QByteArray::number(t);
        };
        twips("li", f.leftMargin());
        twips("ri", f.rightMargin());
        twips("fi", f.textIndent());
        twips("sb", f.topMargin());
        twips("sa", f.bottomMargin());
        if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            out += "\\pagebb";
        out += ' ';
    }

    // The blocks and tables of a frame; in a cell the last paragraph ends with
    // the cell mark instead of a paragraph mark.
    void Frame(QByteArray& out, QTextFrame::iterator it, bool inCell, int depth = 0)
    {
        // Collected first so that the loop below knows which item is last. Qt keeps a block after
        // every nested table, so a cell's last item is a block and its \cell mark gets written.
        std::vector<std::pair<QTextBlock, QTextTable*>> items;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    items.emplace_back(QTextBlock(), table);
            } else {
                items.emplace_back(it.currentBlock(), nullptr);
            }
        }
        for (size_t i = 0; i < items.size(); ++i) {
            const auto& [block, table] = items[i];
            const bool last = i + 1 == items.size();
            if (table) {
                if (inCell || depth > 0)
                    FlatTable(out, table, depth + 1); // RTF's nested tables are not written
                else
                    Table(out, table);
                continue;
            }
            ParaProps(out, block.blockFormat(), inCell);
            Fragments(out, block);
            out += inCell && last ? "\\cell\n" : "\\par\n";
        }
    }

    // A table inside a cell: its cells' text as paragraphs of the outer cell.
    void FlatTable(QByteArray& out, QTextTable* table, int depth)
    {
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // cellAt returns the same cell for every position a span covers; only its top left
                // one writes the text.
                if (cell.row() != r || cell.column() != c)
                    continue;
                for (auto it = cell.begin(); !it.atEnd(); ++it)
                    if (it.currentBlock().isValid()) {
                        ParaProps(out, it.currentBlock().blockFormat(), true);
                        Fragments(out, it.currentBlock());
                        // Never \cell here: the outer cell's single mark comes from Frame.
                        out += "\\par\n";
                    }
            }
        (void)depth;
    }

    void Table(QByteArray& out, QTextTable* table)
    {
        const QTextTableFormat tf = table->format();
        const QList<QTextLength> widths = tf.columnWidthConstraints();
        // Right edges of the columns in twips, added up from the left: widths of 100 and 120
        // pixels give 1500 and 3300.
        std::vector<int> edges;
        int x = 0;
        for (int c = 0; c < table->columns(); ++c) {
            qreal w = kDefaultColumnWidth;
            if (c < widths.size() && widths[c].type() == QTextLength::FixedLength)
                w = widths[c].rawValue();
            else if (c < widths.size() && widths[c].type() == QTextLength::PercentageLength)
                w = widths[c].rawValue() * 6; // of a 600-pixel page
            // The minimum of 60 twips keeps the edges strictly rising even for a column of zero
            // width.
            x += std::max(Twips(w), 60);
            edges.push_back(x);
        }
        QByteArray rowProps = "\\trowd\\trgaph" + QByteArray::number(Twips(tf.cellPadding()));
        if (tf.alignment() & Qt::AlignHCenter)
            rowProps += "\\trqc";
        else if (tf.alignment() & Qt::AlignRight)
            rowProps += "\\trqr";
        if (tf.border() > 0)
            rowProps += "\\trbrdrt\\brdrs\\brdrw10\\trbrdrl\\brdrs\\brdrw10\\trbrdrb\\brdrs\\brdrw10\\trbrdrr\\brdrs\\brdrw10";
        for (int r = 0; r < table->rows(); ++r) {
            // One definition per cell that starts in this row or covers it from
            // above, as wide as the cell: a column span needs no merge marks.
            QByteArray defs, contents;
            for (int c = 0; c < table->columns();) {
                const QTextTableCell cell = table->cellAt(r, c);
                const int span = std::max(1, cell.columnSpan());
                const QTextCharFormat cf = cell.format();
                // A cell over rows 0 to 2 gets \clvmgf in row 0 and \clvmrg in rows 1 and 2.
                if (cell.row() < r) {
                    defs += "\\clvmrg";
                } else if (cell.rowSpan() > 1) {
                    defs += "\\clvmgf";
                }
                if (cf.verticalAlignment() == QTextCharFormat::AlignMiddle)
                    defs += "\\clvertalc";
                else if (cf.verticalAlignment() == QTextCharFormat::AlignBottom)
                    defs += "\\clvertalb";
                if (cf.hasProperty(QTextFormat::BackgroundBrush) && cf.background().style() != Qt::NoBrush
                    && !cf.boolProperty(RichProp::CellStateFill))
                    defs += "\\clcbpat" + QByteArray::number(ColourIndex(cf.background().color()));
                // \cellx closes the definition of a cell, so its other words must come before it.
                // A cell at column 1 spanning two columns takes the edge of column 2.
                defs += "\\cellx" + QByteArray::number(edges[size_t(std::min(c + span, table->columns()) - 1)]);
                // A covered cell still needs an empty paragraph and its mark, or the row would
                // have fewer \cell marks than \cellx definitions and later text would move to the
                // left.
                if (cell.row() < r)
                    contents += "\\pard\\intbl \\cell\n";
                else
                    Frame(contents, cell.begin(), true);
                c += span;
            }
            // All definitions of a row must precede its contents, hence the two buffers. They are
            // repeated before \row for readers that take them from there.
            out += rowProps + defs + "\n" + contents + rowProps + defs + "\\row\n";
        }
    }

    const TRichDocument& m_doc;
    // A position here is the number used in the body, so entries may be added but not moved or
    // removed.
    std::vector<QString> m_fonts;
    std::vector<QColor> m_colours;
};
} // namespace

QByteArray WriteRtf(const TRichDocument& doc)
{
    return TRtfWriter(doc).Run();
}
