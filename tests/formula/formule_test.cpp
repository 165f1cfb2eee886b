/*
 * Drives the formula editor widget with scripted keys, commands and mouse events and checks what
 * comes out in three forms: the formula text, the node tree and the painted pixels. Input changes
 * the tree, the layout gives its nodes boxes, and the tests read those boxes to aim clicks and to
 * pick the pixels they sample. Tests that go on after an edit fetch their node pointers from
 * GetRoot again, since an edit may replace nodes. The random test at the end combines keys, clicks
 * and drags and checks the tree after each step.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/stream.h"
#include "tests/support/keyscript.h"

// Readable texts in failure messages.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A visible, unlocked editor for one test or one script. Being built anew for each case, it
// carries no text, selection or undo entries from one case into the next.
struct Editor {
    Tformule f;
    Editor()
    {
        // Without this the editor ignores keys, clicks and InsertText, as
        // LockedEditorChangesNothing shows.
        f.setKanchange(true);
        f.show();
    }
    // The marker keeps a missing text apart from an empty one, which would otherwise compare
    // equal.
    QString text() const { return f.FormulaText().value_or("<none>"); }
};

// The texts show where the cursor went as much as what was typed. A fraction behind a number is
// written as _breuk, the mixed number 2 1/3, while behind x it becomes a quotient to multiply by.
// In "[C-b]1[down]x[up]2" the cursor returns to the front of the numerator, so the 2 lands before
// the 1 and gives 21. A letter typed over a selection replaces nothing: "abc" with two characters
// selected and then z gives "abcz".
TEST(FormulaEditorKeys, ScriptsGiveFormulaTexts)
{
    const QString pi(PiChar);
    struct Case {
        const char* script;
        QString text;
    } cases[] = {
        {"2[C-b]1[down]3", "2  _breuk(1 ; 3)"},
        {"x[C-b]1[down]3", "x  ((1 ) / ( 3))"},
        {"2[C-b]1[down]3[home]1", "12  _breuk(1 ; 3)"},
        {"2[C-b]1[down]3[end]+x", "2  _breuk(1 ; 3)  +x"},
        {"[C-b]1[down]x[up]2", "_breuk(21 ; x)"},
        {"x[up]2", "x ^(2)"},
        {"x[up]2[down]+1", "x ^(2) +1"},
        {"x[up][up]3", "x ^(^(3))"},
        {"x[up]2[left][left][left][up]1", "x ^(12)"},
        {"x[#12]+1", "x ^(2) +1"},
        {"x[#13]", "x ^(3)"},
        {"[C-w]x", "_Wortel(x)"},
        {"[C-9]x+1", "(x+1)"},
        {"[#5]x", "_Abs(x)"},
        {"2[C-p]", "2" + pi},
        {"[#3]x[left][left]3", "( x )^(1/( 3 ))"},
        {"[#11]2[right][right][right]x", "_NLOG  (2;  x)"},
        {"3 [#11]2[right][right][right]x", "3 _NLOG  (2;  x)"},
        {"[#14]2[right][right][right][right][right][right]x", "_NLOG(2;     x)"},
        {"u[#25]n", "u"},
        {"ab[left][C-w]x", "a  _Wortel(x) b"},
        {"1[#101]2[#103]3[#102]4[#106]5[#20]", "1+2*3-4/5,"},
        {"ab[home][bs]", "ab"},
        {"abc[bs]", "ab"},
        {"abc[home][del]", "bc"},
        {"x[up][del]", "x"},
        {"abc[S-left][S-left][bs]", "a"},
        {"abc[S-left][S-left]z", "abcz"},
        {"x[up]23[S-left][S-left][S-left][bs]+1", "x+1"},
        {"x[up]23[S-left][bs]", "x ^(2)"},
        {"2[C-b]1[down]3[left][bs][bs]", "2"},
        {"[C-b]1[down]x[C-w][left][left][left][bs][bs]", "_breuk(1 ; )"},
        {"x+1[#10][#26]", "x+1"},
        {"x[#101][C-z]", "x"},
        {"abc[C-z]", "ab"},
        {"x[C-w]y[C-z][C-z]", "x"},
    };
    for (const Case& c : cases) {
        Editor e;
        Play(e.f, c.script);
        EXPECT_EQ(e.text(), c.text) << c.script;
    }
}

TEST(FormulaEditorKeys, LockedEditorChangesNothing)
{
    Editor e;
    Play(e.f, "x+1");
    // The text is typed before the lock, so finding it unchanged at the end covers keys, numbered
    // codes, a click and a direct InsertText call alike.
    e.f.setKanchange(false);
    Play(e.f, "2[C-b]3[bs][del][#1][#10][#26]");
    QTest::mouseClick(&e.f, Qt::LeftButton, {}, QPoint(3, 5));
    e.f.InsertText("y");
    EXPECT_EQ(e.text(), "x+1");
    // It still paints, but shows no cursor.
    e.f.setFocus();
    // Grabbing renders the widget, so the paint code runs in the locked state before CursorShown
    // is asked.
    e.f.grab();
    EXPECT_FALSE(e.f.CursorShown());
}

TEST(FormulaEditorKeys, AbsoluteBarsFromCtrlAndTheRightWindowsKey)
{
    Editor e;
    // Sent directly because the key itself is what matters here: the right Windows key together
    // with Ctrl opens the absolute bars, and the x that follows lands between them.
    QTest::keyClick(&e.f, Qt::Key_Super_R, Qt::ControlModifier);
    Play(e.f, "x");
    EXPECT_EQ(e.text(), "_Abs(x)");
    Editor g;
    // U+03C0 is the Greek small letter pi; inserted as text it has to come out as PiChar, the form
    // the formula text uses.
    g.f.InsertText(QString(QChar(0x03C0)) + "r");
    EXPECT_EQ(g.text(), QString(PiChar) + "r");
}

// Two typed letters leave two entries. Plus adds two more, 2 + 2 = 4, since the command and its
// inserted text each store one. A single undo brings the count down to 3 and already gives "ab"
// back.
TEST(FormulaEditorKeys, UndoStackGrowsPerKeyAndCommand)
{
    Editor e;
    Play(e.f, "ab");
    EXPECT_EQ(e.f.Editor().UndoStack.size(), 2u);
    e.f.ExecuteCommand(FormulaCommand::Plus); // the command and the text it inserts
    EXPECT_EQ(e.f.Editor().UndoStack.size(), 4u);
    e.f.ExecuteCommand(FormulaCommand::Undo);
    EXPECT_EQ(e.text(), "ab");
    EXPECT_EQ(e.f.Editor().UndoStack.size(), 3u);
    // The restored tree has its cursor at the end.
    Play(e.f, "c");
    EXPECT_EQ(e.text(), "abc");
}

// Delete is pressed twice in the empty numerator and twice in the empty denominator. Neither part
// may disappear, because code that takes Child(0) and Child(1) of a fraction counts on both being
// there.
TEST(FormulaEditorKeys, DeleteKeepsTheTwoPartsOfAFraction)
{
    Editor e;
    Play(e.f, "[C-b][del][del][down][del][del]");
    const teditnode* root = e.f.GetRoot();
    ASSERT_EQ(root->Count(), 1);
    EXPECT_EQ(root->First()->Kind, enFraction);
    EXPECT_EQ(root->First()->Count(), 2);
}

// The first Shift+Left stays within the root's contents; the second has no character left there
// and widens to the structure around it.
TEST(FormulaEditorKeys, SelectionByKeysGrowsToTheStructure)
{
    Editor e;
    Play(e.f, "2[C-w]x[S-left][S-left]");
    // "x" selected, then the whole root taken: the square root is marked.
    EXPECT_TRUE(e.f.GetRoot()->Child(1)->Selected);
    // The 2 in front must stay unmarked, otherwise the backspace below would take it along and
    // leave nothing.
    EXPECT_FALSE(e.f.GetRoot()->Child(0)->Selected);
    Play(e.f, "[bs]");
    EXPECT_EQ(e.text(), "2");
}

// ---------------------------------------------------------------------------
// Mouse

TEST(FormulaEditorMouse, ClickPlacesTheCursorAndDragSelects)
{
    Editor e;
    Play(e.f, "abc");
    const teditnode* t = e.f.GetRoot()->First();
    // A click just right of the first character's centre puts the cursor behind it.
    const int x = t->Box.Left + e.f.Metrics().OffsetOf(t->FontSize, t->Text, 1) + 1;
    // Half the height of the text box; the drag further down uses the same y, as the text stays on
    // one line.
    const int y = (t->Box.Top + t->Box.Bottom) / 2;
    QTest::mouseClick(&e.f, Qt::LeftButton, {}, QPoint(x, y));
    Play(e.f, "z");
    EXPECT_EQ(e.text(), "azbc");

    // Dragging over the second and third characters selects them.
    const teditnode* t2 = e.f.GetRoot()->First();
    // The text is "azbc" by now, so starting behind its first character and ending at the right
    // edge marks "zbc", and the backspace leaves "a".
    const int from = t2->Box.Left + e.f.Metrics().OffsetOf(t2->FontSize, t2->Text, 1) + 1;
    const int to = t2->Box.Right - 1;
    QTest::mousePress(&e.f, Qt::LeftButton, {}, QPoint(from, y));
    // A move event has no button of its own, so the first button argument is NoButton and the held
    // left button goes into the second. sendEvent delivers it at once, so the editor has handled
    // the move before the release arrives.
    QMouseEvent move(QEvent::MouseMove, QPointF(to, y), QPointF(to, y), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&e.f, &move);
    QTest::mouseRelease(&e.f, Qt::LeftButton, {}, QPoint(to, y));
    EXPECT_EQ(e.f.Editor().Selection.Mode, 1);
    Play(e.f, "[bs]");
    EXPECT_EQ(e.text(), "a");
}

TEST(FormulaEditorMouse, ClickInAFractionGoesToItsPart)
{
    Editor e;
    Play(e.f, "[C-b]12[down]34");
    const teditnode* frac = e.f.GetRoot()->First();
    const TEditRect& den = frac->Child(1)->Box;
    // One pixel inside the left edge of the denominator is left of the centre of the 3, so the
    // cursor goes in front of it and the 5 makes 34 into 534. The box is a reference into the live
    // tree and is read only before that key changes it.
    QTest::mouseClick(&e.f, Qt::LeftButton, {}, QPoint(den.Left + 1, (den.Top + den.Bottom) / 2));
    Play(e.f, "5");
    EXPECT_EQ(e.text(), "_breuk(12 ; 534)");
}

// ---------------------------------------------------------------------------
// Layout and painting

TEST(FormulaEditorLayout, EmptyFormulaSizes)
{
    // An empty formula still has a size, built from the blank width and the text height plus a
    // margin of 6. The widget is 2 pixels wider than the formula but just as high.
    Editor e;
    const int w2 = e.f.BlankWidth();
    const int h = e.f.Metrics().TextHeight(e.f.Metrics().BaseSize());
    EXPECT_EQ(e.f.GetFormulaWidth(), 2 * w2 + 6);
    EXPECT_EQ(e.f.GetFormulaHeight(), h + 6);
    EXPECT_EQ(e.f.size(), QSize(2 * w2 + 8, h + 6));
    EXPECT_TRUE(e.f.IsEmpty());
    // One black square of side 2 x HorizontalGap in the middle of the empty box.
    const QImage img = e.f.grab().toImage();
    const TEditRect& b = e.f.GetRoot()->First()->Box;
    const QPoint centre((b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
    EXPECT_EQ(img.pixelColor(centre), QColor(Qt::black));
    // Counts black pixels inside the outermost rows and columns, leaving out the frame. An exact
    // match with the square's area means that nothing else, such as a cursor, was painted black:
    // with a HorizontalGap of 2 the side is 4 and the count has to be 16.
    int black = 0;
    for (int y = 1; y < img.height() - 1; ++y)
        for (int x = 1; x < img.width() - 1; ++x)
            black += img.pixelColor(x, y) == QColor(Qt::black);
    const int side = 2 * e.f.HorizontalGap();
    EXPECT_EQ(black, side * side);
}

TEST(FormulaEditorLayout, SmallerExponentsAndSubscripts)
{
    Editor e;
    const int base = e.f.Metrics().BaseSize();
    Play(e.f, "x[up]a[up]b[up]c[up]d[up]e");
    const teditnode* n = e.f.GetRoot();
    std::vector<int> sizes;
    const teditnode* baseText = n->First();
    // Walks down the tower of exponents. The contents of each power are a letter followed by the
    // next power as Child(1); the innermost holds just the letter e, so its count of 1 ends the
    // loop after five sizes.
    for (const teditnode* p = n->Child(1); p; p = p->Count() > 1 ? p->Child(1) : nullptr) {
        ASSERT_EQ(p->Kind, enPower);
        sizes.push_back(p->First()->FontSize);
    }
    ASSERT_EQ(sizes.size(), 5u);
    // Each level is 2 smaller than the one around it until MinFormulaFontSize stops the shrinking.
    // With a base size of 16 and ignoring that limit, the sizes would be 14, 12, 10, 8 and 6.
    for (size_t i = 0; i < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], std::max(base - 2 * static_cast<int>(i + 1), MinFormulaFontSize));
    // The exponent stands raised: its bottom above the base's bottom.
    EXPECT_LT(n->Child(1)->First()->Box.Bottom, baseText->Box.Bottom);

    Editor s;
    Play(s.f, "u[#25]n");
    const teditnode* sub = s.f.GetRoot()->Child(1);
    ASSERT_EQ(sub->Kind, enSubscript);
    // A subscript loses 3 from the base size where the first exponent loses 2, under the same
    // lower limit.
    EXPECT_EQ(sub->First()->FontSize, std::max(base - 3, MinFormulaFontSize));
    // The y coordinate grows downwards, so a larger Bottom means lower on the screen.
    EXPECT_GT(sub->First()->Box.Bottom, s.f.GetRoot()->First()->Box.Bottom); // lowered
}

TEST(FormulaEditorLayout, StackedFractionIsCentred)
{
    Editor e;
    Play(e.f, "y=[C-b]1[down]x+100");
    const teditnode* frac = e.f.GetRoot()->Child(1);
    ASSERT_EQ(frac->Kind, enFraction);
    const TEditRect& num = frac->Child(0)->Box;
    const TEditRect& den = frac->Child(1)->Box;
    EXPECT_LE(num.Bottom, den.Top);
    // Left + Right is twice the centre, so a difference of 2 allows the centres to be one pixel
    // apart. That leaves room for the halves lost when an odd width is divided in integers.
    EXPECT_LE(std::abs((num.Left + num.Right) - (den.Left + den.Right)), 2);
    EXPECT_LE(std::abs((frac->Box.Left + frac->Box.Right) - (den.Left + den.Right)), 2);
    // The bar: a black line between the parts.
    const QImage img = e.f.grab().toImage();
    // The bar runs half a VerticalGap above the denominator, so this row moves along if the gap
    // changes.
    const int barY = den.Top - e.f.VerticalGap() / 2;
    EXPECT_EQ(img.pixelColor((frac->Box.Left + frac->Box.Right) / 2, barY), QColor(Qt::black));
    // The text before the fraction stands on the fraction's middle.
    const teditnode* y = e.f.GetRoot()->First();
    // Both comparisons are strict: the line of text lies wholly between the top of the numerator
    // and the bottom of the denominator.
    EXPECT_GT(y->Box.Top, num.Top);
    EXPECT_LT(y->Box.Bottom, den.Bottom);
}

// The contents are a fraction, so the signs have to grow with something taller than a line of
// text. The root sign needs room on the left and above and may end level with its contents on the
// right; absolute bars need room on both sides.
TEST(FormulaEditorLayout, RootsAndBarsEncloseTheirContents)
{
    Editor e;
    Play(e.f, "[C-w][C-b]1[down]2");
    const teditnode* root = e.f.GetRoot()->First();
    const teditnode* frac = root->First();
    EXPECT_LT(root->Box.Left, frac->Box.Left);
    EXPECT_LT(root->Box.Top, frac->Box.Top);
    EXPECT_GE(root->Box.Right, frac->Box.Right);

    Editor a;
    Play(a.f, "[#5][C-b]1[down]2");
    const teditnode* bars = a.f.GetRoot()->First();
    EXPECT_EQ(bars->Kind, enAbsolute);
    EXPECT_LT(bars->Box.Left, bars->First()->Box.Left);
    EXPECT_GT(bars->Box.Right, bars->First()->Box.Right);
}

TEST(FormulaEditorPaint, FrameShowsWhetherTheFormulaIsCorrect)
{
    Editor e;
    Play(e.f, "x");
    // With no Oncorrect handler set, painting leaves Correct true and the frame grey.
    QImage img = e.f.grab().toImage();
    EXPECT_EQ(img.pixelColor(img.width() - 1, img.height() - 1), QColor(Qt::gray));
    EXPECT_TRUE(e.f.Correct);

    // Nothing is edited between setting the handler and the next grab, so the red frame proves
    // that painting itself calls Oncorrect, and does so before it draws the frame.
    e.f.Oncorrect = [](Tformule& f) { f.Correct = false; };
    img = e.f.grab().toImage();
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(img.pixelColor(img.width() - 1, img.height() / 2), QColor(Qt::red));
}

TEST(FormulaEditorPaint, SelectionIsDrawnInverted)
{
    Editor e;
    Play(e.f, "abc[S-left][S-left]");
    const QImage img = e.f.grab().toImage();
    EXPECT_TRUE(e.f.SelectionActive());
    const teditnode* t = e.f.GetRoot()->First();
    // One pixel behind the first character lies within the selected "bc", and one pixel below the
    // top of the box is normally background, which inversion turns black.
    const int x = t->Box.Left + e.f.Metrics().OffsetOf(t->FontSize, t->Text, 1) + 1;
    EXPECT_EQ(img.pixelColor(x, t->Box.Top + 1), QColor(Qt::black));
}

TEST(FormulaEditorPaint, RenderBitmapWithNameLabel)
{
    Editor e;
    Play(e.f, "x");
    e.f.RenderBitmap(clBlack, -1);
    // Taken by value, because the second RenderBitmap below changes the bitmap this size is
    // compared with.
    const QSize plain = e.f.Bitmap().size();
    EXPECT_EQ(plain, QSize(e.f.GetFormulaWidth(), e.f.GetFormulaHeight()));
    // The label needs both the flag and a function name to show. It may only widen the picture;
    // the height stays that of the formula.
    e.f.ShowNameLabel = true;
    e.f.EditedFunction().SetName("f");
    e.f.RenderBitmap(clRed, 2);
    EXPECT_GT(e.f.Bitmap().width(), plain.width());
    EXPECT_EQ(e.f.Bitmap().height(), plain.height());
}

TEST(FormulaEditorLayout, RightToLeftKeepsTheRightEdge)
{
    // The host is declared before the editor so that the editor is destroyed first. In the other
    // order the host would delete its child, which lives on the stack.
    QWidget host;
    host.resize(400, 100);
    Tformule f(&host);
    f.RightToLeft = true;
    f.setKanchange(true);
    f.move(300, 10);
    // Settles the width for the empty formula, so that the right edge noted next is the one to
    // keep. If the width then grew from 20 to 60, x would have to go from 300 to 260 to hold the
    // edge at 320.
    f.UpdateLayout();
    const int right = f.x() + f.width();
    f.InsertText("x+1+2+3");
    EXPECT_EQ(f.x() + f.width(), right);
    EXPECT_LT(f.x(), 300);
}

TEST(FormulaEditorTree, SubstitutedTreeIsShown)
{
    Editor e;
    auto source = MakeTextTree("y=2x+1");
    int measured = 0;
    e.f.onchangemeasures = [&](Tformule&) { ++measured; };
    // Both variables of y=2x+1 turn into u, the left one with index n+1 and the right one with
    // index n. The indices are subscript nodes, which the formula text leaves out, so the text
    // shows a plain u twice.
    e.f.SetSubstitutedTree("x", "u", *source, "n+1", "u", "y", "n");
    const teditnode* list = e.f.GetRoot()->First();
    ASSERT_EQ(list->Kind, enList);
    EXPECT_EQ(list->Child(1)->Kind, enSubscript);
    EXPECT_EQ(e.text(), "u  =2u  +1");
    // The whole substitution reports one change of size, not one for each replaced variable.
    EXPECT_EQ(measured, 1);
}

} // namespace

namespace {

TEST(FormulaEditorFunction, ShownFunctionIsOwnedAndReplaced)
{
    Editor e;
    auto source = tfunctie::CreateFromText("x+1");
    e.f.SetCopyWithPrefix(*source, "f(x)=");
    EXPECT_EQ(e.text(), "f(x)= x+1");
    // The prefix belongs to the shown copy only; the function passed in keeps its own text.
    EXPECT_EQ(*source->GetFormulaText(), "x+1");

    e.f.SetFunction(tfunctie::CreateFromText("2x"));
    // The nodes' owner must be this editor and not whatever held the function before, since typing
    // goes on in the same tree below.
    EXPECT_EQ(e.f.GetRoot()->Owner, &e.f);
    Play(e.f, "+1");
    EXPECT_EQ(e.text(), "2x+1");
    EXPECT_FALSE(e.f.IsEmpty());
    e.f.SetFunction(tfunctie::CreateFromText("   "));
    EXPECT_TRUE(e.f.IsEmpty());
    // CreateFromText leaves Empty false for a text of blanks, so the flag seen here was set after
    // the editor took the function over.
    EXPECT_TRUE(e.f.EditedFunction().Empty);
}

TEST(FormulaEditorLayout, TableFunctionColumnsHangBelowTheHeader)
{
    Editor e;
    // Builds the tree of a table function by hand: a root list, in it one table, and in that a
    // node for each point. CreateNode hangs the new node under the given parent and returns a bare
    // pointer, so root alone holds the tree until SetTree takes it.
    auto root = std::make_unique<teditnode>(enList, "tabellijst");
    teditnode* table = teditnode::CreateNode(enTable, "tabeltype", root.get(), true);
    for (const char* x : {"1", "2,5"}) {
        teditnode* p = teditnode::CreateNode(enTablePoint, QString(), table, true);
        p->XText = x;
    }
    // Both header names are in place before SetTree, so the first layout of the table already has
    // them to measure.
    e.f.HorzName = "x";
    e.f.VertName = "y";
    e.f.SetTree(std::move(root));
    // Passes for a missing text as well as for an empty one: a table has no formula to show.
    EXPECT_FALSE(e.f.FormulaText().has_value() && !e.f.FormulaText()->isEmpty());
    const teditnode* t = e.f.GetRoot()->First();
    ASSERT_EQ(t->Count(), 2);
    EXPECT_LT(t->Child(0)->Box.Right, t->Child(1)->Box.Right);
    EXPECT_EQ(t->Child(0)->Box.Top, t->Child(1)->Box.Top);
    EXPECT_GT(t->Child(0)->Box.Left, t->Box.Left); // after the header column
}

} // namespace

namespace {

// Every node's parent link, the cursor path and the two parts of fractions and
// roots hold after any edit.
void CheckTree(const teditnode* n, const teditnode* parent, std::string& fault)
{
    // The caller passes nullptr for the root, which has no parent. A later fault overwrites an
    // earlier one, so the string names the last one met, and an empty string means a sound tree.
    if (n->Parent != parent)
        fault = "parent link";
    if ((n->Kind == enFraction || n->Kind == enNthRoot) && n->Count() != 2)
        fault = "a fraction or root lost a part";
    // A null cursor child is allowed; one that is set must be among this node's own children, or
    // following the cursor path would lead out of the tree.
    if (n->CursorChild && n->IndexOf(n->CursorChild) < 0)
        fault = "cursor child not a child";
    // The end position counts as valid: "ab" allows 0, 1 and 2.
    if (n->IsText() && (n->CursorPos < 0 || n->CursorPos > n->Text.size()))
        fault = "cursor beyond its text";
    for (int i = 0; i < n->Count(); ++i)
        CheckTree(n->Child(i), n, fault);
}

TEST(FormulaEditorLayout, AClosingBracketAfterASubscriptStandsClearOfIt)
{
    // The web graphs' display u(n+1) = cos(u(n)): ")" comes right after the index n.
    Editor e;
    auto f = tfunctie::CreateFromText("y = cos(x)");
    // The editor gets a copy because the original tree is still needed as the source of the
    // substitution on the next line.
    e.f.SetFunction(tfunctie::CreateCopy(*f));
    e.f.SetSubstitutedTree("x", "u", *f->Tree, "n+1", "u", "y", "n");
    e.f.UpdateLayout();
    const teditnode* row = e.f.GetRoot()->First();
    ASSERT_GE(row->Count(), 2);
    // The last two nodes of the row are the index n and the bracket behind it. The count check
    // above keeps both indices from going negative.
    const teditnode* index = row->Child(row->Count() - 2);
    const teditnode* close = row->Child(row->Count() - 1);
    ASSERT_EQ(index->Kind, enSubscript);
    ASSERT_EQ(close->Text, ")");
    // Measured from the index's contents and not from the subscript node, whose own box might
    // include the gap being tested.
    EXPECT_GE(close->Box.Left - index->First()->Box.Right, 2);
}

// Six seeds of 400 steps each. The tree is checked and stored after each step, so a failure points
// at the step that caused it and not at a later one that trips over the damage.
TEST(FormulaEditorRobustness, RandomEditingKeepsTheTreeSound)
{
    const char* tokens[] = {"a", "1", "+", "-", "(", "[C-b]", "[C-w]", "[C-9]", "[C-p]", "[C-z]", "[up]", "[down]",
        "[left]", "[right]", "[home]", "[end]", "[del]", "[bs]", "[S-left]", "[S-right]", "[#3]", "[#5]", "[#9]",
        "[#10]", "[#11]", "[#12]", "[#13]", "[#14]", "[#25]", "[#26]", "[#101]"};
    const int tokenCount = static_cast<int>(std::size(tokens));
    for (unsigned seed = 1; seed <= 6; ++seed) {
        Editor e;
        // With the same C library a seed repeats the same steps. The played string is the script
        // up to the failure, though clicks and drags appear in it without their positions.
        std::srand(seed);
        QString played;
        for (int step = 0; step < 400; ++step) {
            // One number decides both the kind of step and the token. 26 is a multiple of 13 and
            // clicks, 34 is a multiple of 17 and drags, and 35 is neither and plays token 35 % 31
            // = 4, the opening bracket. A multiple of both, such as 221, clicks.
            const int r = std::rand();
            if (r % 13 == 0) {
                const QRect b(QPoint(0, 0), e.f.size());
                // The max keeps the divisor at 1 or more, as a remainder by a size of 0 is
                // undefined.
                const QPoint p(std::rand() % std::max(1, b.width()), std::rand() % std::max(1, b.height()));
                QTest::mouseClick(&e.f, Qt::LeftButton, {}, p);
                played += "[click]";
            } else if (r % 17 == 0) {
                const QPoint a(std::rand() % std::max(1, e.f.width()), std::rand() % std::max(1, e.f.height()));
                const QPoint b(std::rand() % std::max(1, e.f.width()), std::rand() % std::max(1, e.f.height()));
                QTest::mousePress(&e.f, Qt::LeftButton, {}, a);
                QMouseEvent move(QEvent::MouseMove, QPointF(b), QPointF(b), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(&e.f, &move);
                QTest::mouseRelease(&e.f, Qt::LeftButton, {}, b);
                played += "[drag]";
            } else {
                const QString t = tokens[r % tokenCount];
                Play(e.f, t);
                played += t;
            }
            std::string fault;
            CheckTree(e.f.GetRoot(), nullptr, fault);
            ASSERT_EQ(fault, "") << played.toStdString();
            // What is shown can be stored and read back.
            QByteArray bytes;
            // The tree is written and read back at each step, so a state that cannot be stored
            // shows up even if later edits would have hidden it.
            TStreamWriter w(&bytes);
            WriteEditTree(*e.f.GetRoot(), w);
            TStreamReader rd(bytes);
            auto back = teditnode::CreateFromStream(rd, 30);
            ASSERT_EQ(GetFormulaText(back.get()), e.f.FormulaText()) << played.toStdString();
        }
        // Painting once per seed takes the drawing code through whatever tree the random steps
        // left behind.
        e.f.grab();
    }
}

} // namespace
