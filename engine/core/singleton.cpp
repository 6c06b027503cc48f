/*
 * Demangles a type's runtime name, keeping the raw name when that fails, then drops a leading
 * "game::" and dots the rest.
 */
#include "engine/core/singleton.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/strings.h"

namespace engine {

std::string DottedTypeName(const std::type_info& t) {
  int status = 0;
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && d ? d : t.name();
  std::free(d);
  if (StartsWith(name, "game::")) name.erase(0, 6);
  return ReplaceAll(name, "::", ".");
}

}  // namespace engine
