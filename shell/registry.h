#pragma once
// The shell reaches the topic windows and the documents of the higher layers only
// through these registries. A layer registers what it builds (usually from a static
// initialiser, see TTopicRegistration); a code or extension with nothing registered
// does nothing.
#include <functional>

#include <QString>

#include "shell/topiccodes.h"

// Opens the topic modally and returns when its window has closed. It receives the
// topic code as the dispatcher routes it (1008 for both slopes codes).
using TTopicOpener = std::function<void(TTopicCode code)>;

void RegisterTopicWindow(TTopicCode topic, TTopicOpener opener);
void UnregisterTopicWindow(TTopicCode topic);
bool TopicWindowRegistered(TTopicCode topic);
const TTopicOpener* FindTopicOpener(TTopicCode topic);

// The topic a dispatched code opens: 2001 and 1008 are one topic (1008); the
// menu codes, 2007, 2009, 2013 and every other number name no topic (-1).
TTopicCode TopicOfCode(int code);

struct TTopicRegistration {
    TTopicRegistration(TTopicCode topic, TTopicOpener opener) { RegisterTopicWindow(topic, std::move(opener)); }
};

// A document kind that may be named on the command line, by its extension.
struct TDocumentKind {
    bool acceptsUrl = true;   // a web address is handed to the loader
    bool loadsMissing = false; // a path that does not exist still goes to the loader (a new document)
    // Loads the document into its global; isUrl tells a web address from a path.
    // A failure leaves the document at what its loader gives on failure.
    std::function<void(const QString& name, bool isUrl)> load;
};

// extension: lower case with its dot, for example ".grf".
void RegisterDocumentKind(const QString& extension, TDocumentKind kind);
void UnregisterDocumentKind(const QString& extension);
const TDocumentKind* FindDocumentKind(const QString& extension);

struct TDocumentKindRegistration {
    TDocumentKindRegistration(const QString& extension, TDocumentKind kind)
    {
        RegisterDocumentKind(extension, std::move(kind));
    }
};

// The teacher menu (password, settings editor); returns its modal result.
void SetTeacherMenuOpener(std::function<int()> opener);
const std::function<int()>& TeacherMenuOpener();
