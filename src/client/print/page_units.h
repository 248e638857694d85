#pragma once
// The measure of the printed page: 96 units to the inch, the screen's pixel,
// so a grid prints at its on-screen column widths. (0, 0) is the top left
// corner of the page.

inline constexpr double pageUnitsPerInch = 96.0;
inline constexpr double millimetresPerInch = 25.4;

constexpr double millimetresToUnits(double mm) { return mm * pageUnitsPerInch / millimetresPerInch; }
constexpr double pointsToUnits(double points) { return points * pageUnitsPerInch / 72.0; }

// Grids wider than this print in landscape (the message list and the
// mortgage table choose their orientation by it).
inline constexpr int widestPortraitGrid = 701;

constexpr bool needsLandscape(int totalColumnWidth) { return totalColumnWidth > widestPortraitGrid; }
