// Makes one music or sound clip from its score: our own small synthesiser plays the score into
// a mono 16-bit WAV file at 22.05 kHz.
//
//   horlune_music SCORE OUT.wav

#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "instrument.h"
#include "render.h"
#include "score.h"
#include "wav_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: horlune_music SCORE OUT.wav\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    std::ostringstream text;
    text << in.rdbuf();
    const music::Score score = music::ParseScore(text.str(), argv[1]);
    std::vector<double> samples;
    try {
      samples = music::Render(score);
    } catch (const music::ScoreError& error) {
      throw music::ScoreError(std::string(argv[1]) + ": " + error.what());
    }
    music::WriteWav(argv[2], samples, music::kSampleRate);
  } catch (const std::exception& error) {
    std::cerr << "horlune_music: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
