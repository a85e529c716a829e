// Writes to memory mapped for the GPU, noticed by the kernel: tracked pages are write-protected
// so that the first write to each clears the protection on its own (no fault handler of ours),
// and a look at a range collects the pages written since the last look and protects them again.
// Every writer is noticed alike: the CPU, the host's own copies and the kernel (a file read
// into the memory). Where the kernel cannot track a block, nothing is tracked and callers fall
// back to comparing the memory's contents.
//
// Where the kernel lets it, tracked pages can also be dropped: emptied, and filled again at
// their first touch by any thread or by the kernel itself, so that contents nobody looks at
// are never made.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kivhost::gxm {

// Starts tracking the pages of the block [base, base + size); quietly tracks nothing when this
// machine cannot (no write-protect support, or memory of a kind the kernel does not track).
void TrackWrites(const void* base, size_t size);
// Ends the tracking that TrackWrites(base, ...) started.
void UntrackWrites(const void* base);

// Counts the pages over [data, data + size) as written from now on, so that the host writes them
// without a fault a page (a fault costs about as much as copying the page): the next WriteStamp
// of the pages sees them written and protects them again. For the host's own writes of a whole
// range; no effect where the range is not tracked.
void MarkWritten(const void* data, size_t size);

// A stamp of [data, data + size) that changes whenever the range may have been written since
// the stamp was last taken; 0 when the range's writes are not tracked.
uint64_t WriteStamp(const void* data, size_t size);

// Makes the contents of dropped pages: writes all of their bytes, first page first, into
// `pages`. Runs on the tracker's own thread, which serves every fault on dropped memory, so it
// must not touch dropped memory itself.
using PageFiller = void (*)(void* context, uint8_t* pages);

// Whether DropPages can work here: the kernel hands the tracker every first touch of a dropped
// page, its own accesses (a file written from the memory) included.
bool CanDropPages();
// Empties the pages over [data, data + size) of a tracked block and counts them written. At the
// first touch of any of them `fill` makes their contents, which are then put in place counted
// unwritten, as a look after the write would leave them. False, with nothing dropped, where the
// pages cannot be dropped or some of them are dropped already.
bool DropPages(const void* data, size_t size, PageFiller fill, void* context);
// Fills the dropped pages over [data, data + size) now, for code that must not fault on them
// (the GL driver, which holds its locks while it reads memory). Harmless on memory that is
// gone. Never called from a PageFiller.
void FillDroppedPages(const void* data, size_t size);

}  // namespace kivhost::gxm
