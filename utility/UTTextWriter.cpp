// UTTextWriter: abstract character sink; only the virtual destructor lives here.
#include "utility/UTTextWriter.h"

UTTextWriter::~UTTextWriter() {}
