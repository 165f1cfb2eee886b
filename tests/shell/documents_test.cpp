/*
 * Checks how start arguments fill the program's global topic documents and how an exercise list is
 * found before it is needed. Each test works in its own temporary folder, which also plays the
 * program's folder, so files are first written there and then loaded by name or address. The
 * documents, the document kinds and the profiles are globals, so the fixture sets them up before
 * each test and releases them afterwards.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "formula/globals.h"
#include "plotting/topicdocs.h"
#include "plotting/zoeklijst.h"
#include "shell/documents.h"
#include "shell/profiles.h"
#include "shell/programstate.h"
#include "shell/registry.h"
#include "shell/startargs.h"
#include "tests/plotting/documentserver.h"

namespace {

class ProgramDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        InitProgramGlobals();
        RegisterProgramDocumentKinds();
        SettingsFileName = dir.filePath("plotmiraplus.ini");
        // The flag is global and would otherwise carry the outcome of an earlier test into this
        // one.
        SearchListGiven = false;
    }
    void TearDown() override
    {
        for (const char* ext : {".src", ".dvg", ".2de", ".sde", ".xy"})
            UnregisterDocumentKind(ext);
        ReleaseProgramDocuments();
        ReleaseProfiles();
    }
    void Process(const QStringList& arguments)
    {
        bool given = false;
        // The program path lies inside the temporary folder, so bare file names can be looked up
        // beside it.
        ProcessStartArguments(arguments, given, {dir.filePath("plotmiraplus"), QSize(1280, 1024)});
        SearchListGiven = given;
    }
    QString OneExerciseList(const QString& name)
    {
        tzoeklijst list;
        list.AddCategory("Rechte");
        list.Exercises(0).push_back(tzoekfunctie::Create());
        EXPECT_TRUE(list.store(dir.filePath(name)));
        return dir.filePath(name);
    }
    QTemporaryDir dir;
};

TEST_F(ProgramDocuments, ArgumentsLoadTheTopicDocuments)
{
    auto equation = tdvobject::Create();
    equation->Step = 0.25L;
    ASSERT_TRUE(equation->SaveToFile(dir.filePath("veld.dvg")));
    auto surface = txyobject::Create();
    ASSERT_TRUE(surface->SaveToFile(dir.filePath("opp.xy")));
    TDocumentServer server;
    server.put("/tweede.2de", tsecdvobject::Create()->ToBytes());
    QFile damaged(dir.filePath("kapot.sde"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The length is given because the text holds zero bytes, which would otherwise end it after
    // the first byte.
    damaged.write("\x1e\x00\x00\x00\x01", 5);
    damaged.close();
    const QString list = OneExerciseList("oefen.SRC");

    Process({dir.filePath("veld.dvg"), "opp.xy", server.url("/tweede.2de"), "kapot.sde", list});
    ASSERT_TRUE(CurrentDiffEqDocument);
    // An exact comparison holds because 0.25 has an exact binary form.
    EXPECT_EQ(CurrentDiffEqDocument->Step, 0.25L);
    EXPECT_TRUE(CurrentDiffEqDocument->Complete);
    ASSERT_TRUE(CurrentTwoVariableDocument);
    ASSERT_TRUE(CurrentSecondOrderDocument);
    ASSERT_TRUE(CurrentDiffEqSystemDocument) << "a damaged file gives the document's defaults";
    EXPECT_FALSE(CurrentDiffEqSystemDocument->Complete);
    ASSERT_TRUE(ExerciseList);
    EXPECT_EQ(ExerciseList->aantalfuncties(), 1);
    EXPECT_EQ(ExerciseListFileName, list);
    EXPECT_TRUE(SearchListGiven);
}

TEST_F(ProgramDocuments, ExerciseListBeforeTheFindFormulaTopic)
{
    const QString programFile = OneExerciseList("formule.src");
    PrepareExerciseList(dir.path());
    ASSERT_TRUE(ExerciseList) << "read from the program's folder";
    EXPECT_EQ(ExerciseListFileName, programFile);

    QFile::remove(programFile);
    ExerciseList = std::make_unique<tzoeklijst>();
    PrepareExerciseList(dir.path());
    EXPECT_FALSE(ExerciseList) << "a list without categories and no file: the window builds its own";

    // The file was removed above, so a list that remains here can only be this one.
    ExerciseList = std::make_unique<tzoeklijst>();
    ExerciseList->AddCategory("leeg");
    PrepareExerciseList(dir.path());
    EXPECT_TRUE(ExerciseList) << "a category without exercises stays";
}

} // namespace
