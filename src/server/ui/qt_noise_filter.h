#pragma once
// Qt warns about things that mean nothing to the operator of a server without
// a screen: no XDG_RUNTIME_DIR under a service manager, window hints the
// offscreen platform cannot take. While a filter lives those are dropped;
// every other message goes on to the handler that was installed before it.
#include <QtGlobal>

class QtNoiseFilter {
 public:
  QtNoiseFilter();
  ~QtNoiseFilter();
  QtNoiseFilter(const QtNoiseFilter&) = delete;
  QtNoiseFilter& operator=(const QtNoiseFilter&) = delete;

 private:
  QtMessageHandler replaced_;
};
