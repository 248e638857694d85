/*
 * Splits column widths into bands for printing; e.g. widths 50, 60, 40 with room 100 give [0,1)
 * and [1,3), because 50+60 goes over the room but 60+40 fits exactly.
 */
#include "client/print/column_bands.h"

std::vector<ColumnBand> columnBands(const std::vector<int>& widths, double room) {
  std::vector<ColumnBand> bands;
  ColumnBand band;
  double used = 0;
  for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
    const int width = widths[static_cast<std::size_t>(c)];
    if (used > 0 && used + width > room) {
      band.end = c;
      bands.push_back(band);
      band = ColumnBand{c, c};
      used = 0;
    }
    used += width;
  }
  band.end = static_cast<int>(widths.size());
  // With no columns, this still adds the empty band [0,0).
  if (band.end > band.first || bands.empty()) bands.push_back(band);
  return bands;
}
