/*
 * Cuts a text into runs that one face each can set, working cluster by cluster. Split has Place
 * choose a face and the bytes to keep for each cluster, then joins neighbours that share a face.
 * SetsAlone is the cheap test that lets a caller skip all this. Nothing is kept between calls, and
 * the runs hold bare face pointers, so the font and the fallbacks must outlive them.
 */
#include "engine/render/face_runs.h"

#include "engine/render/font.h"
#include "engine/render/text_clusters.h"
#include "engine/render/utf8_text.h"

namespace engine {
namespace {

// The first face of the text's own, the fallbacks and (for what is not an emoji) the emoji
// face that has `codePoint`.
const Font* FaceWith(char32_t codePoint, const Font& font, const FallbackFaces& fallbacks,
                     bool allowEmojiFace) {
  if (font.HasGlyph(codePoint)) return &font;
  for (const std::shared_ptr<Font>& face : fallbacks.text)
    if (face && face->HasGlyph(codePoint)) return face.get();
  if (allowEmojiFace && fallbacks.emoji && fallbacks.emoji->HasGlyph(codePoint))
    return fallbacks.emoji.get();
  return nullptr;
}

// The cluster's code points that `face` draws: invisible ones it lacks are left out.
std::string Drawable(std::string_view cluster, const Font& face) {
  std::string kept;
  for (std::size_t at = 0; at < cluster.size();) {
    std::size_t start = at;
    char32_t point = utf8::NextCodePoint(cluster, at);
    if (face.HasGlyph(point) || !TextClusters::IsInvisible(point))
      kept.append(cluster, start, at - start);
  }
  return kept;
}

struct Placed {
  const Font* face = nullptr;
  std::string text;
};

Placed Place(const TextCluster& cluster, std::string_view text, const Font& font,
             const FallbackFaces& fallbacks) {
  std::string_view whole = text.substr(cluster.begin, cluster.end - cluster.begin);
  if (cluster.emoji && fallbacks.emoji && fallbacks.emoji->HasGlyph(cluster.base))
    return {fallbacks.emoji.get(), std::string(whole)};  // its joins make one picture
  // The emoji face has already been tried for an emoji, so only other characters may still end up
  // there, as a last resort.
  const Font* face = FaceWith(cluster.base, font, fallbacks, !cluster.emoji);
  if (cluster.emoji) {
    if (!face) return {};
    // NextCodePoint moves afterBase past the base: a four-byte emoji followed by a joiner and a
    // second emoji keeps just its first four bytes.
    std::size_t afterBase = 0;
    utf8::NextCodePoint(whole, afterBase);
    return {face, std::string(whole.substr(0, afterBase))};
  }
  if (!face && TextClusters::IsInvisible(cluster.base)) return {};
  if (!face) face = &font;
  return {face, Drawable(whole, *face)};
}

}  // namespace

bool FaceRuns::SetsAlone(const Font& font, std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t point = utf8::NextCodePoint(utf8, at);
    if (point < 0x20) continue;  // controls are never set from a face
    if (!font.HasGlyph(point)) return false;
    // ASCII skips the emoji test, so plain digits and signs do not send a text through Split.
    if (point >= 0x80 && TextClusters::MayBeEmoji(point)) return false;
  }
  return true;
}

std::vector<FaceRun> FaceRuns::Split(const Font& font, std::string_view utf8,
                                     const FallbackFaces& fallbacks) {
  std::vector<FaceRun> runs;
  for (const TextCluster& cluster : TextClusters::Split(utf8)) {
    Placed placed = Place(cluster, utf8, font, fallbacks);
    // Left-out clusters do not end a run, and a text made only of them gives no runs at all.
    if (!placed.face || placed.text.empty()) continue;
    if (runs.empty() || runs.back().face != placed.face) runs.push_back({placed.face, ""});
    runs.back().text += placed.text;
  }
  return runs;
}

}  // namespace engine
