// VORTScriptPrinter: the text forms of script values and the "set option" lines.
#include "vort/script/VORTScriptPrinter.h"

#include "quil/extensions/QUILManagedList.h"
#include "quil/extensions/QUILManagedRange.h"
#include "quil/extensions/QUILManagedTuple.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Basics/QUILMemoryManager.h"
#include "quil/src/Basics/QUILRawString.h"
#include "quil/src/Basics/QUILStream.h"
#include "quil/src/Basics/QUILString.h"
#include "quil/src/Containers/QUILAVLTree.h"
#include "quil/src/Containers/QUILCursor.h"
#include "quil/src/Containers/QUILList.h"
#include "vort/script/VORTScriptEnvironment.h"
#include "vort/script/VORTScriptVariable.h"

// The printer holds its own format strings until the destructor deletes them. PrintValue passes
// each one to Put with a single number, so integerFormat must suit an int and realFormat a double.
VORTScriptPrinter::VORTScriptPrinter(VORTInterpreter* interpreter, const char* integerFormat,
                                     const char* realFormat)
    : _interpreter(interpreter), _integerFormat(nullptr), _realFormat(nullptr) {
  QUILMemoryManager::TraceNew(this, "VORTScriptPrinter");
  try {
    _integerFormat = QUILRawString::New(integerFormat);
    _realFormat = QUILRawString::New(realFormat);
  } catch (...) {
    // The base part is taken apart by the language; the formats are freed here.
    QUILMemoryManager::TraceDelete(this, "VORTScriptPrinter");
    // _realFormat needs no such test: its allocation is the last step that can raise, so it is
    // still null here.
    if (_integerFormat != nullptr) QUILRawString::Delete(_integerFormat);
    throw;
  }
}

VORTScriptPrinter::~VORTScriptPrinter() {
  QUILMemoryManager::TraceDelete(this, "VORTScriptPrinter");
  if (_realFormat != nullptr) QUILRawString::Delete(_realFormat);
  if (_integerFormat != nullptr) QUILRawString::Delete(_integerFormat);
}

void VORTScriptPrinter::PrintOptions(unsigned* errors, VORTScriptEnvironment* environment,
                                     QUILStream* out) {
  // The walk goes from the given environment outwards. A name defined at two levels gives two
  // lines, the inner one first.
  for (VORTScriptEnvironment* e = environment; e != nullptr; e = e->GetEnclosingEnvironment()) {
    QUILCursor* cursor = e->GetVariables()->NewCursor();
    for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment())
      PrintOption(errors, static_cast<VORTScriptVariable*>(cursor->GetItem()), out);
    // NewCursor hands the cursor to the caller, so it is deleted once per environment.
    delete cursor;
  }
}

// Writes one complete line, for example "set option verbose true;" for a variable verbose holding
// the boolean true, and flushes it at once.
void VORTScriptPrinter::PrintOption(unsigned* errors, VORTScriptVariable* variable,
                                    QUILStream* out) {
  out->Put("set option ");
  out->Put(variable->GetName());
  out->Put(" ");
  PrintValue(errors, variable->GetValue(), out);
  out->Put(";");
  out->Put('\n');
  out->Flush();
}

// Tuples and lists call this function again for their elements, so nested values print to whatever
// depth they have. The error counter is merely passed along; nothing here raises it.
void VORTScriptPrinter::PrintValue(unsigned* errors, QUILManagedValue* value, QUILStream* out) {
  switch (value->GetType()) {
  case QUILManagedValue::NIL: out->Put("nil"); break;
  case QUILManagedValue::BOOL: out->Put(value->GetBool() ? "true" : "false"); break;
  case QUILManagedValue::INT: out->Put(_integerFormat, value->GetInt()); break;
  case QUILManagedValue::DOUBLE: out->Put(_realFormat, value->GetDouble()); break;
  case QUILManagedValue::RAW_STRING: out->Put(value->GetRawString()); break;
  case QUILManagedValue::STRING:
    out->Put('"');
    // A missing string prints as an empty pair of quotes. Raw strings, in the case above, are
    // written without quotes.
    if (value->GetString() != nullptr) out->Put(value->GetString()->GetAscii());
    out->Put('"');
    break;
  case QUILManagedValue::TUPLE: {
    QUILManagedTuple* tuple = value->GetTuple();
    out->Put("(");
    // A null tuple prints as "()". A null element still takes its place as "nil", so the positions
    // of the others stay readable, as in "(true, nil, false)".
    for (int i = 0; tuple != nullptr && i < tuple->GetNumberOfElements(); ++i) {
      if (i > 0) out->Put(", ");
      QUILManagedValue* element = tuple->GetElement(i);
      if (element != nullptr) {
        PrintValue(errors, element, out);
      } else {
        out->Put("nil");
      }
    }
    out->Put(")");
    break;
  }
  case QUILManagedValue::LIST: {
    out->Put("[");
    QUILManagedList* list = value->GetList();
    // A null list prints as "[]", just like an empty one.
    if (list != nullptr) {
      QUILCursor* cursor = list->GetList()->NewCursor();
      bool first = true;
      for (cursor->ResetOnFirstItem(); !cursor->IsAfterLastItem(); cursor->Increment()) {
        if (!first) out->Put(", ");
        // The flag puts the separator before every item but the first, because a cursor gives no
        // index to test.
        first = false;
        PrintValue(errors, static_cast<QUILManagedValue*>(cursor->GetItem()), out);
      }
      delete cursor;
    }
    out->Put("]");
    break;
  }
  case QUILManagedValue::RANGE: {
    QUILManagedRange* range = value->GetRange();
    out->Put("range");
    out->Put("(");
    // The three numbers go directly to Put rather than through _integerFormat, with commas and no
    // spaces: start 0, end 10 and step 2 give "range(0,10,2)". A null range prints as "range()".
    if (range != nullptr) {
      out->Put(range->GetStart());
      out->Put(",");
      out->Put(range->GetEnd());
      out->Put(",");
      out->Put(range->GetStep());
    }
    out->Put(")");
    break;
  }
  // A value of another type prints nothing, so in an option line the name is followed by a space
  // and the semicolon.
  default: break;
  }
}
