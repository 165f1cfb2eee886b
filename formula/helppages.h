#pragma once
// The help is a set of web pages: every help button passes its window's help
// context number, which a fixed table maps to a page on the help site.
#include <QString>

struct thelprecord {
    int context;
    const char* page;
};

extern const thelprecord HelpTopics[33];

// The address of the help site, ending in "/". A setting: SetHelpBase replaces the
// host (only http and https addresses are taken; anything else keeps the current one).
QString HelpBase();
bool SetHelpBase(const QString& address);
QString DefaultHelpBase();

// The page address of a context, empty when the context has no page.
QString HelpTopicAddress(int helpContext);
// Opens that page in the browser; a context without a page opens nothing. When the
// desktop cannot open it, a Dutch message names the address.
void ShowHelpTopic(int helpContext);
