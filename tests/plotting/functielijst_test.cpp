// The graph document and its file: defaults, copies, the byte layout and every version
// gate, damaged and newer files, atomic saving, web addresses.
#include <gtest/gtest.h>

#include <random>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "formula/dialogs.h"
#include "formula/funtab.h"
#include "formula/stream.h"
#include "tests/plotting/documentserver.h"
#include "tests/plotting/graphdoc_support.h"
#include "tests/support/filesizelimit.h"

namespace {

// The messages as the user reads them.
const QString kPartlyRead =
    QStringLiteral("Dit bestand is beschadigd.\r"
                   "Alleen het leesbare deel is geladen; de rest staat op de beginwaarden.");
const QString kNewer =
    QStringLiteral("Dit bestand is aangemaakt met latere versie van Plotmira\rKan bestand niet laden.");

QString FormulaText(const tfunctie* f)
{
    return f ? f->GetFormulaText().value_or(QStringLiteral("<table>")) : QStringLiteral("<none>");
}

// A document with every kind of item and no field at its default.
std::unique_ptr<tfunctielijst> RichDocument()
{
    // The tests below address the items by index, so their order is fixed: 0 is f, 1 the family g,
    // 2 the table T, 3 the curve and 4 is h. An item added in between shifts those indexes and the
    // expected count of 5.
    auto doc = tfunctielijst::Create();
    doc->Axes->HorzName = "x";
    doc->Axes->VertName = "y";
    doc->Axes->YMinText = "-3";
    doc->Axes->YMin = -3;
    doc->Add(Formula("2x+1", "f"));
    // The last number of a parameter is its SliderBegin (3 for a), and the final 4 is the
    // GraphCount that the round trip looks for.
    doc->Add(Formula("a*x+b", "g", {{"a", 2, 1, 3}, {"b", -1, 0.5L, 0.25L}}, false, 4));
    doc->Add(Table("T", {{0, 1}, {1.5L, -2}, {3, 4}}));
    auto c = Curve("cos(t)", "a*sin(t)", 0, 6.25L);
    c->SliderMode = false;
    c->GraphCount = 3;
    c->OwnColour = 0x123456;
    doc->Add(std::move(c));
    // h calls f by name, so it has a value only when f can be found: h(x) = (2x+1) - 1 = 2x.
    doc->Add(Formula("[f](x)-1", "h"));
    doc->PlotStyle = 1;
    doc->PointDensity = 2;
    doc->ReservedInt = 77;
    doc->TraceContinuous = 1;
    doc->TraceTogether = true;
    doc->AnimateOneFunction = true;
    doc->AnimationSpeed = 5;
    doc->LineWidth = 4;
    doc->TextBoxes = std::make_unique<TTextBoxList>();
    auto box = ttextbox::Create();
    box->Lines = QStringList{"Eerste", "Tweede regel"};
    box->WorldX = 1.5L;
    box->WorldY = -2;
    box->Relative = false;
    doc->TextBoxes->push_back(std::move(box));
    // The second box stays as Create makes it, so the list holds one filled box and one untouched
    // one.
    doc->TextBoxes->push_back(ttextbox::Create());
    doc->ListDocked = false;
    doc->ListShown = false;
    doc->ListBounds = {10, 20, 300, 400};
    doc->LetterSize = 2;
    doc->TablePanelShown = true;
    doc->TableStart = -0.5L;
    doc->TableStep = 0.25L;
    doc->ActiveItem = 3;
    // Names go first: h reaches f through them, and the automatic y range is worked out from the
    // values of the graphs.
    doc->RegisterFunctionNames();
    doc->ComputeAutoRange();
    return doc;
}

} // namespace

TEST(GraphDocument, NewDocumentTakesTheProfile)
{
    // Must exist before Create, which takes the x range from the profile.
    TScopedProfile profile;
    const auto doc = tfunctielijst::Create();
    ASSERT_TRUE(doc->Axes);
    EXPECT_EQ(doc->Axes->XMinText, "-1");
    EXPECT_EQ(doc->Axes->XMaxText, "9");
    EXPECT_EQ(doc->Axes->XMax, 9);
    EXPECT_TRUE(doc->Axes->YMinText.isEmpty());
    EXPECT_TRUE(doc->Axes->YMaxText.isEmpty());
    EXPECT_TRUE(doc->Axes->HorzName.isEmpty());
    EXPECT_EQ(doc->LineWidth, 3);
    EXPECT_EQ(doc->PointDensity, 1);
    EXPECT_EQ(doc->ReservedInt, -1);
    EXPECT_EQ(doc->AnimationSpeed, 2);
    EXPECT_TRUE(doc->ListDocked);
    EXPECT_TRUE(doc->ListShown);
    EXPECT_FALSE(doc->TextBoxes);
    EXPECT_EQ(doc->Count(), 0);

    // What the shell makes at start (with names) and after a profile change (without).
    const auto named = NewGraphDocumentFromProfile(true);
    EXPECT_EQ(named->Axes->HorzName, "t");
    EXPECT_EQ(named->Axes->VertName, "h");
    EXPECT_EQ(named->Axes->HorzUnit, "sec");
    // The unit has exactly the greatest length allowed; a refused load is checked for the same
    // length further on.
    EXPECT_EQ(named->Axes->VertUnit.size(), MaxUnitLength);
    EXPECT_EQ(named->Axes->GridStyle, gsDots);
    EXPECT_TRUE(NewGraphDocumentFromProfile(false)->Axes->HorzName.isEmpty());
}

