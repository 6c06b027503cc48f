/*
 * Lists an object's direct children and builds error texts that name both the object and the code
 * raising them. ThrowException cuts the caller's signature down to a bare name, and ExceptionText
 * joins it with the message, the object's hierarchy path and the source file's stem.
 */
#include "common/extensions/CustomExtensions.h"

namespace game::Library::Extensions::CustomExtensions {

std::vector<engine::GameObject*> FetchChildObjects(engine::Transform* transform) {
  std::vector<engine::GameObject*> out;
  if (!transform) return out;
  for (int i = 0; i < transform->childCount(); ++i) out.push_back(transform->GetChild(i)->gameObject());
  return out;
}

std::vector<engine::GameObject*> GetChildObjects(engine::GameObject* object) {
  return object ? FetchChildObjects(object->transform()) : std::vector<engine::GameObject*>{};
}

namespace {
std::string HierarchyPathOf(const engine::Object* object) {
  if (auto* go = dynamic_cast<const engine::GameObject*>(object)) return go->transform()->HierarchyPath();
  if (auto* c = dynamic_cast<const engine::Component*>(object); c && c->transform())
    return c->transform()->HierarchyPath();
  // An object with no place in the hierarchy is known by its plain name; null gives an empty path.
  return object ? object->name() : "";
}

// The file name without folder and extension.
std::string FileStem(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Only the last dot counts, so "src/a.test.cpp" gives "a.test".
  size_t dot = name.rfind('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}
}  // namespace

std::string MemberName(std::string_view sig) {
  // "void game::Foo::Bar(int)" is cut to "void game::Foo::Bar", then to "Bar" after the last "::".
  // Without a parenthesis the whole text is kept.
  size_t paren = sig.find('(');
  std::string_view head = sig.substr(0, paren);
  size_t colon = head.rfind("::");
  if (colon != std::string_view::npos) head = head.substr(colon + 2);
  // A name without "::" may still carry its return type: "int main" gives "main".
  size_t space = head.rfind(' ');
  if (space != std::string_view::npos) head = head.substr(space + 1);
  return std::string(head);
}

std::string ExceptionText(const engine::Object* object, std::string_view message, std::string_view caller,
                          std::string_view path) {
  return engine::Format("{0} at {1} => {2} => {3}", message, HierarchyPathOf(object), FileStem(path), caller);
}

void ThrowException(const engine::Object* object, std::string_view message, std::string_view caller,
                    std::string_view path) {
  throw std::runtime_error(ExceptionText(object, message, MemberName(caller), path));
}

}  // namespace game::Library::Extensions::CustomExtensions
