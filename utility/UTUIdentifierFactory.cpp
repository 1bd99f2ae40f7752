// UTUIdentifierFactory: the process-wide 64-bit identifier holder, and unsigned 64-bit comparison.
#include "utility/UTUIdentifierFactory.h"

namespace {
// Keeps one heap-allocated holder behind a file-local pointer: Get returns null until SetUp has
// run, and after TearDown a new SetUp starts again from value 0.
UTUIdentifierFactory* instance = nullptr;
}  // namespace

UTUIdentifierFactory::UTUIdentifierFactory() : uid(0) {}

UTUIdentifierFactory::~UTUIdentifierFactory() {}

int UTUIdentifierFactory::SetUp() {
  if (instance == nullptr) {
    instance = new UTUIdentifierFactory();
  }
  return 0;
}

UTUIdentifierFactory* UTUIdentifierFactory::Get() { return instance; }

void UTUIdentifierFactory::TearDown() {
  delete instance;
  instance = nullptr;
}

unsigned long long UTUIdentifierFactory::GetUId() const { return uid; }

// Tests both orders instead of subtracting, because an unsigned difference is never negative.
int Compare(unsigned long long a, unsigned long long b) {
  if (a < b) {
    return -1;
  }
  return a > b ? 1 : 0;
}
