// A comic's audio clips as archive files: tones for a sample's clips, a person's MP3 files for a
// comic.txt's, each checked to be an MP3 the reader plays.
#pragma once

#include <string>
#include <vector>

#include "comic_text.h"
#include "lodex_writer.h"

namespace kivcomic {

// The tone a sample's clip name asks for, as an MP3 ("clip2s.mp3": 2 s).
std::string SampleClipTone(const std::string& name);
// Empty when the reader plays the bytes; otherwise why it does not.
std::string Mp3Refusal(const std::string& bytes);
// The clip files of a comic: from a sample's names when folder is empty, else the files the
// comic.txt names relative to folder, one archive file a stored name; false with a message
// naming the line.
bool ClipFiles(const ComicText& description, const std::string& folder,
               std::vector<kivlodex::File>* files, std::string* error);

}  // namespace kivcomic
