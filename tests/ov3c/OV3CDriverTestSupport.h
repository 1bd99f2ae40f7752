// Test support for the driver of ov3c: the kernel run in process on a command line with its
// standard output captured, fixtures of the driver, and models read from source texts.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ov3c/compiler/OV3CKernel.h"
#include "tests/ov3c/OV3CModelGeneratorTestSupport.h"
#include "tests/ov3c/OV3CSyntaxTestSupport.h"

namespace ov3cdrivertest {

inline std::string DriverData(const std::string& name) {
  return std::string(OVT_TEST_DATA_DIR) + "/ov3c/driver/" + name;
}

inline std::string Golden(const std::string& name) {
  return ov3ctest::ReadFile(DriverData(name));
}

struct Run {
  int result;
  std::string out;
};

// One whole run of the kernel: set up, Execute on the words, torn down. The first word is
// the program name. Paths of the test folder and of the fixture folder are shown as <tmp>
// and <data> in the captured output.
inline Run RunKernel(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  ::testing::internal::CaptureStdout();
  OV3CKernel::SetUp();
  int result = OV3CKernel::Get()->Execute(static_cast<int>(argv.size()), argv.data());
  OV3CKernel::TearDown();
  std::fflush(stdout);
  std::string out = ::testing::internal::GetCapturedStdout();
  ov3cmodeltest::ReplaceAll(out, ov3ctest::TestFolder(), "<tmp>");
  ov3cmodeltest::ReplaceAll(out, std::string(OVT_TEST_DATA_DIR) + "/ov3c/driver", "<data>");
  ov3cmodeltest::ReplaceAll(out, std::string(OVT_TEST_DATA_DIR) + "/ov3c", "<data>/..");
  return {result, out};
}

inline std::string TmpFile(const std::string& name) { return ov3ctest::TestFolder() + "/" + name; }

}  // namespace ov3cdrivertest
