#pragma once

namespace ondrill {

// A progress bar as a window draws it.
struct TBar {
  int Maximum = 1;
  int Position = 0;
};

// The bars of a per-folder run's progress window, from its two phases' events:
// the folder bar runs from 20 of n + 19 as the plan tells the n files' folders
// apart, and the list bar, of the same maximum, counts the entries written.
class TRunBars {
 public:
  // RunProgress(rpFolders, done, total).
  TBar Folders(int done, int total) {
    maximum_ = total + 19;
    return {maximum_, done + 20};
  }
  // RunProgress(rpEntries, done, ...): a run with no entries keeps the
  // maximum the folder bar had.
  TBar Entries(int done) const { return {maximum_, done}; }
  // The list bar of a run that went to its end.
  TBar Full() const { return {maximum_, maximum_}; }

 private:
  int maximum_ = 1;
};

}  // namespace ondrill
