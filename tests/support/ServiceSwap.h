#pragma once
// Installs a replaceable service for one test and puts the previous one back at the end.

#include <memory>
#include <utility>

namespace hv::test {

// Setter is the service's install routine (SetPrinter, SetTimerService, ...).
template <class Service, auto Setter>
class ServiceSwap {
 public:
  explicit ServiceSwap(std::unique_ptr<Service> AService) : FOld(Setter(std::move(AService))) {}
  ~ServiceSwap() { Setter(std::move(FOld)); }
  ServiceSwap(const ServiceSwap&) = delete;
  ServiceSwap& operator=(const ServiceSwap&) = delete;

 private:
  std::unique_ptr<Service> FOld;
};

}  // namespace hv::test
