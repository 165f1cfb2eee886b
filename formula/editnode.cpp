/*
 * Builds, copies, stores and reads back the tree in which a formula is edited, and turns such a
 * tree into one line of formula text. A node owns its children through unique pointers, while its
 * links to parent, owner and cursor child own nothing. The text is made in two passes: a walk
 * writes the piece of each node and can record which node a character came from, then the
 * logarithm markers are rewritten in place. The last part makes new trees, either a copy with the
 * x and y names replaced by indexed symbols or a coefficient as a reduced fraction.
 */
#include "formula/editnode.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "formula/stream.h"

teditnode::teditnode(quint8 kind, const QString& text) : Text(text), Kind(kind) {}

teditnode::~teditnode() { DeleteChildren(); }

// The owner is taken from the parent at this moment and does not follow later moves. Without a
// parent, or with addToParent false, the caller owns the returned node and must delete it or put
// it in a unique pointer; its Parent may then be a node that does not list it as a child.
teditnode* teditnode::CreateNode(quint8 kind, const QString& text, teditnode* parent, bool addToParent)
{
    auto node = std::make_unique<teditnode>(kind, text);
    node->Parent = parent;
    node->Owner = parent ? parent->Owner : nullptr;
    if (parent && addToParent)
        return parent->Add(std::move(node));
    return node.release();
}

namespace {
// A node of the source's kind with its own texts, values and size, but no children yet.
std::unique_ptr<teditnode> NodeWithoutChildren(const teditnode& source)
{
    // Parent, Owner and the cursor fields are not carried over. The copy gets its parent when it
    // is added somewhere, and its owner from SetTreeOwner.
    auto copy = std::make_unique<teditnode>(source.Kind, source.Text);
    copy->XValue = source.XValue;
    copy->YValue = source.YValue;
    copy->XText = source.XText;
    copy->YText = source.YText;
    copy->Height = source.Height;
    copy->Width = source.Width;
    return copy;
}
} // namespace

std::unique_ptr<teditnode> teditnode::CreateCopy(const teditnode& source)
{
    auto copy = NodeWithoutChildren(source);
    for (const auto& child : source.children_)
        copy->Add(CreateCopy(*child));
    return copy;
}

// Compares addresses among the direct children only, so a node deeper in the tree gives -1.
int teditnode::IndexOf(const teditnode* child) const
{
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child)
            return static_cast<int>(i);
    return -1;
}

// Sets Parent but leaves Owner alone, so a subtree built elsewhere still needs SetTreeOwner. The
// returned pointer stays valid when children_ grows, because the vector moves the unique pointers
// and not the nodes.
teditnode* teditnode::Add(std::unique_ptr<teditnode> child)
{
    child->Parent = this;
    children_.push_back(std::move(child));
    return children_.back().get();
}

// An index outside the range is moved to the nearest end: with three children, -2 inserts at the
// front and 9 appends.
teditnode* teditnode::Insert(int index, std::unique_ptr<teditnode> child)
{
    if (index < 0)
        index = 0;
    if (index > Count())
        index = Count();
    child->Parent = this;
    auto it = children_.insert(children_.begin() + index, std::move(child));
    return it->get();
}

// The caller becomes the owner of the child. Unlike in Insert, the index is not clamped and must
// lie between 0 and Count() - 1.
std::unique_ptr<teditnode> teditnode::Take(int index)
{
    std::unique_ptr<teditnode> child = std::move(children_[static_cast<size_t>(index)]);
    children_.erase(children_.begin() + index);
    child->Parent = nullptr;
    // The caller may destroy the child, so the cursor link must not keep pointing to it.
    if (CursorChild == child.get())
        CursorChild = nullptr;
    return child;
}

void teditnode::DeleteChildren()
{
    // Children go from last to first, and the destructor of each one clears its own subtree in the
    // same way.
    while (!children_.empty())
        children_.pop_back();
    CursorChild = nullptr;
}

// Appends the children of other, in their order, after those already here. The node other stays
// alive but empty, and Owner is not changed in the moved nodes.
void teditnode::AdoptChildrenOf(teditnode& other)
{
    for (auto& child : other.children_) {
        child->Parent = this;
        children_.push_back(std::move(child));
    }
    // The loop left null pointers behind; they must go, since other code follows the children
    // without testing for null.
    other.children_.clear();
    other.CursorChild = nullptr;
}

