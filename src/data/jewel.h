#pragma once

#include "data/equipment.h"

namespace fw {

/// A jewel, as the catalogue, the inventory screens and the fighter that wears it know it: a
/// plain value with the Equipment fields and defaults only. Its icon is drawn from its ID and
/// Rank.
class Jewel : public Equipment {};

}  // namespace fw
