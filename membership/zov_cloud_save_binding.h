#pragma once

// Installs the game's cloud-save driver as the player store's hooks, bound to the membership
// runtime. The driver keeps its store on the device also while the runtime is not configured,
// so the program installs it whatever membership does.
class ZovCloudSaveBinding {
 public:
  static void Install();
};