TEST(GraphDocument, CopyIsDeepAndKeepsTheViewSettings)
{
    auto doc = RichDocument();
    doc->FilePath = "/tmp/a.grf";
    doc->FileName = "a.grf";
    // Fills GraphTotal in the source, so that the 0 expected in the copy shows it was left behind.
    doc->CountGraphs();
    const auto copy = tfunctielijst::CreateCopy(*doc);
    ASSERT_EQ(copy->Count(), doc->Count());
    for (int i = 0; i < doc->Count(); ++i) {
        EXPECT_EQ(copy->IsCurve(i), doc->IsCurve(i));
        // Equal addresses would mean that both documents share one item, and that a change in one
        // shows up in the other.
        EXPECT_NE(&copy->Item(i), &doc->Item(i));
    }
    EXPECT_NE(copy->Function(0), doc->Function(0));
    EXPECT_EQ(FormulaText(copy->Function(1)), "a*x+b");
    EXPECT_NE(copy->Axes.get(), doc->Axes.get());
    ASSERT_TRUE(copy->TextBoxes);
    ASSERT_EQ(copy->TextBoxes->size(), 2u);
    EXPECT_NE(copy->TextBoxes->at(0).get(), doc->TextBoxes->at(0).get());
    EXPECT_EQ(copy->TextBoxes->at(0)->Lines, doc->TextBoxes->at(0)->Lines);
    EXPECT_EQ(copy->FilePath, "/tmp/a.grf");
    EXPECT_EQ(copy->FileName, "a.grf");
    EXPECT_EQ(copy->ListBounds, doc->ListBounds);
    EXPECT_EQ(copy->TableStep, 0.25L);
    EXPECT_EQ(copy->ActiveItem, 3);
    EXPECT_EQ(copy->GraphTotal, 0); // counted, not copied
    // The source has letter size 2, so a copy starts again at 0, while the saved file does keep
    // the value.
    EXPECT_EQ(copy->LetterSize, 0);

    // Writes through the copy: if the parameters were shared, the original would now read 9
    // instead of its own 3.
    copy->Function(1)->Parameters->Param(0).SliderBegin = 9;
    EXPECT_EQ(doc->Function(1)->Parameters->Param(0).SliderBegin, 3);
}

TEST(GraphFile, HeaderAndRoundTripAreExact)
{
    auto doc = RichDocument();
    const QByteArray saved = doc->ToBytes();
    // The version takes four bytes, lowest first, so 30 is 1e 00 00 00. One more byte, here 0,
    // completes the header of five that other tests skip.
    EXPECT_EQ(saved.left(5), QByteArray::fromHex("1e00000000"));

    TDialogScript dialogs;
    // Starts at a value other than the expected one, so a load that forgets to set the result
    // fails the test. The other tests do the same.
    TLoadResult result = TLoadResult::Damaged;
    auto read = tfunctielijst::CreateFromBytes(saved, QString(), &result);
    EXPECT_EQ(result, TLoadResult::Loaded);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Saving the loaded document again covers the fields that are not checked one by one below:
    // anything lost or altered in reading shows up as a different byte.
    EXPECT_EQ(read->ToBytes(), saved);

    ASSERT_EQ(read->Count(), 5);
    EXPECT_EQ(FormulaText(read->Function(0)), "2x+1");
    EXPECT_EQ(read->Function(1)->GraphCount, 4);
    EXPECT_TRUE(IsTableFunction(*read->Function(2)));
    ASSERT_TRUE(read->Curve(3));
    EXPECT_EQ(read->Curve(3)->GraphCount, 3);
    EXPECT_EQ(read->Curve(3)->OwnColour, 0x123456);
    EXPECT_EQ(read->PlotStyle, 1);
    EXPECT_EQ(read->PointDensity, 2);
    EXPECT_EQ(read->ReservedInt, 77);
    EXPECT_EQ(read->TraceContinuous, 1);
    EXPECT_TRUE(read->TraceTogether);
    EXPECT_TRUE(read->AnimateOneFunction);
    EXPECT_EQ(read->AnimationSpeed, 5);
    EXPECT_EQ(read->LineWidth, 4);
    ASSERT_TRUE(read->TextBoxes);
    ASSERT_EQ(read->TextBoxes->size(), 2u);
    EXPECT_EQ(read->TextBoxes->at(0)->Lines, QStringList({"Eerste", "Tweede regel"}));
    EXPECT_FALSE(read->ListDocked);
    EXPECT_FALSE(read->ListShown);
    EXPECT_EQ(read->ListBounds, (TListBounds{10, 20, 300, 400}));
    EXPECT_EQ(read->LetterSize, 2);
    EXPECT_TRUE(read->TablePanelShown);
    EXPECT_EQ(read->TableStart, -0.5L);
    EXPECT_EQ(read->TableStep, 0.25L);
    EXPECT_EQ(read->ActiveItem, 3);

    // Loaded documents are complete: compiled, registered, callable from each other.
    EXPECT_EQ(ValueAt(*read->Function(4), 2), 4);
    // f is marked because h calls it; loading has to work out this link again between the items it
    // has read.
    EXPECT_TRUE(read->Function(0)->Referenced);
    // Halfway between the points (0, 1) and (1.5, -2) the table gives 1 + 0.5 * (-3) = -0.5, so
    // values between points lie on the straight line.
    EXPECT_EQ(ValueAt(*read->Function(2), 0.75L), -0.5L);
}

