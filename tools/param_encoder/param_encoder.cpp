// Makes the engine's parameter files from their plain sources, and reads them back:
//   param_encoder encrypt <plain.txt> <file.dat>   the plain text is UTF-8, stored as Windows-1252
//   param_encoder decrypt <file.dat> <plain.txt>   writes the text as UTF-8
// Files are made with the default parameter-file key and the settings the engine reads them
// with (ECB, zero fill, zero initial vector).

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/text/CodePage.h"
#include "tax_engine/CBlowfishCipher.h"
#include "tax_engine/ParamFileKey.h"

namespace {

void initializeForParamFiles(CBlowfishCipher& cipher) {
    const std::string& key = ParamFileKeyBytes();
    cipher.Initialize(reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()), {0, 0},
                      CBlowfishCipher::ECB, CBlowfishCipher::FillZeros);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void refuseSameFile(const std::string& input, const std::string& output) {
    std::error_code error;
    if (std::filesystem::equivalent(input, output, error)) {
        throw std::runtime_error(input + " and " + output + " are the same file");
    }
}

// Writes the whole output at once; a half-written file is removed so that it cannot pass for a
// finished one in the next build.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw std::runtime_error("cannot write " + path);
    }
}

void encrypt(const std::string& input, const std::string& output) {
    refuseSameFile(input, output);
    const std::string utf8 = readFile(input);
    // The reader ends the text at a zero byte, so a zero inside would cut the file short.
    if (utf8.find('\0') != std::string::npos) throw std::runtime_error(input + " holds a zero byte");
    bool lossy = false;
    std::istringstream plain(platform::fromUtf8(utf8, platform::CodePage::Windows1252, &lossy));
    if (lossy) throw std::runtime_error(input + " holds text that is not UTF-8 or has no Windows-1252 character");

    CBlowfishCipher cipher;
    initializeForParamFiles(cipher);
    std::ostringstream encrypted;
    cipher.EncryptStream(plain, encrypted);
    writeFile(output, encrypted.str());
}

void decrypt(const std::string& input, const std::string& output) {
    refuseSameFile(input, output);
    CBlowfishCipher cipher;
    initializeForParamFiles(cipher);
    std::string text;
    cipher.DecryptFileToText(input, text);
    writeFile(output, platform::toUtf8(text, platform::CodePage::Windows1252));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc == 4 ? argv[1] : "";
    if (command != "encrypt" && command != "decrypt") {
        std::cerr << "usage: param_encoder encrypt <plain.txt> <file.dat>\n"
                     "       param_encoder decrypt <file.dat> <plain.txt>\n";
        return 2;
    }
    const std::string input = argv[2];
    const std::string output = argv[3];
    try {
        if (command == "encrypt") {
            encrypt(input, output);
        } else {
            decrypt(input, output);
        }
    } catch (const std::exception& error) {
        std::cerr << "param_encoder: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
