// QUILManagedPrinter: tab-separated output of managed matrices.
#include "quil/extensions/QUILManagedPrinter.h"

#include "quil/extensions/QUILManagedMatrix.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILStream.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Messengers/QUILMessenger.h"

// Writes a matrix cell by cell: PrintMatrix walks the rows and hands each present cell to
// PrintValue, which builds the text in a local string and puts it on the caller's stream.
QUILManagedPrinter::QUILManagedPrinter() : _messenger(new QUILMessenger()), _separator('\t') {
  try {
    _messenger->NewMessagePattern(3001, 1, "Unable to open file '%1'");
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the messenger is
    // deleted here.
    delete _messenger;
    throw;
  }
  QUILMemoryManager::TraceNew(this, "QUILManagedPrinter");
}

QUILManagedPrinter::~QUILManagedPrinter() {
  QUILMemoryManager::TraceDelete(this, "QUILManagedPrinter");
  delete _messenger;
}

void QUILManagedPrinter::PrintMatrix(QUILManagedMatrix* matrix, QUILStream* stream) {
  for (int r = 0; r < matrix->GetNumberOfRows(); ++r) {
    // Runs over the width of the whole matrix, so a row with one cell in a three-column matrix
    // still writes two separators.
    for (int c = 0; c < matrix->GetNumberOfColumns(); ++c) {
      if (c > 0) stream->Put(_separator);
      QUILManagedValue* cell = matrix->GetItem(r, c);
      if (cell != nullptr) PrintValue(cell, stream);
    }
    stream->Put('\n');
    stream->Flush();
  }
}

void QUILManagedPrinter::PrintValue(QUILManagedValue* value, QUILStream* stream) {
  QUILString text(32, 32);
  value->AppendToString(&text);
  stream->Put(text.GetAscii());
}
