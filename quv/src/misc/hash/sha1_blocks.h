// The SHA-1 compression function on whole 64-byte blocks, in its portable form and in the form
// that uses the processor's SHA instructions where it has them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sha1_detail {

using BlockFunction = void (*)(uint32_t hash[5], const uint8_t* data, size_t count);

void process_blocks_portable(uint32_t hash[5], const uint8_t* data, size_t count);
#if defined(__x86_64__)
void process_blocks_sha_ni(uint32_t hash[5], const uint8_t* data, size_t count);
#endif
// The processor's instructions when present, else the portable form.
BlockFunction fastest_block_function();

}  // namespace sha1_detail
