/*
 * Builds small formula trees and checks what is made of them: the one-line text for the compiler,
 * the stored record and its reading back, copies with or without substitution, and the nodes for
 * fractional coefficients. The builders T, K and Root describe a tree as nested calls, and Add
 * hangs the nodes under their parent when they run. Written and Read turn a tree into bytes and
 * back, so a record can be compared byte for byte or made by hand, also in an older layout. The
 * right-to-left case swaps the global CurrentProfile for a moment and has to put it back.
 */
#include <gtest/gtest.h>

#include <functional>

#include "formula/editnode.h"
#include "formula/globals.h"
#include "formula/profile.h"
#include "formula/stream.h"

namespace {

// Small builders so a case reads like the tree it describes.
using Builder = std::function<void(teditnode*)>;

teditnode* Add(teditnode* parent, quint8 kind, const QString& text = QString(), const std::vector<Builder>& kids = {})
{
    // The node is attached to its parent before its own children are built, so the tree grows from
    // the top down. The returned pointer is for looking and filling in; the caller does not delete
    // it.
    teditnode* n = teditnode::CreateNode(kind, text, parent, true);
    for (const Builder& b : kids)
        b(n);
    return n;
}
Builder T(const QString& s)
{
    // The text is captured by value, because the builder runs later, when the string passed to T
    // may be gone.
    return [s](teditnode* p) { Add(p, enText, s); };
}
Builder K(quint8 kind, const std::vector<Builder>& kids)
{
    // These nodes share the text "s". It does not turn up in the expected formula texts, which
    // follow from the kind and the children.
    return [kind, kids](teditnode* p) { Add(p, kind, QStringLiteral("s"), kids); };
}
std::unique_ptr<teditnode> Root(const std::vector<Builder>& kids)
{
    // The top node has no parent. The builders run in list order, so Child(0) is the first one
    // written in the test.
    auto root = std::make_unique<teditnode>(enList, QStringLiteral("hoofdlijst"));
    for (const Builder& b : kids)
        b(root.get());
    return root;
}

QByteArray Written(const teditnode& node)
{
    QByteArray bytes;
    TStreamWriter w(&bytes);
    WriteEditTree(node, w);
    return bytes;
}

std::unique_ptr<teditnode> Read(const QByteArray& bytes, int version)
{
    TStreamReader r(bytes);
    return teditnode::CreateFromStream(r, version);
}

TEST(EditTreeText, OneLineForms)
{
    struct Case {
        const char* what;
        std::unique_ptr<teditnode> tree;
        QString text;
    };
    // The blanks in the expected texts count. A fraction becomes _breuk at the start or after a
    // digit, even with blanks between, so that "2" and 1/3 can be read as a mixed number; after a
    // letter it becomes a plain division. A log base is moved into the brackets of the text that
    // follows: "log", base 2 and "(x)" give _NLOG with 2 and x as its two arguments.
    Case cases[] = {
        {"plain text trimmed", Root({T("x^2")}), "x^2"},
        {"fraction at start", Root({K(enFraction, {T("1"), T("3")})}), "_breuk(1 ; 3)"},
        {"fraction after digit", Root({T("2"), K(enFraction, {T("1"), T("3")})}), "2  _breuk(1 ; 3)"},
        {"fraction after digit and blanks", Root({T("2  "), K(enFraction, {T("1"), T("3")})}), "2    _breuk(1 ; 3)"},
        {"fraction after letter", Root({T("x"), K(enFraction, {T("1"), T("3")})}), "x  ((1 ) / ( 3))"},
        {"square root", Root({K(enSquareRoot, {T("x")})}), "_Wortel(x)"},
        {"third root", Root({K(enNthRoot, {K(enList, {T("3")}), K(enList, {T("x")})})}), "( x )^(1/( 3 ))"},
        {"n-th root without its parts", Root({K(enNthRoot, {K(enList, {T("3")})})}), ""},
        {"power", Root({T("x"), K(enPower, {T("2")})}), "x ^(2)"},
        {"brackets", Root({K(enBrackets, {T("x+1")})}), "(x+1)"},
        {"absolute value", Root({K(enAbsolute, {T("x")})}), "_Abs(x)"},
        {"subscript writes nothing", Root({T("u"), K(enSubscript, {T("n")})}), "u"},
        {"log base after", Root({T("log"), K(enLogBaseAfter, {T("2")}), T("(x)")}), "_NLOG  (2;  x)"},
        {"log base after, after 3", Root({T("3 log"), K(enLogBaseAfter, {T("2")}), T("(x)")}), "3 _NLOG  (2;  x)"},
        {"log base after, any case", Root({T("LoG"), K(enLogBaseAfter, {T("10")}), T("(x)")}), "_NLOG  (10;  x)"},
        {"log base before", Root({T(""), K(enLogBaseBefore, {T("2")}), T("log(x)")}), "_NLOG(2;     x)"},
        // A base marker without "log" before it stays for the compiler to refuse.
        {"base without log", Root({T("sin"), K(enLogBaseAfter, {T("2")}), T("(x)")}),
            QStringLiteral("sin  _n(2;  x)")},
        {"nested fraction in root", Root({K(enSquareRoot, {K(enFraction, {T("1"), T("x")})})}),
            "_Wortel( ((1 ) / ( x)) )"},
        {"table point list", Root({K(enTable, {K(enTablePoint, {})})}), ""},
    };
    for (const Case& c : cases) {
        // An empty text and no text are different results: a table inside a list gives an empty
        // string here, while a table as root gives no value.
        const std::optional<QString> text = GetFormulaText(c.tree.get());
        ASSERT_TRUE(text.has_value()) << c.what;
        EXPECT_EQ(*text, c.text) << c.what;
    }
    // A root that is itself the table has no text at all.
    teditnode table(enTable, QStringLiteral("tabeltype"));
    EXPECT_FALSE(GetFormulaText(&table).has_value());
    EXPECT_TRUE(IsTableTree(&table));
    auto listed = Root({K(enTable, {})});
    EXPECT_TRUE(IsTableTree(listed.get()));
}

TEST(EditTreeText, OriginsPointAtTheNodes)
{
    auto root = Root({T("2"), K(enFraction, {T("1"), T("x")})});
    std::vector<const teditnode*> origins;
    const QString text = *GetFormulaText(root.get(), &origins);
    // There is one origin per character, blanks and added words included. Asserted first, since
    // the positions below index this list.
    ASSERT_EQ(origins.size(), static_cast<size_t>(text.size()));
    // The text is "2  _breuk(1 ; x)", so x is found at position 14. Its origin must be the
    // denominator's own text node, not the fraction around it.
    const qsizetype x = text.indexOf('x');
    EXPECT_EQ(origins[static_cast<size_t>(x)], root->Child(1)->Child(1));
    EXPECT_EQ(origins[0], root->Child(0));
}

TEST(EditTreeRecord, RoundTripIsByteIdentical)
{
    auto root = Root({T("y=2"), K(enFraction, {K(enList, {T("a"), K(enPower, {T("2")})}), T("b")}),
        K(enSquareRoot, {T(QString(PiChar) + PhiChar + DeltaChar)}),
        K(enNthRoot, {K(enList, {T("3")}), K(enList, {T("x")})}), K(enBrackets, {T("")}),
        K(enAbsolute, {T("x")}), T("log"), K(enLogBaseAfter, {T("2")}), K(enLogBaseBefore, {T("3")}),
        K(enSubscript, {T("n")})});
    // Added last, so that Last() finds it again after reading.
    teditnode* table = Add(root.get(), enTable, "tabeltype");
    teditnode* p = Add(table, enTablePoint);
    p->XValue = 2.5L;
    // One third has no exact binary form, so equality after reading shows that the full extended
    // precision was stored.
    p->YValue = -1.0L / 3.0L;
    // Written with a comma, which differs from the "2.5" made from the number, so it shows that
    // the typed text itself is kept.
    p->XText = "2,5";
    p->YText = "-1/3";
    const QByteArray bytes = Written(*root);
    auto back = Read(bytes, 30);
    // Writing the tree that was read and comparing bytes covers kinds, counts, texts and order at
    // once. Parent pointers are not seen this way and are checked separately below.
    EXPECT_EQ(Written(*back), bytes);
    EXPECT_EQ(GetFormulaText(back.get()), GetFormulaText(root.get()));
    const teditnode* q = back->Last()->First();
    EXPECT_EQ(q->Kind, enTablePoint);
    EXPECT_EQ(q->YValue, -1.0L / 3.0L);
    EXPECT_EQ(q->XText, "2,5");
    for (int i = 0; i < back->Count(); ++i)
        EXPECT_EQ(back->Child(i)->Parent, back.get());
}

TEST(EditTreeRecord, KnownBytes)
{
    // A node is a kind byte and a four-byte child count, low byte first, followed by its children.
    // A text node has a four-byte size after the count. For "1" that size is 2: the length byte 01
    // and the character 31. An empty text has size 0 and nothing after it.
    auto root = Root({K(enFraction, {T("1"), T("")})});
    // list, 1 child: fraction, 2 children: text "1", text "" (no text: 0).
    EXPECT_EQ(Written(*root).toHex(), QByteArray("05010000000302000000"
                                                 "0000000000"
                                                 "020000000131"
                                                 "0000000000"
                                                 "00000000"));
}

TEST(EditTreeRecord, TablePointTextsByVersion)
{
    // Writes the record by hand, because the layout depends on the version: the two texts follow
    // the numbers from version 15 on.
    auto point = [](Extended x, Extended y, const QString& xt, const QString& yt, int version) {
        QByteArray bytes;
        TStreamWriter w(&bytes);
        w.writeByte(enTablePoint);
        w.writeInt32(0);
        w.writeExtended(x);
        w.writeExtended(y);
        if (version >= 15) {
            WriteShortString(w, xt);
            WriteShortString(w, yt);
        }
        return Read(bytes, version);
    };
    // Without stored texts they are made from the numbers: 2.5 gives "2.5" and NoValue gives an
    // empty text.
    auto v14 = point(2.5L, NoValue, {}, {}, 14);
    EXPECT_EQ(v14->XText, "2.5");
    EXPECT_EQ(v14->YText, "");
    // A stored text wins over the number, so "5/2" stays. An empty one is filled from the number,
    // so 4 gives "4".
    auto v15 = point(2.5L, 4, "5/2", {}, 15);
    EXPECT_EQ(v15->XText, "5/2");
    EXPECT_EQ(v15->YText, "4");
    EXPECT_EQ(v15->XValue, 2.5L);
}

TEST(EditTreeRecord, DamagedRecordsFailWithoutCrashing)
{
    // Only a StreamError counts as a proper refusal. Another exception would leave the lambda and
    // fail the test.
    auto fails = [](const QByteArray& bytes) {
        try {
            Read(bytes, 30);
        } catch (const StreamError&) {
            return true;
        }
        return false;
    };
    EXPECT_TRUE(fails(QByteArray::fromHex("05ffffff7f")));  // two billion children announced
    EXPECT_TRUE(fails(QByteArray::fromHex("0d00000000")));  // kind 13 does not exist
    EXPECT_TRUE(fails(QByteArray::fromHex("000000000005"))); // text length beyond the end
    EXPECT_TRUE(fails(QByteArray::fromHex("0501000000")));   // child missing
    QByteArray deep;
    // Runs from 0 through MaxEditTreeDepth + 1, which nests MaxEditTreeDepth + 2 lists of one
    // child each.
    for (int i = 0; i <= MaxEditTreeDepth + 1; ++i)
        deep += QByteArray::fromHex("0501000000");
    deep += QByteArray::fromHex("0000000000");
    EXPECT_TRUE(fails(deep));
    // A negative count means no children.
    auto none = Read(QByteArray::fromHex("05ffffffff"), 30);
    EXPECT_EQ(none->Count(), 0);
}

TEST(EditTree, CopyIsDeepAndWithoutCursor)
{
    auto root = MakeTextTree("x+1");
    Add(root.get(), enPower, "macht", {T("2")});
    // Set to something other than the default, so that the empty box in the copy shows it was not
    // taken over.
    root->Box = {1, 2, 3, 4};
    auto copy = teditnode::CreateCopy(*root);
    EXPECT_EQ(copy->CursorChild, nullptr);
    EXPECT_EQ(copy->Box, TEditRect());
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_NE(copy->Child(1), root->Child(1));
    // Checked one level down: a copied child must point to its new parent, not to the one in the
    // source tree.
    EXPECT_EQ(copy->Child(1)->First()->Parent, copy->Child(1));
    EXPECT_EQ(GetFormulaText(copy.get()), GetFormulaText(root.get()));
    // The text tree of a function: cursor after the text.
    EXPECT_EQ(root->CursorChild, root->First());
    EXPECT_EQ(root->First()->CursorPos, 3);
}

TEST(EditTree, SubstitutedCopy)
{
    auto root = Root({T("y=2x+1")});
    // Here x becomes u with index n, and y becomes u with index n+1. The text is split after each
    // replaced letter to make room for the subscript, so "y=2x+1" gives five nodes: u, n+1, "=2u",
    // n and "+1".
    auto sub = CreateSubstitutedCopy(*root, "x", "u", "n", "y", "u", "n+1");
    ASSERT_EQ(sub->Count(), 1);
    const teditnode* list = sub->First();
    ASSERT_EQ(list->Kind, enList);
    ASSERT_EQ(list->Count(), 5);
    // The two lists complement each other: a null text at a position means a subscript is expected
    // there.
    const char* texts[] = {"u", nullptr, "=2u", nullptr, "+1"};
    const char* indices[] = {nullptr, "n+1", nullptr, "n", nullptr};
    for (int i = 0; i < 5; ++i) {
        const teditnode* c = list->Child(i);
        if (texts[i]) {
            EXPECT_EQ(c->Kind, enText);
            EXPECT_EQ(c->Text, texts[i]);
        } else {
            EXPECT_EQ(c->Kind, enSubscript);
            EXPECT_EQ(c->First()->Text, indices[i]);
        }
    }
    // Matched in any case and inside words; other characters keep their case.
    auto word = CreateSubstitutedCopy(*Root({T("aXb")}), "x", "u", "n", "y", "v", "m");
    EXPECT_EQ(word->First()->Child(0)->Text, "au");
    EXPECT_EQ(word->First()->Child(2)->Text, "b");
}

TEST(CoefficientFractions, ReduceAndGcd)
{
    // A negative fraction ends with its sign in the denominator: both -4/6 and 4/-6 become 2/-3.
    // Two minus signs cancel. Zero becomes 0/1, and a zero denominator is kept as 1/0.
    struct Case {
        qint32 num, den, rn, rd;
    } cases[] = {{0, 5, 0, 1}, {5, 0, 1, 0}, {4, 6, 2, 3}, {-4, 6, 2, -3}, {4, -6, 2, -3}, {-3, -9, 1, 3}};
    for (const Case& c : cases) {
        // Copies, as ReduceFraction changes its arguments and the failure message needs the
        // original numbers.
        qint32 n = c.num, d = c.den;
        ReduceFraction(n, d);
        EXPECT_EQ(n, c.rn) << c.num << "/" << c.den;
        EXPECT_EQ(d, c.rd) << c.num << "/" << c.den;
    }
    EXPECT_EQ(GreatestCommonDivisor(12, 18), 6);
    EXPECT_EQ(GreatestCommonDivisor(7, 0), 7);
}

TEST(CoefficientFractions, AddFractionNodes)
{
    auto texts = [](const teditnode& p) {
        QStringList out;
        for (int i = 0; i < p.Count(); ++i) {
            const teditnode* c = p.Child(i);
            out << (c->Kind == enFraction ? c->Child(0)->Text + "/" + c->Child(1)->Text : c->Text);
        }
        return out;
    };
    // A minus sign is written in either mode, a plus sign only with plus set. A value of 1 is left
    // out unless one is set: 3/3 gives just "+ ", ready to stand before a variable. Zero adds no
    // nodes, and 6/3 becomes the whole number 2.
    struct Case {
        qint32 num, den;
        bool plus, one;
        QStringList nodes;
    } cases[] = {
        {4, -6, false, false, {"- ", "2/3"}},
        {4, 6, true, false, {"+ ", "2/3"}},
        {3, 3, true, false, {"+ "}},
        {-3, 3, false, true, {"- ", "1"}},
        {0, 5, true, true, {}},
        {6, 3, false, false, {"2"}},
    };
    for (const Case& c : cases) {
        teditnode parent(enList, "lijst");
        AddFractionNodes(c.num, c.den, &parent, c.plus, c.one);
        EXPECT_EQ(texts(parent), c.nodes) << c.num << "/" << c.den;
    }
    tinstelobject rightToLeft;
    rightToLeft.left_to_right = false;
    tinstelobject* saved = CurrentProfile;
    // The profile is a local object behind a global pointer, so the old pointer is put back right
    // after the call. In this direction the digits are written in reverse: 12/35 becomes 21/53.
    CurrentProfile = &rightToLeft;
    teditnode parent(enList, "lijst");
    AddFractionNodes(-12, 35, &parent, false, false);
    CurrentProfile = saved;
    EXPECT_EQ(texts(parent), QStringList({"- ", "21/53"}));

    auto eq = MakeFractionEqualsNode("a", "b");
    EXPECT_EQ(eq->Text, "beg");
    EXPECT_EQ(GetFormulaText(eq.get()), QString("_breuk(a ; b)   ="));
}

} // namespace
