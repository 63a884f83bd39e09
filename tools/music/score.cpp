/*
 * Reads the text notation of a score into voices with timed notes. The parser takes one line at a
 * time: comments are stripped, words split, and the first word picks a directive or, inside a
 * section, a voice. Voice lines are unrolled into tokens that place notes in beats from the
 * section's start. The song line then copies the named sections' notes one after another into the
 * score's voices, so voices and sections must be defined before it. A mistake in the notation ends
 * parsing with a ScoreError naming file and line.
 */
#include "score.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

namespace music {
namespace {

// Slack for comparing sums of beats, since ten lengths of 0.1 do not add up to exactly 1.
constexpr double kEpsilon = 1e-6;

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Takes the whole text or nothing: "3x" fails because from_chars stops early, and "inf" and "nan",
// which from_chars accepts, fail the finite check.
std::optional<double> Number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // ".5" reads as 0.5.
  std::string padded = text.front() == '.' ? "0" + std::string(text) : std::string(text);
  double value = 0.0;
  auto [end, error] = std::from_chars(padded.data(), padded.data() + padded.size(), value);
  if (error != std::errc() || end != padded.data() + padded.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// "1", "1.5", ".5" or a fraction such as "1/3".
std::optional<double> Beats(std::string_view text) {
  auto slash = text.find('/');
  if (slash == std::string_view::npos) return Number(text);
  auto top = Number(text.substr(0, slash));
  auto bottom = Number(text.substr(slash + 1));
  if (!top || !bottom || *bottom == 0.0) return std::nullopt;
  return *top / *bottom;
}

// "c4", "f#5", "bb3": MIDI key number, middle C being c4 = 60.
std::optional<int> Key(std::string_view text) {
  static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (text.size() < 2 || text[0] < 'a' || text[0] > 'g') return std::nullopt;
  int key = kSteps[text[0] - 'a'];
  std::size_t at = 1;
  // In "bb3" the first b is the note and the second a flat, giving 11 - 1 + 12 * 4 = 58.
  if (text[at] == '#' || text[at] == 'b') key += text[at++] == '#' ? 1 : -1;
  int octave = 0;
  auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), octave);
  if (error != std::errc() || end != text.data() + text.size() || octave < 0 || octave > 8)
    return std::nullopt;
  return key + 12 * (octave + 1);
}

// Equal temperament around a4, key 69 at 440 Hz: key 57 gives 220 Hz and key 60 about 261.63 Hz.
double Frequency(int key) {
  return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

// What one voice plays in one section. Cursor and last length persist between lines, so several
// lines for the same voice carry on from each other; both start afresh in another section.
struct SectionVoice {
  std::vector<Note> notes;  // beats from the section's start
  double cursor = 0.0;
  double lastBeats = 1.0;  // a note without a length takes the one before it
};

struct Section {
  std::map<std::string, SectionVoice> voices;
  double lengthBeats = 0.0;
};

// A comment starts with '#' at the start of a word, so sharps ("f#4") are not comments.
void StripComment(std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
      line.erase(i);
      return;
    }
}

class Parser {
 public:
  explicit Parser(std::string fileName) : fileName_(std::move(fileName)) {}

  Score Parse(std::string_view text) {
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
      ++line_;
      StripComment(line);
      auto words = Words(line);
      if (!words.empty()) Directive(words);
    }
    // These checks run after the last line, so their messages carry its number.
    if (open_) Fail("section \"" + openName_ + "\" has no end");
    if (!songRead_) Fail("no song line");
    if (score_.lengthBeats <= 0.0) Fail("the song is empty");
    return score_;
  }

 private:
  // Never returns, which lets callers dereference an optional right after testing it.
  [[noreturn]] void Fail(const std::string& message) const {
    throw ScoreError(fileName_ + ":" + std::to_string(line_) + ": " + message);
  }

  double PositiveNumber(const std::string& text) const {
    auto value = Number(text);
    if (!value || *value <= 0.0) Fail("\"" + text + "\" is not a positive number");
    return *value;
  }

  double Share(const std::string& text) const {
    auto value = Number(text);
    if (!value || *value < 0.0 || *value > 1.0) Fail("\"" + text + "\" is not within 0..1");
    return *value;
  }

  // The count includes the directive itself: "tempo 120" has a count of 2, and the message speaks
  // of 1 value.
  void Expect(const std::vector<std::string>& words, std::size_t count) const {
    if (words.size() != count)
      Fail("\"" + words[0] + "\" takes " + std::to_string(count - 1) + " value(s)");
  }

