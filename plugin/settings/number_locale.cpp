// Switching one thread to the C locale for the numbers of a file.
#include "settings/number_locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef _WIN32
#include <locale.h>
#endif

namespace edgewright {

#ifdef _WIN32
CNumberScope::CNumberScope() {
  previousMode_ = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
  const char *current = std::setlocale(LC_NUMERIC, nullptr);
  previous_ = new std::string(current != nullptr ? current : "C");
  std::setlocale(LC_NUMERIC, "C");
}

CNumberScope::~CNumberScope() {
  auto *previous = static_cast<std::string *>(previous_);
  std::setlocale(LC_NUMERIC, previous->c_str());
  delete previous;
  _configthreadlocale(previousMode_);
}
#else
// A file's numbers are few next to the reading and writing of the file, so
// each scope makes its own C locale.
CNumberScope::CNumberScope() {
  const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (c == static_cast<locale_t>(0)) return;
  c_ = c;
  previous_ = uselocale(c);
}

CNumberScope::~CNumberScope() {
  if (c_ == nullptr) return;
  uselocale(static_cast<locale_t>(previous_));
  freelocale(static_cast<locale_t>(c_));
}
#endif

}  // namespace edgewright
