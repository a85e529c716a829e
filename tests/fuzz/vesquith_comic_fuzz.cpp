// Fuzz target of the comic binary: any bytes checked as the version they name, a "0.20" one
// converted, and then every record the engine reads walked through the spread table.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Comic/ComicBinaryCheck.h"
#include "Comic/ComicHeaderConvert.h"
#include "Comic/SpreadTableHandler.h"

namespace {

volatile float g_sink;

void ReadEveryRecord(ComicHeader const* header) {
    for (bool reversed : {false, true}) {
        SpreadTableHandler table;
        table.Init(header, reversed);
        float sum = header->sampleInterval;
        for (unsigned i = 0; i < table.GetNumSpreads(); ++i) {
            Spread const* spread = table.InternalGetSpread(int(i));
            if (!spread) __builtin_trap();  // a checked table has no empty entry
            sum += spread->aspect + float(spread->pageNumber);
            MipSet const* set = spread->GetMipSet();
            for (uint32_t m = 0; m < set->mipCount; ++m) sum += float(set->GetMips()[m].tilesX);
            for (uint32_t a = 0; a < spread->animCount; ++a) {
                PanelAnim const& anim = spread->GetAnims()[a];
                for (uint32_t s = 0; s < anim.sampleCount; ++s) sum += anim.GetSamples()[s].height;
            }
            for (uint32_t c = 0; c < spread->clipCount; ++c)
                sum += float(std::strlen(spread->GetClips()[c].name));
        }
        g_sink = sum;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The engine loads binaries into 16-byte aligned blocks.
    std::vector<uint32_t> block(size / 4 + 1);
    std::memcpy(block.data(), data, size);
    bool v0_20 = size >= 12 && std::memcmp(data + 8, "0.20", 4) == 0;
    if (!v0_20) {
        if (ComicBinaryCheck::CheckV0_21(block.data(), size))
            ReadEveryRecord(reinterpret_cast<ComicHeader const*>(block.data()));
        return 0;
    }
    if (!ComicBinaryCheck::CheckV0_20(block.data(), size)) return 0;
    auto const* source = reinterpret_cast<ComicHeaderV0_20 const*>(block.data());
    unsigned needed = ComputeNeededV0_21HdrSize(source, int(size));
    std::vector<uint32_t> converted(needed / 4 + 1);
    if (ConvertV0_20ToV0_21(source, reinterpret_cast<ComicHeaderV0_21*>(converted.data())) !=
        needed)
        __builtin_trap();
    if (!ComicBinaryCheck::CheckV0_21(converted.data(), needed)) __builtin_trap();
    ReadEveryRecord(reinterpret_cast<ComicHeader const*>(converted.data()));
    return 0;
}
