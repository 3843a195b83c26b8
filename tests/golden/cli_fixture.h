#pragma once

// Runs quillet with arguments and a standard input in a folder of its own, emptied for each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/process.h"

namespace Testing {

class Cli : public testing::Test {
 protected:
  void SetUp() override {
    folder = new_folder("quillet-cli-");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  Outcome run(const std::vector<std::string>& args, const std::string& input = "") {
    std::ofstream(folder / "in", std::ios::binary) << input;
    return run_captured(QUILLET_BINARY, args, folder / "in", folder);
  }
  std::filesystem::path folder;
};

}  // namespace Testing
