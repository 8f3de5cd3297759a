#pragma once
// A folder of files in memory behind the image library's opener, for a test's lifetime:
// "Locked/..." exists but cannot be read.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Image/ImageFactory.h"

namespace Varnoth::Image::Testing {

class InMemoryFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    CImageFactory::SetFileOpener([this](const char* file, std::string& bytes, std::string& error) {
      const std::string name = file;
      if (name.starts_with("Locked/")) {
        error = "Can't read " + name;
        return false;
      }
      auto found = files.find(name);
      if (found == files.end()) return false;
      bytes = found->second;
      return true;
    });
  }
  void TearDown() override { CImageFactory::SetFileOpener(nullptr); }

  std::map<std::string, std::string> files;
};

}  // namespace Varnoth::Image::Testing
