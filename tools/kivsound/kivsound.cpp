// kivsound: writes a tone as a WAVE or MP3 test sound.
//   kivsound wav OUT [rate=N] [channels=N] [bits=N] [seconds=X] [tone=HZ] [cut=BYTES]
//                [field=NAME:VALUE]...  (a header field overwritten: riff_size, fmt_size,
//                format, channels, rate, byte_rate, block, bits, data_size)
//   kivsound mp3 OUT [rate=N] [channels=N] [seconds=X] [tone=HZ] [kbps=N] [vbr=0|1]
//                [mpeg2=1] [clear=FRAME] [cut=BYTES] [garbage=BYTES] [id3v1=1] [id3v2=SIZE]
//   kivsound bank OUT  the reader's interface sound bank: one short tone per sound name
#include <algorithm>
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
        tone.rate = 22050;
        tone.channels = 1;
        tone.seconds = s.seconds;
        tone.frequency = s.hz;
        sounds.push_back({s.name, tone});
    }
    const std::string bank = kivsound::SoundBank(sounds);
    std::ofstream out(path, std::ios::binary);
    out.write(bank.data(), std::streamsize(bank.size()));
    if (bank.empty() || !out) {
        std::fprintf(stderr, "kivsound: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "bank") == 0) return WriteInterfaceBank(argv[2]);
    if (argc < 3 || (std::strcmp(argv[1], "wav") != 0 && std::strcmp(argv[1], "mp3") != 0)) {
        std::fprintf(stderr, "usage: kivsound wav|mp3 OUT [key=value]... | kivsound bank OUT\n");
        return 2;
    }
    kivsound::ToneSpec tone;
    kivsound::Mp3Spec mp3;
    kivsound::Damage damage;
    std::vector<kivsound::WaveField> fields;
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        size_t eq = arg.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "kivsound: %s is not key=value\n", argv[i]);
            return 2;
        }
        std::string key = arg.substr(0, eq);
        double value = std::atof(arg.c_str() + eq + 1);
        if (key == "rate")
            tone.rate = int(value);
        else if (key == "channels")
            tone.channels = int(value);
        else if (key == "bits")
            tone.bits = int(value);
        else if (key == "seconds")
            tone.seconds = value;
        else if (key == "tone")
            tone.frequency = value;
        else if (key == "kbps")
            mp3.kbps = int(value);
        else if (key == "vbr")
            mp3.vbr = value != 0;
        else if (key == "mpeg2")
            mp3.mpeg2 = value != 0;
        else if (key == "field" && arg.find(':', eq) != std::string::npos) {
            const size_t colon = arg.find(':', eq);
            fields.push_back({arg.substr(eq + 1, colon - eq - 1),
                              uint32_t(std::strtoul(arg.c_str() + colon + 1, nullptr, 0))});
        } else if (key == "clear")
            damage.clearFrame = int(value);
        else if (key == "cut")
            damage.cutBytes = int(value);
        else if (key == "garbage")
            damage.garbageBytes = int(value);
        else if (key == "id3v1")
            damage.id3v1 = value != 0;
        else if (key == "id3v2")
            damage.id3v2Size = int(value);
        else {
            std::fprintf(stderr, "kivsound: unknown key %s\n", key.c_str());
            return 2;
        }
    }
    const bool wave = std::strcmp(argv[1], "wav") == 0;
    std::string bytes = wave ? kivsound::WaveFile(tone, fields)
                             : kivsound::Damaged(kivsound::Mp3File(tone, mp3), damage);
    if (bytes.empty()) {
        std::fprintf(stderr, wave ? "kivsound: unknown header field\n"
                                  : "kivsound: the encoder refused these settings\n");
        return 1;
    }
    if (wave && damage.cutBytes > 0)
        bytes.resize(bytes.size() - std::min(bytes.size(), size_t(damage.cutBytes)));
    std::ofstream out(argv[2], std::ios::binary);
    out << bytes;
    return out ? 0 : 1;
}
