/*
 * Reads the bytes of an RTF text into a tree of paragraphs, tables and pictures and builds a rich
 * document from it. Run walks the bytes once: braces push and pop groups, a backslash leads
 * through ControlAt to Word, and plain bytes go through Byte to Char. Text gathers in a run, runs
 * and pictures in a paragraph, and paragraphs in the root frame or in a table cell. Table rows
 * wait until a paragraph outside the table or the end of the input lays them out as one table.
 * Font, colour and style tables must come before the text that uses them, since their numbers are
 * looked up as the text is taken in. Limits on depth, counts and sizes drop the surplus, except
 * that too many paragraphs or bytes make the whole read fail.
 */
#include "richtext/rtfreader.h"

#include <algorithm>
#include <map>
#include <set>

#include <QFont>
#include <QTextLength>

#include "formula/textcodec.h"
#include "richtext/richdocument.h"

namespace {
constexpr int kMaxFonts = 5000;
constexpr int kMaxColours = 5000;
constexpr int kMaxStyles = 5000;
// RTF measures in twips and the tree in pixels, so lengths are divided by this: 720 twips make 48
// pixels.
constexpr int kTwipsPerPixel = 15; // 1440 twips an inch, 96 pixels an inch

// The character formatting in force. Fonts and colours are kept as table numbers and turned into a
// real format only by CharFormat. Char compares whole states to decide whether a character
// continues the current run, so a new field counts in that comparison at once.
struct TCharState {
    // -1 means that no font has been chosen; CharFormat then takes the document's default font.
    int font = -1;
    // Font sizes come in half points, so the starting value 24 is 12 points.
    int halfPoints = 24;
    bool bold = false, italic = false, strike = false, underline = false, hidden = false;
    int foreground = 0, background = 0; // colour table indices; 0 is automatic
    int vertical = 0;                   // 0 normal, 1 superscript, 2 subscript
    QString link;
    bool operator==(const TCharState&) const = default;
};

// The paragraph formatting in force, with its lengths in twips. \pard puts all of it back to these
// defaults, inTable included, so a table paragraph needs \intbl again after it.
struct TParaState {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int left = 0, right = 0, first = 0, before = 0, after = 0;
    bool inTable = false;
    bool pageBreakBefore = false;
};

// Where the characters of a group go. Skip drops them. StyleSheet is the outer group only: each
// group opened inside it becomes a StyleEntry of its own.
enum class TDest { Text, Skip, FontTable, ColourTable, StyleSheet, StyleEntry, Picture, FieldInstruction };

// The state of one brace group. Opening a brace copies the state of the group around it and
// closing it throws the copy away, which is how formatting ends at the closing brace.
struct TGroup {
    TCharState ch;
    TParaState para;
    TDest dest = TDest::Text;
    int uc = 1;
    int fieldIndex = -1; // the field this group belongs to
};

// One cell's definition as collected up to its \cellx. The right edge is in twips on the same
// scale as the row's left edge; it is a position, not a width.
struct TCellDef {
    int right = 0;
    bool hMerge = false, vMerge = false;
    int background = 0;
    int valign = 0; // 0 top, 1 centre, 2 bottom
};

// What \trowd and the words after it say about a row. It is kept apart from the cells' contents so
// that EndRow can copy it and leave it in force for a following row without its own \trowd.
struct TRowDefs {
    std::vector<TCellDef> defs;
    int left = 0, gap = 0, align = 0;
    bool borders = false;
};

// A row with its contents. Declaring the move operations takes the copy operations away, so a row
// can only be moved on and its frames are never duplicated by accident.
struct TRowData : TRowDefs {
    std::vector<TRichFrame> cells;
    TRowData() = default;
    TRowData(TRowData&&) = default;
    TRowData& operator=(TRowData&&) = default;
};

struct TPicture {
    enum Kind { None, Png, Jpeg, Dib, Other } kind = None;
    QByteArray data;
    // The first digit of a hex pair whose second has not come yet, or -1 between pairs. It is kept
    // here because line breaks may split a pair.
    int hexHigh = -1;
    int width = 0, height = 0, goalWidth = 0, goalHeight = 0, scaleX = 100, scaleY = 100;
};

// A field's instruction text as it is gathered, and the link made from it when the instruction's
// group closes.
struct TField {
    QString instruction;
    QString href;
};

struct TRtfLimit {};

// Holds the whole state of one read, so an object serves for one Run only. It keeps a reference to
// the bytes, which must outlive it.
class TRtfParser {
public:
    explicit TRtfParser(const QByteArray& bytes) : m_in(bytes) {}

    // Fills the tree only on success; false means that the paragraph limit was passed. The closing
    // steps have a fixed order: the last paragraph ends first because it may belong to an open
    // row, then that row, then the table the row joins.
    bool Run(TRichTree& tree)
    {
        // A base group with the default state lies beneath the document's own braces, so Top() has
        // something to return from the first byte on.
        m_groups.push_back(TGroup());
        const qsizetype n = m_in.size();
        qsizetype i = 0;
        while (i < n) {
            if (m_paragraphs > TRichLimits::MaxParagraphs)
                return false;
            const char c = m_in[i];
            if (c == '{') {
                ++i;
                PushGroup();
            } else if (c == '}') {
                ++i;
                PopGroup();
                if (m_groups.empty())
                    break; // the document's own group has ended
            } else if (c == '\\') {
                i = ControlAt(i + 1);
            } else if (c == '\r' || c == '\n') {
                // Bare line ends only wrap the RTF source and are no text; a paragraph ends at
                // \par.
                ++i;
            } else {
                ++i;
                if (m_deepSkip == 0)
                    Byte(quint8(c));
            }
        }
        // An unclosed document keeps what was read.
        if (m_groups.empty())
            m_groups.push_back(TGroup());
        // This reads Top(), hence the group put back just before when the stack has run empty.
        EndParagraph(true);
        if (m_paragraphs > TRichLimits::MaxParagraphs)
            return false;
        if (m_rowOpen)
            EndRow();
        FlushTable();
        m_root.Normalise();
        tree.root = std::move(m_root);
        tree.images = std::move(m_images);
        return true;
    }

    bool TooManyParagraphs() const { return m_paragraphs > TRichLimits::MaxParagraphs; }

private:
    qint64 m_paragraphs = 0;
    TGroup& Top() { return m_groups.back(); }

