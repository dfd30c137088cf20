#pragma once

#include <string_view>

namespace fw::engine {

/// The named draw layers. A RenderComponent's `sortingLayer` holds one of these ids; lower ids
/// draw first (further back). Within a layer, `sortingOrder` and then creation order decide.
///
/// Ids are spaced so a layer can be slotted between two others later without renumbering.
struct SortingLayers {
    /// Below everything: the camera's clear to its background colour.
    static constexpr int kCameraClear = -1000000;
    static constexpr int kBackground = -100;  ///< "Background": sky, hills, clouds
    static constexpr int kDefault = 0;        ///< "Default": fighters, bows, arrows
    static constexpr int kUpper = 100;        ///< "Upper": effects over the fighters
    static constexpr int kUpOfUp = 200;       ///< "UpOfUp": effects over the effects
    static constexpr int kUI = 10000;         ///< "UI": screens and widgets, on top of the world

    /// The id of a named layer ("Background", "Default", "Upper", "UpOfUp", "UI"; exact case).
    /// An unknown name is logged once per name and gives kDefault.
    static int Id(std::string_view name);
    /// The name of a layer id; "" for an id that is not one of the named layers.
    static std::string_view Name(int id);
};

}  // namespace fw::engine
