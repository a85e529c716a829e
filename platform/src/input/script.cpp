/*
 * Turns script text into events sorted by frame number. A line is split into words, its frame
 * number is taken off, and ParseWords matches the first remaining word to a verb and fills the
 * Event fields that verb uses. ParseCommand takes the same path for a line that has no frame.
 * Helpers report failure by returning false with a message in `error`, and the first bad line ends
 * the whole parse. Parse collects into its own list, so the caller's events change only when every
 * line was accepted.
 */
#include "input/script.h"

#include <kiv/appmgr.h>
#include <kiv/ctrl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/settings.h"

namespace kivhost::script {
namespace {

struct Name {
    const char* name;
    uint32_t value;
};

constexpr Name kButtons[] = {
    {"select", KIV_CTRL_SELECT},
    {"start", KIV_CTRL_START},
    {"up", KIV_CTRL_UP},
    {"right", KIV_CTRL_RIGHT},
    {"down", KIV_CTRL_DOWN},
    {"left", KIV_CTRL_LEFT},
    {"l", KIV_CTRL_L},
    {"r", KIV_CTRL_R},
    {"triangle", KIV_CTRL_TRIANGLE},
    {"circle", KIV_CTRL_CIRCLE},
    {"cross", KIV_CTRL_CROSS},
    {"square", KIV_CTRL_SQUARE},
    {"volup", KIV_CTRL_VOLUP},
    {"voldown", KIV_CTRL_VOLDOWN},
};

constexpr Name kAppEvents[] = {
    {"activate", KIV_APP_EVENT_ON_ACTIVATE}, {"deactivate", KIV_APP_EVENT_ON_DEACTIVATE},
    {"vexmo_a", KIV_APP_EVENT_ON_VEXMO_A},   {"vexmo_b", KIV_APP_EVENT_ON_VEXMO_B},
    {"quit", KIV_APP_EVENT_REQUEST_QUIT},
};

// The sizes are compared first because std::equal takes no end for `b` and would read past a
// shorter one. The casts matter too: std::tolower is undefined for a negative char, which bytes
// above 127 can be.
bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Button names, and the event names after "event", match in any letter case, while ParseWords
// compares verbs exactly: "press CROSS" is accepted, "PRESS cross" is not. `value` stays as it was
// when nothing matches.
template <size_t N>
bool Lookup(const Name (&table)[N], std::string_view word, uint32_t& value) {
    for (const Name& n : table)
        if (EqualNoCase(word, n.name)) {
            value = n.value;
            return true;
        }
    return false;
}

// Splits a line into words; a double-quoted word keeps its spaces, with \" and \\ escapes.
// A '#' outside quotes starts a comment.
bool Tokenize(std::string_view line, std::vector<std::string>& words, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // A quoted word is kept even when empty, so ime type "" still counts as three words.
            // The closing quote ends the word by itself: "a"b gives the two words a and b.
            std::string word;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // The character after a backslash is taken as it stands, so \n gives the letter n,
                // not a line break. A backslash that ends the line has nothing to escape and is
                // kept, but the quote is then still open and the line fails.
                if (d == '\\' && i < line.size()) d = line[i++];
                word.push_back(d);
            }
            if (!closed) {
                error = "unterminated quoted text";
                return false;
            }
            words.push_back(std::move(word));
        } else {
            // A bare word runs to the next space or '#', so cross#note gives cross. A quote inside
            // it is an ordinary character.
            size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) &&
                   line[end] != '#')
                ++end;
            words.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// Numbers are decimal, whatever their leading zeros.
bool ToInt(const std::string& word, long long min, long long max, int& out) {
    long long v = 0;
    // The range is checked while the number is still a long long, so the cast to int cannot cut
    // it. `out` is written only on success.
    if (!ReadDecimal(word, &v) || v < min || v > max) return false;
    out = static_cast<int>(v);
    return true;
}

bool ToUnsigned(const std::string& word, uint64_t max, uint64_t& out) {
    long long v = 0;
    // Negative numbers are refused before the cast, which would turn -1 into the largest uint64_t.
    if (!ReadDecimal(word, &v) || v < 0 || uint64_t(v) > max) return false;
    out = uint64_t(v);
    return true;
}

