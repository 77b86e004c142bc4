#pragma once

#include <memory>
#include <string>
#include <vector>

namespace nelvi::gui {

// The state of a picker that the application owns: its options, in the
// order shown, and the text typed to narrow them, kept between redraws.
// The typed text is a shared cell the backend writes while the user types.
template <class T>
class ComboState {
 public:
  explicit ComboState(std::vector<T> options)
      : options_(std::move(options)), typed_(std::make_shared<std::string>()) {}

  const std::vector<T>& options() const { return options_; }
  const std::string& typed_text() const { return *typed_; }
  const std::shared_ptr<std::string>& typed_cell() const { return typed_; }

 private:
  std::vector<T> options_;
  std::shared_ptr<std::string> typed_;
};

}  // namespace nelvi::gui
