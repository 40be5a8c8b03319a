#pragma once
// The Qt application object of a test program, alive for the whole run:
// signals, queued calls, sockets and widgets need one.
//   const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QCoreApplication>);
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

template <class App>
class QtApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);  // widgets without a display
    app_ = std::make_unique<App>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "corvel_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<App> app_;
};
