#include "tax_engine/CDoubleBuffering.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

CDoubleBuffering::CDoubleBuffering(std::istream& stream, unsigned char* buffer, int size, int pieceLength)
    : m_stream(stream), m_buffer(buffer), m_iSize(size), m_half(size / 2), m_pieceLength(pieceLength) {
    if (size % 2 != 0) throw std::runtime_error("CDoubleBuffering: m_iSize should be Even Number!");
    if (!stream) throw std::runtime_error("CDoubleBuffering: Referenced File not Opened or in Bad State!");
    if (buffer == nullptr || pieceLength <= 0 || pieceLength > m_half) {
        throw std::runtime_error("CDoubleBuffering: Illegal Construction Data!");
    }
    FillHalf();
}

void CDoubleBuffering::FillHalf() {
    unsigned char* target = m_buffer + m_halfToFill * m_half;
    m_stream.read(reinterpret_cast<char*>(target), m_half);
    if (m_stream.bad()) throw std::runtime_error("CDoubleBuffering: Referenced File not Opened or in Bad State!");
    const auto got = static_cast<int>(m_stream.gcount());
    m_available += got;
    if (got < m_half) m_end = true;
    m_halfToFill = 1 - m_halfToFill;
}

int CDoubleBuffering::GetData(unsigned char* destination, int length) {
    if (length == -1) length = m_pieceLength;
    if (length <= 0 || length > m_half) throw std::runtime_error("CDoubleBuffering::GetData(): Illegal iDataLen!");
    // The unread bytes end at the boundary of the half filled last and are fewer than a half,
    // so the other half is free to take the next part of the stream.
    if (m_available < length && !m_end) FillHalf();
    const int count = std::min(length, m_available);
    if (count == 0) return 0;
    const int first = std::min(count, m_iSize - m_readPosition);
    std::memcpy(destination, m_buffer + m_readPosition, static_cast<std::size_t>(first));
    std::memcpy(destination + first, m_buffer, static_cast<std::size_t>(count - first));
    m_readPosition = (m_readPosition + count) % m_iSize;
    m_available -= count;
    return count;
}
