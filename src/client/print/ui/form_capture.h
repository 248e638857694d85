#pragma once
// A snapshot of a form's printable controls (labels, edits, combo boxes,
// memos, check boxes, dates, grids, panels, check lists, pictures), each at
// its place in the container. Hidden controls and buttons print nothing.
#include "client/print/form_snapshot.h"

class QWidget;

// The container's child controls in order, a panel followed by its own
// children; with byComponents every control the container holds at any
// depth instead, panels then giving their frame only.
FormSnapshot captureControls(const QWidget& container, bool byComponents);
