// The formatting entries: prnt and wprnt over any sink function, and the sprintf family
// over the framework's buffer sinks.
#include <stdarg.h>

#include "std/stdc/format_engine.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace {

using quv::stdc::detail::Engine;

// Unbounded buffer: a character is stored and the position advances; a control value
// stores a NUL without advancing, so the text is always terminated.
struct SprintfChar {
    static constexpr int kBegin = KIV_QUV_SINK_BEGIN;
    static constexpr int kEnd = KIV_QUV_SINK_END;
    char* position;
    void operator()(int c) {
        if (c < 256)
            *position++ = static_cast<char>(c);
        else
            *position = 0;
    }
};

// Bounded buffer: characters beyond the limit and control values store a NUL at the
// position without advancing.
template <typename Char, int Begin, int End, int Limit>
struct CharLimit {
    static constexpr int kBegin = Begin;
    static constexpr int kEnd = End;
    size_t limit;
    size_t count;
    Char* position;
    void operator()(int c) {
        if (c < Limit && count < limit) {
            *position++ = static_cast<Char>(c);
            ++count;
        } else {
            *position = 0;
        }
    }
};
using SprintfCharLimit = CharLimit<char, KIV_QUV_SINK_BEGIN, KIV_QUV_SINK_END, 256>;
using SwprintfCharLimit = CharLimit<char16_t, KIV_QUV_WSINK_BEGIN, KIV_QUV_WSINK_END, 0x10000>;

// Counts without writing.
struct SprintfCharNullBuffer {
    static constexpr int kBegin = KIV_QUV_SINK_BEGIN;
    static constexpr int kEnd = KIV_QUV_SINK_END;
    void operator()(int) {}
};

// Any sink function with its context.
template <int Begin, int End>
struct FunctionSink {
    static constexpr int kBegin = Begin;
    static constexpr int kEnd = End;
    kiv_quv_sink_t sink;
    void* context;
    void operator()(int c) { sink(context, c); }
};

template <typename Char, typename Sink>
int run(Sink sink, const Char* format, va_list args) {
    if (!format) return 0;
    return Engine<Char, Sink>(sink).run(format, args);
}

}  // namespace

int prnt(kiv_quv_sink_t sink, void* context, const char* format, va_list args) {
    if (!sink) return 0;
    return run(FunctionSink<KIV_QUV_SINK_BEGIN, KIV_QUV_SINK_END>{sink, context}, format, args);
}

int wprnt(kiv_quv_sink_t sink, void* context, const char16_t* format, va_list args) {
    if (!sink) return 0;
    return run(FunctionSink<KIV_QUV_WSINK_BEGIN, KIV_QUV_WSINK_END>{sink, context}, format, args);
}

extern "C" {

int kiv_quv_vsprintf(char* buf, const char* format, va_list args) {
    return run(SprintfChar{buf}, format, args);
}

int kiv_quv_sprintf(char* buf, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = kiv_quv_vsprintf(buf, format, args);
    va_end(args);
    return n;
}

int kiv_quv_vsnprintf(char* buf, size_t size, const char* format, va_list args) {
    if (size == 0) return run(SprintfCharNullBuffer{}, format, args);
    return run(SprintfCharLimit{size - 1, 0, buf}, format, args);
}

int kiv_quv_snprintf(char* buf, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = kiv_quv_vsnprintf(buf, size, format, args);
    va_end(args);
    return n;
}

int kiv_quv_vswprintf(char16_t* buf, size_t size, const char16_t* format, va_list args) {
    // Size 0 writes nothing: the count comes from a run that keeps no text.
    if (size == 0) return run(SprintfCharNullBuffer{}, format, args);
    return run(SwprintfCharLimit{size - 1, 0, buf}, format, args);
}

int kiv_quv_swprintf(char16_t* buf, size_t size, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = kiv_quv_vswprintf(buf, size, format, args);
    va_end(args);
    return n;
}

}  // extern "C"
