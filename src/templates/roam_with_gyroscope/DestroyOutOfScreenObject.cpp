/*
 * Checks its object's position against the main camera's view every checkInterval seconds and
 * destroys the object at the first check that finds it outside.
 */
#include "templates/roam_with_gyroscope/DestroyOutOfScreenObject.h"

#include "engine/core/log.h"

namespace game::MavoBase::GameTemplates::RoamWithGyroscope::Scripts {

void DestroyOutOfScreenObject::Start() {
  _camera = engine::Camera::main();
  StartCoroutine(CheckRoutine());
}

engine::Routine DestroyOutOfScreenObject::CheckRoutine() {
  while (true) {
    co_await engine::WaitForSeconds(checkInterval);
    engine::Camera* cam = _camera.get();
    if (!cam) {
      engine::log::Warning("DestroyOutOfScreenObject on " + gameObject()->name() + ": no camera to look with");
      co_return;
    }
    engine::Vector3 vp = cam->WorldToViewportPoint(transform()->position());
    // The view spans 0 to 1 on both axes, edges included: x = 1 stays, x = 1.01 goes. Only the
    // position counts, not the object's size.
    if (vp.x < 0 || vp.x > 1 || vp.y < 0 || vp.y > 1) {
      engine::Destroy(gameObject());
      co_return;
    }
  }
}

}  // namespace game::MavoBase::GameTemplates::RoamWithGyroscope::Scripts
