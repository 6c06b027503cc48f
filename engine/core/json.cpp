/*
 * Turns text into nlohmann values and rethrows the library's exceptions as ParseError, so that
 * callers have one type to catch. A field that merely has the wrong type does not throw; it ends
 * as a warning in the log.
 */
#include "engine/core/json.h"

#include "engine/core/log.h"

namespace engine::json {

nlohmann::json Parse(std::string_view text) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    throw ParseError(std::string("JSON parse error: ") + e.what());
  }
}

nlohmann::json ParseObject(std::string_view text) {
  nlohmann::json j = Parse(text);
  if (!j.is_object()) throw ParseError(std::string("JSON parse error: expected an object, found ") + j.type_name());
  return j;
}

namespace detail {
void LogMismatch(const std::string& field, const char* expected, const nlohmann::json& found) {
  // Whole numbers and fractions are both "a number" here, so 3.5 in an integer field logs "should
  // be an integer but is a number".
  const char* is = found.is_object()    ? "an object"
                   : found.is_array()   ? "an array"
                   : found.is_string()  ? "a string"
                   : found.is_boolean() ? "a boolean"
                   : found.is_number()  ? "a number"
                                        : "something else";
  log::Warning("JSON field '" + field + "' should be " + (expected ? expected : "another type") + " but is " + is +
               "; its default is kept");
}
}  // namespace detail

}  // namespace engine::json