// ---------------------------------------------------------------------------
// The record

namespace {

// A number as the text of a table point: any form that reads back as the number.
QString PointText(Extended value)
{
    // A value of NoValue or above stands for a missing number and gives an empty text.
    return value >= NoValue ? QString() : ExactFloatText(value);
}

// Smallest record of a node: its kind byte and child count.
constexpr qint64 MinNodeRecordBytes = 5;

std::unique_ptr<teditnode> ReadNode(TStreamReader& stream, int version, int depth)
{
    // The recursion is as deep as the stored tree, so this limit keeps a damaged record from
    // exhausting the stack. When an error is thrown, the unique pointers free the part already
    // read.
    if (depth > MaxEditTreeDepth)
        throw StreamError("edit tree: nested too deeply");
    const quint8 kind = stream.readByte();
    if (kind >= EditNodeKindCount)
        throw StreamError("edit tree: unknown node kind");
    auto node = std::make_unique<teditnode>(kind, QString());
    const qint32 count = stream.readInt32();
    // A negative count is taken as no children.
    if (count > 0) {
        // Asks for the smallest size the children can have before reading them: a count of 1000
        // needs at least 5000 bytes, one for the kind and four for the count of each child.
        stream.requireAvailable(count, MinNodeRecordBytes);
        for (qint32 i = 0; i < count; ++i)
            node->Add(ReadNode(stream, version, depth + 1));
    }
    // The data of the node itself follows its children in the record, so it can be read only after
    // the loop above.
    if (kind == enText) {
        node->Text = ReadShortString(stream);
    } else if (kind == enTablePoint) {
        node->XValue = stream.readExtended();
        node->YValue = stream.readExtended();
        // Records before version 15 hold only the two values of a point; the texts are then made
        // from these below.
        if (version >= 15) {
            node->XText = ReadShortString(stream);
            node->YText = ReadShortString(stream);
        }
        if (node->XText.isEmpty())
            node->XText = PointText(node->XValue);
        if (node->YText.isEmpty())
            node->YText = PointText(node->YValue);
    }
    return node;
}

} // namespace

std::unique_ptr<teditnode> teditnode::CreateFromStream(TStreamReader& stream, int version)
{
    return ReadNode(stream, version, 0);
}

// Must write the fields in the order in which ReadNode takes them: kind, count, children, own
// data. The point texts are written unconditionally, so the result has to be read with version 15
// or higher. Sizes and cursor fields are not stored.
void WriteEditTree(const teditnode& node, TStreamWriter& stream)
{
    stream.writeByte(node.Kind);
    stream.writeInt32(node.Count());
    for (int i = 0; i < node.Count(); ++i)
        WriteEditTree(*node.Child(i), stream);
    if (node.Kind == enText) {
        WriteShortString(stream, node.Text);
    } else if (node.Kind == enTablePoint) {
        stream.writeExtended(node.XValue);
        stream.writeExtended(node.YValue);
        WriteShortString(stream, node.XText);
        WriteShortString(stream, node.YText);
    }
}

// Needed after Add, Insert, Take or CreateCopy, none of which sets the owner. It goes through the
// whole subtree, and a null node is accepted.
void SetTreeOwner(teditnode* node, Tformule* owner)
{
    if (!node)
        return;
    node->Owner = owner;
    for (int i = 0; i < node->Count(); ++i)
        SetTreeOwner(node->Child(i), owner);
}

// The text sits in a list even when it is the only node, and the cursor is placed behind its last
// character.
std::unique_ptr<teditnode> MakeTextTree(const QString& text)
{
    auto root = std::make_unique<teditnode>(enList, QStringLiteral("hoofdlijst"));
    teditnode* t = teditnode::CreateNode(enText, text, root.get(), true);
    t->CursorPos = static_cast<int>(text.size());
    t->CursorAtFront = false;
    root->CursorChild = t;
    return root;
}

