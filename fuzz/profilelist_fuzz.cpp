// The settings-profile list read from arbitrary ini text (as a download gives it).
#include <cstddef>
#include <cstdint>

#include "formula/globals.h"
#include "plotting/profilelist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        InitProgramGlobals();
        SetPasswordRounds(MinPasswordRounds); // a legacy password is hashed on every read
        return true;
    }();
    (void)ready;
    const auto list = tinstellijst::CreateFromBytes(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    tinstellijst copy(*list);
    const QString& stored = copy.StoredPassword();
    // Digests from the input are checked only when their count is refused at once
    // (below the minimum), so each input stays quick; the parse is what matters here.
    const QString rounds = stored.mid(PasswordDigestMark.size()).section('$', 0, 0);
    if (!IsPasswordDigest(stored) || rounds.size() <= 3)
        copy.CheckPassword(QStringLiteral("abc"));
    return copy.Count() >= 0 ? 0 : 0;
}
