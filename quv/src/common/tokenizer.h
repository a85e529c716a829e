// A word scanner over a character buffer with listed tokens and separators, and quoted strings.
#pragma once

#include <cstddef>
#include <vector>

#include "common/string_types.h"

namespace quv::common {

class Tokenizer {
public:
    enum Type { INITIAL = 0, TOKEN = 1, SEPARATOR = 2, SCAN = 3, OTHER = 4, DONE = 5 };

    struct Location {
        Type _type = INITIAL;
        size_t _pos = 0;       // start of the current word
        size_t _next_pos = 0;  // end of the current word, where scanning goes on
        bool _dirty = true;    // `_word` must be rebuilt
        quv::basic_string<char> _word;
    };

    // Scans the characters of `text`, which must outlive the tokenizer.
    explicit Tokenizer(const quv::basic_string<char>& text);

    // Each character of `chars` becomes a one-character separator.
    void addSeparatorChars(const quv::basic_string<char>& chars);
    void addToken(const quv::basic_string<char>& token);

    bool isDone() const { return _loc._type == DONE; }
    // Advances to the next token or run of other characters.
    Tokenizer& operator++();
    // Makes the current word the double-quoted string at or after the current word; a backslash
    // keeps the next quote in the string. Scanning goes on at the closing quote.
    void nextString();
    // The current word; like a C string it ends at a NUL byte.
    const quv::basic_string<char>& word();
    bool operator==(const char* literal) const;
    bool operator!=(const char* literal) const { return !(*this == literal); }

    const Location& location() const { return _loc; }

private:
    // The length of the first listed string that starts at `pos`, or 0.
    size_t match(const std::vector<quv::basic_string<char>>& list, size_t pos) const;
    void finish();

    const char* _src = nullptr;
    size_t _src_size = 0;
    std::vector<quv::basic_string<char>> _tokens;
    std::vector<quv::basic_string<char>> _separators;
    Location _loc;
};

}  // namespace quv::common