// A button word: decimal, or hexadecimal after "0x" as bit masks are written.
bool ToButtonWord(const std::string& word, uint32_t& out) {
    uint64_t v = 0;
    // The size test comes first so that both prefix characters exist, and it asks for at least one
    // more: a bare "0x" goes the decimal way.
    const bool hex = word.size() > 2 && (word[1] == 'x' || word[1] == 'X') && word[0] == '0';
    if (!hex) {
        if (!ToUnsigned(word, UINT32_MAX, v)) return false;
    } else {
        const char* end = word.data() + word.size();
        const auto [stop, error] = std::from_chars(word.data() + 2, end, v, 16);
        // std::from_chars stops at the first character that is no hex digit, so 0x10g is refused
        // because `stop` falls short of `end`. 0xFFFFFFFF is the largest mask; 0x100000000 parses
        // but fails the last test.
        if (error != std::errc() || stop != end || v > UINT32_MAX) return false;
    }
    out = uint32_t(v);
    return true;
}

// A finite number: "nan", "inf" and numbers beyond a float (read as infinite) are none.
bool ToFloat(const std::string& word, float& out) {
    // For an empty word strtof would leave `end` on the terminator, and the test below would
    // accept it as 0.
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return *end == '\0' && std::isfinite(out);
}

// A plain file name: no folders, not hidden, ending in ".png".
bool IsCaptureName(const std::string& name) {
    // More than four characters means that something stands before ".png"; it also keeps size() -
    // 4 below from wrapping round.
    return name.size() > 4 && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name[0] != '.' &&
           EqualNoCase(std::string_view(name).substr(name.size() - 4), ".png");
}

bool ParseButtons(const std::vector<std::string>& w, size_t from, uint32_t& bits,
                  std::string& error) {
    if (from >= w.size()) {
        error = "no button named";
        return false;
    }
    // The bits of all the words are joined, so press cross circle sets both and a repeated name
    // changes nothing. Clearing first keeps out whatever the event held before.
    bits = 0;
    for (size_t i = from; i < w.size(); ++i) {
        uint32_t b = 0;
        if (!Lookup(kButtons, w[i], b)) {
            error = "unknown button \"" + w[i] + "\"";
            return false;
        }
        bits |= b;
    }
    return true;
}

bool ParseTouch(const std::vector<std::string>& w, Event& e, std::string& error) {
    // The word count is tested first, which makes w[1] to w[3] safe to read here and below.
    if (w.size() < 4 || !ToInt(w[1], 0, 1, e.port)) {
        error = "expected: touch PANEL down|move|up FINGER [X Y]";
        return false;
    }
    // TouchDown and TouchUp keep only the low three bits of a finger number, so an 8 let through
    // would move finger 0.
    if (!ToInt(w[3], 0, 7, e.finger)) {
        error = "finger must be 0 to 7";
        return false;
    }
    if (w[2] == "up") {
        e.touch = TouchAction::Up;
        if (w.size() != 4) {
            error = "expected: touch PANEL up FINGER";
            return false;
        }
        return true;
    }
    if (w[2] == "down")
        e.touch = TouchAction::Down;
    else if (w[2] == "move")
        e.touch = TouchAction::Move;
    else {
        error = "unknown touch action \"" + w[2] + "\"";
        return false;
    }
    // These are screen pixels, half the sensor units of the touch panels: 959 doubled is 1918,
    // still inside the width of 1920.
    if (w.size() != 6 || !ToInt(w[4], 0, 959, e.x) || !ToInt(w[5], 0, 543, e.y)) {
        error = "expected screen pixels X 0-959 and Y 0-543";
        return false;
    }
    return true;
}

