#pragma once

namespace fw {

/// The "daily" scene: the daily missions, the daily reward, today's deal and the free trial from
/// a screen of their own over the first world's background (with --dev, previews of the victory
/// spin and the holiday box as well).
void BuildDailyScene();

}  // namespace fw
