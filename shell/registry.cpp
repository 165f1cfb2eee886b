/*
 * Keeps the tables through which higher layers offer topic windows, document kinds and the teacher
 * menu to the shell. Layers fill them by the Register functions, and the shell looks entries up by
 * topic code or lower-case extension, getting null where there is none.
 */
#include "shell/registry.h"

#include <map>

namespace {
// Function-local statics: registrations run from static initialisers of other
// libraries, in no fixed order.
std::map<TTopicCode, TTopicOpener>& Topics()
{
    static std::map<TTopicCode, TTopicOpener> topics;
    return topics;
}

std::map<QString, TDocumentKind>& Kinds()
{
    static std::map<QString, TDocumentKind> kinds;
    return kinds;
}

std::function<int()>& TeacherMenu()
{
    static std::function<int()> opener;
    return opener;
}
} // namespace

void RegisterTopicWindow(TTopicCode topic, TTopicOpener opener)
{
    // An empty opener removes the entry, so a stored opener can be called without a further test.
    if (opener)
        Topics()[topic] = std::move(opener);
    else
        Topics().erase(topic);
}

void UnregisterTopicWindow(TTopicCode topic)
{
    Topics().erase(topic);
}

bool TopicWindowRegistered(TTopicCode topic)
{
    return FindTopicOpener(topic) != nullptr;
}

const TTopicOpener* FindTopicOpener(TTopicCode topic)
{
    const auto it = Topics().find(topic);
    // The pointer stays valid while other topics come and go, but not after this topic's own entry
    // is erased.
    return it == Topics().end() ? nullptr : &it->second;
}

TTopicCode TopicOfCode(int code)
{
    switch (code) {
    case tcSlopes:
    case tcSlopesAlt:
        // Both slopes codes come out as one, so a window is registered under tcSlopesAlt alone.
        return tcSlopesAlt;
    case tcGraphs:
    case tcLine:
    case tcGrowth:
    case tcIncrease:
    case tcFindFormula:
    case tcParabola:
    case tcTrig:
    case tcAreas:
    case tcWebGraphs:
    case tcTaylor:
    case tcTwoVariables:
    case tcLinearProgramming:
    case tcDiffEq:
    case tcSecondOrderDiffEq:
    case tcFinance:
    case tcComplex:
    case tcSequences:
    case tcDiffEqSystem:
        return code;
    default:
        return -1;
    }
}

void RegisterDocumentKind(const QString& extension, TDocumentKind kind)
{
    // A kind without a loader removes the extension instead of storing an entry that cannot load.
    if (kind.load)
        Kinds()[extension.toLower()] = std::move(kind);
    else
        Kinds().erase(extension.toLower());
}

void UnregisterDocumentKind(const QString& extension)
{
    Kinds().erase(extension.toLower());
}

const TDocumentKind* FindDocumentKind(const QString& extension)
{
    const auto it = Kinds().find(extension.toLower());
    return it == Kinds().end() ? nullptr : &it->second;
}

void SetTeacherMenuOpener(std::function<int()> opener)
{
    TeacherMenu() = std::move(opener);
}

const std::function<int()>& TeacherMenuOpener()
{
    return TeacherMenu();
}
