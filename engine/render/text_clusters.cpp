#include "engine/render/text_clusters.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "engine/render/utf8_text.h"

namespace engine {
namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kTextPresentation = 0xFE0E;
constexpr char32_t kEmojiPresentation = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;

bool Has(char32_t c, UProperty property) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), property) != 0;
}

int BreakClass(char32_t c) {
  return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
}

// What a cluster has shown so far, for its joins and for whether it reads as an emoji.
struct ClusterState {
  bool pictographic = false;  // the base is a pictograph
  bool joinsEmoji = false;    // a pictograph then only extenders: a joiner here joins an emoji
  bool afterJoiner = false;
  int regional = 0;           // flag halves
  bool textAsked = false;
  bool emojiAsked = false;
  bool toned = false;
  bool joined = false;
  bool keycap = false;

  // Whether `c` joins the cluster, noting what it says about it.
  bool Take(char32_t c) {
    int kind = BreakClass(c);
    bool joins = kind == U_GCB_EXTEND || kind == U_GCB_ZWJ || kind == U_GCB_SPACING_MARK;
    bool joinsPictograph = !joins && afterJoiner && Has(c, UCHAR_EXTENDED_PICTOGRAPHIC);
    bool secondHalf = !joins && regional == 1 && kind == U_GCB_REGIONAL_INDICATOR;
    if (!joins && !joinsPictograph && !secondHalf) return false;
    if (secondHalf) regional = 2;
    joined = joined || joinsPictograph;
    afterJoiner = joinsEmoji && c == kZeroWidthJoiner;
    joinsEmoji = joinsEmoji && (kind == U_GCB_EXTEND || kind == U_GCB_ZWJ || joinsPictograph);
    textAsked = textAsked || c == kTextPresentation;
    emojiAsked = emojiAsked || c == kEmojiPresentation;
    toned = toned || Has(c, UCHAR_EMOJI_MODIFIER);
    keycap = keycap || c == kKeycap;
    return true;
  }

  bool Emoji(char32_t base) const {
    if (textAsked) return false;
    if (regional > 0 || keycap || (emojiAsked && Has(base, UCHAR_EMOJI))) return true;
    // A pictograph not yet given to any emoji is kept for one, so it is drawn as one too.
    return pictographic && (Has(base, UCHAR_EMOJI_PRESENTATION) || toned || joined ||
                            !Has(base, UCHAR_EMOJI));
  }
};

TextCluster ReadCluster(std::string_view text, std::size_t begin) {
  std::size_t at = begin;
  TextCluster cluster;
  cluster.begin = begin;
  cluster.base = utf8::NextCodePoint(text, at);
  int kind = BreakClass(cluster.base);
  ClusterState state;
  state.pictographic = Has(cluster.base, UCHAR_EXTENDED_PICTOGRAPHIC);
  state.joinsEmoji = state.pictographic;
  state.regional = kind == U_GCB_REGIONAL_INDICATOR ? 1 : 0;
  bool stands = kind == U_GCB_CONTROL || kind == U_GCB_CR || kind == U_GCB_LF;
  while (!stands && at < text.size()) {
    std::size_t next = at;
    if (!state.Take(utf8::NextCodePoint(text, next))) break;
    at = next;
  }
  cluster.end = at;
  cluster.emoji = state.Emoji(cluster.base);
  return cluster;
}

}  // namespace

std::vector<TextCluster> TextClusters::Split(std::string_view utf8) {
  std::vector<TextCluster> clusters;
  for (std::size_t at = 0; at < utf8.size(); at = clusters.back().end)
    clusters.push_back(ReadCluster(utf8, at));
  return clusters;
}

std::size_t TextClusters::NextStop(std::string_view utf8, std::size_t at) {
  if (at >= utf8.size()) return utf8.size();
  for (std::size_t begin = 0; begin < utf8.size();) {
    TextCluster cluster = ReadCluster(utf8, begin);
    if (cluster.begin == at && cluster.emoji) return cluster.end;
    if (cluster.end > at) break;
    begin = cluster.end;
  }
  utf8::NextCodePoint(utf8, at);
  return at;
}

std::size_t TextClusters::PreviousStop(std::string_view utf8, std::size_t at) {
  at = std::min(at, utf8.size());
  std::size_t lastStart = 0;
  for (std::size_t begin = 0; begin < at;) {
    TextCluster cluster = ReadCluster(utf8, begin);
    if (cluster.end == at && cluster.emoji) return cluster.begin;
    for (std::size_t point = begin; point < cluster.end && point < at;) {
      lastStart = point;
      utf8::NextCodePoint(utf8, point);
    }
    begin = cluster.end;
  }
  return lastStart;
}

bool TextClusters::IsInvisible(char32_t codePoint) {
  return Has(codePoint, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool TextClusters::MayBeEmoji(char32_t codePoint) {
  return codePoint == kEmojiPresentation || codePoint == kKeycap ||
         Has(codePoint, UCHAR_EXTENDED_PICTOGRAPHIC) || Has(codePoint, UCHAR_REGIONAL_INDICATOR) ||
         Has(codePoint, UCHAR_EMOJI_MODIFIER);
}

}  // namespace engine
