#pragma once
// Materials as data: a shader name and properties by name. Backends read them to draw; the CPU
// rasterizer uses "_Color" and "_MainTex".
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

class Material : public Object {
 public:
  explicit Material(std::string shaderName = "Sprites/Default");
  // A copy of the shader and every property ("<name> (Instance)").
  Material(const Material& source);
  Material& operator=(const Material&) = delete;
  static std::shared_ptr<Material> Create(std::string shaderName) { return std::make_shared<Material>(std::move(shaderName)); }
  static std::shared_ptr<Material> Copy(const Material& source) { return std::make_shared<Material>(source); }
  // The shared default for sprites, lines, trails and particles: shader "Sprites/Default", white.
  static std::shared_ptr<Material> defaultMaterial();

  const std::string& shaderName() const { return shader_; }
  void set_shaderName(std::string s);

  using Value = std::variant<float, int, Color, Vector4, std::shared_ptr<Texture>>;

  bool HasProperty(std::string_view name) const;
  // Reading a missing property, or one of another kind, gives the kind's zero.
  void SetFloat(std::string_view name, float v) { Set(name, v); }
  float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int v) { Set(name, v); }
  int GetInt(std::string_view name) const;
  void SetColor(std::string_view name, const Color& c) { Set(name, c); }
  Color GetColor(std::string_view name) const;
  void SetVector(std::string_view name, const Vector4& v) { Set(name, v); }
  Vector4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> t) { Set(name, std::move(t)); }
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;

  // "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void set_color(const Color& c) { SetColor("_Color", c); }
  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void set_mainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  void CopyPropertiesFromMaterial(const Material& other);
  const std::map<std::string, Value, std::less<>>& properties() const { return props_; }
  // Bumped on every change (for backends).
  uint64_t version() const { return version_; }

 private:
  void Set(std::string_view name, Value v);
  std::string shader_;
  std::map<std::string, Value, std::less<>> props_;
  uint64_t version_ = 1;
};

}  // namespace engine
