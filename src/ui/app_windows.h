#pragma once

#include <memory>

namespace ondrill {

class TForm1;
class TFormAbout;
class TFormAudio;
class TFormEXTM3U;
class TFormInfo;

// The program's five windows, created in the start-up order: main window
// (which loads the settings), about box, progress window, formats dialog,
// fields dialog. The dialogs go before the main window.
class TAppWindows {
 public:
  TAppWindows();
  ~TAppWindows();
  TAppWindows(const TAppWindows&) = delete;
  TAppWindows& operator=(const TAppWindows&) = delete;

  TForm1& Form1() { return *form1_; }
  TFormAbout& FormAbout() { return *formAbout_; }
  TFormInfo& FormInfo() { return *formInfo_; }
  TFormAudio& FormAudio() { return *formAudio_; }
  TFormEXTM3U& FormEXTM3U() { return *formExtM3U_; }

 private:
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TFormAbout> formAbout_;
  std::unique_ptr<TFormInfo> formInfo_;
  std::unique_ptr<TFormAudio> formAudio_;
  std::unique_ptr<TFormEXTM3U> formExtM3U_;
};

}  // namespace ondrill