    // Opens a group as a copy of the current one, with exceptions. A group in the style sheet
    // starts from the defaults, so that one style does not take over another's formatting, and
    // with number 0, which stays when it names none. Groups inside a style entry or the colour
    // table are skipped. Those in the font table stay in it, as each font usually has its own
    // braces.
    void PushGroup()
    {
        if (m_deepSkip > 0 || int(m_groups.size()) >= RtfMaxGroupDepth) {
            // Only the braces are counted from here on and the stack does not grow. Each closing
            // brace takes one off again, so reading resumes in the group where the limit was met.
            ++m_deepSkip; // too deep: everything inside is dropped
            return;
        }
        TGroup g = Top();
        if (g.dest == TDest::StyleSheet) {
            g = TGroup();
            g.dest = TDest::StyleEntry;
            m_styleId = 0;
            m_styleName.clear();
        } else if (g.dest == TDest::StyleEntry || g.dest == TDest::ColourTable) {
            g.dest = TDest::Skip;
        }
        m_groups.push_back(g);
        m_starPending = false;
    }

    // Closes a group and finishes what it collected. Pictures and field instructions may hold
    // inner groups that inherit their destination, so they are finished only when the group around
    // has another destination, that is at the outermost brace.
    void PopGroup()
    {
        if (m_deepSkip > 0) {
            --m_deepSkip;
            return;
        }
        const TGroup g = Top();
        m_groups.pop_back();
        m_starPending = false;
        switch (g.dest) {
        case TDest::Picture:
            if (m_groups.empty() || Top().dest != TDest::Picture)
                EndPicture(g);
            break;
        case TDest::StyleEntry:
            if (int(m_styles.size()) < kMaxStyles)
                m_styles[m_styleId] = {g.ch, g.para};
            break;
        case TDest::FieldInstruction:
            // The link must be ready here, because \fldrslt copies it into the character state
            // when it opens the field's visible text.
            if (!m_groups.empty() && Top().dest != TDest::FieldInstruction && g.fieldIndex >= 0)
                m_fields[size_t(g.fieldIndex)].href = HyperlinkTarget(m_fields[size_t(g.fieldIndex)].instruction);
            break;
        default:
            break;
        }
        if (!m_groups.empty() && Top().dest == TDest::Text && g.dest == TDest::Text)
            m_skipCount = 0;
    }

