// Feeds arbitrary bytes to the parameter-file reader and the table parsers four ways: as a
// whole file, as the body behind a valid check header (so that decrypted noise reaches the
// parsers, as with a file whose body was altered), as plain text encrypted and read back, and
// as plain text straight to the parsers. A std::runtime_error is how they refuse bad input; a
// crash, a sanitizer report, any other exception or a round trip that changes the text is a
// finding.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tax_engine/CBlowfishCipher.h"
#include "tax_engine/CQELParamBundeslaender.h"
#include "tax_engine/CQELParamFinanzaemter.h"
#include "tax_engine/CQELParamSVGruppen.h"
#include "tax_engine/CQELParamSVSaetze.h"
#include "tax_engine/ParamFileKey.h"

namespace {

CBlowfishCipher& paramCipher() {
    static CBlowfishCipher cipher = [] {
        CBlowfishCipher c;
        const std::string& key = ParamFileKeyBytes();
        c.Initialize(reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()), {0, 0},
                     CBlowfishCipher::ECB, CBlowfishCipher::FillZeros);
        return c;
    }();
    return cipher;
}

template <typename Action>
void refusedOrDone(Action&& action) {
    try {
        action();
    } catch (const std::runtime_error&) {
    }
}

void parseAll(std::string_view text) {
    refusedOrDone([&] { CQELParamBundeslaender::ParseBundeslaender(text, "fuzz.dat"); });
    refusedOrDone([&] { CQELParamFinanzaemter::ParseFinanzaemter(text, "fuzz.dat", 2018); });
    refusedOrDone([&] { CQELParamSVGruppen::ParseSVGruppen(text, "fuzz.dat"); });
    refusedOrDone([&] { CQELParamSVSaetze::ParseSVSaetze(text, "fuzz.dat", 2018, 1); });
    refusedOrDone([&] { CQELParamSVSaetze::ParseSVSaetze(text, "fuzz.dat", 2018, std::nullopt); });
}

void readAndParse(const std::string& file) {
    std::istringstream in(file);
    std::string text;
    refusedOrDone([&] { paramCipher().DecryptStreamToText(in, "fuzz.dat", text); });
    parseAll(text);  // also what was decrypted before an error
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    readAndParse(bytes);

    std::string header(CBlockCipher::kCheckHeaderSize, '\0');
    paramCipher().GetCheckHeader(reinterpret_cast<unsigned char*>(header.data()));
    readAndParse(header + bytes);

    // The reader gives back each piece of 384 bytes up to its first zero byte.
    std::istringstream plain(bytes);
    std::ostringstream file;
    paramCipher().EncryptStream(plain, file);
    std::string text;
    std::istringstream encrypted(file.str());
    paramCipher().DecryptStreamToText(encrypted, "fuzz.dat", text);
    std::string expected;
    for (std::size_t piece = 0; piece < bytes.size(); piece += 384) {
        const std::string part = bytes.substr(piece, 384);
        expected += part.substr(0, part.find('\0'));
    }
    if (text != expected) __builtin_trap();

    parseAll(bytes);
    return 0;
}
