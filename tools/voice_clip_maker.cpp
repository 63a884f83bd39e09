// Makes one voice's clips from its manifest: espeak-ng speaks each entry's words into a WAV file,
// and sox trims the silence around it and evens out the level, so clips played back to back
// sound like one sentence. Several clips are made at once. The clips go to a fresh folder that
// replaces the voice's old one only when every clip was made, and the stamp is written last, so
// an interrupted run is simply redone by the next build.
//
//   voice_clip_maker --espeak PATH --sox PATH --manifest FILE --out DIR --stamp FILE [--jobs N]

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Options {
  std::string espeak;
  std::string sox;
  fs::path manifest;
  fs::path out;
  fs::path stamp;
  unsigned jobs = 0;
};

struct Voice {
  std::string name;
  int speed = 0;
  int pitch = 0;
};

struct Clip {
  std::string name;   // "Time/quarter_past"
  std::string words;  // what the synthesiser reads
};

// Each clip is made in two steps, one process each.
struct Job {
  const Clip* clip = nullptr;
  int step = 0;
  pid_t pid = -1;
};

[[noreturn]] void Fail(const std::string& message) {
  throw std::runtime_error(message);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) Fail("missing value after " + flag);
    const std::string value = argv[++i];
    if (flag == "--espeak") {
      options.espeak = value;
    } else if (flag == "--sox") {
      options.sox = value;
    } else if (flag == "--manifest") {
      options.manifest = value;
    } else if (flag == "--out") {
      options.out = value;
    } else if (flag == "--stamp") {
      options.stamp = value;
    } else if (flag == "--jobs") {
      options.jobs = static_cast<unsigned>(std::stoul(value));
    } else {
      Fail("unknown option " + flag);
    }
  }
  if (options.espeak.empty() || options.sox.empty() || options.manifest.empty() ||
      options.out.empty() || options.stamp.empty()) {
    Fail(
        "usage: voice_clip_maker --espeak PATH --sox PATH --manifest FILE --out DIR --stamp FILE"
        " [--jobs N]");
  }
  if (options.jobs == 0) options.jobs = std::max(1u, std::thread::hardware_concurrency());
  return options;
}

int ReadNumber(const nlohmann::json& manifest, const char* key, int lowest, int highest) {
  const auto found = manifest.find(key);
  if (found == manifest.end() || !found->is_number_integer()) {
    Fail(std::string("\"") + key + "\" must be a whole number");
  }
  const auto value = found->get<long long>();
  if (value < lowest || value > highest) {
    Fail(std::string("\"") + key + "\" must lie between " + std::to_string(lowest) + " and " +
         std::to_string(highest));
  }
  return static_cast<int>(value);
}

// Clip names become file paths: only plain segments, so no name can leave the output folder.
bool IsSafeClipName(const std::string& name) {
  static const std::regex segments("[A-Za-z0-9_]+(/[A-Za-z0-9_]+)*");
  return std::regex_match(name, segments);
}

std::vector<Clip> ReadManifest(const fs::path& file, Voice& voice) {
  std::ifstream in(file);
  if (!in) Fail("cannot open " + file.string());
  nlohmann::json manifest;
  try {
    manifest = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& error) {
    Fail(file.string() + " is not valid JSON: " + error.what());
  }
  if (!manifest.is_object()) Fail(file.string() + " is not a JSON object");
  const auto name = manifest.find("voice");
  static const std::regex voiceName("[A-Za-z0-9_+-]+");
  if (name == manifest.end() || !name->is_string() ||
      !std::regex_match(name->get<std::string>(), voiceName)) {
    Fail("\"voice\" must name an espeak-ng voice");
  }
  voice.name = name->get<std::string>();
  voice.speed = ReadNumber(manifest, "speed", 80, 450);
  voice.pitch = ReadNumber(manifest, "pitch", 0, 99);
  const auto clips = manifest.find("clips");
  if (clips == manifest.end() || !clips->is_object() || clips->empty()) {
    Fail("\"clips\" must be an object of clip name to words");
  }
  std::vector<Clip> list;
  for (const auto& [clipName, words] : clips->items()) {
    if (!IsSafeClipName(clipName)) Fail("clip name \"" + clipName + "\" is not a plain path");
    if (!words.is_string() || words.get<std::string>().empty()) {
      Fail("clip \"" + clipName + "\" has no words");
    }
    list.push_back({clipName, words.get<std::string>()});
  }
  return list;
}

