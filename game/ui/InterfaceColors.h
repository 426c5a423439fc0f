#pragma once
// The colours the game's interface shares: deep blue-grey panels, near-white type and the blue of
// its buttons and selections (also the colour of blue window titles).
#include "engine/math/Color.h"

namespace orvanta::colors {

inline constexpr engine::Color kPanel(0.11f, 0.13f, 0.17f, 1.0f);
inline constexpr engine::Color kHeading(0.95f, 0.96f, 0.98f, 1.0f);
inline constexpr engine::Color kAccentBlue(0.0f, 0.47f, 0.82f, 1.0f);

}  // namespace orvanta::colors
