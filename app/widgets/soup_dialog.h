#pragma once
// The question of a random fill: the density of the soup in percent and
// its seed, as the runner takes them (--random with the density from 0 to
// 1, --seed), so a soup made in the window can be made again there.

#include <cstdint>
#include <optional>

class QWidget;

namespace tevix {

struct TSoupChoice {
  double Density = 0.3;  // 0 to 1
  std::uint64_t Seed = 1;
  friend bool operator==(const TSoupChoice&, const TSoupChoice&) = default;
};

// The density and seed the user confirmed, starting from aDefault; nothing
// when the dialog was cancelled.
[[nodiscard]] std::optional<TSoupChoice> AskSoup(QWidget* aParent, const TSoupChoice& aDefault);

}  // namespace tevix
