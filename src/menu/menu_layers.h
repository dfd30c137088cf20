#pragma once

namespace fw::menu {

/// Sorting orders of the UI roots (all on UIRoot::kSortingLayer), bottom to top: the scene's
/// own screens, the shop hub's header and dialogs, the menu's quit dialog, the loading panel,
/// and the notice shown while the window is away.
inline constexpr int SceneOrder = 0;
inline constexpr int ShopOrder = 100;
inline constexpr int DialogOrder = 150;
inline constexpr int LoaderOrder = 200;
inline constexpr int FocusNoticeOrder = 300;

}  // namespace fw::menu
