#pragma once

#include "data/equipment.h"

namespace fw {

/// The worn jewel: an item with the Equipment fields and defaults only. Its icon is drawn from
/// its ID and Rank.
class Jewel : public Equipment {};

}  // namespace fw
