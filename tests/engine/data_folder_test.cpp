/*
 * Checks how the data folder is chosen: an absolute XDG_DATA_HOME first, then HOME, and a folder
 * set by hand above both until the process state is reset. ScopedEnv changes the variables for one
 * scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/process_state.h"
#include "engine/platform/data_folder.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, since setenv may invalidate the pointer from
    // getenv. An unset variable leaves old_ empty, so the destructor unsets it again rather than
    // setting it to "".
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolderTest, FollowsXdgDataHomeElseHome) {
  ScopedEnv home("HOME", "/home/kid");
  {
    ScopedEnv data("XDG_DATA_HOME", "/data");
    EXPECT_EQ(engine::DataFolder::Path(), "/data/horlune");
  }
  for (const char* ignored : {"", "relative/place"}) {
    ScopedEnv data("XDG_DATA_HOME", ignored);
    EXPECT_EQ(engine::DataFolder::Path(), "/home/kid/.local/share/horlune") << ignored;
  }
  ScopedEnv data("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(engine::DataFolder::Path(), "/home/kid/.local/share/horlune");
}

TEST(DataFolderTest, ASetFolderLastsUntilAReset) {
  ScopedEnv data("XDG_DATA_HOME", "/data");
  engine::DataFolder::Set("/elsewhere");
  EXPECT_EQ(engine::DataFolder::Path(), "/elsewhere");
  engine::ProcessState::ResetAll();
  EXPECT_EQ(engine::DataFolder::Path(), "/data/horlune");
}

}  // namespace
