#pragma once

#include <istream>

// Hands out a stream's bytes in pieces through one caller-owned buffer whose two halves are
// refilled alternately, so a file of any length is read with a single fixed allocation.
// Lives for one pass over the stream.
class CDoubleBuffering {
public:
    // buffer must hold size bytes; size is even and pieceLength at most size / 2.
    CDoubleBuffering(std::istream& stream, unsigned char* buffer, int size, int pieceLength);

    // Copies the next length bytes (-1: the piece length) to destination; fewer at the end
    // of the stream, 0 once it is exhausted.
    int GetData(unsigned char* destination, int length = -1);

private:
    void FillHalf();

    std::istream& m_stream;
    unsigned char* m_buffer;
    int m_iSize;
    int m_half;
    int m_pieceLength;
    int m_readPosition = 0;   // next byte to deliver, 0 to m_iSize - 1
    int m_available = 0;      // bytes read from the stream and not yet delivered
    int m_halfToFill = 0;     // 0 or 1
    bool m_end = false;       // the stream has no more bytes
};
