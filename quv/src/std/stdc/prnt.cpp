// The formatting entries: prnt and wprnt over any sink function, and the sprintf family
// over the framework's buffer sinks.
#include <stdarg.h>
#include <stdint.h>

#include "std/stdc/format_engine.h"
#include "std/stdc/kiv_quv_stdio.h"

namespace {

using quv::stdc::detail::Engine;

// A named sink called directly, so that the sprintf family gets it inlined.
template <kiv_quv_sink_t F, int Begin, int End>
struct DirectSink {
    static constexpr int kBegin = Begin;
    static constexpr int kEnd = End;
    void* context;
    void operator()(int c) { F(context, c); }
};

// Codes of Limit and above are control codes, not text. They share the else branch with characters
// that no longer fit: both write a terminator at the current position without advancing. With a
// limit of 3, "abcd" stores a, b and c, and d puts the 0 at index 3, the last place of a four-unit
// buffer.
template <typename Context, typename Char, int Limit>
inline void char_limit(void* context, int c) {
    auto* x = static_cast<Context*>(context);
    if (c < Limit && x->count < x->limit) {
        *x->position++ = static_cast<Char>(c);
        ++x->count;
    } else {
        *x->position = 0;
    }
}

// One unit is set aside for the terminator, so size 1 gives limit 0 and stores no text. Size 0
// would wrap round to INT32_MAX, so callers must deal with it first.
int32_t limit_of(size_t size) {
    return size - 1 < size_t(INT32_MAX) ? int32_t(size - 1) : INT32_MAX;
}

// Any sink function with its context.
template <int Begin, int End>
struct FunctionSink {
    static constexpr int kBegin = Begin;
    static constexpr int kEnd = End;
    kiv_quv_sink_t sink;
    void* context;
    void operator()(int c) { sink(context, c); }
};

// A null format returns before the sink is called, so a buffer behind it is left untouched,
// without even a terminator. The sink is passed by value; state that must outlive the run belongs
// behind its context pointer.
template <typename Char, typename Sink>
int run(Sink sink, const Char* format, va_list args) {
    if (!format) return 0;
    return Engine<Char, Sink>(sink).run(format, args);
}

}  // namespace

// The context is the address of the write pointer, and the reference makes each stored character
// advance it. No size is known here: the buffer must hold the full text and its terminator.
void sprintf_char(void* context, int c) {
    char*& position = *static_cast<char**>(context);
    if (c < 256)
        *position++ = static_cast<char>(c);
    else
        *position = 0;
}

void sprintf_char_limit(void* context, int c) {
    char_limit<SprintfCharLimit, char, 256>(context, c);
}

void swprintf_char_limit(void* context, int c) {
    char_limit<SwprintfCharLimit, char16_t, 0x10000>(context, c);
}

// Both pairs of control codes are tested because byte and wide formatting share this sink. The
// position is never used, so it may be null.
void sprintf_char_null_buffer(void* context, int c) {
    const bool control = c == KIV_QUV_SINK_BEGIN || c == KIV_QUV_SINK_END ||
                         c == KIV_QUV_WSINK_BEGIN || c == KIV_QUV_WSINK_END;
    if (!control) ++static_cast<SprintfCharLimit*>(context)->count;
}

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
    // The address is that of the parameter, so only this function's copy of the pointer moves.
    return run(DirectSink<sprintf_char, KIV_QUV_SINK_BEGIN, KIV_QUV_SINK_END>{&buf}, format, args);
}

int kiv_quv_sprintf(char* buf, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int n = kiv_quv_vsprintf(buf, format, args);
    va_end(args);
    return n;
}

int kiv_quv_vsnprintf(char* buf, size_t size, const char* format, va_list args) {
    // The limit of 0 for size 0 is only a filler, since the counting sink reads neither limit nor
    // position.
    SprintfCharLimit context{size ? limit_of(size) : 0, 0, buf};
    if (size == 0)
        return run(
            DirectSink<sprintf_char_null_buffer, KIV_QUV_SINK_BEGIN, KIV_QUV_SINK_END>{&context},
            format, args);
    return run(DirectSink<sprintf_char_limit, KIV_QUV_SINK_BEGIN, KIV_QUV_SINK_END>{&context},
               format, args);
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
    if (size == 0) {
        // The byte context serves the wide run as well, because the counting sink casts its
        // context to this type.
        SprintfCharLimit none{0, 0, nullptr};
        return run(
            DirectSink<sprintf_char_null_buffer, KIV_QUV_WSINK_BEGIN, KIV_QUV_WSINK_END>{&none},
            format, args);
    }
    // The size counts 16-bit units, not bytes: 4 leaves room for three units and the terminator.
    SwprintfCharLimit context{limit_of(size), 0, buf};
    return run(DirectSink<swprintf_char_limit, KIV_QUV_WSINK_BEGIN, KIV_QUV_WSINK_END>{&context},
               format, args);
}

int kiv_quv_swprintf(char16_t* buf, size_t size, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = kiv_quv_vswprintf(buf, size, format, args);
    va_end(args);
    return n;
}

}  // extern "C"
