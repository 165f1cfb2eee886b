// The shared loader messages of the topic documents, the quiet graph body that keeps
// a topic document's load down to one message, and the file dialog they share.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/stream.h"
#include "plotting/filechooser.h"
#include "plotting/loadmessages.h"
#include "tests/support/filedialogs.h"

TEST(LoadMessages, OneWarningPerFailureAndNoneOnSuccess)
{
    struct Case {
        TDocumentLoad result;
        QString text;
    };
    const Case cases[] = {
        {TDocumentLoad::CannotOpen, QStringLiteral("Het bestand rijen.disc kan niet worden gelezen.")},
        {TDocumentLoad::Newer,
            QStringLiteral("Dit bestand is aangemaakt met latere versie van Plotmira\rKan bestand niet laden.")},
        {TDocumentLoad::Damaged, QStringLiteral("Dit bestand is beschadigd\rKan bestand niet laden.")},
    };
    for (const Case& c : cases) {
        TDialogScript dialogs;
        ShowLoadMessage(c.result, QStringLiteral("rijen.disc"));
        ASSERT_EQ(dialogs.messages(), QStringList{c.text});
        EXPECT_EQ(dialogs.last().type, mtWarning);
    }
    TDialogScript dialogs;
    ShowLoadMessage(TDocumentLoad::Loaded, QStringLiteral("rijen.disc"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST(LoadMessages, GraphBodyIsQuietOnlyWhileTheGuardLives)
{
    // A body of a newer version and a damaged body: each warns on its own, and not at
    // all inside the guard, also when guards nest.
    auto readBody = [](int version, const QByteArray& body) {
        auto doc = tfunctielijst::Create();
        TStreamReader reader(body);
        return doc->LoadFromStream(reader, version);
    };
    const QByteArray damaged("\x01\x02", 2);
    {
        TDialogScript dialogs;
        EXPECT_EQ(readBody(FileVersion + 1, QByteArray()), TLoadResult::Refused);
        EXPECT_EQ(readBody(FileVersion, damaged), TLoadResult::Damaged);
        EXPECT_EQ(dialogs.messages(), (QStringList{GraphFileMessage::Newer, GraphFileMessage::Damaged}));
    }
    {
        TDialogScript dialogs;
        TQuietGraphBody outer;
        {
            TQuietGraphBody inner;
            EXPECT_EQ(readBody(FileVersion + 1, QByteArray()), TLoadResult::Refused);
        }
        EXPECT_EQ(readBody(FileVersion, damaged), TLoadResult::Damaged);
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    TDialogScript dialogs;
    readBody(FileVersion, damaged);
    EXPECT_EQ(dialogs.messages(), QStringList{"Dit bestand is beschadigd.\r"
                                        "Alleen het leesbare deel is geladen; de rest staat op de beginwaarden."});
}

// The graphing program's file dialog: filters shown by their names, and a save name
// typed with quotes refused with a message instead of becoming another name.
TEST(FileChooser, LabelsByNameAndAQuotedSaveNameRefused)
{
    QTemporaryDir dir;
    QStringList labels;
    TDialogScript dialogs;
    QTimer::singleShot(0, [&] {
        QFileDialog* fd = ActiveFileDialog();
        ASSERT_TRUE(fd);
        labels = FilterLabels(*fd);
        EXPECT_TRUE(TypeNameAndEnter(*fd, QStringLiteral("Kopie \"x\".grf"))); // it stays for another name
        EXPECT_FALSE(TypeNameAndEnter(*fd, QStringLiteral("Kopie x.grf")));
    });
    TFileDialogRequest request;
    request.Kind = TFileDialogKind::Save;
    request.Filter = QStringLiteral("Grafiek bestanden(*.grf)|*.grf;*.grp");
    request.InitialFolder = dir.path();
    const TFileDialogReply reply = RunFileDialog(request);
    EXPECT_EQ(labels, QStringList{QStringLiteral("Grafiek bestanden(*.grf)")});
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Een bestandsnaam kan geen \" bevatten.")});
    ASSERT_TRUE(reply.Accepted);
    EXPECT_EQ(reply.FileName, dir.filePath(QStringLiteral("Kopie x.grf")));
}
