// The book profile's format tags, the metadata unit's size check and the sample records.
#include "Mp4/MnbAtoms.h"

#include <cstring>

// Decodes big-endian box payloads after checking their length, and answers short or malformed
// input with a neutral value instead of an error.
int MnbBPRFAtom::GetBookFormat() const {
    if (!IsValid()) return kNotABook;
    static char const* const kTags[] = {"BKSF", "QOMA", "XMDF"};
    // A tag's position is its BookFormat value, so both orders must agree.
    for (int format = 0; format < 3; ++format)
        if (std::memcmp(m_data + 8, kTags[format], 4) == 0) return format;
    return kNotABook;
}

void MnbMTDTAtom::MetadataUnit::SetData(char const* data, unsigned int bytesLeft) {
    m_data = nullptr;
    if (!data || bytesLeft < kHeaderSize) return;
    auto const* bytes = reinterpret_cast<unsigned char const*>(data);
    const unsigned size = mp4_detail::Be16(bytes);
    if (size >= kHeaderSize && size <= bytesLeft) m_data = bytes;
}

unsigned int MnbMDSTAtom::RecordWord(unsigned int index, unsigned int at) const {
    if (index >= GetNumSamples()) return 0;
    // Computed in 64 bits so a huge index cannot wrap; record 2 ends at 8 + 40 + 20 = 68.
    const unsigned long long end = 8ull + (unsigned long long)index * kRecordSize + kRecordSize;
    if (end > m_size) return 0;
    return mp4_detail::Be32(m_data + 8 + index * kRecordSize + at);
}
