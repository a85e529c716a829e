// NUK::Lodex::MD5: the name digest of packed archives (RFC 1321), with the upper-case rule.
#pragma once

#include <cstdint>

namespace NUK {
namespace Lodex {

class MD5 {
public:
    MD5() { init(); }
    // Hashes the name's bytes (ASCII letters turned to upper case when asked) and finalizes.
    MD5(char const* name, bool upperCase);

    void init();
    void update(unsigned char const* data, unsigned int length);  // ignored once finalized
    void finalize();

    unsigned char const* digest() const { return m_digest; }

private:
    void transform(unsigned char const* block);

    uint32_t m_state[4];
    uint64_t m_bitCount;
    unsigned char m_buffer[64];
    unsigned char m_digest[16];
    bool m_finalized;
};

}  // namespace Lodex
}  // namespace NUK
