// OV3CPreLexer: entry points of the include pre-pass scanner, which knows only the word
// "include" and string literals; it reaches the pre-loader through the grammar manager.
#pragma once

#include <cstdio>

// OV3C_TOKEN_INCLUDE, OV3C_TOKEN_STRING or 0 at the end of the last queued file.
int OV3CPreLexer_lex(const char** value);
void OV3CPreLexer_restart(FILE* file);
void OV3CPreLexer_reset();
// True when a NUL byte ended the input (OV3CScanner::IsStopped).
bool OV3CPreLexer_stopped();
