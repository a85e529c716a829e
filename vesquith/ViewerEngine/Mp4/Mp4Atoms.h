// Views over box payloads in memory: ftyp brands, the movie header's time scale, the sample
// description count and a visual sample entry. They copy nothing.
#pragma once

#include <cstdint>

namespace mp4_detail {
inline uint32_t Be32(unsigned char const* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline uint16_t Be16(unsigned char const* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

// A box payload in memory, not owned.
class PayloadView {
public:
    PayloadView(void const* data, unsigned int size)
        : m_data(static_cast<unsigned char const*>(data)), m_size(size) {}

protected:
    unsigned char const* m_data;
    unsigned int m_size;
};
}  // namespace mp4_detail

class Mp4FtypAtom : public mp4_detail::PayloadView {
public:
    using PayloadView::PayloadView;
    bool IsValid() const { return m_data && m_size >= 8; }
    bool HasMajorBrand(unsigned int const* brand) const;
    bool HasCompatibleBrand(unsigned int const* brand) const;
};

class Mp4MvhdAtom : public mp4_detail::PayloadView {
public:
    using PayloadView::PayloadView;
    static unsigned int GetMinSize() { return 100; }
    static unsigned int GetMaxSize() { return 112; }
    bool IsValid() const {
        return m_data && ((m_data[0] == 0 && m_size == 100) || (m_data[0] == 1 && m_size == 112));
    }
    unsigned int GetTimeScale() const {
        return IsValid() ? mp4_detail::Be32(m_data + (m_data[0] == 0 ? 12 : 20)) : 0;
    }
};

class Mp4StsdAtom : public mp4_detail::PayloadView {
public:
    using PayloadView::PayloadView;
    bool IsValid() const { return m_data && m_size >= 8; }
    unsigned int GetNumEntries() const { return IsValid() ? mp4_detail::Be32(m_data + 4) : 0; }

    // Starts at the entry's first pre-defined field; the view is given the bytes left in the
    // payload and is invalid under the 70 bytes it reads.
    class VisualSampleEntry : public mp4_detail::PayloadView {
    public:
        static constexpr unsigned kSize = 70;
        using PayloadView::PayloadView;
        bool IsValid() const;
        unsigned int GetWidth() const { return Readable() ? mp4_detail::Be16(m_data + 16) : 0; }
        unsigned int GetHeight() const { return Readable() ? mp4_detail::Be16(m_data + 18) : 0; }

    private:
        bool Readable() const { return m_data && m_size >= kSize; }
    };
};
