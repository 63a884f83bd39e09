/*
 * Fills the tile holder with one row per app in the current collection, replacing what was there.
 * Each button's label and action come from a single Installed result taken at drawing time, so a
 * changed install state shows only after another Render.
 */
#include "parent_area/parent_app_library.h"

#include <algorithm>
#include <cctype>

#include "engine/uitk/button.h"
#include "membership/collection/membership_collection_runtime.h"
#include "membership/collection/membership_collection_view.h"

using engine::uitk::Element;

namespace {

// Both ranges are bounded, so different lengths never match. The bytes are taken as unsigned char
// because tolower is undefined for negative values.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace

bool ParentAppLibrary::Installed(const MembershipParentSettingsBindings& bindings,
                                 const std::string& id) {
  if (SameIgnoringCase(id, bindings.AppId)) return true;
  return bindings.IsAppInstalled && bindings.IsAppInstalled(id);
}

// The click handler copies the id and the install result but refers to the kit, which must outlive
// the tiles.
void ParentAppLibrary::Render(const ParentViewKit& kit,
                              const MembershipParentSettingsBindings& bindings, Element& tiles) {
  tiles.Clear();
  Element* apps = tiles.Add<Element>();
  apps->AddClass("jx-apps");
  for (const MembershipCollectionApp& app : MembershipCollectionRuntime::Current().apps) {
    Element* row = apps->Add<Element>("parent-app-" + app.id);
    row->AddClass("jx-app");
    row->Add(MembershipCollectionView::CreateIconTile(app, 47));
    Element* details = row->Add<Element>();
    details->AddClass("jx-app-details");
    kit.Verbatim(*details, app.name, {"jx-app-name"});
    bool installed = Installed(bindings, app.id);
    std::string id = app.id;
    auto* store =
        kit.ButtonOf(*details, installed ? "Open" : "Get", {"jx-store"},
                     [&kit, installed, id] { kit.Send(installed ? "open-app" : "get-app", id); });
    store->SetName("parent-store-" + app.id);
    store->EnableClass("jx-store-open", installed);
  }
}
