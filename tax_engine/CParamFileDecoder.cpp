#include "tax_engine/CParamFileDecoder.h"

#include "tax_engine/ParamFileKey.h"

CParamFileDecoder::CParamFileDecoder() = default;
CParamFileDecoder::~CParamFileDecoder() = default;

bool CParamFileDecoder::DecryptToText(std::string path, std::string& out) {
    if (!m_cipher) m_cipher = std::make_unique<CBlowfishCipher>();
    const std::string& key = ParamFileKeyBytes();
    m_cipher->Initialize(reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()), {0, 0},
                         CBlowfishCipher::ECB, CBlowfishCipher::FillZeros);
    std::string text;
    m_cipher->DecryptFileToText(path, text);
    out = std::move(text);
    return true;
}
