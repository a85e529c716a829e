// Fuzz target of the reader's UTF-8 String: edits stay inside the buffer whatever the text,
// the collation never reads past its bounds, and the validator agrees with a plain one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Fp/String.h"
#include "plain_utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (String::IsValidUtf8(reinterpret_cast<const char*>(data), unsigned(size)) !=
        PlainValidUtf8(data, size))
        std::abort();
    if (size < 2) return 0;
    static bool tableBuilt = false;
    if (!tableBuilt) String::BuildUtf8ComparisonTable(), tableBuilt = true;
    const unsigned capacity = data[0] % 48 + 1;
    const int position = int(static_cast<int8_t>(data[1])) % 20;
    const size_t half = (size - 2) / 2;
    // Zero-terminated operands from the input.
    std::vector<char> a(data + 2, data + 2 + half), b(data + 2 + half, data + size);
    a.push_back('\0');
    b.push_back('\0');
    std::vector<char> buffer(capacity + 8, '#');
    String s(buffer.data(), capacity);
    s.SetTo(a.data());
    s.Insert(b.data(), position);
    s.Append(b.data());
    s.Prepend(b.data());
    s.Insert(0x1F600u, position, position + 3);
    s.Replace(b.data(), a.data(), 0, 4);
    s.Remove(position, 2);
    s.IndexOf(b.data(), position, 5);
    s.EndsWith(b.data());
    s.Equals(a.data());
    s.Truncate(position + 5);
    s.AppendColour(0x11223344);
    const void* cursor = s.Begin();
    for (int i = 0; i < 64 && s.Advance(cursor); ++i) {
    }
    for (unsigned i = capacity; i < buffer.size(); ++i)
        if (buffer[i] != '#') std::abort();  // written past the capacity
    Utf8StrNCaseCmp(a.data(), b.data(), -1);
    const int n = int(a.size() < b.size() ? a.size() : b.size()) - 1;
    Utf8StrNCaseCmp(a.data(), b.data(), n);
    return 0;
}
