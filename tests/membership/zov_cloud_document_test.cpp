/*
 * Checks the cloud save document from outside: which texts and trees it refuses and with which
 * message, the exact canonical text it writes, and how creating, updating and merging carry
 * revisions and tombstones. Most tests are tables whose rows run the same steps, with the outcome
 * turned into a string so that a refusal and a success ("") compare alike. Sample players go
 * through Create to JSON text, are parsed into a plain tree, changed there and dumped for Parse;
 * this is how states that Create does not produce, such as a high sequence or a full tombstone
 * list, are reached. Tests of failing calls also compare the inputs before and after, since a
 * refusal must leave them as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/json/json_error.h"
#include "membership/cloudsave/zov_cloud_document.h"
#include "services/player/invalid_data_error.h"
#include "support/cloud_document_samples.h"

namespace {

using testing_support::CloudId;
using testing_support::CloudPlayer;
using Value = ZovCloudDocument::Value;

// The writers use numbers that no child or tombstone in these tests has, so a writer found where a
// child ID belongs, or the reverse, shows up as a mismatch.
const std::string kWriter = CloudId(900);
const std::string kOtherWriter = CloudId(901);
// The merge tests need this pair in a fixed order: the low writer must compare less than the high
// one, because the writer breaks ties between equal sequences.
const std::string kLowWriter = CloudId(1, '0');
const std::string kHighWriter = CloudId(1, 'f');

// The count is of repeats, not of bytes or UTF-16 units: 128 repeats of a four-byte emoji give 512
// bytes but 256 units, which is what the text limits below are measured in.
std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The message of the InvalidDataError that make() throws; "JsonError" for a reader error and
// "" when it throws nothing.
std::string Refusal(const std::function<void()>& make) {
  // An exception of another type is not caught here, so it fails the test instead of passing as
  // one of the expected strings.
  try {
    make();
  } catch (const InvalidDataError& error) {
    return error.what();
  } catch (const engine::json::JsonError&) {
    return "JsonError";
  }
  return "";
}

// A valid stored document of two children, as a tree to change before it is read back.
Value TwoChildTree() {
  // Going through Create fills in the revisions, so both children start at sequence 1 with
  // kWriter. Child 1 is at index 0, which the two helpers below rely on. Each call builds a new
  // tree, so a change made by one case does not reach the next.
  Value players = Value::array({CloudPlayer(CloudId(1)), CloudPlayer(CloudId(2))});
  return Value::parse(ZovCloudDocument::Create(players, kWriter).Json());
}

// Returns a reference into the tree, so assigning to the result replaces the player in place. The
// tree must outlive it, and the players must still be an array when it is called.
Value& FirstPlayer(Value& tree) {
  return tree["data"]["players"][0];
}
Value& FirstRevision(Value& tree) {
  // Looks the revision up by the ID of child 1, not by position. Indexing a missing key adds a
  // null entry, so a case that removes this revision must erase it from the map instead of going
  // through here.
  return tree["revisions"][CloudId(1)];
}

// One row of a table: a change applied to a valid tree, and the message that reading the result
// must give.
struct TreeCase {
  const char* what;
  std::function<void(Value&)> change;
  const char* message;  // "" when the document is valid
};

void ExpectParsed(const std::vector<TreeCase>& cases) {
  for (const TreeCase& c : cases) {
    Value tree = TwoChildTree();
    c.change(tree);
    // The tree is dumped and read as text, so the whole reading path is covered. That limits what
    // a case can hold: dump writes NaN and infinity as null and throws on text that is not UTF-8,
    // so those inputs are tested through Create, which takes the values directly.
    EXPECT_EQ(Refusal([&] { ZovCloudDocument::Parse(tree.dump()); }), c.message) << c.what;
  }
}

TEST(ZovCloudDocumentTest, EachRuleRefusesWithItsOwnMessage) {
  // One number over the limit for a position. The same 65 numbers are accepted as a character list
  // in the next test, so the limit belongs to the city layout and not to lists in general.
  const Value sixtyFiveNumbers = Value(std::vector<double>(65, 1.5));
  // Some rows break more than one rule, so the table also fixes the order of the checks. Giving
  // child 2 the ID of child 1 leaves an orphan revision behind, yet the duplicate is what gets
  // reported. A brace with one element, such as {5}, assigns the array [5]. The malformed ID has
  // 36 characters like a GUID, but with 7 digits in its first group and 13 in its last, so
  // checking the length alone would not catch it.
  ExpectParsed({
      {"schema 2", [](Value& t) { t["schemaVersion"] = 2; }, "Unsupported cloud save schema"},
      {"schema 1.0", [](Value& t) { t["schemaVersion"] = 1.0; }, "Unsupported cloud save schema"},
      {"schema text", [](Value& t) { t["schemaVersion"] = "1"; }, "Unsupported cloud save schema"},
      {"no data", [](Value& t) { t.erase("data"); }, "Unsupported cloud save schema"},
      {"players object", [](Value& t) { t["data"]["players"] = Value::object(); },
       "Unsupported cloud save schema"},
      {"revisions array", [](Value& t) { t["revisions"] = Value::array(); },
       "Unsupported cloud save schema"},
      // Rule 1 comes before rule 2: a bad schema with an unknown section names the schema.
      {"schema and section",
       [](Value& t) {
         t["schemaVersion"] = 2;
         t["extra"] = 1;
       },
       "Unsupported cloud save schema"},
      {"root section", [](Value& t) { t["settings"] = Value::object(); },
       "Unknown cloud save section"},
      {"data section", [](Value& t) { t["data"]["coins"] = 1; }, "Unknown cloud save section"},
      {"33 players",
       [](Value& t) {
         // Adds children 3 to 33, 31 more beside the two present, for 33 against a limit of 32.
         // They get no revisions, so the expected message also shows that the count is checked
         // before the revisions.
         for (int i = 3; i <= 33; ++i) t["data"]["players"].push_back(CloudPlayer(CloudId(i)));
       },
       "Cloud save has too many profiles"},
      {"257 tombstones",
       [](Value& t) {
         // Numbering from 1000 keeps the tombstones apart from children 1 and 2, which would
         // otherwise be refused as deleted. 256 entries are still accepted, as the update test
         // shows.
         for (int i = 0; i < 257; ++i) t["deletedProfiles"].push_back(CloudId(1000 + i));
       },
       "Cloud save has too many profiles"},
      {"tombstone number", [](Value& t) { t["deletedProfiles"] = {5}; }, "Invalid deleted profile"},
      {"tombstone text", [](Value& t) { t["deletedProfiles"] = {"profile-1"}; },
       "Invalid profile identity"},
      {"player array", [](Value& t) { FirstPlayer(t) = Value::array(); }, "Invalid child profile"},
      {"no coins", [](Value& t) { FirstPlayer(t).erase("coinEarn"); }, "Invalid child profile"},
      {"coins 7.0", [](Value& t) { FirstPlayer(t)["coinEarn"] = 7.0; }, "Invalid child profile"},
      {"name number", [](Value& t) { FirstPlayer(t)["playerName"] = 3; }, "Invalid child profile"},
      {"id not a guid",
       [](Value& t) { FirstPlayer(t)["profileID"] = "0000000-0000-4000-8000-0000000000012"; },
       "Invalid profile identity"},
      {"same id twice", [](Value& t) { t["data"]["players"][1]["profileID"] = CloudId(1); },
       "Duplicate or deleted child profile"},
      {"tombstoned player", [](Value& t) { t["deletedProfiles"] = {CloudId(2)}; },
       "Duplicate or deleted child profile"},
      {"65 numbers in a house",
       [&](Value& t) { FirstPlayer(t)["houseList"]["Tower"] = sixtyFiveNumbers; },
       "Invalid city layout"},
      {"house name of 257", [](Value& t) { FirstPlayer(t)["houseList"][Repeat("h", 257)] = {1}; },
       "Invalid city layout"},
      {"house position text", [](Value& t) { FirstPlayer(t)["houseList"]["Tower"] = {"1"}; },
       "Invalid city layout"},
      {"house position not a list", [](Value& t) { FirstPlayer(t)["decoList"]["Tree"] = 1; },
       "Invalid city layout"},
      {"2049 decorations",
       [](Value& t) {
         // Each decoration has a valid one-number position and its own name, d0 to d2048, which
         // leaves the number of entries as the reason for the refusal.
         for (int i = 0; i < 2049; ++i) FirstPlayer(t)["decoList"]["d" + std::to_string(i)] = {0};
       },
       "Invalid city layout"},
      {"object as characters", [](Value& t) { FirstPlayer(t)["characterList"] = Value::object(); },
       "Invalid profile field"},
      {"object elsewhere", [](Value& t) { FirstPlayer(t)["clockUI"] = Value::object(); },
       "Invalid profile field"},
      {"name of 257", [](Value& t) { FirstPlayer(t)["playerName"] = Repeat("a", 257); },
       "Profile text too long"},
      {"emoji count two",
       [](Value& t) { FirstPlayer(t)["playerIcon"] = Repeat("\xF0\x9F\x98\x80", 128) + "a"; },
       "Profile text too long"},
      {"2049 characters",
       [](Value& t) { FirstPlayer(t)["characterList"] = Value(std::vector<int>(2049, 1)); },
       "Invalid profile collection"},
      {"list in a list", [](Value& t) { FirstPlayer(t)["vehicleList"] = {Value::array()}; },
       "Invalid profile collection"},
      {"long item", [](Value& t) { FirstPlayer(t)["vehicleList"] = {Repeat("v", 257)}; },
       "Invalid profile collection"},
      {"no revision", [](Value& t) { t["revisions"].erase(CloudId(1)); },
       "Invalid progress revision"},
      {"revision text", [](Value& t) { FirstRevision(t) = "1"; }, "Invalid progress revision"},
      {"writer number", [](Value& t) { FirstRevision(t)["writer"] = 9; },
       "Invalid progress revision"},
      {"writer not a guid", [](Value& t) { FirstRevision(t)["writer"] = "device"; },
       "Invalid profile identity"},
      {"orphan", [](Value& t) { t["revisions"][CloudId(3)] = t["revisions"][CloudId(1)]; },
       "Orphan progress revision"},
      {"revision of a deleted child",
       [](Value& t) {
         // A tombstone does not excuse a leftover revision: child 3 is properly listed as deleted,
         // but revisions may belong to present children only.
         t["deletedProfiles"] = {CloudId(3)};
         t["revisions"][CloudId(3)] = t["revisions"][CloudId(1)];
       },
       "Orphan progress revision"},
  });
}

TEST(ZovCloudDocumentTest, TheLimitsThemselvesPass) {
  ExpectParsed({
      {"no players",
       [](Value& t) {
         // Both parts have to be emptied together. With the players gone, the two remaining
         // revisions would be orphans and the document would be refused.
         t["data"]["players"] = Value::array();
         t["revisions"] = Value::object();
       },
       ""},
      {"name of 256", [](Value& t) { FirstPlayer(t)["playerName"] = Repeat("a", 256); }, ""},
      {"128 emoji",
       [](Value& t) { FirstPlayer(t)["playerName"] = Repeat("\xF0\x9F\x98\x80", 128); }, ""},
      {"65 numbers as characters",
       [](Value& t) { FirstPlayer(t)["characterList"] = Value(std::vector<double>(65, 1.5)); }, ""},
      {"2048 mixed items",
       [](Value& t) {
         // 2045 numbers and the three items added next make exactly 2048, the largest collection
         // accepted.
         Value items = Value(std::vector<int>(2045, 1));
         // A list may mix kinds: null, a boolean and a text of 256 characters, itself at the limit
         // for an item.
         items.insert(items.end(), {Value(), true, Repeat("x", 256)});
         FirstPlayer(t)["characterList"] = items;
       },
       ""},
      {"64 numbers, ints and floats",
       [](Value& t) {
         // 63 floats and one integer make 64 numbers, the most a position may hold, with both
         // number kinds accepted side by side.
         Value position = Value(std::vector<double>(63, -0.5));
         position.push_back(3);
         FirstPlayer(t)["houseList"]["Tower"] = position;
       },
       ""},
      {"upper-case ids",
       [](Value& t) {
         // The ID has to change in two places. The revision is copied to the new key before the
         // old one is erased, and the player is renamed to match; doing one without the other
         // would leave a child with no revision and an orphan.
         const std::string upper = "ABCDEF01-2345-4789-ABCD-EF0123456789";
         t["revisions"][upper] = t["revisions"][CloudId(1)];
         t["revisions"].erase(CloudId(1));
         FirstPlayer(t)["profileID"] = upper;
       },
       ""},
      {"repeated tombstones",
       [](Value& t) {
         // Unlike a repeated child, a repeated tombstone is accepted.
         t["deletedProfiles"] = {CloudId(5), CloudId(5)};
       },
       ""},
      {"unknown player field", [](Value& t) { FirstPlayer(t)["pet"] = "cat"; }, ""},
  });
}

TEST(ZovCloudDocumentTest, SequenceIsAnIntegerFromOneTo2Pow63Minus3) {
  // The values are kept as literals because their spelling matters: 1, 1.0 and 1e0 are equal as
  // numbers, but only the first is an integer. Integers too large for 64 bits are already stopped
  // by the reader, hence JsonError; those that can be stored but are out of range reach the
  // revision check.
  struct Case {
    const char* literal;
    const char* message;
  } cases[] = {
      {"1", ""},
      {"9223372036854775805", ""},
      {"9223372036854775806", "Invalid progress revision"},
      {"9223372036854775807", "Invalid progress revision"},
      {"9223372036854775808", "Invalid progress revision"},   // unsigned storage
      {"18446744073709551615", "Invalid progress revision"},  // largest unsigned
      {"18446744073709551616", "JsonError"},                  // would read as a double
      {"-9223372036854775809", "JsonError"},
      {"0", "Invalid progress revision"},
      {"-1", "Invalid progress revision"},
      {"1.0", "Invalid progress revision"},
      {"1e0", "Invalid progress revision"},
      {"\"1\"", "Invalid progress revision"},
  };
  // Depends on compact output in which "sequence" is followed by another key. If the layout
  // changed and the marker was not found, replace would throw std::out_of_range, so the test could
  // not pass without making its change.
  const std::string marker = "\"sequence\":1,";
  for (const Case& c : cases) {
    std::string text = TwoChildTree().dump();
    // Only the first match is replaced, so one child gets the literal and the other keeps its
    // valid sequence 1.
    text.replace(text.find(marker), marker.size(), "\"sequence\":" + std::string(c.literal) + ",");
    EXPECT_EQ(Refusal([&] { ZovCloudDocument::Parse(text); }), c.message) << c.literal;
  }
}

TEST(ZovCloudDocumentTest, StoredTextIsReadStrictlyAndBounded) {
  const std::string valid = TwoChildTree().dump();
  // Leaving the root object open lets a row append further keys, or a repeated one, before closing
  // it.
  const std::string body = valid.substr(0, valid.size() - 1);  // without the closing brace
  // The root is level 1; an unknown section of nested lists goes `arrays` levels below it.
  auto nested = [&](int arrays) {
    // 23 arrays under the root make 24 levels, which the reader accepts, so the unknown section is
    // what gets reported. One more array makes 25 levels and the reader itself refuses.
    return body + ",\"x\":" + Repeat("[", arrays) + Repeat("]", arrays) + "}";
  };
  // A text over the limit in bytes but not in UTF-16 units is read; one unit more is not.
  auto sized = [&](std::size_t units) {
    std::string text = TwoChildTree().dump();
    // The padding goes inside a revision because unknown keys are allowed there; at the root it
    // would be refused as an unknown section, and the size limit could not be tested with a valid
    // document.
    const std::size_t at = text.find("\"writer\"");
    text.insert(at, "\"pad\":\"" + Repeat("\xF0\x9F\x98\x80", 200000) + "\",");
    const std::size_t used = text.size() - 200000 * 2;  // each emoji: 4 bytes, 2 units
    // The rest is filled with trailing spaces, one byte and one unit each. For 524288 units the
    // text has 524288 + 400000 = 924288 bytes. The units asked for must not be fewer than those
    // used, or the unsigned subtraction would wrap to a huge length.
    return text + std::string(units - used, ' ');
  };
  // After the root, a token that can be read, such as 12 or a closing brace, is reported as
  // trailing content, while something that is no JSON token, such as nope or a NUL, is a reader
  // error.
  struct Case {
    const char* what;
    // An absent text is different from an empty one: the first is refused for its size, the second
    // by the reader.
    std::optional<std::string> text;
    const char* message;
  } cases[] = {
      {"absent", std::nullopt, "Invalid cloud save size"},
      {"524288 units in 924288 bytes", sized(524288), ""},
      {"524289 units", sized(524289), "Invalid cloud save size"},
      {"trailing white space", valid + " \r\n\t ", ""},
      {"second object", valid + "\n{}", "Trailing cloud save content"},
      {"trailing number", valid + " 12", "Trailing cloud save content"},
      {"trailing brace", valid + "}", "Trailing cloud save content"},
      {"trailing word", valid + " nope", "JsonError"},
      {"trailing NUL", valid + std::string(1, '\0'), "JsonError"},
      {"open string after", valid + " \"abc", "JsonError"},
      {"array root", "[" + valid + "]", "JsonError"},
      {"empty", "", "JsonError"},
      {"never closed", body, "JsonError"},
      {"repeated key", body + ",\"schemaVersion\":1}", "JsonError"},
      {"24 levels", nested(23), "Unknown cloud save section"},
      {"25 levels", nested(24), "JsonError"},
      {"huge integer anywhere", body + ",\"x\":[100000000000000000000]}", "JsonError"},
      {"bad escape", body + ",\"x\":\"\\q\"}", "JsonError"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Refusal([&] { ZovCloudDocument::Parse(c.text); }), c.message) << c.what;
  }
}

TEST(ZovCloudDocumentTest, CanonicalTextIgnoresLayoutButKeepsNumberKinds) {
  const Value spaced =
      Value::parse(R"( { "b" : 1 , "a" : [ 2.50, 1.0, -3 ] , "B" : { "y":null, "x":true } } )");
  // The same content with sorted keys and no spaces, which is also the canonical form itself. "B"
  // comes first because upper-case letters have lower codes, and 2.50 is shortened to 2.5 while
  // 1.0 keeps its fraction.
  const Value reordered = Value::parse(R"({"B":{"x":true,"y":null},"a":[2.5,1.0,-3],"b":1})");
  EXPECT_EQ(ZovCloudDocument::Canonical(spaced), ZovCloudDocument::Canonical(reordered));
  EXPECT_EQ(ZovCloudDocument::Canonical(spaced),
            R"({"B":{"x":true,"y":null},"a":[2.5,1.0,-3],"b":1})");
  // An integer and a float of equal value must differ in text, which is why Update counts a change
  // from one to the other as a change of contents.
  EXPECT_NE(ZovCloudDocument::Canonical(Value::parse(R"({"a":1})")),
            ZovCloudDocument::Canonical(Value::parse(R"({"a":1.0})")));

  // Floats are written with the shortest digits that read back to the same value, and always with
  // a fraction or an exponent so that they stay floats. The extremes of both 64-bit integer types
  // must come out exactly, and negative zero keeps its sign.
  struct Case {
    Value number;
    const char* text;
  } numbers[] = {
      {Value(1), "1"},
      {Value(1u), "1"},
      {Value(1.0), "1.0"},
      {Value(-0.0), "-0.0"},
      {Value(0.1), "0.1"},
      {Value(1.0 / 3), "0.3333333333333333"},
      {Value(123456789.0), "123456789.0"},
      {Value(1e21), "1e+21"},
      {Value(5e-324), "5e-324"},
      {Value(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {Value(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {Value(1.5f), "1.5"},
  };
  for (const Case& c : numbers) {
    const std::string text = ZovCloudDocument::Canonical(c.number);
    EXPECT_EQ(text, c.text);
    const Value back = Value::parse(text);
    // The parser stores integers that are not negative as unsigned, so a signed 1 comes back as
    // number_unsigned with the same text. The smallest signed value stays signed, and floats stay
    // floats.
    EXPECT_EQ(back.type(), c.number.type() == Value::value_t::number_integer && c.number >= 0
                               ? Value::value_t::number_unsigned
                               : c.number.type())
        << c.text;
    // Writing what was read back must give the same text, or a document would change merely by
    // being stored and loaded.
    EXPECT_EQ(ZovCloudDocument::Canonical(back), text) << c.text;
  }
}

TEST(ZovCloudDocumentTest, CanonicalTextEscapesExactlyTheTable) {
  struct Case {
    // A std::string is needed because one row contains a NUL, which would end a plain C string.
    // The rows pair escaped characters with close neighbours that are left alone: U+2028 and
    // U+2029 are escaped but U+2027 and U+202A are not, and U+0085 is escaped but U+0080 is not. A
    // slash and DEL are written as they are.
    std::string text;
    const char* written;
  } cases[] = {
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"\x0b", R"("\u000b")"},
      {"say \"hi\" \\ /", R"("say \"hi\" \\ /")"},
      {"\x7f", "\"\x7f\""},
      {"\xC2\x85", R"("\u0085")"},  // next line
      {"a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       R"("a\u2028b\u2029")"},
      {"\xC2\xA0\xC3\xA9\xE2\x80\xA7\xE2\x80\xAA", "\"\xC2\xA0\xC3\xA9\xE2\x80\xA7\xE2\x80\xAA\""},
      {"\xEF\xBB\xBF\xF0\x9F\x98\x80", "\"\xEF\xBB\xBF\xF0\x9F\x98\x80\""},
      {"<\x7f\xC2\x80>", "\"<\x7f\xC2\x80>\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZovCloudDocument::Canonical(Value(c.text)), c.written) << c.written;
    // The escaping must lose nothing: a normal JSON parser gets the original text back.
    EXPECT_EQ(Value::parse(c.written).get<std::string>(), c.text) << c.written;
    // Keys are written the same way.
    EXPECT_EQ(ZovCloudDocument::Canonical(Value{{c.text, 0}}),
              "{" + std::string(c.written) + ":0}");
  }
}

TEST(ZovCloudDocumentTest, KeysSortByUtf16UnitNotByByte) {
  // U+FF61 sorts after U+1F600 in UTF-16 (a surrogate pair starts at D83D), before it in UTF-8.
  const Value object = {
      {"\xEF\xBD\xA1", 1}, {"\xF0\x9F\x98\x80", 2}, {"a", 3}, {"Z", 4}, {"\xED\x9F\xBF", 5},
      {"ab", 6},           {"\xC3\xA9", 7}};
  // The first units in order are 5A, 61, 61, E9, D7FF, D83D and FF61. "a" comes before "ab"
  // because a key that is the start of another sorts first. U+D7FF is the last character before
  // the surrogates, so it still precedes the emoji.
  EXPECT_EQ(ZovCloudDocument::Canonical(object),
            "{\"Z\":4,\"a\":3,\"ab\":6,\"\xC3\xA9\":7,\"\xED\x9F\xBF\":5,"
            "\"\xF0\x9F\x98\x80\":2,\"\xEF\xBD\xA1\":1}");
}

TEST(ZovCloudDocumentTest, CanonicalTextRefusesWhatIsNotJson) {
  // These are the values for which dump would write null or need a replacement character, or which
  // have no JSON form at all. Canonical text is compared to detect changes, so it must fail rather
  // than write a substitute. Bad bytes are refused in a key as well as in a value.
  const Value values[] = {Value(std::numeric_limits<double>::quiet_NaN()),
                          Value::array({std::numeric_limits<double>::infinity()}),
                          Value("\xC3"),          // cut short
                          Value("\xC0\xAF"),      // overlong
                          Value("\xED\xA0\x80"),  // a surrogate
                          Value{{"\xFF", 1}},
                          Value::binary({1, 2})};
  for (const Value& value : values) {
    EXPECT_THROW(ZovCloudDocument::Canonical(value), engine::json::JsonError);
  }
}

TEST(ZovCloudDocumentTest, ADocumentIsAValueItsCopiesCannotChange) {
  // The children are given with the higher ID first, because Create must keep the order it gets.
  // Merge, in contrast, sorts them by ID.
  Value players = Value::array({CloudPlayer(CloudId(2)), CloudPlayer(CloudId(1))});
  // An unknown field holding U+2028 and an emoji, so the round trip below also covers an escaped
  // character and one outside the basic plane.
  players[0]["note"] = "line\xE2\x80\xA8next \xF0\x9F\xA6\x8A";
  ZovCloudDocument document = ZovCloudDocument::Create(players, kWriter);
  const std::string json = document.Json();
  EXPECT_EQ(ZovCloudDocument::Parse(json).Json(), json);
  EXPECT_EQ(ZovCloudDocument::Canonical(document.Players()), ZovCloudDocument::Canonical(players));

  // The copies are changed in ways the document would refuse, such as a number in place of a
  // player, so any sharing of storage would show up in Json().
  Value copy = document.Players();
  copy[0]["coinEarn"] = 1000;
  copy.push_back(1);
  std::set<std::string> deleted = document.Deleted();
  deleted.insert(CloudId(7));
  EXPECT_EQ(document.Json(), json);
  EXPECT_TRUE(document.Deleted().empty());
  // A new document gives each child sequence 1 and the writer passed to Create.
  EXPECT_EQ(document.Revisions().at(CloudId(2)), Value({{"sequence", 1}, {"writer", kWriter}}));
}

TEST(ZovCloudDocumentTest, InvalidPlayersOrWriterMakeNoDocument) {
  Value players = Value::array({CloudPlayer(CloudId(1))});
  // The broken values are set on copies of one valid list. They are passed as values because text
  // could not carry them: JSON has no NaN or infinity.
  Value withNaN = players;
  withNaN[0]["giftProgress"] = std::numeric_limits<double>::quiet_NaN();
  Value withInfiniteItem = players;
  withInfiniteItem[0]["characterList"] = {std::numeric_limits<double>::infinity()};
  Value notUtf8 = players;
  notUtf8[0]["playerName"] = "\xC3";
  Value notUtf8Field = players;
  notUtf8Field[0]["\xC3"] = 1;
  Value twice = Value::array({CloudPlayer(CloudId(1)), CloudPlayer(CloudId(1))});
  Value noId = players;
  noId[0].erase("profileID");
  // The braced writer has its first and last characters replaced by braces, so its length is
  // unchanged and the characters themselves have to be checked.
  struct Case {
    const char* what;
    Value players;
    std::string writer;
    const char* message;
  } cases[] = {
      {"writer not a guid", players, "device-1", "Invalid profile identity"},
      {"writer braced", players, "{" + kWriter.substr(1, 34) + "}", "Invalid profile identity"},
      {"not a list", Value::object(), kWriter, "Unsupported cloud save schema"},
      {"no id", noId, kWriter, "Invalid child profile"},
      {"same child twice", twice, kWriter, "Duplicate or deleted child profile"},
      {"NaN", withNaN, kWriter, "Invalid progress number"},
      {"infinite item", withInfiniteItem, kWriter, "Invalid progress number"},
      {"name not UTF-8", notUtf8, kWriter, "Invalid profile field"},
      {"field name not UTF-8", notUtf8Field, kWriter, "Invalid profile field"},
  };
  for (const Case& c : cases) {
    // Plain dump throws on text that is not UTF-8 and Canonical refuses such values too, so the
    // replacing handler is used to get a text to compare. It shows that Create leaves the caller's
    // list unchanged when it refuses.
    const std::string before = c.players.dump(-1, ' ', false, Value::error_handler_t::replace);
    EXPECT_EQ(Refusal([&] { ZovCloudDocument::Create(c.players, c.writer); }), c.message) << c.what;
    EXPECT_EQ(c.players.dump(-1, ' ', false, Value::error_handler_t::replace), before) << c.what;
  }
}

// The revision (sequence, writer) of a child in a document.
std::pair<std::int64_t, std::string> RevisionOf(const ZovCloudDocument& document, long long n) {
  const Value& revision = document.Revisions().at(CloudId(n));
  return {revision.at("sequence").get<std::int64_t>(), revision.at("writer").get<std::string>()};
}

TEST(ZovCloudDocumentTest, UpdateBumpsOnlyTheChildrenWhoseContentsChanged) {
  // Child 2 was last changed by another device: sequence 2 by kOtherWriter.
  Value players = Value::array({CloudPlayer(CloudId(1)), CloudPlayer(CloudId(2))});
  ZovCloudDocument created = ZovCloudDocument::Create(players, kWriter);
  // Changing child 2 alone and updating as the other writer gives the two children different
  // revisions, so a row can tell a kept revision from one that was reset.
  players[1]["coinEarn"] = 8;
  const ZovCloudDocument base = created.Update(players, kOtherWriter);
  // Asserted rather than expected: the rows below have no meaning if the starting revisions are
  // wrong.
  ASSERT_EQ(RevisionOf(base, 1), std::make_pair(std::int64_t{1}, kWriter));
  ASSERT_EQ(RevisionOf(base, 2), std::make_pair(std::int64_t{2}, kOtherWriter));

  // A writer that is in neither starting revision, so finding it proves that this update made the
  // bump.
  const std::string third = CloudId(902);
  struct Case {
    const char* what;
    std::function<void(Value&)> change;
    std::int64_t sequence1;
    std::string writer1;
    std::int64_t sequence2;
    std::string writer2;
  } cases[] = {
      {"only newer lastUpdated",
       [](Value& p) {
         // The contents are compared without lastUpdated, so both revisions stay as they are. The
         // new times are still stored, which the comparison with the full list below confirms.
         p[0]["lastUpdated"] = 1766800000000;
         p[1]["lastUpdated"] = 1766800000001;
       },
       1, kWriter, 2, kOtherWriter},
      {"coins of child 1", [](Value& p) { p[0]["coinEarn"] = 9; }, 2, third, 2, kOtherWriter},
      {"an integer written as a float", [](Value& p) { p[1]["clockUI"] = 1.0; }, 1, kWriter, 3,
       third},
      {"keys reordered", [](Value& p) { p[0] = Value::parse(ZovCloudDocument::Canonical(p[0])); },
       1, kWriter, 2, kOtherWriter},
      {"order of children", [](Value& p) { std::swap(p[0], p[1]); }, 1, kWriter, 2, kOtherWriter},
      {"a new child", [](Value& p) { p.push_back(CloudPlayer(CloudId(3))); }, 1, kWriter, 2,
       kOtherWriter},
  };
  for (const Case& c : cases) {
    // Each row starts again from base, so the expected sequences do not build up from row to row.
    Value next = base.Players();
    c.change(next);
    const ZovCloudDocument updated = base.Update(next, third);
    // Revisions are found by child ID, which is why the row that swaps the children expects no
    // change.
    EXPECT_EQ(RevisionOf(updated, 1), std::make_pair(c.sequence1, c.writer1)) << c.what;
    EXPECT_EQ(RevisionOf(updated, 2), std::make_pair(c.sequence2, c.writer2)) << c.what;
    // The document takes the new list as given, its order and all, even where no revision moved.
    EXPECT_EQ(ZovCloudDocument::Canonical(updated.Players()), ZovCloudDocument::Canonical(next))
        << c.what;
    EXPECT_TRUE(updated.Deleted().empty()) << c.what;
  }
  Value withThird = base.Players();
  withThird.push_back(CloudPlayer(CloudId(3)));
  // A child added by an update starts at sequence 1 with the writer of that update, not with the
  // writer who created the document.
  EXPECT_EQ(RevisionOf(base.Update(withThird, third), 3), std::make_pair(std::int64_t{1}, third));
}

TEST(ZovCloudDocumentTest, ARemovedChildStaysDeleted) {
  Value players =
      Value::array({CloudPlayer(CloudId(3)), CloudPlayer(CloudId(1)), CloudPlayer(CloudId(2))});
  const ZovCloudDocument all = ZovCloudDocument::Create(players, kWriter);
  // Leaving a child out of the list is how it is deleted. Child 3 goes here and child 1 in the
  // next step, which must keep the tombstone of child 3 although neither list mentions it.
  const ZovCloudDocument withoutThree = all.Update(Value::array({players[1], players[2]}), kWriter);
  const ZovCloudDocument onlyTwo = withoutThree.Update(Value::array({players[2]}), kWriter);
  EXPECT_EQ(onlyTwo.Json(), ZovCloudDocument::Parse(onlyTwo.Json()).Json());
  EXPECT_EQ(onlyTwo.Deleted(), (std::set<std::string>{CloudId(1), CloudId(3)}));
  // Child 3 was deleted first, yet child 1 is written first: tombstones are stored in ID order, so
  // the text does not depend on the order of deletion.
  EXPECT_NE(onlyTwo.Json().find("\"deletedProfiles\":[\"" + CloudId(1) + "\",\"" + CloudId(3)),
            std::string::npos);
  EXPECT_EQ(onlyTwo.Revisions().size(), 1u);

  const std::string before = onlyTwo.Json();
  // Tries to bring back one child from each deletion, so both the older and the newest tombstone
  // have to hold.
  for (const Value& back :
       {Value::array({players[2], players[0]}), Value::array({players[1], players[2]})}) {
    EXPECT_EQ(Refusal([&] { onlyTwo.Update(back, kOtherWriter); }),
              "Deleted profile cannot be recreated with the same ID");
  }
  EXPECT_EQ(onlyTwo.Json(), before);
}

TEST(ZovCloudDocumentTest, UpdateRefusesWhatWouldBreakTheDocument) {
  Value tree = TwoChildTree();
  // The highest sequence is itself valid when read, but the next change to this child would have
  // to go past it.
  tree["revisions"][CloudId(1)]["sequence"] = ZovCloudDocument::kMaxSequence;
  const ZovCloudDocument atTheTop = ZovCloudDocument::Parse(tree.dump());
  Value changed = atTheTop.Players();
  changed[0]["coinEarn"] = 100;
  // A new lastUpdated needs no bump, so this update must succeed even at the highest sequence.
  Value lastUpdatedOnly = atTheTop.Players();
  lastUpdatedOnly[0]["lastUpdated"] = 1766800000000;

  tree = TwoChildTree();
  // Fills the tombstone list to its limit of 256. Updating with just the first child would delete
  // the second and need a 257th.
  for (int i = 0; i < 256; ++i) tree["deletedProfiles"].push_back(CloudId(1000 + i));
  const ZovCloudDocument fullOfTombstones = ZovCloudDocument::Parse(tree.dump());

  struct Case {
    const char* what;
    // A reference is enough because the documents are declared before the table and outlive it.
    const ZovCloudDocument& old;
    Value players;
    std::string writer;
    const char* message;
  } cases[] = {
      {"sequence past the top", atTheTop, changed, kWriter, "Invalid progress revision"},
      {"same contents at the top", atTheTop, lastUpdatedOnly, kWriter, ""},
      {"a 257th tombstone", fullOfTombstones, Value::array({fullOfTombstones.Players()[0]}),
       kWriter, "Cloud save has too many profiles"},
      {"bad writer", atTheTop, lastUpdatedOnly, "", "Invalid profile identity"},
      {"bad player", atTheTop, Value::array({1}), kWriter, "Invalid child profile"},
  };
  for (const Case& c : cases) {
    const std::string before = c.old.Json();
    const std::string players = ZovCloudDocument::Canonical(c.players);
    EXPECT_EQ(Refusal([&] { c.old.Update(c.players, c.writer); }), c.message) << c.what;
    // Holds for the row that succeeds too: Update returns a new document and leaves the old one
    // alone.
    EXPECT_EQ(c.old.Json(), before) << c.what;
    EXPECT_EQ(ZovCloudDocument::Canonical(c.players), players) << c.what;
  }
}

TEST(ZovCloudDocumentTest, RevisionKeysItDoesNotKnowSurviveUpdateAndMerge) {
  Value tree = TwoChildTree();
  // The value 2.0 is there on purpose: if it were rewritten as 2, the canonical comparison below
  // would notice.
  FirstRevision(tree)["device"] = {{"model", "tablet"}, {"seen", 2.0}};
  const ZovCloudDocument stored = ZovCloudDocument::Parse(tree.dump());
  Value players = stored.Players();
  players[0]["coinEarn"] = 50;
  // The bump replaces the sequence and the writer but has to keep the other keys of the same
  // revision.
  const ZovCloudDocument updated = stored.Update(players, kOtherWriter);
  const Value expected = {
      {"device", {{"model", "tablet"}, {"seen", 2.0}}}, {"sequence", 2}, {"writer", kOtherWriter}};
  EXPECT_EQ(ZovCloudDocument::Canonical(updated.Revisions().at(CloudId(1))),
            ZovCloudDocument::Canonical(expected));
  // The updated side has sequence 2 against 1, so it wins, and its revision must be taken whole,
  // unknown keys included.
  const ZovCloudDocument merged = ZovCloudDocument::Merge(stored, &updated);
  EXPECT_EQ(merged.Json(), updated.Json());
}

// A one-child document whose child has these coins and this revision.
ZovCloudDocument Side(int coins, std::int64_t sequence, const std::string& writer,
                      Value characters = Value::array({"Fox"})) {
  Value player = CloudPlayer(CloudId(1), coins);
  player["characterList"] = std::move(characters);
  // Create starts at sequence 1, so the wanted one is put into the tree and read back. Parse
  // checks it, so it has to be within the valid range.
  Value tree = Value::parse(ZovCloudDocument::Create(Value::array({player}), writer).Json());
  tree["revisions"][CloudId(1)]["sequence"] = sequence;
  return ZovCloudDocument::Parse(tree.dump());
}

TEST(ZovCloudDocumentTest, MergeTakesTheLaterRevisionThenTheGreaterText) {
  // The sequence decides first, then the writer, then the canonical text of the child. Each step
  // is tried with the winner on either side, so the result cannot depend on which document is
  // passed first. With sequences 10 and 9, comparing as text would pick 9.
  struct Case {
    const char* what;
    ZovCloudDocument a;
    ZovCloudDocument b;
    int coins;              // of the winner
    std::int64_t sequence;  // of the revision taken
    std::string writer;
  } cases[] = {
      {"cloud newer", Side(1, 5, kHighWriter), Side(2, 6, kLowWriter), 2, 6, kLowWriter},
      {"device newer", Side(1, 6, kLowWriter), Side(2, 5, kHighWriter), 1, 6, kLowWriter},
      {"sequence is a number, not text", Side(1, 10, kLowWriter), Side(2, 9, kLowWriter), 1, 10,
       kLowWriter},
      {"same sequence, greater writer in the cloud", Side(1, 4, kLowWriter),
       Side(2, 4, kHighWriter), 2, 4, kHighWriter},
      {"same sequence, greater writer on the device", Side(1, 4, kHighWriter),
       Side(2, 4, kLowWriter), 1, 4, kHighWriter},
      // "coinEarn":3 is the greater text against "coinEarn":12.
      {"same revision, greater text", Side(12, 4, kLowWriter), Side(3, 4, kLowWriter), 3, 4,
       kLowWriter},
      {"same revision, greater text in a", Side(3, 4, kLowWriter), Side(12, 4, kLowWriter), 3, 4,
       kLowWriter},
  };
  for (const Case& c : cases) {
    const ZovCloudDocument merged = ZovCloudDocument::Merge(c.a, &c.b);
    EXPECT_EQ(merged.Players()[0]["coinEarn"], c.coins) << c.what;
    EXPECT_EQ(RevisionOf(merged, 1), std::make_pair(c.sequence, c.writer)) << c.what;
  }
  // Merging a document with itself, or with no other document, must give back exactly the same
  // text.
  const ZovCloudDocument same = Side(5, 2, kLowWriter);
  EXPECT_EQ(ZovCloudDocument::Merge(same, &same).Json(), same.Json());
  EXPECT_EQ(ZovCloudDocument::Merge(same, nullptr).Json(), same.Json());
}

TEST(ZovCloudDocumentTest, MergeUnitesItemListsAndTakesTheRestFromTheWinner) {
  const std::string emoji = "\xF0\x9F\x98\x80";
  const std::string halfwidth = "\xEF\xBD\xA1";
  // The device has sequence 5 and the cloud 7, so the cloud child wins. The lists overlap in "Fox"
  // and are unsorted, to show that the union drops duplicates and sorts.
  ZovCloudDocument device = Side(1, 5, kLowWriter, Value::array({"Owl", halfwidth, "Fox"}));
  Value cloudTree =
      Value::parse(Side(2, 7, kLowWriter, Value::array({"Cat", emoji, "Fox"})).Json());
  // A reference into cloudTree, so these assignments are what Parse reads, and the expectations at
  // the end can compare with the same values.
  Value& cloudPlayer = cloudTree["data"]["players"][0];
  cloudPlayer["vehicleList"] = {"Train"};
  cloudPlayer["houseList"] = {{"Tower", {4, 5.5}}};
  cloudPlayer["clockList"] = {"a", 1};  // a list, but not of texts: the winner's
  cloudPlayer["colorList"] = {"blue"};  // the other side has none: stays
  const ZovCloudDocument cloud = ZovCloudDocument::Parse(cloudTree.dump());
  Value devicePlayers = device.Players();
  devicePlayers[0]["clockList"] = {"b"};
  devicePlayers[0]["toyList"] = {"ball"};  // only on the losing side: not added
  devicePlayers[0]["vehicleList"] = {"Bus", "Train"};
  // The changed contents raise the device revision from 5 to 6, still below 7. Had the cloud been
  // at 6, the two would tie and the writer or the text would decide.
  device = device.Update(devicePlayers, kLowWriter);

  const Value merged = ZovCloudDocument::Merge(device, &cloud).Players()[0];
  EXPECT_EQ(merged["coinEarn"], 2);
  // "Fox" appears once, and the emoji precedes U+FF61, the same UTF-16 order as for object keys;
  // sorting by bytes would swap the two.
  EXPECT_EQ(ZovCloudDocument::Canonical(merged["characterList"]),
            "[\"Cat\",\"Fox\",\"Owl\",\"" + emoji + "\",\"" + halfwidth + "\"]");
  EXPECT_EQ(merged["vehicleList"], Value({"Bus", "Train"}));
  EXPECT_EQ(merged["houseList"], cloudPlayer["houseList"]);
  EXPECT_EQ(merged["clockList"], cloudPlayer["clockList"]);
  EXPECT_EQ(merged["colorList"], Value({"blue"}));
  EXPECT_FALSE(merged.contains("toyList"));
}

TEST(ZovCloudDocumentTest, MergeKeepsEveryTombstoneAndOrdersChildrenById) {
  Value devicePlayers =
      Value::array({CloudPlayer(CloudId(4)), CloudPlayer(CloudId(2)), CloudPlayer(CloudId(9))});
  // Created with three children and then updated without child 9, which is the way to get a real
  // tombstone.
  ZovCloudDocument device =
      ZovCloudDocument::Create(devicePlayers, kWriter)
          .Update(Value::array({devicePlayers[0], devicePlayers[1]}), kWriter);
  Value cloudPlayers = Value::array({CloudPlayer(CloudId(3)), CloudPlayer(CloudId(1)),
                                     CloudPlayer(CloudId(2), 50), CloudPlayer(CloudId(4))});
  ZovCloudDocument cloud =
      ZovCloudDocument::Create(cloudPlayers, kOtherWriter)
          .Update(Value::array({cloudPlayers[1], cloudPlayers[2]}), kOtherWriter);
  // Device: 4, 2; deleted 9. Cloud: 1, 2; deleted 3, 4.
  const ZovCloudDocument merged = ZovCloudDocument::Merge(device, &cloud);
  // The order matters as well as the members: the children come out by ID although the device had
  // 4 before 2. Child 4 is still present on the device, but its deletion in the cloud wins.
  std::vector<std::string> ids;
  for (const Value& player : merged.Players())
    ids.push_back(player["profileID"].get<std::string>());
  EXPECT_EQ(ids, (std::vector<std::string>{CloudId(1), CloudId(2)}));
  EXPECT_EQ(merged.Deleted(), (std::set<std::string>{CloudId(3), CloudId(4), CloudId(9)}));
  EXPECT_EQ(Value::parse(merged.Json())["deletedProfiles"],
            Value({CloudId(3), CloudId(4), CloudId(9)}));
  // Swapping the sides must give the same text, or two devices merging the same pair would end up
  // with different documents. Child 2 has sequence 1 on both sides, so its writer settles it.
  EXPECT_EQ(ZovCloudDocument::Merge(cloud, &device).Json(), merged.Json());
}

TEST(ZovCloudDocumentTest, AMergeTooLargeFailsAndLeavesBothSides) {
  Value left = Value::array();
  Value right = Value::array();
  // Each side holds 32 children, the most allowed, and the ID ranges 0 to 31 and 100 to 131 do not
  // overlap, so the union has 64.
  for (int i = 0; i < 32; ++i) {
    left.push_back(CloudPlayer(CloudId(i)));
    right.push_back(CloudPlayer(CloudId(100 + i)));
  }
  const ZovCloudDocument a = ZovCloudDocument::Create(left, kWriter);
  const ZovCloudDocument b = ZovCloudDocument::Create(right, kOtherWriter);
  const std::string aBefore = a.Json();
  const std::string bBefore = b.Json();
  // Refused as a whole: no children are dropped to make the result fit.
  EXPECT_EQ(Refusal([&] { ZovCloudDocument::Merge(a, &b); }), "Cloud save has too many profiles");
  EXPECT_EQ(a.Json(), aBefore);
  EXPECT_EQ(b.Json(), bBefore);
}

}  // namespace
