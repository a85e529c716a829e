// The block check of UTF-8 text behind scan_utf8, written once over a vector width. Every
// byte is checked against the three bytes before it: it must be a continuation byte exactly
// when one of them is a lead still expecting it, and the byte after certain leads has a
// narrower range (overlong forms, surrogates, values above U+10FFFF).
//
// V supplies the vector type `Vector`, its width `kBytes` and the operations used below; each
// translation unit that includes this header instantiates it for its own instruction set.
#pragma once

#include <cstdint>
#include <cstring>

namespace kiv::ces {

template <typename V>
class BlockScanner {
public:
    using Vector = typename V::Vector;

    BlockScanner() : previous_(V::Splat(0)), errors_(V::Splat(0)), units_(V::Splat(0)) {}

    // Checks one block and adds its UTF-16 units: one per byte that is not a continuation
    // byte, one more for each four-byte lead.
    void Scan(Vector block) {
        const Vector p1 = V::template Previous<1>(block, previous_);
        const Vector p2 = V::template Previous<2>(block, previous_);
        const Vector p3 = V::template Previous<3>(block, previous_);
        const Vector continuation = V::Equal(V::And(block, V::Splat(0xC0)), V::Splat(0x80));
        // Non-zero where a lead before the byte still expects a continuation byte.
        const Vector pending = V::Or(V::SaturatingSub(p1, 0xBF),
                                     V::Or(V::SaturatingSub(p2, 0xDF), V::SaturatingSub(p3, 0xEF)));
        const Vector not_expected = V::Equal(pending, V::Splat(0));
        // Both masks agree (one set, one clear) exactly where the byte is in place.
        Vector bad = V::Equal(not_expected, continuation);
        bad = V::Or(bad, V::Equal(V::And(block, V::Splat(0xFE)), V::Splat(0xC0)));
        bad = V::Or(bad, V::AtLeast(block, 0xF5));
        bad = V::Or(bad, V::And(V::Equal(p1, V::Splat(0xE0)), V::Below(block, 0xA0)));
        bad = V::Or(bad, V::And(V::Equal(p1, V::Splat(0xED)), V::AtLeast(block, 0xA0)));
        bad = V::Or(bad, V::And(V::Equal(p1, V::Splat(0xF0)), V::Below(block, 0x90)));
        bad = V::Or(bad, V::And(V::Equal(p1, V::Splat(0xF4)), V::AtLeast(block, 0x90)));
        errors_ = V::Or(errors_, bad);
        const Vector one = V::Splat(1);
        const Vector units =
            V::Add(V::AndNot(continuation, one), V::And(V::AtLeast(block, 0xF0), one));
        units_ = V::AddByteSums(units_, units);
        previous_ = block;
    }

    bool Valid() const { return !V::Any(errors_); }
    uint32_t Units() const { return V::Total(units_); }

private:
    Vector previous_;
    Vector errors_;
    Vector units_;
};

// Scans whole blocks, then the rest padded with zeros, then one zero block: a sequence cut at
// the end meets a zero where a continuation byte is due. The padding's own units are taken
// off again.
template <typename V>
bool scan_utf8_blocks(const uint8_t* source, uint32_t length, uint32_t* units_out) {
    constexpr uint32_t kBytes = V::kBytes;
    BlockScanner<V> scanner;
    uint32_t at = 0;
    for (; length - at >= kBytes; at += kBytes) scanner.Scan(V::Load(source + at));
    alignas(32) uint8_t tail[kBytes] = {};
    const uint32_t rest = length - at;
    std::memcpy(tail, source + at, rest);
    scanner.Scan(V::Load(tail));
    scanner.Scan(V::Splat(0));
    *units_out = scanner.Units() - (kBytes - rest + kBytes);
    return scanner.Valid();
}

}  // namespace kiv::ces
