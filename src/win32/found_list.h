#pragma once

// Before the other system headers, which take its types.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "app/found_file.h"
#include "app/options.h"
#include "playlist/entry_path.h"

namespace ondrill {

// The list of found files over a virtual list view: it shows the session's
// list, whose rows it asks for only as they are drawn, each as the current
// path mode lists it. Scrolls sideways as far as the widest row shown.
class TFoundList {
 public:
  // Binds the control to the list it shows.
  void Attach(HWND list, const TFileList& files);
  HWND Handle() const { return list_; }

  // Shows the rows added to the list since the last call.
  void Sync();
  // Before anything empties the list.
  void Clear();
  void SetPathMode(TPathMode mode);
  // The row's text as shown.
  std::string Text(size_t row);

  // The list's notifications; true when handled.
  bool OnNotify(NMHDR& header, LRESULT& result);

 private:
  void Measure(size_t from, size_t to);

  const TFileList* files_ = nullptr;
  HWND list_ = nullptr;
  size_t shown_ = 0;
  TPathMode mode_ = TPathMode::pmNone;
  TMediumCut medium_;
  std::wstring drawn_;  // the text of the row last drawn, until the next
  int widest_ = 0;
};

}  // namespace ondrill
