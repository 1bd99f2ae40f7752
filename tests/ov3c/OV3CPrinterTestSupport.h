// Test support for the printers of ov3c: a model read from a source text and the text a
// printer writes for it.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "tests/ov3c/OV3CModelGeneratorTestSupport.h"
#include "tests/ov3c/OV3CSyntaxTestSupport.h"
#include "utility/UTFileStream.h"
#include "utility/UTStreamWriter.h"

namespace ov3cprintertest {

// What print writes on a stream writer.
inline std::string Printed(const std::function<void(UTStreamWriter&)>& print) {
  FILE* file = std::tmpfile();
  std::string text;
  {
    UTFileStream stream(false, file);
    UTStreamWriter writer(stream);
    print(writer);
    stream.Flush();
    text = ov3ctest::ReadAll(file);
  }
  std::fclose(file);
  return text;
}

}  // namespace ov3cprintertest
