#pragma once
// A stand-alone analytics starter (the analytics module does this work in the app).
#include "common/SingletonBehaviour.h"

namespace game {

class FirebaseInitializer : public Orbly::GameUtils::SingletonBehaviour<FirebaseInitializer> {
 public:
  bool IsInitialized = false;
  void Initialize();
};

}  // namespace game
