// A parameter file of arbitrary bytes, split into lines and processed as the start
// arguments (no document kinds registered, a settings file that does not exist).
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_globals.h"
#include "shell/profiles.h"
#include "shell/startargs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    InitGlobalsOnce();
    const QStringList lines =
        ParameterFileLines(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    SettingsFileName = QStringLiteral("/nonexistent/plotmiraplus.ini");
    bool searchListGiven = false;
    ProcessStartArguments(lines, searchListGiven, {QStringLiteral("/nonexistent/plotmiraplus"), QSize(1280, 1024)});
    ReleaseProfiles();
    return 0;
}