bool ParseWords(const std::vector<std::string>& w, Event& e, std::string& error) {
    // Needs at least one word; both callers check for that before they call.
    const std::string& what = w[0];
    if (what == "press" || what == "release") {
        e.verb = what == "press" ? Verb::Press : Verb::Release;
        return ParseButtons(w, 1, e.value, error);
    }
    if (what == "buttons") {
        e.verb = Verb::Buttons;
        if (w.size() != 2 || !ToButtonWord(w[1], e.value)) {
            error = "expected: buttons WORD";
            return false;
        }
        return true;
    }
    if (what == "stick") {
        e.verb = Verb::Stick;
        // The bytes are the pad's own range, where 128 is the centre: stick l 128 128 puts the
        // left stick at rest.
        if (w.size() != 4 || !(EqualNoCase(w[1], "l") || EqualNoCase(w[1], "r")) ||
            !ToInt(w[2], 0, 255, e.x) || !ToInt(w[3], 0, 255, e.y)) {
            error = "expected: stick L|R X Y with X and Y 0 to 255";
            return false;
        }
        e.value = EqualNoCase(w[1], "l") ? 0 : 1;
        return true;
    }
    if (what == "touch") {
        e.verb = Verb::Touch;
        return ParseTouch(w, e, error);
    }
    if (what == "motion") {
        e.verb = Verb::Motion;
        bool ok = w.size() == 5 && (w[1] == "accel" || w[1] == "gyro");
        // `ok` is tested before each step, so a line with too few words never reaches w[2 + i],
        // and the first bad number ends the loop.
        for (size_t i = 0; ok && i < 3; ++i) ok = ToFloat(w[2 + i], e.vector[i]);
        if (!ok) {
            error = "expected: motion accel|gyro X Y Z (finite numbers)";
            return false;
        }
        e.sensor = w[1] == "accel" ? MotionSensor::Accel : MotionSensor::Gyro;
        return true;
    }
    if (what == "ime") {
        e.verb = Verb::Ime;
        // The actions that carry a text take exactly one; the others none.
        static constexpr const char* kWithText[] = {"type", "preedit", "commit", "insert"};
        static constexpr const char* kWithout[] = {"enter", "backspace", "left",  "right", "up",
                                                   "down",  "return",    "close", "show"};
        // A text with spaces must be quoted: ime type hello world has four words and matches
        // neither form.
        const bool with_text =
            w.size() == 3 &&
            std::find(std::begin(kWithText), std::end(kWithText), w[1]) != std::end(kWithText);
        const bool without = w.size() == 2 && std::find(std::begin(kWithout), std::end(kWithout),
                                                        w[1]) != std::end(kWithout);
        if (!with_text && !without) {
            error =
                "expected: ime type|preedit|commit|insert \"TEXT\", or ime "
                "enter|backspace|left|right|up|down|return|close|show";
            return false;
        }
        e.word = w[1];
        if (with_text) e.text = w[2];
        return true;
    }
    if (what == "dialog") {
        e.verb = Verb::Dialog;
        if (w.size() != 2 || w[1] != "finish") {
            error = "expected: dialog finish";
            return false;
        }
        e.word = w[1];
        return true;
    }
    if (what == "capture") {
        e.verb = Verb::Capture;
        if (w.size() != 2 || !IsCaptureName(w[1])) {
            error = "expected: capture NAME.png (a plain file name)";
            return false;
        }
        e.text = w[1];
        return true;
    }
    if (what == "event") {
        e.verb = Verb::AppEvent;
        if (w.size() != 2 || !Lookup(kAppEvents, w[1], e.value)) {
            error = "expected: event activate|deactivate|vexmo_a|vexmo_b|quit";
            return false;
        }
        return true;
    }
    if (what == "quit") {
        // Short for "event quit": both give the same verb and value.
        e.verb = Verb::AppEvent;
        e.value = KIV_APP_EVENT_REQUEST_QUIT;
        if (w.size() != 1) {
            error = "quit takes no argument";
            return false;
        }
        return true;
    }
    error = "unknown event \"" + what + "\"";
    return false;
}

}  // namespace

bool ParseCommand(std::string_view line, Event& event, std::string& error) {
    std::vector<std::string> words;
    if (!Tokenize(line, words, error)) return false;
    // A blank line or a lone comment is an error here, whereas Parse skips it.
    if (words.empty()) {
        error = "empty command";
        return false;
    }
    // The event is filled in place: a failure can leave it partly set, and fields the verb does
    // not use keep the caller's values.
    return ParseWords(words, event, error);
}

bool Parse(std::string_view text, std::vector<Event>& events, std::string& error) {
    std::vector<Event> parsed;
    int number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // After the last line, with or without a line break, the text is empty and the loop ends.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        // Scripts with Windows line ends leave a '\r' here; it is cut so that it does not show up
        // in the error text.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string> words;
        std::string why;
        bool ok = Tokenize(line, words, why);
        // The number was already raised, so blank and comment lines count and errors name the line
        // as an editor shows it.
        if (ok && words.empty()) continue;
        Event e;
        e.line = number;
        uint64_t frame = 0;
        if (ok && !ToUnsigned(words[0], UINT32_MAX, frame)) {
            why = "expected a frame number first";
            ok = false;
        }
        if (ok && words.size() < 2) {
            why = "no event after the frame number";
            ok = false;
        }
        if (ok) {
            // With the frame number gone the verb is w[0], the layout ParseWords expects.
            words.erase(words.begin());
            ok = ParseWords(words, e, why);
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": " + ReadableText(why) + ": " +
                    ReadableText(line);
            return false;
        }
        e.frame = frame;
        parsed.push_back(std::move(e));
    }
    // The sort must be stable: a press and a release of the same button on one frame have to run
    // in the order written.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    events = std::move(parsed);
    return true;
}

}  // namespace kivhost::script
