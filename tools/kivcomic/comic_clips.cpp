// Clip files: the reader's own MP3 stream judgement decides what it will play, so that a clip the
// packer takes is one the reader starts.
#include "comic_clips.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "Audio/Mp3Header.h"
#include "Fs/Streamer.h"
#include "sound_writer.h"

namespace kivcomic {
namespace {

// A clip file's size at most.
constexpr std::streamoff kMaxClipBytes = std::streamoff(64) << 20;

}  // namespace

// The seconds are read from the fifth character on, and atof stops at the first character that is
// not part of a number, so the name needs at least four characters before it. A name without a
// number there gives 0 seconds.
std::string SampleClipTone(const std::string& name) {
    kivsound::ToneSpec tone;
    tone.rate = 32000;
    tone.channels = 1;
    tone.seconds = std::atof(name.c_str() + 4);
    kivsound::Mp3Spec mp3;
    mp3.kbps = 32;
    return kivsound::Mp3File(tone, mp3);
}

// Goes from the coarsest failure to the finest, so that the message tells an empty file, one
// without audio, one without frames and one of the wrong format apart.
std::string Mp3Refusal(const std::string& bytes) {
    static const std::string kPlayed =
        "the reader plays MP3 files of MPEG 1 Layer III frames (32, 44.1 or 48 kHz, not free "
        "format)";
    // Open is given a pointer into this copy, which is declared before the stream and so outlives
    // it.
    std::vector<char> data(bytes.begin(), bytes.end());
    MemoryStreamer stream;
    if (data.empty() || !stream.Open(data.data(), unsigned(data.size())))
        return "the file is empty; " + kPlayed;
    std::vector<unsigned char> buffer(Mp3::kFirstFrameSearchBytes);
    Mp3::Stream audio;
    if (!Mp3::FindStream(&stream, buffer.data(), &audio))
        return "the file holds no audio; " + kPlayed;
    if (audio.firstFrame < 0) return "no two MPEG audio frames begin its first 32 KiB; " + kPlayed;
    const Mp3Header& header = audio.header;
    if (!header.IsPlayed()) {
        char kind[64];
        // The header codes layers backwards, 1 for Layer III and 3 for Layer I, so 4 minus the
        // code is the number of I's. The temporary string lives until snprintf returns.
        std::snprintf(kind, sizeof kind, "its frames are MPEG %s Layer %s at %g kHz; ",
                      Mp3::GetMp3MpegVersion(header.GetVersion()),
                      std::string(4 - header.GetLayer(), 'I').c_str(),
                      header.GetSampling() / 1000.0);
        return kind + kPlayed;
    }
    return {};
}

bool ClipFiles(const ComicText& description, const std::string& folder,
               std::vector<kivlodex::File>* files, std::string* error) {
    std::map<std::string, std::string> stored;  // stored name -> the file it came from
    const ComicDesc& comic = description.comic;
    for (size_t s = 0; s < comic.spreads.size(); ++s)
        for (size_t c = 0; c < comic.spreads[s].clips.size(); ++c) {
            const std::string& name = comic.spreads[s].clips[c].name;
            if (folder.empty()) {
                // Clips that share a name share one archive file, so the tone is made once.
                if (stored.emplace(name, name).second) {
                    const std::string tone = SampleClipTone(name);
                    files->push_back({name, kivlodex::Bytes(tone.begin(), tone.end()), true});
                }
                continue;
            }
            const SpreadLines& lines = description.lines.at(s);
            const std::string& written = lines.clipFiles.at(c);
            const std::string where =
                "comic.txt line " + std::to_string(lines.clips.at(c)) + ": " + written + ": ";
            // emplace keeps an earlier entry and returns it. The same written path again reuses
            // the stored file, while a different one is refused because one archive name cannot
            // hold both. Paths are compared as text, so "x.mp3" and "./x.mp3" differ.
            const auto [at, added] = stored.emplace(name, written);
            if (!added) {
                if (at->second == written) continue;
                return *error = where + "another clip, " + at->second +
                                ", is stored under the same name " + name,
                       false;
            }
            // Opened at the end so that tellg gives the size before anything is read; seekg then
            // rewinds for the read.
            std::ifstream in(folder + "/" + written, std::ios::binary | std::ios::ate);
            if (!in) return *error = where + "cannot be opened", false;
            if (in.tellg() > kMaxClipBytes) return *error = where + "larger than 64 MiB", false;
            in.seekg(0);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            // Judged before it is added, so a refused clip does not reach files; those added
            // earlier stay there when this returns false.
            if (const std::string refusal = Mp3Refusal(bytes); !refusal.empty())
                return *error = where + refusal, false;
            files->push_back({name, kivlodex::Bytes(bytes.begin(), bytes.end()), true});
        }
    return true;
}

}  // namespace kivcomic