bool IsTableTree(const teditnode* root)
{
    if (!root)
        return false;
    if (root->Kind == enTable)
        return true;
    // A table may also be the first child of the root; one at a later position does not count.
    return root->Count() > 0 && root->First()->Kind == enTable;
}

// ---------------------------------------------------------------------------
// The one-line formula text

namespace {

// Collects the text and, when origins is given, one node for each UTF-16 unit of it, so that entry
// k names the node that wrote character k. Text must therefore be added through append only.
class TextBuilder {
public:
    explicit TextBuilder(std::vector<const teditnode*>* origins) : origins_(origins) {}

    void append(const QString& s, const teditnode* from)
    {
        text_ += s;
        if (origins_)
            origins_->insert(origins_->end(), static_cast<size_t>(s.size()), from);
    }
    void append(QChar c, const teditnode* from) { append(QString(c), from); }

    // The text built so far, trailing blanks ignored, is empty or ends in a digit.
    bool endsInDigitOrEmpty() const
    {
        // With "2 " the blank is skipped and the 2 is found; with "x " the result is false.
        qsizetype i = text_.size();
        while (i > 0 && text_[i - 1] == QLatin1Char(' '))
            --i;
        return i == 0 || (text_[i - 1] >= QLatin1Char('0') && text_[i - 1] <= QLatin1Char('9'));
    }

    void walk(const teditnode* node);
    void walkChildren(const teditnode* node)
    {
        for (int i = 0; i < node->Count(); ++i)
            walk(node->Child(i));
    }
    // The node's children between an opening and a closing text, both the node's own.
    void enclose(const QString& open, const teditnode* node, const QString& close)
    {
        append(open, node);
        walkChildren(node);
        append(close, node);
    }

