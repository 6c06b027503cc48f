#pragma once
// Records to and from JSON text. A record names its fields once, in a visitor member that
// serves reading and writing alike:
//
//   struct MoreApp {
//     std::string imageLink;
//     int order = 0;
//     std::vector<std::string> tags;
//     void JsonFields(auto& f) { f("imageLink", imageLink)("order", order)("tags", tags); }
//   };
//   MoreApp app = engine::json::FromJson<MoreApp>(text);   // throws engine::json::ParseError
//   std::string out = engine::json::ToJson(app);            // indented by 2, fields in order
//
// Reading: fields by name; a missing (or null) field keeps its default; unknown fields are
// ignored; a field of the wrong type keeps its default and logs one warning per field and
// document. A document that is not a JSON object ("-", an HTML error page, a truncated file)
// throws ParseError, which the caller catches.
// Field types: bool, integers, floating point, enums (as integers), std::string, nlohmann::json,
// std::vector of any of these, and nested records.
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::json {

// Text that is not the JSON asked for.
struct ParseError : std::runtime_error {
  explicit ParseError(const std::string& what) : std::runtime_error(what) {}
};

// The document as a JSON object; ParseError when it is not valid JSON or not an object.
nlohmann::json ParseObject(std::string_view text);
// Any valid JSON value; ParseError otherwise.
nlohmann::json Parse(std::string_view text);

namespace detail {
void LogMismatch(const std::string& field, const char* expected, const nlohmann::json& found);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

class Reader;
class Writer;
template <class T>
concept ReadableRecord = requires(T& t, Reader& r) { t.JsonFields(r); };
template <class T>
concept WritableRecord = requires(T& t, Writer& w) { t.JsonFields(w); };

// Fills a record's fields from a JSON object, logging each bad or missing field once.
class Reader {
 public:
  Reader(const nlohmann::json& obj, std::string path, std::set<std::string>* logged)
      : obj_(obj), path_(std::move(path)), logged_(logged) {}

  template <class T>
  Reader& operator()(std::string_view name, T& field) {
    auto it = obj_.find(name);
    if (it == obj_.end() || it->is_null()) return *this;
    std::string path = path_.empty() ? std::string(name) : path_ + "." + std::string(name);
    const char* expected = nullptr;
    T value = field;
    if (Read(*it, value, path, expected)) {
      field = std::move(value);
    } else if (logged_->insert(path).second) {
      LogMismatch(path, expected, *it);
    }
    return *this;
  }

 private:
  // False (and `expected` set) when `j` does not fit T; `out` may be partly written then.
  template <class T>
  bool Read(const nlohmann::json& j, T& out, const std::string& path, const char*& expected) {
    if constexpr (std::is_same_v<T, bool>) {
      expected = "a boolean";
      if (!j.is_boolean()) return false;
      out = j.get<bool>();
      return true;
    } else if constexpr (std::is_enum_v<T>) {
      std::underlying_type_t<T> v{};
      if (!Read(j, v, path, expected)) return false;
      out = static_cast<T>(v);
      return true;
    } else if constexpr (std::is_integral_v<T>) {
      expected = "an integer";
      if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(v);
        return true;
      }
      if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
          if (v < 0 || static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
        } else {
          if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
              v > static_cast<int64_t>(std::numeric_limits<T>::max()))
            return false;
        }
        out = static_cast<T>(v);
        return true;
      }
      if (j.is_number_float()) {  // 3.0 is an integer; 3.5 is not
        double d = j.get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(std::numeric_limits<T>::min()) ||
            d > static_cast<double>(std::numeric_limits<T>::max()))
          return false;
        out = static_cast<T>(d);
        return true;
      }
      return false;
    } else if constexpr (std::is_floating_point_v<T>) {
      expected = "a number";
      if (!j.is_number()) return false;
      const double d = j.get<double>();
      if constexpr (sizeof(T) < sizeof(double)) {
        // 1e308 into a float is undefined behaviour, not infinity.
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max()))) {
          expected = "a number within float range";
          return false;
        }
      }
      out = static_cast<T>(d);
      return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
      expected = "a string";
      if (!j.is_string()) return false;
      out = j.get<std::string>();
      return true;
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
      out = j;
      return true;
    } else if constexpr (IsVector<T>::value) {
      expected = "an array";
      if (!j.is_array()) return false;
      T items;
      items.reserve(j.size());
      for (const auto& e : j) {
        typename T::value_type v{};
        if (!Read(e, v, path + "[]", expected)) {
          expected = "an array of the right items";
          return false;
        }
        items.push_back(std::move(v));
      }
      out = std::move(items);
      return true;
    } else if constexpr (ReadableRecord<T>) {
      expected = "an object";
      if (!j.is_object()) return false;
      Reader nested(j, path, logged_);
      out.JsonFields(nested);
      return true;
    } else {
      static_assert(sizeof(T) == 0, "this field type cannot be read from JSON");
    }
  }

  const nlohmann::json& obj_;
  std::string path_;
  std::set<std::string>* logged_;
};

// Writes a record's fields into a JSON object, in the order the record names them.
class Writer {
 public:
  explicit Writer(nlohmann::ordered_json& obj) : obj_(obj) {}

  template <class T>
  Writer& operator()(std::string_view name, T& field) {
    obj_[std::string(name)] = Value(field);
    return *this;
  }

 private:
  template <class T>
  static nlohmann::ordered_json Value(const T& v) {
    if constexpr (std::is_enum_v<T>) {
      return static_cast<std::underlying_type_t<T>>(v);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
      return v;
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
      return nlohmann::ordered_json::parse(v.dump());
    } else if constexpr (IsVector<T>::value) {
      auto a = nlohmann::ordered_json::array();
      for (const auto& e : v) a.push_back(Value(e));
      return a;
    } else if constexpr (WritableRecord<T>) {
      auto o = nlohmann::ordered_json::object();
      Writer w(o);
      const_cast<T&>(v).JsonFields(w);  // the writer only reads the fields
      return o;
    } else {
      static_assert(sizeof(T) == 0, "this field type cannot be written as JSON");
    }
  }

  nlohmann::ordered_json& obj_;
};
}  // namespace detail

// Fills `into` from the fields of `obj` that are present (the rest keep their values).
template <class T>
  requires detail::ReadableRecord<T>
void ReadFields(const nlohmann::json& obj, T& into) {
  std::set<std::string> logged;
  detail::Reader r(obj, "", &logged);
  into.JsonFields(r);
}

// Throws ParseError when `text` is not a JSON object.
template <class T>
  requires detail::ReadableRecord<T>
T FromJson(std::string_view text) {
  nlohmann::json obj = ParseObject(text);
  T t{};
  ReadFields(obj, t);
  return t;
}

template <class T>
  requires detail::WritableRecord<T>
nlohmann::ordered_json ToJsonValue(const T& t) {
  auto o = nlohmann::ordered_json::object();
  detail::Writer w(o);
  const_cast<T&>(t).JsonFields(w);  // the writer only reads the fields
  return o;
}

// Indented by `indent` spaces (2 by default, -1 for one line), fields in declaration order.
template <class T>
  requires detail::WritableRecord<T>
std::string ToJson(const T& t, int indent = 2) {
  return ToJsonValue(t).dump(indent);
}

}  // namespace engine::json