TEST(GraphFile, DrawnFamilyMembersLeaveNoTraceInTheFile)
{
    // The window writes a member's parameter values into the constants before it
    // draws; a file saved after that still reads back as the same bytes.
    auto doc = RichDocument();
    // Puts the values of one member of g into a and b, in place of the 2 and -1 they were made
    // with.
    doc->Function(1)->SetParameterConstants(3);
    const QByteArray saved = doc->ToBytes();
    TDialogScript dialogs;
    // Drawing values that were written but not restored on loading would make the second save
    // differ from the first.
    EXPECT_EQ(tfunctielijst::CreateFromBytes(saved)->ToBytes(), saved);
}

TEST(GraphFile, TableStartWithoutStepIsUnset)
{
    auto doc = tfunctielijst::Create();
    // A start of 5 with step 0 describes no table. Loading turns the start into NoValue, and since
    // both saves must be equal, the bytes written for step 0 may not depend on the start that
    // happens to be in memory.
    doc->TableStart = 5;
    doc->TableStep = 0;
    doc->ComputeAutoRange(); // as loading does
    const QByteArray saved = doc->ToBytes();
    auto read = tfunctielijst::CreateFromBytes(saved);
    EXPECT_EQ(read->TableStart, NoValue);
    EXPECT_EQ(read->ToBytes(), saved);
}

TEST(GraphFile, NoTextBoxesReadBackAsNone)
{
    auto doc = tfunctielijst::Create();
    doc->TextBoxes = std::make_unique<TTextBoxList>(); // an empty list is saved as none
    const auto read = tfunctielijst::CreateFromBytes(doc->ToBytes());
    EXPECT_EQ(read->Count(), 0);
    // Without boxes the pointer itself is null, so code that uses TextBoxes has to test the
    // pointer before the size.
    EXPECT_FALSE(read->TextBoxes);
}

TEST(GraphFile, CurrentVersionFixtureReadsAndWritesTheSameBytes)
{
    TDialogScript dialogs;
    const QByteArray fixture = Fixture("version30.grf");
    ASSERT_FALSE(fixture.isEmpty());
    TLoadResult result = TLoadResult::Damaged;
    auto doc = tfunctielijst::CreateFromBytes(fixture, "version30.grf", &result);
    ASSERT_EQ(result, TLoadResult::Loaded);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // The version and the letter size offset of the last file are kept in globals, outside the
    // document; each load that gets that far overwrites them.
    EXPECT_EQ(LoadedFileVersion, 30);
    EXPECT_EQ(LetterSizeOffset, 1);
    ASSERT_EQ(doc->Count(), 3);
    EXPECT_EQ(doc->Function(0)->OwnColour, 0x00FF00);
    EXPECT_EQ(doc->Function(0)->LineWidth, 3);
    EXPECT_TRUE(doc->Function(0)->WholeNumbers);
    // The bound keeps the text it was typed as, next to its number.
    EXPECT_EQ(doc->Axes->YMaxText, "pi");
    EXPECT_EQ(doc->Axes->HorzPiMode, pmPi);
    EXPECT_EQ(doc->Axes->GridStyle, gsDots);
    ASSERT_TRUE(doc->Curve(2));
    EXPECT_EQ(doc->Curve(2)->OwnColour, 0x0000FF);
    EXPECT_EQ(doc->Curve(2)->GraphCount, 4);
    EXPECT_EQ(doc->TextBoxes->at(0)->BorderWidth, 2);
    EXPECT_EQ(doc->TableStart, -0.5L);
    EXPECT_EQ(doc->ActiveItem, 2);
    // The stored file pins the layout itself. A round trip of our own bytes can't do that: if
    // reader and writer changed in the same way, they would still agree with each other while
    // existing files became unreadable.
    EXPECT_EQ(doc->ToBytes(), fixture);
    // Puts the global back, so that the offset of this file does not reach the tests that run
    // after it.
    LetterSizeOffset = 0;
}

