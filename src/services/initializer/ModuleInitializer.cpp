/*
 * Gives modules their default endings: both test the callback first, since calling an empty
 * std::function throws, and neither touches the IsInitialized flag, which a module sets itself.
 */
#include "services/initializer/ModuleInitializer.h"

namespace game::ZizuVazUdivaz::Initializer::Modules {

void ModuleInitializer::OnSuccess(ModuleCallback onSuccessCallback) {
  if (onSuccessCallback) onSuccessCallback();
}

void ModuleInitializer::OnFailure(std::string failureReason, ModuleCallback onFailureCallback) {
  engine::log::Info(failureReason);
  if (onFailureCallback) onFailureCallback();
}

}  // namespace game::ZizuVazUdivaz::Initializer::Modules
