// Views over the payloads of a book container's boxes: the book profile, the metadata units and
// the covers' sample table. They copy nothing and never read past the bytes they are given.
#pragma once

#include "Mp4/Mp4Atoms.h"

// The book profile: bytes 8 to 11 name the book's format.
class MnbBPRFAtom : public mp4_detail::PayloadView {
public:
    enum BookFormat { kBookSurfing = 0, kComic = 1, kXmdf = 2, kNotABook = 3 };
    MnbBPRFAtom(char const* data, unsigned int size) : PayloadView(data, size) {}
    bool IsValid() const { return m_data && m_size >= 16; }
    int GetBookFormat() const;
};

// A 16-bit unit count followed by the metadata units.
class MnbMTDTAtom : public mp4_detail::PayloadView {
public:
    MnbMTDTAtom(char const* data, unsigned int size) : PayloadView(data, size) {}
    bool IsValid() const { return m_data && m_size > 2; }
    unsigned int GetNumUnits() const { return m_size < 3 ? 0 : mp4_detail::Be16(m_data); }
    char const* GetUnitsData() const {
        return m_size < 3 ? nullptr : reinterpret_cast<char const*>(m_data + 2);
    }
    // The bytes from the first unit to the payload's end.
    unsigned int GetUnitsSize() const { return m_size < 3 ? 0 : m_size - 2; }

    // One unit: size (header included), type, flags, encoding, payload. The size is trusted only
    // when it covers the 10-byte header and fits the bytes left, so a walk advancing by it always
    // moves forward and stays inside the payload; a unit failing that reads as one without data.
    class MetadataUnit {
    public:
        static constexpr unsigned kHeaderSize = 10;
        MetadataUnit(char const* data, unsigned int bytesLeft) { SetData(data, bytesLeft); }
        void SetData(char const* data, unsigned int bytesLeft);
        bool IsValid() const { return m_data != nullptr; }
        unsigned int GetSize() const { return m_data ? mp4_detail::Be16(m_data) : 0; }
        unsigned int GetType() const { return m_data ? mp4_detail::Be32(m_data + 2) : 0; }
        bool IsReadOnly() const { return !m_data || (m_data[6] & 0x07) != 0; }
        unsigned int GetLanguage() const { return m_data ? (m_data[6] & 0x7Fu) * 256u : 0; }
        unsigned int GetEncoding() const { return m_data ? mp4_detail::Be16(m_data + 8) : 65535; }
        char const* GetData() const {
            return m_data ? reinterpret_cast<char const*>(m_data + kHeaderSize) : nullptr;
        }
        unsigned int GetDataSize() const { return m_data ? GetSize() - kHeaderSize : 0; }

    private:
        unsigned char const* m_data = nullptr;
    };
};

// The covers' sample table: a count at 4, then 20-byte records from 8 whose bytes 4 to 7 are the
// sample's offset and 8 to 11 its size. A record outside the payload reads as offset and size 0.
class MnbMDSTAtom : public mp4_detail::PayloadView {
public:
    static constexpr unsigned kRecordSize = 20;
    MnbMDSTAtom(char const* data, unsigned int size) : PayloadView(data, size) {}
    bool IsValid() const { return m_data && m_size > 8; }
    unsigned int GetNumSamples() const { return m_size < 9 ? 0 : mp4_detail::Be32(m_data + 4); }
    unsigned int GetSampleOffset(unsigned int index) const { return RecordWord(index, 4); }
    unsigned int GetSampleSize(unsigned int index) const { return RecordWord(index, 8); }

private:
    unsigned int RecordWord(unsigned int index, unsigned int at) const;
};