// Older files: each fixture is written from the layout of its version; what the
// version does not hold takes its default.
TEST(GraphFile, OlderVersionsReadWithTheirDefaults)
{
    TScopedProfile profile;
    // One row for each file: what the document must hold after loading, in the order of the checks
    // in the loop. A negative boxes means that no text box list is expected.
    struct Case {
        const char* file;
        int version, items;
        quint8 plotStyle, density;
        qint32 reserved, trace;
        bool together, oneFunction;
        qint32 speed;
        int boxes;
        bool docked, shown;
        TListBounds bounds;
        qint32 lineWidth, letterSize;
        bool tablePanel;
        Extended tableStart;
    };
    // Values that differ from row to row show where a field comes in. Up to version 16 the line
    // width is 1, not the 3 of a new document; 17 gives 5. List bounds appear with 16, the table
    // panel with 19. The short file of version 18 has a line width but falls back to a docked list
    // with empty bounds.
    const Case cases[] = {
        {"version01.grf", 1, 3, 0, 1, -1, 2, false, false, 2, -1, true, true, {}, 1, 0, false, 0},
        {"version02.grf", 2, 2, 1, 2, 7, 2, false, false, 2, -1, true, true, {}, 1, 0, false, 0},
        {"version11.grf", 11, 2, 0, 1, -1, 1, false, false, 2, -1, true, true, {}, 1, 0, false, 0},
        {"version15.grf", 15, 1, 3, 0, -1, 0, true, true, 4, 2, true, true, {}, 1, 0, false, 0},
        {"version16.grf", 16, 1, 0, 1, -1, 0, false, false, 2, -1, false, true, {7, 8, 200, 300}, 1, 0, false, 0},
        {"version17.grf", 17, 1, 0, 1, -1, 0, false, false, 2, -1, false, true, {7, 8, 200, 300}, 5, 0, false, 0},
        {"version18_short.grf", 18, 1, 0, 1, -1, 0, false, false, 2, -1, true, true, {}, 4, 0, false, 0},
        {"version19.grf", 19, 2, 0, 1, -1, 0, false, false, 2, -1, false, true, {10, 20, 300, 400}, 3, 2, true,
            NoValue},
    };
    for (const Case& c : cases) {
        // Names the file in each failure, since all rows go through the same lines.
        SCOPED_TRACE(c.file);
        TDialogScript dialogs;
        TLoadResult result = TLoadResult::Damaged;
        const QByteArray bytes = Fixture(c.file);
        ASSERT_FALSE(bytes.isEmpty());
        auto doc = tfunctielijst::CreateFromBytes(bytes, c.file, &result);
        EXPECT_EQ(result, TLoadResult::Loaded);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_EQ(LoadedFileVersion, c.version);
        EXPECT_EQ(doc->Count(), c.items);
        EXPECT_EQ(doc->PlotStyle, c.plotStyle);
        EXPECT_EQ(doc->PointDensity, c.density);
        EXPECT_EQ(doc->ReservedInt, c.reserved);
        EXPECT_EQ(doc->TraceContinuous, c.trace);
        EXPECT_EQ(doc->TraceTogether, c.together);
        EXPECT_EQ(doc->AnimateOneFunction, c.oneFunction);
        EXPECT_EQ(doc->AnimationSpeed, c.speed);
        if (c.boxes < 0) {
            EXPECT_FALSE(doc->TextBoxes);
        } else if (c.boxes == 0) {
            EXPECT_FALSE(doc->TextBoxes);
        } else {
            ASSERT_TRUE(doc->TextBoxes);
            EXPECT_EQ(static_cast<int>(doc->TextBoxes->size()), c.boxes);
        }
        EXPECT_EQ(doc->ListDocked, c.docked);
        EXPECT_EQ(doc->ListShown, c.shown);
        EXPECT_EQ(doc->ListBounds, c.bounds);
        EXPECT_EQ(doc->LineWidth, c.lineWidth);
        EXPECT_EQ(doc->LetterSize, c.letterSize);
        EXPECT_EQ(doc->TablePanelShown, c.tablePanel);
        EXPECT_EQ(doc->TableStart, c.tableStart);
        // The files are passed without a folder, so the file name equals the whole path given.
        EXPECT_EQ(doc->FileName, c.file);
        // Read again after saving, the document is the same in the current layout.
        const QByteArray saved = doc->ToBytes();
        EXPECT_EQ(tfunctielijst::CreateFromBytes(saved)->ToBytes(), saved);
    }
    // The last row leaves an offset behind in the global.
    LetterSizeOffset = 0;
}

