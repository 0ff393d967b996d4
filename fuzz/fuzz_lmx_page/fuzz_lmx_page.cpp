// Arbitrary bytes as a page stored in the help database: decompression, then the page key and
// the Windows-1252 decoding that the reader applies to what comes out. Each input is also
// compressed first, so that whole streams reach those steps and must come back unchanged.
#include "doc_reader/help_core/CQZHelpDb.h"
#include "doc_reader/help_core/QZDecompress.h"
#include "platform/text/CodePage.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void readStoredPage(std::string_view stored) {
    const std::optional<std::string> html = QZDecompress(stored);
    const std::string_view text = html ? std::string_view(*html) : stored;
    const std::string key = CQZHelpDb::MakePageKey(text);
    if (key.empty() || key.size() > 2 * text.size() + 1) __builtin_trap();
    (void)platform::toUtf8(text, platform::CodePage::Windows1252);
    (void)platform::toUtf8(key, platform::CodePage::Windows1252);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    readStoredPage(input);

    uLongf streamSize = compressBound(size);
    std::string stream(streamSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(stream.data()), &streamSize, data, size) != Z_OK) return 0;
    stream.resize(streamSize);
    const std::optional<std::string> text = QZDecompress(stream);
    if (!text || *text != input) __builtin_trap();
    readStoredPage(stream);
    return 0;
}