pid_t Start(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // espeak-ng complains about a missing sound card even when it only writes a file.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) Fail("cannot start " + arguments[0] + ": " + std::strerror(error));
  return pid;
}

class ClipMaker {
 public:
  ClipMaker(const Options& options, const Voice& voice, fs::path folder)
      : options_(options), voice_(voice), folder_(std::move(folder)), work_(folder_ / ".work") {
    fs::create_directories(work_);
  }

  // Runs every clip's steps with at most `jobs` processes at a time; the failures, if any.
  std::vector<std::string> MakeAll(const std::vector<Clip>& clips) {
    std::vector<std::string> failures;
    std::map<pid_t, Job> running;
    std::size_t next = 0;
    while (next < clips.size() || !running.empty()) {
      while (next < clips.size() && running.size() < options_.jobs) {
        Job job{&clips[next++], 0, -1};
        job.pid = StartStep(job);
        running.emplace(job.pid, job);
      }
      int status = 0;
      const pid_t done = waitpid(-1, &status, 0);
      if (done < 0) {
        if (errno == EINTR) continue;
        Fail(std::string("waiting for a clip failed: ") + std::strerror(errno));
      }
      auto found = running.find(done);
      if (found == running.end()) continue;
      Job job = found->second;
      running.erase(found);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failures.push_back(job.clip->name +
                           (job.step == 0 ? ": espeak-ng failed" : ": sox failed"));
        continue;
      }
      if (job.step == 0) {
        job.step = 1;
        job.pid = StartStep(job);
        running.emplace(job.pid, job);
      }
    }
    fs::remove_all(work_);
    return failures;
  }

 private:
  fs::path WorkFile(const Clip& clip, const char* extension) const {
    std::string flat = clip.name;
    std::replace(flat.begin(), flat.end(), '/', '.');
    return work_ / (flat + extension);
  }

  pid_t StartStep(const Job& job) {
    const Clip& clip = *job.clip;
    if (job.step == 0) {
      // The words go through a file: nothing in them can be taken for an option.
      const fs::path text = WorkFile(clip, ".txt");
      std::ofstream(text, std::ios::binary) << clip.words;
      return Start({options_.espeak, "-v", voice_.name, "-s", std::to_string(voice_.speed), "-p",
                    std::to_string(voice_.pitch), "-f", text.string(), "-w",
                    WorkFile(clip, ".wav").string()});
    }
    const fs::path target = folder_ / (clip.name + ".wav");
    fs::create_directories(target.parent_path());
    // Trim the silence at both ends, keep a short breath after the words, then even the level.
    return Start({options_.sox, WorkFile(clip, ".wav").string(), target.string(), "silence", "1",
                  "0.01", "0.5%", "reverse", "silence", "1", "0.01", "0.5%", "reverse", "pad",
                  "0.02", "0.06", "norm", "-1"});
  }

  const Options& options_;
  const Voice& voice_;
  fs::path folder_;
  fs::path work_;
};

void ReplaceFolder(const fs::path& fresh, const fs::path& target) {
  const fs::path old = target.string() + ".old";
  fs::remove_all(old);
  if (fs::exists(target)) fs::rename(target, old);
  fs::rename(fresh, target);
  fs::remove_all(old);
}

int Run(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  Voice voice;
  const std::vector<Clip> clips = ReadManifest(options.manifest, voice);
  const fs::path fresh = options.out.string() + ".new";
  fs::remove_all(fresh);
  fs::create_directories(fresh);
  ClipMaker maker(options, voice, fresh);
  const std::vector<std::string> failures = maker.MakeAll(clips);
  if (!failures.empty()) {
    fs::remove_all(fresh);
    for (const std::string& failure : failures)
      std::cerr << "voice_clip_maker: " << failure << "\n";
    std::cerr << "voice_clip_maker: " << failures.size() << " of " << clips.size() << " clips of "
              << options.manifest << " failed\n";
    return 1;
  }
  ReplaceFolder(fresh, options.out);
  fs::create_directories(options.stamp.parent_path());
  std::ofstream(options.stamp) << clips.size() << " clips\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "voice_clip_maker: " << error.what() << "\n";
    return 1;
  }
}
