// Word scanner: tokens, separators, runs of other characters and quoted strings.
#include "common/tokenizer.h"

#include <cstring>

namespace quv::common {

Tokenizer::Tokenizer(const quv::basic_string<char>& text) {
    if (!text.empty()) {
        _src = text.data();
        _src_size = text.size();
    }
}

void Tokenizer::addSeparatorChars(const quv::basic_string<char>& chars) {
    for (char c : chars) _separators.emplace_back(1, c);
}

void Tokenizer::addToken(const quv::basic_string<char>& token) {
    // An empty token would match everywhere without moving on.
    if (!token.empty()) _tokens.push_back(token);
}

size_t Tokenizer::match(const std::vector<quv::basic_string<char>>& list, size_t pos) const {
    for (const auto& s : list) {
        if (s.size() <= _src_size - pos && std::memcmp(_src + pos, s.data(), s.size()) == 0) {
            return s.size();
        }
    }
    return 0;
}

void Tokenizer::finish() {
    _loc._type = DONE;
    _loc._pos = _loc._next_pos = _src_size;
    _loc._word.clear();
    _loc._dirty = false;
}

Tokenizer& Tokenizer::operator++() {
    if (isDone()) return *this;
    size_t p = _loc._next_pos;
    size_t run_start = 0;
    bool in_run = false;
    while (p < _src_size) {
        const size_t token = match(_tokens, p);
        const size_t separator = token ? 0 : match(_separators, p);
        if (in_run && (token || separator)) break;
        if (token) {
            _loc = Location{TOKEN, p, p + token, true, {}};
            return *this;
        }
        if (separator) {
            p += separator;
            continue;
        }
        if (!in_run) {
            in_run = true;
            run_start = p;
        }
        ++p;
    }
    if (!in_run) {
        finish();
        return *this;
    }
    _loc = Location{OTHER, run_start, p, true, {}};
    return *this;
}

void Tokenizer::nextString() {
    if (isDone()) return;
    size_t open = _loc._pos;
    while (open < _src_size && _src[open] != '"') ++open;
    if (open >= _src_size) {
        finish();
        return;
    }
    size_t close = open + 1;
    while (close < _src_size && !(_src[close] == '"' && _src[close - 1] != '\\')) ++close;
    if (close >= _src_size) {
        finish();
        return;
    }
    _loc = Location{OTHER, open + 1, close, true, {}};
}

const quv::basic_string<char>& Tokenizer::word() {
    if (_loc._dirty) {
        const size_t n = _loc._next_pos - _loc._pos;
        const char* start = _src ? _src + _loc._pos : "";
        _loc._word.assign(start, strnlen(start, n));
        _loc._dirty = false;
    }
    return _loc._word;
}

bool Tokenizer::operator==(const char* literal) const {
    if (isDone() || !_src) return false;
    const size_t n = _loc._next_pos - _loc._pos;
    return std::strlen(literal) == n && std::memcmp(_src + _loc._pos, literal, n) == 0;
}

}  // namespace quv::common
