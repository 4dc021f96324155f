#include "ui/web_address_opener.h"

namespace lorvane::ui {

bool IsWebAddress(std::string_view address) {
  const bool web = address.starts_with("https://") || address.starts_with("http://");
  if (!web) return false;
  for (char c : address)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace lorvane::ui
