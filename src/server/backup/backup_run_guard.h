#pragma once
// One backup or restore at a time in the whole program: a timer or a button
// that fires while one runs (for instance while a dialog of that run is
// open) must not start a second one on the same files.
class BackupRunGuard {
 public:
  // Takes the program's one run, when no other holder has it.
  BackupRunGuard();
  ~BackupRunGuard();
  BackupRunGuard(const BackupRunGuard&) = delete;
  BackupRunGuard& operator=(const BackupRunGuard&) = delete;

  bool owns() const { return owns_; }
  // True while any holder owns the run.
  static bool running();

 private:
  bool owns_;
};
