#pragma once
// Sets an environment variable for one test and puts its previous value (or its absence) back at
// the end.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

namespace hv::test {

class EnvSwap {
 public:
  EnvSwap(std::string AName, const std::string& AValue) : FName(std::move(AName)) {
    if (const char* old = std::getenv(FName.c_str())) FOld = old;
    ::setenv(FName.c_str(), AValue.c_str(), 1);
  }
  ~EnvSwap() {
    if (FOld)
      ::setenv(FName.c_str(), FOld->c_str(), 1);
    else
      ::unsetenv(FName.c_str());
  }
  EnvSwap(const EnvSwap&) = delete;
  EnvSwap& operator=(const EnvSwap&) = delete;

 private:
  std::string FName;
  std::optional<std::string> FOld;
};

}  // namespace hv::test
