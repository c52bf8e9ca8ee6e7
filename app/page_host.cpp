/*
 * Keeps what tests look at: ConfigActions only counts its calls, and each handled exception leaves
 * its message, the program's own Exception's Message or else the what() text.
 */
#include "app/page_host.h"

#include "platform/rtl/Exceptions.h"

namespace hv {

TFakePageHost::TFakePageHost() = default;

void TFakePageHost::ConfigActions(bool) { ++ConfigActionsCalls; }

void TFakePageHost::HandleException(const std::exception& E) {
  const auto* ours = dynamic_cast<const Exception*>(&E);
  Errors.push_back(ours ? ours->Message()
                        : String(E.what(), E.what() + std::char_traits<char>::length(E.what())));
}

}  // namespace hv
