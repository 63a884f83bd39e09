/*
 * Exercises resource lookup against a real folder tree that the fixture builds afresh for each
 * test. Paths without an extension are resolved below a root, refused when they could leave it,
 * and tried with a list of extensions in order. The root is state of the whole process, so the
 * fixture sets it once its files and links exist and resets it at the end. A second, generated
 * root is searched after the main one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/process_state.h"
#include "engine/platform/resources.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using engine::Resources;
using testing_support::WriteFile;

class ResourcesTest : public ::testing::Test {
 protected:
  ResourcesTest() {
    root = temp.path() / "resources";
    WriteFile(root / "Texts/hello.txt", "hi");
    // The two files share a name but not their content, so what is read tells which extension won.
    WriteFile(root / "Texts/both.json", R"({"from":"json"})");
    WriteFile(root / "Texts/both.txt", "from txt");
    WriteFile(root / "Texts/bad.json", R"({"a":1,"a":2})");
    // Lies beside the root, so it can be reached only by climbing out or through the link made
    // below.
    WriteFile(temp.path() / "secret.txt", "outside");
    std::filesystem::create_symlink(temp.path() / "secret.txt", root / "Texts/escape.txt");
    std::filesystem::create_symlink(root / "Texts/hello.txt", root / "Texts/alias.txt");
    Resources::SetRoot(root);
  }
  ~ResourcesTest() override { engine::ProcessState::ResetAll(); }

  testing_support::TempFolder temp;
  std::filesystem::path root;
};

TEST_F(ResourcesTest, RefusesPathsThatCouldLeaveTheRoot) {
  // "Texts/.." names the root itself and is refused all the same. The length 16 keeps the zero
  // byte inside the last string; without it the string would end at "Texts/hello", which exists.
  const std::string cases[] = {
      "",
      "/etc/passwd",
      "../secret",
      "Texts/../../secret",
      "Texts/..",
      "Texts\\hello",
      std::string("Texts/hello\0.png", 16),
  };
  for (const std::string& path : cases) {
    testing_support::LogCapture log;
    EXPECT_EQ(Resources::Resolve(path, {".txt"}), std::nullopt) << path;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "refused")) << path;
  }
}

TEST_F(ResourcesTest, RefusesALinkThatLeadsOutside) {
  testing_support::LogCapture log;
  EXPECT_EQ(Resources::LoadText("Texts/escape"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "outside the root"));
}

TEST_F(ResourcesTest, FindsFilesByExtensionOrder) {
  EXPECT_EQ(Resources::Resolve("Texts/hello", {".json", ".txt"}),
            std::filesystem::canonical(root / "Texts/hello.txt"));
  EXPECT_EQ(Resources::LoadText("Texts/both"), R"({"from":"json"})");
  EXPECT_EQ(Resources::Resolve("Texts/both", {".txt", ".json"}),
            std::filesystem::canonical(root / "Texts/both.txt"));
  EXPECT_EQ(Resources::LoadText("Texts/alias"), "hi");
  // A folder matches the path with an empty extension, but it is not a file to resolve to.
  EXPECT_EQ(Resources::Resolve("Texts", {""}), std::nullopt);
}

// Each name once, sorted, only the asked-for kinds, and never a link that leaves the root.
TEST_F(ResourcesTest, ListsAFoldersFilesOfTheGivenKinds) {
  // "bad" is missing because it exists only as .json, and "escape" because its target lies
  // outside; "alias" stays, as its target is inside.
  const std::vector<std::string> expected{"Texts/alias", "Texts/both", "Texts/hello"};
  EXPECT_EQ(Resources::List("Texts", {".txt"}), expected);
  testing_support::LogCapture log;
  // This path leads straight back to the root, yet the climb alone gets it refused.
  EXPECT_TRUE(Resources::List("../resources", {".txt"}).empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "refused"));
  EXPECT_TRUE(Resources::List("Missing", {".txt"}).empty());
}

TEST_F(ResourcesTest, MissingResourcesAreNoneWithoutComplaint) {
  testing_support::LogCapture log;
  EXPECT_EQ(Resources::LoadText("Texts/none"), std::nullopt);
  EXPECT_EQ(Resources::LoadJson("Texts/none"), std::nullopt);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(ResourcesTest, LoadJsonReadsStrictly) {
  EXPECT_EQ((*Resources::LoadJson("Texts/both"))["from"], "json");
  testing_support::LogCapture log;
  EXPECT_EQ(Resources::LoadJson("Texts/bad"), std::nullopt);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Texts/bad"));
}

TEST_F(ResourcesTest, RootComesFromTheEnvironmentUntilSet) {
  // The fixture has already set a root, which would win over the environment.
  engine::ProcessState::ResetAll();
  const char* outer = std::getenv("HORLUNE_RESOURCES");
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  std::optional<std::string> saved = outer ? std::optional<std::string>(outer) : std::nullopt;
  ::setenv("HORLUNE_RESOURCES", "/from/env", 1);
  EXPECT_EQ(Resources::Root(), "/from/env");
  ::unsetenv("HORLUNE_RESOURCES");
  // No reset comes between the two calls, so the variable is looked up again on each one and not
  // remembered.
  EXPECT_EQ(Resources::Root(), HORLUNE_SOURCE_RESOURCES);
  if (saved) ::setenv("HORLUNE_RESOURCES", saved->c_str(), 1);
  Resources::SetRoot("/chosen");
  EXPECT_EQ(Resources::Root(), "/chosen");
}

}  // namespace

namespace {

TEST_F(ResourcesTest, GeneratedContentIsFoundAfterTheMainRoot) {
  std::filesystem::path generated = temp.path() / "generated";
  // The same name as in the main root with other content, to show which root comes first.
  WriteFile(generated / "Texts/hello.txt", "generated hello");
  WriteFile(generated / "Voice/only.txt", "made by the build");
  Resources::SetGeneratedRoot(generated);

  EXPECT_EQ(Resources::LoadText("Texts/hello"), "hi");
  EXPECT_EQ(Resources::LoadText("Voice/only"), "made by the build");
  // The file exists at this place, but the generated root can't be reached by climbing out of the
  // main one.
  EXPECT_FALSE(Resources::Resolve("../generated/Voice/only", {".txt"}));
}

TEST_F(ResourcesTest, AMissingGeneratedRootIsNotAnError) {
  Resources::SetGeneratedRoot(temp.path() / "not-built");
  testing_support::LogCapture log;
  EXPECT_EQ(Resources::LoadText("Texts/hello"), "hi");
  EXPECT_FALSE(Resources::LoadText("Voice/only"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

}  // namespace
