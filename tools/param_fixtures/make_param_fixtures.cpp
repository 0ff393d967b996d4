// Writes the damaged and unusual parameter files the engine's tests read, each named after
// what is wrong with it:
//   make_param_fixtures <folder>
// All are made with the default parameter-file key.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tax_engine/CBlowfishCipher.h"
#include "tax_engine/ParamFileKey.h"

namespace {

const char kOfficeText[] =
    "2018\t9\tFinanzamt Wien 1/23\t3.9\t0.40\t9\n"
    "2018\t46\tFinanzamt Linz\t3.9\t0.36\t4\n";

std::string encrypted(const std::string& plain, int mode = CBlowfishCipher::ECB,
                      int fillMode = CBlowfishCipher::FillZeros) {
    const std::string& key = ParamFileKeyBytes();
    CBlowfishCipher cipher;
    cipher.Initialize(reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()), {0, 0}, mode,
                      fillMode);
    std::istringstream in(plain);
    std::ostringstream out;
    cipher.EncryptStream(in, out);
    return out.str();
}

// A plain text without zero bytes, so that every decrypted byte lands in the text.
std::string letters(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('A' + i % 26);
    return text;
}

void write(const std::filesystem::path& folder, const char* name, const std::string& bytes) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_param_fixtures <folder>\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        constexpr std::size_t header = 32;

        write(folder, "header_only.dat", encrypted(""));
        write(folder, "broken_body_20_bytes.dat", encrypted(letters(24)).substr(0, header + 20));
        // One whole piece of 384 bytes, then a last piece of 20.
        write(folder, "broken_body_404_bytes.dat", encrypted(letters(408)).substr(0, header + 404));
        write(folder, "broken_mode_header.dat", encrypted(kOfficeText, CBlowfishCipher::CBC));
        write(folder, "broken_fill_header.dat", encrypted(kOfficeText, CBlowfishCipher::ECB, CBlowfishCipher::FillBlanks));
        write(folder, "broken_truncated_header.dat", encrypted(kOfficeText).substr(0, 20));

        // The check header does not cover the body: one changed byte leaves the header valid and
        // turns the first block into noise.
        std::string altered = encrypted(kOfficeText);
        altered[header] = static_cast<char>(altered[header] ^ 0x01);
        write(folder, "broken_altered_body.dat", altered);
    } catch (const std::exception& error) {
        std::cerr << "make_param_fixtures: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
