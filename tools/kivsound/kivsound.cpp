// kivsound: writes a tone as a WAVE or MP3 test sound.
//   kivsound wav OUT [rate=N] [channels=N] [bits=N] [seconds=X] [tone=HZ] [cut=BYTES]
//                [field=NAME:VALUE]...  (a header field overwritten: riff_size, fmt_size,
//                format, channels, rate, byte_rate, block, bits, data_size)
//   kivsound mp3 OUT [rate=N] [channels=N] [seconds=X] [tone=HZ] [kbps=N] [vbr=0|1]
//                [mpeg=1|2|2.5] [clear=FRAME] [cut=BYTES] [garbage=BYTES] [id3v1=1]
//                [id3v2=SIZE]    (written at the rate asked, which the version must have)
//   kivsound bank OUT  the reader's interface sound bank: one short tone per sound name
// Every value is checked: one out of range, not in decimal or of an option the file's kind does
// not take is refused (exit code 2), and nothing is written.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "sound_writer.h"

namespace {

// The interface sounds the reader plays from its UI bank, each a short mono tone.
int WriteInterfaceBank(const char* path) {
    // Each name must be 1 to 31 bytes long, or SoundBank returns an empty bank and the command
    // fails.
    const struct {
        const char* name;
        double hz, seconds;
    } kSounds[] = {
        {"Popup", 880, 0.08},           {"PopupCancel", 660, 0.08}, {"Start", 990, 0.1},
        {"Accept", 1180, 0.06},         {"Back", 520, 0.06},        {"Settings", 740, 0.06},
        {"CarouselScroll", 1400, 0.03}, {"Error", 220, 0.2},        {"SummaryCredits", 830, 0.1},
        {"UpDown_Scroll", 1250, 0.03}};
    std::vector<kivsound::BankSound> sounds;
    for (const auto& s : kSounds) {
        kivsound::ToneSpec tone;
        // At this rate a sound of 0.08 s is 1764 samples, and one of 0.03 s is 661, since TonePcm
        // drops the half sample.
        tone.rate = 22050;
        tone.channels = 1;
        tone.seconds = s.seconds;
        tone.frequency = s.hz;
        sounds.push_back({s.name, tone});
    }
    const std::string bank = kivsound::SoundBank(sounds);
    std::ofstream out(path, std::ios::binary);
    out.write(bank.data(), std::streamsize(bank.size()));
    // An empty bank means that SoundBank refused a name; it is reported in the same way as a
    // failed write.
    if (bank.empty() || !out) {
        std::fprintf(stderr, "kivsound: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

// A whole number in decimal (whatever its leading zeros) from low to high.
bool ParseInt(const std::string& text, long low, long high, long* value) {
    // strtoll would itself skip leading spaces and take a sign, so the first character must be a
    // digit: " 5", "+5" and "-1" are refused here.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    // Base 10 is given outright, so "010" is ten and not an octal eight. The range is tested on
    // the wide type, before the value is narrowed.
    const long long number = std::strtoll(text.c_str(), &end, 10);
    // Text left over after the digits, as in "12k", is refused. On any refusal the caller's value
    // is untouched.
    if (*end != '\0' || errno != 0 || number < low || number > high) return false;
    *value = long(number);
    return true;
}

// A decimal number above 0 and at most high.
bool ParsePositive(const std::string& text, double high, double* value) {
    // The first character rules out signs, spaces, "inf" and "nan", which strtod would take, and
    // the search for x rules out hexadecimal such as "0x10".
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.') ||
        text.find_first_of("xX") != std::string::npos)
        return false;
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    // A lone "." converts nothing and leaves end on the dot, so it fails here; "1e999" becomes
    // infinity and fails the upper limit. The value has been written even when the result is
    // false, so callers must look at the result first.
    return *end == '\0' && *value > 0 && *value <= high;
}

// Each key with the kind it is for ("" both) and the values it takes.
const struct {
    const char* key;
    // Compared with the command word itself, so it must be spelled exactly "wav" or "mp3".
    const char* kind;
    // Ends the sentence "KEY takes ..." in the refusal. The limits themselves are in main's chain
    // of conditions, so the two must be changed together.
    const char* takes;
} kKeys[] = {
    {"rate", "", "a rate in Hz from 1000 to 192000 (an MP3's is one of its version's)"},
    {"channels", "", "1 or 2"},
    {"bits", "wav", "8 or 16"},
    {"seconds", "", "a length above 0 and at most 600"},
    {"tone", "", "a frequency in Hz above 0 and below half the rate"},
    {"kbps", "mp3", "a bit rate of the version's in kbit/s"},
    {"vbr", "mp3", "0 or 1"},
    {"mpeg", "mp3", "1, 2 or 2.5"},
    {"clear", "mp3", "the number of one of the file's frames, from 0"},
    {"cut", "", "a byte count less than the file's"},
    {"garbage", "mp3", "a byte count to 1048576"},
    {"id3v1", "mp3", "0 or 1"},
    {"id3v2", "mp3", "a tag body's byte count to 268435455"},
    {"field", "wav", "NAME:VALUE, a header field's name and a decimal value"},
};

// Returns the exit code, so that main can report and leave in one statement.
int Refuse(const std::string& message) {
    std::fprintf(stderr, "kivsound: %s\n", message.c_str());
    return 2;
}

}  // namespace

// Collects all options first, then checks them against each other, then builds the whole file in
// memory. The output is opened last, so a refused setting leaves an existing file alone. Exit code
// 2 is a refusal and 1 a failed write.
int main(int argc, char** argv) {
    // The bank takes no options: with a further argument this test fails and the next one prints
    // the usage.
    if (argc == 3 && std::strcmp(argv[1], "bank") == 0) return WriteInterfaceBank(argv[2]);
    if (argc < 3 || (std::strcmp(argv[1], "wav") != 0 && std::strcmp(argv[1], "mp3") != 0)) {
        std::fprintf(stderr, "usage: kivsound wav|mp3 OUT [key=value]... | kivsound bank OUT\n");
        return 2;
    }
    const bool wave = std::strcmp(argv[1], "wav") == 0;
    kivsound::ToneSpec tone;
    kivsound::Mp3Spec mp3;
    kivsound::Damage damage;
    std::vector<kivsound::WaveField> fields;
    // Arguments 1 and 2 are the kind and the output path. A key given twice keeps its last value,
    // except field, which adds an entry each time.
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        // Splits at the first equals sign, so a later one stays in the value.
        const size_t eq = arg.find('=');
        if (eq == std::string::npos) return Refuse(arg + " is not key=value");
        const std::string key = arg.substr(0, eq), text = arg.substr(eq + 1);
        const auto* entry = std::find_if(std::begin(kKeys), std::end(kKeys),
                                         [&](const auto& k) { return key == k.key; });
        if (entry == std::end(kKeys)) return Refuse("unknown key " + key);
        if (*entry->kind != '\0' && std::strcmp(entry->kind, argv[1]) != 0)
            return Refuse(key + " is an option of " + entry->kind + " files");
        long number = 0;
        double real = 0;
        // Set inside the conditions below. When a key matches but its value is bad, the chain runs
        // on, no other key matches, and this stays false for the refusal after it. A key added to
        // kKeys without a branch here would be refused whatever its value.
        bool taken = false;
        if (key == "rate" && (taken = ParseInt(text, 1000, 192000, &number)))
            tone.rate = int(number);
        else if (key == "channels" && (taken = ParseInt(text, 1, 2, &number)))
            tone.channels = int(number);
        else if (key == "bits" && (taken = ParseInt(text, 8, 16, &number) && number % 8 == 0))
            tone.bits = int(number);
        else if (key == "seconds" && (taken = ParsePositive(text, 600, &real)))
            tone.seconds = real;
        else if (key == "tone" && (taken = ParsePositive(text, 96000, &real)))
            tone.frequency = real;
        else if (key == "kbps" && (taken = ParseInt(text, 1, 320, &number)))
            mp3.kbps = int(number);
        else if (key == "vbr" && (taken = ParseInt(text, 0, 1, &number)))
            mp3.vbr = number != 0;
        else if (key == "mpeg" && (taken = text == "1" || text == "2" || text == "2.5"))
            mp3.version = text == "1"   ? kivsound::Mpeg::k1
                          : text == "2" ? kivsound::Mpeg::k2
                                        : kivsound::Mpeg::k2_5;
        else if (key == "clear" && (taken = ParseInt(text, 0, INT32_MAX, &number)))
            damage.clearFrame = int(number);
        else if (key == "cut" && (taken = ParseInt(text, 0, INT32_MAX, &number)))
            damage.cutBytes = int(number);
        else if (key == "garbage" && (taken = ParseInt(text, 0, 1 << 20, &number)))
            damage.garbageBytes = int(number);
        else if (key == "id3v1" && (taken = ParseInt(text, 0, 1, &number)))
            damage.id3v1 = number != 0;
        else if (key == "id3v2" && (taken = ParseInt(text, 0, (1 << 28) - 1, &number)))
            damage.id3v2Size = int(number);
        else if (key == "field" && text.find(':') != std::string::npos &&
                 (taken = ParseInt(text.substr(text.find(':') + 1), 0, UINT32_MAX, &number)))
            fields.push_back({text.substr(0, text.find(':')), uint32_t(number)});
        if (!taken) return Refuse(arg + ": " + key + " takes " + entry->takes);
    }
    // Checked after the loop because rate and tone may come in either order. Exactly half is
    // refused too: 11025 Hz at a rate of 22050.
    if (tone.frequency * 2 >= tone.rate) {
        char message[96];
        std::snprintf(message, sizeof message,
                      "a tone of %g Hz is not below half the rate of %d Hz", tone.frequency,
                      tone.rate);
        return Refuse(message);
    }
    std::string bytes;
    if (wave) {
        bytes = kivsound::WaveFile(tone, fields);
        // WaveFile returns an empty string only for a field name it does not know; even a sound of
        // no samples has a header.
        if (bytes.empty()) return Refuse("unknown header field");
        // At least one byte must remain, so a file of 100 bytes takes a cut of up to 99. The
        // header is already filled in by now, so its sizes still describe the uncut sound.
        if (size_t(damage.cutBytes) >= bytes.size())
            return Refuse("cut leaves nothing of the file's " + std::to_string(bytes.size()) +
                          " bytes");
        bytes.resize(bytes.size() - size_t(damage.cutBytes));
    } else {
        // Mp3File makes the same check but can only return nothing, so it is asked here first for
        // the text of the refusal.
        if (const std::string fault = kivsound::Mp3Fault(tone, mp3); !fault.empty())
            return Refuse(fault);
        const std::string encoded = kivsound::Mp3File(tone, mp3);
        if (encoded.empty()) return Refuse("the encoder cannot write these settings as asked");
        // Measured against the encoded sound alone, before garbage or tags are added. With this
        // test passed, an empty result from Damaged can only mean that the frame to clear was not
        // found.
        if (size_t(damage.cutBytes) >= encoded.size())
            return Refuse("cut leaves nothing of the file's " + std::to_string(encoded.size()) +
                          " bytes");
        bytes = kivsound::Damaged(encoded, damage);
        if (bytes.empty())
            return Refuse("the file has no frame " + std::to_string(damage.clearFrame) +
                          " to clear");
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << bytes;
    if (!out) {
        std::fprintf(stderr, "kivsound: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
