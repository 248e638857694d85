#pragma once
// Without a screen (Qt's "offscreen" or "minimal" platform) nobody can answer
// a box, so a server started by a service manager must never wait on one.
#include "shared/ui/modal_seam.h"

// True when the application runs on a platform without a screen.
bool runsWithoutScreen();

// Writes the box's text to standard error and presses its default button:
// the one that has the focus as it opens. A box whose focus is on no button
// is closed as by its close box. Installed as the program's answerer.
int answerWithDefaultButton(const ModalShown& shown);
