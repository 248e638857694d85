#pragma once
// The preview's zoom, in per cent of the page's real size.

inline constexpr int initialZoom = 80;
inline constexpr int zoomStep = 10;
inline constexpr int largestZoom = 400;

// One step larger, never beyond the largest zoom.
constexpr int zoomedIn(int zoom) { return zoom + zoomStep <= largestZoom ? zoom + zoomStep : zoom; }
// One step smaller while the zoom is larger than the step.
constexpr int zoomedOut(int zoom) { return zoom > zoomStep ? zoom - zoomStep : zoom; }
