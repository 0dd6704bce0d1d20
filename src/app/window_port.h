#pragma once

#include <string>

namespace ondrill {

enum class TButton { btnCreateSingle, btnCreateAll, btnSearch };

// The per-folder progress window as the run drives it.
class TProgressPort {
 public:
  virtual ~TProgressPort() = default;
  virtual void SetFolderBar(int maximum, int position) = 0;
  virtual void SetListBar(int maximum, int position) = 0;
  virtual void SetListBarVisible(bool visible) = 0;
  virtual void SetDisplayText(const std::string& text) = 0;
  virtual void SetOkVisible(bool visible) = 0;
};

// Everything the logic needs of the windows. The GUI implements it with
// widgets; the command line and the tests with plain code.
class TWindowPort {
 public:
  virtual ~TWindowPort() = default;
  // Lets the window repaint and the stop command run; may do nothing.
  virtual void PumpEvents() = 0;
  // Panel 0 carries the file counter, panel 2 the messages.
  virtual void SetStatusText(int panel, const std::string& text) = 0;
  virtual void SetButtonEnabled(TButton button, bool enabled) = 0;
  virtual void SetButtonVisible(TButton button, bool visible) = 0;
  virtual void SetSearchCaption(const std::string& caption) = 0;
  virtual void SetFolderTreeEnabled(bool enabled) = 0;
  virtual void SetBrowseLabel(const std::string& caption) = 0;
  // Hands the stored start folder to the folder tree; raises OndrillError
  // when the tree cannot show it.
  virtual void SetStartFolder(const std::string& folder) = 0;
  virtual TProgressPort& Progress() = 0;
  // Proper Case left some names as they were: their file system tells names
  // apart by case, where a proper-cased path would name no file. Once a search.
  virtual void ProperCaseSkipped() {}
};

// A port that shows nothing: for runs without windows.
class TSilentProgress : public TProgressPort {
 public:
  void SetFolderBar(int, int) override {}
  void SetListBar(int, int) override {}
  void SetListBarVisible(bool) override {}
  void SetDisplayText(const std::string&) override {}
  void SetOkVisible(bool) override {}
};

class TSilentWindowPort : public TWindowPort {
 public:
  void PumpEvents() override {}
  void SetStatusText(int, const std::string&) override {}
  void SetButtonEnabled(TButton, bool) override {}
  void SetButtonVisible(TButton, bool) override {}
  void SetSearchCaption(const std::string&) override {}
  void SetFolderTreeEnabled(bool) override {}
  void SetBrowseLabel(const std::string&) override {}
  void SetStartFolder(const std::string&) override {}
  TProgressPort& Progress() override { return progress_; }

 private:
  TSilentProgress progress_;
};

}  // namespace ondrill