  void Directive(const std::vector<std::string>& words) {
    const std::string& head = words[0];
    // Inside a section each line but "end" belongs to a voice, so even a directive's word is
    // looked up as a voice name.
    if (open_ && head != "end") return VoiceLine(words);
    if (head == "tempo") {
      Expect(words, 2);
      score_.tempo = PositiveNumber(words[1]);
    } else if (head == "meter") {
      Expect(words, 2);
      score_.meter = static_cast<int>(PositiveNumber(words[1]));
    } else if (head == "loop") {
      Expect(words, 1);
      score_.loop = true;
    } else if (head == "reverb") {
      Expect(words, 2);
      score_.reverb = Share(words[1]);
    } else if (head == "room") {
      Expect(words, 2);
      score_.room = Share(words[1]);
    } else if (head == "tail") {
      Expect(words, 2);
      score_.tailSeconds = PositiveNumber(words[1]);
    } else if (head == "peak") {
      Expect(words, 2);
      score_.peak = Share(words[1]);
    } else if (head == "voice") {
      DeclareVoice(words);
    } else if (head == "section") {
      Expect(words, 2);
      if (sections_.count(words[1])) Fail("section \"" + words[1] + "\" is defined twice");
      // Map nodes stay in place on insertion, so the pointer holds until CloseSection clears it.
      open_ = &sections_[words[1]];
      openName_ = words[1];
    } else if (head == "end") {
      if (!open_) Fail("\"end\" outside a section");
      CloseSection();
    } else if (head == "song") {
      Song(words);
    } else {
      Fail("unknown directive \"" + head + "\"");
    }
  }

  // Only the key=number form of settings is checked here; whether the instrument has them is
  // settled at rendering. A key given twice keeps its last value.
  void DeclareVoice(const std::vector<std::string>& words) {
    if (words.size() < 3) Fail("voice needs a name and an instrument");
    // Song copies notes into the voices declared by then, so a later voice would stay silent.
    if (songRead_) Fail("voices come before the song");
    for (const Voice& v : score_.voices)
      if (v.name == words[1]) Fail("voice \"" + words[1] + "\" is declared twice");
    Voice voice{words[1], words[2], {}, {}};
    for (std::size_t i = 3; i < words.size(); ++i) {
      auto equals = words[i].find('=');
      auto value = equals == std::string::npos ? std::nullopt : Number(words[i].substr(equals + 1));
      if (!value) Fail("\"" + words[i] + "\" is not key=number");
      voice.settings[words[i].substr(0, equals)] = *value;
    }
    score_.voices.push_back(std::move(voice));
  }

  bool HasVoice(const std::string& name) const {
    for (const Voice& v : score_.voices)
      if (v.name == name) return true;
    return false;
  }

  void VoiceLine(const std::vector<std::string>& words) {
    if (!HasVoice(words[0])) Fail("unknown voice \"" + words[0] + "\"");
    SectionVoice& voice = open_->voices[words[0]];
    std::size_t at = 1;
    for (const std::string& token : Expand(words, at, false)) Token(voice, token);
  }

  // Writes out repeats: "( c4 e4 )*3" is c4 e4 c4 e4 c4 e4. Groups may hold groups.
  std::vector<std::string> Expand(const std::vector<std::string>& words, std::size_t& at,
                                  bool inGroup) const {
    // The position is shared with nested calls: an inner call stops just past its ")*N", and the
    // caller reads the count from that word. So "( c4 ( e4 )*2 )*2" becomes c4 e4 e4 c4 e4 e4.
    std::vector<std::string> tokens;
    while (at < words.size()) {
      const std::string& word = words[at++];
      if (word == "(") {
        auto group = Expand(words, at, true);
        const std::string& close = words[at - 1];
        auto count = Number(std::string_view(close).substr(2));
        if (!count || *count < 1 || *count != std::floor(*count))
          Fail("a group ends with \")*N\", N a whole number");
        for (int i = 0; i < static_cast<int>(*count); ++i)
          tokens.insert(tokens.end(), group.begin(), group.end());
      } else if (word.starts_with(")*")) {
        if (!inGroup) Fail("\")\" without \"(\"");
        return tokens;
      } else {
        tokens.push_back(word);
      }
    }
    if (inGroup) Fail("\"(\" without \")*N\"");
    return tokens;
  }