    QString text_;
    std::vector<const teditnode*>* origins_;
};

void TextBuilder::walk(const teditnode* node)
{
    switch (node->Kind) {
    case enText:
        append(node->Text, node);
        break;
    case enSquareRoot:
        enclose(QStringLiteral(" _Wortel("), node, QStringLiteral(")"));
        break;
    case enNthRoot:
        // Child 0 is the degree and child 1 the radicand, written in reverse order: degree 3 over
        // x gives "(x)^(1/(3)) ". An incomplete root writes nothing.
        if (node->Count() < 2)
            break;
        append(QStringLiteral("("), node);
        walk(node->Child(1));
        append(QStringLiteral(")^(1/("), node);
        walk(node->Child(0));
        append(QStringLiteral(")) "), node);
        break;
    case enFraction: {
        // After a digit (or at the start) a fraction is the exact quotient, so that
        // "2 1/3" reads as a mixed number; otherwise an ordinary division.
        const teditnode* num = node->Count() > 0 ? node->Child(0) : nullptr;
        const teditnode* den = node->Count() > 1 ? node->Child(1) : nullptr;
        // Settled once, before anything is appended, because the opening text and the numerator
        // change how the text ends and the three pieces must match. After "2" the fraction 1/3
        // becomes " _breuk(1 ; 3) ", after "x" it becomes " ((1 ) / ( 3)) ".
        const bool exact = endsInDigitOrEmpty();
        append(exact ? QStringLiteral(" _breuk(") : QStringLiteral(" (("), node);
        if (num)
            walk(num);
        append(exact ? QStringLiteral(" ; ") : QStringLiteral(" ) / ( "), node);
        if (den)
            walk(den);
        append(exact ? QStringLiteral(") ") : QStringLiteral(")) "), node);
        break;
    }
    case enPower:
        enclose(QStringLiteral("^("), node, QStringLiteral(")"));
        break;
    case enList:
        for (int i = 0; i < node->Count(); ++i) {
            append(QStringLiteral(" "), node);
            walk(node->Child(i));
        }
        append(QStringLiteral(" "), node);
        break;
    case enBrackets:
        enclose(QStringLiteral("("), node, QStringLiteral(")"));
        break;
    case enAbsolute:
        enclose(QStringLiteral(" _Abs("), node, QStringLiteral(")"));
        break;
    // Character 29 here, and 28 in the next case, close the base instead of a bracket, so that
    // RewriteLogBases can tell the end of a base from the ordinary brackets inside it.
    case enLogBaseAfter:
        enclose(QStringLiteral("__n("), node, QString(QChar(29)));
        break;
    case enLogBaseBefore:
        enclose(QStringLiteral("____m("), node, QString(QChar(28)));
        break;
    default: // table, table point, subscript: no text
        break;
    }
}

bool IsLogAt(const QString& s, qsizetype i) // three characters from index i
{
    // Makes every index acceptable, including one at or past the end of the text.
    if (i < 0 || i + 3 > s.size())
        return false;
    if (s.mid(i, 3).compare(QLatin1String("log"), Qt::CaseInsensitive) == 0)
        return true;
    return s[i] == QChar(0xE1) && s[i + 1] == QChar(0xE6) && s[i + 2] == QChar(0xCE);
}

// The base markers become calls of the two-argument logarithm, base first. All
// replacements keep the length, so the origins stay aligned.
void RewriteLogBases(QString& s)
{
    const QChar blank = QLatin1Char(' ');
    // A base after "log": "log __n(b<29> (x)" becomes "_NLOG  (b;  x)".
    for (qsizetype p = s.indexOf(QLatin1String("__n")); p >= 0; p = s.indexOf(QLatin1String("__n"))) {
        // Breaks the marker before anything else, so the next search cannot find it again and the
        // loop ends even when the steps below are skipped.
        s[p] = blank;
        qsizetype e = p - 1;
        while (e >= 0 && s[e] == blank)
            --e;
        if (e < 2) // fewer than three characters before the marker
            continue;
        if (IsLogAt(s, e - 2)) {
            s[p] = s[p + 1] = s[p + 2] = blank;
            // The five characters are the word itself and the two after it, which are blanks or
            // parts of the marker blanked just above, so no formula text is overwritten.
            s.replace(e - 2, 5, QStringLiteral("_NLOG"));
        }
        const qsizetype close = s.indexOf(QChar(29));
        if (close >= 0) {
            s[close] = QLatin1Char(';');
            qsizetype q = close + 1;
            while (q < s.size() && s[q] == blank)
                ++q;
            // The bracket opened after the marker now holds both arguments. The one that opened
            // the argument of the logarithm has to go, and its closing bracket ends the whole
            // call.
            if (q < s.size() && s[q] == QLatin1Char('('))
                s[q] = blank;
        }
    }
    // A base before "log": "____m(b<28> log(x)" becomes "_NLOG(b;     x)".
    for (qsizetype p = s.indexOf(QLatin1String("____m")); p >= 0; p = s.indexOf(QLatin1String("____m"))) {
        // The first underscore stays and becomes the start of "_NLOG"; the marker is gone, which
        // lets the search move on.
        s.replace(p + 1, 4, QStringLiteral("NLOG"));
        const qsizetype close = s.indexOf(QChar(28));
        if (close < 0)
            continue;
        s[close] = QLatin1Char(';');
        qsizetype q = close + 1;
        while (q < s.size() && s[q] == blank)
            ++q;
        if (q < s.size() && s[q] == QLatin1Char('(')) {
            s[q] = blank;
            ++q;
        }
        // The word is now expressed by the call in front of the base, so it is blanked together
        // with its opening bracket, while its closing bracket ends the call.
        if (IsLogAt(s, q)) {
            s[q] = s[q + 1] = s[q + 2] = blank;
            q += 3;
            while (q < s.size() && s[q] == blank)
                ++q;
            if (q < s.size() && s[q] == QLatin1Char('('))
                s[q] = blank;
        }
    }
}

} // namespace

// Gives no text for a null root or a root that is itself a table. A tree that holds only blanks
// gives an empty text instead, which callers must tell apart from nullopt. The origins are cleared
// in either case.
std::optional<QString> GetFormulaText(const teditnode* root, std::vector<const teditnode*>* origins)
{
    if (origins)
        origins->clear();
    if (!root || root->Kind == enTable)
        return std::nullopt;
    TextBuilder b(origins);
    b.walk(root);
    QString s = b.text_;
    qsizetype from = 0, to = s.size();
    while (from < to && s[from] == QLatin1Char(' '))
        ++from;
    while (to > from && s[to - 1] == QLatin1Char(' '))
        --to;
    s = s.mid(from, to - from);
    if (origins) {
        // The tail is cut first, because removing the front would shift the positions that to
        // refers to. For " x " from is 1 and to is 2, which leaves one character and one origin.
        origins->erase(origins->begin() + to, origins->end());
        origins->erase(origins->begin(), origins->begin() + from);
    }
    // Can run after the origins are trimmed only because it never changes the length.
    RewriteLogBases(s);
    return s;
}

