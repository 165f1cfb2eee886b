// The shared loader messages of the topic documents, and the quiet graph body that
// keeps a topic document's load down to one message.
#include <gtest/gtest.h>

#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/stream.h"
#include "plotting/loadmessages.h"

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
