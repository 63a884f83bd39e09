#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

// One request to the asset-pack service. It finishes later (the service moves it on from the
// main loop) or, when waited for, on the spot.
template <typename T>
class AssetOperation {
 public:
  using Step = std::function<void(AssetOperation&)>;

  bool isDone() const { return done_; }
  bool succeeded() const { return done_ && succeeded_; }
  // 0 to 1.
  float percentComplete() const { return done_ ? 1.0f : percent_; }
  const T& result() const { return result_; }
  const std::string& error() const { return error_; }

  // Runs one step; the service calls it from the main loop.
  void Advance() {
    if (!done_ && step_) step_(*this);
  }
  // Runs the remaining steps now.
  void WaitForCompletion() {
    while (!done_ && step_) step_(*this);
  }

  // For the service: each step moves the operation on and finishes it in the end.
  void SetStep(Step step) { step_ = std::move(step); }
  void SetPercent(float percent) { percent_ = percent; }
  void Succeed(T result) {
    result_ = std::move(result);
    succeeded_ = true;
    done_ = true;
  }
  void Fail(std::string error) {
    error_ = std::move(error);
    done_ = true;
  }

 private:
  bool done_ = false;
  bool succeeded_ = false;
  float percent_ = 0.0f;
  T result_{};
  std::string error_;
  Step step_;
};

struct Unit {};

// Labelled sets of clips delivered on demand and cached on the device. A call that cannot even
// start throws; every other failure is a failed operation.
class AssetPacks {
 public:
  virtual ~AssetPacks() = default;
  // Bytes still to download for the label; 0 or less when everything is cached.
  virtual std::shared_ptr<AssetOperation<std::int64_t>> GetDownloadSize(std::string_view label) = 0;
  virtual std::shared_ptr<AssetOperation<Unit>> DownloadDependencies(std::string_view label) = 0;
  // The addresses of the label's cached audio clips.
  virtual std::shared_ptr<AssetOperation<std::vector<std::string>>> LoadResourceLocations(
      std::string_view label) = 0;
  virtual std::shared_ptr<AssetOperation<std::shared_ptr<AudioClip>>> LoadClip(
      std::string_view label, std::string_view address) = 0;
};

}  // namespace engine
