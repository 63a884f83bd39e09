#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace music {

// One sounding note, placed in beats from the start of the clip.
struct Note {
  double beat = 0.0;
  double beats = 1.0;      // written length
  double frequency = 0.0;  // Hz at the start
  double glideTo = 0.0;    // Hz reached at the written end; 0 for a steady pitch
  double velocity = 1.0;   // 0..1
  int chordIndex = 0;      // place within its chord, for strumming
};

// A named part played by one instrument with its settings ("volume=0.3").
struct Voice {
  std::string name;
  std::string instrument;
  std::map<std::string, double> settings;
  std::vector<Note> notes;
};

struct Score {
  double tempo = 100.0;  // beats per minute
  int meter = 4;         // beats per bar, for the bar checks
  bool loop = false;     // the clip repeats seamlessly; otherwise it ends with its ringing tail
  double reverb = 0.0;   // wet share of the room sound
  double room = 0.5;     // 0 small .. 1 large
  double peak = 0.7;     // the loudest sample after levelling, of full scale
  // A clip that does not loop lasts its written length plus this, fading out at the end; 0 lets
  // it ring until it is silent.
  double tailSeconds = 0.0;
  double lengthBeats = 0.0;
  std::vector<Voice> voices;

  double SecondsPerBeat() const { return 60.0 / tempo; }
};

// "file:line: what is wrong".
class ScoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a score; see scores/README.md for the notation.
Score ParseScore(std::string_view text, const std::string& fileName);

}  // namespace music
