#pragma once
// The component kit's settings. When ShowWarnings is on, the kit's components
// check their references when they start and log one line for each missing
// one. Start-up fills it from the kit's "Settings" asset.

namespace freshstand::Quenholt {

struct Settings {
  inline static bool ShowWarnings = true;
};

}  // namespace freshstand::Quenholt
