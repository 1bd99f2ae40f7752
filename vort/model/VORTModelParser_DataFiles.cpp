// VORTModelParser: the data files of empirical distributions and histograms, tab-separated
// tables of two numeric columns read with the library's table parser and then checked.
#include "vort/model/VORTModelParser.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "quil/extensions/QUILManagedMatrix.h"
#include "quil/extensions/QUILManagedParser.h"
#include "quil/extensions/QUILManagedValue.h"
#include "quil/src/Messengers/QUILMessage.h"
#include "vort/model/VORTEmpiricalDistribution.h"
#include "vort/script/VORTInterpreter.h"
#include "vort/script/VORTToken.h"

FILE* VORTModelParser::OpenInputFile(const char* fileName) {
  if (fileName == nullptr) return nullptr;
  FILE* file = std::fopen(fileName, "r");
  if (file == nullptr) return nullptr;
  struct stat status;
  const bool unreadable = fstat(fileno(file), &status) != 0;
  if (unreadable || S_ISDIR(status.st_mode)) {
    const int reason = unreadable ? errno : EISDIR;
    std::fclose(file);
    // The caller reports errno as the reason.
    errno = reason;
    return nullptr;
  }
  return file;
}

void VORTModelParser::ReadEmpiricalDistributionFile(unsigned* errors,
                                                    VORTEmpiricalDistribution* distribution) {
  const char* fileName = distribution->GetFile();
  FILE* file = OpenInputFile(fileName);
  if (file == nullptr) {
    // Told at once, in the engine's own form, like every file the engine cannot open.
    const int reason = errno;
    VORTInterpreter::AppendDetail(
        _interpreter->RaiseUnlocatedError(errors, 10003, fileName != nullptr ? fileName : ""),
        std::strerror(reason));
    _interpreter->PrintMessages();
    return;
  }
  // A result file must never replace the table while the run relies on it.
  _interpreter->NoteInputFile(file);
  // Reading a table never reports (texts become values): every message of a data file is the
  // engine's own, checked below.
  QUILManagedParser* parser = new QUILManagedParser();
  parser->SetFileName(fileName);
  parser->ParseFile(errors, distribution->GetTable(), file);
  parser->SetFileName(nullptr);
  std::fclose(file);
  const int nulLine = parser->GetNulLine();
  delete parser;
  if (nulLine != 0 && *errors == 0) {
    QUILMessage* message = _interpreter->RaiseUnlocatedError(errors, 10090);
    message->SetFileName(fileName);
    message->SetLineNumber(nulLine);
    VORTInterpreter::AppendDetail(message, "a NUL byte: the file is not text");
  }
  if (*errors != 0) return;
  CheckEmpiricalDistribution(errors, distribution);
  if (*errors != 0) return;
  distribution->SetFirstRow(0);
  distribution->SetLastRow(distribution->GetTable()->GetNumberOfRows() - 1);
  distribution->SetAbscissaColumn(0);
  distribution->SetValueColumn(1);
}

void VORTModelParser::CheckEmpiricalDistribution(unsigned* errors,
                                                 VORTEmpiricalDistribution* distribution) {
  QUILManagedMatrix* table = distribution->GetTable();
  const bool histogram = distribution->GetMode() == 2;
  bool valid = table->GetNumberOfRows() > 2 && table->GetNumberOfColumns() == 2;
  for (int row = 0; valid && row < table->GetNumberOfRows(); ++row) {
    QUILManagedValue* x = table->GetItem(row, 0);
    QUILManagedValue* y = table->GetItem(row, 1);
    if (x == nullptr || y == nullptr || !x->IsNumber() || !y->IsNumber()) {
      valid = false;
      break;
    }
    const double a = x->ToDouble();
    const double v = y->ToDouble();
    // Written so that a NaN fails every bound.
    if (!(a >= 0) || (histogram && !(a <= 1))) valid = false;
    if (!histogram && !(v >= 0 && v <= 1)) valid = false;
  }
  if (!valid)
    _interpreter->RaiseUnlocatedError(errors, 14001, distribution->GetFile());
}
