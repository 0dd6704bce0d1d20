#pragma once

#include <array>
#include <string>

#include "app/options.h"

namespace ondrill {

// What the extended M3U fields dialog holds, without its widgets: three
// presets that take effect at once, or "Other" with five boxes of field names
// that take effect when the dialog closes by its button. A box's change moves
// the later choices up into blank boxes before it.
class TFieldBoxes {
 public:
  enum class TChoice { Preset1, Preset2, Preset3, Other };
  static constexpr size_t kBoxes = 5;

  // The dialog opening over `order`.
  explicit TFieldBoxes(const TFieldOrder& order);

  TChoice Choice() const { return choice_; }
  // Box n's text (0 to 4), and whether it is shown.
  const std::string& Text(size_t n) const { return texts_[n]; }
  bool Shown(size_t n) const { return shown_[n]; }
  // The order chosen so far.
  const TFieldOrder& Order() const { return order_; }

  // A preset's choice: the order changes at once.
  void ChoosePreset(TChoice preset);
  // "Other": the boxes are shown, the second to fifth blank.
  void ChooseOther();
  // Box n's text changed (typed or picked).
  void Change(size_t n, const std::string& text);
  // Closed by its button: the boxes' fields become the order when "Other" is chosen.
  const TFieldOrder& Close();

 private:
  bool Blank(size_t n) const;
  void SetBlank(size_t n);
  void MoveIfBlank(size_t from, size_t to);

  TChoice choice_ = TChoice::Other;
  TFieldOrder order_;
  std::array<std::string, kBoxes> texts_;
  std::array<bool, kBoxes> shown_{};
};

// The presets' orders.
TFieldOrder PresetOrder(TFieldBoxes::TChoice preset);

}  // namespace ondrill
