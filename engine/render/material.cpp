/*
 * Stores a shader name and a map of typed properties that drawing code reads by name. Changes to
 * either raise the version, so a reader can compare numbers to notice them. Getters convert
 * between related kinds first and otherwise fall back on zero. One default material is shared and
 * made on demand.
 */
#include "engine/render/material.h"

#include "engine/core/runtime.h"

namespace engine {
namespace {
std::shared_ptr<Material>& DefaultMat() {
  static std::shared_ptr<Material> m;
  return m;
}
// Changes made to the shared default do not outlast a program load; the next request makes a new
// one.
const bool kReset = RegisterProgramLoad([] { DefaultMat().reset(); });

template <class T>
T Read(const std::map<std::string, Material::Value, std::less<>>& props, std::string_view name, T fallback) {
  auto it = props.find(name);
  if (it == props.end()) return fallback;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return fallback;
}
}  // namespace

Material::Material(std::string shaderName) : shader_(std::move(shaderName)) {
  set_name(shader_);
  props_["_Color"] = Color::white();
}

// Textures are shared with the source, as only their pointers are copied, and the version starts
// again at 1.
Material::Material(const Material& source) : Object(), shader_(source.shader_), props_(source.props_) {
  std::string n = source.name();
  const std::string suffix = " (Instance)";
  // A copy of a copy keeps a single suffix.
  if (n.size() < suffix.size() || n.compare(n.size() - suffix.size(), suffix.size(), suffix) != 0) n += suffix;
  set_name(n);
}

std::shared_ptr<Material> Material::defaultMaterial() {
  auto& m = DefaultMat();
  if (!m) {
    m = std::make_shared<Material>("Sprites/Default");
    m->set_name("Sprites-Default");
  }
  return m;
}

void Material::set_shaderName(std::string s) {
  shader_ = std::move(s);
  ++version_;
}

bool Material::HasProperty(std::string_view name) const { return props_.find(name) != props_.end(); }

void Material::Set(std::string_view name, Value v) {
  // The map's transparent comparison looks up a string_view directly; a string is made only when a
  // new key goes in.
  auto it = props_.find(name);
  if (it == props_.end())
    props_.emplace(std::string(name), std::move(v));
  else
    it->second = std::move(v);
  ++version_;
}

float Material::GetFloat(std::string_view name) const {
  auto it = props_.find(name);
  if (it != props_.end())
    if (auto* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
  return Read<float>(props_, name, 0.0f);
}

// A stored float is cut towards zero, so 2.7 reads as 2.
int Material::GetInt(std::string_view name) const {
  auto it = props_.find(name);
  if (it != props_.end())
    if (auto* f = std::get_if<float>(&it->second)) return static_cast<int>(*f);
  return Read<int>(props_, name, 0);
}

Color Material::GetColor(std::string_view name) const {
  auto it = props_.find(name);
  if (it != props_.end())
    if (auto* v = std::get_if<Vector4>(&it->second)) return {v->x, v->y, v->z, v->w};
  return Read<Color>(props_, name, Color(0, 0, 0, 0));
}

Vector4 Material::GetVector(std::string_view name) const {
  auto it = props_.find(name);
  if (it != props_.end())
    if (auto* c = std::get_if<Color>(&it->second)) return {c->r, c->g, c->b, c->a};
  return Read<Vector4>(props_, name, Vector4(0.0f));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  return Read<std::shared_ptr<Texture>>(props_, name, nullptr);
}

// Replaces the whole set, so properties missing from the other material disappear here; the shader
// stays.
void Material::CopyPropertiesFromMaterial(const Material& other) {
  props_ = other.props_;
  ++version_;
}

}  // namespace engine
