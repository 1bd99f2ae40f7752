// UTIdentifier: a boxed int stored as a container item.
#include "utility/UTIdentifier.h"

UTIdentifier::UTIdentifier(int id) : id(id) {}

UTIdentifier::~UTIdentifier() {}

int UTIdentifier::GetId() const { return id; }

void UTIdentifier::SetId(int value) { id = value; }

void UTIdentifier::Inc() { ++id; }

void UTIdentifier::Dec() { --id; }

void UTIdentifier::Free(void* identifier) { delete static_cast<UTIdentifier*>(identifier); }