  void Token(SectionVoice& voice, const std::string& token) {
    if (token == "|") {
      // The cursor counts from the section's start: in a meter of 4, beat 8 passes as bar 2, while
      // beat 7.5 gives 1.875 and fails.
      double bar = voice.cursor / score_.meter;
      if (std::abs(bar - std::round(bar)) > kEpsilon)
        Fail("bar check: the bar line falls on beat " + std::to_string(voice.cursor));
      return;
    }
    std::string_view rest = token;
    double velocity = 1.0;
    if (auto at = rest.find('@'); at != std::string_view::npos) {
      auto value = Number(rest.substr(at + 1));
      if (!value || *value < 0.0 || *value > 1.0) Fail("bad velocity in \"" + token + "\"");
      velocity = *value;
      rest = rest.substr(0, at);
    }
    double beats = voice.lastBeats;
    if (auto colon = rest.find(':'); colon != std::string_view::npos) {
      auto value = Beats(rest.substr(colon + 1));
      if (!value || *value <= 0.0) Fail("bad length in \"" + token + "\"");
      beats = *value;
      rest = rest.substr(0, colon);
    }
    // Rests set the default length too, whereas velocity goes back to 1 for each token.
    voice.lastBeats = beats;
    if (rest != "r") Pitches(voice, rest, beats, velocity, token);
    voice.cursor += beats;
  }

  // "c4", "c4+e4+g4" (a chord), "c5~g5" (a glide), or "x" (a hit at the voice's own pitch).
  void Pitches(SectionVoice& voice, std::string_view text, double beats, double velocity,
               const std::string& token) {
    int index = 0;
    while (!text.empty()) {
      auto plus = text.find('+');
      std::string_view part = text.substr(0, plus);
      text = plus == std::string_view::npos ? std::string_view{} : text.substr(plus + 1);
      Note note;
      // The notes of a chord all start at the cursor, which Token moves once after them.
      note.beat = voice.cursor;
      note.beats = beats;
      note.velocity = velocity;
      note.chordIndex = index++;
      if (part == "x") {
        // This is c4; the renderer still applies the voice's octave and transpose.
        note.frequency = Frequency(60);
      } else {
        auto tilde = part.find('~');
        auto from = Key(part.substr(0, tilde));
        if (!from) Fail("bad note in \"" + token + "\"");
        note.frequency = Frequency(*from);
        if (tilde != std::string_view::npos) {
          auto to = Key(part.substr(tilde + 1));
          if (!to) Fail("bad glide in \"" + token + "\"");
          note.glideTo = Frequency(*to);
        }
      }
      voice.notes.push_back(note);
    }
  }

  // Voices must fill the section to the same beat, with rests if need be. A section without voices
  // gets length 0.
  void CloseSection() {
    double length = 0.0;
    for (const auto& [name, voice] : open_->voices) length = std::max(length, voice.cursor);
    for (const auto& [name, voice] : open_->voices)
      if (std::abs(voice.cursor - length) > kEpsilon)
        Fail("in section \"" + openName_ + "\" voice \"" + name + "\" lasts " +
             std::to_string(voice.cursor) + " beats, the section " + std::to_string(length));
    open_->lengthBeats = length;
    open_ = nullptr;
  }

  // Lays the sections end to end: with A of 16 beats and B of 8, "song A B A" starts them at 0, 16
  // and 24 and lasts 40 beats.
  void Song(const std::vector<std::string>& words) {
    if (songRead_) Fail("a second song line");
    if (words.size() < 2) Fail("the song names no section");
    songRead_ = true;
    double at = 0.0;
    for (std::size_t i = 1; i < words.size(); ++i) {
      auto found = sections_.find(words[i]);
      if (found == sections_.end()) Fail("unknown section \"" + words[i] + "\"");
      for (auto& [name, part] : found->second.voices)
        for (Voice& voice : score_.voices)
          if (voice.name == name)
            for (Note note : part.notes) {
              // Shifts a copy, so the section's own notes keep their beats for when the song names
              // it again.
              note.beat += at;
              voice.notes.push_back(note);
            }
      at += found->second.lengthBeats;
    }
    score_.lengthBeats = at;
  }

  std::string fileName_;
  int line_ = 0;
  Score score_;
  std::map<std::string, Section> sections_;
  Section* open_ = nullptr;
  std::string openName_;
  bool songRead_ = false;
};

}  // namespace

Score ParseScore(std::string_view text, const std::string& fileName) {
  return Parser(fileName).Parse(text);
}

}  // namespace music