    // A control word or symbol after its backslash; returns the index after it.
    qsizetype ControlAt(qsizetype i)
    {
        const qsizetype n = m_in.size();
        if (i >= n)
            return i;
        const char c = m_in[i];
        if (!IsLetter(c)) {
            ++i;
            // Inside dropped groups the symbol is still stepped over, so that an escaped brace is
            // not counted as a real one. For \' the two hex digits go too, within the end of the
            // input.
            if (m_deepSkip > 0)
                return c == '\'' ? std::min(n, i + 2) : i;
            switch (c) {
            case '\'': {
                int v = 0, digits = 0;
                // Takes two hex digits at most and stops at the first other character: \'e9 gives
                // 233. With no digit at all nothing is added.
                while (digits < 2 && i < n && HexValue(m_in[i]) >= 0) {
                    v = v * 16 + HexValue(m_in[i]);
                    ++i;
                    ++digits;
                }
                if (digits > 0)
                    Byte(quint8(v), true);
                break;
            }
            case '*': m_starPending = true; break;
            // These symbols are characters in their own right: the non-breaking space and the
            // non-breaking hyphen.
            case '~': Char(QChar(0x00A0)); break;
            case '_': Char(QChar(0x2011)); break;
            case '-': break; // optional hyphen
            case '\r':
            // A backslash at the end of a source line means the same as \par.
            case '\n': Word("par", false, 0); break;
            case '{':
            case '}':
            case '\\': Char(QLatin1Char(c)); break;
            case '\t': Word("tab", false, 0); break;
            default: break; // \| \: and others: nothing to show
            }
            return i;
        }
        const qsizetype start = i;
        while (i < n && IsLetter(m_in[i]) && i - start < 32)
            ++i;
        const QByteArray word = m_in.mid(start, i - start);
        while (i < n && IsLetter(m_in[i]))
            ++i; // an over-long word is cut
        bool hasParam = false;
        bool negative = false;
        qint64 param = 0;
        // A minus belongs to the parameter only when a digit follows; otherwise it is text after
        // the word.
        if (i < n && m_in[i] == '-' && i + 1 < n && IsDigit(m_in[i + 1])) {
            negative = true;
            ++i;
        }
        int digits = 0;
        while (i < n && IsDigit(m_in[i])) {
            // Only ten digits are added up, so the sum cannot overflow, and the rest are passed
            // over. 99999999999 becomes 9999999999 here and is then clamped to 2147483647.
            if (digits < 10)
                param = param * 10 + (m_in[i] - '0');
            ++digits;
            ++i;
            hasParam = true;
        }
        if (negative)
            param = -param;
        param = std::clamp<qint64>(param, -2147483647LL, 2147483647LL);
        // One space after a control word only ends the word. A second space is text.
        if (i < n && m_in[i] == ' ')
            ++i;
        if (word == "bin") {
            // Binary data follows: its bytes are never read as control text.
            const qint64 count = std::clamp<qint64>(hasParam ? param : 0, 0, n - i);
            // The count was clamped to what is left of the input. The bytes are stepped over in
            // dropped groups and outside pictures too, since a brace among them would upset the
            // group count.
            if (m_deepSkip == 0 && Top().dest == TDest::Picture)
                AddPictureBytes(m_in.mid(i, count));
            return i + count;
        }
        if (m_deepSkip == 0)
            Word(word, hasParam, int(param));
        return i;
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static int HexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // A destination word: the group now collects for it.
    bool Destination(const QByteArray& w)
    {
        static const std::set<QByteArray> skipped = {"info", "header", "footer", "headerl", "headerr", "headerf",
            "footerl", "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor", "object", "shp",
            "nonshppict", "listtable", "listoverridetable", "revtbl", "rsidtbl", "xmlnstbl", "filetbl",
            "colorschememapping", "themedata", "datastore", "latentstyles", "pgdsctbl", "generator", "pn", "xe",
            "tc", "txe", "rxe", "template", "docvar", "userprops", "fchars", "lchars", "bkmkstart", "bkmkend",
            "mmathPr", "pnseclvl", "private", "picprop", "blipuid", "background", "formfield", "datafield",
            "objdata", "result", "nesttableprops", "listpicture", "wgrffmtfilter", "ftnsep", "ftnsepc", "ftncn",
            "aftnsep", "aftnsepc", "aftncn", "protusertbl", "ud", "upr"};
        TGroup& g = Top();
        if (w == "fonttbl") {
            g.dest = TDest::FontTable;
            return true;
        }
        if (w == "colortbl") {
            g.dest = TDest::ColourTable;
            m_red = m_green = m_blue = -1;
            return true;
        }
        if (w == "stylesheet") {
            g.dest = TDest::StyleSheet;
            return true;
        }
        if (w == "pict") {
            // A picture starts only from visible text. Inside any other destination, another
            // picture included, it is skipped, so a single m_picture is enough.
            if (g.dest == TDest::Text) {
                g.dest = TDest::Picture;
                m_picture = TPicture();
            } else {
                g.dest = TDest::Skip;
            }
            return true;
        }
        if (w == "field") {
            // Groups hold an index into m_fields and not a pointer, since the vector moves its
            // elements as it grows. The inner groups for the instruction and the result inherit
            // the index by copying.
            m_fields.push_back(TField());
            g.fieldIndex = int(m_fields.size()) - 1;
            return true;
        }
        if (w == "fldinst") {
            g.dest = g.fieldIndex >= 0 ? TDest::FieldInstruction : TDest::Skip;
            return true;
        }
        if (w == "fldrslt") {
            // The link becomes part of the character state, so inner groups inherit it, while
            // \plain and the style words take care to keep it.
            if (g.fieldIndex >= 0 && g.dest == TDest::Text)
                g.ch.link = m_fields[size_t(g.fieldIndex)].href;
            return true;
        }
        // Returning true leaves the destination as it is, even after a star. The picture in
        // \shppict is thus read, while the copy that writers add in \nonshppict is in the skipped
        // list and does not appear a second time.
        if (w == "shppict" || w == "pntext" || w == "listtext")
            return true; // their content is shown
        if (skipped.count(w)) {
            g.dest = TDest::Skip;
            return true;
        }
        return false;
    }

    // Carries out one control word on the current group. Words it does not know change nothing, so
    // their groups still show their text unless a star came first.
    void Word(const QByteArray& w, bool hasParam, int p)
    {
        const bool star = m_starPending;
        m_starPending = false;
        TGroup& g = Top();
        // Known destinations are tried before the star is looked at. A starred \fldinst must be
        // read, and only a starred word that is not known turns its group to Skip.
        if (Destination(w))
            return;
        if (star) {
            g.dest = TDest::Skip; // an ignorable destination this reader does not know
            return;
        }
        if (g.dest == TDest::Skip)
            return;
        if (g.dest == TDest::Picture) {
            PictureWord(w, hasParam, p);
            return;
        }
        if (w == "u") {
            // The number is written as a signed 16-bit value, so codes above 32767 come out
            // negative: -3913 stands for 65536 - 3913 = 61623. A character beyond 16 bits arrives
            // as two such words, one for each surrogate.
            Char(QChar(char16_t(p < 0 ? p + 65536 : p)));
            m_skipCount = g.uc;
            return;
        }
        if (w == "uc") {
            g.uc = std::clamp(p, 0, 10);
            return;
        }
        TCharState& ch = g.ch;
        TParaState& para = g.para;
        // A switch without a number turns on and one with 0 turns off: \b starts bold and \b0 ends
        // it.
        const int v = hasParam ? p : 1;
        // Characters and breaks.
        if (w == "par" || w == "sect") {
            EndParagraph(false);
        } else if (w == "line") {
            // The line separator breaks the line within the same paragraph, as QTextDocument
            // understands it.
            Char(QChar(0x2028));
        } else if (w == "tab") {
            Char(QLatin1Char('\t'));
        } else if (w == "page") {
            EndParagraph(false);
            // Set after the paragraph has ended, because BlockFormat uses the flag up. In a\page b
            // it is therefore the paragraph with b that starts a new page.
            m_pageBreakNext = true;
        } else if (w == "emdash") {
            Char(QChar(0x2014));
        } else if (w == "endash") {
            Char(QChar(0x2013));
        } else if (w == "bullet") {
            Char(QChar(0x2022));
        } else if (w == "lquote") {
            Char(QChar(0x2018));
        } else if (w == "rquote") {
            Char(QChar(0x2019));
        } else if (w == "ldblquote") {
            Char(QChar(0x201C));
        } else if (w == "rdblquote") {
            Char(QChar(0x201D));
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            Char(QLatin1Char(' '));
        }
        // Document.
        else if (w == "deff") {
            m_defaultFont = p;
        } else if (w == "ansicpg") {
            m_codePage = p;
        }
        // Fonts and colours.
        else if (w == "f") {
            if (g.dest == TDest::FontTable) {
                m_fontId = p;
                m_fontName.clear();
            } else {
                ch.font = p;
            }
        } else if (w == "red" && g.dest == TDest::ColourTable) {
            m_red = std::clamp(p, 0, 255);
        } else if (w == "green" && g.dest == TDest::ColourTable) {
            m_green = std::clamp(p, 0, 255);
        } else if (w == "blue" && g.dest == TDest::ColourTable) {
            m_blue = std::clamp(p, 0, 255);
        }
        // Styles.
        else if (w == "s" || w == "cs") {
            if (g.dest == TDest::StyleEntry) {
                // Character styles are numbered from 100000 up, so that \cs1 and \s1 do not
                // overwrite each other in the one map. The clamp keeps the two ranges apart.
                m_styleId = (w == "cs" ? 100000 : 0) + std::clamp(p, 0, 99999);
            } else if (g.dest == TDest::Text) {
                const auto it = m_styles.find((w == "cs" ? 100000 : 0) + std::clamp(p, 0, 99999));
                if (it != m_styles.end()) {
                    // A style replaces the whole character state, but the link belongs to the
                    // field around the text and is put back. An \s style also replaces the
                    // paragraph state, where inTable is kept because it tells where the text
                    // stands, not how it looks.
                    const TCharState keepLink = ch;
                    ch = it->second.first;
                    ch.link = keepLink.link;
                    if (w == "s") {
                        const bool inTable = para.inTable;
                        para = it->second.second;
                        para.inTable = inTable;
                    }
                }
            }
        }
        // Character formatting.
        else if (w == "plain") {
            const QString link = ch.link;
            ch = TCharState();
            ch.font = m_defaultFont;
            ch.link = link;
        } else if (w == "b") {
            ch.bold = v != 0;
        } else if (w == "i") {
            ch.italic = v != 0;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth" || w == "uldash") {
            ch.underline = v != 0;
        } else if (w == "ulnone") {
            ch.underline = false;
        } else if (w == "strike" || w == "striked") {
            ch.strike = v != 0;
        } else if (w == "v") {
            ch.hidden = v != 0;
        } else if (w == "fs") {
            ch.halfPoints = std::clamp(hasParam ? p : 24, 2, 2000);
        } else if (w == "cf") {
            ch.foreground = std::max(p, 0);
        } else if (w == "cb" || w == "highlight" || w == "chcbpat") {
            ch.background = std::max(p, 0);
        } else if (w == "super") {
            ch.vertical = 1;
        } else if (w == "sub") {
            ch.vertical = 2;
        } else if (w == "nosupersub") {
            ch.vertical = 0;
        }
        // Paragraph formatting.
        else if (w == "pard") {
            para = TParaState();
        } else if (w == "ql") {
            para.align = 0;
        } else if (w == "qc") {
            para.align = 1;
        } else if (w == "qr") {
            para.align = 2;
        } else if (w == "qj") {
            para.align = 3;
        } else if (w == "li") {
            para.left = p;
        } else if (w == "ri") {
            para.right = p;
        } else if (w == "fi") {
            para.first = p;
        } else if (w == "sb") {
            para.before = p;
        } else if (w == "sa") {
            para.after = p;
        } else if (w == "pagebb") {
            para.pageBreakBefore = v != 0;
        } else if (w == "intbl") {
            para.inTable = true;
        }
        // Tables.
        else if (w == "trowd") {
            // Starts a new row definition. The words that follow describe a cell until its \cellx
            // closes it, so cell properties stand before the edge they belong to.
            m_rowDefs = TRowDefs();
            m_cellDef = TCellDef();
            m_borderContext = false;
        } else if (w == "trleft") {
            m_rowDefs.left = p;
        } else if (w == "trgaph") {
            m_rowDefs.gap = std::max(p, 0);
        } else if (w == "trqc") {
            m_rowDefs.align = 1;
        } else if (w == "trqr") {
            m_rowDefs.align = 2;
        } else if (w == "trql") {
            m_rowDefs.align = 0;
        } else if (w == "clmrg") {
            m_cellDef.hMerge = true;
        } else if (w == "clvmrg") {
            m_cellDef.vMerge = true;
        } else if (w == "clcbpat") {
            m_cellDef.background = std::max(p, 0);
        } else if (w == "clvertalt") {
            m_cellDef.valign = 0;
        } else if (w == "clvertalc") {
            m_cellDef.valign = 1;
        } else if (w == "clvertalb") {
            m_cellDef.valign = 2;
        } else if (w.startsWith("clbrdr") || w.startsWith("trbrdr")) {
            m_borderContext = true;
        } else if (w == "brdrnone" || w == "brdrnil") {
            m_borderContext = false;
        } else if (w.startsWith("brdr") && w != "brdrw" && w != "brdrcf" && w != "brdrsp") {
            // The same \brdr words serve paragraphs as well, so a border style counts only after a
            // cell's or row's border word. One such style anywhere gives the whole row borders.
            if (m_borderContext)
                m_rowDefs.borders = true;
        } else if (w == "cellx") {
            if (m_rowDefs.defs.size() < size_t(TRichLimits::MaxTableColumns)) {
                m_cellDef.right = p;
                m_rowDefs.defs.push_back(m_cellDef);
            }
            m_cellDef = TCellDef();
            m_borderContext = false;
        } else if (w == "cell") {
            EndCell();
        } else if (w == "row") {
            EndRow();
        } else if (w == "nestcell" || w == "nestrow") {
            // With \intbl in force the paragraph goes to m_cell; the outer cell itself stays open
            // until its own \cell.
            EndParagraph(false); // a nested table's text stays in its outer cell
        }
        // Everything else is not shown.
    }

    // Notes the format and the measures of the picture. The goal sizes are in twips and the scales
    // in percent. A picture whose format is never named keeps the kind None and is dropped by
    // EndPicture.
    void PictureWord(const QByteArray& w, bool hasParam, int p)
    {
        TPicture& pic = m_picture;
        if (w == "pngblip")
            pic.kind = TPicture::Png;
        else if (w == "jpegblip")
            pic.kind = TPicture::Jpeg;
        else if (w == "dibitmap")
            pic.kind = TPicture::Dib;
        else if (w == "wmetafile" || w == "emfblip" || w == "macpict" || w == "wbitmap" || w == "pmmetafile")
            pic.kind = TPicture::Other;
        else if (w == "picw")
            pic.width = p;
        else if (w == "pich")
            pic.height = p;
        else if (w == "picwgoal")
            pic.goalWidth = p;
        else if (w == "pichgoal")
            pic.goalHeight = p;
        else if (w == "picscalex")
            pic.scaleX = hasParam ? std::clamp(p, 1, 1000) : 100;
        else if (w == "picscaley")
            pic.scaleY = hasParam ? std::clamp(p, 1, 1000) : 100;
    }

    // Takes the raw bytes of a \bin block; hex digits come through Byte instead. Both ways keep
    // the data within MaxImageBytes, and a picture that goes over is marked Other and so dropped.
    void AddPictureBytes(const QByteArray& bytes)
    {
        if (m_picture.data.size() + bytes.size() > TRichLimits::MaxImageBytes)
            m_picture.kind = TPicture::Other; // too large: dropped
        else
            m_picture.data += bytes;
    }

    // Turns the collected picture into an image fragment of the current paragraph. It is decoded
    // to make sure that it can be shown and for its pixel size, but the tree keeps the encoded
    // bytes under a running name such as image1, which the fragment refers to.
    void EndPicture(const TGroup& g)
    {
        TPicture& pic = m_picture;
        QByteArray bytes;
        switch (pic.kind) {
        case TPicture::Png:
        case TPicture::Jpeg: bytes = pic.data; break;
        case TPicture::Dib: bytes = BitmapFile(pic.data); break;
        default: break;
        }
        if (bytes.isEmpty() || int(m_images.size()) >= TRichLimits::MaxImages)
            return;
        const QImage image = DecodeRichImage(bytes);
        if (image.isNull())
            return;
        const QString name = QStringLiteral("image%1").arg(m_images.size() + 1);
        m_images.emplace_back(name, bytes);
        QTextImageFormat f;
        f.setName(name);
        // The goal size wins over the pixel size, and the scale is applied to either. A goal width
        // of 1440 twips at 50 percent gives 96 * 0.5 = 48 pixels.
        double w = pic.goalWidth > 0 ? pic.goalWidth / double(kTwipsPerPixel) : image.width();
        double h = pic.goalHeight > 0 ? pic.goalHeight / double(kTwipsPerPixel) : image.height();
        w = std::clamp(w * pic.scaleX / 100.0, 1.0, 20000.0);
        h = std::clamp(h * pic.scaleY / 100.0, 1.0, 20000.0);
        f.setWidth(w);
        f.setHeight(h);
        // The text before the picture must become a fragment first, or it would end up behind it.
        FlushRun();
        TRichFragment frag;
        frag.kind = TRichFragment::Image;
        frag.format = f;
        m_para.fragments.push_back(std::move(frag));
        m_paraHasContent = true;
        (void)g;
    }

    // A device-independent bitmap as stored in RTF lacks the file header of a BMP file.
    static QByteArray BitmapFile(const QByteArray& dib)
    {
        if (dib.size() < 40)
            return QByteArray();
        auto u32 = [&](int at) {
            return quint32(quint8(dib[at])) | quint32(quint8(dib[at + 1])) << 8 | quint32(quint8(dib[at + 2])) << 16
                | quint32(quint8(dib[at + 3])) << 24;
        };
        const quint32 headerSize = u32(0);
        if (headerSize < 40 || headerSize > quint32(dib.size()))
            return QByteArray();
        const int bits = quint8(dib[14]) | quint8(dib[15]) << 8;
        const quint32 used = u32(32);
        // A colour count of 0 means the full palette for images of up to 8 bits and none above
        // that. With 8 bits and a 40-byte header the pixels start at 14 + 40 + 256 * 4 = 1078,
        // with 24 bits at 54.
        quint32 palette = used ? used : (bits <= 8 ? (1u << bits) : 0);
        if (palette > 256)
            return QByteArray();
        quint32 offset = 14 + headerSize + palette * 4;
        // With a 40-byte header the three colour masks follow it as separate data; longer headers
        // hold them inside.
        if (u32(16) == 3 && headerSize == 40)
            offset += 12; // bit-field masks
        QByteArray file("BM");
        auto put32 = [&](quint32 v) {
            for (int k = 0; k < 4; ++k)
                file.append(char((v >> (8 * k)) & 0xFF));
        };
        put32(quint32(14 + dib.size()));
        put32(0);
        put32(offset);
        file.append(dib);
        return file;
    }

    // Takes the address out of a field's instruction and gives an empty string for fields that are
    // no hyperlinks. The first address found counts. A place given with \l is used only when there
    // is no address: HYPERLINK \l "top" becomes #top. Quotes that are not closed run to the end.
    static QString HyperlinkTarget(const QString& instruction)
    {
        const QString s = instruction.trimmed();
        if (!s.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
            return QString();
        QString rest = s.mid(9).trimmed();
        QString anchor, target;
        // Every pass takes at least one character off rest, which is kept trimmed, so the loop
        // ends on malformed instructions too.
        while (!rest.isEmpty()) {
            QString token;
            if (rest.startsWith(QLatin1Char('"'))) {
                const qsizetype end = rest.indexOf(QLatin1Char('"'), 1);
                token = rest.mid(1, end < 0 ? -1 : end - 1);
                rest = end < 0 ? QString() : rest.mid(end + 1).trimmed();
                if (target.isEmpty())
                    target = token;
                continue;
            }
            const qsizetype space = rest.indexOf(QLatin1Char(' '));
            token = space < 0 ? rest : rest.left(space);
            rest = space < 0 ? QString() : rest.mid(space + 1).trimmed();
            if (token == QLatin1String("\\l")) {
                // The next quoted text is a place in the document.
                if (rest.startsWith(QLatin1Char('"'))) {
                    const qsizetype end = rest.indexOf(QLatin1Char('"'), 1);
                    anchor = rest.mid(1, end < 0 ? -1 : end - 1);
                    rest = end < 0 ? QString() : rest.mid(end + 1).trimmed();
                }
            } else if (token.startsWith(QLatin1Char('\\'))) {
                // The quoted text after another switch, such as the tip after \o, is passed over;
                // otherwise it could be taken for the address.
                if (rest.startsWith(QLatin1Char('"'))) { // a switch's argument
                    const qsizetype end = rest.indexOf(QLatin1Char('"'), 1);
                    rest = end < 0 ? QString() : rest.mid(end + 1).trimmed();
                }
            } else if (target.isEmpty()) {
                target = token;
            }
        }
        if (target.isEmpty() && !anchor.isEmpty())
            return QLatin1Char('#') + anchor;
        return target.left(2048);
    }

    // Text --------------------------------------------------------------------

    void Byte(quint8 b, bool escaped = false)
    {
        TGroup& g = Top();
        if (g.dest == TDest::Picture) {
            if (escaped)
                return;
            const int h = HexValue(char(b));
            if (h < 0)
                return;
            if (m_picture.hexHigh < 0) {
                m_picture.hexHigh = h;
            } else {
                if (m_picture.data.size() >= TRichLimits::MaxImageBytes)
                    m_picture.kind = TPicture::Other;
                else
                    m_picture.data.append(char(m_picture.hexHigh * 16 + h));
                m_picture.hexHigh = -1;
            }
            return;
        }
        if (b == ';' && !escaped) {
            if (g.dest == TDest::FontTable) {
                if (int(m_fonts.size()) < kMaxFonts)
                    m_fonts[m_fontId] = m_fontName.trimmed().left(64);
                m_fontName.clear();
                return;
            }
            if (g.dest == TDest::ColourTable) {
                // An entry without any component becomes an invalid colour, meaning automatic. In
                // \colortbl;\red255\green0\blue0; the first semicolon makes that entry 0 and the
                // second makes red entry 1, which \cf1 then picks. Leaving out the empty entry
                // would shift all the others.
                if (int(m_colours.size()) < kMaxColours)
                    m_colours.push_back(m_red < 0 && m_green < 0 && m_blue < 0
                            ? QColor()
                            : QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
                m_red = m_green = m_blue = -1;
                return;
            }
            if (g.dest == TDest::StyleEntry)
                return;
        }
        const QChar c = b < 0x80 ? QChar(b) : FromWin1252(reinterpret_cast<const char*>(&b), 1).at(0);
        Char(c);
    }

    // Sends a character to whatever the group collects. For text it is added to the current run
    // while the formatting stays equal; otherwise the run is flushed first. Words that change the
    // formatting without text after them therefore make no empty fragments.
    void Char(QChar c)
    {
        if (m_skipCount > 0) {
            --m_skipCount; // the stand-in of a \u character
            return;
        }
        TGroup& g = Top();
        switch (g.dest) {
        case TDest::FontTable:
            if (m_fontName.size() < 256)
                m_fontName.append(c);
            return;
        case TDest::StyleEntry:
            if (m_styleName.size() < 256)
                m_styleName.append(c);
            return;
        case TDest::FieldInstruction:
            if (g.fieldIndex >= 0 && m_fields[size_t(g.fieldIndex)].instruction.size() < 4096)
                m_fields[size_t(g.fieldIndex)].instruction.append(c);
            return;
        case TDest::Text:
            break;
        default:
            return;
        }
        if (g.ch.hidden)
            return;
        const char16_t u = c.unicode();
        // QTextDocument uses these itself: 0x2029 separates blocks, 0xFDD0 and 0xFDD1 bound
        // frames, and 0xFFFC stands for an embedded object. As text they would be taken for
        // structure. Control characters other than the tab are dropped with them.
        if ((u < 0x20 && u != '\t') || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC)
            return;
        if (!(g.ch == m_runState))
            FlushRun();
        m_runState = g.ch;
        m_run.append(c);
        m_paraHasContent = true;
    }

    // Turns the numbers of a state into a real format with the font and colour tables as they are
    // now. A font that is not in the table leaves the family unset.
    QTextCharFormat CharFormat(const TCharState& s) const
    {
        QTextCharFormat f;
        const int font = s.font >= 0 ? s.font : m_defaultFont;
        const auto it = m_fonts.find(font);
        if (it != m_fonts.end() && !it->second.isEmpty())
            f.setFontFamilies({it->second});
        f.setFontPointSize(s.halfPoints / 2.0);
        if (s.bold)
            f.setFontWeight(QFont::Bold);
        if (s.italic)
            f.setFontItalic(true);
        if (s.underline)
            f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        if (s.strike)
            f.setFontStrikeOut(true);
        // Index 0, an index beyond the table and an automatic entry all leave the colour unset, so
        // the default colour applies.
        if (s.foreground > 0 && s.foreground < int(m_colours.size()) && m_colours[size_t(s.foreground)].isValid())
            f.setForeground(m_colours[size_t(s.foreground)]);
        if (s.background > 0 && s.background < int(m_colours.size()) && m_colours[size_t(s.background)].isValid())
            f.setBackground(m_colours[size_t(s.background)]);
        if (s.vertical == 1)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (s.vertical == 2)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        if (!s.link.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(s.link);
        }
        return f;
    }

    // Moves the run into the current paragraph as a fragment. It is formatted with m_runState, the
    // state its characters were read in, because the group's state may have changed since.
    void FlushRun()
    {
        if (m_run.isEmpty())
            return;
        TRichFragment frag;
        frag.kind = TRichFragment::Text;
        frag.text = m_run;
        frag.format = CharFormat(m_runState);
        m_para.fragments.push_back(std::move(frag));
        m_run.clear();
    }

    // Makes the paragraph's format, with twips turned into pixels. It also uses up the pending
    // page break, so it must be called just once for each paragraph.
    QTextBlockFormat BlockFormat(const TParaState& p)
    {
        QTextBlockFormat b;
        switch (p.align) {
        case 1: b.setAlignment(Qt::AlignHCenter); break;
        case 2: b.setAlignment(Qt::AlignRight); break;
        case 3: b.setAlignment(Qt::AlignJustify); break;
        default: break;
        }
        auto px = [](int twips, double lo) { return std::clamp(twips / double(kTwipsPerPixel), lo, 10000.0); };
        if (p.left)
            b.setLeftMargin(px(p.left, 0));
        if (p.right)
            b.setRightMargin(px(p.right, 0));
        // Only the first-line indent may be negative, which makes a hanging indent: \li360\fi-360
        // gives a margin of 24 pixels and an indent of -24.
        if (p.first)
            b.setTextIndent(px(p.first, -10000));
        if (p.before)
            b.setTopMargin(px(p.before, 0));
        if (p.after)
            b.setBottomMargin(px(p.after, 0));
        if (p.pageBreakBefore || m_pageBreakNext)
            b.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        m_pageBreakNext = false;
        return b;
    }

    // The paragraph ends (at \par, a cell's end or the end of the text).
    void EndParagraph(bool atEnd)
    {
        FlushRun();
        // At the end of the input an empty paragraph is not added; otherwise a text closing with
        // \par would gain a blank one. An empty paragraph ended by \par itself is kept.
        if (atEnd && !m_paraHasContent && m_para.fragments.empty())
            return;
        ++m_paragraphs;
        const TParaState& p = Top().para;
        m_para.blockFormat = BlockFormat(p);
        m_para.blockCharFormat = CharFormat(Top().ch);
        // The format of the paragraph itself must not be a link, even when the paragraph ends
        // inside a field's result.
        m_para.blockCharFormat.clearProperty(QTextFormat::IsAnchor);
        m_para.blockCharFormat.clearProperty(QTextFormat::AnchorHref);
        if (p.inTable && !atEnd) {
            m_rowOpen = true;
            m_cell.AddBlock() = std::move(m_para);
        } else {
            if (!atEnd || !m_rowOpen) {
                // A paragraph outside the table ends it. The waiting rows must go into the root
                // before the paragraph to keep the order of the document.
                FlushTable();
                m_root.AddBlock() = std::move(m_para);
            } else {
                // The input ended within a row, so its last text still belongs to the open cell,
                // which Run then closes through EndRow.
                m_cell.AddBlock() = std::move(m_para);
            }
        }
        // The paragraph was moved from, so a fresh one must take its place before more text comes.
        m_para = TRichBlock();
        m_paraHasContent = false;
    }

    // Closes the cell together with its last paragraph, which ends at \cell without a \par. An
    // empty cell thus still gets one paragraph. Cells beyond the column limit are dropped, but
    // m_cell starts anew all the same.
    void EndCell()
    {
        FlushRun();
        m_para.blockFormat = BlockFormat(Top().para);
        m_para.blockCharFormat = CharFormat(Top().ch);
        m_cell.AddBlock() = std::move(m_para);
        m_para = TRichBlock();
        m_paraHasContent = false;
        m_rowOpen = true;
        if (m_row.cells.size() < size_t(TRichLimits::MaxTableColumns))
            m_row.cells.push_back(std::move(m_cell));
        m_cell = TRichFrame();
    }

    // Moves the row's cells with a copy of its definition to the waiting rows. Text after the last
    // \cell becomes one more cell. A row with neither cells nor definitions is ignored.
    void EndRow()
    {
        FlushRun();
        if (m_paraHasContent || !m_para.fragments.empty() || !m_cell.items.empty())
            EndCell();
        m_para = TRichBlock();
        m_paraHasContent = false;
        TRowData row;
        static_cast<TRowDefs&>(row) = m_rowDefs;
        row.cells = std::move(m_row.cells);
        m_row = TRowData();
        m_cell = TRichFrame();
        m_rowOpen = false;
        if (row.cells.empty() && row.defs.empty())
            return;
        // A row that would pass a limit is dropped whole. The row limit holds for each table, but
        // m_tableCells is not reset by FlushTable, so the cell limit holds for all tables of the
        // document together.
        if (int(m_tableRows.size()) < TRichLimits::MaxTableRows && m_tableCells + qint64(row.cells.size()) + qint64(row.defs.size()) < TRichLimits::MaxTableCells) {
            m_tableCells += qint64(std::max(row.cells.size(), row.defs.size()));
            m_tableRows.push_back(std::move(row));
        }
    }

    // A cell at its place in the final table, with its spans. The merges widen it while the rows
    // are being laid out.
    struct TPlaced {
        int row, col, rowSpan, colSpan;
        TRichFrame content;
        TCellDef def;
        bool hasDef;
    };

    // Lays the waiting rows out as one table. RTF rows each have their own cell edges, while the
    // table needs common columns, so a column is made between every two neighbouring edges and
    // wider cells span several. Rows with edges 1000, 3000 and 2000, 3000 give three columns; the
    // second cell of the first row spans the last two, the first cell of the second row the first
    // two.
    void FlushTable()
    {
        if (m_tableRows.empty())
            return;
        std::vector<TRowData> rows = std::move(m_tableRows);
        m_tableRows.clear();

        // Columns at every cell edge of every row, when that stays within the limit.
        std::vector<int> edges;
        for (const TRowData& r : rows)
            for (const TCellDef& d : r.defs)
                edges.push_back(d.right);
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        bool grid = !edges.empty() && int(edges.size()) <= TRichLimits::MaxTableColumns;
        // The edges are of use only when every cell has one. If one row lacks them, the whole
        // table falls back to cell k in column k, without fixed widths.
        for (const TRowData& r : rows)
            if (r.defs.empty() || r.defs.size() < r.cells.size())
                grid = false;
        int columns = 0;
        if (grid) {
            columns = int(edges.size());
        } else {
            for (const TRowData& r : rows)
                columns = std::max(columns, int(std::max(r.cells.size(), r.defs.size())));
        }
        columns = std::clamp(columns, 1, TRichLimits::MaxTableColumns);
        const int rowCount = int(rows.size());

        std::vector<TPlaced> placed;
        // Says for each grid position which entry of placed covers it, or -1 for none. Entries
        // must therefore keep their index until all rows are done.
        std::vector<int> owner(size_t(rowCount) * size_t(columns), -1);
        auto at = [&](int r, int c) -> int& { return owner[size_t(r) * size_t(columns) + size_t(c)]; };
        for (int r = 0; r < rowCount; ++r) {
            TRowData& row = rows[size_t(r)];
            const size_t n = std::max(row.cells.size(), row.defs.size());
            int prevEdgeIndex = -1;
            for (size_t k = 0; k < n; ++k) {
                const bool hasDef = k < row.defs.size();
                const TCellDef def = hasDef ? row.defs[k] : TCellDef();
                int start, end;
                if (grid) {
                    start = prevEdgeIndex + 1;
                    // A cell reaches from the column after its left neighbour to the column that
                    // ends at its own edge. An edge not beyond the neighbour's would give an empty
                    // range, so such a cell takes one column.
                    end = int(std::lower_bound(edges.begin(), edges.end(), def.right) - edges.begin());
                    if (end < start)
                        end = start;
                    prevEdgeIndex = end;
                } else {
                    start = end = int(k);
                }
                if (start >= columns)
                    break;
                end = std::min(end, columns - 1);
                // Taken out before the merge tests: a cell that is merged into another brings no
                // content along, and that of the cell it joins stays.
                TRichFrame content = k < row.cells.size() ? std::move(row.cells[k]) : TRichFrame();
                // Merged into the cell before it or the cell above.
                if (def.hMerge && !placed.empty() && placed.back().row == r
                    && placed.back().col + placed.back().colSpan == start && placed.back().rowSpan == 1) {
                    TPlaced& left = placed.back();
                    bool free = true;
                    for (int c = start; c <= end; ++c)
                        free = free && at(r, c) == -1;
                    if (free) {
                        for (int c = start; c <= end; ++c)
                            at(r, c) = int(placed.size()) - 1;
                        left.colSpan = end - left.col + 1;
                        continue;
                    }
                }
                if (def.vMerge && r > 0) {
                    const int above = at(r - 1, start);
                    if (above >= 0) {
                        TPlaced& up = placed[size_t(above)];
                        // A merge downwards needs the same columns and a cell that ends in the row
                        // just above, so that the span stays a rectangle. A cell from row 0 has
                        // span 1 when row 1 comes, as 0 + 1 = 1, and 2 when row 2 comes. Otherwise
                        // the cell stands by itself.
                        bool fits = up.col == start && up.col + up.colSpan - 1 == end && up.row + up.rowSpan == r;
                        for (int c = start; c <= end && fits; ++c)
                            fits = at(r, c) == -1;
                        if (fits) {
                            for (int c = start; c <= end; ++c)
                                at(r, c) = above;
                            ++up.rowSpan;
                            continue;
                        }
                    }
                }
                bool free = true;
                for (int c = start; c <= end; ++c)
                    free = free && at(r, c) == -1;
                if (!free)
                    continue;
                for (int c = start; c <= end; ++c)
                    at(r, c) = int(placed.size());
                placed.push_back({r, start, 1, end - start + 1, std::move(content), def, hasDef});
            }
            // A row that ends before the others is filled out.
            for (int c = 0; c < columns; ++c)
                if (at(r, c) == -1) {
                    // An empty cell of its own for each gap, so that every position of the grid
                    // has an owner.
                    at(r, c) = int(placed.size());
                    placed.push_back({r, c, 1, 1, TRichFrame(), TCellDef(), false});
                }
        }

        // RTF formats each row, but the table has one format: borders, padding, alignment and left
        // edge come from the first row.
        const TRowData& first = rows.front();
        TRichTable& table = m_root.AddTable();
        table.rows = rowCount;
        table.columns = columns;
        QTextTableFormat tf;
        tf.setBorder(first.borders ? 1 : 0);
        tf.setBorderBrush(QBrush(Qt::black));
        tf.setBorderCollapse(true);
        tf.setCellSpacing(0);
        // The gap becomes the padding on each side of the text, at least one pixel: 108 twips give
        // 7.2.
        tf.setCellPadding(std::clamp(first.gap / double(kTwipsPerPixel), 1.0, 50.0));
        if (first.align == 1)
            tf.setAlignment(Qt::AlignHCenter);
        else if (first.align == 2)
            tf.setAlignment(Qt::AlignRight);
        if (grid) {
            QList<QTextLength> widths;
            int previous = first.left;
            for (int e : edges) {
                // The edges are positions, so a width is the distance to the one before, starting
                // at the row's left edge. From -108 to 4680 is 4788 twips, or 319.2 pixels.
                widths << QTextLength(QTextLength::FixedLength, std::clamp((e - previous) / double(kTwipsPerPixel), 4.0, 5000.0));
                previous = e;
            }
            tf.setColumnWidthConstraints(widths);
        }
        table.format = tf;
        // The order of placed may change now because owner is no longer used. The cells come out
        // by row and then by column.
        std::sort(placed.begin(), placed.end(),
            [](const TPlaced& a, const TPlaced& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
        for (TPlaced& p : placed) {
            // Column before row and width before height; cells without a span are not listed.
            if (p.rowSpan > 1 || p.colSpan > 1)
                table.merges.emplace_back(p.col, p.row, p.colSpan, p.rowSpan);
            TRichCell cell;
            cell.row = p.row;
            cell.column = p.col;
            if (p.def.background > 0 && p.def.background < int(m_colours.size())
                && m_colours[size_t(p.def.background)].isValid())
                cell.format.setBackground(m_colours[size_t(p.def.background)]);
            if (p.def.valign == 1)
                cell.format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            else if (p.def.valign == 2)
                cell.format.setVerticalAlignment(QTextCharFormat::AlignBottom);
            cell.content = std::move(p.content);
            cell.content.Normalise();
            table.cells.push_back(std::move(cell));
        }
    }

    const QByteArray& m_in;
    std::vector<TGroup> m_groups;
    int m_deepSkip = 0;
    bool m_starPending = false;
    int m_skipCount = 0;
    int m_codePage = 1252;
    int m_defaultFont = 0;

    std::map<int, QString> m_fonts;
    int m_fontId = 0;
    QString m_fontName;
    std::vector<QColor> m_colours;
    int m_red = -1, m_green = -1, m_blue = -1;
    std::map<int, std::pair<TCharState, TParaState>> m_styles;
    int m_styleId = 0;
    QString m_styleName;
    std::vector<TField> m_fields;
    TPicture m_picture;

    TRichFrame m_root;
    TRichBlock m_para;
    bool m_paraHasContent = false;
    bool m_pageBreakNext = false;
    QString m_run;
    TCharState m_runState;

    TRowDefs m_rowDefs; // the cell definitions of the row being read
    TCellDef m_cellDef;
    // True after a cell's or row's border word, until \cellx, a new row or a word for no border.
    bool m_borderContext = false;
    TRowData m_row;     // its cells' contents
    TRichFrame m_cell;  // the cell being read
    // True from the first content of a row until EndRow. It tells the end of the input whether a
    // row still has to be closed.
    bool m_rowOpen = false;
    std::vector<TRowData> m_tableRows;
    qint64 m_tableCells = 0;
    std::vector<std::pair<QString, QByteArray>> m_images;
};
} // namespace

// Allows up to 64 blanks and line ends before the opening brace and asks for no version number
// after the word. Empty or shorter input gives false, as mid then returns fewer bytes.
bool LooksLikeRtf(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && i < 64 && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

// Tests the form and the size before any parsing. The tree is emptied first, so a caller never
// finds old content in it after a failure.
TRichLoadResult ReadRtf(const QByteArray& bytes, TRichTree& tree)
{
    tree = TRichTree();
    if (!LooksLikeRtf(bytes))
        return TRichLoadResult::NotThisForm;
    if (bytes.size() > TRichLimits::MaxDocumentBytes)
        return TRichLoadResult::Damaged;
    TRtfParser parser(bytes);
    if (parser.Run(tree))
        return TRichLoadResult::Ok;
    tree = TRichTree();
    return parser.TooManyParagraphs() ? TRichLoadResult::TooLarge : TRichLoadResult::Damaged;
}

bool ParseRtf(const QByteArray& bytes, TRichTree& tree)
{
    return ReadRtf(bytes, tree) == TRichLoadResult::Ok;
}

// The document is touched only after the whole text has been read, so on false it still holds what
// it held before.
bool LoadRtfDocument(TRichDocument& doc, const QByteArray& bytes, const TRichLoadHooks* hooks)
{
    TRichTree tree;
    if (!ParseRtf(bytes, tree))
        return false;
    BuildRichDocument(doc, tree, hooks);
    return true;
}