TEST(GraphFile, OlderVersionsKeepTheirContent)
{
    // One script spans all the blocks, so the check at the end proves that none of these files
    // gave a message.
    TDialogScript dialogs;
    {
        // Version 1: no kind bytes, all formulas; the bounds are stored as formulas.
        auto doc = tfunctielijst::CreateFromBytes(Fixture("version01.grf"));
        ASSERT_EQ(doc->Count(), 3);
        EXPECT_EQ(FormulaText(doc->Function(2)), "5");
        EXPECT_EQ(doc->Axes->XMinText, "-1");
        EXPECT_EQ(doc->Axes->XMax, 4);
        EXPECT_EQ(ValueAt(*doc->Function(0), 2), 5);
    }
    {
        // Version 2: any kind byte but 0 is a formula; a family of three graphs ranges y.
        auto doc = tfunctielijst::CreateFromBytes(Fixture("version02.grf"));
        ASSERT_EQ(doc->Count(), 2);
        ASSERT_TRUE(doc->Function(1));
        // The three graphs are a = 1, 2 and 3, and each of them takes part in the y range below.
        EXPECT_EQ(doc->Function(1)->GetCurveCount(), 3);
        EXPECT_EQ(doc->Function(1)->Parameters->Param(0).SliderBegin, 1); // not in version 2
        EXPECT_EQ(doc->Axes->HorzUnit, "cm");
        // f = 2x+1 and a*x for a = 1, 2, 3 over [-1, 4]: values from -3 to 12.
        EXPECT_NEAR(static_cast<double>(doc->Axes->YMin), -4.5, 1e-12);
        // The values span 15. The lower bound drops by a tenth of that, 1.5, to -4.5. The upper
        // one fits a tenth of the span already widened at the bottom: 12 + 0.1 * 16.5 = 13.65. A
        // margin taken from the first span on both sides would give 13.5.
        EXPECT_NEAR(static_cast<double>(doc->Axes->YMax), 13.65, 1e-12);
    }
    {
        // Version 11: a hidden formula and a table whose point texts come from their numbers.
        auto doc = tfunctielijst::CreateFromBytes(Fixture("version11.grf"));
        ASSERT_EQ(doc->Count(), 2);
        EXPECT_FALSE(doc->Function(0)->Visible);
        EXPECT_EQ(doc->Function(0)->DomainFromText, "1");
        EXPECT_EQ(doc->TableCount(), 1);
        // The formula is hidden, so it is the visible table that makes this true.
        EXPECT_TRUE(doc->HasVisibleFunction());
        EXPECT_TRUE(doc->Function(1)->PointsOnly);
        EXPECT_EQ(doc->Function(1)->Tree->First()->Child(1)->XText, "2.5");
        EXPECT_TRUE(doc->Axes->ShowScrollBars);
    }
    {
        // Version 15: one-line text boxes.
        auto doc = tfunctielijst::CreateFromBytes(Fixture("version15.grf"));
        ASSERT_TRUE(doc->TextBoxes);
        EXPECT_EQ(doc->TextBoxes->at(0)->Lines, QStringList{"Top"});
        EXPECT_EQ(doc->TextBoxes->at(0)->Font.Name, "Courier New");
        EXPECT_EQ(doc->TextBoxes->at(1)->WorldX, 1.5L);
        EXPECT_FALSE(doc->TextBoxes->at(1)->Relative);
        EXPECT_TRUE(doc->Axes->UserTicks);
        EXPECT_EQ(doc->Axes->VertTickInterval, 2);
    }
    {
        // Version 19: a curve of that version and the letter size of the axes.
        auto doc = tfunctielijst::CreateFromBytes(Fixture("version19.grf"));
        ASSERT_TRUE(doc->Curve(1));
        EXPECT_TRUE(doc->Curve(1)->SliderMode);
        EXPECT_FALSE(doc->Curve(1)->OneColour);
        EXPECT_EQ(doc->Curve(1)->LineWidth, -1);
        EXPECT_EQ(doc->Axes->PenWidth, 2);
        // This file carries offset 2 where the version 30 file gives 1, so the global follows the
        // file read last.
        EXPECT_EQ(LetterSizeOffset, 2);
        LetterSizeOffset = 0;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST(GraphFile, NewerVersionIsRefusedAndLeavesAUsableDocument)
{
    TScopedProfile profile;
    QByteArray bytes = Fixture("version30.grf");
    // Changes the lowest byte of the version from 30 to 31, the first one that is too new. The
    // rest of the file stays valid, so the version alone causes the refusal.
    bytes[0] = 31;
    TDialogScript dialogs;
    TLoadResult result = TLoadResult::Loaded;
    auto doc = tfunctielijst::CreateFromBytes(bytes, "/tmp/nieuw.grf", &result);
    EXPECT_EQ(result, TLoadResult::Refused);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().text, "Dit bestand is aangemaakt met latere versie van Plotmira\rKan bestand niet laden.");
    EXPECT_EQ(dialogs.last().type, mtWarning);
    // The version is recorded even when the file is refused.
    EXPECT_EQ(LoadedFileVersion, 31);
    EXPECT_EQ(doc->Count(), 0);
    ASSERT_TRUE(doc->Axes);
    // The names come along too, so the document is like the one made with
    // NewGraphDocumentFromProfile(true), not like a bare Create, which leaves them empty.
    EXPECT_EQ(doc->Axes->HorzName, "t");
    EXPECT_EQ(doc->Axes->VertUnit.size(), MaxUnitLength);
    // Even without a graph both ranges must have a width, or there would be nothing to scale a
    // drawing by.
    EXPECT_LT(doc->Axes->XMin, doc->Axes->XMax);
    EXPECT_LT(doc->Axes->YMin, doc->Axes->YMax);
    // Nothing of that file is in the document: saving must not replace it.
    EXPECT_TRUE(doc->FilePath.isEmpty());
    EXPECT_TRUE(doc->FileName.isEmpty());
}

TEST(GraphFile, TruncatedFileKeepsWhatWasReadAndWarns)
{
    TScopedProfile profile;
    const QByteArray full = Fixture("version30.grf");
    ASSERT_FALSE(full.isEmpty());
    // These 25 bytes may be missing as one block. A cut one byte earlier or later leaves a part of
    // a field or of the block, and that counts as damage.
    constexpr int ValueTableFieldsSize = 1 + 10 + 10 + 4;
    // Tries every shorter length, from an empty file up to one byte less than the whole, so each
    // field is cut at each of its bytes.
    for (int length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        // A new script for each length, since exactly one message is expected per load.
        TDialogScript dialogs;
        TLoadResult result = TLoadResult::Loaded;
        auto doc = tfunctielijst::CreateFromBytes(full.left(length), "kapot.grf", &result);
        ASSERT_TRUE(doc->Axes);
        EXPECT_LT(doc->Axes->XMin, doc->Axes->XMax);
        // A cut can lose items, but may not yield more than the three in the file.
        EXPECT_LE(doc->Count(), 3);
        if (length == full.size() - ValueTableFieldsSize) {
            // The value-table fields at the end are absent as a whole: a complete file.
            EXPECT_EQ(result, TLoadResult::Loaded);
            EXPECT_TRUE(dialogs.shown().isEmpty());
            EXPECT_FALSE(doc->TablePanelShown);
        } else {
            // An empty file takes this branch too: length 0 is damaged, not a new document.
            EXPECT_EQ(result, TLoadResult::Damaged);
            EXPECT_EQ(dialogs.messages(), QStringList{kPartlyRead});
            EXPECT_EQ(dialogs.last().type, mtWarning);
        }
        (void)doc->ToBytes();
    }
}

TEST(GraphFile, CutInTheThirdItemKeepsTheFirstTwo)
{
    TScopedProfile profile;
    auto source = RichDocument();
    const QByteArray full = source->ToBytes();
    // Where the third item starts.
    qsizetype third = 0;
    {
        TStreamReader r(full);
        // Walks the file with the same readers that loading uses, past the header, the axes and
        // the first two items. The offset thus stays right when the content of RichDocument
        // changes, though not when the order of the layout does.
        r.skip(5);
        (void)t_assen::CreateFromStream(r, 30);
        ASSERT_EQ(r.readInt32(), 5);
        for (int i = 0; i < 2; ++i) {
            // Each item starts with a byte for its kind; 1 stands before both formulas here.
            ASSERT_EQ(r.readByte(), 1);
            (void)tfunctie::CreateFromStream(r, 30);
        }
        // The position is that of the kind byte of T, before anything of the third item is read.
        third = r.position();
    }
    TDialogScript dialogs;
    TLoadResult result = TLoadResult::Loaded;
    // Ends twenty bytes into T, so its kind is known but its content is incomplete.
    auto doc = tfunctielijst::CreateFromBytes(full.left(third + 20), "kapot.grf", &result);
    EXPECT_EQ(result, TLoadResult::Damaged);
    // The count in the file says 5, yet the document holds just the items read to their end; the
    // half-read table is dropped as a whole.
    ASSERT_EQ(doc->Count(), 2);
    EXPECT_EQ(FormulaText(doc->Function(0)), "2x+1");
    // The axes were read whole and are kept, with their variable names.
    EXPECT_EQ(doc->Axes->HorzName, "x");
    EXPECT_EQ(doc->Axes->YMinText, "-3");
    EXPECT_FALSE(doc->TextBoxes);
    // What follows the items was never reached, so it has its starting value and not that of the
    // source: plot style 0 instead of 1, animation speed 2 instead of 5.
    EXPECT_EQ(doc->PlotStyle, 0);
    EXPECT_EQ(doc->AnimationSpeed, 2);
    // The items that were kept are ready for use: f(1) = 2 * 1 + 1 = 3.
    EXPECT_EQ(ValueAt(*doc->Function(0), 1), 3);
    // Saving only that part must not replace the file: the document keeps no name.
    EXPECT_TRUE(doc->FileName.isEmpty());
    EXPECT_TRUE(doc->FilePath.isEmpty());
    EXPECT_EQ(dialogs.messages(), QStringList{kPartlyRead});
}

TEST(GraphFile, DamagedAxesGiveTheProfileAxes)
{
    TScopedProfile profile;
    TDialogScript dialogs;
    // Leaves the five header bytes and seven bytes of the axes record. Half-read axes are not
    // kept: names, unit and bounds must all be those of the profile.
    const QByteArray bytes = Fixture("version30.grf").left(12);
    auto doc = tfunctielijst::CreateFromBytes(bytes);
    EXPECT_EQ(doc->Axes->HorzName, "t");
    EXPECT_EQ(doc->Axes->VertName, "h");
    EXPECT_EQ(doc->Axes->HorzUnit, "sec");
    EXPECT_EQ(doc->Axes->XMaxText, "9");
    EXPECT_EQ(dialogs.messages(), QStringList{kPartlyRead});
}

TEST(GraphFile, BadCountsAndVersionsAreReadFailures)
{
    TScopedProfile profile;
    // Gives a fresh copy of the version 2 file with four bytes replaced, so one case can't affect
    // the next.
    auto patched = [](qsizetype at, qint32 value) {
        QByteArray bytes = Fixture("version02.grf");
        // Lowest byte first, as the file stores it: 1000, or 0x3E8, becomes E8 03 00 00, and -1
        // becomes four times FF.
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    // The item count of the version-2 fixture follows the header and the axes record.
    const QByteArray v2 = Fixture("version02.grf");
    // Found by reading instead of being written as a number, because the axes record has texts of
    // varying length before this point.
    const qsizetype countAt = [&] {
        TStreamReader r(v2);
        r.skip(5);
        (void)t_assen::CreateFromStream(r, 2);
        return r.position();
    }();
    // The file holds two items. A count of 3 makes the reader take the fields behind them for an
    // item, the large counts ask for far more than there is, and -1 is no count at all.
    for (qint32 count : {-1, 3, 1000000, 0x7FFFFFFF}) {
        SCOPED_TRACE(count);
        TDialogScript dialogs;
        TLoadResult result = TLoadResult::Loaded;
        auto doc = tfunctielijst::CreateFromBytes(patched(countAt, count), QString(), &result);
        EXPECT_EQ(result, TLoadResult::Damaged);
        EXPECT_EQ(dialogs.messages(), QStringList{kPartlyRead});
    }
    // Below 1 or above 1000 the field is no version: damaged. 31 to 1000 is a later
    // version; 1 to 30 are read.
    const struct {
        qint32 version;
        TLoadResult result;
        QString message;
    } versions[] = {
        {0, TLoadResult::Damaged, kPartlyRead},
        {-5, TLoadResult::Damaged, kPartlyRead},
        {1001, TLoadResult::Damaged, kPartlyRead},
        {0x656D6F53, TLoadResult::Damaged, kPartlyRead}, // "Some" of a text file
        {31, TLoadResult::Refused, kNewer},
        {1000, TLoadResult::Refused, kNewer},
    };
    // Only the version is replaced; the items behind it are intact. That the count is 0 shows that
    // they are not read once the version is turned down, whether as damaged or as too new.
    for (const auto& c : versions) {
        SCOPED_TRACE(c.version);
        TDialogScript dialogs;
        TLoadResult result = TLoadResult::Loaded;
        auto doc = tfunctielijst::CreateFromBytes(patched(0, c.version), "tekst.grf", &result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(doc->Count(), 0);
        EXPECT_TRUE(doc->FilePath.isEmpty());
        EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    }
}

TEST(GraphFile, RandomBytesNeverCrash)
{
    TScopedProfile profile;
    // A fixed seed gives the same 300 files on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    for (int run = 0; run < 300; ++run) {
        // From 0 to 599 bytes, so empty files and files shorter than the header take part.
        QByteArray bytes(static_cast<int>(random() % 600), '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());
        // Four random bytes hardly ever form a version from 1 to 30. Every third run therefore
        // sets one from 0 to 30 and gets past the version check, into the records themselves.
        if (run % 3 == 0 && bytes.size() >= 4) // mostly plausible versions
            bytes[0] = static_cast<char>(random() % 31), bytes[1] = bytes[2] = bytes[3] = 0;
        TDialogScript dialogs;
        auto doc = tfunctielijst::CreateFromBytes(bytes);
        ASSERT_TRUE(doc->Axes);
        // However many fields are unreadable, one load reports it once at most. The copy and the
        // save after it must also cope with whatever was kept.
        EXPECT_LE(dialogs.shown().size(), 1);
        (void)tfunctielijst::CreateCopy(*doc)->ToBytes();
    }
}

TEST(GraphFile, FilesOnDisk)
{
    TScopedProfile profile;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("grafiek.grf");

    auto doc = RichDocument();
    TDialogScript dialogs;
    ASSERT_TRUE(doc->SaveToFile(path));
    // A successful save gives the document its path and name; both were empty until now.
    EXPECT_EQ(doc->FileName, "grafiek.grf");
    EXPECT_EQ(doc->FilePath, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    // The file holds the bytes of the document and nothing around them.
    EXPECT_EQ(written, doc->ToBytes());

    TLoadResult result = TLoadResult::Damaged;
    auto read = tfunctielijst::CreateFromFile(path, &result);
    EXPECT_EQ(result, TLoadResult::Loaded);
    EXPECT_EQ(read->FilePath, path);
    EXPECT_EQ(read->FileName, "grafiek.grf");
    EXPECT_EQ(read->Count(), doc->Count());

    // A missing file gives a new document named after the profile, silently.
    auto missing = tfunctielijst::CreateFromFile(dir.filePath("nergens.grf"), &result);
    EXPECT_EQ(result, TLoadResult::Missing);
    EXPECT_EQ(missing->Count(), 0);
    EXPECT_EQ(missing->Axes->HorzName, "t");
    EXPECT_TRUE(missing->FilePath.isEmpty());
    // Nothing was reported up to here, so the single message expected below comes from the folder.
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // A name that exists but cannot be read as a file is a damaged document.
    auto folder = tfunctielijst::CreateFromFile(dir.path(), &result);
    EXPECT_EQ(result, TLoadResult::Damaged);
    EXPECT_EQ(folder->Axes->HorzName, "t");
    EXPECT_EQ(dialogs.messages(), QStringList{kPartlyRead});
}

TEST(GraphFile, FailedSaveKeepsTheOldFileAndIsReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("oud.grf");
    {
        // A block of its own, so that the file is closed and its content written out before the
        // save tries to replace it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("oude inhoud");
    }
    auto doc = RichDocument();
    TDialogScript dialogs;
    bool saved = true;
    {
        // The limit holds for this block alone and is lifted before the old file is read back.
        // saved is declared outside for that reason.
        TFileSizeLimit full;
        saved = doc->SaveToFile(path);
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.last().type, mtError);
    // Compares the fixed beginning; what follows the colon is the reason for the failure and is
    // left open.
    EXPECT_TRUE(dialogs.last().text.startsWith(QStringLiteral("Het bestand kan niet worden opgeslagen: ")));
    // A failed save does not take over the target: the document had no path and still has none.
    EXPECT_TRUE(doc->FilePath.isEmpty());
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    // The old content must be whole, so the new bytes may not be written over the file before they
    // are complete.
    EXPECT_EQ(old.readAll(), "oude inhoud");

    // A path in a folder that does not exist fails the same way.
    EXPECT_FALSE(doc->SaveToFile(dir.filePath("geen/map/x.grf")));
    // The script still holds the first failure, so 2 means one more message.
    EXPECT_EQ(dialogs.shown().size(), 2);
}

TEST(GraphFile, SavingCanBeForbidden)
{
    QTemporaryDir dir;
    auto doc = tfunctielijst::Create();
    TDialogScript dialogs;
    SavingAllowed = false;
    EXPECT_FALSE(doc->SaveToFile(dir.filePath("x.grf")));
    // The switch is global, so it goes back on straight after the call and before the checks.
    SavingAllowed = true;
    EXPECT_EQ(dialogs.messages(), QStringList{"Bewaren niet toegestaan"});
    EXPECT_FALSE(QFile::exists(dir.filePath("x.grf")));
}

TEST(GraphFile, ReadFromAWebAddress)
{
    TScopedProfile profile;
    TDocumentServer server;
    // Served at a path with a folder in it; any path that is not put here is answered with 404.
    server.put("/les/grafiek.grf", Fixture("version19.grf"));
    server.put("/nieuw.grf", [] {
        QByteArray b = Fixture("version30.grf");
        // Makes it version 40, later than the 30 that can be read.
        b[0] = 40;
        return b;
    }());
    TDialogScript dialogs;
    TLoadResult result = TLoadResult::Damaged;
    // Cleared first, so that 19 can't be left over from another test.
    LoadedFileVersion = 0;
    auto doc = tfunctielijst::CreateFromURL(server.url("/les/grafiek.grf"), FileVersion, &result);
    EXPECT_EQ(result, TLoadResult::Loaded);
    EXPECT_EQ(LoadedFileVersion, 19);
    EXPECT_EQ(doc->FilePath, server.url("/les/grafiek.grf"));
    // A document from the web keeps its address as the path but gets no file name, unlike one read
    // from disk, which gets both.
    EXPECT_TRUE(doc->FileName.isEmpty());
    EXPECT_EQ(doc->Count(), 2);
    LetterSizeOffset = 0;

    auto refused = tfunctielijst::CreateFromURL(server.url("/nieuw.grf"), FileVersion, &result);
    EXPECT_EQ(result, TLoadResult::Refused);
    EXPECT_EQ(refused->Count(), 0);
    EXPECT_TRUE(refused->FilePath.isEmpty());
    // The one message is that of the refused file; the first load was silent.
    EXPECT_EQ(dialogs.shown().size(), 1);

    // A failed download: a new document after the profile, no message.
    auto missing = tfunctielijst::CreateFromURL(server.url("/weg.grf"), FileVersion, &result);
    EXPECT_EQ(result, TLoadResult::Missing);
    EXPECT_EQ(missing->Axes->HorzName, "t");
    // Still the same single message, so the failed download added none.
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST(GraphDocument, ProgramDocumentAndTheNameTable)
{
    TScopedProfile profile;
    QTemporaryDir dir;
    const QString path = dir.filePath("g.grf");
    {
        // The document saved here is a temporary and takes its names out of the table when it
        // goes. The entries counted after loading are then those of the loaded document.
        TDialogScript dialogs;
        ASSERT_TRUE(RichDocument()->SaveToFile(path));
    }
    // Counts the entries with a Callback; names in the table without one are left out.
    auto entries = [] {
        int n = 0;
        for (int i = 0; i < FunctionNames->Count(); ++i)
            n += FunctionNames->Entry(i)->Callback != nullptr;
        return n;
    };
    LoadCurrentGraphDocument(path, false);
    ASSERT_TRUE(CurrentGraphDocument);
    EXPECT_EQ(CurrentGraphDocument->Count(), 5);
    // f, T and h are callable; g has family parameters.
    EXPECT_EQ(entries(), 3);
    TFunDesc* entry = nullptr;
    EXPECT_TRUE(FunctionNames->FindFunctie("f", entry));

    TWorkingDocument work;
    // Source does not own the document, so it has to be cleared when the current one is replaced,
    // or it would point at freed memory.
    work.Source = CurrentGraphDocument.get();
    MakeNewCurrentGraphDocument(true);
    EXPECT_EQ(work.Source, nullptr);
    EXPECT_EQ(CurrentGraphDocument->Axes->HorzName, "t");
    // The old document's functions left the table with it.
    EXPECT_EQ(entries(), 0);
    // The global owns the document and would otherwise carry it into the next test.
    CurrentGraphDocument.reset();
}

TEST(WorkingDocument, EveryLiveOneForgetsWhatGoes)
{
    auto graph = tfunctielijst::Create();
    auto other = tfunctielijst::Create();
    // Each has a working list that owns its formulas; Function points into that list and Source at
    // a document owned elsewhere. Two of them, with different sources, show that clearing one
    // leaves the other alone.
    TWorkingDocument a, b;
    a.List = tfunctielijst::Create();
    a.List->Add(Formula("x", "g"));
    a.Function = a.List->Add(Formula("x^2", "f"));
    a.Source = graph.get();
    b.List = tfunctielijst::Create();
    b.Function = b.List->Add(Formula("x^3", "h"));
    b.Source = other.get();

    // A formula that goes: only the document whose working formula it was forgets it.
    b.List->Delete(0);
    EXPECT_EQ(b.Function, nullptr);
    EXPECT_NE(a.Function, nullptr);
    a.List->Delete(0); // g, not the working formula
    // f moves from index 1 to 0 when g goes, while the pointer to it stays the same.
    EXPECT_EQ(a.List->IndexOf(a.Function), 0);

    // A graph document that goes: only the documents taken from it forget it.
    graph.reset();
    EXPECT_EQ(a.Source, nullptr);
    // The other source is still alive, so its pointer must survive.
    EXPECT_EQ(b.Source, other.get());

    // A load forgets every source.
    tfunctielijst::CreateFromBytes(tfunctielijst::Create()->ToBytes());
    // The loaded document has nothing to do with other, which still exists, and yet the source is
    // cleared.
    EXPECT_EQ(b.Source, nullptr);

    // The working list itself going takes its working formula along.
    a.List.reset();
    EXPECT_EQ(a.Function, nullptr);
}

TEST(GraphDocument, ItemQueries)
{
    auto doc = tfunctielijst::Create();
    EXPECT_FALSE(doc->HasVisibleFunction());
    doc->Add(Curve("t", "t", 0, 1));
    EXPECT_FALSE(doc->HasVisibleFunction()); // curves do not count
    tfunctie* hidden = doc->Add(Table("T", {{0, 0}}));
    hidden->Visible = false;
    EXPECT_FALSE(doc->HasVisibleFunction());
    // The hidden table still counts here, though it does not count as visible.
    EXPECT_EQ(doc->TableCount(), 1);
    tfunctie* f = doc->Add(Formula("x", "f"));
    EXPECT_TRUE(doc->HasVisibleFunction());
    EXPECT_EQ(doc->IndexOf(f), 2);
    doc->Move(2, 0);
    EXPECT_EQ(doc->IndexOf(f), 0);
    // The move turns curve, T, f into f, curve, T: the items in between each shift one place up.
    EXPECT_EQ(doc->IndexOf(hidden), 2);
    // f and the hidden T count, the curve does not, so the number is below the 3 items of the
    // document.
    EXPECT_EQ(doc->FunctionCount(), 2);

    // There is no list yet, and the query must then give null.
    EXPECT_EQ(doc->TextBoxAt(5, 5), nullptr);
    doc->TextBoxes = std::make_unique<TTextBoxList>();
    doc->TextBoxes->push_back(ttextbox::Create());
    doc->TextBoxes->back()->BoxRect = {0, 0, 10, 10};
    // The right and bottom edges belong to the box: (10, 10) is a hit, while x = 11 is just
    // outside.
    EXPECT_EQ(doc->TextBoxAt(10, 10), doc->TextBoxes->back().get());
    EXPECT_EQ(doc->TextBoxAt(11, 5), nullptr);
}
