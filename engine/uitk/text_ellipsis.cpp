#include "engine/uitk/text_ellipsis.h"

#include <string>

#include "engine/render/text_clusters.h"

namespace engine::uitk {

std::vector<TextRun> TextEllipsis::Fit(const std::vector<TextRun>& runs, const Font& font, int pixelSize,
                                       float width) {
  std::string whole;
  for (const TextRun& run : runs) whole += run.text;
  if (font.MeasureWidth(whole, pixelSize) <= width) return runs;
  auto fits = [&](std::size_t end) {
    return font.MeasureWidth(whole.substr(0, end) + kEllipsis, pixelSize) <= width;
  };
  std::vector<std::size_t> ends;  // where a cut may fall (never inside an emoji), shortest first
  for (std::size_t at = 0; at < whole.size(); at = TextClusters::NextStop(whole, at)) ends.push_back(at);
  if (ends.empty()) return runs;
  // The widths grow with the start, so the longest start that fits is found by halving.
  std::size_t low = 0, high = ends.size();
  while (high - low > 1) {
    std::size_t middle = (low + high) / 2;
    if (fits(ends[middle])) low = middle;
    else high = middle;
  }
  std::size_t cut = ends[low];
  while (cut > 0 && whole[cut - 1] == ' ') --cut;  // "Anna …" reads as a cut word, not a gap
  std::vector<TextRun> kept;
  std::size_t at = 0;
  for (const TextRun& run : runs) {
    if (at >= cut) break;
    kept.push_back({run.text.substr(0, cut - at), run.underline});
    at += run.text.size();
  }
  if (kept.empty()) kept.push_back({"", false});
  kept.back().text += kEllipsis;
  return kept;
}

}  // namespace engine::uitk
