#include "misc/allocator/dlmalloc/mspace_stats.h"

#include "misc/allocator/dlmalloc/mspace_state.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace quv::memory::dlmalloc {

namespace {

struct TreeSum {
    size_t size = 0;
    int count = 0;
};

// Sums the trie below a node through its child links; ring members are not counted.
void SumTree(MState* m, uint32_t offset, TreeSum& sum) {
    if (offset == 0) return;
    TreeChunk* t = m->TreeAt(offset);
    sum.size += t->Size();
    ++sum.count;
    SumTree(m, t->child[0], sum);
    SumTree(m, t->child[1], sum);
}

}  // namespace

MallInfo mspace_mallinfo(mspace msp) {
    MState* m = static_cast<MState*>(msp);
    size_t free_blocks = 1;  // the top
    size_t free_bytes = m->topsize + kChunkOverhead;
    size_t arena = free_bytes;
    for (uint32_t offset = m->least; offset < m->top;) {
        Chunk* c = m->At(offset);
        const uint32_t size = c->Size();
        if (size == 0) break;
        arena += size;
        if (!c->InUse()) {
            free_bytes += size;
            ++free_blocks;
        }
        offset += size;
    }
    MallInfo info;
    info.arena = arena;
    info.ordblks = free_blocks;
    info.hblkhd = m->footprint - arena;
    info.usmblks = m->max_footprint;
    info.uordblks = m->footprint - free_bytes;
    info.fordblks = free_bytes;
    info.keepcost = m->topsize;
    return info;
}

void mspace_malloc_stats(mspace msp) {
    const MallInfo info = mspace_mallinfo(msp);
    kiv_quv_printf("max system bytes = %10lu\n", static_cast<unsigned long>(info.usmblks));
    kiv_quv_printf("system bytes     = %10lu\n",
                   static_cast<unsigned long>(static_cast<MState*>(msp)->footprint));
    kiv_quv_printf("in use bytes     = %10lu\n", static_cast<unsigned long>(info.uordblks));
}

int mspace_report_free_blocks(mspace msp, ReportCallback callback, void* userdata) {
    MState* m = static_cast<MState*>(msp);
    int reported = 0;
    ++reported;
    if (callback(m->Top(), m->topsize, 1, userdata) == 0) return reported;
    for (uint32_t i = 0; i < kTreeBins; ++i) {
        if (m->treebins[i] == 0) continue;
        TreeSum sum;
        SumTree(m, m->treebins[i], sum);
        ++reported;
        if (callback(m->At(m->treebins[i]), sum.size, sum.count, userdata) == 0) return reported;
    }
    for (uint32_t i = 0; i < kSmallBins; ++i) {
        for (uint32_t offset = m->smallbins[i]; offset != 0;) {
            Chunk* c = m->At(offset);
            ++reported;
            if (callback(c, c->Size(), 1, userdata) == 0) return reported;
            offset = c->fd;
        }
    }
    return reported;
}

}  // namespace quv::memory::dlmalloc
