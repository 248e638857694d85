#pragma once
// A service manager stops the server with SIGTERM (a terminal with SIGINT);
// either closes the given window on its own thread, as the operator would,
// so the server stops, the exit backup is written and the database closed.
class QWidget;

void closeOnTermination(QWidget& window);
