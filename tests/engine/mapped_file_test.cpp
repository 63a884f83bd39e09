/*
 * Writes real files into a temporary folder and opens them through engine::MappedFile. One test
 * compares the mapped bytes with what was written, the other checks that a path without content
 * gives a null pointer and an error naming both cause and path.
 */
#include "engine/platform/mapped_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_folder.h"

namespace {

TEST(MappedFileTest, HoldsTheFilesBytes) {
  testing_support::TempFolder folder;
  const std::filesystem::path file = folder.path() / "font.ttf";
  std::string content(70'000, '\0');
  // The pattern repeats after 251 bytes, which divides no power-of-two page size, so a page mapped
  // at the wrong offset would show.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 31 % 251);
  std::ofstream(file, std::ios::binary) << content;

  std::string error;
  auto mapped = engine::MappedFile::Open(file, &error);
  ASSERT_NE(mapped, nullptr) << error;
  EXPECT_EQ(std::string(mapped->data(), mapped->size()), content);
}

TEST(MappedFileTest, RefusesWhatHasNoBytesToMapWithItsReason) {
  testing_support::TempFolder folder;
  std::ofstream(folder.path() / "empty.ttf");
  struct Case {
    std::filesystem::path file;
    const char* reason;
  } cases[] = {
      {folder.path() / "missing.ttf", "No such file"},
      {folder.path() / "empty.ttf", "not a file with content"},
      {folder.path(), "not a file with content"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(engine::MappedFile::Open(c.file, &error), nullptr) << c.file;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
  }
}

}  // namespace