std::optional<QString> GetFormulaText(const teditnode* root) { return GetFormulaText(root, nullptr); }

// ---------------------------------------------------------------------------
// Substituting copy

namespace {

// Expects xName and yName in upper case already, as CreateSubstitutedCopy passes them; an empty
// name is never looked for. One node always comes back, so a fraction or root above keeps its
// number of children. With X replaced by p and index 1, "2x+1" becomes a list of "2p", a subscript
// holding "1", and "+1".
std::unique_ptr<teditnode> SubstitutedText(const teditnode& source, const QString& xName, const QString& xSymbol,
    const QString& xIndex, const QString& yName, const QString& ySymbol, const QString& yIndex)
{
    QString upper = source.Text; // one character for one, so positions agree
    for (QChar& c : upper)
        c = c.toUpper();
    const bool hasX = !xName.isEmpty() && upper.contains(xName);
    const bool hasY = !yName.isEmpty() && upper.contains(yName);
    if (!hasX && !hasY) {
        auto copy = std::make_unique<teditnode>(enText, source.Text);
        return copy;
    }
    auto list = std::make_unique<teditnode>(enList, QStringLiteral("lijst"));
    QString run;
    auto addSymbol = [&](const QString& symbol, const QString& index) {
        // The plain text gathered so far shares a node with the symbol, and is then cleared so
        // that it is not written twice.
        teditnode::CreateNode(enText, run + symbol, list.get(), true);
        run.clear();
        teditnode* sub = teditnode::CreateNode(enSubscript, QStringLiteral("indeks"), list.get(), true);
        teditnode::CreateNode(enText, index, sub, true);
    };
    qsizetype i = 0;
    while (i < upper.size()) {
        // At each position y is tried before x, which decides the outcome when one name begins
        // with the other.
        if (!yName.isEmpty() && QStringView(upper).mid(i).startsWith(yName)) {
            addSymbol(ySymbol, yIndex);
            i += yName.size();
        } else if (!xName.isEmpty() && QStringView(upper).mid(i).startsWith(xName)) {
            addSymbol(xSymbol, xIndex);
            i += xName.size();
        } else {
            // Taken from the source and not from upper, to keep the case of the text that is not
            // replaced.
            run += source.Text[i];
            ++i;
        }
    }
    if (!run.isEmpty())
        teditnode::CreateNode(enText, run, list.get(), true);
    return list;
}

std::unique_ptr<teditnode> SubstitutedNode(const teditnode& source, const QString& xName, const QString& xSymbol,
    const QString& xIndex, const QString& yName, const QString& ySymbol, const QString& yIndex)
{
    if (source.Kind == enText)
        return SubstitutedText(source, xName, xSymbol, xIndex, yName, ySymbol, yIndex);
    auto copy = NodeWithoutChildren(source);
    for (int i = 0; i < source.Count(); ++i)
        copy->Add(SubstitutedNode(*source.Child(i), xName, xSymbol, xIndex, yName, ySymbol, yIndex));
    return copy;
}

} // namespace

std::unique_ptr<teditnode> CreateSubstitutedCopy(const teditnode& source, const QString& xName,
    const QString& xSymbol, const QString& xIndex, const QString& yName, const QString& ySymbol,
    const QString& yIndex)
{
    return SubstitutedNode(source, xName.toUpper(), xSymbol, xIndex, yName.toUpper(), ySymbol, yIndex);
}

// ---------------------------------------------------------------------------
// Coefficient fractions

namespace {
// Numbers are written for right-to-left reading when the profile says so.
bool LeftToRightDisplay() { return !CurrentProfile || CurrentProfile->left_to_right; }

QString NumberText(qint64 n)
{
    QString s = QString::number(n);
    if (!LeftToRightDisplay()) {
        QString reversed;
        ReverseText(s, reversed);
        s = reversed;
    }
    return s;
}
} // namespace

