#pragma once
// A fresh engine per test with helpers to write the stand-ins' settings file and to see on
// which thread a callback ran.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/threading.h"
#include "engine/sdk/sdk.h"
#include "engine/testing/harness.h"

namespace sdktest {

// A harness with fresh stand-ins.
class SdkTest : public ::testing::Test {
 protected:
  engine::test::Harness h;

  // Writes <data>/sdk_settings.json and makes the stand-ins read it again.
  void Settings(const std::string& json) {
    std::ofstream(h.dataDir() / "sdk_settings.json") << json;
    engine::sdk::Reset();
  }
};

// Remembers where and how often a callback ran.
struct Seen {
  int calls = 0;
  bool onMain = true;
  void Hit() {
    ++calls;
    onMain = onMain && engine::MainThread::IsMainThread();
  }
};

}  // namespace sdktest
