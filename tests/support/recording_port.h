#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/window_port.h"

namespace ondrill::test {

class RecordingProgress : public TProgressPort {
 public:
  void SetFolderBar(int maximum, int position) override {
    FolderMax = maximum;
    FolderPos = position;
  }
  void SetListBar(int maximum, int position) override {
    ListMax = maximum;
    ListPos = position;
    // Every position is kept in call order, unlike the fields that hold only the latest value.
    ListPositions.push_back(position);
  }
  void SetListBarVisible(bool visible) override { ListVisible = visible; }
  void SetDisplayText(const std::string& text) override { Display.push_back(text); }
  void SetOkVisible(bool visible) override { OkVisible = visible; }

  // The values seen before any call is made.
  int FolderMax = 1, FolderPos = 0, ListMax = 0, ListPos = 0;
  bool ListVisible = true, OkVisible = true;
  std::vector<int> ListPositions;
  std::vector<std::string> Display;
};

// Remembers what the logic showed; OnPump runs at every pump (a click "during" a search).
class RecordingPort : public TWindowPort {
 public:
  void PumpEvents() override {
    ++Pumps;
    if (OnPump) OnPump();
  }
  void SetStatusText(int panel, const std::string& text) override {
    // `Panels` keeps each panel's latest text; `StatusLog` keeps every text as "panel:text", e.g.
    // "1:Ready".
    Panels[panel] = text;
    StatusLog.push_back(std::to_string(panel) + ":" + text);
  }
  void SetButtonEnabled(TButton b, bool enabled) override { Enabled[b] = enabled; }
  void SetButtonVisible(TButton b, bool visible) override { Visible[b] = visible; }
  void SetSearchCaption(const std::string& caption) override { Caption = caption; }
  void SetFolderTreeEnabled(bool enabled) override { TreeEnabled = enabled; }
  void SetBrowseLabel(const std::string& caption) override { BrowseLabel = caption; }
  void SetStartFolder(const std::string& folder) override {
    // Stored before the throw, so a rejected folder is still seen.
    StartFolder = folder;
    if (RejectStartFolder) throw std::runtime_error("cannot show " + folder);
  }
  // Always returns the same member, so calls made through it add up in ProgressWindow.
  TProgressPort& Progress() override { return ProgressWindow; }
  void ProperCaseSkipped() override { ++ProperCaseNotes; }

  int Pumps = 0;
  std::function<void()> OnPump;
  std::map<int, std::string> Panels;
  std::vector<std::string> StatusLog;
  std::map<TButton, bool> Enabled, Visible;
  std::string Caption, BrowseLabel, StartFolder;
  bool TreeEnabled = true;
  bool RejectStartFolder = false;
  int ProperCaseNotes = 0;
  RecordingProgress ProgressWindow;
};

}  // namespace ondrill::test