// Euclid's method in 64 bits, since the absolute value of -2^31 does not fit in 32. For 12 and 18
// the pairs are (18, 12), (12, 6) and (6, 0), giving 6. Two zeros give 0, so a caller must test
// before dividing by the result.
qint32 GreatestCommonDivisor(qint32 a, qint32 b)
{
    qint64 x = std::llabs(static_cast<qint64>(a)), y = std::llabs(static_cast<qint64>(b));
    while (y != 0) {
        const qint64 r = x % y;
        x = y;
        y = r;
    }
    // A divisor of 2^31 is possible, for instance from -2^31 and 0, and is cut to the largest
    // 32-bit value.
    return static_cast<qint32>(x > INT32_MAX ? INT32_MAX : x);
}

// Leaves the numerator positive and puts the sign in the denominator: -6/4 becomes 3/-2. A zero
// numerator gives 0/1, also over zero, and any other number over zero gives 1/0.
void ReduceFraction64(qint64& num, qint64& den)
{
    if (num == 0) {
        den = 1;
        return;
    }
    if (den == 0) {
        num = 1;
        return;
    }
    qint64 x = std::llabs(num), y = std::llabs(den);
    while (y != 0) {
        const qint64 r = x % y;
        x = y;
        y = r;
    }
    num /= x;
    den /= x;
    if (num < 0) {
        num = -num;
        den = -den;
    }
}

void ReduceFraction(qint32& num, qint32& den)
{
    qint64 n = num, d = den;
    ReduceFraction64(n, d);
    // Only -2^31 itself can fall outside the range here (its sign changed).
    constexpr qint64 lo = INT32_MIN + 1, hi = INT32_MAX;
    // The range is symmetric, so either result can be negated without overflow: -2147483648/3
    // becomes 2147483647/-3.
    num = static_cast<qint32>(std::clamp(n, lo, hi));
    den = static_cast<qint32>(std::clamp(d, lo, hi));
}

// Adds the sign and the absolute value as separate nodes: -6/4 gives "- " and a fraction of 3 and
// 2. A zero coefficient adds nothing, not even a sign.
void AddFractionNodes(qint32 num, qint32 den, teditnode* parent, bool withPlusSign, bool withOne)
{
    if (num == 0 || !parent)
        return;
    qint64 n = num, d = den;
    ReduceFraction64(n, d);
    // Reduction left the sign in the denominator; here it moves to the numerator, where the tests
    // below look for it.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    if (n > 0 && withPlusSign)
        teditnode::CreateNode(enText, QStringLiteral("+ "), parent, true);
    if (n < 0)
        teditnode::CreateNode(enText, QStringLiteral("- "), parent, true);
    // Both factors come from 32-bit values, so the product fits in 64 bits. With d positive it is
    // 1 or -1 only for a coefficient of exactly that value, whose digit is written only when
    // withOne asks for it; otherwise just the sign remains.
    const qint64 product = n * d;
    if (product != 1 && product != -1) {
        if (d == 1) {
            teditnode::CreateNode(enText, NumberText(std::llabs(n)), parent, true);
        } else {
            teditnode* f = teditnode::CreateNode(enFraction, QStringLiteral("breuk"), parent, true);
            teditnode::CreateNode(enText, NumberText(std::llabs(n)), f, true);
            teditnode::CreateNode(enText, NumberText(d), f, true);
        }
    } else if (withOne) {
        teditnode::CreateNode(enText, NumberText(1), parent, true);
    }
}

// The texts go in as given, without reduction or reversal, and the caller adds the right-hand side
// after the equals sign.
std::unique_ptr<teditnode> MakeFractionEqualsNode(const QString& numerator, const QString& denominator)
{
    auto list = std::make_unique<teditnode>(enList, QStringLiteral("beg"));
    teditnode* f = teditnode::CreateNode(enFraction, QStringLiteral("breuk"), list.get(), true);
    teditnode::CreateNode(enText, numerator, f, true);
    teditnode::CreateNode(enText, denominator, f, true);
    teditnode::CreateNode(enText, QStringLiteral(" = "), list.get(), true);
    return list;
}
