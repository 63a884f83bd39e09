#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/font_tables.h"

namespace {

using engine::font_tables::GlyphCount;

struct Table {
  std::string tag;
  std::string data;
};
using Face = std::vector<Table>;

void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// A "maxp" table declaring `glyphs` glyphs.
Table Maxp(std::uint16_t glyphs) {
  std::string data;
  Put(data, 0x00005000, 4);
  Put(data, glyphs, 2);
  return {"maxp", data};
}

// One face's table directory and its tables, placed at `at` in the file.
std::string Directory(const Face& face, std::size_t at) {
  std::string out;
  Put(out, 0x00010000, 4);
  Put(out, static_cast<std::uint32_t>(face.size()), 2);
  out.append(6, '\0');  // the search hints, which the count needs not
  std::size_t data = at + 12 + 16 * face.size();
  std::string tables;
  for (const Table& table : face) {
    out += table.tag;
    Put(out, 0, 4);
    Put(out, static_cast<std::uint32_t>(data + tables.size()), 4);
    Put(out, static_cast<std::uint32_t>(table.data.size()), 4);
    tables += table.data;
  }
  return out + tables;
}

std::string Collection(const std::vector<Face>& faces) {
  std::string header = "ttcf";
  Put(header, 0x00010000, 4);
  Put(header, static_cast<std::uint32_t>(faces.size()), 4);
  std::size_t at = 12 + 4 * faces.size();
  std::string body;
  for (const Face& face : faces) {
    Put(header, static_cast<std::uint32_t>(at + body.size()), 4);
    body += Directory(face, at + body.size());
  }
  return header + body;
}

TEST(FontTablesTest, ReadsTheGlyphCountOfAFaceOrSaysThereIsNone) {
  const Table head{"head", std::string(54, '\0')};
  const std::string single = Directory({head, Maxp(1234)}, 0);
  const std::string pair = Collection({{Maxp(300)}, {head, Maxp(65535)}});
  std::string farMaxp = Directory({Maxp(7)}, 0);
  farMaxp[12 + 8] = '\x7F';  // the table's offset, far past the end
  struct Case {
    const char* what;
    std::string file;
    int faceIndex;
    std::optional<int> glyphs;
  } cases[] = {
      {"a single face", single, 0, 1234},
      {"no second face in a single-face file", single, 1, std::nullopt},
      {"a collection's first face", pair, 0, 300},
      {"a collection's second face", pair, 1, 65535},
      {"past a collection's last face", pair, 2, std::nullopt},
      {"a negative face index", pair, -1, std::nullopt},
      {"no maxp table", Directory({head}, 0), 0, std::nullopt},
      {"a directory cut short", single.substr(0, 30), 0, std::nullopt},
      {"a maxp table cut short", single.substr(0, single.size() - 1), 0, std::nullopt},
      {"a maxp table past the end", farMaxp, 0, std::nullopt},
      {"a collection header cut short", pair.substr(0, 14), 1, std::nullopt},
      {"no bytes", "", 0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(GlyphCount(c.file, c.faceIndex), c.glyphs) << c.what;
}

}  // namespace
