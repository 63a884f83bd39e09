#pragma once

#include "membership/cloudsave/zov_cloud_document.h"
#include "membership/cloudsave/zov_cloud_local_store.h"

// The game's children as the cloud save sees them: JSON arrays in the profile file's form.
class ZovCloudPlayers {
 public:
  using Value = ZovCloudDocument::Value;

  // The game's current list; an empty array before the profile file is loaded.
  static Value Current();
  // One new child with the game's defaults, as the game makes at its first start.
  static Value Fresh();
  // An untouched first-run document: one child with nothing but the game's defaults, and no
  // deleted children. Such a document takes the cloud's as it is instead of merging.
  static bool IsPristine(const ZovCloudDocument& document);
  // Records the game's current list in the store. A child whose id the store holds as deleted
  // (deleted on another device, then brought back here) first gets a new id, keeping its
  // progress, so that the save goes on instead of being refused for good.
  static void Record(ZovCloudLocalStore& store);
  // Gives each child whose id the document holds as deleted a new id; the selected child stays
  // selected.
  static void RenameDeletedIds(const ZovCloudDocument& document);
};
