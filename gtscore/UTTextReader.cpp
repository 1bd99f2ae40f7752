// UTTextReader: abstract character source.
#include "gtscore/UTTextReader.h"

UTTextReader::~UTTextReader() {}
