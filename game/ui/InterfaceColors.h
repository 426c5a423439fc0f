#pragma once
// The colours of the game's interface, in one place: deep blue-grey panels and cards, near-white
// type with softer greys for secondary text, and the blue of its buttons, selections and blue
// window titles.
#include "engine/math/Color.h"

namespace orvanta::colors {

// Panels and what lies under them.
inline constexpr engine::Color kPanel(0.11f, 0.13f, 0.17f, 1.0f);           // windows, name plates
inline constexpr engine::Color kCard(0.15f, 0.17f, 0.22f, 1.0f);            // a design's list button
inline constexpr engine::Color kPictureBackground(0.09f, 0.11f, 0.15f, 1.0f);  // behind a thumbnail
inline constexpr engine::Color kListBackground(0.07f, 0.08f, 0.11f, 0.82f);    // behind a list of designs
inline constexpr engine::Color kBackdrop(0.0f, 0.0f, 0.0f, 0.55f);           // dims the scene behind a window
inline constexpr engine::Color kPanelShadow(0.0f, 0.0f, 0.0f, 0.35f);
inline constexpr engine::Color kRule(1.0f, 1.0f, 1.0f, 0.14f);               // a thin dividing line

// Type.
inline constexpr engine::Color kHeading(0.95f, 0.96f, 0.98f, 1.0f);
inline constexpr engine::Color kDescription(0.78f, 0.81f, 0.87f, 1.0f);
inline constexpr engine::Color kSecondaryText(0.66f, 0.70f, 0.78f, 1.0f);  // a design's part count

// Buttons, marks and titles.
inline constexpr engine::Color kAccentBlue(0.0f, 0.47f, 0.82f, 1.0f);  // main buttons, selections, "Blue" titles
inline constexpr engine::Color kQuietButton(1.0f, 1.0f, 1.0f, 0.10f);  // the close button of a window
inline constexpr engine::Color kTitleRed(0.91f, 0.066f, 0.137f, 1.0f);  // "Red" window titles
inline constexpr engine::Color kCheckMarkGreen(0.2f, 0.64f, 0.33f, 1.0f);

}  // namespace orvanta::colors
