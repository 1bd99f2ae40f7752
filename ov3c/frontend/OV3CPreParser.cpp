// OV3CPreParser: include pre-pass grammar:
//   file: items | error;  items: (nothing) | items item;  item: include_declaration | string;
//   include_declaration: "include" string.
#include "ov3c/frontend/OV3CPreParser.h"

#include "ov3c/frontend/OV3CPreLexer.h"
#include "ov3c/frontend/OV3CPreLoader.h"
#include "ov3c/frontend/OV3CToken.h"
#include "ov3c/frontend/UTASTFactory.h"
#include "ov3c/frontend/UTASTNode.h"

// Reads the pre-pass tokens in one loop and builds a shallow tree: a root whose children are bare
// strings and includes, each include holding its file name as a string node. Included names go to
// the pre-loader, which may extend the very input being read. A syntax error is reported through
// the pre-loader but leaves the return value at 0, so callers must also check the parse-error
// flag.
int OV3CPreParser_error(OV3CPreLoader* preloader, const char* message) {
  if (preloader) preloader->RaiseParseError(message);
  return 1;
}

int OV3CPreParser_parse(OV3CPreLoader* preloader) {
  if (!preloader || !preloader->GetASTFactory()) return 1;
  UTASTFactory& factory = *preloader->GetASTFactory();
  const char* value = nullptr;
  int token = OV3CPreLexer_lex(&value);
  while (token != OV3C_TOKEN_END_OF_INPUT) {
    UTASTNode* item = nullptr;
    if (token == OV3C_TOKEN_STRING) {
      item = factory.NewNode(2, preloader->GetCurrentFileName(), preloader->GetLineNumber(),
                             value);
    } else if (token == OV3C_TOKEN_INCLUDE) {
      token = OV3CPreLexer_lex(&value);
      if (token != OV3C_TOKEN_STRING) {
        // Recovery skips the rest of the input; the scanner still reports lexical errors.
        if (!OV3CPreLexer_stopped()) OV3CPreParser_error(preloader, "syntax error");
        while (token != OV3C_TOKEN_END_OF_INPUT) token = OV3CPreLexer_lex(&value);
        return 0;
      }
      UTASTNode* name = factory.NewNode(2, preloader->GetCurrentFileName(),
                                        preloader->GetLineNumber(), value);
      // This must run before the next token is read: at the end of a file the scanner asks for the
      // next queued name, and this one has to be there by then.
      preloader->AddFileNameToParse(name);
      item = factory.NewNode(1, preloader->GetCurrentFileName(), preloader->GetLineNumber(),
                             nullptr, name);
    }
    if (item) {
      // The root is made with the first item, so input without items leaves no root and PrintAST
      // prints nothing.
      if (!factory.GetRootNode()) {
        factory.SetRootNode(factory.NewNode(0, preloader->GetCurrentFileName(),
                                            preloader->GetLineNumber(), nullptr));
      }
      factory.GetRootNode()->AppendChild(item);
    }
    token = OV3CPreLexer_lex(&value);
  }
  return 0;
}
