/*
 * Owns the main window and its four dialogs, each parented to the main window and handed to it
 * once built.
 */
#include "ui/app_windows.h"

#include "ui/form_about.h"
#include "ui/form_audio.h"
#include "ui/form_extm3u.h"
#include "ui/form_info.h"
#include "ui/main_window.h"

namespace ondrill {

// Members are built in declaration order, so form1_ exists before each dialog takes it as parent.
TAppWindows::TAppWindows()
    : form1_(std::make_unique<TForm1>()),
      formAbout_(std::make_unique<TFormAbout>(form1_.get())),
      formInfo_(std::make_unique<TFormInfo>(form1_.get())),
      formAudio_(std::make_unique<TFormAudio>(form1_.get())),
      formExtM3U_(std::make_unique<TFormEXTM3U>(form1_.get())) {
  form1_->SetDialogs(formAbout_.get(), formInfo_.get(), formAudio_.get(), formExtM3U_.get());
}

TAppWindows::~TAppWindows() {
  // Dialogs first: each leaves its parent, the main window, as it goes.
  formExtM3U_.reset();
  formAudio_.reset();
  formInfo_.reset();
  formAbout_.reset();
}

}  // namespace ondrill
