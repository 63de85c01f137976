// A broken invariant. Deliberately not a std::exception, so that no handler's error box
// swallows it on its way out of the program to the run.
#pragma once

#include <string>

namespace swarm {

struct Violation {
  std::string What;
};

inline void Require(bool holds, const std::string& what) {
  if (!holds) throw Violation{what};
}

}  // namespace swarm
